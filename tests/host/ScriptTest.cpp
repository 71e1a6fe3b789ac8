/*
 * Checks the script parser. parseScript turns text into commands, each tagged with its line number
 * counted from 1, including blank and comment lines, and collects error messages beside them;
 * readScriptFile does the same for a file. Outside quotes, # starts a comment. Quoted text may
 * hold # and escaped quotes, and unquoted text keeps its inner spaces. The parser keeps going
 * after a bad line, so every error is reported and the good lines still give commands.
 */
#include <gtest/gtest.h>

#include "host/Script.h"

namespace host {
namespace {

using Kind = ScriptCommand::Kind;

TEST(Script, ParsesEveryCommandWithCommentsAndBlankLines) {
  Script s = parseScript(
      "# a tour\n"
      "\n"
      "wait 1.5   # advance\n"
      "idle\n"
      "idle 3\n"
      "tap 10 20.5\n"
      "tapText \"Sign in # now\"\n"
      "tapText Toast me\n"
      "drag 160 400 160 100\n"
      "drag 0 1 2 3 0.5 hold\n"
      "type \"say \\\"hi\\\" there\"\n"
      "key backspace\n"
      "show GalleryListScreen\n"
      "snapshot out/a b.png\n"
      "dump state.json # trailing\n"
      "rotate upside-down\n"
      "   quit\r\n");
  ASSERT_TRUE(s.ok()) << s.errors.front();
  // Seventeen lines, two of them blank or comment-only, give 15 commands.
  ASSERT_EQ(s.commands.size(), 15u);
  const auto& c = s.commands;
  EXPECT_EQ(c[0].kind, Kind::Wait);     EXPECT_DOUBLE_EQ(c[0].seconds, 1.5); EXPECT_EQ(c[0].line, 3);
  // A bare idle takes the default timeout, and idle 3 overrides it.
  EXPECT_EQ(c[1].kind, Kind::Idle);     EXPECT_DOUBLE_EQ(c[1].seconds, ScriptCommand::kDefaultIdleTimeout);
  EXPECT_DOUBLE_EQ(c[2].seconds, 3);
  EXPECT_EQ(c[3].kind, Kind::Tap);      EXPECT_EQ(c[3].from, (gfx::Point{10, 20.5f}));
  EXPECT_EQ(c[4].kind, Kind::TapText);  EXPECT_EQ(c[4].text, "Sign in # now");
  EXPECT_EQ(c[5].text, "Toast me");
  EXPECT_EQ(c[6].kind, Kind::Drag);     EXPECT_EQ(c[6].to, (gfx::Point{160, 100}));
  // Without a fifth number a drag lasts the default time and does not hold.
  EXPECT_DOUBLE_EQ(c[6].seconds, ScriptCommand::kDefaultDragSeconds); EXPECT_FALSE(c[6].hold);
  EXPECT_DOUBLE_EQ(c[7].seconds, 0.5);  EXPECT_TRUE(c[7].hold);
  // Backslash-escaped quotes inside a quoted argument become plain quotes.
  EXPECT_EQ(c[8].kind, Kind::Type);     EXPECT_EQ(c[8].text, "say \"hi\" there");
  EXPECT_EQ(c[9].kind, Kind::Key);      EXPECT_EQ(c[9].text, "backspace");
  EXPECT_EQ(c[10].kind, Kind::Show);    EXPECT_EQ(c[10].text, "GalleryListScreen");
  // Unquoted text keeps its inner space, so the file name contains one.
  EXPECT_EQ(c[11].kind, Kind::Snapshot); EXPECT_EQ(c[11].text, "out/a b.png");
  EXPECT_EQ(c[12].kind, Kind::Dump);    EXPECT_EQ(c[12].text, "state.json");
  EXPECT_EQ(c[13].kind, Kind::Rotate);  EXPECT_EQ(c[13].text, "upside-down");
  EXPECT_EQ(c[14].kind, Kind::Quit);    EXPECT_EQ(c[14].line, 17);
}

TEST(Script, RejectsBadLinesWithTheirLineNumbers) {
  struct Case { const char* line; const char* error; };
  const Case cases[] = {
      {"jump 1 2", "unknown command 'jump'"},
      {"wait", "expects 1 numbers, got 0"},
      {"wait -1", "0 or more"},
      {"wait 1e999", "not a number"},
      {"tap 1", "expects 2 numbers"},
      {"tap 1 y", "'y' is not a number"},
      {"drag 1 2 3", "expects 4 to 5 numbers"},
      {"drag 1 2 3 4 hold 5", "number '5' after 'hold'"},
      {"drag 1 2 3 4 slow", "unknown drag option 'slow'"},
      {"key enter", "unknown key 'enter'"},
      {"rotate sideways", "unknown orientation 'sideways'"},
      {"rotate", "missing orientation"},
      {"type \"open", "unterminated"},
      {"type \"a\" b", "after the closing quote"},
      {"tapText   # only a comment", "missing text"},
      {"snapshot", "missing file name"},
      {"idle 0", "positive"},
      {"quit now", "no argument"},
  };
  for (const auto& c : cases) {
    Script s = parseScript(std::string("wait 1\n") + c.line + "\n");
    ASSERT_EQ(s.errors.size(), 1u) << c.line;
    EXPECT_NE(s.errors[0].find("line 2: "), std::string::npos) << s.errors[0];
    EXPECT_NE(s.errors[0].find(c.error), std::string::npos) << c.line << " -> " << s.errors[0];
  }
}

TEST(Script, ReportsEveryErrorAndAMissingFile) {
  Script s = parseScript("tap\nwait 1\nfly\n");
  EXPECT_EQ(s.errors.size(), 2u);
  EXPECT_EQ(s.commands.size(), 1u);
  // Empty input parses without any error.
  EXPECT_TRUE(parseScript("").ok());
  Script missing = readScriptFile("/nonexistent/script.txt");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.errors[0].find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace host
