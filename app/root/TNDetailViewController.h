#pragma once
// The article screen, as far as the home feed needs it: it is pushed with the tapped news item
// or advertisement and shows the headline. The web page, the comment bar and the comment
// drawer come with the article screen's own work.

#include <memory>

#include "model/ItemModel/DmItem.h"
#include "model/ItemModel/NewsItem.h"
#include "root/TNRootViewController.h"
#include "ui/Label.h"

class TNDetailViewController : public TNRootViewController {
public:
  TNDetailViewController();

  const std::shared_ptr<NewsItem>& item() const { return item_; }
  void setItem(std::shared_ptr<NewsItem> item) { item_ = std::move(item); }
  const std::shared_ptr<DmItem>& dmItem() const { return dmItem_; }
  void setDmItem(std::shared_ptr<DmItem> item) { dmItem_ = std::move(item); }
  bool isDmBool() const { return isDmBool_; }
  void setIsDmBool(bool on) { isDmBool_ = on; }

  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

protected:
  void viewDidLoad() override;

private:
  std::shared_ptr<NewsItem> item_;
  std::shared_ptr<DmItem> dmItem_;
  bool isDmBool_ = false;
  std::shared_ptr<ui::Label> titleLabel_;
};
