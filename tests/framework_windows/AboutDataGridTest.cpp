// Tests of the about box's data grid without a window: its rows under the heading row, the
// extra lines appended at their separator, and the folder rows' button.

#include <gtest/gtest.h>

#include "controls/StringGridDelegate.h"
#include "controls/model/StringGrid.h"
#include "framework/windows/AboutDataGrid.h"

namespace {

const TkqAboutDataRows kRows{{"Application identification", "Tarvex 3.2.3"},
                             {"Application main directory", "/opt/tarvex/", true},
                             {"Application user data directory", "/home/u/Tarvex 3/", true}};

QStringList RowCells(const TkqStringGrid& AGrid) {
  QStringList cells;
  for (int r = 0; r < AGrid.RowCount(); ++r) cells << AGrid.Cells(0, r) + u'|' + AGrid.Cells(1, r);
  return cells;
}

TEST(AboutDataGridTest, RowsFollowTheHeadingAndExtraLinesSplitAtTheSeparator) {
  const struct {
    QStringList Lines;
    QString Separator;
    QStringList Extra;  // the rows after the facts
  } cases[] = {
      {{}, ",", {}},
      {{"Plugin interface version,1.0.4T"}, ",", {"Plugin interface version|1.0.4T"}},
      {{"A;1;", "B;2;", ""}, ";", {"A|1", "B|2"}},
      // Lines are joined as they are: without a closing separator the next line runs on.
      {{"A,1", "B,2"}, ",", {"A|1B", "2|"}},
      {{"  ", ""}, ",", {}},
  };
  for (const auto& c : cases) {
    TkqStringGrid grid;
    SetUpAboutDataGrid(grid);
    // Filling twice replaces what the first fill showed.
    FillAboutDataGrid(grid, {{"Old", "row"}, {"Older", "row"}, {"Oldest", "row"}, {"x", "y"}},
                      &c.Lines, c.Separator);
    FillAboutDataGrid(grid, kRows, &c.Lines, c.Separator);
    QStringList expected{"Key|Value", "Application identification|Tarvex 3.2.3",
                         "Application main directory|/opt/tarvex/",
                         "Application user data directory|/home/u/Tarvex 3/"};
    EXPECT_EQ(RowCells(grid), expected + c.Extra) << c.Lines.join('/').toStdString();
  }
}

TEST(AboutDataGridTest, OnlyTheFolderValuesHaveAReadOnlyButton) {
  TkqStringGrid grid;
  SetUpAboutDataGrid(grid);
  const QStringList extra{"Plugin interface version,1.0.4T"};
  FillAboutDataGrid(grid, kRows, &extra, ",");
  for (int r = 1; r < grid.RowCount(); ++r)
    for (int c = 0; c < 2; ++c) {
      const bool folder = c == 1 && (r == 2 || r == 3);
      EXPECT_EQ(TkqStringGridDelegate::EditorKind(grid, c, r) == TkqGridEditorKind::Button, folder)
          << c << "," << r;
      EXPECT_TRUE(grid.Column(c).IsReadOnly);
    }
}

}  // namespace
