/*
 * Builds one form-encoded POST and hands it to the shared TransferEngine. On the engine's
 * callback, the response moves to a DispatchQueue::global() worker, where judge() turns it into a
 * TNPostExchange. judge checks transport, HTTP status, content type and JSON in that order, and
 * the first check that fails sets the error text. done receives the result from that worker.
 */
#include "model/requestModel/TNPostExchange.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "base/Json.h"
#include "base/JsonDocument.h"
#include "base/DispatchQueue.h"
#include "net/HttpClient.h"
#include "net/TransferEngine.h"

namespace {

constexpr const char* kAcceptedContentType = "text/html";

bool isBlank(const std::string& body) {
  return std::all_of(body.begin(), body.end(), [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

TNPostExchange failed(std::string description) {
  TNPostExchange exchange;
  exchange.errorDescription = std::move(description);
  return exchange;
}

constexpr const char* kNotJsonMessage = "The data couldn't be read because it isn't in the correct format.";

TNPostExchange judge(net::HttpResponse answer, TNPostExchange::Reading reading) {
  if (!answer.transportOk()) return failed(std::move(answer.errorDescription));
  // Only 2xx passes: 200 and 299 are accepted, while 199, 300 and 404 fail with the status number
  // in the message.
  if (answer.status < 200 || answer.status > 299) {
    return failed(fmt::format("Request failed: the server answered with HTTP status {}.", answer.status));
  }
  // Compared as a whole string against "text/html"; an empty type is reported as "(none)".
  if (answer.contentType != kAcceptedContentType) {
    return failed(fmt::format("Request failed: unacceptable content type \"{}\".",
                              answer.contentType.empty() ? "(none)" : answer.contentType));
  }
  TNPostExchange exchange;
  exchange.ok = true;
  // A blank body is accepted with nothing decoded and text left empty.
  if (isBlank(answer.body)) return exchange;
  if (reading == TNPostExchange::Reading::Document) {
    std::string error;
    exchange.document = base::JsonDocument::parse(answer.body, &error);
    // Both readings give the same fixed message when parsing fails.
    if (!exchange.document) return failed(kNotJsonMessage);
  } else {
    base::JsonResult json = base::parseJson(answer.body);
    if (!json.ok()) return failed(kNotJsonMessage);
    exchange.response = std::move(json.value);
  }
  // Kept only for an accepted, decoded answer, for the log line built later.
  exchange.text = std::move(answer.body);
  return exchange;
}

}  // namespace

void TNPostExchange::start(const std::string& url, const Form& form, double timeoutSeconds, Reading reading,
                           Done done) {
  net::HttpRequest post;
  post.url = url;
  post.formBody = net::HttpClient::formEncode(form);
  post.timeoutSeconds = timeoutSeconds;
  net::TransferEngine::shared().start(
      std::move(post), [reading, done = std::move(done)](net::HttpResponse answer) mutable {
        // Decoding takes a worker; the network thread goes on with other exchanges.
        base::DispatchQueue::global().async(
            [reading, done = std::move(done), answer = std::move(answer)]() mutable {
              TNPostExchange exchange;
              try {
                // Any exception while judging becomes a failed exchange, so done still runs once.
                exchange = judge(std::move(answer), reading);
              } catch (const std::exception& error) {   // keep the one-callback promise
                exchange = failed(fmt::format("The exchange failed: {}.", error.what()));
              }
              done(std::move(exchange));
            });
      });
}
