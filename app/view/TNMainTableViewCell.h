#pragma once
// A row of the home feed, from the interface file "TNMainTableViewCell": kind, time and view
// count above the title, the picture below it. The title is as tall as its text needs
// (T); the row is T + 227 points high.

#include <memory>
#include <optional>
#include <string>

#include "model/ItemModel/NewsItem.h"
#include "ui/ImageView.h"
#include "ui/InterfaceOwner.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class TNMainTableViewCell : public ui::TableViewCell, public ui::InterfaceOwner {
public:
  static constexpr const char* kInterfaceName = "TNMainTableViewCell";
  static constexpr float kTitleWidth = 290;
  static constexpr float kRowExtra = 227;   // everything in a row but the title
  static constexpr const char* kPlaceholder = "290X145.png";

  TNMainTableViewCell();
  // Lets interface files name this class ("class": "TNMainTableViewCell"); idempotent.
  static void registerInterfaceClass();

  std::string interfaceOwnerName() const override { return "TNMainTableViewCell"; }
  void awakeFromInterface() override { awakeFromNib(); }
  void awakeFromNib();
  void setMainCellItem(const NewsItem& item);
  // The same with the title's height already measured (titleHeight of the item's title).
  void setMainCellItem(const NewsItem& item, float titleHeight);

  // The kind label for a `type` text: its integer reading 0 "普通新闻", 1 "三毛新闻", else "三元新闻".
  static std::string kindText(const std::optional<std::string>& type);
  // The font and height of a title.
  static gfx::Font titleFont();
  static float titleHeight(const std::optional<std::string>& title);

  std::shared_ptr<ui::Label> itemTitle;
  std::shared_ptr<ui::Label> itemDate;
  std::shared_ptr<ui::Label> browsettimes;
  std::shared_ptr<ui::Label> itemStyle;
  std::shared_ptr<ui::ImageView> img;
};
