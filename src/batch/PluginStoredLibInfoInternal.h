#pragma once

// TPluginStoredLibInfoInternal: the host record of a built-in plug-in, which calls an object of
// the class registered under its name. Used as its base class says; owns that object.

#include <memory>

#include "batch/PluginStoredLibInfo.h"

// A built-in plug-in: an object of the class registered under PluginShownName.
class TPluginStoredLibInfoInternal : public TPluginStoredLibInfo {
 public:
  TPluginStoredLibInfoInternal();
  ~TPluginStoredLibInfoInternal() override;
  QString ClassName() const override { return QStringLiteral("TPluginStoredLibInfoInternal"); }

  void DoPluginSetPropChoiceValueCount(const QString& APropName, int ACount) override;
  void DoPluginSetPropChoiceValue(const QString& APropName, const QString& AChoiceID) override;
  void DoPluginSetPropTextBoxValue(const QString& APropName, const QString& ATextBoxID,
                                   const QString& AValue) override;
  void DoPluginSetPropGridValueCount(const QString& APropName, int ACount) override;
  void DoPluginSetPropGridValue(const QString& APropName, const QString& AColID, int ARowIdx,
                                const QString& AValue) override;
  void DoPluginSetPropFileValue(const QString& APropName, const QString& APath) override;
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
  // One call into the loaded object, "Plugin(name)->Operation(...)": the call's fatal-signal
  // note lives as long as the expression.
  class TCall {
   public:
    TCall(const TPluginStoredLibInfoInternal& ALib, const char* AFunctionName);
    TPluginInternal* operator->() const { return &FPlugin; }

   private:
    const TkqSignalNote FNote;
    TPluginInternal& FPlugin;
  };

  // The loaded object; raises the "tryed to call function" error for AFunctionName when the
  // plug-in is not loaded.
  TPluginInternal& Loaded(const char* AFunctionName) const;
  TCall Plugin(const char* AFunctionName) const { return TCall(*this, AFunctionName); }

  std::unique_ptr<TPluginInternal> FPluginInternalRef;
};
