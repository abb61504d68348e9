#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/CkqThread.h"

class TBatchWorkPath;

// The worker threads of a batch. A posted worker runs in the first thread free to take it,
// then its end handler runs in the same thread and the worker is freed. The pool grows lazily:
// a thread is added only when fewer threads exist than workers are running, so it never holds
// more threads than the highest worker limit the batch used. Threads run at tpLower.
class TBatchWorkerPool {
 public:
  using TWorkerEnd = std::function<void(TBatchWorkPath& AWorker)>;

  explicit TBatchWorkerPool(TWorkerEnd AOnWorkerEnd);
  // Ends the threads once the posted workers have run.
  ~TBatchWorkerPool();
  TBatchWorkerPool(const TBatchWorkerPool&) = delete;
  TBatchWorkerPool& operator=(const TBatchWorkerPool&) = delete;

  // Queues AWorker; ARunningWorkers counts it with the workers that have not ended yet.
  void Post(std::unique_ptr<TBatchWorkPath> AWorker, int ARunningWorkers);

 private:
  void ThreadBody();
  std::unique_ptr<TBatchWorkPath> TakeWorker();

  const TWorkerEnd FOnWorkerEnd;
  std::mutex FLock;
  std::condition_variable FWorkerQueued;
  std::deque<std::unique_ptr<TBatchWorkPath>> FQueue;
  bool FClosing = false;
  std::vector<std::unique_ptr<TkqThread>> FThreads;
};
