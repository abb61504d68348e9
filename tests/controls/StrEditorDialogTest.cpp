// Tests of the string editor dialog: its named controls, typing at the end of the text, tabs and
// line breaks kept, Enter and Escape, closing with Cancel when another window takes the activation,
// and no editor for a password.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "controls/Memo.h"
#include "controls/StrEditorDialog.h"
#include "testutil/QtPrint.h"

namespace {

TkqMemo* Editor(QDialog& ADialog) {
  return ADialog.findChild<TkqMemo*>("memEditor");
}

TEST(StrEditorDialog, TypingGoesAtTheEndKeepsTabsAndLineBreaksAndEnterDoesNotPressOK) {
  TkqStrEditorDialog dialog(nullptr, 10, 20, "Edit", "&OK", "&Cancel", "a\tb\r\nc", QFont());
  EXPECT_EQ(dialog.objectName(), "msStrEditorDialog");
  EXPECT_EQ(dialog.windowTitle(), "Edit");
  EXPECT_EQ(dialog.findChild<QPushButton*>("btnOK")->text(), "&OK");
  EXPECT_EQ(dialog.findChild<QPushButton*>("btnCancel")->text(), "&Cancel");
  EXPECT_EQ(dialog.pos(), QPoint(10, 20));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  TkqMemo* editor = Editor(dialog);
  ASSERT_TRUE(editor);
  EXPECT_EQ(dialog.Text(), "a\tb\r\nc");
  // The editor has the focus and the caret at the end, where what is typed goes.
  ASSERT_TRUE(editor->hasFocus());
  QTest::keyClick(editor, Qt::Key_Tab);
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::keyClicks(editor, "d");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.Text(), "a\tb\r\nc\t\r\nd");
  dialog.findChild<QPushButton*>("btnOK")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(StrEditorDialog, EscapeCancelsAndRestoresTheText) {
  TkqStrEditorDialog dialog(nullptr, -1, -1, "Edit", "OK", "Cancel", "start", QFont());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  Editor(dialog)->setFocus();
  QTest::keyClicks(Editor(dialog), "more");
  QTest::keyClick(Editor(dialog), Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.Text(), "start");
}

TEST(StrEditorDialog, AnotherWindowTakingTheActivationCancels) {
  TkqStrEditorDialog dialog(nullptr, -1, -1, "Edit", "OK", "Cancel", "text", QFont());
  QWidget other;
  QTimer::singleShot(0, &dialog, [&] {
    Editor(dialog)->insertPlainText("typed ");
    other.show();
    other.activateWindow();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(dialog.Text(), "text");
}

TEST(StrEditorDialog, APasswordIsNotShown) {
  QString secret = "s3cret";
  EXPECT_FALSE(TkqStrEditorDialog::Execute(nullptr, "Edit", "OK", "Cancel", secret, QFont(), true));
  EXPECT_EQ(secret, "s3cret");
}

}  // namespace
