// Tests of the combo box with columns: items from records, the main column's text, typed text
// selecting its item, the list's width, and the columns drawn with a line between them.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include "controls/ComboBox.h"
#include "testutil/QtPrint.h"

namespace {

TEST(ComboBox, RecordsMainColumnAndTypedSelection) {
  TkqComboBox combo;
  combo.Model().MainColumn = 1;
  combo.SetItemsAutoManage(cbimMainColumn);
  combo.Model().ItemsEx().AddRecord("a,alpha");
  combo.Model().ItemsEx().AddRecord("b,beta");
  EXPECT_EQ(combo.ItemStrings(), (QStringList{"alpha", "beta"}));

  combo.SetAutoMaintainItemIndex(true);
  combo.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&combo));
  combo.lineEdit()->clear();
  QTest::keyClicks(combo.lineEdit(), "bet");
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_EQ(combo.MainColumnText(), "bet");
  QTest::keyClicks(combo.lineEdit(), "a");
  EXPECT_EQ(combo.currentIndex(), 1);
  EXPECT_EQ(combo.lineEdit()->cursorPosition(), 4);
  // The selected item's string comes from its record: column 1 of "b,beta".
  EXPECT_EQ(combo.MainColumnText(), "beta");
}

TEST(ComboBox, TheListDropsDownWideEnoughForItsColumns) {
  TkqComboBox combo;
  combo.resize(40, 24);
  combo.Model().Columns().Add();
  combo.Model().Columns().Add();
  combo.addItems({"first,x", "second column,wide second text"});
  const QFontMetrics metrics = combo.fontMetrics();
  const int expected = metrics.horizontalAdvance("second column") +
                       metrics.horizontalAdvance("wide second text") + 11 + 4 + 8;
  EXPECT_EQ(combo.DropDownListWidth(), expected);
  combo.resize(expected + 1, 24);
  EXPECT_EQ(combo.DropDownListWidth(), 0);
}

TEST(ComboBox, ListItemsDrawTheirImageAndColumnsWithALineBetween) {
  TkqComboBox combo;
  combo.Model().Columns().Add();
  combo.Model().Columns().Add();
  QPixmap red(16, 16);
  red.fill(Qt::red);
  combo.SetImages({red});
  combo.Model().ItemsEx().AddRecordEx("aaaa,b", 0, 0, true);
  combo.addItems({"aaaa,b"});
  combo.MeasureColumns();
  QImage image(200, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QStyleOptionViewItem option;
  option.rect = image.rect();
  option.palette = combo.palette();
  const QModelIndex index = combo.model()->index(0, 0);
  combo.itemDelegate()->paint(&painter, option, index);
  painter.end();
  const QList<TkqComboDrawnColumn> columns =
      combo.Model().DrawnColumns(0, combo.ItemStrings(), false, 0, image.width() - 1);
  ASSERT_EQ(columns.size(), 2);
  ASSERT_GE(columns[0].LineX, 0);
  EXPECT_EQ(image.pixelColor(2 + 8, 1 + 8), QColor(Qt::red));
  EXPECT_EQ(columns[0].Left, 16 + 4);
  // The line runs the item's full height.
  for (int y : {0, 10, 19}) EXPECT_LT(image.pixelColor(columns[0].LineX, y).lightness(), 200) << y;
  // Text of both columns: some dark pixel on each side of the line.
  const auto inked = [&](int AFrom, int ATo) {
    for (int x = AFrom; x < ATo; ++x)
      for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y).lightness() < 128 && x != columns[0].LineX) return true;
    return false;
  };
  EXPECT_TRUE(inked(columns[0].Left, columns[0].LineX));
  EXPECT_TRUE(inked(columns[1].Left, image.width()));
}

}  // namespace
