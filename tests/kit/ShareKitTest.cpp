/*
 * Checks ShareKit's static registry directly, with no window: app-key registration and the WeChat
 * connector built from a connector class. SetUp and TearDown both reset it, so no key or connector
 * leaks between tests.
 */
#include "kit/ShareKit.h"

#include <gtest/gtest.h>

namespace {

class ShareKitTest : public ::testing::Test {
protected:
  void SetUp() override { kit::ShareKit::resetForTesting(); }
  void TearDown() override { kit::ShareKit::resetForTesting(); }
};

}  // namespace

TEST_F(ShareKitTest, KeepsTheKeyAsGivenAndRefusesAnEmptyOne) {
  // An empty key is refused and leaves the kit unregistered.
  kit::ShareKit::registerApp("");
  EXPECT_FALSE(kit::ShareKit::isRegistered());
  kit::ShareKit::registerApp("4f1c2a9e7b3d ");
  EXPECT_EQ(kit::ShareKit::appKey(), "4f1c2a9e7b3d ");   // the trailing space is part of the key
  // A later empty key leaves the earlier one in place.
  kit::ShareKit::registerApp("");
  EXPECT_EQ(kit::ShareKit::appKey(), "4f1c2a9e7b3d ");
}

TEST_F(ShareKitTest, WeChatServesBothChatTargetsThroughTheGivenConnectorClass) {
  EXPECT_EQ(kit::ShareKit::connectorFor(kit::ShareType::WeChatSession), nullptr);
  int made = 0;
  // The connector class counts how many times its factory builds a connector.
  kit::ShareConnectorClass counting{"Counting", [&](const std::string& id) {
                                      ++made;
                                      return std::make_unique<kit::WeChatConnector>(id);
                                    }};
  // An empty app id, a class with no factory and a factory that returns null are all turned down,
  // and none installs a connector.
  kit::ShareKit::connectWeChatWithAppId("", counting);
  kit::ShareKit::connectWeChatWithAppId("wx5e3a9c1f7b2d4e60", {"Nothing", nullptr});
  kit::ShareKit::connectWeChatWithAppId("wx5e3a9c1f7b2d4e60", {"Null", [](const std::string&) { return nullptr; }});
  EXPECT_EQ(made, 0);
  EXPECT_EQ(kit::ShareKit::connectorFor(kit::ShareType::WeChatTimeline), nullptr);

  // A single factory call serves both WeChat targets.
  kit::ShareKit::connectWeChatWithAppId("wx5e3a9c1f7b2d4e60", counting);
  EXPECT_EQ(made, 1);
  for (kit::ShareType type : {kit::ShareType::WeChatSession, kit::ShareType::WeChatTimeline}) {
    const kit::ShareConnector* connector = kit::ShareKit::connectorFor(type);
    ASSERT_NE(connector, nullptr);
    EXPECT_EQ(connector->name(), "WeChat");
    EXPECT_EQ(connector->appId(), "wx5e3a9c1f7b2d4e60");
  }
  EXPECT_EQ(kit::WeChatConnector::sceneFor(kit::ShareType::WeChatSession), 0);
  EXPECT_EQ(kit::WeChatConnector::sceneFor(kit::ShareType::WeChatTimeline), 1);
  // Any ShareType other than the two WeChat chat targets maps to scene -1.
  EXPECT_EQ(kit::WeChatConnector::sceneFor(static_cast<kit::ShareType>(7)), -1);
}
