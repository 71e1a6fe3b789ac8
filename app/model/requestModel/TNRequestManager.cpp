/*
 * Maps each service endpoint to one of the base class's request variants. Account calls fill and
 * save the shared UserAccount on success. Home, comment-list and profit-list calls build a record
 * on the worker through requestRecord. The remaining calls pass the answer dictionary or true
 * straight through. Every address is the current base address plus a file name, read under a mutex
 * each time a request is made, so a base changed with setBaseAddress applies from the next request
 * on.
 */
#include "model/requestModel/TNRequestManager.h"

#include <fmt/format.h>

#include <mutex>

#include "BuildConfig.h"
#include "base/JsonDocument.h"

namespace {

// Guards gBaseAddress, which setBaseAddress may replace from any thread while requests read it.
std::mutex gBaseMutex;
std::string gBaseAddress = config::kBaseUrl;

}  // namespace

// The record is made and filled on the worker, from an answer whose envelope succeeded.
template <class Record, class Fill>
void TNRequestManager::requestRecord(std::string_view file, const Parameters& params, Fill fill,
                                     std::function<void(const std::shared_ptr<Record>&)> success,
                                     Failure failure) const {
  requestPostWithPreparedAnswer(
      endpointAddress(file), params,
      [fill](const Answer& response) -> Prepared {
        auto record = std::make_shared<Record>();
        fill(*record, response);
        return record;
      },
      [success = std::move(success)](const Prepared& record) {
        // The cast matches because the Prepared value handed back is the shared_ptr<Record> made
        // above for this same call.
        if (success) success(std::static_pointer_cast<Record>(record));
      },
      std::move(failure));
}

std::shared_ptr<TNRequestManager> TNRequestManager::sharedRequest() {
  // A function-local static: it is created once, on first use, and every caller shares that
  // instance.
  static const std::shared_ptr<TNRequestManager> shared = std::make_shared<TNRequestManager>();  // thread-safe init
  return shared;
}

void TNRequestManager::setBaseAddress(std::string address) {
  std::lock_guard lock(gBaseMutex);
  gBaseAddress = std::move(address);
}

std::string TNRequestManager::baseAddress() {
  std::lock_guard lock(gBaseMutex);
  // Returned by value, so the copy stays valid after the lock is released.
  return gBaseAddress;
}

std::string TNRequestManager::endpointAddress(std::string_view file) { return baseAddress() + std::string(file); }

std::string TNRequestManager::articlePageAddress(std::string_view newsId, bool model) {
  // E.g. newsId "42" with model true gives base + "/newscontent.php?newsid=42&model=1".
  return fmt::format("{}/newscontent.php?newsid={}&model={}", baseAddress(), newsId, model ? "1" : "0");
}

void TNRequestManager::requestAccount(const char* file, const Parameters& params, AccountSuccess success,
                                      Failure failure) const {
  requestPostWithParameterWithBlockDic(
      endpointAddress(file), params,
      [success = std::move(success)](const base::Value& response) {
        // Runs on the main thread after the envelope succeeded: the shared account object is
        // restored from the whole answer and saved, and only then handed to success.
        std::shared_ptr<UserAccount> account = UserAccount::instance();
        account->restoreAccount(response);
        account->saveAccount();
        if (success) success(account);
      },
      std::move(failure));
}

void TNRequestManager::requestRegisterWithParamer(const Parameters& params, AccountSuccess success,
                                                  Failure failure) const {
  requestAccount("userregister.php", params, std::move(success), std::move(failure));
}

void TNRequestManager::requestLoginWithParamer(const Parameters& params, AccountSuccess success,
                                               Failure failure) const {
  requestAccount("userlogin.php", params, std::move(success), std::move(failure));
}

void TNRequestManager::requestVerCodeWithParameter(const Parameters& params, DictSuccess success,
                                                   Failure failure) const {
  requestPostWithParameterWithBlockDic(endpointAddress("getcode.php"), params, std::move(success), std::move(failure));
}

void TNRequestManager::requestLoginOutWihtParameter(const Parameters& params, BoolSuccess success,
                                                    Failure failure) const {
  // Uses the bool variant, so no log line is built and a failed exchange passes its own reason
  // instead of the fixed message.
  requestPostWithParameterForSuccessOrFailBlock(endpointAddress("userlogout.php"), params, std::move(success),
                                                std::move(failure));
}

void TNRequestManager::requestMainHomeWithParameterWithBlock(const Parameters& params, HomeSuccess success,
                                                             Failure failure) const {
  // Each record is filled from the document's root element, read in place without building a
  // Value.
  requestRecord<HomeItem>(
      "homeportal.php", params,
      [](HomeItem& record, const Answer& answer) { record.setHomeItemDictionary(answer->root()); },
      std::move(success), std::move(failure));
}

void TNRequestManager::requestMainHomeDetailWithParameterWithBlock(const Parameters& params, DictSuccess success,
                                                                   Failure failure) const {
  requestPostWithParameterWithBlockDic(endpointAddress("newscontent.php"), params, std::move(success),
                                       std::move(failure));
}

void TNRequestManager::requestCommentListWithParameterWithBlock(const Parameters& params,
                                                                CommentListSuccess success, Failure failure) const {
  requestRecord<CommentListItem>(
      "commentlist.php", params,
      [](CommentListItem& record, const Answer& answer) { record.setCommentListItemDictionary(answer->root()); },
      std::move(success), std::move(failure));
}

void TNRequestManager::requestProfitListWithParameterWithBlock(const Parameters& params, ProfitListSuccess success,
                                                               Failure failure) const {
  requestRecord<ProfitListItem>(
      "incomeinfo.php", params,
      [](ProfitListItem& record, const Answer& answer) { record.setProfitEntity(answer->root()); },
      std::move(success), std::move(failure));
}
