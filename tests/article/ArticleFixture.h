#pragma once
// The whole app launched headless against an in-process local service with a three-item feed,
// and an article opened from it: the feed's row (or an advertised item), pushed on the centre
// stack with its comment list as the right drawer.

#include <memory>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "controller/TNCommentViewController.h"
#include "kit/DrawerController.h"
#include "root/TNDetailViewController.h"
#include "root/TNMainViewController.h"
#include "ui/NavigationController.h"

struct CommentRow {
  std::string username, content, time;
};

class ArticleFixture : public AppHarness {
protected:
  void launchFeed(host::Options::Screen screen = host::Options::Screen::Tall);
  // Opens the feed's row `row` as a reader does, and waits until the article is shown.
  std::shared_ptr<TNDetailViewController> openRow(int row);
  // Pushes the carousel's advertised item `index`.
  std::shared_ptr<TNDetailViewController> openAdvertisement(int index);
  void signIn(const std::string& token = "token-42");

  std::shared_ptr<ui::NavigationController> centre() const;
  kit::DrawerController::Side openSide() const { return drawer->openSide(); }
  // The texts of the toasts on screen.
  static std::vector<std::string> notices();

  // A "commentlist.php" answer with these rows.
  static std::string listAnswer(const std::vector<CommentRow>& rows);
  // `count` rows numbered from 1.
  static std::string listAnswer(int count);
  void enqueueList(const std::string& body, int delayMs = 0);
  void enqueuePost(const std::string& body, int delayMs = 0);

  std::shared_ptr<TNMainViewController> main;
  std::shared_ptr<kit::DrawerController> drawer;
  std::shared_ptr<TNDetailViewController> detail;
};
