#pragma once
// A row of the earnings screen, from the interface file "TNProfitTableViewCell": what the
// entry was earned for, its time and amount, and a mark when it has been paid out (a clock
// while it has not).

#include <memory>
#include <string>

#include "model/ItemModel/ProfitEntity.h"
#include "ui/ImageView.h"
#include "ui/InterfaceOwner.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class TNProfitTableViewCell : public ui::TableViewCell, public ui::InterfaceOwner {
public:
  static constexpr const char* kInterfaceName = "TNProfitTableViewCell";
  // The payment state of an entry that has been paid out.
  static constexpr const char* kPaidStatus = "是";

  TNProfitTableViewCell();
  // Lets interface files name this class ("class": "TNProfitTableViewCell"); idempotent.
  static void registerInterfaceClass();

  std::string interfaceOwnerName() const override { return "TNProfitTableViewCell"; }
  void awakeFromInterface() override { awakeFromNib(); }
  void awakeFromNib();
  void setProfitEntityCell(const ProfitEntity& entity);
  // The row that asks for the next page carries no entry: nothing of an earlier entry stays on it.
  void clearProfitEntityCell();

  std::shared_ptr<ui::Label> timeLabel;
  std::shared_ptr<ui::Label> contextLabel;
  std::shared_ptr<ui::Label> amountLabel;
  std::shared_ptr<ui::ImageView> markImg;
  std::shared_ptr<ui::ImageView> clockImg;
};
