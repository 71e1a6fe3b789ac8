#include "net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>

#include "net/CurlLibrary.h"
#include "net/HttpErrors.h"
#include "net/HttpFailure.h"
#include "net/HttpUrl.h"
#include "net/PlainHttpExchange.h"

namespace net {

namespace {

constexpr long kMaxRedirects = 5;
constexpr double kLongestTimeout = 1e7;

struct Transfer {
  const CurlApi* curl = nullptr;
  CURL* handle = nullptr;
  std::string body;
  size_t maxBytes = 0;
  bool tooLarge = false;
  bool gotHeaders = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  size_t bytes = size * count;
  if (transfer->body.size() + bytes > transfer->maxBytes) {
    transfer->tooLarge = true;
    return 0;  // abandons the transfer (CURLE_WRITE_ERROR)
  }
  // Spare capacity past the body lets a JSON reader that reads ahead use the bytes in place.
  std::string& body = transfer->body;
  if (body.empty()) {   // a declared length (within the cap) sizes the body once
    curl_off_t declared = -1;
    transfer->curl->easy_getinfo(transfer->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
    if (declared > 0 && static_cast<size_t>(declared) <= transfer->maxBytes) {
      body.reserve(static_cast<size_t>(declared) + HttpClient::kBodySpareBytes);
    }
  }
  size_t need = body.size() + bytes + HttpClient::kBodySpareBytes;
  if (need > body.capacity()) body.reserve(std::max(need, 2 * body.capacity()));
  body.append(data, bytes);
  return bytes;
}

size_t onHeader(char*, size_t size, size_t count, void* user) {
  static_cast<Transfer*>(user)->gotHeaders = true;
  return size * count;
}

bool isUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

std::string lowerMimeType(std::string_view header) {
  std::string_view type = header.substr(0, header.find(';'));
  while (!type.empty() && std::isspace(static_cast<unsigned char>(type.back()))) type.remove_suffix(1);
  while (!type.empty() && std::isspace(static_cast<unsigned char>(type.front()))) type.remove_prefix(1);
  std::string out(type);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// file:// answers carry no header; a few extensions are enough for pictures and pages.
std::string mimeTypeForPath(std::string_view url) {
  std::string_view path = url.substr(0, url.find_first_of("?#"));
  auto dot = path.rfind('.');
  if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) return "";
  std::string ext = lowerMimeType(path.substr(dot + 1));
  if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
  if (ext == "png") return "image/png";
  if (ext == "html" || ext == "htm") return "text/html";
  if (ext == "json") return "application/json";
  if (ext == "txt") return "text/plain";
  if (ext == "css") return "text/css";
  return "";
}

bool isFileUrl(std::string_view url) {
  return HttpUrl::hasScheme(url, "file://");
}

struct EasyDeleter {
  const CurlApi* curl;
  void operator()(CURL* handle) const { curl->easy_cleanup(handle); }
};
struct ListDeleter {
  const CurlApi* curl;
  void operator()(curl_slist* list) const { curl->slist_free_all(list); }
};

}  // namespace

void HttpClient::setTimeout(double seconds) {
  timeout_ = seconds > 0 ? seconds : kDefaultTimeout;
}

void HttpClient::setMaxBodyBytes(size_t bytes) {
  maxBodyBytes_ = bytes;
}

std::string HttpClient::percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (isUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string HttpClient::formEncode(const Form& form) {
  std::string out;
  for (const auto& [key, value] : form) {
    if (!out.empty()) out += '&';
    out += percentEncode(key);
    out += '=';
    out += percentEncode(value);
  }
  return out;
}

void HttpClient::preload(std::string_view forUrl) {
  if (!HttpUrl::isPlainHttp(forUrl) && !forUrl.empty()) preloadCurl();
}

HttpResponse HttpClient::postForm(const std::string& url, const Form& form) {
  std::string body = formEncode(form);
  return perform(url, &body);
}

HttpResponse HttpClient::get(const std::string& url) {
  return perform(url, nullptr);
}

namespace {

HttpResponse performCurl(const std::string& url, const std::string* postBody, double timeoutSeconds,
                         size_t maxBytes) {
  HttpResponse response;
  const CurlApi* curl = curlApi();
  if (!curl) {
    response.error = HttpResponse::Error::Other;
    response.errorDescription = "The network library could not be loaded.";
    return response;
  }
  std::unique_ptr<CURL, EasyDeleter> easy(curl->easy_init(), EasyDeleter{curl});
  if (!easy) {
    response.error = HttpResponse::Error::Other;
    response.errorDescription = "The HTTP client could not be created.";
    return response;
  }
  CURL* h = easy.get();
  Transfer transfer;
  transfer.curl = curl;
  transfer.handle = h;
  transfer.maxBytes = maxBytes;
  long timeoutMs = static_cast<long>(timeoutSeconds * 1000.0);

  curl->easy_setopt(h, CURLOPT_URL, url.c_str());
  curl->easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // required for time-outs on worker threads
  curl->easy_setopt(h, CURLOPT_TIMEOUT_MS, std::max(timeoutMs, 1L));
  curl->easy_setopt(h, CURLOPT_USERAGENT, HttpClient::kUserAgent);
  curl->easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl->easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  // Only GET may read local files; a redirect never leads off http(s).
  curl->easy_setopt(h, CURLOPT_PROTOCOLS_STR, postBody ? "http,https" : "http,https,file");
  curl->easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl->easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBytes));
  curl->easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
  curl->easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
  curl->easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
  curl->easy_setopt(h, CURLOPT_HEADERDATA, &transfer);

  std::unique_ptr<curl_slist, ListDeleter> headers(nullptr, ListDeleter{curl});
  if (postBody) {
    curl_slist* list = curl->slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    list = curl->slist_append(list, "Expect:");  // no 100-continue round trip
    headers.reset(list);
    curl->easy_setopt(h, CURLOPT_HTTPHEADER, list);
    curl->easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    curl->easy_setopt(h, CURLOPT_POSTFIELDS, postBody->c_str());
  }

  CURLcode code = curl->easy_perform(h);
  if (code != CURLE_OK) {
    if (transfer.tooLarge) {
      failures::kTooLarge.setIn(response);
    } else {
      detail::describeCurlFailure(*curl, code, transfer.gotHeaders, response);
    }
    return response;
  }

  long status = 0;
  curl->easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  const char* type = nullptr;
  curl->easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type);
  if (isFileUrl(url)) {
    response.status = 200;
    response.contentType = mimeTypeForPath(url);
  } else {
    response.status = status;
    response.contentTypeHeader = type ? type : "";
    response.contentType = lowerMimeType(response.contentTypeHeader);
  }
  response.body = std::move(transfer.body);
  return response;
}

bool isRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Leaves in `out` the failure alone: no status, headers or body of an answer before it.
void setError(HttpResponse& out, const HttpFailure& failure) {
  out = HttpResponse{};
  failure.setIn(out);
}

}  // namespace

// http:// goes through our own client; https:// and file:// through libcurl, which is only opened
// when one of those is first asked for. Redirects are followed the way libcurl follows them.
HttpResponse HttpClient::perform(const std::string& url, const std::string* postBody) const {
  using Clock = PlainHttpExchange::Clock;
  double timeout = timeout_.load();
  size_t maxBytes = maxBodyBytes_.load();
  // Capped so that a huge time-out cannot overflow the clock.
  auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(std::min(timeout, kLongestTimeout)));
  std::string current = url;
  for (long hops = 0;; ++hops) {
    if (!HttpUrl::isPlainHttp(current)) {
      double left = std::chrono::duration<double>(deadline - Clock::now()).count();
      if (hops > 0 && left <= 0) break;
      return performCurl(current, postBody, hops == 0 ? timeout : left, maxBytes);
    }
    HttpResponse response;
    auto parsed = HttpUrl::parse(current);
    if (!parsed) {
      setError(response, failures::kBadUrl);
      return response;
    }
    std::string location;
    response = PlainHttpExchange(deadline, maxBytes, kBodySpareBytes).run(*parsed, postBody, location);
    response.contentType = lowerMimeType(response.contentTypeHeader);
    if (!response.transportOk() || !isRedirect(response.status) || location.empty()) return response;
    if (hops == kMaxRedirects) {
      setError(response, failures::kTooManyRedirects);
      return response;
    }
    current = HttpUrl::resolve(current, location);
    if (!HttpUrl::isPlainHttp(current) && !HttpUrl::hasScheme(current, "https://")) {
      setError(response, failures::kUnsupportedScheme);
      return response;
    }
    // As libcurl does: a POST answered by 301, 302 or 303 goes on as a GET.
    if (response.status != 307 && response.status != 308) postBody = nullptr;
  }
  HttpResponse response;
  setError(response, failures::kTimedOut);
  return response;
}

}  // namespace net
