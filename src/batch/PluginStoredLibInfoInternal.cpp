// TPluginStoredLibInfoInternal: loading makes an object of the registered built-in class, and each
// entry point calls its operation. Threads as in the base record.

#include "batch/PluginStoredLibInfoInternal.h"

#include "batch/PluginInternal.h"
#include "foundation/Errors.h"

TPluginStoredLibInfoInternal::TPluginStoredLibInfoInternal() {
  // Turns on FCachePlugins for built-in plug-ins and marks the record internal with its own norm.
  FCachePlugins = true;
  FPluginAttributesSet = {paInternal, paOwnNorm};
}

TPluginStoredLibInfoInternal::~TPluginStoredLibInfoInternal() {
  // As in the external record, unloading here keeps DoPluginUnload dispatching to this class.
  ForceUnloadPlugin();
}

TkqLibHandle TPluginStoredLibInfoInternal::DoPluginLoad() {
  // The lookup is by PluginShownName, not by path, and yields null when the registry itself is
  // absent.
  const TCollectionInternalPluginType* type =
      InternalPluginTypes ? InternalPluginTypes->GetItemByNameID(PluginShownName()) : nullptr;
  // A missing registry, an unknown name and a type with no class factory all end in the same
  // exception, naming the plug-in.
  if (!type || !type->PluginClass())
    throw EkqPointerRefNotAssigned(
        QStringLiteral("No built-in plug-in is registered as \"%1\"").arg(PluginShownName()));
  // Assigning to the unique_ptr destroys any object a previous load left behind.
  FPluginInternalRef = type->PluginClass()();
  // No shared object is opened, so the handle is a fixed value.
  return 1;
}

void TPluginStoredLibInfoInternal::DoPluginUnload() {
  // After the reset, Loaded raises for every later call until the plug-in is loaded again.
  FPluginInternalRef.reset();
}

// Members start in declaration order, so FNote is in force before Loaded may raise. Because the
// TCall is a temporary, the note lasts until the operation it fronts returns.
TPluginStoredLibInfoInternal::TCall::TCall(const TPluginStoredLibInfoInternal& ALib,
                                           const char* AFunctionName)
    : FNote(
          ALib.CallNote(QStringLiteral("in its call %1").arg(QString::fromLatin1(AFunctionName)))),
      FPlugin(ALib.Loaded(AFunctionName)) {}

TPluginInternal& TPluginStoredLibInfoInternal::Loaded(const char* AFunctionName) const {
  // When nothing is loaded, this raises instead of dereferencing a null object.
  if (!FPluginInternalRef)
    RaisePluginHandlerUnassigned(0, QString::fromLatin1(AFunctionName), PluginPathName());
  return *FPluginInternalRef;
}

void TPluginStoredLibInfoInternal::DoPluginSetPropChoiceValueCount(const QString& APropName,
                                                                   int ACount) {
  // Built-in plug-ins get QStrings directly, so no code-page conversion takes place and no
  // characters are lost.
  Plugin("PluginSetPropChoiceValueCount")->PluginSetPropChoiceValueCount(APropName, ACount);
}

void TPluginStoredLibInfoInternal::DoPluginSetPropChoiceValue(const QString& APropName,
                                                              const QString& AChoiceID) {
  Plugin("PluginSetPropChoiceValue")->PluginSetPropChoiceValue(APropName, AChoiceID);
}

void TPluginStoredLibInfoInternal::DoPluginSetPropTextBoxValue(const QString& APropName,
                                                               const QString& ATextBoxID,
                                                               const QString& AValue) {
  Plugin("PluginSetPropTextBoxValue")->PluginSetPropTextBoxValue(APropName, ATextBoxID, AValue);
}

void TPluginStoredLibInfoInternal::DoPluginSetPropGridValueCount(const QString& APropName,
                                                                 int ACount) {
  Plugin("PluginSetPropGridValueCount")->PluginSetPropGridValueCount(APropName, ACount);
}

void TPluginStoredLibInfoInternal::DoPluginSetPropGridValue(const QString& APropName,
                                                            const QString& AColID, int ARowIdx,
                                                            const QString& AValue) {
  Plugin("PluginSetPropGridValue")->PluginSetPropGridValue(APropName, AColID, ARowIdx, AValue);
}

void TPluginStoredLibInfoInternal::DoPluginSetPropFileValue(const QString& APropName,
                                                            const QString& APath) {
  Plugin("PluginSetPropFileValue")->PluginSetPropFileValue(APropName, APath);
}

const TPluginInfo* TPluginStoredLibInfoInternal::DoPluginReturnInfo() {
  // The plug-in's info pointer is returned as the object gives it.
  return Plugin("PluginReturnInfo")->PluginReturnInfo();
}

void TPluginStoredLibInfoInternal::DoPluginSetupInit() {
  // Unlike the external exports, the setup operations get no host info or callbacks as arguments.
  Plugin("PluginSetupInit")->PluginSetupInit();
}

void TPluginStoredLibInfoInternal::DoPluginSetupPreEdit() {
  Plugin("PluginSetupPreEdit")->PluginSetupPreEdit();
}

void TPluginStoredLibInfoInternal::DoPluginSetupEdit() {
  Plugin("PluginSetupEdit")->PluginSetupEdit();
}

void TPluginStoredLibInfoInternal::DoPluginSetupWorkStart() {
  Plugin("PluginSetupWorkStart")->PluginSetupWorkStart();
}

void TPluginStoredLibInfoInternal::DoPluginSetupWorkStartDone() {
  Plugin("PluginSetupWorkStartDone")->PluginSetupWorkStartDone();
}

void TPluginStoredLibInfoInternal::DoPluginSetupWorkEnd() {
  Plugin("PluginSetupWorkEnd")->PluginSetupWorkEnd();
}

void TPluginStoredLibInfoInternal::NP_WorkPath(
    const TPluginPassedReadInProps* APluginPassedReadInProps,
    TPluginPassedWriteOutProps* APluginPassedWriteOutProps) {
  // The worker's own note names the path.
  Loaded("PluginWorkPath").PluginWorkPath(APluginPassedReadInProps, APluginPassedWriteOutProps);
}

void TPluginStoredLibInfoInternal::NP_VerifyPropTextBoxValue(
    const QString& APropName, const QString& ATextBoxID, const QString& APropValue,
    TProcExeHandleEditPropTextBoxErrorMsg* AExeCallBack) {
  // The error callback goes to the object unchanged, as it does for the external exports.
  Plugin("PluginVerifyPropTextBoxValue")
      ->PluginVerifyPropTextBoxValue(APropName, ATextBoxID, APropValue, AExeCallBack);
}

void TPluginStoredLibInfoInternal::NP_PrepareVerifyGridRow(const QString& APropName) {
  Plugin("PluginPrepareVerifyGridRow")->PluginPrepareVerifyGridRow(APropName);
}

void TPluginStoredLibInfoInternal::NP_AddVerifyPropGridValue(const QString& APropName,
                                                             const QString& APropValue) {
  Plugin("PluginAddVerifyPropGridValue")->PluginAddVerifyPropGridValue(APropName, APropValue);
}

void TPluginStoredLibInfoInternal::NP_EndVerifyGridRow(
    const QString& APropName, TProcExeHandleEditPropGridErrorMsg* AExeCallBack) {
  // As in the external record, only the end-of-row verify step carries the error callback.
  Plugin("PluginEndVerifyGridRow")->PluginEndVerifyGridRow(APropName, AExeCallBack);
}

void TPluginStoredLibInfoInternal::NP_VerifyPropFileValue(
    const QString& APropName, const QString& AFullFilePathName,
    TProcExeHandleEditPropFileErrorMsg* AExeCallBack) {
  // The full path goes through as a QString, with no conversion.
  Plugin("PluginVerifyPropFileValue")
      ->PluginVerifyPropFileValue(APropName, AFullFilePathName, AExeCallBack);
}
