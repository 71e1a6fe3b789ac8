#pragma once
// The endpoint catalogue: one operation per service endpoint, each taking the caller's form,
// a success and a failure callback. Failure messages pass through unchanged; the success value
// is the endpoint's record, the account, the answer dictionary or true.
//
// The base address ("http://host/app/", trailing slash) is config::kBaseUrl unless replaced at
// run time (the host's --base-url, tests pointing at a local service).
//
// "comment.php" has no operation of its own: callers post to endpointAddress(kCommentEndpoint)
// through requestPostWithParameterWithBlockDic on the shared instance.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model/ItemModel/CommentListItem.h"
#include "model/ItemModel/HomeItem.h"
#include "model/ItemModel/ProfitListItem.h"
#include "model/ItemModel/UserAccount.h"
#include "model/requestModel/TNBaseRequestManager.h"

class TNRequestManager : public TNBaseRequestManager {
public:
  using AccountSuccess = std::function<void(const std::shared_ptr<UserAccount>&)>;
  using HomeSuccess = std::function<void(const std::shared_ptr<HomeItem>&)>;
  using CommentListSuccess = std::function<void(const std::shared_ptr<CommentListItem>&)>;
  using ProfitListSuccess = std::function<void(const std::shared_ptr<ProfitListItem>&)>;

  static constexpr const char* kCommentEndpoint = "comment.php";

  static std::shared_ptr<TNRequestManager> sharedRequest();

  static void setBaseAddress(std::string address);
  static std::string baseAddress();
  static std::string endpointAddress(std::string_view file);  // base address + file name
  // The article page loaded by the web view: base address + "/newscontent.php?newsid=ID&model=0|1"
  // (two slashes after "app", values not escaped).
  static std::string articlePageAddress(std::string_view newsId, bool model);

  // "userregister.php" / "userlogin.php": the answer fills the shared account, which is saved
  // before success receives it.
  void requestRegisterWithParamer(const Parameters& params, AccountSuccess success, Failure failure) const;
  void requestLoginWithParamer(const Parameters& params, AccountSuccess success, Failure failure) const;
  void requestVerCodeWithParameter(const Parameters& params, DictSuccess success, Failure failure) const;
  void requestLoginOutWihtParameter(const Parameters& params, BoolSuccess success, Failure failure) const;
  void requestMainHomeWithParameterWithBlock(const Parameters& params, HomeSuccess success, Failure failure) const;
  void requestMainHomeDetailWithParameterWithBlock(const Parameters& params, DictSuccess success,
                                                   Failure failure) const;
  void requestCommentListWithParameterWithBlock(const Parameters& params, CommentListSuccess success,
                                                Failure failure) const;
  void requestProfitListWithParameterWithBlock(const Parameters& params, ProfitListSuccess success,
                                               Failure failure) const;

private:
  // `fill(record, answer)` fills a new record from the answer.
  template <class Record, class Fill>
  void requestRecord(std::string_view file, const Parameters& params, Fill fill,
                     std::function<void(const std::shared_ptr<Record>&)> success, Failure failure) const;
  void requestAccount(const char* file, const Parameters& params, AccountSuccess success, Failure failure) const;
};
