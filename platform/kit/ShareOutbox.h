#pragma once

// The outbox: where the sharing kit delivers a share in place of the chat application.
// Each share is Documents/ShareOutbox/NNNNNN.json, numbered one past the highest number
// already there (000001 first), an object with the keys target, scene, mediaType, title,
// content, defaultContent, url, description and image (the attachment's path, or null).
// When the attachment's file exists, a copy of it is written first as NNNNNN.png. Files are
// written atomically; deliveries are serialised, so two shares never get the same number.
// After 999999.json the outbox takes no more (the delivery fails rather than overwrite).
// Safe on any thread.

#include <string>

#include "kit/ShareContent.h"

namespace kit {

class ShareOutbox {
public:
  struct Delivery {
    bool ok = false;
    std::string file;    // the JSON file written
    ShareError error;    // kShareErrorOutboxUnwritable with the reason when not ok
  };

  static Delivery deliver(ShareType target, int scene, const ShareContent& content);
  static std::string folder();   // Documents/ShareOutbox
};

}  // namespace kit
