#include "model/requestModel/TNResponseLog.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace TNResponseLog {

namespace {

bool namesPassword(std::string_view key) {
  constexpr std::string_view kWord = "password";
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

// True when something below `value` must be left out; untouched subtrees are shared, not copied.
bool holdsSecret(const base::Value& value, const std::vector<std::string>& secrets) {
  if (value.isDict()) {
    for (const auto& [key, member] : value.asDict()) {
      if (key == "sign" || namesPassword(key) || isSecret(member, secrets) || holdsSecret(member, secrets)) return true;
    }
  } else if (value.isArray()) {
    for (const base::Value& element : value.asArray()) {
      if (isSecret(element, secrets) || holdsSecret(element, secrets)) return true;
    }
  }
  return false;
}

base::Value clean(const base::Value& value, const std::vector<std::string>& secrets) {
  if (!holdsSecret(value, secrets)) return value;
  if (value.isDict()) {
    base::Value::Dict dict;
    for (const auto& [key, member] : value.asDict()) {
      if (key == "sign" || namesPassword(key) || isSecret(member, secrets)) continue;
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

std::string line(const base::Value& response, const Form& sentForm, std::string_view receivedText) {
  std::vector<std::string> secrets = sentPasswords(sentForm);
  size_t first = receivedText.find_first_not_of(" \t\r\n");
  receivedText = first == std::string_view::npos ? std::string_view() : receivedText.substr(first);
  receivedText = receivedText.substr(0, receivedText.find_last_not_of(" \t\r\n") + 1);
  bool container = response.isDict() || response.isArray();
  bool oneLine = receivedText.find_first_of("\r\n") == std::string_view::npos;
  if (container && oneLine && !receivedText.empty() && !holdsSecret(response, secrets)) {
    return std::string(receivedText);
  }
  return redacted(response, sentForm).description();
}

}  // namespace TNResponseLog
