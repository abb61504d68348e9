// Tests of the string grid model: rows, emptiness, cell indices, the initial cell list, column
// descriptions, sorting and the change notifications.

#include <gtest/gtest.h>

#include <functional>

#include "controls/model/StringGrid.h"
#include "foundation/Errors.h"
#include "testutil/QtPrint.h"

namespace {

// ACols x ARows with one fixed row and no fixed column, cells from ACells row by row.
void Fill(TkqStringGrid& AGrid, int ACols, int ARows, const QStringList& ACells = {}) {
  AGrid.SetFixedCols(0);
  AGrid.SetColCount(ACols);
  AGrid.SetRowCount(ARows);
  AGrid.SetFixedRows(1);
  // The false flag makes index i run over all cells row by row, fixed row included, so the first
  // ACols values fill the header.
  for (int i = 0; i < ACells.size(); ++i) AGrid.SetCellValue(i, ACells[i], false);
}

QStringList Row(const TkqStringGrid& AGrid, int ARow) {
  QStringList cells;
  // Reads one row across every column, fixed or not.
  for (int c = 0; c < AGrid.ColCount(); ++c) cells << AGrid.Cells(c, ARow);
  return cells;
}

TEST(StringGrid, DeletingTheOnlyDataRowClearsIt) {
  TkqStringGrid grid;
  Fill(grid, 2, 2, {"h1", "h2", "a", "b"});
  // The last argument decides whether the only data row may be cleared. Clearing keeps the row
  // count at 2 and blanks the row, and marks the grid changed.
  EXPECT_TRUE(grid.CanDeleteRow(1, true, true));
  EXPECT_FALSE(grid.CanDeleteRow(1, true, false));
  grid.DeleteRow(1);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(Row(grid, 1), QStringList({"", ""}));
  EXPECT_TRUE(grid.GridChanged());
  // Now empty, clearing it again is no reason to allow it.
  EXPECT_FALSE(grid.CanDeleteRow(1, true, true));
  EXPECT_FALSE(grid.CanDeleteRow(0, true, true));
}

TEST(StringGrid, DeleteRowKeepsTheCurrentRowWhereItWas) {
  TkqStringGrid grid;
  Fill(grid, 1, 5, {"h", "a", "b", "c", "d"});
  grid.SetCurrent(0, 2);
  // Deleting the current row keeps the selection at index 2, which now holds "c".
  grid.DeleteRow(2);
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.Cells(0, 2), "c");
  EXPECT_EQ(grid.Row(), 2);
}

TEST(StringGrid, IsRowEmptyByLevel) {
  TkqStringGrid grid;
  Fill(grid, 2, 2, {"", "", "x", ""});
  // "x" makes the row not all-empty, yet it has an empty cell. Columns marked IsColEmptyLike are
  // skipped, so ("", "y") counts as all-empty once column 1 is skipped. Asking about fixed row 0
  // throws.
  EXPECT_FALSE(grid.IsRowEmpty(1, true, gcrelAllRowCellsEmpty));
  EXPECT_TRUE(grid.IsRowEmpty(1, true, gcrelRowHasEmptyCells));
  grid.SetCells(0, 1, "");
  grid.SetCells(1, 1, "y");
  grid.Column(1).IsColEmptyLike = true;
  EXPECT_TRUE(grid.IsRowEmpty(1, true, gcrelAllRowCellsEmpty));
  // Every column skipped: all empty, and no empty cell.
  grid.Column(0).IsColEmptyLike = true;
  EXPECT_FALSE(grid.IsRowEmpty(1, true, gcrelRowHasEmptyCells));
  EXPECT_THROW(grid.IsRowEmpty(0, true, gcrelAllRowCellsEmpty), EkqParamsMisMatchError);
}

TEST(StringGrid, TrimmedLevelsTrimEveryLookedAtCell) {
  TkqStringGrid grid;
  Fill(grid, 3, 2, {"", "", "", " a ", " ", "b "});
  EXPECT_FALSE(grid.IsRowEmpty(1, true, gcrelAllRowCellsEmptyWhenTrimmed));
  // The trimmed level writes the trimmed text back into every cell it looked at.
  EXPECT_EQ(Row(grid, 1), QStringList({"a", "", "b"}));
}

TEST(StringGrid, AddRowExWritesAsManyValuesAsColumns) {
  TkqStringGrid grid;
  Fill(grid, 2, 2);
  grid.Column(0).ValueDefault = "d0";
  grid.Column(1).ValueDefault = "d1";
  grid.AddRowEx({"x"}, grid.RowCount());
  // Missing values take the column's ValueDefault. In the next call the extra "r" is dropped, the
  // row count stays 3, and row 1 holds p and q.
  EXPECT_EQ(Row(grid, 2), QStringList({"x", "d1"}));
  grid.AddRowEx({"p", "q", "r"}, 1);
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(Row(grid, 1), QStringList({"p", "q"}));
}

TEST(StringGrid, InsertRowKeepsTheSelectedRow) {
  TkqStringGrid grid;
  Fill(grid, 1, 5, {"h", "a", "b", "c", "d"});
  grid.SetCurrent(0, 3);
  grid.InsertRow(3, true);
  EXPECT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(grid.Cells(0, 3), "");
  EXPECT_EQ(grid.Cells(0, 4), "c");
  // Inserting at the current row moves the selection down with its data, from 3 to 4.
  EXPECT_EQ(grid.Row(), 4);
}

TEST(StringGrid, MoveRowAndColumn) {
  TkqStringGrid grid;
  Fill(grid, 3, 3, {"A", "B", "C", "a1", "b1", "c1", "a2", "b2", "c2"});
  grid.Column(0).SetNameID("a");
  grid.MoveRow(2, 1);
  EXPECT_EQ(Row(grid, 1), QStringList({"a2", "b2", "c2"}));
  grid.MoveColumn(0, 2);
  EXPECT_EQ(Row(grid, 0), QStringList({"B", "C", "A"}));
  // MoveColumn carries the column's description with its cells, so NameID "a" follows to index 2.
  // Fixed row 0 cannot be moved.
  EXPECT_EQ(grid.Column(2).NameID(), "a");
  EXPECT_FALSE(grid.CanMoveRow(0, 1, true));
  EXPECT_TRUE(grid.CanMoveRow(1, 2, true));
}

TEST(StringGrid, CleaningRows) {
  TkqStringGrid grid;
  Fill(grid, 1, 4, {"h", "a", "b", "c"});
  // The fixed header row is removed, not just unfixed, so a, b and c move up to rows 0..2.
  // CleanEditRows then leaves one empty row.
  grid.CleanFixedRows(true);
  EXPECT_EQ(grid.FixedRows(), 0);
  EXPECT_EQ(Row(grid, 0) + Row(grid, 1) + Row(grid, 2), QStringList({"a", "b", "c"}));
  grid.CleanEditRows(true);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.Cells(0, 0), "");
}

TEST(StringGrid, CellIndices) {
  TkqStringGrid grid;
  grid.SetColCount(4);
  grid.SetRowCount(6);
  int col = 0;
  int row = 0;
  // The default grid has one fixed row and one fixed column, so with true the index runs over the
  // 3 x 5 editable cells (15). Index 7 is editable row 2, column 1, which shifts to column 2, row
  // 3. With false it runs over all 4 columns: 7 is column 3, row 1.
  grid.ReturnIndices(7, col, row, true);
  EXPECT_EQ(col, 2);
  EXPECT_EQ(row, 3);
  grid.ReturnIndices(7, col, row, false);
  EXPECT_EQ(col, 3);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(grid.GetCellCount(true), 15);
}

TEST(StringGrid, InitialListAppends) {
  TkqStringGrid grid;
  Fill(grid, 3, 2);
  grid.InitRowCellsAppendMode = true;
  // In append mode each string adds one row after the existing two. The trailing comma adds no
  // extra cell.
  grid.SetInitRowCellsStrList({"a,b,c,", "d,e,f,"});
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(Row(grid, 2), QStringList({"a", "b", "c"}));
  EXPECT_EQ(Row(grid, 3), QStringList({"d", "e", "f"}));
}

TEST(StringGrid, InitialListReplacesThroughTheFixedRows) {
  TkqStringGrid grid;
  Fill(grid, 3, 2, {"x", "x", "x", "y", "y", "y"});
  // Lines are joined without a separator: "c" and "d" make one value.
  grid.SetInitRowCellsStrList({"H1,H2,H3,a,b,c", "d,e,f"});
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(Row(grid, 0), QStringList({"H1", "H2", "H3"}));
  EXPECT_EQ(Row(grid, 1), QStringList({"a", "b", "cd"}));
}

TEST(StringGrid, ColumnsFollowTheGridAndResolveByNameId) {
  TkqStringGrid grid;
  grid.SetColCount(3);
  EXPECT_GE(grid.Columns().Count(), 3);
  // Asking for item 6 grows the collection to 7 items. Lookup by NameID trims and ignores case, so
  // " Key " is found by "key".
  grid.Columns().GetItem(6)->SetNameID(" Key ");
  EXPECT_EQ(grid.Columns().Count(), 7);
  EXPECT_EQ(grid.Columns().GetItemByNameID("key"), grid.Columns().GetItem(6));
  grid.Column(1).Visible = false;
  // Column 1 is hidden, so visible index 1 is column 2. An index past the visible columns gives
  // -1.
  EXPECT_EQ(grid.GetColIdxFromVisibleIdx(1), 2);
  EXPECT_EQ(grid.GetVisibleIdxFromColIdx(2), 1);
  EXPECT_EQ(grid.GetColIdxFromVisibleIdx(99), -1);
}

TEST(StringGrid, SortIsStableAndCanBeStopped) {
  TkqStringGrid grid;
  Fill(grid, 2, 5, {"h", "h", "b", "1", "a", "2", "b", "3", "a", "4"});
  grid.OnSortRowsCompare = [](TkqStringGrid& g, int a, int b, bool&) {
    return g.Cells(0, a).compare(g.Cells(0, b));
  };
  // The sort covers only data rows and is stable: the two "a" rows keep 2 before 4, and the "b"
  // rows keep 1 before 3. GetCellValue(…, true) counts editable cells only, so indices 0 and 1 are
  // row 1.
  EXPECT_TRUE(grid.SortEditCells(gsboRows));
  EXPECT_EQ(grid.GetCellValue(0, true) + grid.GetCellValue(1, true), "a2");
  QStringList order;
  for (int r = 1; r < 5; ++r) order << grid.Cells(1, r);
  EXPECT_EQ(order, QStringList({"2", "4", "1", "3"}));

  grid.OnSortRowsCompare = [](TkqStringGrid&, int, int, bool& AStop) {
    AStop = true;
    return 1;
  };
  // Setting the stop flag makes the sort return false with the row order left as it was. A missing
  // handler throws instead of skipping the sort.
  EXPECT_FALSE(grid.SortEditCells(gsboRows));
  EXPECT_EQ(grid.Cells(1, 1), "2");
  grid.OnSortRowsCompare = nullptr;
  EXPECT_THROW(grid.SortEditCells(gsboRows), EkqMissingRequiredHandler);
}

TEST(StringGrid, BatchReportsOnceAtItsEnd) {
  TkqStringGrid grid;
  int layouts = 0;
  int cells = 0;
  grid.OnLayoutChanged = [&] { ++layouts; };
  grid.OnCellChanged = [&](int, int) { ++cells; };
  grid.SetCells(1, 1, "x");
  EXPECT_EQ(cells, 1);
  grid.InitDoSpec();
  // Between InitDoSpec and FinitDoSpec, cell writes fire no OnCellChanged even at the end. The
  // layout change is reported once, when the batch finishes.
  grid.AddRow();
  grid.SetCells(1, 1, "y");
  grid.FinitDoSpec();
  EXPECT_EQ(layouts, 1);
  EXPECT_EQ(cells, 1);
}

// What marks the grid changed reports it to the owner, once per batch at its end; a plain write,
// a write of the same text, a file load (which clears the flag) and a change cleared within its
// batch report nothing.
TEST(StringGrid, ChangesAreReportedLoadsAreNot) {
  const struct {
    const char* Name;
    std::function<void(TkqStringGrid&)> Operation;
    int Reports;
    // Each case also expects GridChanged to be set exactly when a report is expected.
    QStringList InitialList = {};  // applied (cleaning the rows) before
  } cases[] = {
      {"plain write", [](TkqStringGrid& g) { g.SetCells(0, 1, "z"); }, 0},
      {"same text", [](TkqStringGrid& g) { g.SetCellValueExAtIndices(0, 1, "a"); }, 0},
      {"new text", [](TkqStringGrid& g) { g.SetCellValueExAtIndices(0, 1, "z"); }, 1},
      {"owner", [](TkqStringGrid& g) { g.SetGridChanged(true); }, 1},
      {"move", [](TkqStringGrid& g) { g.MoveRow(1, 2); }, 1},
      {"rows in a batch",
       [](TkqStringGrid& g) {
         g.InitDoSpec();
         g.AddRow();
         g.InsertRow(1, false);
         g.DeleteRow(2);
         g.FinitDoSpec();
       },
       1},
      {"cleared in its batch",
       [](TkqStringGrid& g) {
         g.InitDoSpec();
         g.AddRow();
         g.SetGridChanged(false);
         g.FinitDoSpec();
       },
       0},
      {"CSV load", [](TkqStringGrid& g) { g.LoadFromCSVStr("x,y\r\nz,w"); }, 0},
      {"XML load", [](TkqStringGrid& g) { g.LoadFromXMLStr(g.SaveToXMLStr()); }, 0},
      // Loading applies the initial list again and keeps the flag as it was.
      {"loaded", [](TkqStringGrid& g) { g.Loaded(); }, 0, {"p,q,r,s,t,u"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TkqStringGrid grid;
    Fill(grid, 2, 3, {"h1", "h2", "a", "b", "c", "d"});
    // The initial list is applied first, and the changed flag is cleared only afterwards, so setup
    // never counts as a change.
    grid.SetInitRowCellsStrList(c.InitialList);
    grid.SetGridChanged(false);
    int reports = 0;
    grid.OnGridChanged = [&] {
      // Reports must never arrive while a batch is still open.
      EXPECT_FALSE(grid.InBatch());
      ++reports;
    };
    c.Operation(grid);
    EXPECT_EQ(reports, c.Reports);
    EXPECT_EQ(grid.GridChanged(), c.Reports > 0);
  }
}

TEST(StringGrid, AssignCopiesCellsAndSizesNotColumns) {
  TkqStringGrid source;
  Fill(source, 2, 3, {"A", "B", "a", "b", "c", "d"});
  source.FileOptions = 0;
  source.SetColWidths(1, 99);
  source.Column(0).SetNameID("x");
  TkqStringGrid copy;
  copy.Assign(&source);
  // Assign copies fixed rows, sizes, cells and column widths, but not the column descriptions. The
  // copy starts unchanged.
  EXPECT_EQ(copy.FixedRows(), 1);
  EXPECT_EQ(copy.ColCount(), 2);
  EXPECT_EQ(Row(copy, 0), QStringList({"A", "B"}));
  EXPECT_EQ(Row(copy, 2), QStringList({"c", "d"}));
  EXPECT_EQ(copy.ColWidths(1), 99);
  EXPECT_EQ(copy.Column(0).NameID(), "");
  EXPECT_FALSE(copy.GridChanged());
}

}  // namespace
