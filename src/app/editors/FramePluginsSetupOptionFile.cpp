// TFramePluginsSetupOptionFile: the rich edit bound to a file property's text, its highlighting,
// import and export, path insertion and the plug-in's verification of the text.

#include "app/editors/FramePluginsSetupOptionFile.h"

#include <QPointer>
#include <QScopeGuard>
#include <QTextCursor>
#include <QVBoxLayout>

#include "app/ProgramFolders.h"
#include "batch/PluginStoredLibInfo.h"
#include "controls/ControlRoutines.h"
#include "controls/RichEdit.h"
#include "foundation/AppGlobals.h"
#include "foundation/Files.h"
#include "framework/windows/FilePickers.h"
#include "localization/GeneralTexts.h"
#include "localization/MessageDialogs.h"
#include "rtl/RegularFiles.h"

namespace {

// Hosts a file property's text in a rich edit. The text is shown from TPropFileText and taken back
// through SetShownText whenever it is saved, verified or exported, so the stored line breaks
// survive editing. On closing, the text is written to a numbered temp file in UTF-16LE and the
// plug-in verifies that file. Its error callback, a plain function, finds the editor through
// CurrentFileEditor, moves the caret to the reported character and clears FVerifyAccepted. Import
// replaces the text, export writes it, and path insertion puts a picked path at the caret.
constexpr int kFontPixelSize = 13;

// The editor whose text the plug-in's error reports are about: the one made last.
TFramePluginsSetupOptionFile* CurrentFileEditor = nullptr;

// The text of an edit, each line break one "\n" and every other character as typed.
QString EditText(const QPlainTextEdit& AEdit) {
  // toRawText marks paragraph ends with U+2029 and keeps other characters as typed; the paragraph
  // marks become "\n".
  return AEdit.document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

}  // namespace

TFramePluginsSetupOptionFile::TFramePluginsSetupOptionFile() {
  FTrySupportService_InsertFilePath = true;
  // Each new editor takes over as the callback's target; QueryCloseFrame sets it again before
  // verifying.
  CurrentFileEditor = this;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FmemFile = new TkqRichEdit(this);
  FmemFile->setObjectName(QStringLiteral("memFile"));
  FmemFile->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma")});
  font.setPixelSize(kFontPixelSize);
  FmemFile->setFont(font);
  layout->addWidget(FmemFile);
  // Highlighting reports a change of the text too; only an edit marks the document modified.
  connect(FmemFile, &QPlainTextEdit::textChanged, this, [this] {
    QTextDocument* document = FmemFile->document();
    // Skips loads by ShowText and changes that leave the document unmodified, such as
    // highlighting; resetting the flag lets the next edit report again.
    if (FShowingText || !document->isModified()) return;
    document->setModified(false);
    emit Changed();
  });
}

TFramePluginsSetupOptionFile::~TFramePluginsSetupOptionFile() {
  // The pointer is cleared only while it still names this editor, so a newer editor's registration
  // survives.
  if (CurrentFileEditor == this) CurrentFileEditor = nullptr;
}

void TFramePluginsSetupOptionFile::ShowText() {
  FShowingText = true;
  // FShowingText keeps the textChanged handler from emitting Changed for this load.
  FmemFile->setPlainText(FFileText.Text());
  FShowingText = false;
}

const TPropFileText& TFramePluginsSetupOptionFile::FileText() {
  // The edit's current text is pulled into FFileText first, so callers get what the user typed,
  // with the stored line breaks.
  FFileText.SetShownText(EditText(*FmemFile));
  return FFileText;
}

void TFramePluginsSetupOptionFile::DoInitData(TMemoryStream& AStream, const QString& APropName,
                                              TPluginStoredLibInfo* ACurPSLI) {
  TFrameCommonPlugin::DoInitData(AStream, APropName, ACurPSLI);
  FFileText.LoadInitData(AStream);
  ShowText();
}

void TFramePluginsSetupOptionFile::SavePerstStreamData_Memory(TMemoryStream& AMemoryStream) {
  FileText().SavePerstData(AMemoryStream);
}

void TFramePluginsSetupOptionFile::LoadPerstStreamData_Memory(TMemoryStream& AMemoryStream) {
  FFileText.LoadPerstData(AMemoryStream);
  ShowText();
}

void TFramePluginsSetupOptionFile::JustShownFrame() {
  TFrameCommonPlugin::JustShownFrame();
  // The edit is reloaded only when its text differs from the data, so the caret and undo history
  // stay when nothing changed.
  if (EditText(*FmemFile) != FFileText.ShownText()) ShowText();
  if (FFileText.IsIni())
    HighlightRichEdit(*FmemFile, TkqHighlightMode::Ini);
  else if (FFileText.IsHtml())
    HighlightRichEdit(*FmemFile, TkqHighlightMode::Html);
}

bool TFramePluginsSetupOptionFile::QueryCloseFrame() {
  // Starts accepted, and only an error report clears it; without a plug-in the frame closes
  // without a check.
  FVerifyAccepted = true;
  if (!F_PropPlugin_CurPSLI) return true;
  // Targets the callback at this editor in case another editor was made after it.
  CurrentFileEditor = this;
  // A new "tempN.tmp" (UTF-16LE, no signature), removed while its name still holds it; a failed
  // write is not reported.
  TkqMadeFile file;
  const bool made =
      WriteNewNumberedFile(kqAppDirTemp + QStringLiteral("temp"), QStringLiteral(".tmp"),
                           TextInEncoding(FileText().Text(), teUtf16Le), file);
  // Removes the temp file on every way out of this method, after the plug-in has read it.
  const auto removeFile = qScopeGuard([&] {
    if (made) RemoveMadeFile(file);
  });
  WithPluginLoaded([&](TPluginStoredLibInfo& APlugin) {
    APlugin.NP_VerifyPropFileValue(F_PropShared_PropName, file.Path,
                                   &ExeHandleEditPropFileErrorMsg);
  });
  return FVerifyAccepted;
}

void TFramePluginsSetupOptionFile::ExeHandleEditPropFileErrorMsg(int32_t ACharPos,
                                                                 const char16_t* AErrorMsg,
                                                                 const char16_t* AAdviceMsg) {
  GuardedVerifyCallback([&] {
    TFramePluginsSetupOptionFile* editor = CurrentFileEditor;
    if (!editor) return;
    QTextCursor cursor = editor->FmemFile->textCursor();
    // ShownPosition takes ACharPos as an offset into Text(); 3 in "a\r\nb" becomes 2 in the edit.
    cursor.setPosition(editor->FFileText.ShownPosition(ACharPos));
    editor->FmemFile->setTextCursor(cursor);
    // Cleared before the dialog, so the verdict stands whatever the dialog does.
    editor->FVerifyAccepted = false;
    MessageDlgTranslated(VerifyErrorText(AErrorMsg, QStringLiteral("\r\n\r\n"), AAdviceMsg),
                         mtError, mbOK, 0);
  });
}

QString TFramePluginsSetupOptionFile::FileFilter() const {
  // The filter is made of "caption|pattern" pairs joined by '|'; the INI pair is offered only for
  // INI texts.
  QString filter = FileTypeName(kqlgFileTypeText) + QStringLiteral(" (*.txt)|*.txt");
  if (FFileText.IsIni())
    filter += u'|' + FileTypeName(kqlgFileTypeIni) + QStringLiteral(" (*.ini)|*.ini");
  return filter;
}

// The pickers' own event loops may take the editor along (closed meanwhile).
void TFramePluginsSetupOptionFile::DoImport() {
  // The QPointer becomes null if the frame is destroyed while the picker runs, and the check below
  // then returns before any member is used.
  const QPointer<TFramePluginsSetupOptionFile> self(this);
  const QString path =
      FilePickers().OpenFile(this, FileFilter(), QStringLiteral("txt"), kqAppDirReuseFile);
  if (!self || path.isEmpty()) return;
  TkqFileText file;
  if (!FileLoadFileText(path, file)) {
    ShowImportFailed(path);
    return;
  }
  // The imported text replaces Text() as it is, with its own line breaks, and counts as a user
  // change.
  FFileText.SetText(file.Text);
  ShowText();
  emit Changed();
}

void TFramePluginsSetupOptionFile::DoExport() {
  const QPointer<TFramePluginsSetupOptionFile> self(this);
  const QString path =
      FilePickers().SaveFile(this, FileFilter(), QStringLiteral("txt"), kqAppDirReuseFile);
  if (!self || path.isEmpty()) return;
  // FileText() pulls the edit's current text in before it is written.
  if (!FileSaveStrW(path, FileText().Text())) ShowExportFailed(path);
}

bool TFramePluginsSetupOptionFile::ServiceRequest_InsertFilePath() {
  // The base decides whether insertion is offered at all; its false ends the request here.
  if (!TFrameCommonPlugin::ServiceRequest_InsertFilePath()) return false;
  // Only the edit is guarded across the picker, as it is the one member used after it.
  const QPointer<TkqRichEdit> text(FmemFile);
  const QString path = PickInsertFilePath();
  if (!text || path.isEmpty()) return false;
  InsertTextAtCaret(*text, path);
  return true;
}
