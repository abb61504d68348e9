// TkqDataModuleGenericStruct: the creation steps, the command line, the after-run sequence, the
// options file, the language set-up and the error reports.

#include "framework/DataModuleGenericStruct.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <functional>

#include "foundation/AppGlobals.h"
#include "foundation/Conversions.h"
#include "foundation/DesktopServices.h"
#include "foundation/Errors.h"
#include "foundation/Files.h"
#include "foundation/IniHelpers.h"
#include "foundation/InstanceLock.h"
#include "foundation/PathMacros.h"
#include "foundation/ProcessSignals.h"
#include "foundation/StringPrimitives.h"
#include "foundation/SystemInfo.h"
#include "foundation/Thread.h"
#include "framework/AppFolders.h"
#include "framework/GenericShared.h"
#include "framework/SharedProgramOptions.h"
#include "framework/TranslationFiles.h"
#include "framework/WinFormInstanceControl.h"
#include "framework/WindowLayer.h"
#include "localization/FrameworkTexts.h"
#include "localization/LanguageController.h"
#include "localization/MessageDialogs.h"
#include "rtl/Exception.h"
#include "rtl/IniFile.h"
#include "rtl/RegularFiles.h"
#include "rtl/SysUtils.h"

namespace {

// The section of the shared translation that MessageText reads its keys from.
const QString kSectionMessageText = QStringLiteral("__MessageText__Module");
// Compared with AppParamSwitchName's lower-cased result, so both words must stay lower case.
const QString kSwitchHide = QStringLiteral("hide");
const QString kSwitchExit = QStringLiteral("exit");

// The known harmless failure of a date-time picker read from its resources: logged only.
bool IsDateTimePickerReadError(const TkqLogSender& ASender, const Exception& E) {
  // All four must hold: an EReadError, a present sender whose class name names a date-time picker,
  // and that exact message text. Any other error still gets the question.
  return dynamic_cast<const EReadError*>(&E) && ASender.Present() &&
         ASender.ClassName().contains(QStringLiteral("DateTimePicker")) &&
         E.Message().contains(QStringLiteral("Failed to set calendar date or time"));
}

}  // namespace

// Runs only when no display and no platform is set, so a platform the user names is left alone. Qt
// reads this variable when the application object is made, hence the call before it.
void AppPlatformPrepareForHide(const QStringList& AParams) {
  if (TkqDataModuleGenericStruct::AppParamsHaveHide(AParams) &&
      qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// For example, "-hide" with one native translation file missing still needs windows, because the
// windows' texts are written into those files.
bool AppRunNeedsWindows(const QStringList& AParams, const QString& AExePathName) {
  return !TkqDataModuleGenericStruct::AppParamsHaveHide(AParams) ||
         !TransNativeFilesPresent(AppDirTransOf(AExePathName));
}

// The logger exists and is published through kqLoggingProgram from construction on, so errors
// raised during the creation steps can be logged.
TkqDataModuleGenericStruct::TkqDataModuleGenericStruct(const QString& AExePathName, QObject* AOwner)
    : QObject(AOwner), FExePathName(AExePathName), FLoggingProgram(std::make_unique<TkqLogging>()) {
  FLoggingProgram->setObjectName(QStringLiteral("kqLoggingProgram"));
  kqLoggingProgram = FLoggingProgram.get();
}

// Clears the signal log and the global before the members, the logger among them, are destroyed.
// The shared module pointer is cleared only when it still points to this object.
TkqDataModuleGenericStruct::~TkqDataModuleGenericStruct() {
  SetSignalProgramLog(QString());
  kqLoggingProgram = nullptr;
  if (kqGenericShared.DataModule == this) kqGenericShared.DataModule = nullptr;
}

// ---- Creation and destruction -------------------------------------------------------------

void TkqDataModuleGenericStruct::ModuleCreate_Init() {
  kqAppVersion = kqAppVersionText;
  // A version text that gives no number yields the default -1, which the rounded test turns into
  // the exception that stops start-up.
  kqAppVersionNum = VersionStrToFloat(kqAppVersion, -1);
  if (std::lround(kqAppVersionNum) == -1) throw EkqValueOutOfValidRangeError();

  OSDisableWindowsGhosting();
  CreateInstallMutex(kqAppIdentifier);
  // The context object of the queued after-run sequence: destroying it in ModuleDestroy_Fini drops
  // a call not yet run.
  FModuleWindow = std::make_unique<QObject>();
  FAppParam_HideAppGUI = false;
  FAppParam_ExitAppWhenDone = false;

  // Must run before the log file and the path macros: both use the folder globals it sets.
  AppFoldersInit(FExePathName.isEmpty() ? QCoreApplication::applicationFilePath() : FExePathName);
  FLoggingProgram->SetLogFile(kqAppDirLogs + QStringLiteral("misc/program.log"));
  SetSignalProgramLog(FLoggingProgram->LogFile());
  // Placeholders that ExpandTextConsts and FoldTextConsts swap with these folders when the options
  // file is read and written.
  SetTextConst(kqAppTextConsts, QStringLiteral("?($AppDirData)?"), kqAppDirData);
  SetTextConst(kqAppTextConsts, QStringLiteral("?($AppPath)?"), kqAppPath);
  SetTextConst(kqAppTextConsts, QStringLiteral("?TVX?"), kqAppPath);
  // The data folder is known now: one copy per data folder, whatever runtime folder each has.
  FDataFolderHeldElsewhere = !CreateFolderInstallMutex(kqAppDirData, kqAppIdentifier);
  // Must follow the data folder's lock: the control starts searching at once and its handler reads
  // FDataFolderHeldElsewhere.
  ModuleCreate_InstanceControl();
}

void TkqDataModuleGenericStruct::ModuleCreate_InstanceControl() {
  TkqInstanceControlApp app;
  // A refused copy ends here; events are processed at once so the exit request is acted on.
  app.Terminate = [this] {
    AppTerminate();
    ProcessMessages();
  };
  app.Restore = [this] {
    // In hide mode, or with no handler set by the window layer, a restore request does nothing.
    if (!FAppParam_HideAppGUI && FAppRestoreHandler) FAppRestoreHandler();
  };
  FWinFormInstanceControl =
      std::make_unique<TkqWinFormInstanceControl>(this, kqAppIdentifier, false, std::move(app));
  FWinFormInstanceControl->OnIsAllowedInstance = [this](TkqWinFormInstanceControl*,
                                                        bool& AAllowed) {
    // Can only narrow the control's own answer: a copy the control allows is still refused when
    // the data folder is held elsewhere.
    AAllowed = AAllowed && !FDataFolderHeldElsewhere;
  };
  FWinFormInstanceControl->StartSearch();
}

// True before ModuleCreate_Init has made the control.
bool TkqDataModuleGenericStruct::IsAllowedInstance() const {
  return !FWinFormInstanceControl || FWinFormInstanceControl->IsAllowedInstance();
}

void TkqDataModuleGenericStruct::ModuleCreate_Language() {
  // Skips all steps when a refused copy has already asked to end.
  if (FAppTerminated) return;
  LanguageSetUp();
  LanguageCulture_SetNativeOnce();
  LanguageCulture_SetNativeOnce_GUI();
  LanguageCulture_LoadCurrent_GUI();
  // Read after the language set-up and before the front window, so the hide flag is known when
  // that window is created.
  AppParams_Read();
  ProcessMessages();
  // Checked again because events processed just before may have asked the program to end.
  if (!FAppTerminated) CreateFormFront_BeforeAppRun();
}

void TkqDataModuleGenericStruct::ModuleCreate_Done() {
  if (FAppTerminated) return;
  QCoreApplication::setApplicationName(kqAppProductName);
  // Queued, so the sequence runs only once the event loop is running, after AppRun starts it.
  QMetaObject::invokeMethod(
      FModuleWindow.get(),
      [this] {
        AfterAppRun_FrontForm();
        AfterAppRun_Sequence();
      },
      Qt::QueuedConnection);
}

void TkqDataModuleGenericStruct::ModuleDestroy_Fini() {
  FModuleWindow.reset();
}

int TkqDataModuleGenericStruct::AppRun() {
  // exit does nothing while no event loop runs, so an end asked during start-up is honoured by not
  // entering the loop.
  return FAppTerminated ? 0 : QCoreApplication::exec();
}

void TkqDataModuleGenericStruct::AppTerminate() {
  // The flag is needed beside exit for the same reason: before the loop runs, only the flag stops
  // start-up.
  FAppTerminated = true;
  QCoreApplication::exit(0);
}

// ---- Command line -------------------------------------------------------------------------

QStringList TkqDataModuleGenericStruct::AppParams() {
  // With no arguments the list is empty.
  return QCoreApplication::arguments().mid(1);
}

QString TkqDataModuleGenericStruct::AppParamSwitchName(const QString& AParam) {
  // For example, " -HIDE " gives "hide", while "hide" and "--hide" give nothing that matches a
  // switch.
  const QString text = Trim(AParam);
  return text.startsWith(u'-') ? AnsiLowerCase(text.sliced(1)) : QString();
}

bool TkqDataModuleGenericStruct::AppParamsHaveHide(const QStringList& AParams) {
  return std::any_of(AParams.begin(), AParams.end(), [](const QString& AParam) {
    return AppParamSwitchName(AParam) == kSwitchHide;
  });
}

void TkqDataModuleGenericStruct::AppParams_Read() {
  for (const QString& param : AppParams()) {
    const QString name = AppParamSwitchName(param);
    if (name == kSwitchHide) FAppParam_HideAppGUI = true;
    if (name == kSwitchExit) FAppParam_ExitAppWhenDone = true;
  }
  // The global mirrors the flag for code outside the module.
  kqAppHidden = FAppParam_HideAppGUI;
}

void TkqDataModuleGenericStruct::AppParams_Execute() {
  // Either switch ends the program once the earlier steps have run.
  if (FAppParam_HideAppGUI || FAppParam_ExitAppWhenDone) AppTerminate();
}

// ---- After-run sequence -------------------------------------------------------------------

void TkqDataModuleGenericStruct::AfterAppRun_Sequence() {
  const std::function<void()> steps[] = {
      [this] {
        // The update history is opened only with a front base window, options set and a check due
        // at this moment.
        if (FormFrontIsFrontBase() && FProgramOptionsRef &&
            FProgramOptionsRef->CheckUpdatesDue(Now()))
          CreateFormCheckUpdates_BeforeAppRun();
      },
      [this] {
        // Runs with or without windows.
        if (FProgramOptionsRef) FProgramOptionsRef->RefreshDependent();
      },
      [this] {
        if (FormFrontIsFrontBase() && FProgramOptionsRef && FProgramOptionsRef->StartupShowTips())
          CreateFormTipOfDay_BeforeAppRun();
      },
      [this] { AppParams_Execute(); },
  };
  // The flag is checked before each step, because a step or the events processed after it may ask
  // the program to end.
  for (const auto& step : steps) {
    if (FAppTerminated) return;
    step();
    ProcessMessages();
  }
}

// ---- Window hooks ---------------------------------------------------------------------------

void TkqDataModuleGenericStruct::AfterAppRun_FrontForm() {
  // Each window hook forwards to the layer. Without one it does nothing, and FormFrontIsFrontBase
  // gives false.
  if (FWindowLayer) FWindowLayer->AfterAppRun_FrontForm();
}

void TkqDataModuleGenericStruct::LanguageCulture_SetNativeOnce_GUI() {
  if (FWindowLayer) FWindowLayer->LanguageCulture_SetNativeOnce_GUI();
}

void TkqDataModuleGenericStruct::LanguageCulture_LoadCurrent_GUI() {
  if (FWindowLayer) FWindowLayer->LanguageCulture_LoadCurrent_GUI();
}

void TkqDataModuleGenericStruct::CreateFormFront_BeforeAppRun() {
  if (FWindowLayer) FWindowLayer->CreateFormFront_BeforeAppRun();
}

bool TkqDataModuleGenericStruct::FormFrontIsFrontBase() const {
  return FWindowLayer && FWindowLayer->FormFrontIsFrontBase();
}

void TkqDataModuleGenericStruct::CreateFormCheckUpdates_BeforeAppRun() {
  if (FWindowLayer) FWindowLayer->CreateFormCheckUpdates_BeforeAppRun();
}

void TkqDataModuleGenericStruct::CreateFormTipOfDay_BeforeAppRun() {
  if (FWindowLayer) FWindowLayer->CreateFormTipOfDay_BeforeAppRun();
}

// ---- Program options ----------------------------------------------------------------------

void TkqDataModuleGenericStruct::LoadProgramOptions() {
  if (!QFileInfo(kqAppFormsIniPath).isFile()) return;
  // The file is decoded as UTF-8 or ANSI and its path macros are expanded before it is parsed into
  // an in-memory ini.
  QString text = Utf8OrAnsiToWideStr(FileLoadStrUtf8(kqAppFormsIniPath));
  ExpandTextConsts(kqAppTextConsts, text);
  TMemIniFile ini;
  IniFromText(ini, text);
  LoadProgramOptionsFromIni(ini);
}

bool TkqDataModuleGenericStruct::SaveProgramOptions() {
  // The existing file is loaded first, so the sections these options do not write survive the
  // save.
  const std::unique_ptr<TMemIniFile> ini = IniLoadFile(kqAppFormsIniPath, true);
  SaveProgramOptionsToIni(*ini);
  IniTidy(*ini);
  QString text = IniToText(*ini);
  // The reverse of the expansion on load: folder paths go back to their placeholders.
  FoldTextConsts(kqAppTextConsts, text);
  const QByteArray bytes = text.toUtf8();
  // A regular file that holds these bytes already is left as it is: no rewrite, no flush to wait
  // for. Anything else under the name is replaced.
  QByteArray current;
  // A symbolic link, an unreadable file or one larger than kqTextFileMaxBytes never counts as
  // holding the same bytes, so it is replaced.
  const bool same = !QFileInfo(kqAppFormsIniPath).isSymLink() &&
                    ReadRegularFile(kqAppFormsIniPath, current, kqTextFileMaxBytes) &&
                    current == bytes;
  // Returning here, before the backup, is what leaves the backup as it was after a failed write.
  if (!same && !ReplaceRegularFile(kqAppFormsIniPath, bytes, true)) return false;
  // The backup is made on every successful save, including one with no rewrite.
  FileBackupMake(kqAppFormsIniPath, false);
  return true;
}

void TkqDataModuleGenericStruct::SaveProgramOptionsToIni(TMemIniFile& AIni) {
  if (FProgramOptionsRef) FProgramOptionsRef->SaveSharedToIni(AIni);
}

void TkqDataModuleGenericStruct::LoadProgramOptionsFromIni(const TMemIniFile& AIni) {
  if (FProgramOptionsRef) FProgramOptionsRef->LoadSharedFromIni(AIni);
}

// ---- Language -----------------------------------------------------------------------------

TkqlgFrameworkTextData TkqDataModuleGenericStruct::FrameworkTextData() const {
  TkqlgFrameworkTextData data;
  data.ProgramName = kqAppProductName;
  data.ProgramVersion = kqAppVersionText;
  data.CompanyUrlFull = GetRootURL_NoSlash();
  data.SupportEmail = kqAppCompanySupportEmail;
  data.CompanyNameShort = kqAppCompanyNameShort;
  data.CompanyNameLong = kqAppCompanyNameLong;
  data.CopyrightTime = kqAppCopyrightTime;
  data.CopyrightHolders = kqAppCopyrightHolders;
  data.AuthorName = kqAppAuthorName;
  data.LogFilePath = FLoggingProgram->LogFile();
  data.AppDataPath = kqAppPath;
  return data;
}

void TkqDataModuleGenericStruct::LanguageSetUp() {
  if (!FLanguageCompositeRef) return;
  // Without options the language is "en-us".
  const QString language =
      FProgramOptionsRef ? FProgramOptionsRef->LanguageCulture() : QStringLiteral("en-us");
  const QString chosen = Config_Language_Framework(*FLanguageCompositeRef->Core(), kqAppDirTrans,
                                                   language, FrameworkTextData());
  // Native files that still hold the texts of this program are read as they are, when needed.
  FLanguageCompositeRef->Core()->Config_NativeTextsDeferred(kqAppDirConfig +
                                                            QStringLiteral("native-texts.stamp"));
  // The culture actually configured may differ from the one asked for; the options keep the chosen
  // one.
  if (FProgramOptionsRef) FProgramOptionsRef->SetLanguageCulture(chosen);
}

void TkqDataModuleGenericStruct::LanguageCulture_SetNativeOnce() {
  if (FLanguageCompositeRef)
    SetNative_Framework(*FLanguageCompositeRef->Core(), FrameworkTextData());
}

// ---- Errors and web addresses -------------------------------------------------------------

void TkqDataModuleGenericStruct::OwnExceptionHandler(const TkqLogSender& ASender,
                                                     const Exception& E) {
  HandleErrorException(ASender, E);
}

void TkqDataModuleGenericStruct::HandleErrorException(const TkqLogSender& ASender,
                                                      const Exception& E) {
  // Logging comes first and happens in every thread. Only the question is limited to the main
  // thread.
  if (kqLoggingProgram) kqLoggingProgram->Log(ASender, &E, QString(), QString());
  if (ThreadCurrentId() != MainThreadID() || IsDateTimePickerReadError(ASender, E)) return;
  AskAndOpenSupportPage(ErrorQuestionText(E.Message()), E.ClassName(), E.Message());
}

void TkqDataModuleGenericStruct::HandleErrorGeneral(const QString& AName) {
  AskAndOpenSupportPage(MessageText(QStringLiteral("ProblemViewDetails"),
                                    QStringLiteral("Problem occured. View details?")),
                        AName, QString());
}

QString TkqDataModuleGenericStruct::ErrorQuestionText(const QString& AMessage) const {
  QString text =
      MessageText(QStringLiteral("ErrorOccuredDetails"), QStringLiteral("Error occured"));
  // For example, the message "Disk full" adds: "Disk full" in quotes after a colon. An empty
  // message adds nothing, and a blank line precedes the question.
  if (!AMessage.isEmpty()) text += QStringLiteral(": \"") + AMessage + u'"';
  return text + QStringLiteral("\r\n\r\n") +
         MessageText(QStringLiteral("OpenBrowserMoreInfo"),
                     QStringLiteral("Open browser to view more information?"));
}

QString TkqDataModuleGenericStruct::SupportPageURL(const QString& AClassName,
                                                   const QString& AMessage) {
  QString text = AMessage;
  // Replacements run in this order and each runs once. For example, "a \r\nb?c&d" gives "a
  // b[Question]c[And]d", but three blanks in a row become two.
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
      .replace(QStringLiteral("  "), QStringLiteral(" "))
      .replace(u'?', QStringLiteral("[Question]"))
      .replace(u'&', QStringLiteral("[And]"));
  // The parts are appended as they are, with no further escaping.
  return GetRootURL_Slashed() + QStringLiteral("home/support.php?pn=") + kqAppProductName +
         QStringLiteral("&pv=") + kqAppVersionText + QStringLiteral("&ec=") + AClassName +
         QStringLiteral("&em=") + text;
}

QString TkqDataModuleGenericStruct::GetRootURL_NoSlash() {
  return kqAppCompanyUrlRoot;
}

QString TkqDataModuleGenericStruct::GetRootURL_Slashed() {
  return GetRootURL_NoSlash() + u'/';
}

QString TkqDataModuleGenericStruct::GetFeedbackURL() {
  return GetRootURL_Slashed() + QStringLiteral("home/feedback.php?product=") + kqAppProductAcronym +
         QStringLiteral("&vers=") + kqAppVersionText + QStringLiteral("&origin=appmenu");
}

QString TkqDataModuleGenericStruct::MessageText(const QString& AKey, const QString& ANative) const {
  // Without a language composite, the native text is returned.
  if (!FLanguageCompositeRef) return ANative;
  return FLanguageCompositeRef->Core()->Get_TransResStr(kqlgTransIDShared, kSectionMessageText,
                                                        AKey, ANative, true);
}

void TkqDataModuleGenericStruct::AskAndOpenSupportPage(const QString& AQuestion,
                                                       const QString& AClassName,
                                                       const QString& AMessage) {
  try {
    // The dialog is shown even in hide mode; the support page is opened only when the answer is
    // Yes and the GUI is not hidden.
    if (MessageDlgTranslated(AQuestion, mtError, mbYes | mbNo, 0) == mrYes && !FAppParam_HideAppGUI)
      OpenWithShell(SupportPageURL(AClassName, AMessage));
  } catch (const std::exception&) {
    // The handler never raises.
  }
}
