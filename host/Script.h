#pragma once

// The automation script: one command a line, '#' starts a comment (at the start of a line or
// after white space, outside quotes). Texts may be quoted ("a \"b\" c") to keep spaces or '#';
// an unquoted text is the rest of the line, trimmed.
//
//   wait SECONDS            idle [TIMEOUT]          tap X Y          tapText TEXT
//   drag X1 Y1 X2 Y2 [SECONDS] [hold]               type TEXT        key return|backspace|tab
//   show CLASS              snapshot FILE.png       dump FILE.json   quit
//   rotate portrait|left|right|upside-down          (turns the device)

#include <string>
#include <string_view>
#include <vector>

#include "gfx/Geometry.h"

namespace host {

struct ScriptCommand {
  enum class Kind { Wait, Idle, Tap, TapText, Drag, Type, Key, Show, Snapshot, Dump, Quit, Rotate };
  static constexpr double kDefaultDragSeconds = 0.3;
  static constexpr double kDefaultIdleTimeout = 10.0;

  Kind kind = Kind::Quit;
  int line = 0;             // 1-based line in the script, for messages
  double seconds = 0;       // wait: time to advance; idle: real-time limit; drag: duration
  gfx::Point from, to;      // tap: from; drag: from -> to
  bool hold = false;        // drag: rest before lifting so nothing decelerates
  std::string text;         // tapText, type, key name, show class, snapshot/dump file, orientation
};

struct Script {
  std::vector<ScriptCommand> commands;
  std::vector<std::string> errors;   // "line N: ..." ; a script with errors is not run
  bool ok() const { return errors.empty(); }
};

Script parseScript(std::string_view source);
Script readScriptFile(const std::string& path);

const char* commandName(ScriptCommand::Kind kind);

}  // namespace host
