/*
 * Turns script text into commands, one per line, and collects every error with its line number
 * instead of stopping at the first. parseScript splits the lines, skips blank and comment lines,
 * and looks up the first word in kCommands. It then hands the rest to parseArguments, which reads
 * numbers and text through a LineParser. A line with an error adds a message and no command, and
 * later lines are still parsed. readScriptFile reads the whole file in binary and parses it, or
 * returns a script holding only a read error.
 */
#include "Script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include <fmt/format.h>

#include "ui/InterfaceOrientation.h"

namespace host {
namespace {

using Kind = ScriptCommand::Kind;

struct Entry { const char* name; Kind kind; };
// Shared by parsing and commandName. Command words match exactly and case-sensitively.
constexpr Entry kCommands[] = {
    {"wait", Kind::Wait}, {"idle", Kind::Idle}, {"tap", Kind::Tap}, {"tapText", Kind::TapText},
    {"drag", Kind::Drag}, {"type", Kind::Type}, {"key", Kind::Key}, {"show", Kind::Show},
    {"snapshot", Kind::Snapshot}, {"dump", Kind::Dump}, {"quit", Kind::Quit}, {"rotate", Kind::Rotate},
};

// Newline is not space here because lines are split on '\n' first. '\r' counts as space, so CRLF
// scripts parse.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Cuts an unquoted comment: '#' at the start or after white space.
std::string_view stripComment(std::string_view s) {
  // Example: "10 20 # here" gives "10 20", while "a#b" keeps its '#'.
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '#' && (i == 0 || isSpace(s[i - 1]))) return trim(s.substr(0, i));
  return trim(s);
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isSpace(s[i])) ++i;
    size_t start = i;
    while (i < s.size() && !isSpace(s[i])) ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// Accepts a word only if from_chars reads all of it as a finite double. "12" and "-0.5" pass;
// "12px", "+1", "inf" and "nan" fail.
std::optional<double> number(std::string_view w) {
  double v = 0;
  auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

class LineParser {
public:
  LineParser(int line, std::vector<std::string>& errors) : line_(line), errors_(errors) {}

  // Always returns false, so callers can write return fail(...).
  bool fail(const std::string& message) {
    errors_.push_back(fmt::format("line {}: {}", line_, message));
    return false;
  }

  // A text argument: one quoted string, or the rest of the line.
  bool text(std::string_view rest, std::string& out, const char* what) {
    rest = trim(rest);
    // A quoted argument is taken whole, so '#' inside it stays text. Unquoted, the comment is cut
    // first, so "# x" alone reports missing text.
    if (!rest.empty() && rest.front() == '"') return quoted(rest, out);
    out = std::string(stripComment(rest));
    if (out.empty()) return fail(fmt::format("missing {}", what));
    return true;
  }

  // With extra given, non-numbers are kept as flags but must all come after the numbers. Example:
  // "0 0 10 10 hold" gives four numbers and the flag hold, while "0 0 hold 10 10" fails with
  // "number '10' after 'hold'". The count is checked last.
  bool numbers(std::string_view rest, size_t minCount, size_t maxCount, std::vector<double>& out,
               std::vector<std::string_view>* extra = nullptr) {
    for (auto w : words(stripComment(rest))) {
      if (auto v = number(w)) {
        if (extra && !extra->empty()) return fail(fmt::format("number '{}' after '{}'", w, extra->back()));
        out.push_back(*v);
      } else if (extra) {
        extra->push_back(w);
      } else {
        return fail(fmt::format("'{}' is not a number", w));
      }
    }
    if (out.size() < minCount || out.size() > maxCount)
      return fail(minCount == maxCount ? fmt::format("expects {} numbers, got {}", minCount, out.size())
                                       : fmt::format("expects {} to {} numbers, got {}", minCount, maxCount, out.size()));
    return true;
  }

private:
  // Starts after the opening quote. A backslash takes the next character, turning n and t into
  // newline and tab and any other character into itself, so \" puts a quote in the text. Only a
  // comment may follow the closing quote.
  bool quoted(std::string_view s, std::string& out) {
    out.clear();
    size_t i = 1;
    for (; i < s.size() && s[i] != '"'; ++i) {
      if (s[i] == '\\' && i + 1 < s.size()) {
        char c = s[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
      } else {
        out += s[i];
      }
    }
    if (i >= s.size()) return fail("unterminated quoted text");
    if (!stripComment(s.substr(i + 1)).empty()) return fail("unexpected text after the closing quote");
    return true;
  }

  int line_;
  std::vector<std::string>& errors_;
};

// Fills only the fields its kind uses and reports errors through p. False means the line adds no
// command.
bool parseArguments(ScriptCommand& cmd, std::string_view rest, LineParser& p) {
  std::vector<double> n;
  switch (cmd.kind) {
    case Kind::Wait:
      if (!p.numbers(rest, 1, 1, n)) return false;
      if (n[0] < 0) return p.fail("wait needs a time of 0 or more");
      cmd.seconds = n[0];
      return true;
    case Kind::Idle:
      if (!p.numbers(rest, 0, 1, n)) return false;
      // With no number, idle uses kDefaultIdleTimeout. Unlike wait, an explicit 0 is rejected.
      cmd.seconds = n.empty() ? ScriptCommand::kDefaultIdleTimeout : n[0];
      if (cmd.seconds <= 0) return p.fail("idle needs a positive time-out");
      return true;
    case Kind::Tap:
      if (!p.numbers(rest, 2, 2, n)) return false;
      cmd.from = {float(n[0]), float(n[1])};
      return true;
    case Kind::Drag: {
      std::vector<std::string_view> flags;
      // Four coordinates and an optional time, followed only by the word hold, which may repeat.
      // Without a time, kDefaultDragSeconds is used.
      if (!p.numbers(rest, 4, 5, n, &flags)) return false;
      for (auto f : flags) {
        if (f != "hold") return p.fail(fmt::format("unknown drag option '{}'", f));
        cmd.hold = true;
      }
      cmd.from = {float(n[0]), float(n[1])};
      cmd.to = {float(n[2]), float(n[3])};
      cmd.seconds = n.size() > 4 ? n[4] : ScriptCommand::kDefaultDragSeconds;
      if (cmd.seconds < 0) return p.fail("drag needs a time of 0 or more");
      return true;
    }
    case Kind::TapText: return p.text(rest, cmd.text, "text");
    case Kind::Type: return p.text(rest, cmd.text, "text");
    case Kind::Show: return p.text(rest, cmd.text, "class name");
    case Kind::Snapshot: return p.text(rest, cmd.text, "file name");
    case Kind::Dump: return p.text(rest, cmd.text, "file name");
    case Kind::Key:
      if (!p.text(rest, cmd.text, "key name")) return false;
      // Key names are matched case-sensitively against the three host keys.
      if (cmd.text != "return" && cmd.text != "backspace" && cmd.text != "tab")
        return p.fail(fmt::format("unknown key '{}' (return, backspace or tab)", cmd.text));
      return true;
    case Kind::Rotate:
      if (!p.text(rest, cmd.text, "orientation")) return false;
      if (!ui::orientationNamed(cmd.text))
        return p.fail(fmt::format("unknown orientation '{}' (portrait, left, right or upside-down)", cmd.text));
      return true;
    case Kind::Quit:
      if (!stripComment(rest).empty()) return p.fail("quit takes no argument");
      return true;
  }
  // Reached only for a kind that none of the cases above handle.
  return false;
}

}  // namespace

// Searches the table in order; a kind missing from it gives "?".
const char* commandName(ScriptCommand::Kind kind) {
  for (const auto& e : kCommands)
    if (e.kind == kind) return e.name;
  return "?";
}

Script parseScript(std::string_view source) {
  Script script;
  int lineNo = 0;
  // pos runs up to size inclusive, so a last line without '\n' is still read. Text ending in '\n'
  // yields one empty final line, which is skipped. lineNo counts blank lines too, so error numbers
  // match the file.
  for (size_t pos = 0; pos <= source.size();) {
    size_t nl = source.find('\n', pos);
    if (nl == std::string_view::npos) nl = source.size();
    std::string_view line = trim(source.substr(pos, nl - pos));
    pos = nl + 1;
    ++lineNo;
    // A whole-line comment needs no space before '#'.
    if (line.empty() || line.front() == '#') continue;
    size_t end = 0;
    while (end < line.size() && !isSpace(line[end])) ++end;
    std::string_view name = line.substr(0, end);
    LineParser parser(lineNo, script.errors);
    const Entry* entry = nullptr;
    for (const auto& e : kCommands)
      if (name == e.name) entry = &e;
    // An unknown command is recorded as an error and the line is skipped.
    if (!entry) {
      parser.fail(fmt::format("unknown command '{}'", name));
      continue;
    }
    ScriptCommand cmd;
    cmd.kind = entry->kind;
    cmd.line = lineNo;
    if (parseArguments(cmd, line.substr(end), parser)) script.commands.push_back(std::move(cmd));
  }
  return script;
}

Script readScriptFile(const std::string& path) {
  // Binary mode keeps any '\r', which trim then removes.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Script s;
    s.errors.push_back(fmt::format("cannot read script '{}'", path));
    return s;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseScript(text.str());
}

}  // namespace host
