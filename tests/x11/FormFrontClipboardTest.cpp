// The main window and another program's clipboard on a real X display: Paste is offered exactly
// when the clipboard holds text, learnt without fetching any data, and pastes the text by keys,
// by the Edit menu and with the middle button. Fixture: the main window's (FormFrontFixture.h),
// its file text focused, and the owner of a selection in a process of its own.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <algorithm>
#include <optional>

#include "controls/EmptyPasteGuard.h"
#include "controls/RichEdit.h"
#include "framework/windows/FormAbout.h"
#include "framework/windows/FrameworkWindows.h"
#include "framework/windows/TranslationEditor.h"
#include "testutil/SelectionOwnerProcess.h"
#include "windows/FormFrontFixture.h"

namespace {

class FormFrontClipboardTest : public FormFrontTest {
 protected:
  // The paste guard, as the program's application object has it.
  FormFrontClipboardTest() { qApp->installEventFilter(&guard_); }
  ~FormFrontClipboardTest() override { qApp->removeEventFilter(&guard_); }

  // The text of the example plug-in's file property, empty and focused by a click.
  QPlainTextEdit* FocusFileText() {
    if (!Activate(Front())) return nullptr;
    AddCombination("*.*", "ExampleNoop");
    OpenEditor(0, "File");
    auto* memo = Front().findChild<QPlainTextEdit*>("memFile");
    if (!memo) return nullptr;
    memo->clear();
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    return memo;
  }

  // Shows AWindow and makes it the active one: without a window manager it asks the X server
  // for the focus itself.
  static bool Activate(QWidget& AWindow) {
    AWindow.show();
    if (!QTest::qWaitForWindowExposed(&AWindow)) return false;
    AWindow.activateWindow();
    if (!QTest::qWaitForWindowActive(&AWindow)) return false;
    ProcessMessages();
    return true;
  }

  // Another program takes AMode's selection with AOffers (none: nobody holds it), and the
  // window's clipboard has heard of the change.
  void Hold(QClipboard::Mode AMode, const std::optional<QStringList>& AOffers) {
    QSignalSpy changed(QApplication::clipboard(), &QClipboard::changed);
    owner_.Stop();
    if (AOffers) {
      ASSERT_TRUE(owner_.Start(AMode == QClipboard::Selection ? "PRIMARY" : "CLIPBOARD", *AOffers));
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return std::any_of(changed.cbegin(), changed.cend(),
                             [AMode](const QList<QVariant>& AArguments) {
                               return AArguments.value(0).value<QClipboard::Mode>() == AMode;
                             });
        },
        10000));
  }

  TkqEmptyPasteGuard guard_;
  TSelectionOwnerProcess owner_;
};

TEST_F(FormFrontClipboardTest, PasteIsOfferedExactlyWhenTheClipboardHoldsText) {
  ASSERT_TRUE(FocusFileText());
  const struct {
    const char* Clipboard;
    std::optional<QStringList> Offers;
    bool Offered;
  } cases[] = {
      {"a text",
       QStringList{"UTF8_STRING", "x", "STRING", "x", "TEXT", "x", "text/plain;charset=utf-8", "x",
                   "text/plain", "x"},
       true},
      {"an image", QStringList{"image/png", "x"}, false},
      {"UTF8_STRING alone", QStringList{"UTF8_STRING", "x"}, true},
      {"STRING alone", QStringList{"STRING", "x"}, true},
      {"no format", QStringList{}, false},
      {"a file list",
       QStringList{"text/uri-list", "file:///tmp/a.txt\r\n", "x-special/gnome-copied-files",
                   "copy\nfile:///tmp/a.txt"},
       true},
      {"a page", QStringList{"text/html", "<b>x</b>"}, false},
      {"text/plain;charset=utf-8 alone", QStringList{"text/plain;charset=utf-8", "x"}, true},
      {"no owner", std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Clipboard);
    Hold(QClipboard::Clipboard, c.Offers);
    if (HasFatalFailure()) return;
    Front().OwnConfigActionsGUI(true);
    EXPECT_EQ(Action("ALI_Edit_Paste")->isEnabled(), c.Offered);
    if (c.Offers) {
      EXPECT_EQ(owner_.DataRequests(), 0) << owner_.Requests().join(' ').toStdString();
    }
  }
}

TEST_F(FormFrontClipboardTest, AnotherProgramsTextIsPastedByKeysByTheMenuAndWithTheMiddleButton) {
  QPlainTextEdit* memo = FocusFileText();
  ASSERT_TRUE(memo);
  Hold(QClipboard::Clipboard, QStringList{"UTF8_STRING", "clip"});
  QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo->toPlainText().toStdString(), "clip");

  memo->clear();
  Front().OwnConfigActionsGUI(true);
  ChooseMenuItemByKeys(Qt::Key_E, "Paste");
  EXPECT_EQ(memo->toPlainText().toStdString(), "clip");

  memo->clear();
  Hold(QClipboard::Selection, QStringList{"UTF8_STRING", "chosen"});
  QTest::mouseClick(memo->viewport(), Qt::MiddleButton);
  EXPECT_EQ(memo->toPlainText().toStdString(), "chosen");
}

// The translation editor updates its Edit actions as often, by a timer of its own.
TEST_F(FormFrontClipboardTest, TheTranslationEditorOffersPasteWithoutFetchingTheText) {
  RegisterFrameworkWindows(windows_);
  windows_.CreateFormAbout_AfterAppRun();
  auto* about = qobject_cast<TkqFormAbout*>(windows_.FormAbout());
  ASSERT_TRUE(about);
  about->findChild<QTabWidget*>("pgcAbout")->setCurrentIndex(1);
  ASSERT_TRUE(Activate(*about));
  // A translation's file open, its text focused.
  TkqTranslationEditor& editor = *about->TranslationEditor();
  editor.TransNewLoadLanguage("de-de");
  editor.NewEditor()->setFocus();
  QAction* paste = editor.findChild<QAction*>("ALI_Edit_Paste");
  ASSERT_TRUE(paste);
  for (const bool text : {true, false}) {
    SCOPED_TRACE(text ? "a text" : "an image");
    Hold(QClipboard::Clipboard,
         text ? QStringList{"UTF8_STRING", "x"} : QStringList{"image/png", "x"});
    if (HasFatalFailure()) return;
    editor.TransUpdateActions();
    EXPECT_EQ(paste->isEnabled(), text);
    EXPECT_EQ(owner_.DataRequests(), 0) << owner_.Requests().join(' ').toStdString();
  }
}

}  // namespace
