/*
 * Runs one share from the sheet to the result. start shows the sheet; a pick goes to picked, which
 * may show the authorisation screen, then send looks up the connector and runs the outbox delivery
 * on the global queue, and its outcome returns to the main queue in finish. No variable holds the
 * session; it lives only in the shared pointers captured by these callbacks. finish logs, shows
 * the tip and calls the result handler at most once.
 */
#include "kit/ShareSession.h"

#include <fmt/format.h>

#include "base/DispatchQueue.h"
#include "base/Log.h"
#include "kit/AuthorisedTargets.h"
#include "kit/ShareAuthorisation.h"
#include "kit/ShareKit.h"
#include "kit/ShareOutbox.h"
#include "kit/ShareSheet.h"
#include "kit/StatusBarTip.h"
#include "ui/Application.h"
#include "ui/Window.h"

namespace kit {

void ShareSession::start(Request request) {
  auto session = std::make_shared<ShareSession>(std::move(request));
  // Null only when the given container is gone and there is no key window either.
  auto parent = session->container();
  if (!parent) {
    base::log("ShareKit: no window to show the share sheet in");
    // No target was picked, so ShareType{0} stands in the result.
    session->finish(ShareType{0}, ShareState::Fail, {}, {kShareErrorNotConnected, "no window to show the share sheet in"});
    return;
  }
  // The session lives in the callbacks of what shows it (the sheet, then the authorisation
  // screen, then the delivery), so it ends with them when a window goes away mid-share.
  auto sheet = std::make_shared<ShareSheet>(session->request_.targets, [session](std::optional<ShareType> target) {
    // nullopt means the sheet was dismissed, reported as Cancel.
    if (target) session->picked(*target);
    else session->finish(ShareType{0}, ShareState::Cancel, {}, {});
  });
  sheet->showIn(parent);
}

std::shared_ptr<ui::View> ShareSession::container() const {
  // A container that has been released falls back to the key window.
  if (auto view = request_.container.lock()) return view;
  return ui::Application::shared().keyWindow();
}

void ShareSession::picked(ShareType target) {
  // Sends at once when automatic authorisation is off or the target is already authorised.
  if (!request_.authOptions.autoAuth || AuthorisedTargets::isAuthorised(target)) {
    send(target);
    return;
  }
  auto parent = container();
  ui::Window* window = parent ? parent->window() : nullptr;
  // Without a window to present in, the share is sent unauthorised rather than dropped.
  if (!window) {
    send(target);
    return;
  }
  // The captured self keeps the session alive until the authorisation screen answers; a refusal
  // ends as Cancel.
  ShareAuthorisation::present(*window, target, request_.authOptions, [self = shared_from_this(), target](bool granted) {
    if (granted) self->send(target);
    else self->finish(target, ShareState::Cancel, {}, {});
  });
}

void ShareSession::send(ShareType target) {
  const ShareConnector* connector = ShareKit::connectorFor(target);
  if (!connector) {
    // Fails without touching the outbox when no connector lists this target.
    finish(target, ShareState::Fail, {}, {kShareErrorNotConnected, fmt::format("未连接分享平台: {}", static_cast<int>(target))});
    return;
  }
  int scene = WeChatConnector::sceneFor(target);
  auto self = shared_from_this();
  // The content is copied into the worker's closure, so the worker never reads request_.
  ShareContent content = request_.content;
  // Delivery runs on the global queue; finish is posted back to the main queue so the tip and
  // callback run there.
  base::DispatchQueue::global().async([self, target, scene, content] {
    ShareOutbox::Delivery delivery = ShareOutbox::deliver(target, scene, content);
    base::DispatchQueue::main().async([self, target, delivery] {
      // On success the status carries the written JSON file's path.
      if (delivery.ok) self->finish(target, ShareState::Success, {delivery.file}, {});
      else self->finish(target, ShareState::Fail, {}, delivery.error);
    });
  });
}

void ShareSession::finish(ShareType target, ShareState state, const ShareStatusInfo& status, const ShareError& error) {
  if (state == ShareState::Fail) base::log("ShareKit: share failed ({}): {}", error.errorCode, error.errorDescription);
  // Cancellation shows no tip; only success and failure do.
  if (request_.statusBarTips && (state == ShareState::Success || state == ShareState::Fail)) {
    std::string name = ShareKit::targetName(target);
    StatusBarTip::show(fmt::format("{} {}", name, state == ShareState::Success ? "分享成功" : "分享失败"));
  }
  // Moving the handler out empties request_.result, so any later finish calls no handler.
  if (auto result = std::move(request_.result)) result(target, state, status, error, true);
}

}  // namespace kit
