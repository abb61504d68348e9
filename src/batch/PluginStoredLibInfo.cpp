#include "batch/PluginStoredLibInfo.h"

#include "batch/PluginBoundary.h"
#include "batch/PluginHostCallbacks.h"
#include "batch/PluginInternal.h"
#include "batch/PluginProperties.h"
#include "foundation/AppGlobals.h"
#include "foundation/Errors.h"
#include "foundation/Logging.h"
#include "localization/LanguageController.h"
#include "localization/NativeTextTable.h"
#include "rtl/CodePage.h"
#include "rtl/SysUtils.h"

// ---- TPluginStoredLibInfo ------------------------------------------------------------------

TPluginStoredLibInfo::TPluginStoredLibInfo() = default;

// The kinds' destructors unload; the base cannot, as its unloading is theirs.
TPluginStoredLibInfo::~TPluginStoredLibInfo() {
  ReleaseExeInfoPaths();
}

void TPluginStoredLibInfo::ReleaseExeInfoPaths() const {
  if (PluginExeInfo.PluginPathName == reinterpret_cast<const char16_t*>(FPluginPathName.utf16()))
    ClearPluginExeInfoPaths();
}

void TPluginStoredLibInfo::SetPluginPathName(const QString& AValue) {
  ReleaseExeInfoPaths();
  FPluginPathName = AValue;
  FPluginPath = ExtractFilePath(AValue);
}

bool TPluginStoredLibInfo::MayUnload() const {
  return !FCachePlugins && FPluginInfoCopy.PluginLoadingScheme == plsCanDynamicAsNeeded;
}

void TPluginStoredLibInfo::UnloadNow() {
  DoPluginUnload();
  FActiveLoadedPluginHandle = 0;
  FLoadUsers = 0;
}

void TPluginStoredLibInfo::LoadPlugin() {
  std::lock_guard guard(FLoadLock);
  if (!IsPluginLoaded()) FActiveLoadedPluginHandle = DoPluginLoad();
  if (IsPluginLoaded()) ++FLoadUsers;
}

void TPluginStoredLibInfo::UnloadPlugin() {
  std::lock_guard guard(FLoadLock);
  if (!IsPluginLoaded()) return;
  if (FLoadUsers > 0) --FLoadUsers;
  if (FLoadUsers == 0 && MayUnload()) UnloadNow();
}

void TPluginStoredLibInfo::ForceUnloadPlugin() {
  std::lock_guard guard(FLoadLock);
  if (IsPluginLoaded()) UnloadNow();
}

void TPluginStoredLibInfo::SetExeInfoPaths() const {
  SetPluginExeInfoPaths(FPluginPathName, FPluginPath);
}

namespace {

// Opens the discovery callbacks for ALib and closes them again, whatever happens.
class TInitPhase {
 public:
  explicit TInitPhase(TPluginStoredLibInfo* ALib) {
    PluginExeCurLib = ALib;
    SetExeInitHandlersAssigned(true);
  }
  ~TInitPhase() {
    SetExeInitHandlersAssigned(false);
    PluginExeCurLib = nullptr;
  }
  TInitPhase(const TInitPhase&) = delete;
  TInitPhase& operator=(const TInitPhase&) = delete;
};

// Opens the defaults callbacks of ALib's kinds and closes them again, whatever happens.
class TPreEditPhase {
 public:
  explicit TPreEditPhase(TPluginStoredLibInfo* ALib) : FLib(ALib) {
    PluginExeCurLib = ALib;
    FLib->SetExeHandlersAssigned(true);
  }
  ~TPreEditPhase() {
    FLib->SetExeHandlersAssigned(false);
    PluginExeCurLib = nullptr;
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

void LogLoadingFailure(const TPluginStoredLibInfo& ALib, const Exception& AError) {
  if (kqLoggingProgram)
    kqLoggingProgram->Log(
        &ALib, &AError, QString(),
        QStringLiteral("\"%1\" failed under loading.").arg(ALib.PluginPathName()));
}

}  // namespace

bool TPluginStoredLibInfo::SP_SetupInit() {
  TInitPhase phase(this);
  try {
    TPluginUse use(this);
    if (!IsPluginLoaded()) throw EkqOperationNotPossible(LibLastError());
    // The host information names the plug-in from its first call on.
    SetExeInfoPaths();
    const TPluginInfo* info = DoPluginReturnInfo();
    if (!info) throw EkqReturnValueNotAssignedError(QStringLiteral("PluginReturnInfo"));
    CopyPluginInfo(*info);
    DoPluginSetupInit();
  } catch (const Exception& E) {
    LogLoadingFailure(*this, E);
    return false;
  }
  return true;
}

void TPluginStoredLibInfo::SP_SetupPreEdit() {
  TPluginUse use(this);
  TPreEditPhase phase(this);
  SetExeInfoPaths();
  DoPluginSetupPreEdit();
}

void TPluginStoredLibInfo::SP_SetupEdit() {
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

void TPluginStoredLibInfo::SetExeHandlersAssigned(bool AAssigned) {
  for (int handler = pehSetPropChoiceValueCount; handler <= pehSetPropDefaultFileValue; ++handler)
    SetExeHandlerAssigned(TPluginExeHandler(handler), false);
  if (!AAssigned) return;
  UpdateHasPropKinds();
  const auto open = [](std::initializer_list<TPluginExeHandler> AHandlers) {
    for (TPluginExeHandler handler : AHandlers) SetExeHandlerAssigned(handler, true);
  };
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
  void* address = LibGetProc(AModule, AExportName);
  if (!address) RaisePluginHandlerUnassigned(0, AExportName, APluginPathName);
  return address;
}

void RaisePluginHandlerUnassigned(int AWho, const QString& AFunctionName,
                                  const QString& APathName) {
  static const char* const Callers[] = {"Application", "Plugin (internal)", "Plugin (external)"};
  QString caller = QString::fromLatin1(Callers[qBound(0, AWho, 2)]);
  QString callee = AWho == 0 ? QStringLiteral("plugin") : QStringLiteral("application");
  if (!APathName.isEmpty())
    (AWho == 0 ? callee : caller) += QStringLiteral(": \"%1\"").arg(APathName);
  throw Exception(
      QStringLiteral("%1 tryed to call function \"%2\" on %3 which handler is unassigned")
          .arg(caller, AFunctionName, callee));
}

// ---- TPluginStoredLibInfoInternal ----------------------------------------------------------

TPluginStoredLibInfoInternal::TPluginStoredLibInfoInternal() {
  FCachePlugins = true;
  FPluginAttributesSet = {paInternal, paOwnNorm};
}

TPluginStoredLibInfoInternal::~TPluginStoredLibInfoInternal() {
  ForceUnloadPlugin();
}

TkqLibHandle TPluginStoredLibInfoInternal::DoPluginLoad() {
  const TCollectionInternalPluginType* type =
      InternalPluginTypes ? InternalPluginTypes->GetItemByNameID(PluginShownName()) : nullptr;
  if (!type || !type->PluginClass())
    throw EkqPointerRefNotAssigned(
        QStringLiteral("No built-in plug-in is registered as \"%1\"").arg(PluginShownName()));
  FPluginInternalRef = type->PluginClass()();
  return 1;
}

void TPluginStoredLibInfoInternal::DoPluginUnload() {
  FPluginInternalRef.reset();
}

TPluginInternal& TPluginStoredLibInfoInternal::Plugin(const char* AFunctionName) const {
  if (!FPluginInternalRef)
    RaisePluginHandlerUnassigned(0, QString::fromLatin1(AFunctionName), PluginPathName());
  return *FPluginInternalRef;
}

void TPluginStoredLibInfoInternal::DoPluginSetPropChoiceValueCount(const QString& APropName,
                                                                   int ACount) {
  Plugin("PluginSetPropChoiceValueCount").PluginSetPropChoiceValueCount(APropName, ACount);
}

void TPluginStoredLibInfoInternal::DoPluginSetPropChoiceValue(const QString& APropName,
                                                              const QString& AChoiceID) {
  Plugin("PluginSetPropChoiceValue").PluginSetPropChoiceValue(APropName, AChoiceID);
}

void TPluginStoredLibInfoInternal::DoPluginSetPropTextBoxValue(const QString& APropName,
                                                               const QString& ATextBoxID,
                                                               const QString& AValue) {
  Plugin("PluginSetPropTextBoxValue").PluginSetPropTextBoxValue(APropName, ATextBoxID, AValue);
}

void TPluginStoredLibInfoInternal::DoPluginSetPropGridValueCount(const QString& APropName,
                                                                 int ACount) {
  Plugin("PluginSetPropGridValueCount").PluginSetPropGridValueCount(APropName, ACount);
}

void TPluginStoredLibInfoInternal::DoPluginSetPropGridValue(const QString& APropName,
                                                            const QString& AColID, int ARowIdx,
                                                            const QString& AValue) {
  Plugin("PluginSetPropGridValue").PluginSetPropGridValue(APropName, AColID, ARowIdx, AValue);
}

void TPluginStoredLibInfoInternal::DoPluginSetPropFileValue(const QString& APropName,
                                                            const QString& APath) {
  Plugin("PluginSetPropFileValue").PluginSetPropFileValue(APropName, APath);
}

const TPluginInfo* TPluginStoredLibInfoInternal::DoPluginReturnInfo() {
  return Plugin("PluginReturnInfo").PluginReturnInfo();
}

void TPluginStoredLibInfoInternal::DoPluginSetupInit() {
  Plugin("PluginSetupInit").PluginSetupInit();
}

void TPluginStoredLibInfoInternal::DoPluginSetupPreEdit() {
  Plugin("PluginSetupPreEdit").PluginSetupPreEdit();
}

void TPluginStoredLibInfoInternal::DoPluginSetupEdit() {
  Plugin("PluginSetupEdit").PluginSetupEdit();
}

void TPluginStoredLibInfoInternal::DoPluginSetupWorkStart() {
  Plugin("PluginSetupWorkStart").PluginSetupWorkStart();
}

void TPluginStoredLibInfoInternal::DoPluginSetupWorkStartDone() {
  Plugin("PluginSetupWorkStartDone").PluginSetupWorkStartDone();
}

void TPluginStoredLibInfoInternal::DoPluginSetupWorkEnd() {
  Plugin("PluginSetupWorkEnd").PluginSetupWorkEnd();
}

void TPluginStoredLibInfoInternal::NP_WorkPath(
    const TPluginPassedReadInProps* APluginPassedReadInProps,
    TPluginPassedWriteOutProps* APluginPassedWriteOutProps) {
  Plugin("PluginWorkPath").PluginWorkPath(APluginPassedReadInProps, APluginPassedWriteOutProps);
}

void TPluginStoredLibInfoInternal::NP_VerifyPropTextBoxValue(
    const QString& APropName, const QString& ATextBoxID, const QString& APropValue,
    TProcExeHandleEditPropTextBoxErrorMsg* AExeCallBack) {
  Plugin("PluginVerifyPropTextBoxValue")
      .PluginVerifyPropTextBoxValue(APropName, ATextBoxID, APropValue, AExeCallBack);
}

void TPluginStoredLibInfoInternal::NP_PrepareVerifyGridRow(const QString& APropName) {
  Plugin("PluginPrepareVerifyGridRow").PluginPrepareVerifyGridRow(APropName);
}

void TPluginStoredLibInfoInternal::NP_AddVerifyPropGridValue(const QString& APropName,
                                                             const QString& APropValue) {
  Plugin("PluginAddVerifyPropGridValue").PluginAddVerifyPropGridValue(APropName, APropValue);
}

void TPluginStoredLibInfoInternal::NP_EndVerifyGridRow(
    const QString& APropName, TProcExeHandleEditPropGridErrorMsg* AExeCallBack) {
  Plugin("PluginEndVerifyGridRow").PluginEndVerifyGridRow(APropName, AExeCallBack);
}

void TPluginStoredLibInfoInternal::NP_VerifyPropFileValue(
    const QString& APropName, const QString& AFullFilePathName,
    TProcExeHandleEditPropFileErrorMsg* AExeCallBack) {
  Plugin("PluginVerifyPropFileValue")
      .PluginVerifyPropFileValue(APropName, AFullFilePathName, AExeCallBack);
}

// ---- TPluginStoredLibInfoExternal ----------------------------------------------------------

namespace {

const char16_t* Wide(const QString& AText) {
  return reinterpret_cast<const char16_t*>(AText.utf16());
}

// An 8-bit argument: the text in the system code page, alive for the call.
QByteArray Ansi(const QString& AText) {
  return StrToCodePage(AText);
}

}  // namespace

TPluginStoredLibInfoExternal::TPluginStoredLibInfoExternal() {
  FPluginAttributesSet = {paExternal, paOtherNorm};
}

TPluginStoredLibInfoExternal::~TPluginStoredLibInfoExternal() {
  ForceUnloadPlugin();
}

template <typename Proc, typename... Args>
auto TPluginStoredLibInfoExternal::CallExport(const char* AExportName, Args... AArgs) {
  auto* proc = reinterpret_cast<Proc*>(ResolvePluginExport(
      ActiveLoadedPluginHandle(), QString::fromLatin1(AExportName), PluginPathName()));
  return GuardPluginExport([&] { return proc(AArgs...); });
}

TkqLibHandle TPluginStoredLibInfoExternal::DoPluginLoad() {
  return LibLoad(PluginPathName());
}

void TPluginStoredLibInfoExternal::DoPluginUnload() {
  LibFree(ActiveLoadedPluginHandle());
}

void TPluginStoredLibInfoExternal::DoPluginSetPropChoiceValueCount(const QString& APropName,
                                                                   int ACount) {
  CallExport<TProcPluginSetPropChoiceValueCount>("PluginSetPropChoiceValueCount",
                                                 Ansi(APropName).constData(), ACount);
}

void TPluginStoredLibInfoExternal::DoPluginSetPropChoiceValue(const QString& APropName,
                                                              const QString& AChoiceID) {
  CallExport<TProcPluginSetPropChoiceValue>("PluginSetPropChoiceValue", Ansi(APropName).constData(),
                                            Ansi(AChoiceID).constData());
}

void TPluginStoredLibInfoExternal::DoPluginSetPropTextBoxValue(const QString& APropName,
                                                               const QString& ATextBoxID,
                                                               const QString& AValue) {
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
  return CallExport<TProcPluginReturnInfo>("PluginReturnInfo", &PluginExeInfo);
}

void TPluginStoredLibInfoExternal::DoPluginSetupInit() {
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
  CallExport<TProcPluginSetupWorkStart>("PluginSetupWorkStart", &PluginExeInfo,
                                        &PluginExeRootBatchPath,
                                        &PluginExeCallBacks.Defaults.Batch);
}

void TPluginStoredLibInfoExternal::DoPluginSetupWorkStartDone() {
  CallExport<TProcPluginSetupWorkStartDone>("PluginSetupWorkStartDone");
}

void TPluginStoredLibInfoExternal::DoPluginSetupWorkEnd() {
  CallExport<TProcPluginSetupWorkEnd>("PluginSetupWorkEnd", &PluginExeInfo);
}

void TPluginStoredLibInfoExternal::NP_WorkPath(
    const TPluginPassedReadInProps* APluginPassedReadInProps,
    TPluginPassedWriteOutProps* APluginPassedWriteOutProps) {
  CallExport<TProcPluginWorkPath>("PluginWorkPath", APluginPassedReadInProps,
                                  APluginPassedWriteOutProps);
}

void TPluginStoredLibInfoExternal::NP_VerifyPropTextBoxValue(
    const QString& APropName, const QString& ATextBoxID, const QString& APropValue,
    TProcExeHandleEditPropTextBoxErrorMsg* AExeCallBack) {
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
  CallExport<TProcPluginEndVerifyGridRow>("PluginEndVerifyGridRow", Ansi(APropName).constData(),
                                          AExeCallBack);
}

void TPluginStoredLibInfoExternal::NP_VerifyPropFileValue(
    const QString& APropName, const QString& AFullFilePathName,
    TProcExeHandleEditPropFileErrorMsg* AExeCallBack) {
  CallExport<TProcPluginVerifyPropFileValue>("PluginVerifyPropFileValue",
                                             Ansi(APropName).constData(), Wide(AFullFilePathName),
                                             AExeCallBack);
}

// ---- Texts of the plug-in information page -------------------------------------------------

namespace {

const QString kPluginInfoSection = QStringLiteral("__MixedText__FrontMain");

constexpr TkqlgNativeText kPluginInfoTexts[] = {
    {u"ReleaseStateBuggy", u"Buggy"},
    {u"ReleaseStateUsable", u"Usable"},
    {u"ReleaseStateStable", u"Stable"},
    {u"ReleaseStateAlphaLC", u"alpha"},
    {u"ReleaseStateBetaLC", u"beta"},
    {u"ReleaseStateNotProdUseParts", u"Some parts not intended for production use"},
    {u"ReleaseStateNotProdUseAll", u"Not intended for production use"},
    {u"PluginCategoryMiscellaneous", u"Miscellaneous"},
    {u"PluginCategoryFileProcessing", u"File Processing"},
    {u"PluginCategoryOfficeRelated", u"Office Related"},
    {u"PluginCategoryMediaHandling", u"Media Handling"},
    {u"PluginCategoryWebDevelopment", u"Web Development"},
    {u"ConditionsRowIgnore", u"Conditions for a row to be ignored:"},
    {u"Never", u"Never"},
    {u"RowAllCellsEmpty", u"All cells in row are empty"},
    {u"WhenWhiteSpaceTrimmed", u"when trimmed for whitespaces (both ends of string in each cell)"},
    {u"RowAnyCellsEmpty", u"Any cells in row are empty"},
};

QString EnglishPluginInfoText(const QString& AKey) {
  for (const TkqlgNativeText& text : kPluginInfoTexts)
    if (AKey == QStringView(text.Key)) return QString::fromUtf16(text.Value);
  return QString();
}

// The text of the first of ABits set in AValue, empty when none is.
QString FirstBitText(quint32 AValue, std::initializer_list<std::pair<quint32, const char*>> ABits) {
  for (const auto& [bit, key] : ABits)
    if (AValue & bit) return PluginInfoText(QString::fromLatin1(key));
  return QString();
}

}  // namespace

QString PluginInfoText(const QString& AKey) {
  const QString english = EnglishPluginInfoText(AKey);
  TkqlgLanguageController* store = TkqlgLanguageController::GlobalDefault();
  return store ? store->Get_TransResStr(kqlgTransIDProgram, kPluginInfoSection, AKey, english, true)
               : english;
}

void SetNative_PluginInfoTexts(TkqlgLanguageController& AController, const QString& ATransID) {
  SetNative_Table(AController, ATransID, kPluginInfoSection, kPluginInfoTexts);
}

QString ReleaseStateToText(quint32 ReleaseState) {
  QString text = FirstBitText(ReleaseState, {{rsBuggy, "ReleaseStateBuggy"},
                                             {rsUsable, "ReleaseStateUsable"},
                                             {rsStable, "ReleaseStateStable"}});
  const QString maturity = FirstBitText(
      ReleaseState, {{rsAlpha, "ReleaseStateAlphaLC"}, {rsBeta, "ReleaseStateBetaLC"}});
  if (!maturity.isEmpty()) text += u' ' + maturity;
  text += u'.';
  const QString remark =
      FirstBitText(ReleaseState, {{rsNotProdUseParts, "ReleaseStateNotProdUseParts"},
                                  {rsNotProdUseAll, "ReleaseStateNotProdUseAll"}});
  if (!remark.isEmpty()) text += u' ' + remark;
  return text;
}

QString PluginCategoryToText(TPluginCategory PluginCategory, const QString& ACurrentText) {
  static const char* const Keys[] = {"PluginCategoryMiscellaneous", "PluginCategoryFileProcessing",
                                     "PluginCategoryOfficeRelated", "PluginCategoryMediaHandling",
                                     "PluginCategoryWebDevelopment"};
  if (PluginCategory > pcWebDevelopment) return ACurrentText;
  return PluginInfoText(QString::fromLatin1(Keys[PluginCategory]));
}
