#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace localservice {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// The first value of `name`, or nothing when absent.
std::optional<std::string> fieldValue(const FormFields& fields, std::string_view name);

// One request as the service received it.
struct ReceivedRequest {
  std::string method;       // "GET", "POST"
  std::string path;         // repeated slashes folded: "/app/newscontent.php"
  std::string rawPath;      // as sent: "/app//newscontent.php"
  FormFields query;         // decoded query parameters
  FormFields form;          // decoded form body fields (POST application/x-www-form-urlencoded)
  std::string contentType;  // the request's Content-Type header
  std::string body;
  double time = 0;          // seconds since the service started (steady clock)

  std::optional<std::string> field(std::string_view name) const { return fieldValue(form, name); }
  std::optional<std::string> queryValue(std::string_view name) const { return fieldValue(query, name); }
};

}  // namespace localservice
