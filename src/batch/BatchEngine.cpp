// The batch engine.
//
// Threads: the caller's thread (creation, MaxWorkerThreadsRunning, Terminate), the engine's
// thread (Execute), the preparation threads (at most two at a time, never beside a worker) and
// the worker pool's threads (BatchWorkerPool.h), which run the workers and their end handler.
// A worker of a combination whose plug-in calls have been quick runs, with its end handler, in
// the engine's thread instead, holding no lock, exactly as a pool thread would run it.
//
// Locks, in the order they may be taken:
//   1. FCsWorkPathesList: the path list, and the worker ends that rewrite it and take the stop
//      advices (the worker-end lock and the path-list lock in one).
//   2. FSlotLock: the slot state (running workers, the limit, the folder flag) with its
//      condition variable FSlotChanged. Taken inside 1 only by Terminate (TerminatedSet).
//   3. The batch log's writer lock: always the last one taken (inside 1 for a stop advice).
// The run's own locks (BatchRun.h) are taken alone, as are the worker pool's queue lock and a
// plug-in record's load lock. No lock is held across a call into a plug-in: the end of the
// combination's last call running waits for the requests of the plug-in's own threads that are
// being served (PluginBatchCalls.h), which take the run's locks and the batch log's.
//
// Waits; each wakes at once on what it waits for, and every wait that ends on termination
// looks at the flag at least every kStopFlagPoll:
//   - WaitForFreeSlot (engine thread): until a slot is free or the engine is terminated; woken
//     by a worker's end (ReleaseSlot), a new limit and Terminate.
//   - WaitForWorkers (engine thread): until no worker runs; woken by a worker's end.
//   - RunPreparationThreads (engine thread): joins the preparation threads, which end early
//     by themselves when the engine is terminated.
//   - An idle pool thread (TBatchWorkerPool::TakeWorker): until a worker is queued or the pool
//     closes; woken by Post and the pool's end.
// Which path goes to which worker is decided in the engine's thread at the moment a slot is
// free: the path's entry is read only then, so a rename or a removal by a folder worker that
// has just ended is always seen.
// The order: a combination whose plug-in takes folders hands out its list in list order, since
// a folder worker may rename or remove a folder that later entries name. One whose plug-in takes
// files only cuts the list into one stretch per worker (the limit at its start) and takes an
// entry of each in turn (HandOutOrder.h), so that workers side by side rarely share a folder,
// whose lock each create and rename in it takes; with a limit of 1 that is list order as well.
// The input and work folders are held from the engine's creation to its clean-up, when no other
// thread of the run is left; they are immutable, so every thread uses them without a lock.

#include "batch/BatchEngine.h"

#include <brindle/plugin.h>

#include <chrono>

#include "batch/BatchLogSink.h"
#include "batch/BatchRouting.h"
#include "batch/BatchRun.h"
#include "batch/BatchWorkPath.h"
#include "batch/BatchWorkerPool.h"
#include "batch/HandOutOrder.h"
#include "batch/PluginBatchCalls.h"
#include "batch/PluginBatchDataConversion.h"
#include "batch/PluginBoundary.h"
#include "batch/PluginHostCallbacks.h"
#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "batch/PluginWorkData.h"
#include "foundation/Errors.h"
#include "foundation/Files.h"
#include "foundation/FolderAnchor.h"
#include "foundation/Paths.h"
#include "foundation/SealedFolder.h"
#include "foundation/StringHelpers.h"
#include "foundation/TemporaryFiles.h"
#include "rtl/Exception.h"

std::atomic<TBatchEngine*> ActiveBatchEngine{nullptr};

bool IsBatchEngineTerminated() {
  const TBatchEngine* engine = ActiveBatchEngine;
  return engine && engine->Terminated();
}

bool BatchWalkCanContinue() {
  return !IsBatchEngineTerminated();
}

namespace {

constexpr std::chrono::milliseconds kStopFlagPoll{200};

// ASettings with property data of its own, not shared with the project's, and without the held
// folders, which the engine keeps apart.
TBatchSettings DetachedSettings(const TBatchSettings& ASettings) {
  TBatchSettings copy = ASettings;
  copy.InputFolder.reset();
  copy.WorkFolder.reset();
  for (TBatchCombinationSettings& combination : copy.Combinations)
    for (auto& [name, data] : combination.PropData)
      data = QByteArray(data.constData(), data.size());
  return copy;
}

QString RootOf(const TBatchSettings& ASettings) {
  return ASettings.InputDirIsWorkDir ? ASettings.InputDir : ASettings.WorkDir;
}

std::shared_ptr<const TkqSealedFolder> HeldFolder(
    const std::shared_ptr<const TkqSealedFolder>& AHeld, const QString& AFolder) {
  return AHeld ? AHeld : TkqSealedFolder::Hold(AFolder, TkqFolderIdentity());
}

// Runs ACall, a call of ALib's work phase named by AEntryPoint, as a batch call of ALib; an
// Exception it raises goes on, of its own class, with a message that names both.
void CallWorkPhase(const TPluginStoredLibInfo& ALib, const QString& AEntryPoint,
                   const std::function<void()>& ACall) {
  try {
    const TPluginBatchCall call(ALib);
    ACall();
  } catch (const Exception& E) {
    std::rethrow_exception(E.CopyWithMessage(
        QStringLiteral("The plugin \"%1\" failed in its call %2: %3")
            .arg(StrEscapeControlChars(ALib.PluginPathName()), AEntryPoint, ExceptionText(E))));
  }
}

}  // namespace

// ---- TBatchPluginProps ---------------------------------------------------------------------

TBatchPluginProps::TBatchPluginProps(TPluginStoredLibInfo* ALibInfo,
                                     const QList<QPair<QString, QByteArray>>& APropData,
                                     std::chrono::nanoseconds AQuickCall)
    : LibInfo_Ref(ALibInfo), FQuickCall(AQuickCall) {
  LibProps.SetCaseSensitive(true);
  for (const auto& [name, data] : APropData) LibProps.AddObject(name, new TMemoryStream(data));
}

TMemoryStream* TBatchPluginProps::PerstStream(const QString& APropName) const {
  const int index = LibProps.IndexOf(APropName);
  return index < 0 ? nullptr : static_cast<TMemoryStream*>(LibProps.Objects(index));
}

// A slow call starts the count again; workers ending side by side may count a few past the goal.
void TBatchPluginProps::NoteWorkCall(std::chrono::nanoseconds ATaken) {
  if (ATaken > FQuickCall)
    FQuickCallsInARow.store(0, std::memory_order_relaxed);
  else if (FQuickCallsInARow.load(std::memory_order_relaxed) < kqQuickCallsInARow)
    FQuickCallsInARow.fetch_add(1, std::memory_order_relaxed);
}

quint32 TBatchPluginProps::PluginKinds() const {
  return LibInfo_Ref->PluginInfoCopy().CanWorkCategory;
}

bool TBatchPluginProps::WorkCallsAreQuick() const {
  return FQuickCallsInARow.load(std::memory_order_relaxed) >= kqQuickCallsInARow;
}

// ---- Life --------------------------------------------------------------------------------

TBatchEngine::TBatchEngine(const TBatchSettings& ASettings)
    : FSettings(DetachedSettings(ASettings)),
      FSelectedActiveRootBatchPath(RootOf(ASettings)),
      FMaxWorkerThreadsRunning(
          qBound(kqMaxWorkerThreadsMin, ASettings.MaxWorkerThreads, kqMaxWorkerThreadsMax)) {
  if (ActiveBatchEngine) throw EkqValueOutOfValidRangeError();
  for (const TBatchCombinationSettings& combination : FSettings.Combinations)
    if (!combination.Plugin)
      throw EkqPointerRefNotAssigned(
          QStringLiteral("The combination \"%1\" names no plug-in").arg(combination.Pattern));
  FInputFolder = HeldFolder(ASettings.InputFolder, FSettings.InputDir);
  if (!FSettings.InputDirIsWorkDir)
    FWorkFolder = HeldFolder(ASettings.WorkFolder, FSettings.WorkDir);
  ActiveBatchEngine = this;
  FRun = std::make_unique<TBatchRun>(FSettings.InputDirIsWorkDir ? FInputFolder : FWorkFolder);
  SetPriority(FSettings.ThreadPriority);
}

TBatchEngine::~TBatchEngine() {
  Terminate();
  if (!Finished()) {
    try {
      WaitFor();
    } catch (const EInvalidOperation&) {
      // never started
    }
  }
  FRun.reset();
  ActiveBatchEngine = nullptr;
}

// ---- Run ---------------------------------------------------------------------------------

void TBatchEngine::Execute() {
  std::exception_ptr error;
  try {
    RunBatch();
  } catch (...) {
    error = std::current_exception();
    FBatchFailed = true;
    LogBatchError(error);
  }
  CleanupBatch();
  DoProgress(true);
  if (error) std::rethrow_exception(error);  // to OnException
}

void TBatchEngine::RunBatch() {
  PrepareBatch();
  EnterPhase(bepRunning);
  if (!Terminated()) RunCombinations();
}

void TBatchEngine::LogBatchError(const std::exception_ptr& AError) {
  TryWriteBatchLog(QStringLiteral("  Error occurred. The batch has been halted.\r\n"
                                  "  Error message: \"%1\".\r\n")
                       .arg(WorkPathReportText(ExceptionMessage(AError))));
}

void TBatchEngine::RunCombinations() {
  SetExeBatchHandlersAssigned(true);
  struct TCloseBatchHandlers {
    ~TCloseBatchHandlers() { SetExeBatchHandlersAssigned(false); }
  } closeBatchHandlers;
  {
    std::lock_guard guard(FCsWorkPathesList);
    FWorkPathesList = std::exchange(FRootWalk, TBatchPathList());
  }
  FRootAnchor = std::make_unique<TkqFolderAnchor>(*FRun->RootFolder());
  TBatchWorkerPool pool([this](TBatchWorkPath& AWorker) { OnWorkerTerminated(AWorker); },
                        FSettings.ThreadPriority);
  for (int i = 0; i < FBatchPatternsSetupList.Count(); ++i)
    RunCombination(FBatchPatternsSetupList[i],
                   *static_cast<TBatchPluginProps*>(FBatchPatternsSetupList.Objects(i)), pool);
  {
    std::lock_guard guard(FCsWorkPathesList);
    FWorkPathesList.Clear();
  }
  StepReached(besCombinationsDone);
}

// Once the work phase has started, the workers are waited for and the work end and the unload
// follow whatever was raised; the first error then goes on.
void TBatchEngine::RunCombination(const QString& APattern, TBatchPluginProps& AProps,
                                  TBatchWorkerPool& APool) {
  TPluginStoredLibInfo& lib = *AProps.LibInfo_Ref;
  lib.LoadPlugin();
  const TPluginReportScope reports(lib.PluginPathName(), QString());
  std::exception_ptr error;
  try {
    CallWorkPhase(lib, QStringLiteral("PluginSetupWorkStart"), [&] { lib.SP_SetupWorkStart(); });
    PushProperties(APattern, AProps);
    CallWorkPhase(lib, QStringLiteral("PluginSetupWorkStartDone"),
                  [&] { lib.SP_SetupWorkStartDone(); });
    DispatchPaths(APattern, AProps, APool);
  } catch (...) {
    error = std::current_exception();
  }
  WaitForWorkers();
  try {
    CallWorkPhase(lib, QStringLiteral("PluginSetupWorkEnd"), [&] { lib.SP_SetupWorkEnd(); });
  } catch (...) {
    if (!error) error = std::current_exception();
  }
  lib.UnloadPlugin();
  AppendRequestedPaths();
  if (error) std::rethrow_exception(error);
}

void TBatchEngine::PushProperties(const QString& APattern, TBatchPluginProps& AProps) {
  TPluginStoredLibInfo& lib = *AProps.LibInfo_Ref;
  for (const auto& property : lib.Properties()) {
    if (property->VisualPropType() == vptCustom) continue;
    const QString& name = property->PropName();
    std::unique_ptr<TMemoryStream> stream =
        CreateCombinationBatchDataStream(lib, APattern, name, AProps.PerstStream(name));
    CallWorkPhase(lib,
                  QStringLiteral("setting the property \"%1\"").arg(StrEscapeControlChars(name)),
                  [&] { SetPluginWorkData(lib, name, *stream, &FRun->TempPropFiles()); });
  }
}

// In list order, or in stretches taken in turn where the plug-in takes no folder (see the
// file's opening comment).
void TBatchEngine::DispatchPaths(const QString& APattern, TBatchPluginProps& AProps,
                                 TBatchWorkerPool& APool) {
  // Requested paths join the list only after the workers have ended, so the count holds.
  const int count = WorkPathesCount();
  const bool takesFolders = (AProps.PluginKinds() & (cwcFolders | cwcRootFolder)) != 0;
  const int stretches = takesFolders ? 1 : MaxWorkerThreadsRunning();
  for (int step = 0; step < count && !Terminated(); ++step)
    if (!DispatchPath(HandOutIndex(step, count, stretches), APattern, AProps, APool)) return;
}

// Waits for a free slot, then starts a worker for entry AIndex when the entry is still in the
// run, matches APattern and is of a kind the plug-in works on (else it is passed over without a
// word): in the engine's thread while the plug-in's calls are quick, else in the pool. False
// when the engine was terminated meanwhile.
bool TBatchEngine::DispatchPath(int AIndex, const QString& APattern, TBatchPluginProps& AProps,
                                TBatchWorkerPool& APool) {
  for (;;) {
    if (!WaitForFreeSlot()) return false;
    const QString path = WorkPathAt(AIndex);
    if (path.isEmpty() || !Takes(APattern, AProps, path, *FRootAnchor)) return true;
    const bool folder = path.endsWith(u'/');
    if (const int running = TryTakeSlot(folder)) {
      auto worker = std::make_unique<TBatchWorkPath>(path, AIndex, FSelectedActiveRootBatchPath,
                                                     FRootAnchor.get(), &AProps, FRun.get());
      if (AProps.WorkCallsAreQuick())
        APool.RunHere(std::move(worker));
      else
        APool.Post(std::move(worker), running);
      return true;
    }
    // The limit was lowered between the wait and now: wait again.
  }
}

bool TBatchEngine::Takes(const QString& APattern, const TBatchPluginProps& AProps,
                         const QString& APath, const TkqFolderAnchor& ARootAnchor) const {
  return CombinationTakesPath(APattern, AProps.PluginKinds(), FSelectedActiveRootBatchPath, APath,
                              ARootAnchor);
}

void TBatchEngine::AppendRequestedPaths() {
  const QStringList requested = FRun->TakeRequestedPaths();
  std::lock_guard guard(FCsWorkPathesList);
  for (const QString& path : requested) FWorkPathesList.Add(path);
}

int TBatchEngine::WorkPathesCount() const {
  std::lock_guard guard(FCsWorkPathesList);
  return FWorkPathesList.Count();
}

QString TBatchEngine::WorkPathAt(int AIndex) const {
  std::lock_guard guard(FCsWorkPathesList);
  return FWorkPathesList.At(AIndex);
}

// ---- Progress ----------------------------------------------------------------------------

void TBatchEngine::DoProgress(bool ADone) {
  if (ADone) FProgressDone = true;
  if (!FProgressPending.exchange(true) && FOnProgress) FOnProgress(this);
}

void TBatchEngine::EnterPhase(TBatchEnginePhase APhase) {
  FPhase = APhase;
  DoProgress(false);
}

TBatchProgress TBatchEngine::TakeProgress() {
  FProgressPending = false;
  return {0, FInputWorkPathesCount, FInputWorkPathesDone, FProgressDone, FPhase};
}

// ---- Failed paths ------------------------------------------------------------------------

quint32 TBatchEngine::PathsFailed() const {
  return FRun ? FRun->PathsFailed() : 0;
}

// ---- Worker slots ------------------------------------------------------------------------

int TBatchEngine::MaxWorkerThreadsRunning() const {
  std::lock_guard lock(FSlotLock);
  return FMaxWorkerThreadsRunning;
}

void TBatchEngine::SetMaxWorkerThreadsRunning(int AValue) {
  {
    std::lock_guard lock(FSlotLock);
    FMaxWorkerThreadsRunning = qBound(kqMaxWorkerThreadsMin, AValue, kqMaxWorkerThreadsMax);
  }
  FSlotChanged.notify_all();
}

void TBatchEngine::TerminatedSet() {
  { std::lock_guard lock(FSlotLock); }  // a waiter is either before its test or waiting
  FSlotChanged.notify_all();
}

bool TBatchEngine::SlotFree() const {
  return FCurWorkerThreadsRunning < FMaxWorkerThreadsRunning && !FWorkingOnDirKeepSingleWorkThread;
}

bool TBatchEngine::WaitForFreeSlot() {
  std::unique_lock lock(FSlotLock);
  if (Terminated() || SlotFree()) return !Terminated();
  lock.unlock();
  StepReached(besSlotWait);
  lock.lock();
  while (!Terminated() && !SlotFree()) FSlotChanged.wait_for(lock, kStopFlagPoll);
  return !Terminated();
}

// The running workers with the new one, or 0 when no slot is free.
int TBatchEngine::TryTakeSlot(bool AFolder) {
  std::lock_guard lock(FSlotLock);
  if (!SlotFree()) return 0;
  if (AFolder) FWorkingOnDirKeepSingleWorkThread = true;
  return ++FCurWorkerThreadsRunning;
}

void TBatchEngine::ReleaseSlot(bool AFolder) {
  {
    std::lock_guard lock(FSlotLock);
    if (AFolder) FWorkingOnDirKeepSingleWorkThread = false;
    --FCurWorkerThreadsRunning;
  }
  FSlotChanged.notify_all();
}

void TBatchEngine::WaitForWorkers() {
  std::unique_lock lock(FSlotLock);
  while (FCurWorkerThreadsRunning > 0) FSlotChanged.wait_for(lock, kStopFlagPoll);
}

// ---- A worker's end ----------------------------------------------------------------------

void TBatchEngine::OnWorkerTerminated(TBatchWorkPath& AWorker) {
  // The slot is given back whatever happens here, or the engine would wait for ever.
  struct TSlotRelease {
    TBatchEngine& Engine;
    bool Folder;
    ~TSlotRelease() { Engine.ReleaseSlot(Folder); }
  } release{*this, AWorker.WorkedOnFolder()};
  {
    std::lock_guard guard(FCsWorkPathesList);
    TakeStopAdvices(AWorker);
    if (!Terminated()) UpdateWorkPathes(AWorker);
    ++FInputWorkPathesDone;
  }
  DoProgress(false);
}

void TBatchEngine::TakeStopAdvices(const TBatchWorkPath& AWorker) {
  const bool newProject = AWorker.PluginAdviseProjectBatchStop && !FPluginAdviseProjectBatchStop;
  const bool newMain = AWorker.PluginAdviseMainBatchStop && !FPluginAdviseMainBatchStop;
  if (!newProject && !newMain) return;
  if (AWorker.PluginAdviseProjectBatchStop) FPluginAdviseProjectBatchStop = true;
  if (AWorker.PluginAdviseMainBatchStop) FPluginAdviseMainBatchStop = true;
  QString entry = QStringLiteral(
      "  Event(s) occurred. All further batching on this project has been halted.\r\n"
      "  Plugin(s) reported following: \r\n");
  if (AWorker.PluginAdviseProjectBatchStop)
    entry += QStringLiteral("    * AdviseProjectBatchStop.\r\n");
  if (AWorker.PluginAdviseMainBatchStop) entry += QStringLiteral("    * AdviseMainBatchStop.\r\n");
  TryWriteBatchLog(entry);
  Terminate();
}

// Called under FCsWorkPathesList.
void TBatchEngine::UpdateWorkPathes(const TBatchWorkPath& AWorker) {
  const int index = AWorker.UpdatePathAtIndex;
  const QString& out = AWorker.UpdatedOutPath;
  if (FWorkPathesList.Holds(index, out)) return;
  if (!AWorker.WorkedOnFolder()) {
    FWorkPathesList.Put(index, out);
    return;
  }
  const QString current = FWorkPathesList.At(index);
  if (current.isEmpty()) return;  // nothing below an emptied entry to rewrite
  const QString renamed = out.isEmpty() ? QString() : PathAddDelim(out);
  for (int i = 0; i < FWorkPathesList.Count(); ++i)
    if (FWorkPathesList.StartsWith(i, current))
      FWorkPathesList.Put(
          i, renamed.isEmpty() ? QString() : renamed + FWorkPathesList.At(i).mid(current.size()));
}
