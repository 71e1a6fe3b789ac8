#pragma once
// Launches the whole app headless on the manual clock against an in-process local service,
// in a fresh application home, and drives it through the host's script runner and dump.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "LocalService.h"
#include "base/Value.h"
#include "host/Options.h"
#include "host/ScriptRunner.h"
#include "root/TNAppDelegate.h"
#include "ui/Window.h"

class AppHarness : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Platform, home and service address set up; nothing launched yet.
  void prepare(host::Options::Screen screen = host::Options::Screen::Tall);
  // Installs `delegate` (a TNAppDelegate by default) and launches it.
  void launch(std::shared_ptr<TNAppDelegate> delegate = nullptr);
  // Runs until no request, task or animation is pending.
  void idle();
  // Runs script lines (the host's automation language) against the window.
  void script(const std::string& lines);
  base::Value dump() const;

  // A feed answer with `count` news items whose ids start at `firstId`, and `ads` advertised items.
  static std::string feedAnswer(int firstId, int count, int ads = 3);
  // The service's base address, or one where nothing listens.
  std::string baseUrl() const { return service->baseUrl(); }

  std::unique_ptr<localservice::LocalService> service;   // a fresh one for each SetUp
  std::filesystem::path home;
  std::shared_ptr<TNAppDelegate> app;
  std::shared_ptr<ui::Window> window;
  std::string serviceAddress;   // set before prepare() to point the app elsewhere
};

// Depth-first search in a dump's view tree.
const base::Value* findNode(const base::Value& node, const std::function<bool(const base::Value&)>& test);
std::vector<const base::Value*> findNodes(const base::Value& node, const std::function<bool(const base::Value&)>& test);
