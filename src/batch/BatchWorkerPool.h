#pragma once

// TBatchWorkerPool: the worker threads of one batch. Post and RunHere from the engine's thread
// only; the workers and their end handler run in the pool's threads, or in the engine's for
// RunHere. The pool owns its threads and the workers queued or running.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/Thread.h"

class TBatchWorkPath;

// The worker threads of a batch. A posted worker runs in the first thread free to take it,
// then its end handler runs in the same thread and the worker is freed. The pool grows lazily:
// a thread is added only when fewer threads exist than workers are running, so it never holds
// more threads than the highest worker limit the batch used, at the batch's priority. An idle
// thread sleeps on a condition variable until Post wakes it (bench/README.md says why it does
// not spin first).
class TBatchWorkerPool {
 public:
  using TWorkerEnd = std::function<void(TBatchWorkPath& AWorker)>;

  TBatchWorkerPool(TWorkerEnd AOnWorkerEnd, TThreadPriority APriority);
  // Ends the threads once the posted workers have run.
  ~TBatchWorkerPool();
  TBatchWorkerPool(const TBatchWorkerPool&) = delete;
  TBatchWorkerPool& operator=(const TBatchWorkerPool&) = delete;

  // Queues AWorker; ARunningWorkers counts it with the workers that have not ended yet.
  void Post(std::unique_ptr<TBatchWorkPath> AWorker, int ARunningWorkers);
  // Runs AWorker and its end handler in the calling thread, as a pool thread would.
  void RunHere(std::unique_ptr<TBatchWorkPath> AWorker);

 private:
  void ThreadBody();
  void Run(TBatchWorkPath& AWorker);
  std::unique_ptr<TBatchWorkPath> TakeWorker();

  const TWorkerEnd FOnWorkerEnd;
  const TThreadPriority FPriority;
  std::mutex FLock;
  std::condition_variable FWorkerQueued;
  std::deque<std::unique_ptr<TBatchWorkPath>> FQueue;  // under FLock
  std::vector<std::unique_ptr<TkqThread>> FThreads;    // under FLock
  int FIdle = 0;                                       // threads waiting; under FLock
  bool FClosing = false;                               // under FLock
};
