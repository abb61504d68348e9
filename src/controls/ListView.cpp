// The list view helpers.

#include "controls/ListView.h"

#include <QTreeWidget>
#include <algorithm>

#include "rtl/SysUtils.h"

void ListViewDeleteSelected(QTreeWidget& AListView) {
  // Going from the last row down, taking a row never shifts the index of a row still to be
  // checked.
  for (int i = AListView.topLevelItemCount() - 1; i >= 0; --i) {
    if (AListView.topLevelItem(i)->isSelected()) delete AListView.takeTopLevelItem(i);
  }
}

bool ListViewSelectIndex(QTreeWidget& AListView, int AIndex) {
  const int count = AListView.topLevelItemCount();
  if (AIndex < 0 || count == 0) return false;
  // An index past the end picks the last row: with 3 rows, AIndex 7 selects row 2.
  QTreeWidgetItem* item = AListView.topLevelItem(std::min(AIndex, count - 1));
  // Clearing first leaves this row as the only one selected.
  AListView.clearSelection();
  AListView.setCurrentItem(item);
  item->setSelected(true);
  return true;
}

void ListViewSwapItems(QTreeWidget& AListView, QTreeWidgetItem& AUpper, QTreeWidgetItem& AUnder) {
  const int upper = AListView.indexOfTopLevelItem(&AUpper);
  const int under = AListView.indexOfTopLevelItem(&AUnder);
  if (upper < 0 || under < 0 || upper == under) return;
  const bool upperSelected = AUpper.isSelected();
  const bool underSelected = AUnder.isSelected();
  QTreeWidgetItem* current = AListView.currentItem();
  // Take the lower row out first so the upper one keeps its index.
  QTreeWidgetItem* first = AListView.takeTopLevelItem(std::max(upper, under));
  QTreeWidgetItem* second = AListView.takeTopLevelItem(std::min(upper, under));
  // The row taken from the lower index goes to the upper one, then the other back to the lower.
  // With rows at 1 and 3, taking 3 then 1 leaves the old row 2 at 1; inserting at 1 pushes it back
  // to 2, and inserting at 3 restores the length.
  AListView.insertTopLevelItem(std::min(upper, under), first);
  AListView.insertTopLevelItem(std::max(upper, under), second);
  // Each row's selection is set back to what it was before the moves, so it stays with its
  // contents.
  AUpper.setSelected(upperSelected);
  AUnder.setSelected(underSelected);
  if (current == &AUpper || current == &AUnder)
    AListView.setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
}

bool ListItemCanMoveUp(const QTreeWidget& AListView, const QTreeWidgetItem& AItem) {
  return AListView.indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(&AItem)) > 0;
}

bool ListViewCanMoveDown(const QTreeWidget& AListView, const QTreeWidgetItem& AItem) {
  const int index = AListView.indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(&AItem));
  return index >= 0 && index < AListView.topLevelItemCount() - 1;
}

void ListViewMoveItemUp(QTreeWidget& AListView, QTreeWidgetItem& AItem) {
  if (!ListItemCanMoveUp(AListView, AItem)) return;
  // The index is known to be at least 1 here, so the row above exists.
  QTreeWidgetItem* above = AListView.topLevelItem(AListView.indexOfTopLevelItem(&AItem) - 1);
  ListViewSwapItems(AListView, *above, AItem);
}

void ListViewMoveItemDown(QTreeWidget& AListView, QTreeWidgetItem& AItem) {
  if (!ListViewCanMoveDown(AListView, AItem)) return;
  QTreeWidgetItem* below = AListView.topLevelItem(AListView.indexOfTopLevelItem(&AItem) + 1);
  ListViewSwapItems(AListView, AItem, *below);
}

QString ListViewSelectedText(const QTreeWidget& AListView) {
  const bool rows = AListView.selectionBehavior() == QAbstractItemView::SelectRows;
  QString text;
  for (int i = 0; i < AListView.topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = AListView.topLevelItem(i);
    if (!item->isSelected()) continue;
    // Each row starts with CR LF, so the text begins with a line break that the trimming removes.
    text += QStringLiteral("\r\n") + item->text(0);
    for (int column = 1; rows && column < AListView.columnCount(); ++column)
      text += u' ' + item->text(column);
  }
  return Trim(text);
}
