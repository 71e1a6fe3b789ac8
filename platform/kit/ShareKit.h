#pragma once

// The social sharing kit: the application registers once with its key and connects the chat
// platforms it shares to, each with the platform's application id and the connector class that
// talks to it. The connector is made when the platform is connected and lives until the kit is
// reset.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// Share targets, numbered as the kit numbers them.
enum class ShareType : int { WeChatSession = 22, WeChatTimeline = 23 };

class ShareConnector {
public:
  virtual ~ShareConnector() = default;
  virtual std::string name() const = 0;
  virtual const std::string& appId() const = 0;
  virtual std::vector<ShareType> targets() const = 0;
};

// What the application hands over when it connects a platform: the connector's name and how to
// make one for an application id.
struct ShareConnectorClass {
  std::string name;
  std::function<std::unique_ptr<ShareConnector>(const std::string& appId)> make;
};

// WeChat: friend chat (scene 0) and Moments (scene 1).
class WeChatConnector : public ShareConnector {
public:
  explicit WeChatConnector(std::string appId) : appId_(std::move(appId)) {}
  static ShareConnectorClass connectorClass();
  static int sceneFor(ShareType type);   // 0 chat, 1 Moments, -1 not a WeChat target

  std::string name() const override { return "WeChat"; }
  const std::string& appId() const override { return appId_; }
  std::vector<ShareType> targets() const override { return {ShareType::WeChatSession, ShareType::WeChatTimeline}; }

private:
  std::string appId_;
};

class ShareKit {
public:
  // Keeps the key exactly as given (surrounding spaces are part of it). An empty key is refused
  // and logged; a second registration replaces the first.
  static void registerApp(const std::string& appKey);
  static bool isRegistered();
  static std::string appKey();

  // Connects WeChat's two targets through a connector of the given class. An empty id or a class
  // that makes no connector is refused and logged; connecting again replaces the connector.
  static void connectWeChatWithAppId(const std::string& appId, const ShareConnectorClass& connectorClass);
  // The connector serving a target, or null when its platform is not connected.
  static const ShareConnector* connectorFor(ShareType type);

  static void resetForTesting();
};

}  // namespace kit
