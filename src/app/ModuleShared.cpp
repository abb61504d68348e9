// TModuleShared: start-up and end, the options and texts, the command line with its unattended
// run, projects, the batch state under its lock and the batch support around each run.

#include "app/ModuleShared.h"

#include <brindle/plugin.h>

#include <QFileInfo>
#include <cstdio>

#include "app/BatchControl.h"
#include "app/FrontMainTexts.h"
#include "app/FrontProjectCommands.h"
#include "app/ProgramFolders.h"
#include "app/Project.h"
#include "app/ProjectsList.h"
#include "batch/BatchLogSink.h"
#include "batch/PluginDiscovery.h"
#include "batch/PluginHostCallbacks.h"
#include "batch/PluginList.h"
#include "foundation/AppGlobals.h"
#include "foundation/ProcessSignals.h"
#include "foundation/StringHelpers.h"
#include "framework/GenericShared.h"
#include "localization/GeneralTexts.h"
#include "rtl/Exception.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace {

// The file types whose names the program's texts use: CSV, INI, XML, HTML and text files.
constexpr int kNativeFileTypes =
    kqlgFileTypeCSV | kqlgFileTypeIni | kqlgFileTypeXML | kqlgFileTypeHTML | kqlgFileTypeText;

// A message's lines as one line, each line break a blank: the reason of a run's status is one
// line on standard error.
QString OneLine(const QString& AText) {
  // Example: "first\nsecond" gives "first second".
  TStringList lines;
  lines.SetText(AText);
  return lines.ToQStringList().join(u' ');
}

// The project file a ":" parameter names (trimmed, the colon dropped); empty for any other
// parameter.
QString ProjectParamPath(const QString& AParam) {
  // Example: " :p.tvx" gives "p.tvx".
  const QString text = Trim(AParam);
  return text.startsWith(u':') ? text.sliced(1) : QString();
}

}  // namespace

TModuleShared::TModuleShared(const QString& AExePathName, QObject* AOwner)
    : TkqDataModuleGenericStruct(AExePathName, AOwner) {}

// The log writer is cleared first, because its lambda captures this and calls FBatchLog. The batch
// control, built from *this, and the project are freed before the raw pointers are dropped.
TModuleShared::~TModuleShared() {
  SetBatchLogWriter(nullptr);
  FBatchControl.reset();
  FProject.reset();
  FProgramOptionsRef = nullptr;
  FLanguageCompositeRef = nullptr;
}

// ---- Creation and destruction -------------------------------------------------------------

void TModuleShared::ModuleCreate() {
  ModuleCreate_Init();
  // A second copy still finishes creating itself; only its exit code and reason are set here.
  if (!IsAllowedInstance())
    SetExitFailure(kqExitOtherCopyRunning,
                   QStringLiteral("another copy of the program is running; this one ends without "
                                  "running anything"));
  kqGenericShared.DataModule = this;
  FAboutDataLines.Clear();
  FAppParam_BeginProjectPath.clear();
  FAppParam_MissingProjects.clear();
  FLanguageComposite = std::make_unique<TkqlgLanguageComposite>();
  FLanguageCompositeRef = FLanguageComposite.get();
  CreateProgramOptionsAndPaths();
  LoadProgramOptions();
  ProjectsListInit(FProgramOptions->ProjectReopenListSize(), false,
                   &FProgramOptions->ProjectReopenList());
  FProject = std::make_unique<TProject>(*FProgramOptions, *FLanguageComposite->Core());
  // Built after the project, and holds the module by reference.
  FBatchControl = std::make_unique<TBatchControl>(*this);
  // The handler captures this. ModuleDestroy clears it before teardown.
  SetStopSignalHandler([this](int ASignal) { OnStopSignal(ASignal); });
  ModuleCreate_Language();
  ModuleCreate_Done();
}

void TModuleShared::CreateProgramOptionsAndPaths() {
  FProgramOptions = std::make_unique<TProgramOptions>();
  FProgramOptionsRef = FProgramOptions.get();
  ProgramFoldersInit();
  // The log exists before the writer lambda that calls it is installed.
  FBatchLog = std::make_unique<TBatchLog>(kqAppDirData, kqAppDirLogsBatches);
  SetBatchLogWriter([this](const QString& AEntry) { FBatchLog->WriteInBatchLog(AEntry); });
}

void TModuleShared::ModuleDestroy() {
  // Cleared first, so no stop signal reaches the module during teardown and option saving.
  SetStopSignalHandler(nullptr);
  ModuleDestroy_Fini();
  SaveProgramOptions();
}

// ---- Options --------------------------------------------------------------------------------

void TModuleShared::SaveProgramOptionsToIni(TMemIniFile& AIni) {
  TkqDataModuleGenericStruct::SaveProgramOptionsToIni(AIni);
  FProgramOptions->SaveProgramToIni(AIni);
}

void TModuleShared::LoadProgramOptionsFromIni(const TMemIniFile& AIni) {
  TkqDataModuleGenericStruct::LoadProgramOptionsFromIni(AIni);
  FProgramOptions->LoadProgramFromIni(AIni);
}

// ---- Language -------------------------------------------------------------------------------

void TModuleShared::LanguageCulture_SetNativeOnce() {
  TkqDataModuleGenericStruct::LanguageCulture_SetNativeOnce();
  TkqlgLanguageController& core = *FLanguageComposite->Core();
  SetNative_FileTypes(core, kqlgTransIDGeneral, kNativeFileTypes);
  SetNative_DateTime(core, kqlgTransIDGeneral);
  SetNative_FrontMainTexts(core);
  core.AddTemplateVar(QStringLiteral("AppDirLogsBatchesDirRootPath"), kqAppDirLogsBatches, nullptr,
                      true);
}

// ---- Front window ---------------------------------------------------------------------------

void TModuleShared::CreateFormFront_BeforeAppRun() {
  // A build with a window layer goes on. So does a hidden or exit-when-done run. Any other start
  // stores the reason and terminates before plug-ins or a project are loaded.
  if (!WindowLayer() && !FAppParam_HideAppGUI && !FAppParam_ExitAppWhenDone) {
    SetExitFailure(kqExitNoWindow, QStringLiteral("built without windows, runs unattended only: "
                                                  "brindle \":project.tvx\" -hide"));
    AppTerminate();
    return;
  }
  OpenFirstProject();
  // The base front-window step runs only after the first project is open.
  TkqDataModuleGenericStruct::CreateFormFront_BeforeAppRun();
}

void TModuleShared::CreateFormCheckUpdates_BeforeAppRun() {
  // A hidden run skips the update check; CreateFormTipOfDay_BeforeAppRun skips the tip of the day
  // the same way.
  if (!FAppParam_HideAppGUI) TkqDataModuleGenericStruct::CreateFormCheckUpdates_BeforeAppRun();
}

void TModuleShared::CreateFormTipOfDay_BeforeAppRun() {
  if (!FAppParam_HideAppGUI) TkqDataModuleGenericStruct::CreateFormTipOfDay_BeforeAppRun();
}

void TModuleShared::OpenFirstProject() {
  SetPluginExeInfoHost(kqAppVersion);
  FillAboutDataLines();
  LoadPluginList();
  FProject->Patterns().AddPluginSuggestedPatterns();
  const QString last = FProgramOptions->ProjectAlwaysLoadLast() ? ProjectsListGet(0) : QString();
  try {
    // An empty path makes a new project, because the second argument is true exactly then.
    LoadProject(last, last.isEmpty());
  } catch (const Exception& E) {
    HandleErrorException(this, E);
  }
}

// Needs the host information, which carries the product letter.
void TModuleShared::FillAboutDataLines() {
  FAboutDataLines.Clear();
  FAboutDataLines.Add(QStringLiteral("Plugin interface version,") +
                      QString::fromUtf16(PluginExeInfo.InterfaceVersion) +
                      QString::fromUtf16(PluginExeInfo.ExeProductName));
}

// ---- Command line ---------------------------------------------------------------------------

void TModuleShared::AppParams_Read() {
  TkqDataModuleGenericStruct::AppParams_Read();
  ReadProjectParams(AppParams());
}

void TModuleShared::ReadProjectParams(const QStringList& AParams) {
  // Example: ":a.tvx" and ":b.tvx", both present, leave b's absolute path as the project to open.
  for (const QString& param : AParams) {
    const QString path = ProjectParamPath(param);
    if (path.isEmpty()) continue;
    if (QFileInfo(path).isFile())
      FAppParam_BeginProjectPath = QFileInfo(path).absoluteFilePath();
    else
      FAppParam_MissingProjects.append(path);
  }
}

void TModuleShared::AppParams_Execute() {
  try {
    if (!FAppParam_BeginProjectPath.isEmpty())
      RunCommandLineProject();
    else if (!FAppParam_MissingProjects.isEmpty())
      throw EkqProjectLoadError(
          QStringLiteral("The project file \"%1\" named on the command line does not exist.")
              .arg(StrEscapeControlChars(FAppParam_MissingProjects.last())));
  } catch (const Exception& E) {
    ReportFailure(E, kqExitProjectFailed, QStringLiteral("the project could not be loaded"));
  } catch (const std::exception& E) {
    ReportFailure(Exception(QString::fromLocal8Bit(E.what())), kqExitProjectFailed,
                  QStringLiteral("the project could not be loaded"));
  }
  TkqDataModuleGenericStruct::AppParams_Execute();
}

void TModuleShared::RunCommandLineProject() {
  // Goes through the main window's commands when it has registered them, and otherwise straight to
  // the project. A cancelled close returns with no exit code set.
  if (!(FFrontCommands ? FFrontCommands->ExitProject(false) : FProject->ExitProject(false))) return;
  // The load error was already shown by the window or by TryLoadProject, so only the exit reason
  // is set here.
  if (!LoadCommandLineProject())
    return SetExitFailure(kqExitProjectFailed,
                          QStringLiteral("the project could not be loaded; the program log "
                                         "says why"));
  // A stop signal that arrived while loading ends the run before the batch starts, with that
  // signal's exit code.
  if (const int signal = StopSignalReceived()) return SetStopSignalFailure(signal);
  try {
    RunCommandLineBatch();
  } catch (const Exception& E) {
    ReportFailure(E, kqExitBatchFailed, QStringLiteral("the batch could not run"));
  }
}

bool TModuleShared::LoadCommandLineProject() {
  return FFrontCommands ? FFrontCommands->LoadProject(FAppParam_BeginProjectPath, false)
                        : TryLoadProject(FAppParam_BeginProjectPath, false, this);
}

// The batch and how it ended; the worst outcome names the status.
void TModuleShared::RunCommandLineBatch() {
  // Either path runs the whole batch and returns false only when it did not start. What happened
  // is then read back from FBatchControl.
  const bool started = FFrontCommands ? FFrontCommands->StartBatch()
                                      : FBatchControl->ALI_Project_StartBatchExecute();
  // Another batch's folder lock is told apart from failed checks and gets the other-copy exit
  // code.
  if (!started && FBatchControl->FolderInUse())
    return SetExitFailure(kqExitOtherCopyRunning,
                          QStringLiteral("another batch works in the project's folder; this one "
                                         "ran nothing: ") +
                              FBatchControl->ValidationFailure());
  if (!started)
    return SetExitFailure(kqExitValidationFailed,
                          QStringLiteral("the project's folders failed the checks: ") +
                              OneLine(FBatchControl->ValidationFailure()));
  const QString log = BatchLogFileName();
  // The checks run in this order: a run failure, an engine failure, a stop signal, left-out
  // combinations, then failed paths. A clean run sets no code. RunFailedBeforeEngine picks the
  // wording: before the engine the batch could not run, after it only the log failed.
  if (const QString& failure = FBatchControl->RunFailure(); !failure.isEmpty())
    SetExitFailure(kqExitBatchFailed,
                   (FBatchControl->RunFailedBeforeEngine()
                        ? QStringLiteral("the batch could not run: ")
                        : QStringLiteral("the batch log could not be written: ")) +
                       OneLine(failure));
  else if (FBatchControl->EngineFailed())
    SetExitFailure(kqExitBatchFailed,
                   QStringLiteral("the batch failed; its batch log says why: ") + log);
  else if (const int signal = StopSignalReceived())
    SetStopSignalFailure(signal);
  else if (const QStringList& leftOut = FBatchControl->CombinationsLeftOut(); !leftOut.isEmpty())
    SetExitFailure(kqExitCombinationsLeftOut,
                   QStringLiteral("the batch ran without %1 of the project's combinations: %2 Its "
                                  "batch log: %3")
                       .arg(leftOut.size())
                       .arg(leftOut.join(u' '), log));
  else if (const quint32 failed = FBatchControl->PathsFailed())
    SetExitFailure(
        kqExitPathsFailed,
        QStringLiteral("the batch ran, but %1 path(s) failed; its batch log says which: %2")
            .arg(failed)
            .arg(log));
}

void TModuleShared::ReportFailure(const Exception& E, int AExitCode, const QString& AWhat) {
  HandleErrorException(this, E);
  // The handler gets the whole exception. The exit reason keeps one line of its text after AWhat.
  SetExitFailure(AExitCode, AWhat + QStringLiteral(": ") + OneLine(ExceptionText(E)));
}

// Each call overwrites both code and reason, so the last failure set is the one reported.
void TModuleShared::SetExitFailure(int AExitCode, const QString& AReason) {
  FAppExitCode = AExitCode;
  FAppExitReason = AReason;
}

void TModuleShared::SetStopSignalFailure(int ASignal) {
  // The exit code is the base plus the signal number: signal 15 gives kqExitSignalBase + 15, with
  // the signal's name in the reason.
  SetExitFailure(kqExitSignalBase + ASignal,
                 QStringLiteral("ended by %1").arg(QString::fromLatin1(SignalName(ASignal))));
}

void TModuleShared::OnStopSignal(int ASignal) {
  // The second-signal note is prepared on every signal, stamped with the time this one arrived.
  SetStopSignalNote(
      BatchLogEntry(QStringLiteral("  A second stop signal ended the program at once.\r\n"),
                    QDateTime::currentDateTime()));
  // With no batch engine, the code is set and the program ends at once. Otherwise the signal is
  // logged and the batch interrupted, and RunCommandLineBatch later turns the signal into the exit
  // code.
  if (!BatchEngine()) {
    SetStopSignalFailure(ASignal);
    AppTerminate();
    return;
  }
  TryWriteBatchLog(QStringLiteral("  %1 received: the batch is interrupted.\r\n")
                       .arg(QString::fromLatin1(SignalName(ASignal))));
  FBatchControl->InterruptBatch();
}

// ---- Projects -------------------------------------------------------------------------------

void TModuleShared::LoadProject(const QString& AFilePathName, bool AMakeNewProject) {
  // Under the status lock, and only when no batch wrapper is active: marks the next batch-frame
  // update as the project's first and clears the success flag.
  WithBatchStatus([](TBatchStatusSet& AStatus) {
    if (AStatus.Contains(bsWrapperActive)) return;
    AStatus.Include(bsIsFirstProjectBatchFrameUpdate);
    AStatus.Exclude(bsDoneSuccess);
  });
  try {
    FProject->LoadProject(AFilePathName, AMakeNewProject);
  } catch (...) {
    // OnProjectLoaded runs whether the load succeeded or threw, and the exception is then passed
    // on.
    if (OnProjectLoaded) OnProjectLoaded();
    throw;
  }
  if (OnProjectLoaded) OnProjectLoaded();
}

bool TModuleShared::TryLoadProject(const QString& AFilePathName, bool AMakeNewProject,
                                   const TkqLogSender& ASender) {
  try {
    LoadProject(AFilePathName, AMakeNewProject);
    return true;
  } catch (const Exception& E) {
    HandleErrorException(ASender, E);
    return false;
  }
}

void TModuleShared::ReloadPlugins() {
  // Combinations are cleared before the plug-ins are freed. The plug-ins are then reloaded and
  // their patterns added again.
  FProject->Combinations().Clear();
  FreeAllPlugins();
  LoadPluginList();
  FProject->Patterns().AddPluginSuggestedPatterns();
}

// ---- Batch state ----------------------------------------------------------------------------

TBatchStatusSet TModuleShared::BatchStatus() const {
  // Returns a copy taken under the lock.
  const std::lock_guard lock(FBatchStatusSetCS);
  return FBatchStatusSet;
}

// Includes are applied before excludes, so an item in both lists ends up excluded.
void TModuleShared::ChangeBatchStatus(std::initializer_list<TBatchStatusTypes> AInclude,
                                      std::initializer_list<TBatchStatusTypes> AExclude) {
  const std::lock_guard lock(FBatchStatusSetCS);
  for (TBatchStatusTypes item : AInclude) FBatchStatusSet.Include(item);
  for (TBatchStatusTypes item : AExclude) FBatchStatusSet.Exclude(item);
}

void TModuleShared::WithBatchStatus(const std::function<void(TBatchStatusSet&)>& AChange) {
  const std::lock_guard lock(FBatchStatusSetCS);
  // AChange runs with the lock held, so it reads and changes the set in one step.
  AChange(FBatchStatusSet);
}

// ---- Batch support --------------------------------------------------------------------------

void TModuleShared::InitInnerOuterCommonBatch() {
  FBatchLog->InitInnerOuterCommonBatch(FProgramOptions->ProjectCurrentFilePath());
}

TBatchEngine& TModuleShared::CreateBatchEngine(const TBatchSettings& ASettings) {
  TBatchSettings settings = ASettings;
  if (AppParam_HideAppGUI()) settings.ThreadPriority = tpNormal;  // no window to keep responsive
  // The engine is built outside the lock, and only the swap is locked. Any previous engine is
  // destroyed inside the lock.
  auto engine = std::make_unique<TBatchEngine>(settings);
  const std::lock_guard lock(FBatchStatusSetCS);
  FBatchEngine = std::move(engine);
  return *FBatchEngine;
}

void TModuleShared::FinitInnerCommonBatch(QString& APathsToDo, QString& AItemsDone) {
  std::unique_ptr<TBatchEngine> engine;
  {
    const std::lock_guard lock(FBatchStatusSetCS);
    // Taken out under the lock, so FBatchEngine is null from here on, and waited for outside it.
    engine = std::move(FBatchEngine);
    // This batch's interruption becomes "was interrupted", which leaves bsIsInterrupted free for
    // the next batch.
    if (FBatchStatusSet.Contains(bsIsInterrupted)) {
      FBatchStatusSet.Exclude(bsIsInterrupted);
      FBatchStatusSet.Include(bsWasInterrupted);
    }
  }
  // Without an engine, the two out-strings are left unchanged.
  if (!engine) return;
  engine->WaitFor();
  // The counts are read only after WaitFor returns.
  APathsToDo = QString::number(engine->InputWorkPathesCount());
  AItemsDone = QString::number(engine->InputWorkPathesDone());
}

void TModuleShared::FinitOuterCommonBatch() {
  FBatchLog->FinitOuterCommonBatch(FProgramOptions->BatchLogCount());
}

void TModuleShared::WriteInBatchLog(const QString& ABatchStr) {
  FBatchLog->WriteInBatchLog(ABatchStr);
}

QString TModuleShared::BatchLogFileName() const {
  // Empty until CreateProgramOptionsAndPaths has made the log.
  return FBatchLog ? FBatchLog->BatchLogFileName() : QString();
}
