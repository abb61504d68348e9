#pragma once

// TPluginStoredLibInfoExternal: the host record of a plug-in in a shared object, which calls
// its exports by name, guarded. Used as its base class says; owns the loaded library.

#include "batch/PluginStoredLibInfo.h"

// A plug-in in a shared object.
class TPluginStoredLibInfoExternal : public TPluginStoredLibInfo {
 public:
  TPluginStoredLibInfoExternal();
  ~TPluginStoredLibInfoExternal() override;
  QString ClassName() const override { return QStringLiteral("TPluginStoredLibInfoExternal"); }

  void DoPluginSetPropChoiceValueCount(const QString& APropName, int ACount) override;
  void DoPluginSetPropChoiceValue(const QString& APropName, const QString& AChoiceID) override;
  void DoPluginSetPropTextBoxValue(const QString& APropName, const QString& ATextBoxID,
                                   const QString& AValue) override;
  void DoPluginSetPropGridValueCount(const QString& APropName, int ACount) override;
  void DoPluginSetPropGridValue(const QString& APropName, const QString& AColID, int ARowIdx,
                                const QString& AValue) override;
  void DoPluginSetPropFileValue(const QString& APropName, const QString& APath) override;
  bool HoldsCode(const void* AAddress) const override;
  void NP_WorkPath(const TPluginPassedReadInProps* APluginPassedReadInProps,
                   TPluginPassedWriteOutProps* APluginPassedWriteOutProps) override;
  void NP_VerifyPropTextBoxValue(const QString& APropName, const QString& ATextBoxID,
                                 const QString& APropValue,
                                 TProcExeHandleEditPropTextBoxErrorMsg* AExeCallBack) override;
  void NP_PrepareVerifyGridRow(const QString& APropName) override;
  void NP_AddVerifyPropGridValue(const QString& APropName, const QString& APropValue) override;
  void NP_EndVerifyGridRow(const QString& APropName,
                           TProcExeHandleEditPropGridErrorMsg* AExeCallBack) override;
  void NP_VerifyPropFileValue(const QString& APropName, const QString& AFullFilePathName,
                              TProcExeHandleEditPropFileErrorMsg* AExeCallBack) override;

 protected:
  TkqLibHandle DoPluginLoad() override;
  void DoPluginUnload() override;
  const TPluginInfo* DoPluginReturnInfo() override;
  void DoPluginSetupInit() override;
  void DoPluginSetupPreEdit() override;
  void DoPluginSetupEdit() override;
  void DoPluginSetupWorkStart() override;
  void DoPluginSetupWorkStartDone() override;
  void DoPluginSetupWorkEnd() override;

 private:
  // Looks the entry point up and calls it with AArgs, guarded (PluginBoundary.h), with a
  // fatal-signal note naming the plug-in's file and the call meanwhile.
  template <typename Proc, typename... Args>
  auto CallExport(const char* AExportName, Args... AArgs);
  // CallExport without the note, for a caller that sets its own.
  template <typename Proc, typename... Args>
  auto CallExportUnnoted(const char* AExportName, Args... AArgs);
};
