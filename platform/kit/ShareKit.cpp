#include "kit/ShareKit.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "base/Log.h"

namespace kit {
namespace {

struct Registry {
  std::mutex mutex;
  std::string appKey;
  std::map<std::string, std::shared_ptr<ShareConnector>> connectors;   // by platform name
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

ShareConnectorClass WeChatConnector::connectorClass() {
  return {"WeChatConnector", [](const std::string& appId) { return std::make_unique<WeChatConnector>(appId); }};
}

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
  if (!r.appKey.empty() && r.appKey != appKey) base::log("ShareKit: application key replaced");
  r.appKey = appKey;
}

bool ShareKit::isRegistered() { return !appKey().empty(); }

std::string ShareKit::appKey() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.appKey;
}

void ShareKit::connectWeChatWithAppId(const std::string& appId, const ShareConnectorClass& connectorClass) {
  if (appId.empty() || !connectorClass.make) {
    base::log("ShareKit: WeChat connection without {} refused", appId.empty() ? "an application id" : "a connector class");
    return;
  }
  std::shared_ptr<ShareConnector> connector = connectorClass.make(appId);
  if (!connector) {
    base::log("ShareKit: connector class {} made no connector", connectorClass.name);
    return;
  }
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.connectors["WeChat"] = std::move(connector);
}

const ShareConnector* ShareKit::connectorFor(ShareType type) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  for (const auto& [name, connector] : r.connectors) {
    std::vector<ShareType> targets = connector->targets();
    if (std::find(targets.begin(), targets.end(), type) != targets.end()) return connector.get();
  }
  return nullptr;
}

void ShareKit::resetForTesting() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.appKey.clear();
  r.connectors.clear();
}

}  // namespace kit
