#pragma once

// TkqDataModuleWindows: the window half of the framework data module. It creates, shows and
// forgets the program's windows, applies and saves their placement and extra state, switches
// their language, shows the message dialogs and brings the program to the front. Main thread
// only. It refers to the data module, which outlives it; the application owns the windows
// (they free themselves when closed); it owns the GUI assistants and the message presenter.

#include <QObject>
#include <memory>
#include <utility>

#include "framework/WindowLayer.h"
#include "framework/windows/FormGenericStruct.h"
#include "framework/windows/MessagePresenter.h"

class TStringList;
class TkqDataModuleGenericStruct;
class TkqlgLanguageCompositeAll;

// A managed reference: the variable that holds a window, or nullptr.
using PkqFormGenericStruct = TkqFormGenericStruct**;
using TkqDynFormRefs = QList<PkqFormGenericStruct>;

// The about box's creation data: extra rows of its data page.
struct TkqFormAbout_InitData {
  QString DataGridStrSep;                           // the cell separator of the rows
  const QStringList* DataGridStrListRef = nullptr;  // the rows; not owned
};

class TkqDataModuleWindows : public QObject, public TkqWindowLayer {
  Q_OBJECT

 public:
  // Installs itself on AModule, with RestoreInstance as its restore handler, and makes the
  // program's icon the application's; unless the command line asks to hide, message dialogs
  // are shown as message boxes from now on.
  explicit TkqDataModuleWindows(TkqDataModuleGenericStruct& AModule);
  ~TkqDataModuleWindows() override;

  TkqDataModuleGenericStruct& Module() const { return FModule; }
  // The store with every assistant; raises EkqPointerRefNotAssigned while the module has no
  // language composite.
  TkqlgLanguageCompositeAll& LanguageComposite();

  // --- Window classes and references ---

  // An empty class: that window is not available, its openers do nothing.
  void SetFormFrontClass(TkqFormGenericStructClass AClass) { FFormFrontClass = std::move(AClass); }
  void SetFormAboutClass(TkqFormGenericStructClass AClass) { FFormAboutClass = std::move(AClass); }
  void SetFormTipOfDayClass(TkqFormGenericStructClass AClass) {
    FFormTipOfDayClass = std::move(AClass);
  }
  void SetFormCheckUpdatesClass(TkqFormGenericStructClass AClass) {
    FFormCheckUpdatesClass = std::move(AClass);
  }
  void SetFormCheckHelpClass(TkqFormGenericStructClass AClass) {
    FFormCheckHelpClass = std::move(AClass);
  }
  TkqFormAbout_InitData& FormAbout_InitData() { return FFormAbout_InitData; }

  TkqFormGenericStruct*& FormFrontRef() { return FFormFront; }
  TkqFormGenericStruct* FormFront() const { return FFormFront; }
  TkqFormGenericStruct* FormAbout() const { return FFormAbout; }
  TkqFormGenericStruct* FormTipOfDay() const { return FFormTipOfDay; }
  TkqFormGenericStruct* FormCheckUpdates() const { return FFormCheckUpdates; }
  TkqFormGenericStruct* FormCheckHelp() const { return FFormCheckHelp; }
  // The application's main window, while it exists.
  TkqFormGenericStruct* MainForm() const { return FMainForm; }

  // Front, about, tip of the day, update history, help, then the extra references.
  TkqDynFormRefs GetFormPointerToRefs_All();
  // The program's own windows (none here).
  virtual TkqDynFormRefs GetFormPointerToRefs_Extra() { return {}; }
  // The program's window classes whose texts belong in the native files, beside the
  // framework's, and the texts of its parts that no window builds at start.
  virtual QList<TkqFormGenericStructClass> NativeTextFormClasses_Extra() { return {}; }
  virtual void LanguageCulture_SetNativeOnce_Extra() {}

  // The creation data of the window being created; nullptr otherwise.
  void* FormCreateInitData() const { return FFormCreateInitData; }
  bool ModalFormDefault() const { return FModalFormDefault; }
  bool IsClosingMainForm() const { return FIsClosingMainForm; }

  // --- Creating and showing ---

  // Nothing when *AForm holds a window; else makes one of AClass with AInitData as creation
  // data into *AForm and shows it (ShowFormGeneric).
  void CreateFormNormal(PkqFormGenericStruct AForm, const TkqFormGenericStructClass& AClass,
                        void* AInitData, bool AShow, bool AModal);
  // Makes the application's main window into *AForm when it is empty, then shows it.
  void CreateFormAsMain(PkqFormGenericStruct AForm, const TkqFormGenericStructClass& AClass,
                        void* AInitData);
  // Placement and extra state applied, the screen rule, then shown (modally when AModal)
  // unless hidden: with AShow false or the hide switch the window is never shown.
  void ShowFormGeneric(TkqFormGenericStruct& AForm, bool AHideFirst, bool AShow, bool AModal);
  virtual void TryLoadFormStates(TkqFormGenericStruct& AForm);
  virtual void TryLoadMiscGUI(TkqFormGenericStruct& AForm);
  // With the options' SaveWindowsSetup (SaveMiscSetup): the placement (extra state) into
  // the options file. A failure goes to the error handler.
  virtual void TrySaveFormStates(TkqFormGenericStruct& AForm);
  virtual void TrySaveMiscGUI(TkqFormGenericStruct& AForm);
  // A window goes: its references are cleared. The main window first closes every other
  // managed window and then ends the program.
  virtual void FormBeingFreed(TkqFormGenericStruct* AForm);
  // The screen rule of every open managed window.
  virtual void AllFormsUpdateVisuals();
  // Asks every open managed window but the main one to close; False when one stays open (the
  // user kept it, answering its own question with Cancel).
  bool CloseSubForms();

  // The framework windows opened from the menus (modal by ModalFormDefault).
  void CreateFormAbout_AfterAppRun();
  void CreateFormTipOfDay_AfterAppRun();
  void CreateFormCheckUpdates_AfterAppRun();
  void CreateFormCheckHelp_AfterAppRun();

  // --- Language ---

  // Writes the native texts as the native language's translation files below the translation
  // folder ("UTF8_program.ini", "UTF8_shared.ini", "UTF8_general.ini" and "display.txt"): each
  // framework and program window (the main window too in hide mode, which has none) is made
  // once more, hidden, so that it registers its texts, then the translation store writes its
  // native documents. False when a file could not be written.
  bool WriteNativeTranslationFiles();
  // WriteNativeTranslationFiles when one of those files is missing.
  void EnsureNativeTranslationFiles();

  // Switches the program to another language: the store, the reading order, the options and
  // every open managed window (its texts and its screen rule).
  void LanguageCulture_ChooseNew(const QString& ANew, bool AForceClearCache);

  // --- TkqWindowLayer ---

  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;
  void CreateFormFront_BeforeAppRun() override;
  void AfterAppRun_FrontForm() override;
  bool FormFrontIsFrontBase() const override;
  void CreateFormCheckUpdates_BeforeAppRun() override;
  void CreateFormTipOfDay_BeforeAppRun() override;
  // Closes the main window (which closes the others) and frees what was closed.
  void CloseAllForms() override;

  // Another copy of the program asked this one to come to the front: shows, raises and
  // activates the front window.
  void RestoreInstance();

 private:
  // The framework's own references in the order windows are forgotten and closed: front, tip
  // of the day, update history, help, about.
  TkqDynFormRefs FrameworkRefs();
  // Opens a window of AClass into *AForm (CreateFormNormal) over the front window once the window
  // manager has placed that, or has had a while to; not once the program is to end.
  void OpenOnceFrontFormPlaced(PkqFormGenericStruct AForm, const TkqFormGenericStructClass& AClass);
  // A window of AClass made with AInitData as creation data (as the main window when AAsMain).
  TkqFormGenericStruct* MakeForm(const TkqFormGenericStructClass& AClass, void* AInitData,
                                 bool AAsMain);

  TkqDataModuleGenericStruct& FModule;
  std::unique_ptr<TkqlgLanguageCompositeAll> FLanguageComposite;
  TkqlgMessagePresenterWidgets FPresenter;
  bool FPresenterRegistered = false;

  TkqFormGenericStructClass FFormFrontClass;
  TkqFormGenericStructClass FFormAboutClass;
  TkqFormGenericStructClass FFormTipOfDayClass;
  TkqFormGenericStructClass FFormCheckUpdatesClass;
  TkqFormGenericStructClass FFormCheckHelpClass;
  TkqFormAbout_InitData FFormAbout_InitData;

  TkqFormGenericStruct* FFormFront = nullptr;
  TkqFormGenericStruct* FFormAbout = nullptr;
  TkqFormGenericStruct* FFormTipOfDay = nullptr;
  TkqFormGenericStruct* FFormCheckUpdates = nullptr;
  TkqFormGenericStruct* FFormCheckHelp = nullptr;
  TkqFormGenericStruct* FMainForm = nullptr;

  void* FFormCreateInitData = nullptr;
  bool FModalFormDefault = false;
  bool FIsClosingMainForm = false;
};
