/*
 * Serialises a Value tree to JSON text, compact or pretty, and formats doubles for display. write
 * recurses over arrays and dicts in their iteration order, sends every text through writeString
 * and every real through writeReal; pretty output indents two spaces per level.
 */
#include <fmt/format.h>

#include <cmath>

#include "base/Json.h"

namespace base {

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when it is invalid.
size_t utf8SequenceLength(std::string_view s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  // The lead byte decides the length: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4; a
  // continuation byte or 0xF8 and above gives 0.
  size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  // Leads 0xC0 and 0xC1 can only encode values below 0x80, so such a pair is overlong.
  if (len == 2 && c < 0xC2) return 0;                                  // overlong
  if (len == 3) {
    // Only the lead and first continuation bits are used; the dropped six bits cannot cross 0x800,
    // 0xD800 or 0xE000, all multiples of 0x40. ED A0 80 gives 0xD800 and is refused.
    unsigned cp = ((c & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6);
    if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;        // overlong, surrogate
  }
  if (len == 4) {
    unsigned cp = ((c & 0x07) << 18) | ((byte(i + 1) & 0x3F) << 12);
    // F4 90 80 80 gives 0x110000, above the Unicode range, and F0 80 80 80 gives 0, an overlong
    // form.
    if (cp < 0x10000 || cp > 0x10FFFF) return 0;
  }
  return len;
}

void writeString(std::string& out, std::string_view s) {
  out.push_back('"');
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; ++i; continue;
      case '\\': out += "\\\\"; ++i; continue;
      case '\n': out += "\\n"; ++i; continue;
      case '\r': out += "\\r"; ++i; continue;
      case '\t': out += "\\t"; ++i; continue;
      case '\b': out += "\\b"; ++i; continue;
      case '\f': out += "\\f"; ++i; continue;
      default: break;
    }
    if (c < 0x20) {
      out += fmt::format("\\u{:04x}", c);
      ++i;
      continue;
    }
    size_t len = utf8SequenceLength(s, i);
    // A bad byte is replaced on its own and scanning resumes at the next byte, so one broken
    // sequence can yield several replacements.
    if (len == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD for a stray byte
      ++i;
    } else {
      out.append(s.substr(i, len));
      i += len;
    }
  }
  out.push_back('"');
}

void writeReal(std::string& out, double d) {
  // JSON has no NaN or infinity, so they are written as null.
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  std::string text = fmt::format("{}", d);
  // Keeps a whole real distinct from an integer when read back: 3.0 formats as "3" and is written
  // "3.0"; "2.5" or an exponent form stays as it is.
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  out += text;
}

void newline(std::string& out, bool pretty, int depth) {
  if (!pretty) return;
  out.push_back('\n');
  out.append(static_cast<size_t>(depth) * 2, ' ');
}

void write(std::string& out, const Value& v, bool pretty, int depth) {
  switch (v.type()) {
    case Value::Type::Null: out += "null"; break;
    case Value::Type::Bool: out += v.asBool() ? "true" : "false"; break;
    case Value::Type::Int: out += fmt::format_int(v.asInt()).str(); break;
    case Value::Type::Real: writeReal(out, v.asDouble()); break;
    case Value::Type::String: writeString(out, v.asStringView()); break;
    case Value::Type::Array: {
      out.push_back('[');
      bool first = true;
      for (const Value& child : v.asArray()) {
        if (!first) out.push_back(',');
        first = false;
        newline(out, pretty, depth + 1);
        write(out, child, pretty, depth + 1);
      }
      // An empty container stays "[]" or "{}" with no line break, since first is still true.
      if (!first) newline(out, pretty, depth);
      out.push_back(']');
      break;
    }
    case Value::Type::Dict: {
      out.push_back('{');
      bool first = true;
      for (const auto& [key, child] : v.asDict()) {
        if (!first) out.push_back(',');
        first = false;
        newline(out, pretty, depth + 1);
        writeString(out, key);
        out += pretty ? ": " : ":";
        write(out, child, pretty, depth + 1);
      }
      if (!first) newline(out, pretty, depth);
      out.push_back('}');
      break;
    }
  }
}

}  // namespace

std::string toJson(const Value& value, bool pretty) {
  std::string out;
  write(out, value, pretty, 0);
  return out;
}

std::string formatNumber(double d) {
  // Whole values below 1e15 in magnitude print with no decimal point: 42.0 gives "42", -0.0 gives
  // "0"; fractions, larger values and non-finite ones go through fmt's default form.
  if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) {
    return fmt::format_int(static_cast<long long>(d)).str();
  }
  return fmt::format("{}", d);
}

}  // namespace base
