#pragma once

// TBatchControl: starts, follows and stops the open project's batches, and TBatchPageView, what
// the batch progress page shows. Main thread, except the engine handlers (engine and worker
// threads). The program's module owns the control, the running engine and the batch log.

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

#include "batch/BatchStatus.h"
#include "foundation/SealedFolder.h"
#include "rtl/DateUtils.h"

class Exception;
class TBatchEngine;
class TFolderValidation;
class TModuleShared;
class TkqThread;
class TkqlgLanguageController;
class QTimer;
struct TBatchProgress;

// What the batch progress page shows; the page binds to it.
struct TBatchPageView {
  QString Status;  // the state, the running batch's phase, or how the last batch ended
  QString Started;
  QString TimeUsed;   // counts on while the batch runs
  QString PathsToDo;  // the engine's estimate of the items to do, counted as ItemsDone is
  QString ItemsDone;
  // The progress bar: Progress of ProgressMax items; both 0 while the batch is still preparing
  // (a busy bar).
  int Progress = 0;
  int ProgressMax = 1;
  bool WorkerControlsEnabled = false;  // the runtime worker limit and its button
  int MaxWorkerThreads = 0;            // the running batch's worker limit; 0 before the first
  TDateTime BatchStartedDT = 0;
  bool NeedToUpdateUsedTime = false;
};

// Starts, follows and stops batches of the open project: the folder checks, the run of the
// engine in its thread with the batch log around it, the batch state and its summary.
//
// A run waits for the engine in a local event loop, so the main thread keeps handling events
// (progress, interruption); the engine's end wakes it at once. Progress reaches the main thread
// coalesced: the engine notifies once until its latest values are taken in the main thread,
// which takes them a moment after the notification, so a quick batch wakes it a few times a
// second rather than once for each path.
// The summary reads the engine's final counters; it names the failed paths when there are any,
// as many as the page's status says.
class TBatchControl : public QObject {
 public:
  explicit TBatchControl(TModuleShared& AModule);
  ~TBatchControl() override;

  // The Start action: the folder checks, then RunBatch. False when the checks failed or the
  // batch could not run. Main thread, while no batch runs.
  bool ALI_Project_StartBatchExecute();
  // The Stop action.
  void ALI_Project_InterruptBatchExecute() { InterruptBatch(); }

  // The checks before a batch; each problem is said once. False when one failed.
  bool ValidateBeforeBatch();
  // The folder checks of the project settings, which may repair the folder fields: a project
  // whose fields changed counts as changed.
  bool ValFrameProgramSetupGeneral();
  // Whether the user may pick AFolder for the input folder (AInput) or the work folder; a
  // refused folder is said.
  bool CheckPickedFolder(bool AInput, const QString& AFolder);
  // Each combination's plug-in verifies its text boxes, as their editor has it do: a report is
  // said, naming the combination and the box, with OK (go on) and Cancel (False). Before a batch
  // the user starts; a report may quote what a box holds, so an unattended run, whose message
  // boxes go to the program log, does not ask.
  bool VerifyTextBoxes();
  // Runs one batch from its preparation to its summary while holding a lock on its folder (the
  // work folder, or the input folder when that is the work folder); returns when the engine has
  // ended. The run works in the folders the last checks saw, held open from then on. False, and
  // nothing run, when another batch holds a lock on the folder, above or below it (FolderInUse),
  // or when a folder was moved or replaced since it was checked (both said in a message box). A
  // batch log that cannot be made or written ends the run: the engine is stopped, the log closed
  // and the batch state cleared, then the error is said once (RunFailure).
  bool RunBatch();
  // While a batch runs: asks the engine to stop, as the user's interruption.
  void InterruptBatch();
  bool IsBatchRunning() const;

  // The engine's end and progress handlers (engine and worker threads).
  void OnBatchEngineEnd(TkqThread* ASender);
  void OnBatchEngineProgress(TBatchEngine* ASender);
  // The engine's exception handler (engine thread): logged; the batch counts as failed.
  void OnBatchEngineException(TkqThread* ASender, const Exception& E);

  // Shows the batch state in the page view and, with ALogStatus, writes the start line or the
  // summary to the batch log.
  void UpdateBatchStatusAndFrame(bool ALogStatus);

  const TBatchPageView& PageView() const { return FPageView; }
  // The page view of a running batch from the engine's latest values: its phase as the status,
  // and once it runs the paths to do, the items done and the bar (both count the runs of a
  // plug-in over a path; paths plug-ins ask for may go beyond).
  void ShowProgress(const TBatchProgress& AProgress);
  // Called in the main thread whenever the page view changed (the progress page shows it).
  std::function<void()> OnPageViewChanged;
  // Whether an error ended the engine of the last batch early.
  bool EngineFailed() const { return FEngineFailed; }
  // The paths of the last batch that failed (its engine's count).
  quint32 PathsFailed() const { return FPathsFailed; }
  // The combinations of the project that the last batch left out, as they cannot run (each
  // named in its batch log): their descriptions.
  const QStringList& CombinationsLeftOut() const { return FCombinationsLeftOut; }
  // Whether the last batch ended with failed paths, left out combinations or was stopped by an
  // error: its log says what went wrong.
  bool LastBatchHasProblems() const {
    return FPathsFailed > 0 || FEngineFailed || !FCombinationsLeftOut.isEmpty();
  }
  // The error that ended the last run outside the engine (its batch log could not be made or
  // written); empty when there was none. Whether the engine had started by then.
  const QString& RunFailure() const { return FRunFailure; }
  bool RunFailedBeforeEngine() const { return !FRunFailure.isEmpty() && !FEngineStarted; }
  // The last problem the folder checks said; empty after checks that passed.
  const QString& ValidationFailure() const { return FValidationFailure; }
  // Whether the last Start found another batch working in its folder (ValidationFailure says
  // so).
  bool FolderInUse() const { return FFolderInUse; }

 private:
  // The run inside the folder lock, in the folders held; raises when the batch log cannot be made
  // or written.
  void RunLockedBatch(std::shared_ptr<const TkqSealedFolder> AInput,
                      std::shared_ptr<const TkqSealedFolder> AWork);
  // Clears what a run that raised AError left and says the error.
  void AbandonRun(const Exception& AError);
  void UpdateBatchStatus(bool ALogStatus);
  // How the batch that ended went, and the interruption's log line (empty without one).
  QString EndStatus(const TBatchStatusSet& AStatus, QString& AInterruptedLine) const;
  // The time used so far, shown.
  void UpdateTimeUsed();
  TFolderValidation FolderValidation() const;
  // AFolder, the input folder (AInput) or the work folder, held in AHeld when it is still the
  // folder that the checks saw under that name and, where ALocked is Known, the folder locked;
  // else said, and False.
  bool HoldFolder(const QString& AFolder, bool AInput, const TkqFolderIdentity& ALocked,
                  std::shared_ptr<const TkqSealedFolder>& AHeld);
  // The engine of the open project over the held folders, created with the handlers above and
  // resumed.
  void StartEngine(std::shared_ptr<const TkqSealedFolder> AInput,
                   std::shared_ptr<const TkqSealedFolder> AWork);
  // Names in the batch log each stored combination of the project that cannot run.
  void LogCombinationsLeftOut();
  void ApplyProgress();
  QString TimeUsedText(qint64 AMilliSecs) const;
  TkqlgLanguageController& Language() const;

  TModuleShared& FModule;
  TBatchPageView FPageView;
  std::atomic<bool> FEngineFailed = false;
  std::atomic<quint32> FPathsFailed = 0;
  QStringList FCombinationsLeftOut;
  QString FValidationFailure;
  QString FRunFailure;
  bool FEngineStarted = false;
  bool FFolderInUse = false;
  // The folders the last checks that passed saw, and the paths they saw them under.
  QString FCheckedInputDir, FCheckedWorkDir;
  TkqFolderIdentity FCheckedInput, FCheckedWork;
  std::atomic<QObject*> FWaitLoop = nullptr;  // the local event loop while a batch runs
  QTimer* FClock;                             // ticks the time used while a batch runs
};
