// The TextReplacer built-in: its properties and settings as module state, the verification of
// its plain rows, and the work on a file: read once into its worker's buffer, every row applied
// (to the bytes where they can do without the text), written back once.

#include "plugins/TextReplacer/TextReplacer.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "batch/PluginHostCallbacks.h"
#include "foundation/Conversions.h"
#include "foundation/DeferredCloses.h"
#include "foundation/IniHelpers.h"
#include "foundation/SealedFolder.h"
#include "foundation/StringHelpers.h"
#include "plugins/TextReplacer/TextReplacerBytes.h"
#include "plugins/TextReplacer/TextReplacerRegex.h"
#include "plugins/common/BuiltinPluginFrame.h"
#include "rtl/IniFile.h"

namespace {

constexpr TPluginInfo kTextReplacerInfo = BuiltinPluginInfo({
    .StrID = u"kestrune_TextReplacer",
    .PluginName = u"TextReplacer",
    .PluginDesc = u"Search and replace text (strings) in files.",
    .PluginVersion = u"1.05",
    .PluginCategory = pcFileProcessing,
    .SuggestedExts = u".txt",
    .CanLaunchFilesSep = u",",
    .CanLaunchFilesList = u"regex-help.txt",
});

const QString kSimple = QStringLiteral("Simple");
const QString kRegex = QStringLiteral("Regex");
const QString kGeneral = QStringLiteral("General");
const QString kCaseSensitive = QStringLiteral("CASE_SENSITIVE");
const QString kModifiers = QStringLiteral("MODIFIERS");
const QString kMatch = QStringLiteral("MATCH");
const QString kReplace = QStringLiteral("REPLACE");
const QString kEscapeSection = QStringLiteral("EscapeSequenceSupport");

// The settings of a run, a list per grid column (entry i of each belongs to row i), and the
// compiled regular-expression rows. Written in the engine's thread, read by the workers.
QList<bool> SimpleCaseSensitive;
QStringList SimpleMatch;
QStringList SimpleReplace;
QStringList RegexModifiers;
QStringList RegexMatch;
QStringList RegexReplace;
std::vector<std::unique_ptr<TTextReplacerRegex>> RegexRows;
// The plain rows on a file's bytes, where they can do without its text; none with regular
// expression rows.
std::unique_ptr<TTextReplacerBytes> ByteRows;
// Frees the files the run replaced, while the workers go on; made at the work's start, drained
// and freed at its end (engine thread).
std::unique_ptr<TkqDeferredCloses> Closes;
// The values of the grid row being verified (main thread).
QStringList VerifyRow;

qsizetype SimpleRowCount() {
  return std::min({SimpleCaseSensitive.size(), SimpleMatch.size(), SimpleReplace.size()});
}

void ClearSettings() {
  SimpleCaseSensitive.clear();
  SimpleMatch.clear();
  SimpleReplace.clear();
  RegexModifiers.clear();
  RegexMatch.clear();
  RegexReplace.clear();
  RegexRows.clear();
  ByteRows.reset();
}

void UnescapeAll(QStringList& ATexts) {
  for (QString& text : ATexts) text = TextReplacerUnescape(text);
}

// Every row applied to AText, plain rows first; the message of the first row that failed, whose
// later rows were not applied; "" when all went well.
QString ApplyRows(QString& AText) {
  try {
    for (qsizetype i = 0; i < SimpleRowCount(); ++i)
      AText = StrReplaceAll(AText, SimpleMatch[i], SimpleReplace[i], !SimpleCaseSensitive[i]);
    for (size_t i = 0; i < RegexRows.size(); ++i)
      AText = RegexRows[i]->ReplaceAll(AText, RegexReplace[qsizetype(i)]);
  } catch (const Exception& E) {
    return E.Message();
  }
  return QString();
}

// Each worker thread's buffers, kept from one file to the next.
TTextReplacerBuffers& WorkerBuffers() {
  thread_local TTextReplacerBuffers buffers;
  return buffers;
}

// The rows applied to the bytes of the file APath, rewritten when they changed; False when the
// bytes need the text path.
bool ReplaceInBytes(const QString& APath, TTextReplacerBuffers& ABuffers) {
  if (!ByteRows || !ByteRows->Usable()) return false;
  switch (ByteRows->Apply(ABuffers)) {
    case TTextReplacerBytes::NotUtf8:
      return false;
    case TTextReplacerBytes::Changed:
      PluginExeRootBatchFolder()->WriteReplacing(APath, ABuffers.Out, false, Closes.get());
      break;
    case TTextReplacerBytes::Unchanged:
      break;
  }
  return true;
}

// The rows applied to the text of the file APath, read as ABytes; rewritten in its encoding
// when the text changed. A row that failed is reported; the rows before it are kept.
void ReplaceInText(const QString& APath, const QByteArray& ABytes) {
  const TkqFileText read = WorkTextOf(ABytes);
  QString text = read.Text;
  const QString rowError = ApplyRows(text);
  if (!rowError.isEmpty()) ExeHandleWorkPathErrorMsg(rowError, QString());
  if (text != read.Text) WriteWorkText(APath, read, text, false, Closes.get());
}

}  // namespace

const TPluginInfo* TPluginInternal_TextReplacer::PluginReturnInfo() {
  return &kTextReplacerInfo;
}

void TPluginInternal_TextReplacer::PluginSetupInit() {
  for (const QString& grid : {kSimple, kRegex}) {
    ExeMakePropName(grid, grid, vptGrid, rdsOpenTextEditor, QString(), QString());
    ExeSetPropMetasGrid(grid, pgirlAllRowCellsEmpty);
  }
  ExeMakePropName(kGeneral, QStringLiteral("Advanced Setup"), vptFile, 0, QString(), QString());
}

void TPluginInternal_TextReplacer::PluginSetupPreEdit() {
  ExeSetPropGridColumnCount(kSimple, 3);
  ExeAddPropGridColumn(kSimple, kCaseSensitive, QStringLiteral("Case Sensitive"),
                       QStringLiteral("80+"), gcfPickListBoolean);
  ExeAddPropGridColumn(kSimple, kMatch, QStringLiteral("Match"), QString(), gcfMultiLine);
  ExeAddPropGridColumn(kSimple, kReplace, QStringLiteral("Replace"), QString(), gcfMultiLine);
  ExeSetPropDefaultGridValueCount(kSimple, 0);
  ExeSetPropGridColumnCount(kRegex, 3);
  ExeAddPropGridColumn(kRegex, kModifiers, QStringLiteral("Modifiers"), QStringLiteral("80+"), 0);
  ExeAddPropGridColumn(kRegex, kMatch, QStringLiteral("Match"), QString(), gcfMultiLine);
  ExeAddPropGridColumn(kRegex, kReplace, QStringLiteral("Replace"), QString(), gcfMultiLine);
  ExeSetPropDefaultGridValueCount(kRegex, 0);
  ExeSetPropDefaultFileValue(kGeneral, QStringLiteral("dao.ini"), pffIni);
}

void TPluginInternal_TextReplacer::PluginSetupWorkStart() {
  ClearSettings();
  Closes = std::make_unique<TkqDeferredCloses>();
}

void TPluginInternal_TextReplacer::PluginSetPropGridValue(const QString& PropName,
                                                          const QString& ColID, int,
                                                          const QString& FieldValue) {
  if (PropName == kSimple) {
    if (ColID == kCaseSensitive)
      SimpleCaseSensitive << StrToBoolLenient(FieldValue.trimmed());
    else if (ColID == kMatch)
      SimpleMatch << FieldValue;
    else if (ColID == kReplace)
      SimpleReplace << FieldValue;
  } else if (PropName == kRegex) {
    if (ColID == kModifiers)
      RegexModifiers << FieldValue;
    else if (ColID == kMatch)
      RegexMatch << FieldValue;
    else if (ColID == kReplace)
      RegexReplace << FieldValue;
  }
}

// Pushed after the grids, so their lists are complete.
void TPluginInternal_TextReplacer::PluginSetPropFileValue(const QString& PropName,
                                                          const QString& FullFilePathName) {
  if (PropName != kGeneral) return;
  const TMemIniFile ini(FullFilePathName);
  if (IniReadBool(ini, kEscapeSection, QStringLiteral("EnableSimpleMatch"), false))
    UnescapeAll(SimpleMatch);
  if (IniReadBool(ini, kEscapeSection, QStringLiteral("EnableSimpleReplace"), false))
    UnescapeAll(SimpleReplace);
}

void TPluginInternal_TextReplacer::PluginSetupWorkStartDone() {
  const qsizetype count = std::min({RegexModifiers.size(), RegexMatch.size(), RegexReplace.size()});
  RegexRows.clear();
  for (qsizetype i = 0; i < count; ++i)
    RegexRows.push_back(std::make_unique<TTextReplacerRegex>(RegexMatch[i], RegexModifiers[i]));
  ByteRows.reset();
  if (RegexRows.empty())
    ByteRows = std::make_unique<TTextReplacerBytes>(SimpleCaseSensitive, SimpleMatch, SimpleReplace,
                                                    SimpleRowCount());
}

void TPluginInternal_TextReplacer::PluginSetupWorkEnd() {
  ClearSettings();
  Closes.reset();
}

void TPluginInternal_TextReplacer::PluginWorkPath(
    const TPluginPassedReadInProps* PluginPassedReadInProps, TPluginPassedWriteOutProps*) {
  GuardWorkPath([&] {
    if (SimpleRowCount() == 0 && RegexRows.empty()) return;
    const QString path = WorkPathIn(PluginPassedReadInProps);
    TTextReplacerBuffers& buffers = WorkerBuffers();
    PluginExeRootBatchFolder()->ReadInto(path, buffers.File);
    if (!ReplaceInBytes(path, buffers)) ReplaceInText(path, buffers.File);
    buffers.Trim();
  });
}

void TPluginInternal_TextReplacer::PluginPrepareVerifyGridRow(const QString&) {
  VerifyRow.clear();
}

void TPluginInternal_TextReplacer::PluginAddVerifyPropGridValue(const QString&,
                                                                const QString& PropValue) {
  VerifyRow << PropValue;
}

void TPluginInternal_TextReplacer::PluginEndVerifyGridRow(
    const QString& PropName, TProcExeHandleEditPropGridErrorMsg* ExeCallBack) {
  if (PropName == kSimple && VerifyRow.size() >= 3 && VerifyRow[1] == VerifyRow[2])
    ExeCallBack(2, u"Value is wrong.",
                u"You can not have same string in both \"Match\" and \"Replace\" fields.");
  VerifyRow.clear();
}

void PluginCore_TextReplacer_Initialize() {
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_TextReplacer>,
                              QString::fromUtf16(kTextReplacerInfo.PluginName));
}

void PluginCore_TextReplacer_Finalize() {
  ClearSettings();
  Closes.reset();
  VerifyRow.clear();
}
