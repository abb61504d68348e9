// Tests of the translation editor page: the native and edited sides, Sync, Save writing the
// "UTF8_" file with a signature, a failed save keeping the changes marked, the question when
// switching tabs with changes, the actions for the native language, INI colouring once the page
// shows, and find and replace on the window's focused edit from any page. Fixture: WindowsTest
// with native and German translation files.

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "TestAnswers.h"
#include "WindowsTestEnv.h"
#include "controls/RichEdit.h"
#include "controls/SearchReplace.h"
#include "controls/Tabset.h"
#include "framework/windows/FilePickers.h"
#include "framework/windows/FormAbout.h"
#include "framework/windows/FrameworkWindows.h"
#include "framework/windows/TranslationEditor.h"
#include "localization/FrameworkTexts.h"
#include "testutil/TextFormats.h"

namespace {

// Fixture: framework texts with en-us as the native language. It writes native program and shared
// files, where the program file has a signature and a key German lacks, and a German program file.
// It then creates the about box and takes its translation editor.
class TranslationEditorTest : public WindowsTest {
 protected:
  TranslationEditorTest() {
    RegisterFrameworkWindows(windows_);
    Config_Language_Framework(*language_.Core(), kqAppDirTrans, "en-us",
                              module_.FrameworkTextData());
    WriteTranslation("en-us", "UTF8_program.ini",
                     "\xEF\xBB\xBF; Native\r\n[MetaData]\r\nLingua_ID=en-us\r\n\r\n[__Res__X]\r\n"
                     "Missing__Value=Only English\r\nAsk__Value=Open?\r\nAsk__Template=__curly\r\n"
                     "[__Front]\r\nbtnClose=Close\r\n");
    WriteTranslation("en-us", "UTF8_shared.ini", "[__Shared]\r\nk=Shared\r\n");
    WriteTranslation("de-de", "UTF8_program.ini",
                     "[MetaData]\r\nLingua_ID=de-de\r\n[__Res__X]\r\nAsk__Value=Öffnen?\r\n"
                     "Ask__Template=__other\r\n[__Front]\r\nbtnClose=Schließen\r\n");
    windows_.CreateFormAbout_AfterAppRun();
    about_ = static_cast<TkqFormAbout*>(windows_.FormAbout());
    editor_ = about_->TranslationEditor();
  }

  // Finds an editor action by object name; a wrong name gives null, which crashes the test at its
  // use.
  QAction* Action(const char* AName) const { return editor_->findChild<QAction*>(AName); }
  // Recomputes which actions are enabled; tests call it before checking their states.
  void Refresh() const { editor_->TransUpdateActions(); }
  // Switches the about box's page and runs pending events, so work done when a page shows, such as
  // colouring, is finished before the checks.
  void ShowPage(int AIndex) const {
    about_->findChild<QTabWidget*>("pgcAbout")->setCurrentIndex(AIndex);
    QCoreApplication::processEvents();
  }
  // Makes the about box the active window with AEdit focused, and its actions current.
  void Focus(QWidget* AEdit) const {
    about_->activateWindow();
    // A closed dialog of the window may still count as active until the window's turn comes.
    ASSERT_TRUE(QTest::qWaitFor([this] { return about_->isActiveWindow(); }));
    // Focus is set only after the window is active, so the actions are computed for this edit.
    AEdit->setFocus();
    Refresh();
  }

  TkqFormAbout* about_ = nullptr;
  TkqTranslationEditor* editor_ = nullptr;
};

TEST_F(TranslationEditorTest, TheNativeLanguageIsShownReadOnlyAndCannotBeSaved) {
  EXPECT_EQ(editor_->NativeTabs()->count(), 3);
  EXPECT_EQ(editor_->NativeTabs()->tabText(0), "en-us/UTF8_program.ini");
  // The signature at the start of the file does not appear in the edit, and "\r\n" line ends show
  // as "\n".
  EXPECT_TRUE(editor_->NativeEditor()->toPlainText().startsWith("; Native\n[MetaData]"));
  EXPECT_EQ(editor_->findChild<QLineEdit*>("edtTranslationHeadingNative")->text(),
            kqAppDirTrans + "en-us/UTF8_program.ini");
  EXPECT_EQ(editor_->NewTabs()->count(), 0);
  // Loading the native language as the edited one opens no tabs, because it cannot be the target
  // of a translation.
  editor_->TransNewLoadLanguage("en-us");
  EXPECT_EQ(editor_->NewTabs()->count(), 0);
  Refresh();
  EXPECT_TRUE(Action("ALI_File_New")->isEnabled());
  EXPECT_TRUE(Action("ALI_File_Open")->isEnabled());
  // With nothing being edited, Save, Update and Sync are off, while New and Open stay on.
  for (const char* name : {"ALI_File_Save", "ALI_File_Update", "ALI_Edit_Sync"})
    EXPECT_FALSE(Action(name)->isEnabled()) << name;
  EXPECT_TRUE(editor_->NewEditor()->isReadOnly());
}

TEST_F(TranslationEditorTest, SyncFollowsTheNativeFileAndSaveWritesUtf8WithSignature) {
  editor_->TransNewLoadLanguage("de-de");
  EXPECT_EQ(editor_->NewTabs()->tabText(2), "de-de/UTF8_general.ini");
  Refresh();
  EXPECT_TRUE(Action("ALI_Edit_Sync")->isEnabled());
  EXPECT_FALSE(editor_->NewEditor()->isReadOnly());
  EXPECT_FALSE(editor_->NewEditor()->document()->isModified());
  // Sync takes the native file's lines and fills in German values where keys match. Missing__Value
  // comes out empty and Ask__Value keeps "Öffnen?", but Ask__Template takes the native "__curly"
  // in place of "__other".
  Action("ALI_Edit_Sync")->trigger();
  EXPECT_EQ(editor_->NewEditor()->toPlainText(),
            "; Native\n[MetaData]\nLingua_ID=de-de\n\n[__Res__X]\nMissing__Value=\n"
            "Ask__Value=Öffnen?\nAsk__Template=__curly\n[__Front]\nbtnClose=Schließen");
  // Sync marks the page changed, and Save clears the mark again.
  EXPECT_TRUE(editor_->NewEditor()->document()->isModified());
  Action("ALI_File_Save")->trigger();
  EXPECT_FALSE(editor_->NewEditor()->document()->isModified());
  // On disk the text gets the signature and "\r\n" line ends, with no final line end because the
  // text has none.
  EXPECT_EQ(ReadBytes(kqAppDirTrans + "de-de/UTF8_program.ini"),
            "\xEF\xBB\xBF; Native\r\n[MetaData]\r\nLingua_ID=de-de\r\n\r\n[__Res__X]\r\n"
            "Missing__Value=\r\nAsk__Value=\xC3\x96"
            "ffnen?\r\nAsk__Template=__curly\r\n"
            "[__Front]\r\nbtnClose=Schlie\xC3\x9F"
            "en");
}

TEST_F(TranslationEditorTest, AFailedSaveKeepsTheChangesAndSaysSo) {
  editor_->TransNewLoadLanguage("de-de");
  // The shared file's name is taken by a folder, so it cannot be written.
  QDir().mkpath(kqAppDirTrans + "de-de/UTF8_shared.ini");
  // Questions are answered No, and the dialog type is recorded, so the single error shown can be
  // checked.
  TDialogAnswers answers(mrNo);
  editor_->NewTabs()->setCurrentIndex(1);
  editor_->NewEditor()->setPlainText("[__Shared]\nk=Geteilt");
  editor_->NewEditor()->document()->setModified(true);
  // Save reports failure and the page stays marked as changed, so the edit is not lost.
  EXPECT_FALSE(editor_->Save());
  EXPECT_TRUE(editor_->NewEditor()->document()->isModified());
  ASSERT_EQ(answers.Types, QList<TMsgDlgType>({mtError}));
  EXPECT_TRUE(answers.Messages[0].contains("UTF8_shared.ini"));
}

TEST_F(TranslationEditorTest, SwitchingTabsWithChangesAsksAndCancelKeepsTheText) {
  editor_->TransNewLoadLanguage("de-de");
  editor_->NewEditor()->setPlainText("changed");
  editor_->NewEditor()->document()->setModified(true);
  {
    // Cancel to the unsaved-changes question keeps the current tab and text; the question names
    // the changed file.
    TDialogAnswers answers(mrCancel);
    editor_->NewTabs()->setCurrentIndex(1);
    EXPECT_EQ(answers.Messages.size(), 1);
    EXPECT_TRUE(answers.Messages[0].contains("de-de/UTF8_program.ini"))
        << answers.Messages[0].toStdString();
  }
  EXPECT_EQ(editor_->NewTabs()->currentIndex(), 0);
  EXPECT_EQ(editor_->NewEditor()->toPlainText(), "changed");
  {
    // Yes saves before switching, so the German program file holds only the signature and
    // "changed".
    TDialogAnswers answers(mrYes);
    editor_->NewTabs()->setCurrentIndex(1);
  }
  EXPECT_EQ(editor_->NewTabs()->currentIndex(), 1);
  EXPECT_EQ(ReadBytes(kqAppDirTrans + "de-de/UTF8_program.ini"),
            "\xEF\xBB\xBF"
            "changed");
  // Tab 1 is the German shared file, which does not exist here, so the edit is empty.
  EXPECT_EQ(editor_->NewEditor()->toPlainText(), "");
}

TEST_F(TranslationEditorTest, SyncWithoutANativeFileSaysSoAndChangesNothing) {
  editor_->TransNewLoadLanguage("de-de");
  editor_->NewTabs()->setCurrentIndex(2);  // no en-us/UTF8_general.ini
  editor_->NewEditor()->setPlainText("[__General]\nk=Mein");
  // Marked unmodified, so the test can show that a failed Sync leaves the mark unset.
  editor_->NewEditor()->document()->setModified(false);
  Refresh();
  TDialogAnswers answers(mrOk);
  Action("ALI_Edit_Sync")->trigger();
  ASSERT_EQ(answers.Messages.size(), 1);
  EXPECT_TRUE(answers.Messages[0].contains(kqAppDirTrans + "en-us/UTF8_general.ini"))
      << answers.Messages[0].toStdString();
  EXPECT_EQ(editor_->NewEditor()->toPlainText(), "[__General]\nk=Mein");
  EXPECT_FALSE(editor_->NewEditor()->document()->isModified());
}

// Folder pickers that answer with the test's folder and record where they started.
struct TFolderAnswer : TkqFilePickers {
  explicit TFolderAnswer(const QString& AAnswer) : Answer(AAnswer) { FilePickers_Register(this); }
  ~TFolderAnswer() override { FilePickers_Register(nullptr); }
  QString SelectDirectory(QWidget*, const QString&, bool, const QString& AInitialDir) override {
    StartedIn << AInitialDir;
    return Answer;
  }
  QString OpenFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  QString Answer;
  QStringList StartedIn;
};

TEST_F(TranslationEditorTest, NewAndOpenStartInTheTranslationFolderAndSayWhereFilesGo) {
  {
    // Opening the German folder starts in the translation folder and loads German without any
    // message.
    TFolderAnswer folder(kqAppDirTrans + "de-de");
    TDialogAnswers answers(mrOk);
    Action("ALI_File_Open")->trigger();
    EXPECT_EQ(folder.StartedIn, QStringList{kqAppDirTrans});
    EXPECT_TRUE(answers.Messages.isEmpty());
    EXPECT_EQ(editor_->NewTabs()->tabText(0), "de-de/UTF8_program.ini");
  }
  // A folder elsewhere names the language; the message says where its files are.
  QTemporaryDir elsewhere;
  // Only the folder's name "fr-fr" is used as the language. The files go into
  // kqAppDirTrans/fr-fr/, which the message reports.
  TFolderAnswer folder(elsewhere.filePath("fr-fr"));
  TDialogAnswers answers(mrOk);
  Action("ALI_File_New")->trigger();
  EXPECT_EQ(folder.StartedIn, QStringList{kqAppDirTrans});
  ASSERT_EQ(answers.Messages.size(), 1);
  EXPECT_TRUE(answers.Messages[0].contains(kqAppDirTrans + "fr-fr/"))
      << answers.Messages[0].toStdString();
  EXPECT_EQ(editor_->NewTabs()->tabText(0), "fr-fr/UTF8_program.ini");
}

TEST_F(TranslationEditorTest, ClosingWithAnUnsavedTranslationAsksFirst) {
  editor_->TransNewLoadLanguage("de-de");
  editor_->NewEditor()->setPlainText("[__Front]\nbtnClose=Zu");
  editor_->NewEditor()->document()->setModified(true);
  // Tracks whether closing actually deletes the about box.
  const QPointer<TkqFormAbout> about(about_);
  {
    // Cancel to the close question keeps the window open and the text unsaved.
    TDialogAnswers answers(mrCancel);
    about_->close();
    ProcessMessages();
    ASSERT_EQ(answers.Messages.size(), 1);
    EXPECT_TRUE(answers.Messages[0].contains("de-de/UTF8_program.ini"));
  }
  ASSERT_FALSE(about.isNull());
  EXPECT_TRUE(about_->isVisible());
  {
    // Yes saves and closes: the box is gone and the file holds the signature and the text with
    // "\r\n" line ends.
    TDialogAnswers answers(mrYes);
    about_->close();
    ProcessMessages();
  }
  EXPECT_TRUE(about.isNull());
  EXPECT_EQ(ReadBytes(kqAppDirTrans + "de-de/UTF8_program.ini"),
            "\xEF\xBB\xBF[__Front]\r\nbtnClose=Zu");
}

TEST_F(TranslationEditorTest, BothSidesAreColouredAsIniTextOnceThePageShows) {
  editor_->TransNewLoadLanguage("de-de");
  QCoreApplication::processEvents();
  const TkqRichEdit& native = *editor_->NativeEditor();
  const TkqRichEdit& edited = *editor_->NewEditor();
  // Before the page shows nothing is coloured, though line numbers are already drawn.
  EXPECT_FALSE(FormatAt(native, 0).hasProperty(QTextFormat::ForegroundBrush));
  EXPECT_TRUE(native.DrawGutterLineNumbers());
  ShowPage(1);
  // Comments are green, section headers navy and bold, keys black and values blue. In the German
  // text "[MetaData]" is at 0, "Lingua_ID=" at 11 and "de-de" at 21.
  const QColor navy(0, 0, 128), green(0, 128, 0), blue(0, 0, 255), black(Qt::black);
  // "; Native", "[MetaData]" from 9, "Lingua_ID=" from 20, "en-us" from 30.
  const struct {
    const TkqRichEdit& edit;
    int pos;
    QColor color;
    bool bold;
  } cases[] = {{native, 0, green, false}, {native, 9, navy, true}, {native, 20, black, false},
               {native, 30, blue, false}, {edited, 0, navy, true}, {edited, 11, black, false},
               {edited, 21, blue, false}};
  for (const auto& c : cases) {
    const QTextCharFormat format = FormatAt(c.edit, c.pos);
    EXPECT_EQ(format.foreground().color(), c.color)
        << c.edit.objectName().toStdString() << " " << c.pos;
    EXPECT_EQ(format.fontWeight() == QFont::Bold, c.bold)
        << c.edit.objectName().toStdString() << " " << c.pos;
  }
  // Text that Sync puts on the right is coloured too: "; Native" is its first line.
  Action("ALI_Edit_Sync")->trigger();
  EXPECT_EQ(FormatAt(edited, 0).foreground().color(), green);
}

TEST_F(TranslationEditorTest, FindAndReplaceWorkOnTheFocusedEditOfAnyPage) {
  // One search object serves all pages; which edit it acts on follows the window's focus.
  TkqSearchReplace& search = *editor_->SearchReplace();
  // The credits page: Ctrl+F opens the find dialog for the read-only credits.
  auto* credits = about_->findChild<QPlainTextEdit*>("reCredits");
  Focus(credits);
  EXPECT_TRUE(Action("ALI_Edit_Search_FindOpen")->isEnabled());
  EXPECT_TRUE(Action("ALI_Edit_Search_FindNext")->isEnabled());
  // The credits are read-only, so Replace is off.
  EXPECT_FALSE(Action("ALI_Edit_Search_ReplaceOpen")->isEnabled());
  QTest::keyClick(credits, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(search.FindDialog()->isVisible());
  // With only frDown set, lower-case "portions" finds "Portions", and the find dialog closes after
  // the match.
  search.FindDialog()->SetRequest({"portions", {}, frDown});
  search.FindDialog()->findChild<QPushButton*>("btnFindNext")->click();
  EXPECT_EQ(credits->textCursor().selectedText(), "Portions");
  EXPECT_FALSE(search.FindDialog()->isVisible());

  // The edited file: Replace takes over the find text and replaces in the focused editor.
  editor_->TransNewLoadLanguage("de-de");
  ShowPage(1);
  Focus(editor_->NewEditor());
  EXPECT_TRUE(Action("ALI_Edit_Search_ReplaceOpen")->isEnabled());
  Action("ALI_Edit_Search_ReplaceOpen")->trigger();
  TkqFindReplaceDialog& replace = *search.ReplaceDialog();
  ASSERT_TRUE(replace.isVisible());
  // The replace dialog starts with the last find text.
  EXPECT_EQ(replace.Request().FindText, "portions");
  replace.SetRequest({"Schließen", "Zu", frDown});
  // Replace asks before changing anything; answering Yes lets it go ahead, and the page is then
  // marked modified.
  TDialogAnswers answers(mrYes);
  replace.findChild<QPushButton*>("btnReplace")->click();
  EXPECT_EQ(answers.Messages, QStringList{"Replace \"Schließen\" with \"Zu\"?"});
  EXPECT_TRUE(editor_->NewEditor()->toPlainText().endsWith("btnClose=Zu"));
  EXPECT_TRUE(editor_->NewEditor()->document()->isModified());
  // The native side is read-only: it can be searched, not replaced in.
  Focus(editor_->NativeEditor());
  EXPECT_TRUE(Action("ALI_Edit_Search_FindOpen")->isEnabled());
  EXPECT_FALSE(Action("ALI_Edit_Search_ReplaceOpen")->isEnabled());
}

}  // namespace
