// TkqDataModuleWindows: managed windows, their placement and state, the language switch, the
// message boxes and the restore request.

#include "framework/windows/DataModuleWindows.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <chrono>
#include <memory>

#include "controls/FormPlacement.h"
#include "foundation/AppGlobals.h"
#include "foundation/Errors.h"
#include "foundation/Files.h"
#include "framework/DataModuleGenericStruct.h"
#include "framework/GenericShared.h"
#include "framework/SharedProgramOptions.h"
#include "framework/TranslationFiles.h"
#include "framework/windows/FormFrontBase.h"
#include "framework/windows/LanguageAssistantApplication.h"
#include "framework/windows/LanguageCompositeAll.h"
#include "localization/LanguageController.h"
#include "rtl/Exception.h"
#include "rtl/RegularFiles.h"

namespace {

// Section of the shared translation file under which the module's reading order is saved and
// loaded.
const QString kSectionModule = QStringLiteral("__Module");
// How long the windows that open at start wait for the window manager to place the front window:
// one that keeps it out of sight (on another desktop, say) may never do so.
constexpr std::chrono::seconds kFrontFormPlacedWaitAtMost{10};

// Closes the window a reference holds, if any, and lets it go.
void CloseReferenced(PkqFormGenericStruct ARef) {
  // A reference already cleared, or never filled, is skipped.
  if (!*ARef) return;
  (*ARef)->close();
  // Pending events run right after the close, so it takes effect before the caller moves on to the
  // next reference.
  ProcessMessages();
}

}  // namespace

TkqDataModuleWindows::TkqDataModuleWindows(TkqDataModuleGenericStruct& AModule) : FModule(AModule) {
  // The module reaches the windows only through this layer. The destructor removes it again only
  // while it is still the installed one.
  FModule.SetWindowLayer(this);
  FModule.SetAppRestoreHandler([this] { RestoreInstance(); });
  // Closing the last window does not end the event loop. Ending is left to FormBeingFreed, which
  // calls AppTerminate when the main window goes.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  // Every window and the about box's logo show it.
  QGuiApplication::setWindowIcon(TkqFormFrontBase::ProgramIcon());
  // With the hide switch no presenter is registered. FPresenterRegistered records this, so the
  // destructor unregisters only what was registered here.
  if (!TkqDataModuleGenericStruct::AppParamsHaveHide(TkqDataModuleGenericStruct::AppParams())) {
    MessageDlgPresenter_Register(&FPresenter);
    FPresenterRegistered = true;
  }
}

TkqDataModuleWindows::~TkqDataModuleWindows() {
  if (FPresenterRegistered) MessageDlgPresenter_Register(nullptr);
  // Another layer has been installed since: its layer and restore handler are left in place.
  if (FModule.WindowLayer() != this) return;
  FModule.SetWindowLayer(nullptr);
  FModule.SetAppRestoreHandler({});
}

TkqlgLanguageCompositeAll& TkqDataModuleWindows::LanguageComposite() {
  // Built on first use over the module's composite, so a module without one raises only once
  // language features are asked for.
  if (!FLanguageComposite) {
    TkqlgLanguageComposite* composite = FModule.LanguageCompositeRef();
    if (!composite) throw EkqPointerRefNotAssigned();
    FLanguageComposite = std::make_unique<TkqlgLanguageCompositeAll>(*composite);
  }
  return *FLanguageComposite;
}

// ---- References -----------------------------------------------------------------------------

TkqDynFormRefs TkqDataModuleWindows::GetFormPointerToRefs_All() {
  return TkqDynFormRefs{&FFormFront, &FFormAbout, &FFormTipOfDay, &FFormCheckUpdates,
                        &FFormCheckHelp} +
         GetFormPointerToRefs_Extra();
}

// ---- Creating and showing -------------------------------------------------------------------

TkqFormGenericStruct* TkqDataModuleWindows::MakeForm(const TkqFormGenericStructClass& AClass,
                                                     void* AInitData, bool AAsMain) {
  // Reset runs on every exit, a throw from Create included. So the creation data and the
  // main-window flag apply to this one window and never carry over to the next.
  struct Reset {
    TkqDataModuleWindows& Windows;
    ~Reset() {
      Windows.FFormCreateInitData = nullptr;
      kqGenericShared.NextFormIsMain = false;
    }
  } reset{*this};
  // Set before Create, so the window being built can read them through FormCreateInitData and
  // kqGenericShared.NextFormIsMain.
  FFormCreateInitData = AInitData;
  kqGenericShared.NextFormIsMain = AAsMain;
  return TkqFormGenericStruct::Create(AClass);
}

void TkqDataModuleWindows::CreateFormNormal(PkqFormGenericStruct AForm,
                                            const TkqFormGenericStructClass& AClass,
                                            void* AInitData, bool AShow, bool AModal) {
  // An existing window is neither replaced nor shown again, and an empty class makes nothing.
  if (*AForm || !AClass) return;
  *AForm = MakeForm(AClass, AInitData, false);
  ShowFormGeneric(**AForm, true, AShow, AModal);
}

void TkqDataModuleWindows::CreateFormAsMain(PkqFormGenericStruct AForm,
                                            const TkqFormGenericStructClass& AClass,
                                            void* AInitData) {
  // Unlike CreateFormNormal, an existing window is still shown again (hidden first). FMainForm is
  // set only when the window is made here.
  if (!*AForm && AClass) {
    *AForm = MakeForm(AClass, AInitData, true);
    FMainForm = *AForm;
  }
  if (*AForm) ShowFormGeneric(**AForm, true, true, false);
}

void TkqDataModuleWindows::ShowFormGeneric(TkqFormGenericStruct& AForm, bool AHideFirst, bool AShow,
                                           bool AModal) {
  // With AHideFirst, a visible window is hidden, so it is shown again only after the placement and
  // state below are applied.
  if (AForm.isVisible() && AHideFirst) AForm.hide();
  TryLoadFormStates(AForm);
  TryLoadMiscGUI(AForm);
  AForm.UpdateVisuals();
  // Placement, state and visuals are applied even to a window that stays hidden.
  if (FModule.AppParam_HideAppGUI() || !AShow) return;
  if (AModal)
    AForm.ShowModal();
  else
    AForm.show();
}

void TkqDataModuleWindows::TryLoadFormStates(TkqFormGenericStruct& AForm) {
  // Without an options path the window keeps the placement it was built with.
  if (!kqAppFormsIniPath.isEmpty()) LoadFormPlacement(kqAppFormsIniPath, AForm.objectName(), AForm);
}

void TkqDataModuleWindows::TryLoadMiscGUI(TkqFormGenericStruct& AForm) {
  if (!kqAppFormsIniPath.isEmpty()) AForm.LoadMiscGUI(kqAppFormsIniPath);
}

void TkqDataModuleWindows::TrySaveFormStates(TkqFormGenericStruct& AForm) {
  const TkqSharedProgramOptions* options = FModule.ProgramOptionsRef();
  // Nothing is saved without an options object or with the option off.
  if (!options || !options->SaveWindowsSetup()) return;
  try {
    SaveFormPlacement(kqAppFormsIniPath, AForm.objectName(), AForm);
  } catch (const Exception& E) {
    FModule.HandleErrorException(&AForm, E);
  }
}

void TkqDataModuleWindows::TrySaveMiscGUI(TkqFormGenericStruct& AForm) {
  const TkqSharedProgramOptions* options = FModule.ProgramOptionsRef();
  if (options && options->SaveMiscSetup()) AForm.SaveMiscGUI(kqAppFormsIniPath);
}

TkqDynFormRefs TkqDataModuleWindows::FrameworkRefs() {
  return {&FFormFront, &FFormTipOfDay, &FFormCheckUpdates, &FFormCheckHelp, &FFormAbout};
}

void TkqDataModuleWindows::FormBeingFreed(TkqFormGenericStruct* AForm) {
  if (!AForm) return;
  // For a window other than the main one, every framework reference to it is cleared, but only the
  // first extra reference that holds it.
  if (AForm != FMainForm) {
    for (PkqFormGenericStruct ref : FrameworkRefs())
      if (*ref == AForm) *ref = nullptr;
    for (PkqFormGenericStruct ref : GetFormPointerToRefs_Extra())
      if (*ref == AForm) {
        *ref = nullptr;
        break;
      }
    return;
  }
  // Set before the others close. Since FMainForm is now null, a repeated call for the old main
  // window takes the branch above and cannot start the shutdown twice.
  FIsClosingMainForm = true;
  FMainForm = nullptr;
  // The front window is usually the main one; clearing its reference here makes CloseReferenced
  // skip the window already going.
  if (FFormFront == AForm) FFormFront = nullptr;
  for (PkqFormGenericStruct ref : FrameworkRefs()) CloseReferenced(ref);
  for (PkqFormGenericStruct ref : GetFormPointerToRefs_Extra()) CloseReferenced(ref);
  // The program ends with its main window.
  FModule.AppTerminate();
}

void TkqDataModuleWindows::AllFormsUpdateVisuals() {
  for (PkqFormGenericStruct ref : GetFormPointerToRefs_All())
    if (*ref) (*ref)->UpdateVisuals();
}

bool TkqDataModuleWindows::CloseSubForms() {
  for (PkqFormGenericStruct ref : GetFormPointerToRefs_All()) {
    // The main window and empty references are skipped.
    if (!*ref || *ref == FMainForm) continue;
    // The first window that refuses to close stops the loop. Later windows stay open and the
    // caller gets false.
    if (!(*ref)->close()) return false;
    ProcessMessages();
  }
  return true;
}

void TkqDataModuleWindows::CloseAllForms() {
  // Only the main window is closed; its FormBeingFreed closes the rest and ends the program.
  if (FMainForm) FMainForm->close();
  ProcessMessages();
}

void TkqDataModuleWindows::CreateFormAbout_AfterAppRun() {
  // Only the about box gets creation data, which the program fills beforehand through
  // FormAbout_InitData.
  CreateFormNormal(&FFormAbout, FFormAboutClass, &FFormAbout_InitData, true, FModalFormDefault);
}

void TkqDataModuleWindows::CreateFormTipOfDay_AfterAppRun() {
  CreateFormNormal(&FFormTipOfDay, FFormTipOfDayClass, nullptr, true, FModalFormDefault);
}

void TkqDataModuleWindows::CreateFormCheckUpdates_AfterAppRun() {
  CreateFormNormal(&FFormCheckUpdates, FFormCheckUpdatesClass, nullptr, true, FModalFormDefault);
}

void TkqDataModuleWindows::CreateFormCheckHelp_AfterAppRun() {
  CreateFormNormal(&FFormCheckHelp, FFormCheckHelpClass, nullptr, true, FModalFormDefault);
}

// ---- Language -------------------------------------------------------------------------------

void TkqDataModuleWindows::LanguageCulture_ChooseNew(const QString& ANew, bool AForceClearCache) {
  // ANew is first matched to a known language id. That id, not ANew, is configured and stored in
  // the options.
  TkqlgLanguageController& core = *LanguageComposite().Core();
  const QString id = core.Get_Language_Match(ANew);
  core.Config_Language_Primary(id, AForceClearCache);
  FModule.LanguageCulture_LoadCurrent_GUI();
  if (TkqSharedProgramOptions* options = FModule.ProgramOptionsRef())
    options->SetLanguageCulture(id);
  // Each open window reloads its texts before its visuals, so the screen rule sees the new texts.
  for (PkqFormGenericStruct ref : GetFormPointerToRefs_All()) {
    if (!*ref) continue;
    (*ref)->LanguageCulture_LoadCurrent_GUI();
    (*ref)->UpdateVisuals();
  }
}

void TkqDataModuleWindows::LanguageCulture_SetNativeOnce_GUI() {
  LanguageComposite().Application()->Save_Trans_BiDiMode(kqlgTransIDShared, kSectionModule);
}

void TkqDataModuleWindows::LanguageCulture_LoadCurrent_GUI() {
  LanguageComposite().Application()->Load_Trans_BiDiMode(kqlgTransIDShared, kSectionModule);
}

// ---- The data module's window steps ---------------------------------------------------------

namespace {

// Written as the native language's display file.
const QString kNativeDisplayName = QStringLiteral("English");

}  // namespace

bool TkqDataModuleWindows::WriteNativeTranslationFiles() {
  // The front window's class is left null when the front window already exists, so it is not built
  // a second time.
  QList<std::pair<TkqFormGenericStructClass, void*>> classes = {
      {FFormFront ? nullptr : FFormFrontClass, nullptr},
      {FFormAboutClass, &FFormAbout_InitData},
      {FFormTipOfDayClass, nullptr},
      {FFormCheckUpdatesClass, nullptr},
      {FFormCheckHelpClass, nullptr}};
  // Each window below is held only by a temporary unique_ptr and deleted at the end of that
  // statement, never shown. A null class is skipped.
  for (const TkqFormGenericStructClass& extra : NativeTextFormClasses_Extra())
    classes.append({extra, nullptr});
  // A window registers its texts as it is made; deleted unshown, it leaves its placement alone.
  for (const auto& [formClass, initData] : classes)
    if (formClass) std::unique_ptr<TkqFormGenericStruct>(MakeForm(formClass, initData, false));
  // Parts that no window builds register their texts here, before the store is flushed.
  LanguageCulture_SetNativeOnce_Extra();

  TkqlgLanguageController& core = *LanguageComposite().Core();
  const QString native = core.LanID_Native_CompiledConcept();
  // For the native language, each of the three translation files is ensured in the cache, keyed as
  // the native id, "|", the file id.
  for (const QString& file : {kqlgTransIDProgram, kqlgTransIDShared, kqlgTransIDGeneral})
    core.EnsureCacheTrans(native + u'|' + file, lgotSet);
  // The flush result is held and combined afterwards. ReplaceRegularFile is evaluated first, so
  // the display file is written even when the flush failed.
  const bool written = core.FlushCacheNative();
  // Replaced like the text files, never truncated: a copy that starts meanwhile reads a whole one.
  return ReplaceRegularFile(TransNativeFiles(kqAppDirTrans).constLast(),
                            kNativeDisplayName.toUtf8(), true) &&
         written;
}

void TkqDataModuleWindows::EnsureNativeTranslationFiles() {
  // Only presence is checked; files that exist are not rewritten here.
  if (!TransNativeFilesPresent(kqAppDirTrans)) WriteNativeTranslationFiles();
}

void TkqDataModuleWindows::CreateFormFront_BeforeAppRun() {
  // A hidden run shows no window, so it builds none.
  if (FModule.AppParam_HideAppGUI()) return;
  // When the program already made another main window, the front window becomes an ordinary one.
  // Otherwise it becomes the main window, and closing it ends the program.
  if (FMainForm)
    CreateFormNormal(&FFormFront, FFormFrontClass, nullptr, true, FModalFormDefault);
  else
    CreateFormAsMain(&FFormFront, FFormFrontClass, nullptr);
}

void TkqDataModuleWindows::AfterAppRun_FrontForm() {
  // Nothing without a front window, as in a hidden run.
  if (FFormFront) FFormFront->OwnCreatePostDelayed();
}

bool TkqDataModuleWindows::FormFrontIsFrontBase() const {
  // Also false when no front window exists.
  return qobject_cast<const TkqFormFrontBase*>(FFormFront) != nullptr;
}

void TkqDataModuleWindows::CreateFormCheckUpdates_BeforeAppRun() {
  OpenOnceFrontFormPlaced(&FFormCheckUpdates, FFormCheckUpdatesClass);
}

void TkqDataModuleWindows::CreateFormTipOfDay_BeforeAppRun() {
  OpenOnceFrontFormPlaced(&FFormTipOfDay, FFormTipOfDayClass);
}

void TkqDataModuleWindows::OpenOnceFrontFormPlaced(PkqFormGenericStruct AForm,
                                                   const TkqFormGenericStructClass& AClass) {
  // AppTerminated is checked when open runs, not when it is scheduled, so a window due after the
  // wait is dropped if ending began meanwhile. It always opens non-modal.
  auto open = [this, AForm, AClass] {
    if (!FModule.AppTerminated()) CreateFormNormal(AForm, AClass, nullptr, true, false);
  };
  // Without a front window (a hidden run, or no front class), it opens at once.
  if (FFormFront)
    WhenPlaced(*FFormFront, kFrontFormPlacedWaitAtMost, std::move(open));
  else
    open();
}

void TkqDataModuleWindows::RestoreInstance() {
  // Only a front window of type TkqFormFrontBase can be brought back from the taskbar or tray.
  // With any other window the request does nothing.
  auto* front = qobject_cast<TkqFormFrontBase*>(FFormFront);
  if (!front) return;
  front->TaskAndTray_BringBack();
  front->raise();
  front->activateWindow();
}
