/*
 * Finds a page's charset label and converts its bytes to UTF-8. namedCharset prefers the header's
 * charset parameter and falls back to a meta tag scan of the page's start. decodeToUtf8 drops a
 * UTF-8 byte-order mark, maps the lower-cased label to an iconv name, and converts with a loop
 * that replaces each bad byte and carries on.
 */
#include "ui/web/PageCharset.h"

#include <gumbo.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <vector>

namespace ui::web {

namespace {

// A meta tag starting beyond this many bytes is never seen.
constexpr size_t kMetaScanBytes = 4096;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Strips quotes as well as spaces from both ends, so "\"utf-8\" " becomes utf-8.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.front())) || s.front() == '"' || s.front() == '\''))
    s.remove_prefix(1);
  while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.back())) || s.back() == '"' || s.back() == '\''))
    s.remove_suffix(1);
  return s;
}

// The charset parameter of a Content-Type value ("text/html; charset=GBK" -> "gbk").
std::string charsetParameter(std::string_view value) {
  std::string low = lower(value);
  // Matches "charset" anywhere in the value and takes the text after the first '=' that follows
  // it, up to any ';'.
  size_t at = low.find("charset");
  if (at == std::string::npos) return {};
  size_t eq = low.find('=', at);
  if (eq == std::string::npos) return {};
  std::string_view rest = std::string_view(low).substr(eq + 1);
  rest = rest.substr(0, rest.find(';'));
  return std::string(trim(rest));
}

const char* attribute(const GumboElement& element, const char* name) {
  const GumboAttribute* attr = gumbo_get_attribute(&element.attributes, name);
  return attr ? attr->value : nullptr;
}

// The first <meta> naming a charset, walked without recursion (the prefix may nest deeply).
std::string metaCharset(std::string_view body) {
  // Cutting at a fixed byte count can split a tag in the middle; gumbo recovers from the broken
  // end.
  std::string_view head = body.substr(0, kMetaScanBytes);
  GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, head.data(), head.size());
  std::string found;
  std::vector<const GumboNode*> stack{output->root};
  // The walk stops at the first meta that yields a non-empty label. A meta with an empty charset
  // lets the scan go on.
  while (!stack.empty() && found.empty()) {
    const GumboNode* node = stack.back();
    stack.pop_back();
    if (node->type != GUMBO_NODE_ELEMENT) continue;
    const GumboElement& element = node->v.element;
    if (element.tag == GUMBO_TAG_META) {
      // Within one element, a charset attribute is taken before http-equiv.
      if (const char* charset = attribute(element, "charset")) {
        found = lower(trim(charset));
      } else if (const char* equiv = attribute(element, "http-equiv"); equiv && lower(equiv) == "content-type") {
        if (const char* content = attribute(element, "content")) found = charsetParameter(content);
      }
    }
    // Children are pushed in reverse, so the walk meets meta tags in document order.
    for (unsigned i = element.children.length; i-- > 0;) stack.push_back(static_cast<const GumboNode*>(element.children.data[i]));
  }
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return found;
}

// The iconv name for a label, "" for UTF-8 and for labels we do not know.
const char* iconvName(const std::string& label) {
  static constexpr std::array<std::string_view, 4> kChinese = {"gbk", "gb2312", "gb18030", "x-gbk"};
  static constexpr std::array<std::string_view, 6> kWestern = {"iso-8859-1", "iso8859-1", "latin1", "l1",
                                                               "us-ascii", "windows-1252"};
  // Matching is exact on the lower-cased label, so "gbk " with a trailing space would fall to
  // UTF-8.
  if (std::find(kChinese.begin(), kChinese.end(), label) != kChinese.end()) return "GB18030";
  if (std::find(kWestern.begin(), kWestern.end(), label) != kWestern.end()) return "WINDOWS-1252";
  if (label == "big5") return "BIG5";
  return "";
}

std::string convert(std::string_view in, const char* from) {
  iconv_t cd = iconv_open("UTF-8", from);
  // A conversion iconv cannot open falls back to checking UTF-8; if even that fails, the bytes are
  // returned unchanged.
  if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("UTF-8", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  out.resize(in.size() * 2 + 16);
  // POSIX iconv takes the input as char** but only reads it.
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  size_t used = 0;
  while (srcLeft > 0) {
    char* dst = out.data() + used;
    size_t dstLeft = out.size() - used;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    used = out.size() - dstLeft;
    if (r != static_cast<size_t>(-1)) break;
    // With the buffer full, the buffer doubles and the loop resumes where it stopped.
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
    } else {
      // A sequence the charset does not define (EILSEQ) or cut off at the end (EINVAL).
      out.resize(std::max(out.size(), used + kReplacement.size() + srcLeft * 2 + 16));
      out.replace(used, kReplacement.size(), kReplacement);
      used += kReplacement.size();
      // One input byte is skipped for each replacement. "a\xFFb" becomes "a", U+FFFD, "b", and a
      // truncated "\xE4\xB8" at the end becomes two replacements.
      ++src;
      --srcLeft;
      // Resets the conversion state before decoding resumes.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  // The buffer was sized by estimate, so it is cut to the bytes actually written.
  out.resize(used);
  return out;
}

}  // namespace

std::string namedCharset(std::string_view contentTypeHeader, std::string_view body) {
  std::string fromHeader = charsetParameter(contentTypeHeader);
  return fromHeader.empty() ? metaCharset(body) : fromHeader;
}

std::string decodeToUtf8(std::string_view body, std::string_view label) {
  // Only the UTF-8 mark is removed, whatever the label says.
  if (body.size() >= 3 && body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);   // byte-order mark
  const char* name = iconvName(lower(label));
  // UTF-8 to UTF-8 through iconv checks every sequence; the invalid ones become U+FFFD.
  return convert(body, *name ? name : "UTF-8");
}

}  // namespace ui::web
