// TBatchWorkerPool: growing the pool, the queue under its lock, and the idle threads' wait for a
// worker.

#include "batch/BatchWorkerPool.h"

#include "batch/BatchWorkPath.h"

namespace {

// How often an idle thread looks at the closing flag even without being woken.
constexpr std::chrono::milliseconds kIdleRecheck{200};

}  // namespace

TBatchWorkerPool::TBatchWorkerPool(TWorkerEnd AOnWorkerEnd, TThreadPriority APriority)
    : FOnWorkerEnd(std::move(AOnWorkerEnd)), FPriority(APriority) {}

TBatchWorkerPool::~TBatchWorkerPool() {
  {
    std::lock_guard lock(FLock);
    FClosing = true;
  }
  FWorkerQueued.notify_all();
  for (auto& thread : FThreads) thread->WaitFor();
}

// Wakes one idle thread for the new worker; a thread added for it finds it in the queue.
void TBatchWorkerPool::Post(std::unique_ptr<TBatchWorkPath> AWorker, int ARunningWorkers) {
  bool wake = false;
  {
    std::lock_guard lock(FLock);
    FQueue.push_back(std::move(AWorker));
    if (int(FThreads.size()) < ARunningWorkers) {
      auto thread = std::make_unique<TkqThread>();
      thread->SetPriority(FPriority);
      thread->SetOnExecute([this](TkqThread*) { ThreadBody(); });
      thread->Resume();
      FThreads.push_back(std::move(thread));
    }
    wake = FIdle > 0;
  }
  if (wake) FWorkerQueued.notify_one();
}

// The next worker, waiting until one is queued; nullptr once the pool closes with an empty queue.
std::unique_ptr<TBatchWorkPath> TBatchWorkerPool::TakeWorker() {
  std::unique_lock lock(FLock);
  while (FQueue.empty() && !FClosing) {
    ++FIdle;
    FWorkerQueued.wait_for(lock, kIdleRecheck);
    --FIdle;
  }
  if (FQueue.empty()) return nullptr;
  std::unique_ptr<TBatchWorkPath> worker = std::move(FQueue.front());
  FQueue.pop_front();
  return worker;
}

void TBatchWorkerPool::RunHere(std::unique_ptr<TBatchWorkPath> AWorker) {
  Run(*AWorker);
}

void TBatchWorkerPool::ThreadBody() {
  while (std::unique_ptr<TBatchWorkPath> worker = TakeWorker()) Run(*worker);
}

void TBatchWorkerPool::Run(TBatchWorkPath& AWorker) {
  AWorker.Execute();
  FOnWorkerEnd(AWorker);
}
