#pragma once

// TPluginInternal_RunOther, the built-in that runs other programs for each path it is handed. Its
// rows are module state, set in the engine's thread before a run; each worker waits only for the
// programs it started.

#include "batch/PluginInternal.h"

// "RunOther": for each row of the grid "RunOtherList" starts the program with its parameters,
// in which "?FP?" stands for the path, and waits for it to end. The parameters are split into
// arguments first and the path put into each: no shell ever sees it.
class TPluginInternal_RunOther : public TPluginInternal {
 public:
  QString ClassName() const override { return QStringLiteral("TPluginInternal_RunOther"); }
  const TPluginInfo* PluginReturnInfo() override;
  void PluginSetupInit() override;
  void PluginSetupPreEdit() override;
  void PluginSetupWorkStart() override;
  void PluginSetupWorkEnd() override;
  // Runs every row's program in row order; one that cannot be started is reported.
  void PluginWorkPath(const TPluginPassedReadInProps* PluginPassedReadInProps,
                      TPluginPassedWriteOutProps* PluginPassedWriteOutProps) override;
  void PluginPrepareVerifyGridRow(const QString& PropName) override;
  void PluginAddVerifyPropGridValue(const QString& PropName, const QString& PropValue) override;
  // A row whose program is no existing file is wrong in its program cell.
  void PluginEndVerifyGridRow(const QString& PropName,
                              TProcExeHandleEditPropGridErrorMsg* ExeCallBack) override;
  void PluginSetPropGridValue(const QString& PropName, const QString& ColID, int RowIdx,
                              const QString& FieldValue) override;
};

// Registers the plug-in in InternalPluginTypes.
void PluginCore_RunOther_Initialize();
// Releases the module's rows.
void PluginCore_RunOther_Finalize();

// The arguments of AParams (split as ShellSplitParams does) with every "?FP?" in them replaced
// by APath.
QStringList RunOtherArguments(const QString& AParams, const QString& APath);
