#pragma once

// TModuleShared: the program's application module; the program's entry makes the one instance.
// Main thread, except the batch state and WriteInBatchLog, which are safe from any thread. It owns
// the options, the language composite, the project, the batch control, the engine and the log.

#include <QString>
#include <functional>
#include <memory>
#include <mutex>

#include "app/BatchLog.h"
#include "app/ProgramOptions.h"
#include "batch/BatchEngine.h"
#include "framework/DataModuleGenericStruct.h"
#include "localization/LanguageController.h"
#include "rtl/StringList.h"

class TBatchControl;
class TFrontProjectCommands;
class TProject;

// The program's application module: the framework's module with the program options, the
// language composite, the program's folders, the open project, the batch control with the
// batch state, the running engine and the batch log, and the project named on the command
// line. The program's entry makes one, calls ModuleCreate, runs the event loop and
// calls ModuleDestroy.
//
// Before the front window is made the plug-ins are discovered and the first project opens.
// Without windows (no window layer installed) the program runs unattended only: without
// "-hide" or "-exit" it says so and ends with a non-zero status.
class TModuleShared : public TkqDataModuleGenericStruct {
 public:
  // The program folder is AExePathName's folder; empty: the running executable's.
  explicit TModuleShared(const QString& AExePathName = QString(), QObject* AOwner = nullptr);
  ~TModuleShared() override;

  // Start-up: the framework's set-up, the options and language composite, the program's
  // folders, the options file, the reopen list, the language and the command line, then the
  // after-run sequence queued.
  void ModuleCreate();
  // End: the framework's release and the options file saved.
  void ModuleDestroy();

  TProgramOptions& ProgramOptions() { return *FProgramOptions; }
  TkqlgLanguageComposite& LanguageComposite() { return *FLanguageComposite; }
  TProject& Project() { return *FProject; }
  TBatchControl& BatchControl() { return *FBatchControl; }
  // Opens a project as the main window does (the batch state notes a newly loaded project
  // while no batch runs); raises as TProject::LoadProject.
  void LoadProject(const QString& AFilePathName, bool AMakeNewProject);
  // LoadProject with its error reported for ASender; False when the project could not be read
  // (a new project is open then).
  bool TryLoadProject(const QString& AFilePathName, bool AMakeNewProject,
                      const TkqLogSender& ASender);
  // Discovers the plug-ins again (while no batch runs); the open project's combinations go
  // first, as they name the old records.
  void ReloadPlugins();
  // Runs after every project load, also one that failed (the main window shows the project).
  std::function<void()> OnProjectLoaded;
  // The main window's project commands (nullptr: none); the command line's project opens and
  // runs through them.
  void SetFrontProjectCommands(TFrontProjectCommands* ACommands) { FFrontCommands = ACommands; }
  // The project file named on the command line (the last ":" parameter that names an
  // existing file); empty when none.
  const QString& AppParam_BeginProjectPath() const { return FAppParam_BeginProjectPath; }
  // The lines the about box adds to its data page ("name,value"), filled with the host
  // information when the main window's creation opens the first project.
  const TStringList& AboutDataLines() const { return FAboutDataLines; }
  // The program's exit status: 0, or what the run set when it failed, with the reason (one
  // line) that the program's entry writes to standard error.
  int AppExitCode() const { return FAppExitCode; }
  const QString& AppExitReason() const { return FAppExitReason; }

  // The framework's keys, then the program's.
  void SaveProgramOptionsToIni(TMemIniFile& AIni) override;
  void LoadProgramOptionsFromIni(const TMemIniFile& AIni) override;
  // The switches, then the ":" parameters.
  void AppParams_Read() override;
  // The ":" parameters of AParams: the last one that names an existing file is the project to
  // open; the others are noted as missing when they name nothing.
  void ReadProjectParams(const QStringList& AParams);
  // Opens and runs the command-line project, then the framework's step (ends the program
  // after either switch). A project that cannot be opened (also when ":" parameters were given
  // and none names a file), folders that fail the checks and a failed engine are reported and
  // set a non-zero exit status; the framework's step runs whatever happens.
  void AppParams_Execute() override;
  // The framework's texts, then the file-type names, the duration words, the project and
  // batch texts and the template variable "AppDirLogsBatchesDirRootPath".
  void LanguageCulture_SetNativeOnce() override;

  // ---- Batch state (any thread) ----

  // A copy of the batch status set.
  TBatchStatusSet BatchStatus() const;
  bool BatchStatusHas(TBatchStatusTypes AItem) const { return BatchStatus().Contains(AItem); }
  // Adds AInclude, then removes AExclude, under the set's lock.
  void ChangeBatchStatus(std::initializer_list<TBatchStatusTypes> AInclude,
                         std::initializer_list<TBatchStatusTypes> AExclude);
  // Runs AChange on the set under its lock (the engine is not freed meanwhile).
  void WithBatchStatus(const std::function<void(TBatchStatusSet&)>& AChange);

  // ---- Batch support, in the order the batch control calls it (main thread) ----

  // Names and creates the batch log of the open project.
  void InitInnerOuterCommonBatch();
  // The running engine, created suspended from ASettings; owned until FinitInnerCommonBatch. A
  // hidden run's engine runs at the caller's priority, not below it.
  TBatchEngine& CreateBatchEngine(const TBatchSettings& ASettings);
  TBatchEngine* BatchEngine() const { return FBatchEngine.get(); }
  // Gives the engine's final counters (the estimated paths to do and the items done), frees
  // the engine after its thread has ended, and turns an interruption into a past one.
  void FinitInnerCommonBatch(QString& APathsToDo, QString& AItemsDone);
  // Closes the batch log and prunes the batch logs to BatchLogCount.
  void FinitOuterCommonBatch();
  // An entry in the batch log (any thread, while a batch runs).
  void WriteInBatchLog(const QString& ABatchStr);
  // The current or last batch log; empty before the first batch.
  QString BatchLogFileName() const;

  // Exit statuses of an unattended run (README lists them).
  static constexpr int kqExitNoWindow = 2;
  static constexpr int kqExitProjectFailed = 3;
  static constexpr int kqExitValidationFailed = 4;
  static constexpr int kqExitBatchFailed = 5;
  static constexpr int kqExitPathsFailed = 6;
  static constexpr int kqExitOtherCopyRunning = 7;
  static constexpr int kqExitCombinationsLeftOut = 8;
  // A stop signal ends the run with 128 + the signal's number.
  static constexpr int kqExitSignalBase = 128;

 protected:
  void CreateFormFront_BeforeAppRun() override;
  // A hidden run shows no window: it makes neither the update history nor the tip of the day.
  void CreateFormCheckUpdates_BeforeAppRun() override;
  void CreateFormTipOfDay_BeforeAppRun() override;

 private:
  void CreateProgramOptionsAndPaths();
  // What the main window's creation does for a project: the plug-in list, the patterns it
  // suggests, and the first project.
  void OpenFirstProject();
  void FillAboutDataLines();
  void RunCommandLineProject();
  // Opens the command line's project through the main window when there is one; False when it
  // could not be read.
  bool LoadCommandLineProject();
  void RunCommandLineBatch();
  void ReportFailure(const Exception& E, int AExitCode, const QString& AWhat);
  void SetExitFailure(int AExitCode, const QString& AReason);
  void SetStopSignalFailure(int ASignal);
  // The first stop signal, in the main thread: interrupts a running batch as Stop does, else
  // ends the program.
  void OnStopSignal(int ASignal);

  std::unique_ptr<TProgramOptions> FProgramOptions;
  std::unique_ptr<TkqlgLanguageComposite> FLanguageComposite;
  std::unique_ptr<TProject> FProject;
  std::unique_ptr<TBatchControl> FBatchControl;
  mutable std::mutex FBatchStatusSetCS;
  TBatchStatusSet FBatchStatusSet;
  std::unique_ptr<TBatchEngine> FBatchEngine;
  std::unique_ptr<TBatchLog> FBatchLog;  // in the batch-log folder, from creation on
  TFrontProjectCommands* FFrontCommands = nullptr;
  QString FAppParam_BeginProjectPath;
  // ":" parameters that named no existing file.
  QStringList FAppParam_MissingProjects;
  TStringList FAboutDataLines;
  int FAppExitCode = 0;
  QString FAppExitReason;
};
