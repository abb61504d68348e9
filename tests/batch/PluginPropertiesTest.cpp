// Tests of plug-in properties: ignored grid rows, stored grid cells, the kind texts, and a
// record's properties. Fixture, where a plug-in is needed: HostTest with the recording built-in.

#include <climits>

#include "BatchTestSupport.h"
#include "batch/PluginProperties.h"
#include "foundation/Errors.h"
#include "rtl/StringList.h"
#include "testutil/CaseName.h"

namespace {

using CaseNames::PrintTo;

// ---- Ignored grid rows ----

struct RowsCase {
  const char* Name;
  TPropGridIgnoreRowsLevel Level;
  QStringList Values;  // two cells per row
  QStringList Kept;    // as "index=value"
};

class RealValuesTest : public testing::TestWithParam<RowsCase> {};

TEST_P(RealValuesTest, DropsTheRowsOfTheLevel) {
  TPluginPropertyGrid grid("Grid", vptGrid, 0, "", "", "");
  grid.SetPropGridIgnoreRowsLevel(GetParam().Level);
  TStringList values;
  values.AddStrings(GetParam().Values);
  EXPECT_EQ(grid.GetRealValues(values, 2, true)->ToQStringList(), GetParam().Kept);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, RealValuesTest,
    testing::Values(
        RowsCase{"Never", pgirlNever, {"", "", "a", ""}, {"0=", "1=", "2=a", "3="}},
        RowsCase{"AllCellsEmpty",
                 pgirlAllRowCellsEmpty,
                 {"", "", " ", "", "", "b"},
                 {"2= ", "3=", "4=", "5=b"}},
        // Only the cells up to the deciding one are trimmed.
        RowsCase{"AllCellsEmptyWhenTrimmed",
                 pgirlAllRowCellsEmptyWhenTrimmed,
                 {" ", "\t", " a ", " b ", " ", " c "},
                 {"2=a", "3= b ", "4=", "5=c"}},
        RowsCase{
            "AnEmptyCell", pgirlRowHasEmptyCells, {" ", " ", "a", "", "", "b"}, {"0= ", "1= "}},
        RowsCase{"AnEmptyCellWhenTrimmed",
                 pgirlRowHasEmptyCellsWhenTrimmed,
                 {" a ", " b ", "c", " ", " ", "d"},
                 {"0=a", "1=b"}},
        // A short last row is judged with the cells it has.
        RowsCase{"ShortLastRow", pgirlRowHasEmptyCells, {"a", "b", "c"}, {"0=a", "1=b", "2=c"}}),
    TCaseName());

TEST(RealValuesTest, RowsOfNoCellsGiveNothing) {
  TPluginPropertyGrid grid("Grid", vptGrid, 0, "", "", "");
  TStringList values;
  values.Add("a");
  EXPECT_EQ(grid.GetRealValues(values, 0, false)->Count(), 0);
  EXPECT_EQ(grid.GetRealValues(values, 1, false)->ToQStringList(), QStringList{"a"});
}

TEST(GridIgnoreRowsTextTest, NamesTheConditionOfTheLevel) {
  TPluginPropertyGrid grid("Grid", vptGrid, 0, "", "", "");
  const QString head = QStringLiteral("Conditions for a row to be ignored:\r\n");
  EXPECT_EQ(GridIgnoreRowsToText(grid), head + "Never.");
  grid.SetPropGridIgnoreRowsLevel(pgirlAllRowCellsEmptyWhenTrimmed);
  EXPECT_EQ(GridIgnoreRowsToText(grid),
            head +
                "All cells in row are empty when trimmed for whitespaces (both ends of string "
                "in each cell).");
  grid.SetPropGridIgnoreRowsLevel(pgirlRowHasEmptyCells);
  EXPECT_EQ(GridIgnoreRowsToText(grid), head + "Any cells in row are empty.");
}

// ---- Stored grid cells ----

// A hand-made project may name any column and row: only cells inside the columns and at a row of
// 0 or more are read out.
TEST(GridCellsTest, CellsOutsideTheColumnsOrAboveTheFirstRowAreSkipped) {
  struct Cell {
    int Column, Row;
    QString Value;
  };
  const Cell cells[] = {{0, 0, "a"},       {2, 0, "equal to the count"},
                        {1, 5, "b"},       {-1, 1, "left"},
                        {3, 0, "beyond"},  {1, -1, "above"},
                        {INT_MIN, 0, "m"}, {INT_MAX, 0, "M"},
                        {0, 7, "c"}};
  QByteArray bytes = Int32(int(std::size(cells)));
  for (const Cell& c : cells) bytes += Int32(c.Column) + Int32(c.Row) + U8(c.Value);
  TMemoryStream stream(bytes + "rest");
  QStringList read;
  StreamReadGridCells(stream, 2, [&](int AColumn, int ARow, QString& AValue) {
    read << QStringLiteral("%1,%2=%3").arg(AColumn).arg(ARow).arg(AValue);
  });
  EXPECT_EQ(read, (QStringList{"0,0=a", "1,5=b", "0,7=c"}));
  EXPECT_EQ(stream.Position(), bytes.size());

  TMemoryStream shortened(bytes.chopped(1));
  EXPECT_THROW(StreamReadGridCells(shortened, 2, [](int, int, QString&) {}), EReadError);
}

// ---- Kind texts ----

TEST(KindTextTest, NamesEachKindAndRefusesAnyOther) {
  EXPECT_EQ(inpSLC_VisualPropTypeToStr(vtpChoiceMultiple), QStringLiteral("ChoiceMultiple"));
  EXPECT_EQ(inpSLC_VisualPropTypeToStr(vptCustom), QStringLiteral("Custom"));
  try {
    inpSLC_VisualPropTypeToStr(7);
    ADD_FAILURE() << "no error";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(),
              QStringLiteral("\"inpSLC_VisualPropTypeToStr\" conversion does not seem to fit with "
                             "\"TVisualPropAllTypes\" as expected"));
  }
}

// ---- The record's properties ----

using PropertyTest = HostTest;

// The record's table names the record's plug-in: its StrID in the ids, its path in the errors.
TEST_F(PropertyTest, ARecordsPropertiesNameItsPlugin) {
  TPluginStoredLibInfo& lib = LoadTestBuiltin();
  EXPECT_EQ(lib.Properties().size(), 6u);
  EXPECT_EQ(lib.Properties().GetPropertyIDString("Boxes"),
            QStringLiteral("test_TestBuiltin_TextBoxes_Boxes"));
  try {
    lib.Properties().GetPropertyByName("None");
    ADD_FAILURE() << "no error";
  } catch (const Exception& E) {
    EXPECT_TRUE(E.Message().contains("\"" + lib.PluginPathName() + "\""))
        << E.Message().toStdString();
  }
}

}  // namespace
