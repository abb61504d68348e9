// Tests of the list view helpers on a QTreeWidget: selecting by index, moving rows with their
// selection, deleting the selected rows and the selected rows as text.

#include <gtest/gtest.h>

#include <QTreeWidget>

#include "controls/ListView.h"
#include "testutil/QtPrint.h"

namespace {

// Each of the three rows holds a letter and the two letters after it, so the rows read "a b c", "d
// e f" and "g h i". Extended selection lets the last test select two rows at once.
class ListView : public testing::Test {
 protected:
  ListView() {
    list.setColumnCount(3);
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const char* name : {"a", "d", "g"})
      new QTreeWidgetItem(&list, {name, QString(QChar(name[0] + 1)), QString(QChar(name[0] + 2))});
  }
  // Reads column 0 of each top-level row in order, so the tests can check the row order as one
  // list.
  QStringList Firsts() const {
    QStringList firsts;
    for (int i = 0; i < list.topLevelItemCount(); ++i) firsts << list.topLevelItem(i)->text(0);
    return firsts;
  }
  QTreeWidgetItem* Row(int AIndex) const { return list.topLevelItem(AIndex); }

  QTreeWidget list;
};

TEST_F(ListView, SelectIndex) {
  // An index past the last row (7 with three rows) still reports success and selects the last row.
  // A negative index, or any index on an empty list, reports failure.
  EXPECT_TRUE(ListViewSelectIndex(list, 7));
  EXPECT_EQ(list.selectedItems(), QList<QTreeWidgetItem*>{Row(2)});
  EXPECT_TRUE(ListViewSelectIndex(list, 0));
  EXPECT_EQ(list.selectedItems(), QList<QTreeWidgetItem*>{Row(0)});
  EXPECT_FALSE(ListViewSelectIndex(list, -1));
  QTreeWidget empty;
  EXPECT_FALSE(ListViewSelectIndex(empty, 0));
}

TEST_F(ListView, MovingRowsCarriesTheirSelection) {
  QTreeWidgetItem* first = Row(0);
  ListViewSelectIndex(list, 0);
  // The first row cannot move up, and asking it to leaves the order unchanged.
  EXPECT_FALSE(ListItemCanMoveUp(list, *first));
  ListViewMoveItemUp(list, *first);
  EXPECT_EQ(Firsts(), (QStringList{"a", "d", "g"}));

  ListViewMoveItemDown(list, *first);
  EXPECT_EQ(Firsts(), (QStringList{"d", "a", "g"}));
  // Row 1's third column is "c", which came from the "a" row, so every column moved, not only the
  // first.
  EXPECT_EQ(Row(1)->text(2), "c");  // the whole row moved
  EXPECT_EQ(list.selectedItems(), QList<QTreeWidgetItem*>{first});
  EXPECT_EQ(list.currentItem(), first);
  ListViewMoveItemDown(list, *first);
  // After two moves down, "a" is the last row, so a further move down leaves the order unchanged.
  EXPECT_FALSE(ListViewCanMoveDown(list, *first));
  ListViewMoveItemDown(list, *first);
  EXPECT_EQ(Firsts(), (QStringList{"d", "g", "a"}));
  EXPECT_EQ(list.selectedItems(), QList<QTreeWidgetItem*>{first});
}

TEST_F(ListView, SelectedTextAndDeletingTheSelection) {
  EXPECT_EQ(ListViewSelectedText(list), "");
  Row(0)->setSelected(true);
  Row(2)->setSelected(true);
  // With whole rows selected, each row's columns are joined by spaces and the rows by CRLF.
  EXPECT_EQ(ListViewSelectedText(list), "a b c\r\ng h i");
  list.setSelectionBehavior(QAbstractItemView::SelectItems);
  // After switching to item selection behaviour, only the first column of each selected row is
  // given.
  EXPECT_EQ(ListViewSelectedText(list), "a\r\ng");
  // Both selected rows go, leaving only the middle row.
  ListViewDeleteSelected(list);
  EXPECT_EQ(Firsts(), QStringList{"d"});
}

}  // namespace
