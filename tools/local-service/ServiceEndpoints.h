#pragma once

#include <optional>
#include <string>

#include "AccountBook.h"
#include "CommentBoard.h"
#include "NewsCatalog.h"
#include "ReceivedRequest.h"
#include "base/Value.h"

namespace localservice {

// The JSON answers of the endpoints under /app/. Failures are envelopes with "status" 0 and an
// "errorMsg"; bad numbers in the form are refused rather than guessed.
class ServiceEndpoints {
public:
  ServiceEndpoints(const NewsCatalog& news, AccountBook& accounts, CommentBoard& comments);

  // `rootUrl` ("http://127.0.0.1:PORT/") prefixes picture addresses. Nothing for an unknown endpoint.
  std::optional<base::Value> answer(const std::string& endpoint, const FormFields& fields, const std::string& rootUrl);

  static std::string moneyText(int cents);  // 1250 -> "12.5", 300 -> "3", 1205 -> "12.05"

private:
  base::Value homeportal(const FormFields& f, const std::string& root) const;
  base::Value newscontent(const FormFields& f, const std::string& root) const;
  base::Value getcode(const FormFields& f);
  base::Value userregister(const FormFields& f, const std::string& root);
  base::Value userlogin(const FormFields& f, const std::string& root);
  base::Value userlogout(const FormFields& f);
  base::Value commentlist(const FormFields& f, const std::string& root);
  base::Value comment(const FormFields& f);
  base::Value incomeinfo(const FormFields& f) const;
  static base::Value accountAnswer(const UserRecord& user, const std::string& token, const std::string& root);

  const NewsCatalog& news_;
  AccountBook& accounts_;
  CommentBoard& comments_;
};

}  // namespace localservice
