// Tests of a window's find and replace dialogs used as a pair: the search text moving between
// them, each opening starting in the find box, a search closing its dialog, Find Next going on
// without a dialog until a search fails, closing a dialog without text ending the continuation, and
// every kind of edit searched and replaced in. Fixture: a window with a text edit, the prompts'
// store and a presenter that records and answers.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "controls/SearchReplace.h"
#include "controls/TextPorts.h"
#include "localization/DialogTexts.h"
#include "localization/LanguageController.h"
#include "testutil/QtPrint.h"
#include "testutil/ScriptedPresenter.h"

namespace {

class SearchReplace : public testing::Test {
 protected:
  SearchReplace() {
    lc.Config_ControllerAsGlobalDefault();
    lc.ConfTemplateDef_Push(QStringLiteral("__curly"));
    SetNative_DialogsTexts(lc, kqlgTransIDGeneral);
    MessageDlgPresenter_Register(&presenter);
    (new QVBoxLayout(&window))->addWidget(edit);
    edit->setPlainText("one two\none two");
  }
  ~SearchReplace() override { MessageDlgPresenter_Register(nullptr); }

  static QString FindText(TkqFindReplaceDialog* ADialog) { return ADialog->Request().FindText; }
  static void SetFindText(TkqFindReplaceDialog* ADialog, const QString& AText) {
    ADialog->findChild<QLineEdit*>("edtFind")->setText(AText);
  }
  int SelStart() const { return edit->textCursor().selectionStart(); }

  TkqlgLanguageController lc;
  ScriptedPresenter presenter;
  QWidget window;
  QPlainTextEdit* edit = new QPlainTextEdit(&window);
  TkqSearchReplace pair{window, [this] { return TextPortFor(edit); }};
};

TEST_F(SearchReplace, OpeningOneDialogTakesOverTheOthersText) {
  EXPECT_EQ(pair.FindDialog()->objectName(), "FindDialogFront");
  EXPECT_EQ(pair.ReplaceDialog()->objectName(), "ReplaceDialogFront");
  EXPECT_EQ(pair.CurrentDialog(), nullptr);
  pair.FindOpen();
  EXPECT_EQ(pair.CurrentDialog(), pair.FindDialog());
  EXPECT_TRUE(pair.FindDialog()->isVisible());
  SetFindText(pair.FindDialog(), "two");

  pair.ReplaceOpen();
  EXPECT_EQ(pair.CurrentDialog(), pair.ReplaceDialog());
  EXPECT_FALSE(pair.FindDialog()->isVisible());
  EXPECT_TRUE(pair.ReplaceDialog()->isVisible());
  EXPECT_EQ(FindText(pair.ReplaceDialog()), "two");
  EXPECT_EQ(FindText(pair.FindDialog()), "");

  pair.FindOpen();
  EXPECT_EQ(FindText(pair.FindDialog()), "two");
  EXPECT_EQ(FindText(pair.ReplaceDialog()), "");
  EXPECT_FALSE(pair.ReplaceDialog()->isVisible());
  // Opening the dialog that is already current keeps its text.
  pair.FindOpen();
  EXPECT_EQ(FindText(pair.FindDialog()), "two");
}

// Each opening puts the focus in the find box with its text chosen, wherever it was left: the
// next keys type a new search text.
TEST_F(SearchReplace, EveryOpeningStartsInTheFindBox) {
  window.show();
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace);
    const auto open = [&] { replace ? pair.ReplaceOpen() : pair.FindOpen(); };
    open();
    TkqFindReplaceDialog* dialog = pair.CurrentDialog();
    ASSERT_TRUE(dialog);
    SetFindText(dialog, "two");
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    buttons.last()->setFocus();
    dialog->close();
    open();
    auto* find = dialog->findChild<QLineEdit*>("edtFind");
    EXPECT_EQ(dialog->focusWidget(), find);
    EXPECT_EQ(find->selectedText(), "two");
    dialog->close();
  }
}

TEST_F(SearchReplace, FindNextGoesOnWithoutTheDialogUntilASearchFails) {
  // Without a search that found something, Find Next opens the find dialog.
  pair.FindNext();
  EXPECT_TRUE(pair.FindDialog()->isVisible());
  EXPECT_FALSE(pair.CanTryAgain());
  SetFindText(pair.FindDialog(), "two");
  pair.FindDialog()->findChild<QPushButton*>("btnFindNext")->click();
  EXPECT_EQ(SelStart(), 4);
  EXPECT_TRUE(pair.CanTryAgain());
  EXPECT_FALSE(pair.FindDialog()->isVisible());

  pair.FindNext();
  EXPECT_EQ(SelStart(), 12);
  EXPECT_FALSE(pair.FindDialog()->isVisible());
  // At the end: No to the wrap question keeps the match and ends the continuation.
  presenter.answers = {mrNo};
  pair.FindNext();
  EXPECT_EQ(presenter.messages, QStringList{"\"two\" not found. Restart search from top?"});
  EXPECT_EQ(SelStart(), 12);
  EXPECT_FALSE(pair.CanTryAgain());
  pair.FindNext();
  EXPECT_TRUE(pair.FindDialog()->isVisible());
  EXPECT_EQ(presenter.messages.size(), 1);
}

TEST_F(SearchReplace, TheReplaceDialogReplacesAndClosingWithoutTextEndsTheContinuation) {
  pair.ReplaceOpen();
  pair.ReplaceDialog()->SetRequest({"one", "1", frDown});
  presenter.answers = {mrAll};
  pair.ReplaceDialog()->findChild<QPushButton*>("btnReplaceAll")->click();
  EXPECT_EQ(edit->toPlainText(), "1 two\n1 two");
  EXPECT_TRUE(pair.ReplaceDialog()->isVisible());

  pair.ReplaceDialog()->SetRequest({"two", "2", frDown});
  pair.ReplaceDialog()->findChild<QPushButton*>("btnFindNext")->click();
  EXPECT_EQ(edit->textCursor().selectedText(), "two");
  EXPECT_TRUE(pair.CanTryAgain());
  EXPECT_FALSE(pair.ReplaceDialog()->isVisible());
  // Closed with its text the continuation stays; emptied and closed it ends.
  pair.ReplaceOpen();
  pair.ReplaceDialog()->close();
  EXPECT_TRUE(pair.CanTryAgain());
  pair.ReplaceOpen();
  SetFindText(pair.ReplaceDialog(), "");
  pair.ReplaceDialog()->close();
  EXPECT_FALSE(pair.CanTryAgain());
}

// Every kind of edit the ports know: Replace All from the caret at the end replaces in the whole
// text, and a search selects its match.
TEST_F(SearchReplace, EachKindOfEditIsSearchedAndReplacedIn) {
  auto* line = new QLineEdit(&window);
  auto* plain = new QPlainTextEdit(&window);
  auto* rich = new QTextEdit(&window);
  auto* combo = new QComboBox(&window);
  combo->setEditable(true);
  const struct {
    const char* kind;
    QWidget* edit;
  } kinds[] = {{"line", line}, {"plain", plain}, {"rich", rich}, {"combo", combo}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    const std::unique_ptr<TkqTextPort> port = TextPortFor(k.edit);
    ASSERT_TRUE(port);
    port->ReplaceSelection("one two one");
    ASSERT_EQ(port->SelStart(), 11);
    TkqSearchReplace kindPair(window, [&k] { return TextPortFor(k.edit); });
    kindPair.ReplaceOpen();
    kindPair.ReplaceDialog()->SetRequest({"one", "1", frDown});
    presenter.messages.clear();
    presenter.answers = {mrYes, mrYes};
    kindPair.ReplaceDialog()->findChild<QPushButton*>("btnReplaceAll")->click();
    EXPECT_EQ(port->Text(), "1 two 1");
    EXPECT_EQ(presenter.messages.value(2), "Replaced \"one\" with \"1\" 2 places!");
    kindPair.FindOpen();
    SetFindText(kindPair.FindDialog(), "two");
    port->SetSelection(0, 0);
    kindPair.FindDialog()->findChild<QPushButton*>("btnFindNext")->click();
    EXPECT_EQ(port->SelStart(), 2);
    EXPECT_EQ(port->SelLength(), 3);
  }
}

}  // namespace
