#pragma once

// The social sharing kit: the application registers once with its key and connects the chat
// platforms it shares to, each with the platform's application id and the connector class that
// talks to it. The connector is made when the platform is connected and lives until the kit is
// reset.
//
// Sharing: showShareActionSheet slides the sheet "分享到" up over the window with one button a
// target and "取消". Picking a target that was never authorised in this application home
// first shows the authorisation screen (with automatic authorisation on); then the share is
// delivered into the outbox (ShareOutbox.h), the stand-in for the chat application, a
// status-bar tip tells the outcome (when asked for), and the result callback runs once with
// the end flag set. Everything is called on the main thread; the outbox is written on a worker.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ShareContent.h"
#include "kit/ShareViewDelegate.h"

namespace ui {
class View;
}

namespace kit {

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

  // --- Composing and showing a share ---
  // A list holding `type` alone; lists are joined in the order the sheet shows them.
  static ShareList getShareListWithType(ShareType type);
  static ShareAttachmentPtr imageWithPath(std::string path);
  static ShareContent content(std::string content, std::string defaultContent, ShareAttachmentPtr image,
                              std::string title, std::string url, std::string description, int mediaType);
  // Where sheets show: null for the key window.
  static std::shared_ptr<ui::View> container() { return nullptr; }
  static AuthOptions authOptions(bool autoAuth, bool allowCallback, int authViewStyle,
                                 std::weak_ptr<ShareViewDelegate> viewDelegate,
                                 std::weak_ptr<ShareViewDelegate> managerViewDelegate);
  // Shows the sheet over `container` (the key window when null). Share options are not offered.
  static void showShareActionSheet(const std::shared_ptr<ui::View>& container, const ShareList& shareList,
                                   const ShareContent& content, bool statusBarTips, const AuthOptions& authOptions,
                                   ShareResultHandler result);
  // The name a target goes by on the sheet and in tips: "微信好友", "微信朋友圈".
  static std::string targetName(ShareType type);

  static void resetForTesting();
};

}  // namespace kit
