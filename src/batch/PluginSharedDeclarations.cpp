// The empty default bodies of the protocol operations.

#include "batch/PluginSharedDeclarations.h"

// The default throws the text away; a subclass that overrides this also receives every TraceMethod
// message, because TraceMethod goes through this virtual call.
void TPluginSharedComm::TraceMessage(const QString&) {}

void TPluginSharedComm::TraceMethod(const QString& AMethodName) {
  // For example, TraceMethod("PluginSetupInit") passes Method: "PluginSetupInit" on to
  // TraceMessage.
  TraceMessage(QStringLiteral("Method: \"%1\"").arg(AMethodName));
}

const TPluginInfo* TPluginSharedComm::PluginReturnInfo() {
  // A subclass that does not override this reports no plug-in information.
  return nullptr;
}

// A built-in overrides only the operations it needs; any operation it leaves alone does nothing
// when called.
void TPluginSharedComm::PluginSetupInit() {}
void TPluginSharedComm::PluginSetupPreEdit() {}
void TPluginSharedComm::PluginSetupEdit() {}
void TPluginSharedComm::PluginSetupWorkStart() {}
void TPluginSharedComm::PluginSetupWorkStartDone() {}
void TPluginSharedComm::PluginSetupWorkEnd() {}
void TPluginSharedComm::PluginWorkPath(const TPluginPassedReadInProps*,
                                       TPluginPassedWriteOutProps*) {}
void TPluginSharedComm::PluginSetPropChoiceValueCount(const QString&, int) {}
void TPluginSharedComm::PluginSetPropChoiceValue(const QString&, const QString&) {}
// The default verifiers never call ExeCallBack, so they report no error for any value.
void TPluginSharedComm::PluginVerifyPropTextBoxValue(const QString&, const QString&, const QString&,
                                                     TProcExeHandleEditPropTextBoxErrorMsg*) {}
void TPluginSharedComm::PluginSetPropTextBoxValue(const QString&, const QString&, const QString&) {}
void TPluginSharedComm::PluginPrepareVerifyGridRow(const QString&) {}
void TPluginSharedComm::PluginAddVerifyPropGridValue(const QString&, const QString&) {}
void TPluginSharedComm::PluginEndVerifyGridRow(const QString&,
                                               TProcExeHandleEditPropGridErrorMsg*) {}
void TPluginSharedComm::PluginSetPropGridValueCount(const QString&, int) {}
void TPluginSharedComm::PluginSetPropGridValue(const QString&, const QString&, int,
                                               const QString&) {}
void TPluginSharedComm::PluginVerifyPropFileValue(const QString&, const QString&,
                                                  TProcExeHandleEditPropFileErrorMsg*) {}
void TPluginSharedComm::PluginSetPropFileValue(const QString&, const QString&) {}
