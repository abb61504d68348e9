// Tests of the combo box's widget-free half: columns, records, item strings, heights, the
// drop-down width and the columns as drawn.

#include <gtest/gtest.h>

#include "controls/model/ComboBoxModel.h"
#include "testutil/QtPrint.h"

namespace {

// The modules page's separator: "<", backspace, "@", backspace, ">".
const QString kModulesSeparator = QStringLiteral("<\b@\b>");

// Every character 10 pixels wide.
int TenPerChar(const QString& AText) {
  // A fixed width per character makes every measured width below follow from the length: "abcd"
  // gives 40 and "abcd,abcdef" gives 110.
  return 10 * int(AText.size());
}

TEST(ComboBoxModel, ColumnsAreCutAtTheSeparator) {
  TkqComboBoxModel model;
  // A new model's separator is one character, which the cases show is a comma.
  EXPECT_EQ(model.ColumnSeparatorLen(), 1);
  const struct {
    int column;
    const char* text;
  } cases[] = {{0, "a"}, {1, "b"}, {2, "c"}, {5, ""}, {-1, ""}};
  // Asking for a column past the end (5) or before the start (-1) gives an empty string.
  for (const auto& c : cases) EXPECT_EQ(model.GetSpecColumnText(c.column, "a,b,c"), c.text);

  QString rest = "whole";
  EXPECT_EQ(model.GetNextColumnText(0, rest), "whole");
  // Without a separator the whole rest is the column, and the rest is emptied.
  EXPECT_TRUE(rest.isEmpty());
  rest = "a,,b";
  EXPECT_EQ(model.GetNextColumnText(0, rest), "a");
  // Only the first column and one comma are consumed, so the empty middle column is still waiting
  // in ",b".
  EXPECT_EQ(rest, ",b");

  model.SetColumnSeparator(kModulesSeparator);
  // The length counts all five characters of the separator, backspaces included.
  EXPECT_EQ(model.ColumnSeparatorLen(), 5);
  EXPECT_EQ(model.GetSpecColumnText(0, "*.txt,*.csv" + kModulesSeparator + "Texts"), "*.txt,*.csv");
  EXPECT_EQ(model.GetSpecColumnText(1, "*.txt,*.csv" + kModulesSeparator + "Texts"), "Texts");
  // Only column 1 is replaced; column 0 and the separator are kept.
  EXPECT_EQ(model.SetSpecColumnText(1, "a" + kModulesSeparator + "b", "x"),
            "a" + kModulesSeparator + "x");

  // An event answers alone.
  model.OnGetNextColumnStr = [](int AColumn, QString& ARest) {
    ARest.chop(1);
    return QString::number(AColumn);
  };
  // "abc" has no comma, yet column 2 gives "2".
  EXPECT_EQ(model.GetSpecColumnText(2, "abc"), "2");
}

TEST(ComboBoxModel, RecordsRebuildTheItemsByTheManagingMode) {
  TkqComboBoxModel model;
  QStringList items{"untouched"};
  model.OnItemsTransfer = [&items](const QStringList& AItems) { items = AItems; };
  // In the default mode, adding a record does not call OnItemsTransfer.
  model.ItemsEx().AddRecord("a,b");
  EXPECT_EQ(items, QStringList{"untouched"});  // cbimNone

  model.MainColumn = 1;
  model.SetItemsAutoManage(cbimMainColumn);
  model.ItemsEx().AddRecord("c,d");
  // With main column 1, each record gives its second column: "a,b" gives "b" and "c,d" gives "d".
  EXPECT_EQ(items, (QStringList{"b", "d"}));
  model.ItemsEx().GetItem(0)->SetColumnsStr("e,f");
  // Changing a record's columns rebuilds the items at once.
  EXPECT_EQ(items, (QStringList{"f", "d"}));
  model.ItemsEx().Add();  // announced once built
  EXPECT_EQ(items, (QStringList{"f", "d", ""}));
  // Two records are left for the transfers below.
  model.ItemsEx().Delete(2);

  QStringList out{"old"};
  // The target list is replaced, not appended to: "old" is gone.
  EXPECT_TRUE(model.ItemsExTransferEx(cbimAllColumns, out));
  EXPECT_EQ(out, (QStringList{"e,f", "c,d"}));
  EXPECT_TRUE(model.ItemsExTransferEx(cbimEmpty, out));
  EXPECT_EQ(out, (QStringList{"", ""}));
  // cbimNone transfers nothing and reports false.
  EXPECT_FALSE(model.ItemsExTransferEx(cbimNone, out));
}

TEST(ComboBoxModel, ItemStringsPreferRecordsUnlessIgnored) {
  TkqComboBoxModel model;
  model.ItemsEx().AddRecordEx("rec0", 2, 8, false);
  model.ItemsEx().AddRecord("");
  QStringList items{"item0", "item1", "item2"};
  // Record 0 has text, so it wins over the items list.
  EXPECT_EQ(model.GetItemStr(0, items), "rec0");
  EXPECT_EQ(model.GetItemStr(1, items), "item1");  // an empty record string
  EXPECT_EQ(model.GetItemStr(2, items), "item2");
  // Index 3 is past both the records and the items, so it gives an empty string.
  EXPECT_EQ(model.GetItemStr(3, items), "");
  EXPECT_EQ(model.GetItemStr(-1, items), "");
  EXPECT_FALSE(model.GetItemCanSelect(0));
  EXPECT_TRUE(model.GetItemCanSelect(2));
  // The indent passed to AddRecordEx is read back; an index without a record gives 0.
  EXPECT_EQ(model.GetItemIndentWidth(0), 8);
  EXPECT_EQ(model.GetItemIndentWidth(5), 0);

  model.SetItemStr(0, "new0", items);
  // Index 2 has no record, so the text goes into the items list instead.
  model.SetItemStr(2, "new2", items);
  EXPECT_EQ(model.ItemsEx().GetItem(0)->ColumnsStr(), "new0");
  EXPECT_EQ(items[2], "new2");

  model.ItemsExIgnoreStrs = true;
  // With ItemsExIgnoreStrs set, the items list wins even where a record has text.
  EXPECT_EQ(model.GetItemStr(0, items), "item0");
}

TEST(ComboBoxModel, IndentedChildrenAreFoundBelowTheirParent) {
  TkqComboBoxModel model;
  for (const auto& [text, indent] :
       {std::pair{"parent", 0}, {"x", 10}, {"y", 20}, {"y", 10}, {"other", 0}})
    model.ItemsEx().AddRecordEx(text, -1, indent, true);
  // Five empty items, so every text comes from the records.
  const QStringList items(5);
  // The "y" at indent 20 is passed over, and the "y" at indent 10 (index 3) is found.
  EXPECT_EQ(model.FindIndentedChildItemWithText("y", 0, items), 3);
  EXPECT_EQ(model.FindIndentedChildItemWithText("z", 0, items), -1);
  // After index 3 (indent 10) comes "other" at indent 0, so nothing lies under it.
  EXPECT_EQ(model.FindIndentedChildItemWithText("y", 3, items), -1);  // no deeper child
}

TEST(ComboBoxModel, MainColumnTextAndItemLookUp) {
  TkqComboBoxModel model;
  model.MainColumn = 1;
  const QStringList items{"a,one", "b,two"};
  model.MaintainColumnText(1, "typed", items);
  // A valid index takes column 1 of that item, "two", instead of the typed text.
  EXPECT_EQ(model.MainColumnText(), "two");
  model.MaintainColumnText(-1, "typed", items);
  // An index of -1 keeps the typed text.
  EXPECT_EQ(model.MainColumnText(), "typed");
  // The look-up ignores case but matches only whole strings, so "b" does not find "b,two".
  EXPECT_EQ(TkqComboBoxModel::FindItemIndex(items, "B,TWO"), 1);
  EXPECT_EQ(TkqComboBoxModel::FindItemIndex(items, "b"), -1);
}

TEST(ComboBoxModel, ItemHeights) {
  EXPECT_EQ(TkqComboBoxModel::ItemHeights(-11, 0, false), (TkqComboItemHeights{16, 16}));
  // A second argument of 16 raises both heights from 16 to 18.
  EXPECT_EQ(TkqComboBoxModel::ItemHeights(-11, 16, false), (TkqComboItemHeights{18, 18}));
  // With the flag set, the first height stays at 16.
  EXPECT_EQ(TkqComboBoxModel::ItemHeights(-11, 16, true), (TkqComboItemHeights{16, 18}));
  // 20 x 1.25 = 25 beats 20 + 3.
  EXPECT_EQ(TkqComboBoxModel::ItemHeights(20, 0, false), (TkqComboItemHeights{27, 27}));
}

TEST(ComboBoxModel, MeasuredColumnsOnlyGrowAndSizeTheDropDown) {
  TkqComboBoxModel model;
  model.Columns().Add();
  model.Columns().Add();
  QStringList items;
  for (int i = 0; i < 10; ++i) items.append("abcd,abcdef");
  model.MeasureColumns(items, TenPerChar, 13);
  EXPECT_EQ(model.Columns().GetItem(0)->Width(), 40);
  EXPECT_EQ(model.Columns().GetItem(1)->Width(), 60);
  EXPECT_EQ(model.MaxItemsTextWidth(), 110);
  // The drawn text height is the 13 passed to MeasureColumns.
  EXPECT_EQ(model.MaxDrawnTextHeight(), 13);
  model.MeasureColumns({"a,b"}, TenPerChar, 13);
  // The shorter "a" does not shrink column 0 below 40.
  EXPECT_EQ(model.Columns().GetItem(0)->Width(), 40);

  // 40 + 60 + 11 + 4 + 8, the scroll bar for ten items at eight shown.
  EXPECT_EQ(model.DropDownListWidth(10, 8, 17, 50), 123 + 17);
  // Eight items at eight shown need no scroll bar, so 17 is not added.
  EXPECT_EQ(model.DropDownListWidth(8, 8, 17, 50), 123);
  EXPECT_EQ(model.DropDownListWidth(10, 8, 17, 200), 0);  // never narrower than the control
  model.Columns().GetItem(1)->DrawWhenListed = false;
  // With column 1 not listed, its 60 and the 11 between columns drop out.
  EXPECT_EQ(model.DropDownListWidth(8, 8, 17, 0), 40 + 4 + 8);
  model.DropDownWidth = cbddwNoDifference;
  // With cbddwNoDifference the list never gets a width of its own.
  EXPECT_EQ(model.DropDownListWidth(8, 8, 17, 0), 0);

  // Without columns the widest whole item counts.
  TkqComboBoxModel plain;
  plain.MeasureColumns(items, TenPerChar, 13);
  // Without columns the widest whole item, "abcd,abcdef" at 110, sets the width.
  EXPECT_EQ(plain.DropDownListWidth(1, 8, 17, 0), 110 + 4 + 8);
  // With no items only the fixed 4 + 8 remain.
  EXPECT_EQ(plain.DropDownListWidth(0, 8, 17, 0), 12);
}

TEST(ComboBoxModel, DrawnColumnsSitSideBySideWithLinesBetween) {
  TkqComboBoxModel model;
  for (int i = 0; i < 3; ++i) model.Columns().Add();
  model.Columns().GetItem(1)->Alignment = taRightJustify;
  model.Columns().GetItem(2)->DrawWhenSelected = false;
  const QStringList items{"a,bb,ccc"};
  model.MeasureColumns(items, TenPerChar, 13);

  // The x values in the trace below are shifted by the left edge of 100 (4 becomes 104), and the
  // last column ends 5 short of the right edge, at 395.
  const QList<TkqComboDrawnColumn> listed = model.DrawnColumns(0, items, false, 100, 400);
  // x: 4; after "a" (width 10): 4 + 10 + 5 = 19 (line), 25; after "bb": 25 + 20 + 5 = 50, 56.
  EXPECT_EQ(listed, (QList<TkqComboDrawnColumn>{{"a", 104, 400, taLeftJustify, 119},
                                                {"bb", 125, 400, taRightJustify, 150},
                                                {"ccc", 156, 395, taLeftJustify, -1}}));
  // The edit part leaves out the third column and draws no line after the second.
  const QList<TkqComboDrawnColumn> edit = model.DrawnColumns(0, items, true, 0, 300);
  // Column 2 is not drawn when selected, so the edit part has two columns.
  ASSERT_EQ(edit.size(), 2);
  // The edit part starts at 0, so column 1 sits at 25 with no line after it.
  EXPECT_EQ(edit[1], (TkqComboDrawnColumn{"bb", 25, 300, taRightJustify, -1}));

  // Without column descriptions the whole string is one column, indented by its record.
  TkqComboBoxModel plain;
  plain.ItemsEx().AddRecordEx("x,y", -1, 12, true);
  // The record's indent of 12 plus the 4 gives 16, and the right edge is 5 short of 100.
  EXPECT_EQ(plain.DrawnColumns(0, {}, false, 0, 100),
            (QList<TkqComboDrawnColumn>{{"x", 16, 95, taLeftJustify, -1}}));
}

}  // namespace
