// A grid property's data in a string grid: columns by flags, pick lists, stored cells by column
// identifier, and damaged stored data.

#include <gtest/gtest.h>

#include "app/PropGrid.h"
#include "batch/PluginProperties.h"
#include "controls/model/StringGrid.h"
#include "rtl/Exception.h"
#include "rtl/Streams.h"
#include "testutil/StreamBytes.h"

namespace {

// A grid as the editor sets it up: one header row, no fixed column.
class PropGridTest : public testing::Test {
 protected:
  // Row 0 is the header and row 1 is the first data row, the row Row(1) reads.
  PropGridTest() {
    grid_.SetFixedCols(0);
    grid_.SetFixedRows(1);
    grid_.SetRowCount(2);
  }
  void LoadInit(const QByteArray& AInit) {
    TMemoryStream stream(AInit);
    // The two patterns feed any column flagged gcfPickListFilterPatterns.
    data_.LoadInitData(stream, {"*.txt", "*.htm"});
  }
  void LoadPerst(const QByteArray& AStored) {
    TMemoryStream stream(AStored);
    data_.LoadPerstData(stream);
  }
  QByteArray Saved() const {
    TMemoryStream stream;
    data_.SavePerstData(stream);
    return stream.Bytes();
  }
  // All cells of one row, from left to right.
  QStringList Row(int ARow) const {
    QStringList cells;
    for (int c = 0; c < grid_.ColCount(); ++c) cells << grid_.Cells(c, ARow);
    return cells;
  }

  TkqStringGrid grid_;
  // Declared after grid_, so it is built on a grid that already exists.
  TPropGrid data_{grid_};
};

TEST_F(PropGridTest, ColumnsTakeTheirSettingsFromTheFlags) {
  // The expected alignments map 0x3 to centred, 0x1 to left, 0x2 to right and none to left. An
  // empty width becomes "100%", and " 40 " is trimmed to "40".
  LoadInit(GridInit({{"A", "Centre", "", 0x3},
                     {"B", "Left", "80+", 0x1},
                     {"C", "Right", " 40 ", 0x2 | gcfReadOnly},
                     {"D", "Plain", "", gcfPassword | gcfMultiLine},
                     {"E", "Bool", "", gcfPickListBoolean},
                     {"F", "Filter", "", gcfPickListFilterPatterns | 0x100}}));
  ASSERT_EQ(grid_.ColCount(), 6);
  EXPECT_EQ(Row(0), (QStringList{"Centre", "Left", "Right", "Plain", "Bool", "Filter"}));
  const TAlignment alignments[] = {taCenter, taLeftJustify, taRightJustify, taLeftJustify};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(grid_.Column(c).ValueAlignmentHorz, alignments[c]) << c;
  EXPECT_EQ(grid_.Column(0).AutoWidth, "100%");
  EXPECT_EQ(grid_.Column(1).AutoWidth, "80+");
  EXPECT_EQ(grid_.Column(2).AutoWidth, "40");
  EXPECT_TRUE(grid_.Column(2).IsReadOnly);
  EXPECT_EQ(grid_.Column(3).ValuePasswordChar, u'*');
  EXPECT_TRUE(grid_.Column(3).MultiLine);
  EXPECT_TRUE(data_.HasPasswordColumn());
  EXPECT_EQ(grid_.Column(4).ValueCommaSepList, "True,False");
  EXPECT_EQ(grid_.Column(5).ValueCommaSepList, "*.txt,*.htm");
  // UserFlags keep every flag bit, 0x100 included.
  EXPECT_EQ(grid_.Column(5).UserFlags, quint32(gcfPickListFilterPatterns | 0x100));
}

TEST_F(PropGridTest, StoredCellsFollowTheirColumnsPickListsAndLineRules) {
  // The pick-list column's default cell gives both the initial value none and the list
  // none,prepend,append.
  LoadInit(GridInit({{"MODE", "Mode", "", gcfPickListFromDefault},
                     {"TEXT", "Text", "", 0},
                     {"NOTE", "Note", "", gcfMultiLine}},
                    {{",none,none,prepend,append", "t", "n"}}));
  EXPECT_EQ(Row(1), (QStringList{"none", "t", "n"}));
  EXPECT_EQ(grid_.Column(0).ValueCommaSepList, "none,prepend,append");

  // A stored value outside the pick list reverts to the default. Stored columns are matched by
  // trimmed identifier ignoring case, with unknown ones dropped and missing ones left empty, and
  // line breaks are removed from cells of columns without gcfMultiLine. Saving writes the init
  // identifiers in init order.
  struct Case {
    const char* Name;
    QByteArray Stored;
    QList<QStringList> Rows;
  } cases[] = {
      {"as stored",
       GridPersisted({"MODE", "TEXT", "NOTE"}, {{"append", "a", "b"}, {"none", "", ""}}),
       {{"append", "a", "b"}, {"none", "", ""}}},
      {"outside the pick list",
       GridPersisted({"MODE", "TEXT", "NOTE"}, {{"sideways", "a", "b"}}),
       {{"none", "a", "b"}}},
      {"identifiers reordered, unknown dropped, any case",
       GridPersisted({" note", "GONE", "mode"}, {{"n1", "x", "prepend"}}),
       {{"prepend", "", "n1"}}},
      {"line breaks",
       GridPersisted({"MODE", "TEXT", "NOTE"}, {{"none", "a\r\nb\rc\nd", "e\r\nf"}}),
       {{"none", "abcd", "e\r\nf"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    LoadPerst(c.Stored);
    // The grid grows to the stored row count plus the header row.
    ASSERT_EQ(grid_.RowCount(), c.Rows.size() + 1);
    for (int r = 0; r < c.Rows.size(); ++r) EXPECT_EQ(Row(r + 1), c.Rows[r]);
    EXPECT_EQ(Saved(), GridPersisted({"MODE", "TEXT", "NOTE"}, c.Rows));
  }
}

TEST_F(PropGridTest, DamagedStoredDataIsRefusedOrSkipped) {
  LoadInit(GridInit({{"A", "A", "", 0}, {"B", "B", "", 0}}));
  // Cells of columns or rows that do not exist are skipped: index 2 is one past the last column.
  LoadPerst(Int32(2) + S8("A") + S8("B") + Int32(4) + Int32(5) + Int32(0) + U8("x") + Int32(0) +
            Int32(-1) + U8("y") + Int32(1) + Int32(0) + U8("z") + Int32(2) + Int32(0) + U8("w"));
  // Only the cell at column 1, row 0 survives: stored row 0 is grid row 1, and the cells at column
  // 5, row −1 and column 2 are skipped.
  EXPECT_EQ(grid_.RowCount(), 2);
  EXPECT_EQ(Row(1), (QStringList{"", "z"}));
  // A row index near 2^31 would make a grid of that many rows.
  EXPECT_THROW(LoadPerst(Int32(1) + S8("A") + Int32(1) + Int32(0) + Int32(0x7ffffff0) + U8("x")),
               EReadError);
  // The grid is not resized toward the huge row index before the read is refused.
  EXPECT_LT(grid_.RowCount(), 100);
}

}  // namespace
