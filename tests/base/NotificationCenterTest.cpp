#include <gtest/gtest.h>

#include "base/NotificationCenter.h"

using base::NotificationCenter;
using base::Notification;

TEST(NotificationCenter, DeliversToLiveObserversOfTheName) {
  NotificationCenter center;
  auto owner = std::make_shared<int>(1);
  std::vector<std::string> got;
  center.addObserver(owner, "login", [&](const Notification& n) { got.push_back("a:" + n.userInfo["user"].asString()); });
  center.addObserver(owner, "login", [&](const Notification& n) { got.push_back("b:" + n.name); });
  center.addObserver(owner, "logout", [&](const Notification&) { got.push_back("wrong"); });
  center.post("login", base::Value(base::Value::Dict{{"user", "张三"}}));
  EXPECT_EQ((std::vector<std::string>{"a:张三", "b:login"}), got);
}

TEST(NotificationCenter, ObserverIsDroppedWhenItsOwnerDies) {
  NotificationCenter center;
  int calls = 0;
  auto owner = std::make_shared<std::string>("screen");
  center.addObserver(owner, "n", [&](const Notification&) { ++calls; });
  center.post("n");
  owner.reset();
  center.post("n");
  EXPECT_EQ(1, calls);
  EXPECT_EQ(0u, center.observerCount());
}

TEST(NotificationCenter, RemovalAndChangesDuringAPost) {
  NotificationCenter center;
  auto first = std::make_shared<int>(1), second = std::make_shared<int>(2);
  std::vector<std::string> got;
  center.addObserver(first, "n", [&](const Notification&) {
    got.push_back("first");
    center.removeObserver(second.get());   // not called any more in this post
    center.addObserver(first, "n", [&](const Notification&) { got.push_back("late"); });
  });
  center.addObserver(second, "n", [&](const Notification&) { got.push_back("second"); });
  center.post("n");
  EXPECT_EQ((std::vector<std::string>{"first"}), got);
  center.removeObserver(first.get());
  center.post("n");
  EXPECT_EQ(1u, got.size());
}
