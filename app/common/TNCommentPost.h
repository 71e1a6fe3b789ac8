#pragma once
// Posting a comment, as the article screen's bar and the comment list's own field both do: the
// form "sign" (the session token), "newsid", "comment" (the text as typed) posted to
// "comment.php" on the shared request manager. Success receives the answer's "result" text
// (nothing when the answer has none); failure the message. Exactly one of them is called, on
// the main thread.

#include <functional>
#include <optional>
#include <string>

#include "model/requestModel/TNBaseRequestManager.h"

namespace TNCommentPost {

using Success = std::function<void(const std::optional<std::string>& result)>;

void post(const std::string& sign, const std::string& newsId, const std::string& comment, Success success,
          TNBaseRequestManager::Failure failure);

}  // namespace TNCommentPost
