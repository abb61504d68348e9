#pragma once

// TPluginStoredLibInfo: the host's record of one plug-in, its information copy and attributes.
// Loading is counted under the record's lock, so the main thread and the engine may share a record;
// the rest is not locked and the set-up phases run one at a time. The record owns its property
// table (PluginPropertyTable.h); the plug-in list owns the records.

#include <brindle/plugin.h>

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>

#include "batch/PluginPropertyTable.h"
#include "batch/SharedLibrary.h"
#include "foundation/ProcessSignals.h"
#include "rtl/Classes.h"

class Exception;
class TMemoryStream;
class TPluginInternal;
class TkqlgLanguageController;

// The host's copy of a plug-in's TPluginInfo; a null string reads as empty. CanMultiThreadWork
// is not kept. Empty and 0 before discovery.
struct TPluginInfoCopy {
  QString StrID;
  QString Author;
  QString CopyRight;
  QString PluginName;
  QString PluginDesc;
  QString HasCompany;
  QString HasEmail;
  QString HasUrl;
  QString CanLaunchFilesSep;
  QString CanLaunchFilesList;
  TPluginLoadingScheme PluginLoadingScheme = plsCanDynamicAsNeeded;
  QString HasLogo;
  QString SuggestedExts;
  QString PluginVersion;
  QString InterfaceVersion;
  TPluginCategory PluginCategory = pcMiscellaneous;
  quint32 CanWorkCategory = 0;
  quint32 ReleaseState = 0;
};

// The kind (internal or external) and origin of a plug-in.
enum TPluginAttributes : quint8 { paInternal, paExternal, paOwnNorm, paOwnDemo, paOtherNorm };

class TPluginAttributesSet {
 public:
  TPluginAttributesSet() = default;
  TPluginAttributesSet(std::initializer_list<TPluginAttributes> AAttributes) {
    for (TPluginAttributes attribute : AAttributes) FBits |= Bit(attribute);
  }
  bool Contains(TPluginAttributes AAttribute) const { return FBits & Bit(AAttribute); }
  bool operator==(const TPluginAttributesSet&) const = default;

 private:
  static quint8 Bit(TPluginAttributes AAttribute) { return quint8(1u << AAttribute); }
  quint8 FBits = 0;
};

// The host's record of one plug-in: its information, paths, declared properties and load state,
// and the calls of every protocol phase. Two kinds: TPluginStoredLibInfoInternal (a built-in
// object) and TPluginStoredLibInfoExternal (a shared object whose entry points are looked up by
// name before every call).
//
// Loading is counted: each LoadPlugin is matched by one UnloadPlugin, and a plug-in that may be
// unloaded is unloaded when the last user releases it, so the main thread and the engine can use
// one record at the same time. Built-ins and shared objects that keep themselves in memory stay
// loaded until ForceUnloadPlugin or the record's end.
class TPluginStoredLibInfo : public TObject {
 public:
  TPluginStoredLibInfo();
  ~TPluginStoredLibInfo() override;
  QString ClassName() const override { return QStringLiteral("TPluginStoredLibInfo"); }

  const TPluginInfoCopy& PluginInfoCopy() const { return FPluginInfoCopy; }
  TPluginAttributesSet PluginAttributesSet() const { return FPluginAttributesSet; }
  // The full path of the shared object, or the folder of a built-in; setting it also sets
  // PluginPath, its folder ending with "/".
  const QString& PluginPathName() const { return FPluginPathName; }
  void SetPluginPathName(const QString& AValue);
  const QString& PluginPath() const { return FPluginPath; }
  const QString& PluginShownName() const { return FPluginShownName; }
  void SetPluginShownName(const QString& AValue) { FPluginShownName = AValue; }
  // The declared properties, in declaration order, and their lookups.
  const TPluginPropertyTable& Properties() const { return FProperties; }
  TPluginPropertyTable& Properties() { return FProperties; }
  bool HasSingleChoice() const { return FHasSingleChoice; }
  bool HasMultipleChoice() const { return FHasMultipleChoice; }
  bool HasTextBoxes() const { return FHasTextBoxes; }
  bool HasGrid() const { return FHasGrid; }
  bool HasFile() const { return FHasFile; }
  bool HasCustom() const { return FHasCustom; }

  // ---- Load state ----
  // 0 while not loaded; 1 while a built-in's object exists; the module while a shared object is
  // open.
  TkqLibHandle ActiveLoadedPluginHandle() const { return FActiveLoadedPluginHandle; }
  bool IsPluginLoaded() const { return FActiveLoadedPluginHandle != 0; }
  // Loads the plug-in when it is not loaded (a shared object that cannot be opened stays
  // unloaded) and counts one more user.
  void LoadPlugin();
  // Counts one user less; when none is left and the plug-in may be unloaded (a shared object
  // with plsCanDynamicAsNeeded), unloads it.
  void UnloadPlugin();
  // Unloads whatever the users and the scheme say.
  void ForceUnloadPlugin();

  // ---- Phases ----
  // Discovery: loads the plug-in, copies its information and lets it declare its properties
  // (the two discovery callbacks are open meanwhile). Every Exception is written to the program
  // log and gives False.
  bool SP_SetupInit();
  // Defaults: loads the plug-in and lets it write its defaults through the callbacks of the kinds
  // it declared; its exceptions go to the caller.
  void SP_SetupPreEdit();
  // The caller has loaded the plug-in for these.
  void SP_SetupEdit();
  void SP_SetupWorkStart();
  void SP_SetupWorkStartDone();
  void SP_SetupWorkEnd();

  // Closes the nine defaults callbacks; with AAssigned sets the kind flags from the declared
  // properties and opens the defaults callbacks of those kinds.
  void SetExeHandlersAssigned(bool AAssigned);
  // Sets (never clears) the Has... flags from the declared properties' kinds.
  void UpdateHasPropKinds();
  void CopyPluginInfo(const TPluginInfo& AInfo);

  // The plug-in's setter calls of the work start, between SP_SetupWorkStart and
  // SP_SetupWorkStartDone; SetPluginWorkData (PluginWorkData.h) makes them from a batch stream.
  virtual void DoPluginSetPropChoiceValueCount(const QString& APropName, int ACount) = 0;
  virtual void DoPluginSetPropChoiceValue(const QString& APropName, const QString& AChoiceID) = 0;
  virtual void DoPluginSetPropTextBoxValue(const QString& APropName, const QString& ATextBoxID,
                                           const QString& AValue) = 0;
  virtual void DoPluginSetPropGridValueCount(const QString& APropName, int ACount) = 0;
  virtual void DoPluginSetPropGridValue(const QString& APropName, const QString& AColID,
                                        int ARowIdx, const QString& AValue) = 0;
  virtual void DoPluginSetPropFileValue(const QString& APropName, const QString& APath) = 0;

  // Whether the code at AAddress belongs to the loaded plug-in: a shared object's own code; never
  // for a built-in. Any thread, while the plug-in stays loaded.
  virtual bool HoldsCode(const void* AAddress) const;

  // ---- Entry points used outside the phases ----
  virtual void NP_WorkPath(const TPluginPassedReadInProps* APluginPassedReadInProps,
                           TPluginPassedWriteOutProps* APluginPassedWriteOutProps) = 0;
  virtual void NP_VerifyPropTextBoxValue(const QString& APropName, const QString& ATextBoxID,
                                         const QString& APropValue,
                                         TProcExeHandleEditPropTextBoxErrorMsg* AExeCallBack) = 0;
  virtual void NP_PrepareVerifyGridRow(const QString& APropName) = 0;
  virtual void NP_AddVerifyPropGridValue(const QString& APropName, const QString& APropValue) = 0;
  virtual void NP_EndVerifyGridRow(const QString& APropName,
                                   TProcExeHandleEditPropGridErrorMsg* AExeCallBack) = 0;
  virtual void NP_VerifyPropFileValue(const QString& APropName, const QString& AFullFilePathName,
                                      TProcExeHandleEditPropFileErrorMsg* AExeCallBack) = 0;

 protected:
  // Brings the plug-in into memory; returns the handle, 0 when it cannot.
  virtual TkqLibHandle DoPluginLoad() = 0;
  virtual void DoPluginUnload() = 0;
  virtual const TPluginInfo* DoPluginReturnInfo() = 0;
  virtual void DoPluginSetupInit() = 0;
  virtual void DoPluginSetupPreEdit() = 0;
  virtual void DoPluginSetupEdit() = 0;
  virtual void DoPluginSetupWorkStart() = 0;
  virtual void DoPluginSetupWorkStartDone() = 0;
  virtual void DoPluginSetupWorkEnd() = 0;

  // The fatal-signal note of a call: names the plug-in by PluginPathName and says what it was
  // doing ("being loaded", "in its call PluginSetupInit") should the process die meanwhile.
  TkqSignalNote CallNote(const QString& AWhat) const;

  // Kind constructors set these.
  TPluginAttributesSet FPluginAttributesSet;
  bool FCachePlugins = false;

 private:
  bool MayUnload() const;
  void UnloadNow();
  void SetExeInfoPaths() const;
  // Points PluginExeInfo away from this record's strings when it points at them.
  void ReleaseExeInfoPaths() const;

  TPluginInfoCopy FPluginInfoCopy;
  std::mutex FLoadLock;
  int FLoadUsers = 0;
  std::atomic<TkqLibHandle> FActiveLoadedPluginHandle{0};
  QString FPluginPath;
  QString FPluginPathName;
  QString FPluginShownName;
  TPluginPropertyTable FProperties{FPluginPathName, FPluginInfoCopy.StrID};
  bool FHasSingleChoice = false;
  bool FHasMultipleChoice = false;
  bool FHasTextBoxes = false;
  bool FHasGrid = false;
  bool FHasFile = false;
  bool FHasCustom = false;
};

// Says that ALib failed under APhase ("loading", "writing its defaults") with AError and is left
// out: a block in the program log and a line on standard error.
void LogPluginLeftOut(const TPluginStoredLibInfo& ALib, const Exception& AError,
                      const QString& APhase);

// The address of a plug-in's entry point; a missing one raises RaisePluginHandlerUnassigned(0,
// AExportName, APluginPathName). Looked up before every call, never cached.
void* ResolvePluginExport(TkqLibHandle AModule, const QString& AExportName,
                          const QString& APluginPathName);

// Raises Exception "<caller> tryed to call function \"<AFunctionName>\" on <callee> which handler
// is unassigned". AWho 0: "Application" calls "plugin"; 1: "Plugin (internal)" calls
// "application"; 2: "Plugin (external)" calls "application". A non-empty APathName follows the
// plug-in side as ": \"<APathName>\"".
[[noreturn]] void RaisePluginHandlerUnassigned(int AWho, const QString& AFunctionName,
                                               const QString& APathName);
