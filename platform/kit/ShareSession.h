#pragma once

// One share from the sheet to the result callback (ShareKit::showShareActionSheet): the sheet,
// the authorisation screen when the target needs it, the delivery into the outbox on a worker,
// the status-bar tip and the result. The step under way keeps it alive.

#include <memory>

#include "kit/ShareContent.h"
#include "kit/ShareViewDelegate.h"

namespace ui {
class View;
}

namespace kit {

class ShareSession : public std::enable_shared_from_this<ShareSession> {
public:
  struct Request {
    std::weak_ptr<ui::View> container;
    ShareList targets;
    ShareContent content;
    bool statusBarTips = false;
    AuthOptions authOptions;
    ShareResultHandler result;
  };
  static void start(Request request);

  explicit ShareSession(Request request) : request_(std::move(request)) {}

private:
  std::shared_ptr<ui::View> container() const;
  void picked(ShareType target);
  void send(ShareType target);
  void finish(ShareType target, ShareState state, const ShareStatusInfo& status, const ShareError& error);

  Request request_;
};

}  // namespace kit
