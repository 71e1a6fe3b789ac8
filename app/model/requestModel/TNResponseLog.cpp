#include "model/requestModel/TNResponseLog.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace TNResponseLog {

namespace {

// Called for every member of every answer: most keys are too short, or hold no 'p', and leave early.
bool namesPassword(std::string_view key) {
  constexpr std::string_view kWord = "password";
  if (key.size() < kWord.size()) return false;
  if (!std::memchr(key.data(), 'p', key.size()) && !std::memchr(key.data(), 'P', key.size())) return false;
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

bool isSecret(const base::Value& value, const std::vector<std::string>& secrets) {
  if (!value.isString() || secrets.empty()) return false;
  return std::find(secrets.begin(), secrets.end(), value.asStringView()) != secrets.end();
}

bool isSign(std::string_view key) { return key.size() == 4 && std::memcmp(key.data(), "sign", 4) == 0; }

bool holdsSecret(const base::Value& value, const std::vector<std::string>& secrets);

// Inline checks first: most members of a long answer are short texts under short keys.
bool memberHoldsSecret(const base::Value& member, const std::vector<std::string>& secrets) {
  if (member.isDict() || member.isArray()) return holdsSecret(member, secrets);
  return isSecret(member, secrets);
}

// True when something below `value` must be left out; untouched subtrees are shared, not copied.
bool holdsSecret(const base::Value& value, const std::vector<std::string>& secrets) {
  if (value.isDict()) {
    for (const auto& [key, member] : value.asDict()) {
      if (isSign(key) || namesPassword(key) || memberHoldsSecret(member, secrets)) return true;
    }
  } else if (value.isArray()) {
    for (const base::Value& element : value.asArray()) {
      if (memberHoldsSecret(element, secrets)) return true;
    }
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

// The received text, trimmed, can stand for the answer: one line, nothing to leave out.
bool textIsLine(const base::Value& response, const Form& sentForm, std::string_view text) {
  bool container = response.isDict() || response.isArray();
  if (!container || text.empty()) return false;
  if (std::memchr(text.data(), '\n', text.size()) || std::memchr(text.data(), '\r', text.size())) return false;
  return !holdsSecret(response, sentPasswords(sentForm));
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
  size_t offset = static_cast<size_t>(text.data() - receivedText.data()), length = text.size();
  std::string out = std::move(receivedText);
  out.erase(offset + length);
  out.erase(0, offset);
  return out;
}

}  // namespace TNResponseLog
