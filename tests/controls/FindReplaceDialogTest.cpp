// Tests of the find and replace dialogs driving a plain-text edit through its buttons: matches
// after line breaks, stepping on, the wrap question, replace and replace all with their
// message. Fixture: a store with the prompts and a presenter that records and answers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "controls/FindReplaceDialog.h"
#include "controls/TextPorts.h"
#include "localization/DialogTexts.h"
#include "localization/LanguageController.h"
#include "localization/MessageDialogs.h"
#include "testutil/QtPrint.h"
#include "testutil/ScriptedPresenter.h"

namespace {

class FindReplaceDialog : public testing::Test {
 protected:
  FindReplaceDialog() {
    lc.Config_ControllerAsGlobalDefault();
    lc.ConfTemplateDef_Push(QStringLiteral("__curly"));
    SetNative_DialogsTexts(lc, kqlgTransIDGeneral);
    MessageDlgPresenter_Register(&presenter);
  }
  ~FindReplaceDialog() override { MessageDlgPresenter_Register(nullptr); }

  TkqFindReplaceDialog::TkqTargetProvider Target() {
    return [this] { return TextPortFor(&edit); };
  }
  void Click(QDialog& ADialog, const char* AButton) {
    ADialog.findChild<QPushButton*>(AButton)->click();
  }
  QString Selected() const { return edit.textCursor().selectedText(); }

  TkqlgLanguageController lc;
  ScriptedPresenter presenter;
  QPlainTextEdit edit;
};

TEST_F(FindReplaceDialog, FindNextWalksTheMatchesAcrossLineBreaks) {
  edit.setPlainText("xx\r\nab\nAb");
  TkqFindReplaceDialog dialog(false, Target());
  EXPECT_FALSE(dialog.findChild<QPushButton*>("btnFindNext")->isEnabled());
  dialog.findChild<QLineEdit*>("edtFind")->setText("ab");
  Click(dialog, "btnFindNext");
  EXPECT_EQ(edit.textCursor().selectionStart(), 3);
  Click(dialog, "btnFindNext");
  EXPECT_EQ(edit.textCursor().selectionStart(), 6);
  EXPECT_EQ(Selected(), "Ab");

  // Matching case: nothing further; No keeps the selection, Yes wraps to the top.
  dialog.findChild<QCheckBox*>("chkMatchCase")->setChecked(true);
  presenter.answers = {mrNo, mrYes};
  Click(dialog, "btnFindNext");
  EXPECT_EQ(Selected(), "Ab");
  Click(dialog, "btnFindNext");
  EXPECT_EQ(edit.textCursor().selectionStart(), 3);
  EXPECT_EQ(presenter.messages,
            QStringList(2, QStringLiteral("\"ab\" not found. Restart search from top?")));

  // Upwards from the end.
  dialog.findChild<QRadioButton*>("rbUp")->setChecked(true);
  dialog.findChild<QCheckBox*>("chkMatchCase")->setChecked(false);
  edit.moveCursor(QTextCursor::End);
  EXPECT_TRUE(dialog.FindNext());
  EXPECT_EQ(edit.textCursor().selectionStart(), 6);
  EXPECT_TRUE(dialog.FindNext());
  EXPECT_EQ(edit.textCursor().selectionStart(), 3);
}

TEST_F(FindReplaceDialog, ReplaceAndReplaceAll) {
  edit.setPlainText("cat category\ncat");
  edit.document()->setModified(false);
  TkqFindReplaceDialog dialog(true, Target());
  dialog.SetRequest({"cat", "dog", frDown | frWholeWord});
  presenter.answers = {mrYes};
  Click(dialog, "btnReplace");
  EXPECT_EQ(edit.toPlainText(), "dog category\ncat");
  EXPECT_EQ(presenter.messages.last(), "Replace \"cat\" with \"dog\"?");

  presenter.answers = {mrAll};
  Click(dialog, "btnReplaceAll");
  EXPECT_EQ(edit.toPlainText(), "dog category\ndog");
  EXPECT_EQ(presenter.messages.last(), "Replaced \"cat\" with \"dog\" 1 places!");
  // One undo step takes the replace-all back.
  edit.undo();
  EXPECT_EQ(edit.toPlainText(), "dog category\ncat");
}

// The labels' access keys move to their fields (a label without a field shows the "&").
TEST_F(FindReplaceDialog, TheLabelsAccessKeysReachTheirFields) {
  TkqFindReplaceDialog dialog(true, Target());
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  auto* find = dialog.findChild<QLineEdit*>("edtFind");
  auto* replace = dialog.findChild<QLineEdit*>("edtReplace");
  QTest::keyClick(&dialog, Qt::Key_P, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), replace);
  QTest::keyClick(&dialog, Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), find);
}

}  // namespace
