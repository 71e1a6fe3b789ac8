#include "model/requestModel/TNResponseLog.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/JsonDocument.h"
#include "base/JsonSource.h"

namespace TNResponseLog {

namespace {

// Called for every member of every answer: most keys are too short, or hold no 'p', and leave early.
bool namesPassword(std::string_view key) {
  constexpr std::string_view kWord = "password";
  if (key.size() < kWord.size()) return false;
  if (std::none_of(key.begin(), key.end(), [](char c) { return (c | 0x20) == 'p'; })) return false;
  auto sameLetter = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; };
  return std::search(key.begin(), key.end(), kWord.begin(), kWord.end(), sameLetter) != key.end();
}

std::vector<std::string> sentPasswords(const Form& form) {
  std::vector<std::string> secrets;
  for (const auto& [name, value] : form) {
    if (namesPassword(name) && !value.empty()) secrets.push_back(value);
  }
  return secrets;
}

// A text equal to a password sent in the form; a Value or a kept document's element.
template <class Source>
bool isSecret(const Source& value, const std::vector<std::string>& secrets) {
  if (secrets.empty()) return false;
  base::json::Scalar scalar = base::json::scalarOf(value);
  if (scalar.type != base::Value::Type::String) return false;
  return std::find(secrets.begin(), secrets.end(), scalar.text) != secrets.end();
}

bool isSign(std::string_view key) { return key.size() == 4 && std::memcmp(key.data(), "sign", 4) == 0; }

// True when something below `value` must be left out; untouched subtrees are shared, not copied.
// Inline checks first: most members of a long answer are short texts under short keys.
template <class Source>
bool holdsSecret(const Source& value, const std::vector<std::string>& secrets) {
  auto holds = [&](const Source& member) {
    if (base::json::isObject(member) || base::json::isArray(member)) return holdsSecret(member, secrets);
    return !secrets.empty() && isSecret(member, secrets);
  };
  for (const auto& [key, member] : base::json::members(value)) {
    if (isSign(key) || (key.size() >= 8 && namesPassword(key)) || holds(member)) return true;
  }
  for (const auto& element : base::json::elements(value)) {
    if (holds(element)) return true;
  }
  return false;
}

base::Value clean(const base::Value& value, const std::vector<std::string>& secrets) {
  if (!holdsSecret(value, secrets)) return value;
  if (value.isDict()) {
    base::Value::Dict dict;
    for (const auto& [key, member] : value.asDict()) {
      if (isSign(key) || namesPassword(key) || isSecret(member, secrets)) continue;
      dict.set(key, clean(member, secrets));
    }
    return base::Value(std::move(dict));
  }
  if (value.isArray()) {
    base::Value::Array array;
    for (const base::Value& element : value.asArray()) {
      if (!isSecret(element, secrets)) array.push_back(clean(element, secrets));
    }
    return base::Value(std::move(array));
  }
  return value;
}

}  // namespace

base::Value redacted(const base::Value& response, const Form& sentForm) {
  std::vector<std::string> secrets = sentPasswords(sentForm);
  if (isSecret(response, secrets)) return base::Value();
  return clean(response, secrets);
}

namespace {

std::string_view trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
}

// Whether a key that must be left out could be in the answer decoded from `text`. Without a
// backslash every key appears literally in the text, so a text holding neither "sign" nor
// "password" (any case) anywhere cannot have such a key. Checked sixteen positions at a time:
// only positions whose first and last letters match are looked at closely.
bool textMayNameSecret(std::string_view text) {
  using Bytes = unsigned char __attribute__((vector_size(16)));
  auto at = [&](size_t i) {
    Bytes b;
    std::memcpy(&b, text.data() + i, sizeof b);
    return b;
  };
  auto exactAt = [&](size_t i) {
    auto folded = [](unsigned char c) { return static_cast<unsigned char>(c | 0x20); };
    if (text[i] == '\\') return true;
    if (text.compare(i, 4, "sign") == 0) return true;
    constexpr std::string_view kWord = "password";
    if (i + kWord.size() > text.size()) return false;
    for (size_t k = 0; k < kWord.size(); ++k) {
      if (folded(static_cast<unsigned char>(text[i + k])) != kWord[k]) return false;
    }
    return true;
  };
  constexpr size_t kSpan = 7;   // "password": last letter 7 past the first
  size_t i = 0;
  for (; i + sizeof(Bytes) + kSpan <= text.size(); i += sizeof(Bytes)) {
    Bytes b = at(i), sign3 = at(i + 3), pass7 = at(i + kSpan);
    auto hit = (b == '\\') | ((b == 's') & (sign3 == 'n')) | (((b | 0x20) == 'p') & ((pass7 | 0x20) == 'd'));
    uint64_t halves[2];
    std::memcpy(halves, &hit, sizeof halves);
    if ((halves[0] | halves[1]) == 0) continue;
    for (size_t k = 0; k < sizeof(Bytes); ++k) {
      if (exactAt(i + k)) return true;
    }
  }
  for (; i < text.size(); ++i) {
    if (exactAt(i)) return true;
  }
  return false;
}

template <class Source>
bool isContainer(const Source& response) {
  return base::json::isObject(response) || base::json::isArray(response);
}

// What the text alone tells: it cannot be the line (false), it is (true), or the answer must be
// walked to know (nothing).
// What the text alone rules out as the line: an answer that is not an object or array, a text
// of several lines, and, when passwords were sent, a text holding one of them or an escape
// (which could hide one). The decoded answer may not show every sent password the text holds:
// of a repeated key it keeps only the last value.
bool textMayBeLine(bool container, std::string_view text, const std::vector<std::string>& secrets) {
  if (!container || text.empty()) return false;
  if (std::memchr(text.data(), '\n', text.size()) || std::memchr(text.data(), '\r', text.size())) return false;
  if (secrets.empty()) return true;
  if (std::memchr(text.data(), '\\', text.size())) return false;
  return std::none_of(secrets.begin(), secrets.end(),
                      [&](const std::string& secret) { return text.find(secret) != std::string_view::npos; });
}

// The received text, trimmed, can stand for the answer: one line, nothing to leave out.
bool textIsLine(const base::Value& response, const Form& sentForm, std::string_view text) {
  std::vector<std::string> secrets = sentPasswords(sentForm);
  if (!textMayBeLine(isContainer(response), text, secrets)) return false;
  if (secrets.empty() && !textMayNameSecret(text)) return true;
  return !holdsSecret(response, secrets);
}

// `text` without its surrounding white space becomes the line, in the received buffer.
std::string takeTrimmed(std::string&& receivedText, std::string_view text) {
  size_t offset = static_cast<size_t>(text.data() - receivedText.data()), length = text.size();
  std::string out = std::move(receivedText);
  out.erase(offset + length);
  out.erase(0, offset);
  return out;
}

}  // namespace

std::string line(const base::Value& response, const Form& sentForm, std::string_view receivedText) {
  receivedText = trimmed(receivedText);
  if (textIsLine(response, sentForm, receivedText)) return std::string(receivedText);
  return redacted(response, sentForm).description();
}

std::string lineTakingText(const base::Value& response, const Form& sentForm, std::string&& receivedText) {
  std::string_view text = trimmed(receivedText);
  if (!textIsLine(response, sentForm, text)) return redacted(response, sentForm).description();
  return takeTrimmed(std::move(receivedText), text);
}

// The document is walked instead of the text: it knows its keys unescaped, and a walk of it is
// quicker than a scan of the text.
std::string lineTakingText(const base::JsonDocument& response, const Form& sentForm, std::string&& receivedText) {
  std::string_view text = trimmed(receivedText);
  simdjson::dom::element root = response.root();
  std::vector<std::string> secrets = sentPasswords(sentForm);
  if (textMayBeLine(isContainer(root), text, secrets) && !holdsSecret(root, secrets)) {
    return takeTrimmed(std::move(receivedText), text);
  }
  return redacted(response.toValue(), sentForm).description();
}

}  // namespace TNResponseLog
