// Tests of the edit commands on each kind of control: line edit, plain-text edit, rich text
// edit, an editable combo box, a list view, and a control they leave alone.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include "controls/EditActions.h"
#include "testutil/QtPrint.h"

namespace {

// Runs every command on one text control: select all, copy, cut, undo, paste, delete.
template <typename Edit, typename Text>
void CheckTextCommands(Edit& AEdit, Text AText) {
  // Clearing first makes the next check see only what this copy put on the clipboard.
  QApplication::clipboard()->clear();
  EditActionSelectAll(&AEdit);
  EditActionCopy(&AEdit);
  EXPECT_EQ(QApplication::clipboard()->text(), "hello");
  EditActionCut(&AEdit);
  // Everything was selected, so the cut leaves the control empty.
  EXPECT_EQ(AText(), "");
  EditActionUndo(&AEdit);
  EXPECT_EQ(AText(), "hello");
  // Pasting over a full selection replaces "hello" with the clipboard's "X".
  QApplication::clipboard()->setText("X");
  EditActionSelectAll(&AEdit);
  EditActionPaste(&AEdit);
  EXPECT_EQ(AText(), "X");
  EditActionSelectAll(&AEdit);
  EditActionDelete(&AEdit);
  EXPECT_EQ(AText(), "");
}

TEST(EditActions, TextControls) {
  QLineEdit line("hello");
  // One template serves all three controls. Each reads its text through a different getter, so the
  // getter comes in as a lambda.
  CheckTextCommands(line, [&] { return line.text(); });
  QPlainTextEdit plain("hello");
  CheckTextCommands(plain, [&] { return plain.toPlainText(); });
  QTextEdit rich;
  rich.setPlainText("hello");
  CheckTextCommands(rich, [&] { return rich.toPlainText(); });
}

TEST(EditActions, ComboBoxSelectsNothingOnSelectAll) {
  QComboBox combo;
  combo.setEditable(true);
  combo.setEditText("hello");
  combo.lineEdit()->setSelection(0, 2);
  // On an editable combo box, select all leaves the existing two-character selection as it is.
  EditActionSelectAll(&combo);
  EXPECT_EQ(combo.lineEdit()->selectedText(), "he");
  // The cut goes to the combo's line edit, removing "he" and putting it on the clipboard. The undo
  // is sent to the combo itself and restores "hello".
  EditActionCut(combo.lineEdit());  // the focus sits on the combo's line edit
  EXPECT_EQ(combo.currentText(), "llo");
  EXPECT_EQ(QApplication::clipboard()->text(), "he");
  EditActionUndo(&combo);
  EXPECT_EQ(combo.currentText(), "hello");
}

TEST(EditActions, ListViewCopiesAndDeletesItsSelection) {
  QTreeWidget list;
  list.setSelectionMode(QAbstractItemView::ExtendedSelection);
  new QTreeWidgetItem(&list, {"a"});
  new QTreeWidgetItem(&list, {"b"});
  QApplication::clipboard()->setText("old");
  // With nothing selected, copy empties the clipboard instead of leaving "old".
  EditActionCopy(&list);
  EXPECT_EQ(QApplication::clipboard()->text(), "");
  EditActionSelectAll(&list);
  EditActionCopy(&list);
  // Selected rows are joined with CR LF.
  EXPECT_EQ(QApplication::clipboard()->text(), "a\r\nb");
  // Delete removes every selected item, which after select all is the whole list.
  EditActionDelete(&list);
  EXPECT_EQ(list.topLevelItemCount(), 0);
}

TEST(EditActions, TheFocusedControlByDefaultAndOthersLeftAlone) {
  QWidget window;
  auto* edit = new QLineEdit("focused", &window);
  auto* label = new QLabel("label", &window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  edit->setFocus();
  // Called without a widget, the commands act on the focused one, which needs the window to be
  // active.
  EditActionSelectAll();
  EditActionDelete();
  EXPECT_EQ(edit->text(), "");
  QApplication::clipboard()->setText("kept");
  EditActionCopy(label);
  EditActionDelete(label);
  // A label is not handled: both the clipboard and its text stay as they were.
  EXPECT_EQ(QApplication::clipboard()->text(), "kept");
  EXPECT_EQ(label->text(), "label");
  QLineEdit readOnly("fixed");
  readOnly.setReadOnly(true);
  EditActionSelectAll(&readOnly);
  EditActionDelete(&readOnly);
  // A read-only line edit keeps its text through select all and delete.
  EXPECT_EQ(readOnly.text(), "fixed");
}

}  // namespace
