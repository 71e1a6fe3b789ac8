/*
 * Turns a GET or form POST into an HttpRequest carrying the current timeout and size cap, hands it
 * to the shared TransferEngine and blocks until its completion delivers the response. Settings are
 * atomics, so each call reads them without locking.
 */
#include "net/HttpClient.h"

#include <cctype>
#include <future>
#include <memory>

#include "net/HttpFailure.h"
#include "net/TransferEngine.h"

namespace net {

namespace {

bool isUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

void HttpClient::setTimeout(double seconds) {
  // Negative, zero and NaN values all fail the test and restore the default.
  timeout_ = seconds > 0 ? seconds : kDefaultTimeout;
}

void HttpClient::setMaxBodyBytes(size_t bytes) {
  maxBodyBytes_ = bytes;
}

std::string HttpClient::percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Three bytes per input byte is the most encoding can produce.
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (isUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High and low nibbles: a space, 0x20, becomes "%20".
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string HttpClient::formEncode(const Form& form) {
  std::string out;
  for (const auto& [key, value] : form) {
    // Pairs keep their order and are joined as "k=v&k2=v2"; an empty form yields an empty string.
    if (!out.empty()) out += '&';
    out += percentEncode(key);
    out += '=';
    out += percentEncode(value);
  }
  return out;
}

HttpRequest HttpClient::request(const std::string& url, const Form* form) const {
  HttpRequest request;
  request.url = url;
  if (form) request.formBody = formEncode(*form);
  // Copied at call time, so a later setting change does not affect this exchange.
  request.timeoutSeconds = timeout_.load();
  request.maxBodyBytes = maxBodyBytes_.load();
  return request;
}

HttpResponse HttpClient::postForm(const std::string& url, const Form& form) {
  return wait(request(url, &form));
}

HttpResponse HttpClient::get(const std::string& url) {
  return wait(request(url));
}

HttpResponse HttpClient::wait(HttpRequest request) {
  TransferEngine& engine = TransferEngine::shared();
  HttpResponse response;
  if (engine.isNetworkThread()) {   // it would wait for itself
    failures::kEngineThread.setIn(response);
    return response;
  }
  // The completion owns the promise, so it outlives the waiter's wake-up.
  auto promise = std::make_shared<std::promise<HttpResponse>>();
  std::future<HttpResponse> answer = promise->get_future();
  engine.start(std::move(request), [promise](HttpResponse done) { promise->set_value(std::move(done)); });
  // Blocks until the completion passed to the engine sets the value.
  return answer.get();
}

}  // namespace net
