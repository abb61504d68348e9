// TBatchWorkerPool: growing the pool, the queue under its lock, and the idle threads' short watch
// before they sleep.

#include "batch/BatchWorkerPool.h"

#include "batch/BatchWorkPath.h"

namespace {

// How often an idle thread looks at the closing flag even without being woken.
constexpr std::chrono::milliseconds kIdleRecheck{200};
// How long one idle thread watches the queue before it sleeps: about the time the engine
// needs to hand over the next worker while it keeps up with the workers.
constexpr std::chrono::microseconds kSpin{20};

// A hint to the processor that the thread is waiting in a loop.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

TBatchWorkerPool::TBatchWorkerPool(TWorkerEnd AOnWorkerEnd)
    : FOnWorkerEnd(std::move(AOnWorkerEnd)) {}

TBatchWorkerPool::~TBatchWorkerPool() {
  {
    std::lock_guard lock(FLock);
    FClosing = true;
  }
  FWorkerQueued.notify_all();
  for (auto& thread : FThreads) thread->WaitFor();
}

// A sleeping thread is woken only when the queue holds more workers than the watching thread
// (if any) will take.
void TBatchWorkerPool::Post(std::unique_ptr<TBatchWorkPath> AWorker, int ARunningWorkers) {
  bool wake = false;
  {
    std::lock_guard lock(FLock);
    FQueue.push_back(std::move(AWorker));
    FQueued = int(FQueue.size());
    if (int(FThreads.size()) < ARunningWorkers) {
      auto thread = std::make_unique<TkqThread>();
      thread->SetPriority(tpLower);
      thread->SetOnExecute([this](TkqThread*) { ThreadBody(); });
      thread->Resume();
      FThreads.push_back(std::move(thread));
    }
    wake = FSleeping > 0 && FQueued > (FWatching ? 1 : 0);
  }
  if (wake) FWorkerQueued.notify_one();
}

// One idle thread at a time watches the queue for a moment before it sleeps.
void TBatchWorkerPool::WatchQueue() {
  if (FWatching.exchange(true)) return;
  const auto until = std::chrono::steady_clock::now() + kSpin;
  while (FQueued == 0 && !FClosing && std::chrono::steady_clock::now() < until) CpuRelax();
  FWatching = false;
}

std::unique_ptr<TBatchWorkPath> TBatchWorkerPool::TakeWorker() {
  WatchQueue();
  std::unique_lock lock(FLock);
  while (FQueue.empty() && !FClosing) {
    ++FSleeping;
    FWorkerQueued.wait_for(lock, kIdleRecheck);
    --FSleeping;
  }
  if (FQueue.empty()) return nullptr;
  std::unique_ptr<TBatchWorkPath> worker = std::move(FQueue.front());
  FQueue.pop_front();
  FQueued = int(FQueue.size());
  return worker;
}

void TBatchWorkerPool::ThreadBody() {
  while (std::unique_ptr<TBatchWorkPath> worker = TakeWorker()) {
    worker->Execute();
    FOnWorkerEnd(*worker);
  }
}
