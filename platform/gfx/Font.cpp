/*
 * Builds Font requests from PostScript-style names and serialises fonts. named splits a name at
 * its last dash, takes the weight from the style part, and either swaps an aliased family for the
 * system families or tries it before them.
 */
#include "gfx/Font.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace gfx {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Exact match on the lowercased style, so "Medium" in "HelveticaNeue-Medium" stays regular.
bool isBoldStyle(const std::string& style) {
  static constexpr std::array<std::string_view, 5> kBold = {"bold", "boldmt", "semibold", "heavy", "black"};
  return std::find(kBold.begin(), kBold.end(), style) != kBold.end();
}

// Families the interface files name that are not installed; all are sans-serif faces.
bool isSystemAlias(const std::string& family) {
  static constexpr std::array<std::string_view, 8> kAliases = {
      "helvetica", "helveticaneue", "helvetica neue", "arial", "arialmt", "system", ".helveticaneueui",
      "system font"};
  return std::find(kAliases.begin(), kAliases.end(), family) != kAliases.end();
}

}  // namespace

Font Font::systemFont(float size) { return Font{kSystemFamilies, size, Weight::Regular}; }

Font Font::boldSystemFont(float size) { return Font{kSystemFamilies, size, Weight::Bold}; }

Font Font::named(const std::string& name, float size) {
  std::string family = name;
  std::string style;
  // A dash at index 0 is not a split: "-Bold" stays a whole family with regular weight.
  if (auto dash = name.rfind('-'); dash != std::string::npos && dash > 0) {
    family = name.substr(0, dash);
    style = lower(name.substr(dash + 1));
  }
  Weight weight = isBoldStyle(style) ? Weight::Bold : Weight::Regular;
  std::string key = lower(family);
  // E.g. "Arial-BoldMT": family "Arial", style "boldmt" gives bold, and key "arial" is an alias,
  // so only the system families are used.
  if (key.empty() || isSystemAlias(key)) return Font{kSystemFamilies, size, weight};
  return Font{family + "," + kSystemFamilies, size, weight};
}

std::string Font::key() const {
  std::string k = family;
  k.push_back('\0');
  k.append(reinterpret_cast<const char*>(&size), sizeof size);
  k.push_back(weight == Weight::Bold ? 'b' : 'r');
  if (italic) k.push_back('i');
  return k;
}

std::string Font::description() const {
  // {:g} drops trailing zeros: size 17 prints "17", 17.5 prints "17.5".
  return fmt::format("{} {:g} {}{}", family, size, weight == Weight::Bold ? "bold" : "regular", italic ? " italic" : "");
}

}  // namespace gfx
