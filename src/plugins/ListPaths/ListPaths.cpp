// The ListPaths built-in: its settings as module state, its properties and defaults, and the output
// file, appended to by the workers under one lock (a failed append is reported for its path) and
// finished at the end of the run.

#include "plugins/ListPaths/ListPaths.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include "foundation/StringHelpers.h"
#include "plugins/ListPaths/ListPathsJoinedEntries.h"
#include "plugins/ListPaths/ListPathsOutput.h"
#include "plugins/common/BuiltinPluginFrame.h"
#include "rtl/CodePage.h"
#include "rtl/SysUtils.h"

namespace {

constexpr TPluginInfo kListPathsInfo = BuiltinPluginInfo({
    .StrID = u"kestrune_ListPaths",
    .PluginName = u"ListPaths",
    .PluginDesc = u"All paths passed to plugin will be separated by a string, e.g. \",\", and "
                  u"written to a designated file.",
    .PluginVersion = u"1.0",
    .CanWorkCategory = cwcFiles | cwcFolders,
    .CanLaunchFilesList = u"default.txt",
});

const QString kSelectOptions = QStringLiteral("SelectOptions");
const QString kEditOptions = QStringLiteral("EditOptions");
const QString kClearOutputFileContent = QStringLiteral("CLEAR_OUTPUT_FILE_CONTENT");
const QString kWritePathsRelative = QStringLiteral("WRITE_PATHS_RELATIVE");
const QString kWritePathsSorted = QStringLiteral("WRITE_PATHS_SORTED");
const QString kOutputFilePath = QStringLiteral("OUTPUT_FILE_PATH");
const QString kSepStr = QStringLiteral("SEP_STR");
const QString kDefaultFileName = QStringLiteral("default.txt");

// The settings keep their last values between runs. The workers only read them, except
// WritePathsSorted, which a worker may switch off.
bool ClearOutputFileContent = false;
bool WritePathsRelative = false;
std::atomic<bool> WritePathsSorted = false;
QString OutputFilePath;
QString SepStr;
// Of the run: the batch root, the plug-in's path name, the output file, how many entries it held
// before the run, and the file's lock.
QString RootBatchPath;
QString PluginPathName;
std::unique_ptr<TListPathsOutput> Output;
int EarlierEntryCount = 0;
std::unique_ptr<std::mutex> OutputLock;

QString DefaultOutputFilePath() {
  return QString::fromUtf16(PluginExeInfo.PluginPath) + kDefaultFileName;
}

// Reports AError for the output file AOutput itself, outside the work on a path: the file counts
// as a failed path of the batch.
void ReportOutputError(const TListPathsOutput& AOutput, const QString& AError) {
  LogWorkPathErrorOf({PluginPathName, AOutput.Path()}, AError, QString());
}

// Saves AText as AOutput; a failure is reported.
void SaveOutput(const TListPathsOutput& AOutput, const QString& AText) {
  if (!AOutput.Save(AText))
    ReportOutputError(
        AOutput,
        QStringLiteral("Could not write \"%1\".").arg(StrEscapeControlChars(AOutput.Path())));
}

}  // namespace

const TPluginInfo* TPluginInternal_ListPaths::PluginReturnInfo() {
  return &kListPathsInfo;
}

void TPluginInternal_ListPaths::PluginSetupInit() {
  ExeMakePropName(kSelectOptions, QStringLiteral("Choice Options"), vtpChoiceMultiple, 0, QString(),
                  QString());
  ExeMakePropName(kEditOptions, QStringLiteral("Edit Options"), vptTextBoxes,
                  rdsInsertFilePath | rdsOpenTextEditor, QString(), QString());
}

void TPluginInternal_ListPaths::PluginSetupPreEdit() {
  ExeSetPropChoiceValueCount(kSelectOptions, 3);
  ExeAddPropChoiceValue(kSelectOptions, kClearOutputFileContent,
                        QStringLiteral("Clear output file content before adding paths"), 0);
  ExeAddPropChoiceValue(kSelectOptions, kWritePathsRelative,
                        QStringLiteral("Instead of full, write paths relative to work directory"),
                        0);
  ExeAddPropChoiceValue(kSelectOptions, kWritePathsSorted,
                        QStringLiteral("Write paths sorted (directories first and then files, "
                                       "both alphabeticly) - requires seperator string is not "
                                       "found in paths passed"),
                        0);
  ExeSetPropTextBoxValueCount(kEditOptions, 2);
  ExeSetPropTextBoxValue(kEditOptions, kOutputFilePath, QStringLiteral("Output file path"),
                         DefaultOutputFilePath());
  ExeSetPropTextBoxValue(kEditOptions, kSepStr, QStringLiteral("Separator string"),
                         QStringLiteral(","));
}

void TPluginInternal_ListPaths::PluginSetPropChoiceValueCount(const QString& PropName, int) {
  if (PropName != kSelectOptions) return;
  ClearOutputFileContent = false;
  WritePathsRelative = false;
  WritePathsSorted = false;
}

void TPluginInternal_ListPaths::PluginSetPropChoiceValue(const QString& PropName,
                                                         const QString& ChoiceID) {
  if (PropName != kSelectOptions) return;
  if (ChoiceID == kClearOutputFileContent)
    ClearOutputFileContent = true;
  else if (ChoiceID == kWritePathsRelative)
    WritePathsRelative = true;
  else if (ChoiceID == kWritePathsSorted)
    WritePathsSorted = true;
}

void TPluginInternal_ListPaths::PluginVerifyPropTextBoxValue(
    const QString& PropName, const QString& TextBoxID, const QString& PropValue,
    TProcExeHandleEditPropTextBoxErrorMsg* ExeCallBack) {
  if (PropName != kEditOptions || TextBoxID != kOutputFilePath) return;
  if (QFileInfo(PropValue).isFile() || PropValue == DefaultOutputFilePath()) return;
  const QString error = QStringLiteral("File path: \"%1\" does not exist.").arg(PropValue);
  ExeCallBack(StrToCodePage(TextBoxID).constData(),
              reinterpret_cast<const char16_t*>(error.utf16()), u"");
}

void TPluginInternal_ListPaths::PluginSetPropTextBoxValue(const QString& PropName,
                                                          const QString& TextBoxID,
                                                          const QString& PropValue) {
  if (PropName != kEditOptions) return;
  if (TextBoxID == kOutputFilePath)
    OutputFilePath = PropValue;
  else if (TextBoxID == kSepStr)
    SepStr = PropValue;
}

void TPluginInternal_ListPaths::PluginSetupWorkStart() {
  OutputLock = std::make_unique<std::mutex>();
  RootBatchPath = GetPluginExeRootBatchPath();
  PluginPathName = QString::fromUtf16(PluginExeInfo.PluginPathName);
}

// A folder that cannot be made is not reported here: each path reports its failed append. A
// file that cannot be emptied or ended with a separator is reported. From here on the file holds
// UTF-16 without a mark: the earlier text is written back so.
void TPluginInternal_ListPaths::PluginSetupWorkStartDone() {
  Output = std::make_unique<TListPathsOutput>(OutputFilePath);
  EarlierEntryCount = 0;
  if (ClearOutputFileContent) {
    if (Output->MakeFolder()) SaveOutput(*Output, QString());
    return;
  }
  bool heldBytes = false;
  const QString text = Output->LoadText(&heldBytes);
  if (text.isEmpty()) {
    // A byte-order mark alone: the file is to hold what this run writes, as the end reads it.
    if (heldBytes) SaveOutput(*Output, QString());
    return;
  }
  EarlierEntryCount = int(StrSplitToArr(text, SepStr, true).size());
  SaveOutput(*Output, text + SepStr);
}

void TPluginInternal_ListPaths::PluginWorkPath(
    const TPluginPassedReadInProps* PluginPassedReadInProps, TPluginPassedWriteOutProps*) {
  GuardWorkPath([&] {
    QString entry = WorkPathIn(PluginPassedReadInProps);
    if (WritePathsRelative) entry.remove(0, RootBatchPath.size());
    if (WritePathsSorted && StrCountOccurrences(entry, SepStr) > 0) {
      ExeHandleWorkPathErrorMsg(QStringLiteral("The path contained the separator string: \"%1\". "
                                               "This means sorting can not be done")
                                    .arg(SepStr),
                                QString());
      WritePathsSorted = false;
    }
    std::lock_guard guard(*OutputLock);
    Output->Append(entry + SepStr);
  });
}

// The file holds only what this run and its preparation wrote: UTF-16 without a signature. This
// run's entries were checked for the separator as they came; the entries the file held before
// are checked here, against the disk.
void TPluginInternal_ListPaths::PluginSetupWorkEnd() {
  OutputLock.reset();
  const std::unique_ptr<TListPathsOutput> output = std::move(Output);
  if (!output) return;
  QString text = output->LoadUtf16();
  if (text.isEmpty() && !WritePathsSorted) return;
  text.chop(SepStr.size());
  if (WritePathsSorted) {
    const QStringList entries = StrSplitToArr(text, SepStr, true);
    const QStringList earlier =
        entries.first(std::min<qsizetype>(EarlierEntryCount, entries.size()));
    if (EntriesJoinIntoAPath(earlier, SepStr, RootBatchPath))
      ReportOutputError(*output, QStringLiteral("An entry written before this run contains the "
                                                "separator string: \"%1\". This means sorting "
                                                "can not be done")
                                     .arg(SepStr));
    else
      text = StrArrJoin(ListPathsSorted(entries), SepStr, true);
  }
  SaveOutput(*output, text);
}

namespace {

// The order of the sorted output: "/" before every other character, then without regard to
// case, ties by code units; so a folder "A/" comes before its sibling "a.txt".
bool ListPathsLess(const QString& A, const QString& B) {
  const auto key = [](QString S) { return S.replace(u'/', QChar(0)); };
  const int byText = CompareText(key(A), key(B));
  return byText != 0 ? byText < 0 : CompareStr(A, B) < 0;
}

}  // namespace

QStringList ListPathsSorted(const QStringList& AEntries) {
  QStringList paths;
  QStringList others;
  for (const QString& entry : AEntries) (entry.contains(u'/') ? paths : others) << entry;
  for (QStringList* group : {&paths, &others}) {
    std::sort(group->begin(), group->end(), ListPathsLess);
    group->erase(std::unique(group->begin(), group->end()), group->end());
  }
  return paths + others;
}

void PluginCore_ListPaths_Initialize() {
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_ListPaths>,
                              QString::fromUtf16(kListPathsInfo.PluginName));
}

void PluginCore_ListPaths_Finalize() {
  OutputFilePath.clear();
  SepStr.clear();
  RootBatchPath.clear();
  PluginPathName.clear();
}
