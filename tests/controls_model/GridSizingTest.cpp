// Tests of the grid's geometry: AutoWidth rules, row heights and print pages, with a measurer
// whose results are easy to follow.

#include <gtest/gtest.h>

#include "controls/model/GridSizing.h"
#include "controls/model/StringGrid.h"
#include "testutil/QtPrint.h"

namespace {

// 10 pixels per character; lines of 13 pixels, wrapped every AWidth / 10 characters.
class TFixedMeasurer : public TkqGridTextMeasurer {
 public:
  int TextWidth(const QString& AText) const override { return int(AText.size()) * 10; }
  int TextHeight(const QString& AText, int AWidth, bool AWordWrap) const override {
    const int perLine = AWordWrap ? qMax(AWidth / 10, 1) : int(AText.size());
    return 13 * int((AText.size() + perLine - 1) / perLine);
  }
};

QList<int> Widths(const TkqStringGrid& AGrid) {
  QList<int> widths;
  for (int c = 0; c < AGrid.ColCount(); ++c) widths << AGrid.ColWidths(c);
  return widths;
}

TEST(GridSizing, ColumnWidthRules) {
  struct Case {
    QStringList rules;
    QList<bool> visible;
    QList<int> widths;
  };
  const Case cases[] = {
      // "150+" grows to the widest text (20 characters + 8); the rest goes to "100%".
      {{"150+", "100%"}, {true, true}, {208, 500 - 3 - 208}},
      {{"100%", "50+"}, {true, true}, {500 - 3 - 50, 50}},
      // A hidden column takes -GridLineWidth; halves round to even, the last share is trimmed.
      {{"50%", "50%", "10"}, {true, true, false}, {248, 248, -1}},
      {{"50%", "50%", "1"}, {true, true, true}, {248, 247, 1}},
      {{"abc", "0%", ""}, {true, true, true}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rules.join(' ').toStdString());
    TkqStringGrid grid;
    grid.SetFixedCols(0);
    grid.SetColCount(int(c.rules.size()));
    grid.SetCells(0, 1, QString(20, u'w'));
    for (int i = 0; i < c.rules.size(); ++i) {
      grid.SetColWidths(i, 0);
      grid.Column(i).AutoWidth = c.rules[i];
      grid.Column(i).Visible = c.visible[i];
    }
    ApplyColumnWidths(grid, 500, TFixedMeasurer());
    EXPECT_EQ(Widths(grid), c.widths);
  }
}

TEST(GridSizing, AutoWidthCanComeFromTheOwner) {
  TkqStringGrid grid;
  grid.SetColCount(1);
  grid.SetFixedCols(0);
  grid.Column(0).OnGetAutoWidth = [](int) { return QStringLiteral("77"); };
  ApplyColumnWidths(grid, 500, TFixedMeasurer());
  EXPECT_EQ(grid.ColWidths(0), 77);
}

TEST(GridSizing, RowHeights) {
  TkqStringGrid grid;
  grid.SetFixedCols(0);
  grid.SetColCount(2);
  grid.SetRowCount(3);
  grid.SetColWidths(1, 51);
  grid.Column(1).MultiLine = true;
  grid.SetCells(1, 2, "twelve chars");  // three lines of 5 characters
  ApplyRowHeights(grid, -1, 11, TFixedMeasurer());
  EXPECT_EQ(grid.RowHeights(0), 18);  // round(17.6) beats 11 + 2
  EXPECT_EQ(grid.RowHeights(1), 18);
  EXPECT_EQ(grid.RowHeights(2), 3 * 13 + 2 + 2);
  grid.SetCells(1, 2, "");
  ApplyRowHeights(grid, 2, 11, TFixedMeasurer());
  EXPECT_EQ(grid.RowHeights(2), 18);
}

TEST(GridSizing, TabSkipsHiddenCellsAndStopsAtTheEnds) {
  // Three data columns after one fixed column, three data rows; column 3 hidden.
  TkqStringGrid grid;
  grid.SetColCount(4);
  grid.SetRowCount(4);
  grid.SetColWidths(3, -1);
  struct Case {
    int col, row;
    bool forward;
    int toCol, toRow;
  };
  const Case cases[] = {
      {2, 1, true, 1, 2},   // past the hidden column to the next row
      {1, 2, false, 2, 1},  // backwards over the hidden column
      {0, 0, true, 1, 1},   // from a fixed cell to the first data cell
      {0, 0, false, 2, 3},  // and backwards to the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.col << "," << c.row << (c.forward ? " fwd" : " back"));
    int col = -1;
    int row = -1;
    ASSERT_TRUE(GridTabTarget(grid, c.col, c.row, c.forward, col, row));
    EXPECT_EQ(col, c.toCol);
    EXPECT_EQ(row, c.toRow);
  }
  // The last visible cell and the first one: the ends, where Tab leaves the grid.
  int col = -1;
  int row = -1;
  EXPECT_FALSE(GridTabTarget(grid, 2, 3, true, col, row));
  EXPECT_FALSE(GridTabTarget(grid, 1, 1, false, col, row));
  // Every other data cell hidden: no cell to go to.
  for (int c = 1; c < 4; ++c) grid.SetColWidths(c, 0);
  grid.SetColWidths(1, 20);
  grid.SetRowHeights(2, 0);
  grid.SetRowHeights(3, 0);
  EXPECT_FALSE(GridTabTarget(grid, 1, 1, true, col, row));
  grid.SetColWidths(1, 0);
  EXPECT_FALSE(GridTabTarget(grid, 1, 1, true, col, row));
}

TEST(GridSizing, PrintPages) {
  using Pages = QList<TkqGridPrintPage>;
  // Header 20, lines 2, pages 100: 22 + 3 x 24 fits, a fourth row does not.
  EXPECT_EQ(GridPrintPages({22, 22, 22, 22, 22}, 20, 2, 100), Pages({{0, 3}, {3, 2}}));
  // A row taller than a page is printed alone, and the rows after it go on.
  EXPECT_EQ(GridPrintPages({22, 300, 22}, 20, 2, 100), Pages({{0, 1}, {1, 1}, {2, 1}}));
  // Hidden rows take no room.
  EXPECT_EQ(GridPrintPages({0, 0, 22}, 20, 2, 50), Pages({{0, 3}}));
  EXPECT_TRUE(GridPrintPages({}, 20, 2, 50).isEmpty());
}

}  // namespace
