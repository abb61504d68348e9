// The RunOther built-in: its rows as module state, its property, the check of a row, and the
// programs started for one path with an argument list.

#include "plugins/RunOther/RunOther.h"

#include <QFileInfo>

#include "foundation/ExternalPrograms.h"
#include "foundation/PathMacros.h"
#include "plugins/common/BuiltinPluginFrame.h"
#include "rtl/SysUtils.h"

namespace {

// The root folder is among the categories, so a combination can run the programs once for the
// batch root.
constexpr TPluginInfo kRunOtherInfo = BuiltinPluginInfo({
    .StrID = u"kestrune_RunOther",
    .PluginName = u"RunOther",
    .PluginDesc = u"Use this to call third party applications with paths as parameters.",
    .PluginVersion = u"1.0",
    .PluginCategory = pcFileProcessing,
    .CanWorkCategory = cwcFiles | cwcFolders | cwcRootFolder,
});

const QString kRunOtherList = QStringLiteral("RunOtherList");
// The text replaced by the path in every argument.
const QString kPathMacro = QStringLiteral("?FP?");

// Cell indexes in the order of Runs' column ids and of PluginSetupPreEdit's columns.
enum TRunColumn { rcAppRunPath, rcParameters };

TGridSettings Runs(kRunOtherList, {"APP_RUN_PATH", "PARAMETERS"});
// Gathers one row's cells between PluginPrepareVerifyGridRow and PluginEndVerifyGridRow.
TGridRowCheck RunOtherRowCheck(kRunOtherList);

}  // namespace

// Splitting comes before expansion, so the path is never split. With AParams "-i ?FP? -q" and
// APath "/d/my file", the result is "-i", "/d/my file", "-q", even though the path holds a space.
QStringList RunOtherArguments(const QString& AParams, const QString& APath) {
  TkqDynStringArray macros;
  SetTextConst(macros, kPathMacro, APath);
  QStringList args = ShellSplitParams(AParams);
  for (QString& arg : args) ExpandTextConsts(macros, arg);
  return args;
}

const TPluginInfo* TPluginInternal_RunOther::PluginReturnInfo() {
  return &kRunOtherInfo;
}

void TPluginInternal_RunOther::PluginSetupInit() {
  ExeMakePropName(
      kRunOtherList, QStringLiteral("Run Other List"), vptGrid, rdsInsertFilePath, QString(),
      QStringLiteral(
          "Notice that spaces in parameters with e.g. Windows \"breaks\" a given \"string\" into 2 "
          "parameters. To prevent this, place a double-apostrophe (\") on each side of the "
          "string.\r\n\r\nConcerning parameters, writing \"?FP?\" (not including the \"\") will be "
          "replaced with the full \"long\" path being batched. See above paragraph concerning "
          "problems with spaces in paths.\r\n\r\nTip: If you only want to run this once, e.g. at "
          "end of automation process, just associate it to run with root path."));
  ExeSetPropMetasGrid(kRunOtherList, pgirlAllRowCellsEmptyWhenTrimmed);
}

void TPluginInternal_RunOther::PluginSetupPreEdit() {
  ExeSetPropGridColumnCount(kRunOtherList, 2);
  ExeAddPropGridColumn(kRunOtherList, "APP_RUN_PATH", "Application to Run Path", "", gcfPickFile);
  ExeAddPropGridColumn(kRunOtherList, "PARAMETERS", "Parameters", "", 0);
  // No default row is given, so a new grid starts empty.
  ExeSetPropDefaultGridValueCount(kRunOtherList, 0);
}

void TPluginInternal_RunOther::PluginSetupWorkStart() {
  // Runs is emptied at both ends of a run, so the rows of an earlier run never reach the next.
  Runs.Clear();
}

void TPluginInternal_RunOther::PluginSetupWorkEnd() {
  Runs.Clear();
}

void TPluginInternal_RunOther::PluginSetPropGridValue(const QString& PropName, const QString& ColID,
                                                      int, const QString& FieldValue) {
  Runs.Add(PropName, ColID, FieldValue);
}

void TPluginInternal_RunOther::PluginPrepareVerifyGridRow(const QString&) {
  // Each row check starts from no cells, so the values of the row checked before do not carry
  // over.
  RunOtherRowCheck.Start();
}

void TPluginInternal_RunOther::PluginAddVerifyPropGridValue(const QString& PropName,
                                                            const QString& PropValue) {
  RunOtherRowCheck.Add(PropName, PropValue);
}

void TPluginInternal_RunOther::PluginEndVerifyGridRow(
    const QString& PropName, TProcExeHandleEditPropGridErrorMsg* ExeCallBack) {
  // Rows of other properties are not checked.
  if (PropName != kRunOtherList) return;
  const QStringList row = RunOtherRowCheck.Take(PropName);
  // An empty cell, a missing path or a folder all fail this check.
  if (!QFileInfo(row.value(rcAppRunPath)).isFile())
    ReportGridError(ExeCallBack, rcAppRunPath,
                    QStringLiteral("The application to run does not exist."),
                    QStringLiteral("Choose a correct path for a file (application) to run."));
}

void TPluginInternal_RunOther::PluginWorkPath(
    const TPluginPassedReadInProps* PluginPassedReadInProps, TPluginPassedWriteOutProps*) {
  GuardWorkPath([&] {
    const QString path = WorkPathIn(PluginPassedReadInProps);
    // Rows run one after another, and each program is waited for before the next one starts.
    for (int row = 0; row < Runs.RowCount(rcAppRunPath); ++row) {
      const QString program = Runs.Value(row, rcAppRunPath);
      const QStringList args = RunOtherArguments(Runs.Value(row, rcParameters), path);
      // Each program runs in its own folder. Only a failed start is reported, and the later rows
      // still run; the exit code is not looked at.
      if (!ProgramRunAndWait(program, args, ExtractFilePath(program)).Started)
        ExeHandleWorkPathErrorMsg(QStringLiteral("Could not start \"%1\".").arg(program),
                                  QString());
    }
  });
}

void PluginCore_RunOther_Initialize() {
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_RunOther>,
                              QString::fromUtf16(kRunOtherInfo.PluginName));
}

void PluginCore_RunOther_Finalize() {
  Runs.Clear();
  // Start empties the row check, so no collected cells outlive the module.
  RunOtherRowCheck.Start();
}
