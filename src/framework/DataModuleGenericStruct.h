#pragma once

// TkqDataModuleGenericStruct: the framework's program-wide module, and the platform choices for
// hide mode. Main thread only, except HandleErrorException. The module owns the program log and
// its module window; the descendant owns the options and the language composite.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/Logging.h"

class Exception;
class TMemIniFile;
struct TkqlgFrameworkTextData;
class TkqlgLanguageComposite;
class TkqSharedProgramOptions;
class TkqWindowLayer;
class TkqWinFormInstanceControl;

// For the program's entry, before the application object exists: with the hide switch among
// the parameters and no display (DISPLAY and WAYLAND_DISPLAY empty), Qt is to use its
// offscreen platform, unless QT_QPA_PLATFORM names one already.
void AppPlatformPrepareForHide(const QStringList& AParams);
// For the program's entry, before the application object exists: whether the run needs the
// window system. A hidden run shows no window and so does without, unless a native translation
// file of the program at AExePathName is missing: the windows' texts are written into them.
bool AppRunNeedsWindows(const QStringList& AParams, const QString& AExePathName);

// The program-wide module of the framework. It sets the running program up (version, folders,
// program log, path macros, language, command line), runs the after-run sequence once the
// event loop runs, reads and writes "options.ini" and reports errors. The program's module
// derives from it and drives its creation:
//   ModuleCreate_Init(); its own set-up (sets the options and language references and calls
//   LoadProgramOptions()); ModuleCreate_Language(); ModuleCreate_Done(); then AppRun().
// At the end: ModuleDestroy_Fini(), SaveProgramOptions(). Main thread only, except
// HandleErrorException.
//
// The steps that need windows are virtual hooks that go to the installed window layer and do
// nothing without one.
class TkqDataModuleGenericStruct : public QObject {
 public:
  // The program folder is AExePathName's folder; empty: the running executable's.
  explicit TkqDataModuleGenericStruct(const QString& AExePathName = QString(),
                                      QObject* AOwner = nullptr);
  ~TkqDataModuleGenericStruct() override;

  // --- Creation and destruction ---

  // Version, running-program lock, module window, folders, program log file, path macros,
  // then the data folder's lock and the instance control. Raises EkqValueOutOfValidRangeError for a
  // version that gives no number.
  virtual void ModuleCreate_Init();
  // Unless the program is to end: language set-up and native texts, the command line, and
  // the front window.
  virtual void ModuleCreate_Language();
  // Unless the program is to end: the application's name, and the after-run sequence queued
  // for the event loop.
  virtual void ModuleCreate_Done();
  // Releases the module window (a queued after-run sequence is then dropped).
  virtual void ModuleDestroy_Fini();

  // Whether the instance control let this copy run (True without a control).
  bool IsAllowedInstance() const;
  // What another copy's restore request does while no window is hidden by "-hide": the window
  // layer sets it to bring its windows to the front. Empty: nothing.
  void SetAppRestoreHandler(std::function<void()> AHandler) {
    FAppRestoreHandler = std::move(AHandler);
  }

  // Runs the event loop until the program is asked to end; returns 0 at once when that was
  // asked during start-up.
  int AppRun();
  // Asks the program to end: start-up stops at its next step, the event loop quits.
  void AppTerminate();
  bool AppTerminated() const { return FAppTerminated; }

  // --- Command line ---

  // The parameters, the program's name excluded.
  static QStringList AppParams();
  // The word of a switch parameter ("-" and a word; blanks around ignored), lower-cased;
  // empty for any other parameter.
  static QString AppParamSwitchName(const QString& AParam);
  // Whether the hide switch is among AParams.
  static bool AppParamsHaveHide(const QStringList& AParams);
  // "-hide" and "-exit" in any letter case and with blanks around; other parameters are left
  // to the descendant.
  virtual void AppParams_Read();
  // Last after-run step: ends the program when "-hide" or "-exit" was given.
  virtual void AppParams_Execute();
  bool AppParam_HideAppGUI() const { return FAppParam_HideAppGUI; }
  bool AppParam_ExitAppWhenDone() const { return FAppParam_ExitAppWhenDone; }

  // --- After-run sequence (queued by ModuleCreate_Done) ---

  // The front window's delayed creation step.
  virtual void AfterAppRun_FrontForm();
  // Each step while the program is not asked to end, events processed after each: the update
  // history when due, the options' RefreshDependent, the tip of the day, AppParams_Execute.
  // None waits for the window manager: the two windows open once the front window is placed
  // (the window layer bounds that wait), the command line's work starts at once.
  virtual void AfterAppRun_Sequence();

  // --- Program options ---

  // Reads kqAppFormsIniPath, path macros expanded, into the options; a missing file keeps
  // the defaults.
  void LoadProgramOptions();
  // Writes the options into kqAppFormsIniPath, keeping the file's other sections, path macros
  // folded, then copies it to its backup. The file is replaced only by a complete new one:
  // a failed write leaves the file and its backup as they were and gives False.
  bool SaveProgramOptions();
  // The shared keys; the descendant adds its own after them.
  virtual void SaveProgramOptionsToIni(TMemIniFile& AIni);
  virtual void LoadProgramOptionsFromIni(const TMemIniFile& AIni);
  TkqSharedProgramOptions* ProgramOptionsRef() const { return FProgramOptionsRef; }

  // --- Language ---

  TkqlgLanguageComposite* LanguageCompositeRef() const { return FLanguageCompositeRef; }
  // The framework's native texts and metadata.
  virtual void LanguageCulture_SetNativeOnce();
  // The application's reading order, native and translated: nothing without windows.
  virtual void LanguageCulture_SetNativeOnce_GUI();
  virtual void LanguageCulture_LoadCurrent_GUI();
  // The maker's data and paths that the framework's texts name.
  TkqlgFrameworkTextData FrameworkTextData() const;

  // --- Errors and web addresses ---

  // The handler of exceptions that reach the event loop: HandleErrorException.
  virtual void OwnExceptionHandler(const TkqLogSender& ASender, const Exception& E);
  // Logs E; in the main thread asks whether to open the support page about it (in hide mode
  // the question is logged and the page is not opened). Never raises.
  void HandleErrorException(const TkqLogSender& ASender, const Exception& E);
  // Asks whether to open the support page about a named problem.
  void HandleErrorGeneral(const QString& AName);
  // The question HandleErrorException asks about an error message.
  QString ErrorQuestionText(const QString& AMessage) const;
  // The support page about an error: class and message go into the address, line breaks
  // as blanks, "?" and "&" spelled out.
  static QString SupportPageURL(const QString& AClassName, const QString& AMessage);
  static QString GetRootURL_NoSlash();
  static QString GetRootURL_Slashed();
  static QString GetFeedbackURL();

  // --- Windows ---

  // The program's windows (not owned); nullptr: none, the program runs unattended only.
  TkqWindowLayer* WindowLayer() const { return FWindowLayer; }
  void SetWindowLayer(TkqWindowLayer* AWindowLayer) { FWindowLayer = AWindowLayer; }

 protected:
  // The single-instance control, searching at once once the data folder is known: a copy is
  // refused when another copy holds the data folder's lock or the control refuses it, and a
  // refused copy calls AppTerminate.
  virtual void ModuleCreate_InstanceControl();

  // --- Window hooks: nothing without windows ---
  // Creates (and unless hidden shows) the front window.
  virtual void CreateFormFront_BeforeAppRun();
  // Whether a front window exists that offers the update history and the tip of the day.
  virtual bool FormFrontIsFrontBase() const;
  virtual void CreateFormCheckUpdates_BeforeAppRun();
  virtual void CreateFormTipOfDay_BeforeAppRun();

  // Set by the descendant, which owns them.
  TkqSharedProgramOptions* FProgramOptionsRef = nullptr;
  TkqlgLanguageComposite* FLanguageCompositeRef = nullptr;

  bool FAppParam_HideAppGUI = false;
  bool FAppParam_ExitAppWhenDone = false;

 private:
  void LanguageSetUp();
  // The text of a key of the module's messages, translated when a store is set.
  QString MessageText(const QString& AKey, const QString& ANative) const;
  void AskAndOpenSupportPage(const QString& AQuestion, const QString& AClassName,
                             const QString& AMessage);

  QString FExePathName;
  TkqWindowLayer* FWindowLayer = nullptr;
  std::unique_ptr<TkqLogging> FLoggingProgram;
  std::unique_ptr<TkqWinFormInstanceControl> FWinFormInstanceControl;
  bool FDataFolderHeldElsewhere = false;  // another process holds the data folder's lock
  std::function<void()> FAppRestoreHandler;
  std::unique_ptr<QObject> FModuleWindow;
  bool FAppTerminated = false;
};
