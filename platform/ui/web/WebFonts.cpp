/*
 * Turns a CSS font-family list into a comma-separated list of installed faces for gfx::Font: each
 * name is trimmed of white space and quotes, lowercased and looked up in a fixed table; names not
 * in it are skipped and repeated faces are added once.
 */
#include "ui/web/WebFonts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace ui::web {

namespace {

constexpr const char* kSans = "Liberation Sans";
constexpr const char* kSerif = "Liberation Serif";
constexpr const char* kMono = "Liberation Mono";
constexpr const char* kCjk = "WenQuanYi Micro Hei";

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string_view trimmed(std::string_view s) {
  // Quotes go with the white space, so 'Helvetica Neue' and "Helvetica Neue" match alike.
  auto junk = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\'' || c == '\n' || c == '\r'; };
  while (!s.empty() && junk(s.front())) s.remove_prefix(1);
  while (!s.empty() && junk(s.back())) s.remove_suffix(1);
  return s;
}

// The installed face for a family name, or "" for a family we do not have.
std::string installed(const std::string& name) {
  static const std::array<std::pair<std::string_view, const char*>, 29> kMap = {{
      {"liberation sans", kSans}, {"liberation serif", kSerif}, {"liberation mono", kMono},
      {"wenquanyi micro hei", kCjk}, {"dejavu sans", kSans},
      {"sans-serif", kSans}, {"serif", kSerif}, {"monospace", kMono}, {"system-ui", kSans},
      {"-apple-system", kSans}, {"arial", kSans}, {"helvetica", kSans}, {"helvetica neue", kSans},
      {"verdana", kSans}, {"tahoma", kSans}, {"times", kSerif}, {"times new roman", kSerif},
      {"georgia", kSerif}, {"courier", kMono}, {"courier new", kMono}, {"microsoft yahei", kCjk},
      {"\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91", kCjk},   // 微软雅黑
      {"simsun", kCjk}, {"\xE5\xAE\x8B\xE4\xBD\x93", kCjk},          // 宋体
      {"simhei", kCjk}, {"\xE9\xBB\x91\xE4\xBD\x93", kCjk},          // 黑体
      {"pingfang sc", kCjk}, {"hiragino sans gb", kCjk}, {"stheiti", kCjk},
  }};
  // Lookup is by exact lowercase match, so "ARIAL" finds its face but "Arial Black" finds none.
  std::string key = lower(name);
  for (const auto& [css, face] : kMap)
    if (key == css) return face;
  return {};
}

}  // namespace

gfx::Font webFont(const std::string& cssFamilies, float size, int weight, bool italic) {
  std::string families;
  auto add = [&](const std::string& face) {
    if (face.empty()) return;
    // Commas on both sides make the check match whole faces, so a face that is part of another's
    // name is not taken as present.
    std::string quoted = "," + families + ",";
    if (quoted.find("," + face + ",") != std::string::npos) return;
    if (!families.empty()) families += ',';
    families += face;
  };
  std::string_view rest = cssFamilies;
  while (!rest.empty()) {
    size_t comma = rest.find(',');
    add(installed(std::string(trimmed(rest.substr(0, comma)))));
    // Without a comma the last name is taken and rest becomes empty, ending the loop.
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
  }
  if (families.empty()) add(kSerif);   // none we have: the default face
  // Example: "'Helvetica Neue', Arial, sans-serif" maps all three to kSans, added once, then kCjk;
  // weight 600 or more is bold, so 500 stays regular.
  add(kCjk);
  return gfx::Font{families, size, weight >= 600 ? gfx::Font::Weight::Bold : gfx::Font::Weight::Regular, italic};
}

}  // namespace ui::web
