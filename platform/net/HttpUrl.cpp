#include "net/HttpUrl.h"

#include <algorithm>
#include <cctype>

namespace net {

namespace {

constexpr std::string_view kScheme = "http://";

bool validPort(std::string_view port) {
  if (port.empty() || port.size() > 5) return false;
  if (!std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); })) return false;
  int value = std::stoi(std::string(port));
  return value > 0 && value <= 65535;
}

bool validHostChars(std::string_view host) {
  return std::all_of(host.begin(), host.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_'; });
}

}  // namespace

bool HttpUrl::hasScheme(std::string_view url, std::string_view scheme) {
  return url.size() >= scheme.size() &&
         std::equal(scheme.begin(), scheme.end(), url.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

bool HttpUrl::isPlainHttp(std::string_view url) {
  return hasScheme(url, kScheme);
}

std::optional<HttpUrl> HttpUrl::parse(std::string_view url) {
  if (!isPlainHttp(url)) return std::nullopt;
  // Spaces and control bytes would break the request line.
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 32 || c == 127; })) return std::nullopt;
  url.remove_prefix(kScheme.size());
  url = url.substr(0, url.find('#'));
  size_t slash = url.find_first_of("/?");
  std::string_view authority = url.substr(0, slash);
  std::string_view target = slash == std::string_view::npos ? std::string_view{} : url.substr(slash);
  if (authority.find('@') != std::string_view::npos) return std::nullopt;   // no credentials in addresses

  HttpUrl out;
  std::string_view host = authority, port;
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(1, close - 1);
    std::string_view rest = authority.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return std::nullopt;
    if (!rest.empty()) port = rest.substr(1);
    if (host.empty() || !std::all_of(host.begin(), host.end(), [](unsigned char c) {
          return std::isxdigit(c) || c == ':' || c == '.';
        }))
      return std::nullopt;
  } else {
    size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
    }
    if (host.empty() || !validHostChars(host)) return std::nullopt;
  }
  if (!port.empty() && !validPort(port)) return std::nullopt;
  out.host = host;
  out.port = port.empty() ? "80" : std::string(port);
  bool literal6 = out.host.find(':') != std::string::npos;
  out.hostHeader = literal6 ? "[" + out.host + "]" : out.host;
  if (out.port != "80") out.hostHeader += ":" + out.port;
  out.target = target.empty() ? "/" : std::string(target);
  if (out.target.front() == '?') out.target.insert(0, "/");
  return out;
}

std::string HttpUrl::resolve(std::string_view base, std::string_view location) {
  size_t colon = location.find(':');
  size_t delimiter = location.find_first_of("/?#");
  if (colon != std::string_view::npos && (delimiter == std::string_view::npos || colon < delimiter)) {
    return std::string(location);   // has a scheme of its own
  }
  size_t authorityStart = base.find("//");
  authorityStart = authorityStart == std::string_view::npos ? 0 : authorityStart + 2;
  size_t pathStart = base.find_first_of("/?#", authorityStart);
  std::string_view origin = base.substr(0, pathStart);
  if (location.substr(0, 2) == "//") return std::string(base.substr(0, authorityStart - 2)) + std::string(location);
  if (!location.empty() && location.front() == '/') return std::string(origin) + std::string(location);
  std::string_view path = pathStart == std::string_view::npos ? std::string_view{} : base.substr(pathStart);
  path = path.substr(0, path.find_first_of("?#"));
  if (location.empty()) return std::string(origin) + std::string(path.empty() ? "/" : path);
  if (location.front() == '?') return std::string(origin) + std::string(path.empty() ? "/" : path) + std::string(location);
  std::string_view directory = path.substr(0, path.rfind('/') + 1);
  return std::string(origin) + (directory.empty() ? "/" : std::string(directory)) + std::string(location);
}

}  // namespace net
