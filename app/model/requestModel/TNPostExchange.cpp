#include "model/requestModel/TNPostExchange.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "base/Json.h"
#include "net/HttpClient.h"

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

TNPostExchange judge(net::HttpResponse answer) {
  if (!answer.transportOk()) return failed(std::move(answer.errorDescription));
  if (answer.status < 200 || answer.status > 299) {
    return failed(fmt::format("Request failed: the server answered with HTTP status {}.", answer.status));
  }
  if (answer.contentType != kAcceptedContentType) {
    return failed(fmt::format("Request failed: unacceptable content type \"{}\".",
                              answer.contentType.empty() ? "(none)" : answer.contentType));
  }
  TNPostExchange exchange;
  exchange.ok = true;
  if (isBlank(answer.body)) return exchange;
  base::JsonResult json = base::parseJson(answer.body);
  if (!json.ok()) return failed("The data couldn't be read because it isn't in the correct format.");
  exchange.response = std::move(json.value);
  exchange.text = std::move(answer.body);
  return exchange;
}

}  // namespace

TNPostExchange TNPostExchange::perform(const std::string& url, const Form& form, double timeoutSeconds) {
  try {
    net::HttpClient client;
    client.setTimeout(timeoutSeconds);
    return judge(client.postForm(url, form));
  } catch (const std::exception& error) {  // keep the one-callback promise even if the client throws
    return failed(fmt::format("The exchange failed: {}.", error.what()));
  }
}
