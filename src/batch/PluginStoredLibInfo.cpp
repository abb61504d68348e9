// TPluginStoredLibInfo: counted loading, the protocol phases with the callbacks they open, the
// information copy, and the errors of missing entry points. The property operations are in
// PluginProperties.cpp.

#include "batch/PluginStoredLibInfo.h"

#include "batch/PluginBoundary.h"
#include "batch/PluginHostCallbacks.h"
#include "batch/PluginProperties.h"
#include "foundation/AppGlobals.h"
#include "foundation/Errors.h"
#include "foundation/Logging.h"
#include "foundation/StandardError.h"
#include "foundation/StringHelpers.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

// ---- TPluginStoredLibInfo ------------------------------------------------------------------

TPluginStoredLibInfo::TPluginStoredLibInfo() = default;

// The kinds' destructors unload; the base cannot, as its unloading is theirs.
TPluginStoredLibInfo::~TPluginStoredLibInfo() {
  // The record's path string dies with it, so PluginExeInfo must not go on pointing at that
  // string.
  ReleaseExeInfoPaths();
}

void TPluginStoredLibInfo::ReleaseExeInfoPaths() const {
  // The check compares pointers, not text: it clears the paths only when they point at this
  // record's own buffer, and leaves another record's paths alone.
  if (PluginExeInfo.PluginPathName == reinterpret_cast<const char16_t*>(FPluginPathName.utf16()))
    ClearPluginExeInfoPaths();
}

void TPluginStoredLibInfo::SetPluginPathName(const QString& AValue) {
  // This must come before the assignment, because the assignment can free the buffer that
  // PluginExeInfo points at.
  ReleaseExeInfoPaths();
  FPluginPathName = AValue;
  // For example, "/opt/p/a.so" gives PluginPath "/opt/p/".
  FPluginPath = ExtractFilePath(AValue);
}

bool TPluginStoredLibInfo::MayUnload() const {
  // Unloading is allowed only when caching is off and the plug-in's own scheme is
  // plsCanDynamicAsNeeded.
  return !FCachePlugins && FPluginInfoCopy.PluginLoadingScheme == plsCanDynamicAsNeeded;
}

void TPluginStoredLibInfo::UnloadNow() {
  // The handle and the count are cleared together, so the next LoadPlugin loads again and counts
  // from zero; any users still counted are dropped.
  DoPluginUnload();
  FActiveLoadedPluginHandle = 0;
  FLoadUsers = 0;
}

void TPluginStoredLibInfo::LoadPlugin() {
  std::lock_guard guard(FLoadLock);
  // When DoPluginLoad returns 0, no user is counted; UnloadPlugin then returns early, so a
  // TPluginUse pair stays balanced even though the load failed.
  if (!IsPluginLoaded()) FActiveLoadedPluginHandle = DoPluginLoad();
  if (IsPluginLoaded()) ++FLoadUsers;
}

void TPluginStoredLibInfo::UnloadPlugin() {
  std::lock_guard guard(FLoadLock);
  if (!IsPluginLoaded()) return;
  // The count never drops below zero, even when unload calls outnumber load calls.
  if (FLoadUsers > 0) --FLoadUsers;
  // With two users, the first UnloadPlugin only lowers the count from 2 to 1; the second lowers it
  // to 0 and unloads if MayUnload allows it.
  if (FLoadUsers == 0 && MayUnload()) UnloadNow();
}

void TPluginStoredLibInfo::ForceUnloadPlugin() {
  std::lock_guard guard(FLoadLock);
  if (IsPluginLoaded()) UnloadNow();
}

TkqSignalNote TPluginStoredLibInfo::CallNote(const QString& AWhat) const {
  // For AWhat "being loaded", the note reads: plugin "/p/a.so" was being loaded.
  return TkqSignalNote(FatalSignalNoteText(
      QStringLiteral("plugin \"%1\" was %2").arg(StrEscapeControlChars(FPluginPathName), AWhat)));
}

void TPluginStoredLibInfo::SetExeInfoPaths() const {
  SetPluginExeInfoPaths(FPluginPathName, FPluginPath);
}

namespace {

// Opens the discovery callbacks for ALib on the calling thread and closes them again, whatever
// happens.
class TInitPhase {
 public:
  explicit TInitPhase(TPluginStoredLibInfo* ALib) {
    // The current library is set before the callbacks open, and the destructor undoes both steps
    // in reverse order.
    SetPluginExeCurLib(ALib);
    SetExeInitHandlersAssigned(true);
  }
  ~TInitPhase() {
    SetExeInitHandlersAssigned(false);
    SetPluginExeCurLib(nullptr);
  }
  TInitPhase(const TInitPhase&) = delete;
  TInitPhase& operator=(const TInitPhase&) = delete;
};

// Opens the defaults callbacks of ALib's kinds on the calling thread and closes them again,
// whatever happens.
class TPreEditPhase {
 public:
  explicit TPreEditPhase(TPluginStoredLibInfo* ALib) : FLib(ALib) {
    SetPluginExeCurLib(ALib);
    FLib->SetExeHandlersAssigned(true);
  }
  ~TPreEditPhase() {
    FLib->SetExeHandlersAssigned(false);
    SetPluginExeCurLib(nullptr);
  }
  TPreEditPhase(const TPreEditPhase&) = delete;
  TPreEditPhase& operator=(const TPreEditPhase&) = delete;

 private:
  TPluginStoredLibInfo* FLib;
};

// Loads a plug-in for the life of the object (one use, see LoadPlugin).
class TPluginUse {
 public:
  explicit TPluginUse(TPluginStoredLibInfo* ALib) : FLib(ALib) { FLib->LoadPlugin(); }
  ~TPluginUse() { FLib->UnloadPlugin(); }
  TPluginUse(const TPluginUse&) = delete;
  TPluginUse& operator=(const TPluginUse&) = delete;

 private:
  TPluginStoredLibInfo* FLib;
};

}  // namespace

void LogPluginLeftOut(const TPluginStoredLibInfo& ALib, const Exception& AError,
                      const QString& APhase) {
  const QString failed =
      QStringLiteral("\"%1\" failed under %2.").arg(ALib.PluginPathName(), APhase);
  // The log block is written only when a program logger exists; the standard-error line, for
  // example: the plugin "/p/a.so" failed under loading. It was left out: <text>, is written in
  // every case.
  if (kqLoggingProgram) kqLoggingProgram->Log(&ALib, &AError, QString(), failed);
  WriteStandardErrorLine(
      QStringLiteral("the plugin %1 It was left out: %2").arg(failed, ExceptionText(AError)));
}

bool TPluginStoredLibInfo::SP_SetupInit() {
  // The phase is built outside the try block, so the discovery callbacks stay open until the
  // function returns, through the unload at the end of the try block and through the logging.
  TInitPhase phase(this);
  try {
    TPluginUse use(this);
    // LibLastError supplies the library error that explains why the plug-in could not be opened.
    if (!IsPluginLoaded()) throw EkqOperationNotPossible(LibLastError());
    // The host information names the plug-in from its first call on.
    SetExeInfoPaths();
    const TPluginInfo* info = DoPluginReturnInfo();
    // A plug-in that returns no information is treated as failed and is left out.
    if (!info) throw EkqReturnValueNotAssignedError(QStringLiteral("PluginReturnInfo"));
    // The copy has to come before DoPluginSetupInit, because the property table reads
    // FPluginInfoCopy.StrID by reference for the properties declared during set-up.
    CopyPluginInfo(*info);
    DoPluginSetupInit();
  } catch (const Exception& E) {
    LogPluginLeftOut(*this, E, QStringLiteral("loading"));
    return false;
  }
  return true;
}

void TPluginStoredLibInfo::SP_SetupPreEdit() {
  // Here the use is built before the phase, so the defaults callbacks close before the plug-in can
  // be unloaded.
  TPluginUse use(this);
  TPreEditPhase phase(this);
  SetExeInfoPaths();
  DoPluginSetupPreEdit();
}

void TPluginStoredLibInfo::SP_SetupEdit() {
  // Each phase points the host information at this plug-in again before its entry point runs.
  SetExeInfoPaths();
  DoPluginSetupEdit();
}

void TPluginStoredLibInfo::SP_SetupWorkStart() {
  SetExeInfoPaths();
  DoPluginSetupWorkStart();
}

void TPluginStoredLibInfo::SP_SetupWorkStartDone() {
  DoPluginSetupWorkStartDone();
}

void TPluginStoredLibInfo::SP_SetupWorkEnd() {
  SetExeInfoPaths();
  DoPluginSetupWorkEnd();
}

// The base class never claims an address.
bool TPluginStoredLibInfo::HoldsCode(const void*) const {
  return false;
}

void TPluginStoredLibInfo::SetExeHandlersAssigned(bool AAssigned) {
  // Every handler from pehSetPropChoiceValueCount through pehSetPropDefaultFileValue is closed
  // first, so this range must stay contiguous in the enum.
  for (int handler = pehSetPropChoiceValueCount; handler <= pehSetPropDefaultFileValue; ++handler)
    SetExeHandlerAssigned(TPluginExeHandler(handler), false);
  if (!AAssigned) return;
  // The flags are only ever set, so a kind seen earlier keeps its callbacks open.
  UpdateHasPropKinds();
  const auto open = [](std::initializer_list<TPluginExeHandler> AHandlers) {
    for (TPluginExeHandler handler : AHandlers) SetExeHandlerAssigned(handler, true);
  };
  // Single-choice and multiple-choice properties share the same two callbacks.
  if (FHasSingleChoice || FHasMultipleChoice)
    open({pehSetPropChoiceValueCount, pehAddPropChoiceValue});
  if (FHasTextBoxes) open({pehSetPropTextBoxValueCount, pehSetPropTextBoxValue});
  if (FHasGrid)
    open({pehSetPropGridColumnCount, pehAddPropGridColumn, pehSetPropDefaultGridValueCount,
          pehAddPropDefaultGridValue});
  if (FHasFile) open({pehSetPropDefaultFileValue});
}

void TPluginStoredLibInfo::UpdateHasPropKinds() {
  for (const auto& property : FProperties) {
    // Kinds not listed here leave every flag unchanged.
    switch (property->VisualPropType()) {
      case vtpChoiceSingle:
        FHasSingleChoice = true;
        break;
      case vtpChoiceMultiple:
        FHasMultipleChoice = true;
        break;
      case vptTextBoxes:
        FHasTextBoxes = true;
        break;
      case vptGrid:
        FHasGrid = true;
        break;
      case vptFile:
        FHasFile = true;
        break;
      case vptCustom:
        FHasCustom = true;
        break;
    }
  }
}

namespace {

QString InfoText(const char16_t* AText) {
  // A null pointer gives a null QString, which reads as empty.
  return AText ? QString::fromUtf16(AText) : QString();
}

}  // namespace

void TPluginStoredLibInfo::CopyPluginInfo(const TPluginInfo& AInfo) {
  FPluginInfoCopy.StrID = InfoText(AInfo.StrID);
  FPluginInfoCopy.Author = InfoText(AInfo.Author);
  FPluginInfoCopy.CopyRight = InfoText(AInfo.CopyRight);
  FPluginInfoCopy.PluginName = InfoText(AInfo.PluginName);
  FPluginInfoCopy.PluginDesc = InfoText(AInfo.PluginDesc);
  FPluginInfoCopy.HasCompany = InfoText(AInfo.HasCompany);
  FPluginInfoCopy.HasEmail = InfoText(AInfo.HasEmail);
  FPluginInfoCopy.HasUrl = InfoText(AInfo.HasUrl);
  FPluginInfoCopy.CanLaunchFilesSep = InfoText(AInfo.CanLaunchFilesSep);
  FPluginInfoCopy.CanLaunchFilesList = InfoText(AInfo.CanLaunchFilesList);
  FPluginInfoCopy.PluginLoadingScheme = AInfo.PluginLoadingScheme;
  FPluginInfoCopy.HasLogo = InfoText(AInfo.HasLogo);
  FPluginInfoCopy.SuggestedExts = InfoText(AInfo.SuggestedExts);
  FPluginInfoCopy.PluginVersion = InfoText(AInfo.PluginVersion);
  FPluginInfoCopy.InterfaceVersion = InfoText(AInfo.InterfaceVersion);
  FPluginInfoCopy.PluginCategory = AInfo.PluginCategory;
  FPluginInfoCopy.CanWorkCategory = AInfo.CanWorkCategory;
  FPluginInfoCopy.ReleaseState = AInfo.ReleaseState;
}

// ---- Errors --------------------------------------------------------------------------------

void* ResolvePluginExport(TkqLibHandle AModule, const QString& AExportName,
                          const QString& APluginPathName) {
  // The export is looked up anew on each call, so a module that has been reloaded is always asked
  // afresh.
  void* address = LibGetProc(AModule, AExportName);
  if (!address) RaisePluginHandlerUnassigned(0, AExportName, APluginPathName);
  return address;
}

void RaisePluginHandlerUnassigned(int AWho, const QString& AFunctionName,
                                  const QString& APathName) {
  // qBound clamps AWho, so for example 5 reads as "Plugin (external)" and -1 reads as
  // "Application".
  static const char* const Callers[] = {"Application", "Plugin (internal)", "Plugin (external)"};
  QString caller = QString::fromLatin1(Callers[qBound(0, AWho, 2)]);
  QString callee = AWho == 0 ? QStringLiteral("plugin") : QStringLiteral("application");
  // The path is attached to the plug-in side: to the callee when AWho is 0 and to the caller
  // otherwise; for example, AWho 0 gives: Application tryed to call function "PluginSetupInit" on
  // plugin: "/p/a.so" which handler is unassigned.
  if (!APathName.isEmpty())
    (AWho == 0 ? callee : caller) += QStringLiteral(": \"%1\"").arg(APathName);
  throw Exception(
      QStringLiteral("%1 tryed to call function \"%2\" on %3 which handler is unassigned")
          .arg(caller, AFunctionName, callee));
}
