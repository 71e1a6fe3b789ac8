/*
 * Builds the three-field form and hands it, with the comment endpoint's address, to the shared
 * request manager. Only the success path is wrapped, turning the JSON answer into optional result
 * text; failure passes through unchanged.
 */
#include "common/TNCommentPost.h"

#include "model/ItemModel/JsonText.h"
#include "model/requestModel/TNRequestManager.h"

namespace TNCommentPost {

void post(const std::string& sign, const std::string& newsId, const std::string& comment, Success success,
          TNBaseRequestManager::Failure failure) {
  TNBaseRequestManager::Parameters form{{"sign", sign}, {"newsid", newsId}, {"comment", comment}};
  TNRequestManager::sharedRequest()->requestPostWithParameterWithBlockDic(
      TNRequestManager::endpointAddress(TNRequestManager::kCommentEndpoint), form,
      [success = std::move(success)](const base::Value& response) {
        // An answer that is not an object, or has no "result", gives nullopt.
        const base::Value* result = response.isDict() ? response.find("result") : nullptr;
        success(result ? JsonText::textOf(*result) : std::nullopt);
      },
      std::move(failure));
}

}  // namespace TNCommentPost
