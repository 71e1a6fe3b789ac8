#pragma once
// The list screens' rows from interface files: a row of class Cell (which names its file in
// kInterfaceName and registers itself with registerInterfaceClass()) taken from the table's
// reuse queue. The first request of an identifier registers the class and the file with the
// table; a file that gives no such row is logged under `screen` and a plain Cell stands in.

#include <memory>
#include <string>

#include "base/Log.h"
#include "ui/TableView.h"

namespace TNInterfaceCell {

template <class Cell>
std::shared_ptr<Cell> dequeue(ui::TableView& table, const std::string& identifier, const std::string& screen) {
  auto cell = table.dequeueReusableCell(identifier);
  if (!cell) {
    Cell::registerInterfaceClass();
    table.registerInterface(Cell::kInterfaceName, identifier);
    cell = table.dequeueReusableCell(identifier);
  }
  auto row = std::dynamic_pointer_cast<Cell>(cell);
  if (!row) {
    base::log("{}: no row from the interface file {}", screen, Cell::kInterfaceName);
    row = std::make_shared<Cell>();
    row->setReuseIdentifier(identifier);
  }
  return row;
}

}  // namespace TNInterfaceCell
