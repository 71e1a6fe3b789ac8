/*
 * Resolves a link against its page's address through a libcurl CURLU handle. The base is parsed
 * first and the reference is then applied to the same handle. A reference whose scheme is not web
 * or file skips libcurl and comes back trimmed. Both inputs are trimmed and percent-encoded before
 * parsing.
 */
#include "net/UrlResolver.h"

#include <algorithm>
#include <cctype>

#include <curl/curl.h>

namespace net {

namespace {

// Only space, tab, LF, CR and FF count as space; vertical tab is kept, unlike with isspace.
std::string_view trimmed(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Spaces and other bytes that cannot stand in an address, percent-encoded (as browsers do
// before resolving), so that libcurl does not refuse the reference.
std::string encodedForUrl(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    // Controls, space, bytes from 0x7F up and the listed punctuation become %XY: a space becomes
    // "%20", byte 0xC3 becomes "%C3". '%' is not encoded, so existing escapes stay as they are.
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' || c == '{' ||
        c == '|' || c == '}') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

class UrlHandle {
public:
  UrlHandle() : handle_(curl_url()) {}
  ~UrlHandle() {
    if (handle_) curl_url_cleanup(handle_);
  }
  UrlHandle(const UrlHandle&) = delete;
  UrlHandle& operator=(const UrlHandle&) = delete;

  bool set(const std::string& address) { return setPart(CURLUPART_URL, address.c_str()); }
  bool setPart(CURLUPart part, const char* content) {
    // CURLU_NON_SUPPORT_SCHEME lets libcurl parse schemes it cannot fetch. With a null handle
    // every set fails.
    return handle_ && curl_url_set(handle_, part, content, CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
  }
  std::optional<std::string> get() const {
    char* text = nullptr;
    // Nothing comes back when the handle is null or libcurl cannot render the address; the string
    // libcurl returns is copied and then freed.
    if (!handle_ || curl_url_get(handle_, CURLUPART_URL, &text, 0) != CURLUE_OK || !text) return std::nullopt;
    std::string out(text);
    curl_free(text);
    return out;
  }

private:
  CURLU* handle_;
};

}  // namespace

std::string urlScheme(std::string_view url) {
  url = trimmed(url);
  size_t colon = url.find(':');
  // A colon at position 0, or no colon, means no scheme. "a/b:c" also gives "" because '/' is not
  // allowed, while "Tel:1" gives "tel".
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme(url.substr(0, colon));
  bool valid = std::isalpha(static_cast<unsigned char>(scheme[0])) &&
               std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
                 return std::isalnum(c) || c == '+' || c == '-' || c == '.';
               });
  if (!valid) return {};
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

std::optional<std::string> resolveUrl(std::string_view base, std::string_view reference) {
  reference = trimmed(reference);
  std::string scheme = urlScheme(reference);
  if (!scheme.empty() && scheme != "http" && scheme != "https" && scheme != "file") return std::string(reference);
  UrlHandle url;
  // A base that libcurl cannot parse makes the whole resolution fail, whatever the reference.
  if (!url.set(encodedForUrl(trimmed(base)))) return std::nullopt;
  // Setting a reference on a handle holding an address resolves it against that address; a
  // fragment alone (or nothing) only replaces (or drops) the base's fragment.
  bool resolved = reference.empty()             ? url.setPart(CURLUPART_FRAGMENT, nullptr)
                  : reference.front() == '#'    ? url.setPart(CURLUPART_FRAGMENT, encodedForUrl(reference.substr(1)).c_str())
                                                : url.set(encodedForUrl(reference));
  if (!resolved) return std::nullopt;
  return url.get();
}

}  // namespace net
