#include "net/Transfer.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "base/JsonPadding.h"
#include "base/Log.h"
#include "net/HttpFailure.h"
#include "net/HttpUrl.h"

namespace net {

namespace {

constexpr double kLongestTimeout = 1e7;   // seconds; larger values would overflow a long of ms

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  return text;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::string lowerMimeType(std::string_view header) {
  std::string out(trim(header.substr(0, header.find(';'))));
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

}  // namespace

Transfer::Transfer(uint64_t id, HttpRequest request, Completion done)
    : id_(id), request_(std::move(request)), done_(std::move(done)), activity_(base::RunLoop::main().beginActivity()) {}

Transfer::~Transfer() {
  if (easy_) curl_easy_cleanup(easy_);
  if (headers_) curl_slist_free_all(headers_);
}

bool Transfer::prepare(HttpResponse& out) {
  const std::string& url = request_.url;
  const bool post = request_.formBody.has_value();
  const bool web = HttpUrl::isWebAddress(url);
  // Only a GET may read a local file.
  if (!web && (post || !HttpUrl::hasScheme(url, "file://"))) {
    failures::kUnsupportedScheme.setIn(out);
    return false;
  }
  easy_ = curl_easy_init();
  if (!easy_) {
    failures::kNoHandle.setIn(out);
    return false;
  }
  double timeout = request_.timeoutSeconds > 0 ? std::min(request_.timeoutSeconds, kLongestTimeout)
                                               : HttpRequest::kDefaultTimeout;
  CURL* h = easy_;
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PRIVATE, this);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, std::max(static_cast<long>(timeout * 1000.0), 1L));
  curl_easy_setopt(h, CURLOPT_USERAGENT, HttpRequest::kUserAgent);
  curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
  // Not "" (every coding this libcurl knows): that offers brotli too, which servers tend to
  // compress at their slowest setting; gzip shrinks a feed about as well, at a fraction of the cost.
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, web ? "http,https" : "file");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
  if (post) {
    headers_ = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    headers_ = curl_slist_append(headers_, "Expect:");   // no 100-continue round trip
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.formBody->size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, request_.formBody->c_str());
  }
  return true;
}

size_t Transfer::onBody(char* data, size_t size, size_t count, void* user) {
  return static_cast<Transfer*>(user)->takeBody(data, size * count);
}

size_t Transfer::onHeader(char* data, size_t size, size_t count, void* user) {
  return static_cast<Transfer*>(user)->takeHeader(std::string_view(data, size * count));
}

size_t Transfer::takeBody(const char* data, size_t bytes) {
  const size_t cap = request_.maxBodyBytes;
  if (body_.empty()) {
    // A declared length of the plain body refuses it before any byte is kept, and sizes it once.
    curl_off_t declared = -1;
    curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
    if (!encoded_ && declared > 0) {
      if (static_cast<uint64_t>(declared) > cap) {
        tooLarge_ = true;
        return 0;
      }
      body_.reserve(static_cast<size_t>(declared) + base::kJsonPadding);
    }
  }
  if (bytes > cap - body_.size()) {
    tooLarge_ = true;
    return 0;   // abandons the transfer (CURLE_WRITE_ERROR)
  }
  // Room past the body lets the JSON reader read it in place (base/JsonPadding.h).
  size_t need = body_.size() + bytes + base::kJsonPadding;
  if (need > body_.capacity()) body_.reserve(std::max(need, 2 * body_.capacity()));
  body_.append(data, bytes);
  return bytes;
}

size_t Transfer::takeHeader(std::string_view line) {
  if (startsWithNoCase(line, "http/")) {   // a new answer: an interim one, a redirect or the last
    headerBytes_ = 0;
    encoded_ = false;
    headEnded_ = false;
  } else if (line == "\r\n" || line == "\n") {
    headEnded_ = true;
  } else if (startsWithNoCase(line, "content-encoding:")) {
    encoded_ = !trim(line.substr(17)).empty();
  }
  seen_.headers = true;
  headerBytes_ += line.size();
  if (headerBytes_ > kMaxHeaderBytes) {
    headTooLarge_ = true;
    return 0;
  }
  return line.size();
}

HttpResponse Transfer::finish(CURLcode code) {
  HttpResponse response;
  if (code != CURLE_OK) {
    if (tooLarge_) {
      failures::kTooLarge.setIn(response);
    } else if (headTooLarge_) {
      failures::kHeadTooLarge.setIn(response);
    } else {
      curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &seen_.status);
      detail::describeCurlFailure(code, seen_, response);
    }
    return response;
  }
  const bool file = HttpUrl::hasScheme(request_.url, "file://");
  if (!file && !headEnded_) {   // libcurl takes a connection closed inside the head for its end
    failures::kCutOff.setIn(response);
    return response;
  }
  if (file) {
    response.status = 200;
    response.contentType = mimeTypeForPath(request_.url);
  } else {
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &response.status);
    const char* type = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_CONTENT_TYPE, &type);
    response.contentTypeHeader = type ? type : "";
    response.contentType = lowerMimeType(response.contentTypeHeader);
  }
  base::reserveJsonPadding(body_);
  response.body = std::move(body_);
  return response;
}

void Transfer::complete(HttpResponse response) {
  if (!done_) return;
  Completion done = std::move(done_);
  done_ = nullptr;
  try {
    done(std::move(response));
  } catch (const std::exception& error) {   // the network thread outlives any one caller's fault
    base::log("network: a completion failed: {}", error.what());
  } catch (...) {
    base::log("network: a completion failed");
  }
  done = nullptr;   // what it holds is released before the loop may count as idle
  activity_.end();
}

}  // namespace net
