#pragma once

// What a share is made of and what the sharing kit answers: targets, the content with its
// picture attachment, the result states and the result callback.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// Share targets, numbered as the kit numbers them.
enum class ShareType : int { WeChatSession = 22, WeChatTimeline = 23 };
using ShareList = std::vector<ShareType>;

// A picture the kit reads from a file when it sends; the file need not exist yet.
struct ShareAttachment {
  std::string path;
};
using ShareAttachmentPtr = std::shared_ptr<const ShareAttachment>;

// Media types: 2 is a news message (a link with title, text and picture).
inline constexpr int kShareMediaTypeNews = 2;

struct ShareContent {
  std::string content;
  std::string defaultContent;
  ShareAttachmentPtr image;   // null: no picture
  std::string title;
  std::string url;
  std::string description;
  int mediaType = 0;
};

enum class ShareState { Begin = 0, Success = 1, Fail = 2, Cancel = 3 };

// Error codes of a failed share.
inline constexpr int kShareErrorNotConnected = 201;     // the target's platform is not connected
inline constexpr int kShareErrorOutboxUnwritable = 202; // the delivery could not be written

struct ShareError {
  int errorCode = 0;
  std::string errorDescription;
};

// What a delivered share left behind: the outbox file (empty unless the share succeeded).
struct ShareStatusInfo {
  std::string deliveredFile;
};

// Called once on the main thread when a share ends (`end` true), with the target picked
// (0 when none was).
using ShareResultHandler =
    std::function<void(ShareType type, ShareState state, const ShareStatusInfo& status, const ShareError& error, bool end)>;

}  // namespace kit
