// TPluginStoredLibInfoExternal: each entry point of the shared object looked up by name and called
// guarded, with a fatal-signal note naming the file and the call, texts passed as the plug-in's
// 8-bit or UTF-16 strings. Threads as in the base record.

#include "batch/PluginStoredLibInfoExternal.h"

#include "batch/PluginBoundary.h"
#include "batch/PluginHostCallbacks.h"
#include "batch/PluginStrayCalls.h"
#include "rtl/CodePage.h"

namespace {

// Returns a pointer into the QString's own UTF-16 buffer rather than a copy, so it stays valid
// only while AText lives unchanged; every caller here passes a parameter or a local that outlives
// the export call.
const char16_t* Wide(const QString& AText) {
  return reinterpret_cast<const char16_t*>(AText.utf16());
}

// An 8-bit argument: the text in the system code page, alive for the call.
QByteArray Ansi(const QString& AText) {
  // Each caller uses the result as a temporary in the call expression, so its constData() stays
  // valid until that full expression ends, which covers the whole export call.
  return StrToCodePage(AText);
}

}  // namespace

// Replaces the attribute set as a whole, marking the record as an external plug-in with the
// other-norm attribute.
TPluginStoredLibInfoExternal::TPluginStoredLibInfoExternal() {
  FPluginAttributesSet = {paExternal, paOtherNorm};
}

// Unloads here and not in the base destructor: once the base destructor runs, virtual calls no
// longer reach this class's DoPluginUnload, so the shared object would not be freed through
// FreePluginObject.
TPluginStoredLibInfoExternal::~TPluginStoredLibInfoExternal() {
  ForceUnloadPlugin();
}

// Looks the export up by name on every call rather than caching it, so it always resolves against
// the handle that is currently loaded.
template <typename Proc, typename... Args>
auto TPluginStoredLibInfoExternal::CallExportUnnoted(const char* AExportName, Args... AArgs) {
  auto* proc = reinterpret_cast<Proc*>(ResolvePluginExport(
      ActiveLoadedPluginHandle(), QString::fromLatin1(AExportName), PluginPathName()));
  // The lambda captures proc and the copied arguments by reference and returns the export's
  // result, so auto carries the export's return type, or whatever GuardPluginExport makes of it,
  // back to the caller.
  return GuardPluginExport([&] { return proc(AArgs...); });
}

template <typename Proc, typename... Args>
auto TPluginStoredLibInfoExternal::CallExport(const char* AExportName, Args... AArgs) {
  // The note is a local, so it is in force from before the lookup until the guarded call returns;
  // for "PluginSetupInit" it reads "in its call PluginSetupInit".
  const TkqSignalNote note =
      CallNote(QStringLiteral("in its call %1").arg(QString::fromLatin1(AExportName)));
  return CallExportUnnoted<Proc>(AExportName, AArgs...);
}

TkqLibHandle TPluginStoredLibInfoExternal::DoPluginLoad() {
  // The note covers the load itself, so a fatal signal in the object's initialisation names this
  // plug-in.
  const TkqSignalNote note = CallNote(QStringLiteral("being loaded"));
  // LoadPluginObject also registers the loaded object by address and raises its open count, which
  // lets a later stray call from that object be traced back to this path name.
  return LoadPluginObject(PluginPathName());
}

void TPluginStoredLibInfoExternal::DoPluginUnload() {
  const TkqSignalNote note = CallNote(QStringLiteral("being unloaded"));
  // FreePluginObject lowers that count and forgets the object only after the loader no longer
  // holds it in memory.
  FreePluginObject(ActiveLoadedPluginHandle());
}

void TPluginStoredLibInfoExternal::DoPluginSetPropChoiceValueCount(const QString& APropName,
                                                                   int ACount) {
  // Property names go to the plug-in as 8-bit code-page strings, while counts go as plain ints.
  CallExport<TProcPluginSetPropChoiceValueCount>("PluginSetPropChoiceValueCount",
                                                 Ansi(APropName).constData(), ACount);
}

void TPluginStoredLibInfoExternal::DoPluginSetPropChoiceValue(const QString& APropName,
                                                              const QString& AChoiceID) {
  // Both Ansi temporaries live until the end of this statement, so both pointers stay valid for
  // the whole call.
  CallExport<TProcPluginSetPropChoiceValue>("PluginSetPropChoiceValue", Ansi(APropName).constData(),
                                            Ansi(AChoiceID).constData());
}

void TPluginStoredLibInfoExternal::DoPluginSetPropTextBoxValue(const QString& APropName,
                                                               const QString& ATextBoxID,
                                                               const QString& AValue) {
  // The names travel as 8-bit strings, while the value travels wide so that it keeps characters
  // the code page lacks.
  CallExport<TProcPluginSetPropTextBoxValue>("PluginSetPropTextBoxValue",
                                             Ansi(APropName).constData(),
                                             Ansi(ATextBoxID).constData(), Wide(AValue));
}

void TPluginStoredLibInfoExternal::DoPluginSetPropGridValueCount(const QString& APropName,
                                                                 int ACount) {
  CallExport<TProcPluginSetPropGridValueCount>("PluginSetPropGridValueCount",
                                               Ansi(APropName).constData(), ACount);
}

void TPluginStoredLibInfoExternal::DoPluginSetPropGridValue(const QString& APropName,
                                                            const QString& AColID, int ARowIdx,
                                                            const QString& AValue) {
  // The column id travels wide, holding only what the code page holds; empty is null.
  const QString colID = CodePageToStr(Ansi(AColID));
  // colID is a local, so Wide(colID) stays valid through the call. For example, an empty AColID
  // round-trips to an empty colID and reaches the plug-in as nullptr rather than as an empty
  // string.
  CallExport<TProcPluginSetPropGridValue>("PluginSetPropGridValue", Ansi(APropName).constData(),
                                          colID.isEmpty() ? nullptr : Wide(colID), ARowIdx,
                                          Wide(AValue));
}

void TPluginStoredLibInfoExternal::DoPluginSetPropFileValue(const QString& APropName,
                                                            const QString& APath) {
  CallExport<TProcPluginSetPropFileValue>("PluginSetPropFileValue", Ansi(APropName).constData(),
                                          Wide(APath));
}

const TPluginInfo* TPluginStoredLibInfoExternal::DoPluginReturnInfo() {
  // The pointer is returned just as the plug-in gave it, and the host info goes in by address.
  return CallExport<TProcPluginReturnInfo>("PluginReturnInfo", &PluginExeInfo);
}

void TPluginStoredLibInfoExternal::DoPluginSetupInit() {
  // Only setup init gets the whole callback table; the later steps get only the Defaults part or
  // Defaults.Batch.
  CallExport<TProcPluginSetupInit>("PluginSetupInit", &PluginExeInfo, &PluginExeCallBacks);
}

void TPluginStoredLibInfoExternal::DoPluginSetupPreEdit() {
  CallExport<TProcPluginSetupPreEdit>("PluginSetupPreEdit", &PluginExeInfo,
                                      &PluginExeCallBacks.Defaults);
}

void TPluginStoredLibInfoExternal::DoPluginSetupEdit() {
  CallExport<TProcPluginSetupEdit>("PluginSetupEdit", &PluginExeInfo,
                                   &PluginExeCallBacks.Defaults.Batch);
}

void TPluginStoredLibInfoExternal::DoPluginSetupWorkStart() {
  // The root batch path goes by address, between the host info and the batch defaults, as the
  // export's signature orders them.
  CallExport<TProcPluginSetupWorkStart>("PluginSetupWorkStart", &PluginExeInfo,
                                        PluginExeRootBatchPathAddress(),
                                        &PluginExeCallBacks.Defaults.Batch);
}

void TPluginStoredLibInfoExternal::DoPluginSetupWorkStartDone() {
  // This is the only setup export called with no arguments.
  CallExport<TProcPluginSetupWorkStartDone>("PluginSetupWorkStartDone");
}

void TPluginStoredLibInfoExternal::DoPluginSetupWorkEnd() {
  CallExport<TProcPluginSetupWorkEnd>("PluginSetupWorkEnd", &PluginExeInfo);
}

bool TPluginStoredLibInfoExternal::HoldsCode(const void* AAddress) const {
  // This makes no export call, so it has neither guard nor note; it only asks the loader whether
  // AAddress lies inside the loaded object.
  return LibHoldsAddress(ActiveLoadedPluginHandle(), AAddress);
}

void TPluginStoredLibInfoExternal::NP_WorkPath(
    const TPluginPassedReadInProps* APluginPassedReadInProps,
    TPluginPassedWriteOutProps* APluginPassedWriteOutProps) {
  // The worker's own note names the path.
  CallExportUnnoted<TProcPluginWorkPath>("PluginWorkPath", APluginPassedReadInProps,
                                         APluginPassedWriteOutProps);
}

void TPluginStoredLibInfoExternal::NP_VerifyPropTextBoxValue(
    const QString& APropName, const QString& ATextBoxID, const QString& APropValue,
    TProcExeHandleEditPropTextBoxErrorMsg* AExeCallBack) {
  // The error callback is passed through unchanged, so the plug-in reports a bad value by calling
  // back into the host.
  CallExport<TProcPluginVerifyPropTextBoxValue>(
      "PluginVerifyPropTextBoxValue", Ansi(APropName).constData(), Ansi(ATextBoxID).constData(),
      Wide(APropValue), AExeCallBack);
}

void TPluginStoredLibInfoExternal::NP_PrepareVerifyGridRow(const QString& APropName) {
  CallExport<TProcPluginPrepareVerifyGridRow>("PluginPrepareVerifyGridRow",
                                              Ansi(APropName).constData());
}

void TPluginStoredLibInfoExternal::NP_AddVerifyPropGridValue(const QString& APropName,
                                                             const QString& APropValue) {
  CallExport<TProcPluginAddVerifyPropGridValue>("PluginAddVerifyPropGridValue",
                                                Ansi(APropName).constData(), Wide(APropValue));
}

void TPluginStoredLibInfoExternal::NP_EndVerifyGridRow(
    const QString& APropName, TProcExeHandleEditPropGridErrorMsg* AExeCallBack) {
  // Only the end-of-row call gets the error callback; the prepare and add calls pass names and
  // values only.
  CallExport<TProcPluginEndVerifyGridRow>("PluginEndVerifyGridRow", Ansi(APropName).constData(),
                                          AExeCallBack);
}

void TPluginStoredLibInfoExternal::NP_VerifyPropFileValue(
    const QString& APropName, const QString& AFullFilePathName,
    TProcExeHandleEditPropFileErrorMsg* AExeCallBack) {
  // The full path travels wide, like the file value set through DoPluginSetPropFileValue.
  CallExport<TProcPluginVerifyPropFileValue>("PluginVerifyPropFileValue",
                                             Ansi(APropName).constData(), Wide(AFullFilePathName),
                                             AExeCallBack);
}
