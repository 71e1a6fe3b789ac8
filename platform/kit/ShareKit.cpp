/*
 * Keeps one process-wide registry, built on first use and guarded by its mutex, holding the
 * application key and the connectors by platform name. Registering, connecting, looking up and
 * resetting each take that lock. A connector is built by the caller's connector class when its
 * platform is connected and is held by a shared pointer in the map. The remaining static helpers
 * only assemble value structs, and showShareActionSheet passes them, with the result handler, to
 * ShareSession::start.
 */
#include "kit/ShareKit.h"

#include <algorithm>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "base/Log.h"
#include "kit/ShareSession.h"
#include "ui/View.h"

namespace kit {
namespace {

// The key and the connector map are read and written only under `mutex`.
struct Registry {
  std::mutex mutex;
  std::string appKey;
  std::map<std::string, std::shared_ptr<ShareConnector>> connectors;   // by platform name
};

// A function-local static, so it is built once, on the first call, whichever thread makes it.
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

ShareConnectorClass WeChatConnector::connectorClass() {
  // The factory wraps the id in a new WeChatConnector each time it is called.
  return {"WeChatConnector", [](const std::string& appId) { return std::make_unique<WeChatConnector>(appId); }};
}

// Any ShareType other than the two WeChat targets falls through to -1.
int WeChatConnector::sceneFor(ShareType type) {
  switch (type) {
    case ShareType::WeChatSession: return 0;
    case ShareType::WeChatTimeline: return 1;
  }
  return -1;
}

void ShareKit::registerApp(const std::string& appKey) {
  if (appKey.empty()) {
    base::log("ShareKit: registration without an application key refused");
    return;
  }
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // Logs only when a different non-empty key was already held; registering the same key again is
  // silent.
  if (!r.appKey.empty() && r.appKey != appKey) base::log("ShareKit: application key replaced");
  r.appKey = appKey;
}

// Goes through appKey(), so the lock is taken there and released before the emptiness test.
bool ShareKit::isRegistered() { return !appKey().empty(); }

std::string ShareKit::appKey() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.appKey;
}

void ShareKit::connectWeChatWithAppId(const std::string& appId, const ShareConnectorClass& connectorClass) {
  if (appId.empty() || !connectorClass.make) {
    // The log names whichever of the two inputs is missing, checking the id first.
    base::log("ShareKit: WeChat connection without {} refused", appId.empty() ? "an application id" : "a connector class");
    return;
  }
  // The factory runs before the registry lock is taken, so connector construction never happens
  // under it.
  std::shared_ptr<ShareConnector> connector = connectorClass.make(appId);
  if (!connector) {
    base::log("ShareKit: connector class {} made no connector", connectorClass.name);
    return;
  }
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // The fixed key means a second connection replaces the first connector, and the map drops its
  // hold on the old one.
  r.connectors["WeChat"] = std::move(connector);
}

// Scans connectors in map key order and asks each for its targets; the first one that lists `type`
// wins. The pointer comes from the map's shared pointer, which keeps it alive only while that
// entry stays.
const ShareConnector* ShareKit::connectorFor(ShareType type) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  for (const auto& [name, connector] : r.connectors) {
    std::vector<ShareType> targets = connector->targets();
    if (std::find(targets.begin(), targets.end(), type) != targets.end()) return connector.get();
  }
  return nullptr;
}

// A one-element list; callers join several such lists to build the sheet's order.
ShareList ShareKit::getShareListWithType(ShareType type) { return {type}; }

ShareAttachmentPtr ShareKit::imageWithPath(std::string path) {
  return std::make_shared<const ShareAttachment>(ShareAttachment{std::move(path)});
}

ShareContent ShareKit::content(std::string content, std::string defaultContent, ShareAttachmentPtr image,
                               std::string title, std::string url, std::string description, int mediaType) {
  return {std::move(content), std::move(defaultContent), std::move(image), std::move(title),
          std::move(url),     std::move(description),    mediaType};
}

AuthOptions ShareKit::authOptions(bool autoAuth, bool allowCallback, int authViewStyle,
                                  std::weak_ptr<ShareViewDelegate> viewDelegate,
                                  std::weak_ptr<ShareViewDelegate> managerViewDelegate) {
  return {autoAuth, allowCallback, authViewStyle, std::move(viewDelegate), std::move(managerViewDelegate)};
}

void ShareKit::showShareActionSheet(const std::shared_ptr<ui::View>& container, const ShareList& shareList,
                                    const ShareContent& content, bool statusBarTips, const AuthOptions& authOptions,
                                    ShareResultHandler result) {
  ShareSession::start({container, shareList, content, statusBarTips, authOptions, std::move(result)});
}

// Types not named here fall back to a generic label with the numeric value, e.g. type 7 gives
// "分享目标 7".
std::string ShareKit::targetName(ShareType type) {
  switch (type) {
    case ShareType::WeChatSession: return "微信好友";
    case ShareType::WeChatTimeline: return "微信朋友圈";
  }
  return fmt::format("分享目标 {}", static_cast<int>(type));
}

// Clears both fields under the lock, so isRegistered is false and connectorFor returns null
// afterwards.
void ShareKit::resetForTesting() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.appKey.clear();
  r.connectors.clear();
}

}  // namespace kit
