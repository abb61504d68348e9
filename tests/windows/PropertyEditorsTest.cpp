// The property editors over the C example plug-in's properties: the editor of each kind, the
// persisted data through the editor and into a batch, the services and the verification.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSyntaxHighlighter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/editors/FramePluginsSetupOptionChoice.h"
#include "app/editors/FramePluginsSetupOptionFile.h"
#include "app/editors/FramePluginsSetupOptionTextBoxes.h"
#include "app/editors/PluginPropFrameClass.h"
#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "controls/RichEdit.h"
#include "foundation/AppGlobals.h"
#include "testutil/ShownText.h"
#include "testutil/StreamBytes.h"
#include "windows/AppWindowsTestEnv.h"
#include "windows/PropertyEditorFixture.h"

namespace {

// The example's default file text (LF line breaks), and a stored text merged into it (CR LF).
const QString kExampleIni = QStringLiteral(
    "; Default text of the example plug-in's file property. The plug-in reads none of it.\n"
    "[General]\nGreeting=Hello\nCount=3\n");
// What the file editor holds once a stored text that sets Greeting is merged into the default: the
// default's comment and Count lines, the stored Greeting, and every line ended by CR LF. The tests
// compare it with the CR removed against the shown text, and as it is against what the editor
// stores.
const QString kExampleIniMerged = QStringLiteral(
    "; Default text of the example plug-in's file property. The plug-in reads none of it.\r\n"
    "[General]\r\nGreeting=Gr\u00fc\u00dfe\r\nCount=3\r\n");

// The highlighter's colour at APos of AEdit (invalid: the palette's text colour); none where it
// set nothing.
std::optional<QColor> HighlightColorAt(const QPlainTextEdit& AEdit, int APos) {
  // The highlighter's formats sit on the layout of the block that holds APos, and their ranges
  // count from that block's start.
  const QTextBlock block = AEdit.document()->findBlock(APos);
  for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
    // For example, position 5 in the one-line text "<b>k=v</b>", whose block starts at 0, gives 5.
    const int at = APos - block.position();
    // A range covers start up to start + length, end excluded; the first range that covers the
    // position decides.
    if (at >= range.start && at < range.start + range.length)
      return range.format.hasProperty(QTextFormat::ForegroundBrush)
                 ? range.format.foreground().color()
                 : QColor();  // the palette's text colour
  }
  // No covering range gives nullopt, kept apart from a covering range without a foreground, which
  // gives an invalid QColor.
  return std::nullopt;
}

// The host is 400 by 300. plugin_ stays null when no plug-in has that string id, so each test that
// needs it asserts it first.
class PropertyEditorsTest : public PropertyEditorFixture<> {
 protected:
  PropertyEditorsTest() : PropertyEditorFixture(400, 300) {
    plugin_ = FindPluginByStrID(QStringLiteral("brindle_example_noop"));
  }
};

TEST_F(PropertyEditorsTest, EachKindHasItsEditorAndTheOthersRaise) {
  ASSERT_TRUE(plugin_);
  const struct {
    TVisualPropType Kind;
    const char* ClassName;
  } kinds[] = {
      {vtpChoiceSingle, "TFramePluginsSetupOptionSingleChoice"},
      {vtpChoiceMultiple, "TFramePluginsSetupOptionMultipleChoice"},
      {vptTextBoxes, "TFramePluginsSetupOptionTextBoxes"},
      {vptGrid, "TFramePluginsSetupOptionGrid"},
      {vptFile, "TFramePluginsSetupOptionFile"},
  };
  for (const auto& kind : kinds) {
    // Create hands over a new frame; the unique_ptr deletes it before the next kind.
    std::unique_ptr<TFrameCommonPlugin> editor(GetPluginPropFrameClass(kind.Kind).Create());
    EXPECT_STREQ(editor->metaObject()->className(), kind.ClassName);
  }
  // Two kinds without an editor and a value outside the enum must each throw. ADD_FAILURE runs
  // only when GetPluginPropFrameClass returns normally.
  for (int kind : {int(vptCustom), int(vptErrorOccured), 77}) {
    try {
      GetPluginPropFrameClass(TVisualPropType(kind));
      ADD_FAILURE() << "no exception for kind " << kind;
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(),
                "\"GetPluginPropFrameClass\" failed to find correct descendant of "
                "\"TFrameCommonClass\"");
    }
  }
  // The editors name each control "ppn" plus the plug-in's id, and Get_PP_Control_ID strips the
  // prefix again. The findChild lookups of "ppnFIRST" and the others rely on this.
  QObject named;
  named.setObjectName(TFrameCommonPlugin::Get_PP_Control_Name("MATCH"));
  EXPECT_EQ(named.objectName(), "ppnMATCH");
  EXPECT_EQ(TFrameCommonPlugin::Get_PP_Control_ID(named), "MATCH");
}

// Stored bytes through the editor give the same bytes back, and the batch the editor's stored
// data makes is the batch of the original bytes.
TEST_F(PropertyEditorsTest, StoredDataRoundTripsThroughTheEditors) {
  ASSERT_TRUE(plugin_);
  // As the cases show, a single choice is stored as one id; a multiple choice as an Int32 count
  // and that many ids; text boxes as a count and id/text pairs; a file as its text.
  const struct {
    const char* Prop;
    QByteArray Stored;
  } cases[] = {
      {"SingleChoice", S8("SECOND")},
      {"SingleChoice", S8("FIRST")},
      {"MultipleChoice", Int32(0)},
      {"MultipleChoice", Int32(2) + S8("RED") + S8("GREEN")},
      {"TextBoxes", Int32(2) + S8("NAME") + U8("n\u00e4me") + S8("NOTE") + U8("a note")},
      {"File", U8(kExampleIni)},
      {"File", U8(kExampleIniMerged)},
  };
  // An already merged text must come back byte for byte, so opening and leaving the editor does
  // not change it again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Prop);
    // Open clears stored_ and deletes the previous editor, so no case sees the one before it.
    Open(c.Prop, c.Stored);
    const QByteArray stored = Store();
    EXPECT_EQ(stored, c.Stored);
    EXPECT_EQ(Batch(c.Prop, stored), Batch(c.Prop, c.Stored));
  }
}

TEST_F(PropertyEditorsTest, ChoiceEditorsShowTheSelectionAndStoreTheUsersChoice) {
  ASSERT_TRUE(plugin_);
  Open("SingleChoice");
  auto* first = editor_->findChild<QRadioButton*>("ppnFIRST");
  auto* second = editor_->findChild<QRadioButton*>("ppnSECOND");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(second->text(), "Second");
  // With nothing stored, FIRST is checked, and a batch made from empty data also picks FIRST.
  EXPECT_TRUE(first->isChecked());
  // The buttons are stacked in rows 30 pixels high across the editor's width, so the second one
  // starts at y 30.
  EXPECT_EQ(second->geometry(), QRect(0, 30, editor_->width(), 30));
  EXPECT_EQ(Batch("SingleChoice", QByteArray()), S8("FIRST"));
  // Radio buttons in one group exclude each other, so the click unchecks FIRST.
  second->click();
  EXPECT_FALSE(first->isChecked());
  EXPECT_EQ(Store(), S8("SECOND"));

  // Init selects RED and BLUE; stored GREEN replaces them.
  Open("MultipleChoice", Int32(1) + S8("GREEN"));
  // Collects the names of the ticked boxes, to show that the stored selection replaced the init's.
  QStringList checked;
  for (QCheckBox* box : editor_->findChildren<QCheckBox*>())
    if (box->isChecked()) checked << box->objectName();
  EXPECT_EQ(checked, QStringList{"ppnGREEN"});
  editor_->findChild<QCheckBox*>("ppnBLUE")->click();
  // The stored order is the kept selection, then the newly ticked box, under a count of 2.
  EXPECT_EQ(Store(), Int32(2) + S8("GREEN") + S8("BLUE"));
  // A batch from empty data passes the init's own selection.
  EXPECT_EQ(Batch("MultipleChoice", QByteArray()), Int32(2) + S8("RED") + S8("BLUE"));
}

TEST_F(PropertyEditorsTest, TextBoxEditorKeepsDefaultsOfBoxesNotStored) {
  ASSERT_TRUE(plugin_);
  Open("TextBoxes", Int32(1) + S8("NOTE") + U8("stored note"));
  auto* name = editor_->findChild<QLineEdit*>("ppnNAME");
  auto* note = editor_->findChild<QLineEdit*>("ppnNOTE");
  ASSERT_TRUE(name && note);
  // NAME was not stored, so its box shows the init's default.
  EXPECT_EQ(name->text(), "example");
  EXPECT_EQ(note->text(), "stored note");
  QStringList captions;
  for (QLabel* label : editor_->findChildren<QLabel*>())
    if (label->buddy()) captions << label->text();
  // Only labels with a buddy are box captions. They come in box order, with a colon after the
  // plug-in's text.
  EXPECT_EQ(captions, (QStringList{"Name:", "Note:"}));
  // The batch from the stored data passes what was stored, the defaults not.
  EXPECT_EQ(Batch("TextBoxes", stored_.Bytes()), Int32(1) + S8("NOTE") + U8("stored note"));
  // keyClicks types at the caret, which is at the end of the text, so the text becomes exampleX.
  QTest::keyClicks(name, "X");
  // Leaving stores every box in box order, the untouched default included, so the count is 2.
  EXPECT_EQ(Store(), Int32(2) + S8("NAME") + U8("exampleX") + S8("NOTE") + U8("stored note"));
}

TEST_F(PropertyEditorsTest, InsertFilePathReplacesTheFocusedBoxsText) {
  ASSERT_TRUE(plugin_);
  Open("TextBoxes");
  auto* name = editor_->findChild<QLineEdit*>("ppnNAME");
  // With no focused box there is nothing to insert into.
  EXPECT_FALSE(editor_->Can_ServiceRequest_InsertFilePath());  // no box has the focus
  name->setFocus();
  EXPECT_TRUE(editor_->Can_ServiceRequest_InsertFilePath());
  EXPECT_TRUE(editor_->Can_ServiceRequest_OpenTextEditor());
  // The answers are used in order; the empty string stands for a cancelled picker.
  pickers_.Answers = {QString(), "/data/in/file.txt"};
  EXPECT_FALSE(editor_->ServiceRequest_InsertFilePath());  // cancelled
  EXPECT_EQ(name->text(), "example");
  // The picked path replaces the box's whole text; it is not inserted at the caret.
  EXPECT_TRUE(editor_->ServiceRequest_InsertFilePath());
  EXPECT_EQ(name->text(), "/data/in/file.txt");
  // Both requests opened the picker, the cancelled one included.
  EXPECT_EQ(pickers_.Asked.size(), 2);
}

TEST_F(PropertyEditorsTest, TheTextEditorEditsTheFocusedBox) {
  ASSERT_TRUE(plugin_);
  Open("TextBoxes");
  auto* note = editor_->findChild<QLineEdit*>("ppnNOTE");
  {
    // With no focused box the request fails before any dialog, so no title is recorded.
    StrEditorAnswerer answer("never", true);
    EXPECT_FALSE(editor_->ServiceRequest_OpenTextEditor());  // no box has the focus
    EXPECT_TRUE(answer.Titles.isEmpty());
  }
  note->setFocus();
  {
    // A refused dialog leaves the box unchanged and makes the request return false, although the
    // dialog was shown.
    StrEditorAnswerer answer("kept", false);
    EXPECT_FALSE(editor_->ServiceRequest_OpenTextEditor());
    EXPECT_EQ(answer.Titles, QStringList{"Edit Text Box"});
  }
  EXPECT_TRUE(note->text().isEmpty());
  // An accepted text is taken exactly as returned, tab included.
  StrEditorAnswerer answer("a\tb", true);
  EXPECT_TRUE(editor_->ServiceRequest_OpenTextEditor());
  EXPECT_EQ(note->text(), "a\tb");
  EXPECT_EQ(Store(), Int32(2) + S8("NAME") + U8("example") + S8("NOTE") + U8("a\tb"));
}

TEST_F(PropertyEditorsTest, TextBoxVerificationAsksOnEachRefusal) {
  ASSERT_TRUE(plugin_);
  Open("TextBoxes");
  auto* name = editor_->findChild<QLineEdit*>("ppnNAME");
  auto* note = editor_->findChild<QLineEdit*>("ppnNOTE");
  note->setFocus();
  // Valid values close the frame without asking anything.
  EXPECT_TRUE(editor_->QueryCloseFrame());
  EXPECT_TRUE(messages_.Messages.isEmpty());

  // A name of blanks only counts as empty.
  name->setText("  ");
  // An OK answer lets the frame close despite the refusal; Cancel keeps it open. Each query asks
  // again, hence two identical messages.
  messages_.Answers = {mrOk};
  EXPECT_TRUE(editor_->QueryCloseFrame());
  messages_.Answers = {mrCancel};
  EXPECT_FALSE(editor_->QueryCloseFrame());
  EXPECT_EQ(messages_.Messages,
            QStringList(2, QStringLiteral("The name must not be empty.\r\n\r\nType a name.")));
  // After a refusal, the focus goes to the refused box.
  EXPECT_EQ(host_.window()->focusWidget(), name);
}

// What the plug-in reports on a box is shown below it, as the editor opens and each time the
// user leaves a box he changed; nothing is asked.
TEST_F(PropertyEditorsTest, APluginsReportOnABoxShowsBelowIt) {
  ASSERT_TRUE(plugin_);
  // A stored empty NAME makes the report show as soon as the editor opens.
  Open("TextBoxes", Int32(1) + S8("NAME") + U8(""));
  auto* name = editor_->findChild<QLineEdit*>("ppnNAME");
  auto* report = editor_->findChild<QLabel*>("lblVerifyNAME");
  ASSERT_TRUE(name && report);
  EXPECT_TRUE(report->isVisibleTo(editor_));
  // The report has a warning sign, with the message and the hint on separate LF lines, not the
  // dialog's blank CR LF line.
  EXPECT_EQ(report->text(), "\u26a0 The name must not be empty.\nType a name.");
  EXPECT_FALSE(editor_->findChild<QLabel*>("lblVerifyNOTE")->isVisibleTo(editor_));

  QTest::keyClicks(name, "Bob");
  // Return ends the edit and verifies it again; "Bob" passes, so the report hides.
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_FALSE(report->isVisibleTo(editor_));
  name->selectAll();
  QTest::keyClick(name, Qt::Key_Delete);
  QTest::keyClick(name, Qt::Key_Return);
  // Emptying the box again brings the report back, still without any message box.
  EXPECT_TRUE(report->isVisibleTo(editor_));
  EXPECT_TRUE(messages_.Messages.isEmpty());
}

// A box's caption is the plug-in's text and shows as it is, also where it looks like markup.
TEST_F(PropertyEditorsTest, TextBoxCaptionsShowAsThePluginWroteThem) {
  // The editor is fed its init stream directly, with no plug-in: a count, then the id, caption and
  // default text of each box.
  std::unique_ptr<TFrameCommonPlugin> editor(GetPluginPropFrameClass(vptTextBoxes).Create());
  TMemoryStream init(Int32(1) + S8("NAME") + U8("<b>Name</b> <i>(x)</i>") + U8("Bob"));
  editor->DoInitData(init, "TextBoxes", nullptr);
  auto* box = editor->findChild<QLineEdit*>("ppnNAME");
  ASSERT_TRUE(box);
  QStringList captions;
  for (QLabel* label : editor->findChildren<QLabel*>())
    if (label->buddy() == box) captions << ShownText(*label);
  // The caption is shown as plain text, so the tags appear literally, with the colon after them.
  EXPECT_EQ(captions, QStringList{"<b>Name</b> <i>(x)</i>:"});
}

TEST_F(PropertyEditorsTest, EditorWithoutInitDataAsksNoPlugin) {
  std::unique_ptr<TFrameCommonPlugin> editor(GetPluginPropFrameClass(vptTextBoxes).Create());
  // Without init data the editor asks no plug-in: closing is allowed and no path can be inserted.
  EXPECT_TRUE(editor->QueryCloseFrame());
  EXPECT_FALSE(editor->Can_ServiceRequest_InsertFilePath());
  TMemoryStream stored;
  editor->SavePerstStreamData_Memory(stored);
  // Saving gives just a zero count.
  EXPECT_EQ(stored.Bytes(), Int32(0));
}

TEST_F(PropertyEditorsTest, FileEditorMergesAStoredIniTextIntoTheDefault) {
  ASSERT_TRUE(plugin_);
  // Greeting is kept, Old (gone from the default) dropped, Count (new in it) added.
  const QByteArray stored = U8("[General]\nGreeting=Gr\u00fc\u00dfe\nOld=1\n");
  Open("File", stored);
  auto* memFile = editor_->findChild<TkqRichEdit*>("memFile");
  ASSERT_TRUE(memFile);
  // The editor shows LF line breaks, while the merged text it stores uses CR LF.
  EXPECT_EQ(memFile->toPlainText(), QString(kExampleIniMerged).remove(u'\r'));
  EXPECT_EQ(memFile->lineWrapMode(), QPlainTextEdit::NoWrap);
  // A batch passes the stored text unmerged; leaving the editor stores the merged one.
  EXPECT_EQ(Batch("File", stored), stored);
  EXPECT_EQ(Store(), U8(kExampleIniMerged));
  // A batch from empty data passes the default text with its LF breaks.
  EXPECT_EQ(Batch("File", QByteArray()), U8(kExampleIni));
}

// The highlighting of "<b>k=v</b>" at its "b" and its "v" by the property's flags.
TEST_F(PropertyEditorsTest, FileEditorHighlightsIniBeforeHtml) {
  // The colour expected for a format, as an optional so it compares directly with
  // HighlightColorAt.
  const auto color = [](TkqHighlightFormat AFormat) {
    return std::optional<QColor>(HighlightFormatStyle(AFormat).Color);
  };
  // Position 1 is the "b" of the tag and position 5 is the "v". Flag 1 gives INI colouring, flag 2
  // HTML, and 3 gives INI's. Flags 0 and 4 set nothing at either position.
  const struct {
    int Flags;
    std::optional<QColor> AtTag, AtValue;
  } cases[] = {
      {0, std::nullopt, std::nullopt},
      {1, color(TkqHighlightFormat::Plain), color(TkqHighlightFormat::Value)},
      {2, color(TkqHighlightFormat::TagName), color(TkqHighlightFormat::Reset)},
      {3, color(TkqHighlightFormat::Plain), color(TkqHighlightFormat::Value)},
      {4, std::nullopt, std::nullopt},
  };
  // If these two colours were equal, case 3 could not show that INI colouring wins.
  ASSERT_NE(color(TkqHighlightFormat::Plain), color(TkqHighlightFormat::TagName));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Flags);
    // Each case gets a fresh editor in editor_, so the fixture still owns it and deletes it.
    delete editor_;
    editor_ = GetPluginPropFrameClass(vptFile).Create();
    // The file editor's init stream is the text followed by the flags.
    TMemoryStream init(U8("<b>k=v</b>") + Int32(c.Flags));
    editor_->DoInitData(init, "File", nullptr);
    FrameStartUp(*editor_, host_);
    QCoreApplication::processEvents();  // the highlighter's first pass
    const auto* memFile = editor_->findChild<TkqRichEdit*>("memFile");
    EXPECT_EQ(HighlightColorAt(*memFile, 1), c.AtTag);
    EXPECT_EQ(HighlightColorAt(*memFile, 5), c.AtValue);
  }
}

TEST_F(PropertyEditorsTest, FileEditorImportsAnyEncodingAndExportsUtf16) {
  ASSERT_TRUE(plugin_);
  Open("File");
  auto* memFile = editor_->findChild<TkqRichEdit*>("memFile");
  QTemporaryDir dir;
  // A CR LF text with non-ASCII characters. The utf16 bytes are its UTF-16 code units in the
  // machine's byte order, with no signature.
  const QString text = QStringLiteral("[s]\r\nk=\u00e9t\u00e9 \u20ac\r\n");
  const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  const struct {
    const char* Name;
    QByteArray Bytes;
  } files[] = {{"utf16.txt", utf16}, {"utf8.ini", text.toUtf8()}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.Name);
    // A known old text, so the import must visibly replace it.
    memFile->setPlainText("old");
    const QString path = dir.filePath(f.Name);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(f.Bytes) == f.Bytes.size());
    file.close();
    pickers_.Answers = {path};
    // Each import must emit Changed exactly once.
    const QSignalSpy changed(editor_, &TFrameCommon::Changed);
    editor_->DoImport();
    // Both encodings import to the same text, with CR LF turned into LF.
    EXPECT_EQ(memFile->toPlainText(), "[s]\nk=\u00e9t\u00e9 \u20ac\n");
    EXPECT_EQ(changed.count(), 1);

    pickers_.Answers = {dir.filePath("out.txt")};
    editor_->DoExport();
    QFile exported(dir.filePath("out.txt"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    // Export writes UTF-16 with CR LF, whichever encoding was imported.
    EXPECT_EQ(exported.readAll(), utf16);
  }
  // The recorded requests start with "open:" or "save:", followed by the filter given to the
  // picker.
  EXPECT_EQ(pickers_.Asked.first(), "open:Text file (*.txt)|*.txt|Ini file (*.ini)|*.ini");
  EXPECT_EQ(pickers_.Asked.last(), "save:Text file (*.txt)|*.txt|Ini file (*.ini)|*.ini");
  EXPECT_TRUE(messages_.Messages.isEmpty());

  // Cancelled, unreadable, unwritable: the text stays, failures are said.
  const QString missing = dir.filePath("no/such.txt");
  // The answers, in order: cancel the first import, fail the second on a folder that does not
  // exist, then fail the export on the same path.
  pickers_.Answers = {QString(), missing, missing};
  editor_->DoImport();
  editor_->DoImport();
  editor_->DoExport();
  EXPECT_EQ(memFile->toPlainText(), "[s]\nk=\u00e9t\u00e9 \u20ac\n");
  // The cancel gives no message; each failure gives one.
  EXPECT_EQ(messages_.Messages,
            QStringList({"The file \"" + missing + "\" could not be read.",
                         "The file \"" + missing + "\" could not be written."}));
}

TEST_F(PropertyEditorsTest, FileEditorInsertsAPickedPathAtTheCaret) {
  ASSERT_TRUE(plugin_);
  Open("File");
  auto* memFile = editor_->findChild<TkqRichEdit*>("memFile");
  EXPECT_TRUE(editor_->Can_ServiceRequest_InsertFilePath());
  // The file editor offers no text editor service.
  EXPECT_FALSE(editor_->Can_ServiceRequest_OpenTextEditor());
  memFile->setPlainText("a=\nb=");
  QTextCursor cursor = memFile->textCursor();
  // The caret goes right after "a=".
  cursor.setPosition(2);
  memFile->setTextCursor(cursor);
  pickers_.Answers = {QString(), "/data/in/file.txt"};
  EXPECT_FALSE(editor_->ServiceRequest_InsertFilePath());
  EXPECT_TRUE(editor_->ServiceRequest_InsertFilePath());
  // Unlike the text boxes, the path goes in at the caret and the rest of the text stays.
  EXPECT_EQ(memFile->toPlainText(), "a=/data/in/file.txt\nb=");
  // The text set here keeps its LF break in what is stored.
  EXPECT_EQ(Store(), U8("a=/data/in/file.txt\nb="));
}

// The example plug-in refuses a line that is no INI line; the caret goes to it, whose position
// the plug-in counts in the stored text's CR LF line breaks.
TEST_F(PropertyEditorsTest, FileVerificationPutsTheCaretWhereThePluginSays) {
  ASSERT_TRUE(plugin_);
  Open("File", U8(kExampleIniMerged));
  auto* memFile = editor_->findChild<TkqRichEdit*>("memFile");
  // The merged text passes verification.
  EXPECT_TRUE(editor_->QueryCloseFrame());

  memFile->moveCursor(QTextCursor::End);
  // The bad line is appended after the last CR LF, as a line of its own.
  memFile->insertPlainText("not a key");
  memFile->selectAll();
  EXPECT_FALSE(editor_->QueryCloseFrame());
  EXPECT_EQ(messages_.Messages,
            QStringList("A line is neither a section, a key nor a comment.\r\n\r\n"
                        "Write a key as name=value, or begin a comment with \";\"."));
  // The refusal drops the selection and puts the caret at the bad line. The plug-in's position
  // counts CR LF breaks, but the caret's matches the LF text.
  EXPECT_FALSE(memFile->textCursor().hasSelection());
  EXPECT_EQ(memFile->textCursor().position(), memFile->toPlainText().indexOf("not a key"));
  // Verification leaves no file in the temp folder.
  EXPECT_EQ(QDir(kqAppDirTemp).entryList(QDir::Files), QStringList());
  // Storing does not verify, so the refused text is stored as shown.
  EXPECT_EQ(Store(), U8(kExampleIniMerged + "not a key"));
}

// The plug-in verifies a new file of the temp folder, the text in UTF-16LE without a signature. A
// user's file under such a name stays, and so does a file that took the verified file's name
// while the plug-in read it: only the file made is removed.
TEST_F(PropertyEditorsTest, FileVerificationRemovesOnlyTheFileItMade) {
  ASSERT_TRUE(plugin_);
  const QString text = kExampleIniMerged + "not a key";
  // With temp1.tmp taken by the user's file, the verified file is expected under the next name.
  const QString verified = kqAppDirTemp + "temp2.tmp";
  WriteBytes(kqAppDirTemp + "temp1.tmp", "mine");
  Open("File", U8(kExampleIniMerged));
  auto* memFile = editor_->findChild<TkqRichEdit*>("memFile");
  memFile->moveCursor(QTextCursor::End);
  memFile->insertPlainText("not a key");
  // Answers the plug-in's report, which comes while it verifies the file.
  struct TSwapOnReport : TkqlgMessagePresenter {
    QString Path;
    QByteArray Read;
    // Runs while the plug-in verifies. It reads the verified file, then renames another file over
    // it, so the name ends up holding a file the verification did not make.
    int ShowMessageForm(const TkqlgMessageForm& AForm) override {
      Read = ReadBytes(Path);
      WriteBytes(Path + ".theirs", "theirs");
      ::rename(QFile::encodeName(Path + ".theirs").constData(),
               QFile::encodeName(Path).constData());
      // The default answer lets the refusal go on as usual.
      return AForm.DefaultResult();
    }
  } presenter;
  presenter.Path = verified;
  // This presenter answers only this query; then the fixture's recorder takes over again.
  MessageDlgPresenter_Register(&presenter);
  EXPECT_FALSE(editor_->QueryCloseFrame());
  MessageDlgPresenter_Register(&messages_);

  // The verified file is the editor's text with CR LF breaks, written as UTF-16 without a
  // signature.
  EXPECT_EQ(presenter.Read,
            QByteArray(reinterpret_cast<const char*>(text.utf16()), 2 * text.size()));
  EXPECT_EQ(ReadBytes(kqAppDirTemp + "temp1.tmp"), "mine");
  // The file that took the verified name stays afterwards.
  EXPECT_EQ(ReadBytes(verified), "theirs");
}

}  // namespace
