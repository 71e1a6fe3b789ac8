#pragma once
// Diagnostic lines (stderr, syslog when enabled, and an optional sink for
// tests) and the localised-string lookup. Never log passwords or session tokens. A line is
// written as one line whatever it holds: control characters are escaped ("\n", "\x1b") and
// the user and password part of an address ("http://user:pw@host/") is left out.
#include <fmt/format.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace base {

void logLine(std::string_view line);

template <class... A>
void log(fmt::format_string<A...> f, A&&... a) {
  logLine(fmt::format(f, std::forward<A>(a)...));
}

// Tests capture lines here; an empty function removes the sink. Thread-safe.
void setLogSink(std::function<void(std::string_view)> sink);
void setSyslogEnabled(bool enabled);
void setStderrLogging(bool enabled);   // on by default

// Localised text for `key`, or the key itself when no table has it.
std::string localizedString(const std::string& key);
void setLocalizedStrings(std::map<std::string, std::string> table);
// Loads a table from a property-list dictionary of strings; false if unreadable.
bool loadLocalizedStrings(const std::string& plistPath);

}  // namespace base
