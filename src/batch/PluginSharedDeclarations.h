#pragma once

// TPluginSharedComm: the plug-in protocol as virtual operations, the base of the built-ins. The
// host calls them as it calls a shared object's entry points: PluginWorkPath in several workers at
// once, the rest one at a time.

#include <brindle/plugin.h>

#include <QString>

#include "rtl/Classes.h"

// The plug-in protocol in object form: one virtual operation per entry point of a plug-in
// shared object, after two diagnostic ones. Texts are the program's strings; the set-up
// operations take no arguments, because an object in the program reaches the host information,
// the batch root and the host callbacks directly. Every body here is empty and PluginReturnInfo
// answers nullptr.
class TPluginSharedComm : public TObject {
 public:
  QString ClassName() const override { return QStringLiteral("TPluginSharedComm"); }

  // A sink for diagnostic text.
  virtual void TraceMessage(const QString& AMessage);
  // Passes "Method: " and the quoted entry-point name to TraceMessage.
  virtual void TraceMethod(const QString& AMethodName);

  virtual const TPluginInfo* PluginReturnInfo();
  virtual void PluginSetupInit();
  virtual void PluginSetupPreEdit();
  virtual void PluginSetupEdit();
  virtual void PluginSetupWorkStart();
  virtual void PluginSetupWorkStartDone();
  virtual void PluginSetupWorkEnd();
  virtual void PluginWorkPath(const TPluginPassedReadInProps* PluginPassedReadInProps,
                              TPluginPassedWriteOutProps* PluginPassedWriteOutProps);
  virtual void PluginSetPropChoiceValueCount(const QString& PropName, int PropValueCount);
  virtual void PluginSetPropChoiceValue(const QString& PropName, const QString& ChoiceID);
  virtual void PluginVerifyPropTextBoxValue(const QString& PropName, const QString& TextBoxID,
                                            const QString& PropValue,
                                            TProcExeHandleEditPropTextBoxErrorMsg* ExeCallBack);
  virtual void PluginSetPropTextBoxValue(const QString& PropName, const QString& TextBoxID,
                                         const QString& PropValue);
  virtual void PluginPrepareVerifyGridRow(const QString& PropName);
  virtual void PluginAddVerifyPropGridValue(const QString& PropName, const QString& PropValue);
  virtual void PluginEndVerifyGridRow(const QString& PropName,
                                      TProcExeHandleEditPropGridErrorMsg* ExeCallBack);
  virtual void PluginSetPropGridValueCount(const QString& PropName, int ValueCount);
  virtual void PluginSetPropGridValue(const QString& PropName, const QString& ColID, int RowIdx,
                                      const QString& FieldValue);
  virtual void PluginVerifyPropFileValue(const QString& PropName, const QString& FullFilePathName,
                                         TProcExeHandleEditPropFileErrorMsg* ExeCallBack);
  virtual void PluginSetPropFileValue(const QString& PropName, const QString& FullFilePathName);
};
