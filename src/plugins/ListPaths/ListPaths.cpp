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
#include "plugins/ListPaths/ListPathsOutput.h"
#include "plugins/common/BuiltinPluginFrame.h"
#include "rtl/CodePage.h"
#include "rtl/SysUtils.h"

namespace {

constexpr TPluginInfo kInfo = BuiltinPluginInfo({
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
// Of the run: the batch root, the output file and its lock.
QString RootBatchPath;
std::unique_ptr<TListPathsOutput> Output;
std::unique_ptr<std::mutex> OutputLock;

QString DefaultOutputFilePath() {
  return QString::fromUtf16(PluginExeInfo.PluginPath) + kDefaultFileName;
}

}  // namespace

const TPluginInfo* TPluginInternal_ListPaths::PluginReturnInfo() {
  return &kInfo;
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
}

// A file that cannot be prepared is not reported here: each path reports its failed append.
void TPluginInternal_ListPaths::PluginSetupWorkStartDone() {
  Output = std::make_unique<TListPathsOutput>(OutputFilePath);
  if (ClearOutputFileContent) {
    if (Output->MakeFolder()) Output->Save(QString());
    return;
  }
  const QString text = Output->LoadText();
  if (!text.isEmpty()) Output->Save(text + SepStr);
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

// The file holds only what this run and its preparation wrote: UTF-16 without a signature.
void TPluginInternal_ListPaths::PluginSetupWorkEnd() {
  OutputLock.reset();
  const std::unique_ptr<TListPathsOutput> output = std::move(Output);
  if (!output) return;
  QString text = output->LoadUtf16();
  if (text.isEmpty() && !WritePathsSorted) return;
  text.chop(SepStr.size());
  if (WritePathsSorted)
    text = StrArrJoin(ListPathsSorted(StrSplitToArr(text, SepStr, true)), SepStr, true);
  output->Save(text);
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
                              QString::fromUtf16(kInfo.PluginName));
}

void PluginCore_ListPaths_Finalize() {
  OutputFilePath.clear();
  SepStr.clear();
  RootBatchPath.clear();
}
