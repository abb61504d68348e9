#pragma once

// TBatchEngine: runs one batch in a thread of its own; TBatchPluginProps, one combination of the
// run. Creation, the worker limit and Terminate from the caller's thread; the other threads and the
// locks are listed in BatchEngine.cpp. The engine owns its copy of the settings and its
// combinations' streams, not the plug-in records.

#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "batch/BatchPathList.h"
#include "batch/BatchSettings.h"
#include "batch/BatchStatus.h"
#include "foundation/Thread.h"
#include "rtl/StringList.h"

class TMemoryStream;
class TPluginStoredLibInfo;
class TBatchRun;
class TBatchWorkPath;
class TBatchWorkerPool;
class TWorkFolderWriter;
class TkqFolderAnchor;
class TkqSealedFolder;
class TkqTemporaryFiles;
struct TkqSealedWalkEntry;
enum class TkqWalkEntry : quint8;

// ---- Combinations --------------------------------------------------------------------------

// One combination of the run: its plug-in, the persisted data of its properties as streams of
// its own, so that nothing the project frees is read during the run, and how quick the plug-in's
// calls on it have been lately.
class TBatchPluginProps : public TObject {
 public:
  // A plug-in call that ends within AQuickCall counts as quick.
  TBatchPluginProps(TPluginStoredLibInfo* ALibInfo,
                    const QList<QPair<QString, QByteArray>>& APropData,
                    std::chrono::nanoseconds AQuickCall);
  QString ClassName() const override { return QStringLiteral("TBatchPluginProps"); }

  TPluginStoredLibInfo* LibInfo_Ref;  // a record of the plug-in list; not owned
  // Property name to its persisted TMemoryStream (owned), in the order the project gave them.
  TStringList LibProps{true};

  // The persisted stream of APropName (compared exactly), nullptr when there is none.
  TMemoryStream* PerstStream(const QString& APropName) const;
  // The kinds of path the plug-in works on (cwc* bits).
  quint32 PluginKinds() const;

  // Notes how long one call of the plug-in's work took. Any thread.
  void NoteWorkCall(std::chrono::nanoseconds ATaken);
  // The last kqQuickCallsInARow calls of the plug-in's work were all quick. Any thread.
  bool WorkCallsAreQuick() const;

 private:
  const std::chrono::nanoseconds FQuickCall;
  std::atomic<int> FQuickCallsInARow{0};
};

// How many quick calls in a row make the engine's thread run the next workers itself.
inline constexpr int kqQuickCallsInARow = 32;
// A plug-in call this quick takes less time than waking a pool thread for it (bench/README.md).
inline constexpr std::chrono::microseconds kqQuickWorkCall{10};

// ---- The engine ----------------------------------------------------------------------------

// Points of a run that a subclass of the engine may observe (tests, benchmarks).
enum TBatchEngineStep : quint8 {
  besSetupDone,         // the combination list is built (and the work folder emptied)
  besCopyDone,          // the input folder is copied (or the input folder is the work folder)
  besCountDone,         // the paths are listed and counted
  besSlotWait,          // a path has to wait for a worker slot, before the wait
  besCombinationsDone,  // the combination loop has ended
};

// The phase a run is in, for a progress display: the steps of the preparation that can take a
// while, then the combinations.
enum TBatchEnginePhase : quint8 {
  bepPreparing,  // setting up the combinations
  bepEmptying,   // emptying the work folder (with the setting up)
  bepCopying,    // copying the input folder into the work folder
  bepCounting,   // listing and counting the paths
  bepRunning,    // handing the paths to the plug-ins
};

// The values of the engine's progress: paths that some filter handles (the estimate), worker
// ends so far over all combinations, whether the run has ended, and its phase.
struct TBatchProgress {
  int Min = 0;
  quint32 Max = 0;
  quint32 Position = 0;
  bool Done = false;
  TBatchEnginePhase Phase = bepPreparing;
};

// Runs one batch in a thread of its own: prepares the work folder, lists the paths below the
// batch root and hands each path that a combination's filter matches to that combination's
// plug-in in worker threads, at most MaxWorkerThreadsRunning at a time, a folder alone; then
// cleans up. While a combination's plug-in calls are quick, the engine's thread runs its workers
// itself, which costs less than waking a pool thread for each. Only one engine exists at a time
// (ActiveBatchEngine).
//
// The caller sets OnProgress, OnException and OnTerminate and resumes the thread. Terminate()
// interrupts it: running workers finish their current path, no new one starts, and the
// remaining combinations still get their work start and work end.
class TBatchEngine : public TkqThread {
 public:
  // Copies ASettings, its property data included, and takes over its held folders (holding the
  // input and work folders itself where the settings hold none). Raises
  // EkqValueOutOfValidRangeError while another engine exists (leaving it alone),
  // EkqPointerRefNotAssigned for a combination without a plug-in, and EFOpenError for a folder
  // it cannot hold.
  explicit TBatchEngine(const TBatchSettings& ASettings);
  // Interrupts the thread and waits for it (not from the engine's own thread).
  ~TBatchEngine() override;
  QString ClassName() const override { return QStringLiteral("TBatchEngine"); }

  // The worker limit, held to 1..81; may change while the batch runs (a lowered limit takes
  // effect as workers end).
  int MaxWorkerThreadsRunning() const;
  void SetMaxWorkerThreadsRunning(int AValue);

  // Called, in the engine's or a worker's thread, when a progress notification becomes
  // pending; at most one is pending until the receiver calls TakeProgress. Set it before
  // Resume(); it must not block.
  using TBatchProgressNotify = std::function<void(TBatchEngine* Sender)>;
  void SetOnProgress(TBatchProgressNotify AValue) { FOnProgress = std::move(AValue); }
  // The latest progress; makes the next change notify again. Any thread.
  TBatchProgress TakeProgress();

  // The final counters for the summary, once the thread has ended (any time for a glance).
  quint32 InputWorkPathesCount() const { return FInputWorkPathesCount; }
  quint32 InputWorkPathesDone() const { return FInputWorkPathesDone; }
  // A plug-in advised stopping the project / the whole batch.
  bool PluginAdviseProjectBatchStop() const { return FPluginAdviseProjectBatchStop; }
  bool PluginAdviseMainBatchStop() const { return FPluginAdviseMainBatchStop; }
  // An error ended the run early (its message is in the batch log); the run is no success.
  bool BatchFailed() const { return FBatchFailed; }
  // Paths of the run that failed: not copied, not walked, or a plug-in reported an error for
  // them (each is in the batch log). A path counts once, however often it failed. Any thread.
  quint32 PathsFailed() const;
  // The batch root: the input folder when it is the work folder, else the work folder.
  const QString& SelectedActiveRootBatchPath() const { return FSelectedActiveRootBatchPath; }
  // The longest plug-in call that counts as quick (kqQuickWorkCall unless set before Resume).
  void SetQuickWorkCall(std::chrono::nanoseconds AValue) { FQuickWorkCall = AValue; }

 protected:
  void Execute() override;
  void TerminatedSet() override;
  // Called in the engine's thread at each step of the run; nothing happens here.
  virtual void StepReached(TBatchEngineStep) {}

 private:
  // Steps of a run (the preparation and clean-up are in BatchPreparation.cpp).
  void RunBatch();
  void PrepareBatch();
  void BeginTemporaryFiles();
  void CleanupBatch();
  void RunCombinations();
  void RunCombination(const QString& APattern, TBatchPluginProps& AProps, TBatchWorkerPool& APool);
  void PushProperties(const QString& APattern, TBatchPluginProps& AProps);
  void DispatchPaths(const QString& APattern, TBatchPluginProps& AProps, TBatchWorkerPool& APool);
  bool DispatchPath(int AIndex, const QString& APattern, TBatchPluginProps& AProps,
                    TBatchWorkerPool& APool);
  // Whether the combination of APattern and AProps hands APath to its plug-in now.
  bool Takes(const QString& APattern, const TBatchPluginProps& AProps, const QString& APath,
             const TkqFolderAnchor& ARootAnchor) const;
  void AppendRequestedPaths();
  void LogBatchError(const std::exception_ptr& AError);
  void DoProgress(bool ADone);
  // The run enters APhase; a progress notification follows.
  void EnterPhase(TBatchEnginePhase APhase);

  // Preparation threads and their bodies.
  void RunPreparationThreads(std::initializer_list<void (TBatchEngine::*)()> ABodies);
  void PrepSetup();
  void PrepDeleteWorkFiles();
  void PrepMoveInputWorkFiles();
  void PrepCountInputWorkFiles();
  void CopyInputEntry(const TkqSealedWalkEntry& AEntry, TWorkFolderWriter& AWriter);
  void MakeWorkFolder(const QString& ARelFolder, TWorkFolderWriter& AWriter);
  void LogCopyError(const Exception& AError);
  bool ListRootEntry(const TkqSealedWalkEntry& AEntry);
  void RemoveLeftover(const TkqSealedWalkEntry& AEntry);
  void SkipEntry(const QString& APath, TkqWalkEntry AKind);
  // Lets go of the folders: the run has ended.
  void ReleaseFolders();

  // Worker slots.
  bool SlotFree() const;
  bool WaitForFreeSlot();
  int TryTakeSlot(bool AFolder);
  void ReleaseSlot(bool AFolder);
  void WaitForWorkers();

  // A worker's end, in its thread.
  void OnWorkerTerminated(TBatchWorkPath& AWorker);
  void TakeStopAdvices(const TBatchWorkPath& AWorker);
  void UpdateWorkPathes(const TBatchWorkPath& AWorker);
  int WorkPathesCount() const;
  QString WorkPathAt(int AIndex) const;

  const TBatchSettings FSettings;  // without the folders, which are held below
  const QString FSelectedActiveRootBatchPath;
  // The input and work folders, held from their checks to the end of the run: every step reaches
  // them through these descriptors, never by their names. No work folder when the input folder
  // is the work folder.
  std::shared_ptr<const TkqSealedFolder> FInputFolder;
  std::shared_ptr<const TkqSealedFolder> FWorkFolder;
  bool FIncludeSubDirs = true;
  std::chrono::nanoseconds FQuickWorkCall = kqQuickWorkCall;
  TStringList FBatchPatternsSetupList{true};     // pattern to owned TBatchPluginProps
  TBatchPathList FRootWalk;                      // the root and its walk, as listed
  std::unique_ptr<TkqFolderAnchor> FRootAnchor;  // the root's lookups while the combinations run
  QSet<QString> FFailedCopies;                   // work-folder files the copy could not make
  std::unique_ptr<TkqTemporaryFiles> FTemporaryFiles;  // the run's record of them
  std::unique_ptr<TBatchRun> FRun;  // what the run shares with its workers and the callbacks

  // The path list of the run, and the worker ends that rewrite it.
  mutable std::mutex FCsWorkPathesList;
  TBatchPathList FWorkPathesList;

  // The worker slots.
  mutable std::mutex FSlotLock;
  std::condition_variable FSlotChanged;
  int FCurWorkerThreadsRunning = 0;
  int FMaxWorkerThreadsRunning = 1;
  bool FWorkingOnDirKeepSingleWorkThread = false;

  std::atomic<quint32> FInputWorkPathesCount{0};
  std::atomic<quint32> FInputWorkPathesDone{0};
  std::atomic<bool> FProgressDone{false};
  std::atomic<TBatchEnginePhase> FPhase{bepPreparing};
  std::atomic<bool> FProgressPending{false};
  TBatchProgressNotify FOnProgress;

  std::atomic<bool> FPluginAdviseProjectBatchStop{false};
  std::atomic<bool> FPluginAdviseMainBatchStop{false};
  std::atomic<bool> FBatchFailed{false};
};

// The live engine; set by its constructor and cleared by its destructor.
extern std::atomic<TBatchEngine*> ActiveBatchEngine;

// Terminated of ActiveBatchEngine (False without one), and its negation: the cancel test of
// every folder walk of a run.
bool IsBatchEngineTerminated();
bool BatchWalkCanContinue();
