// TkqDeferredCloses: the queue under one lock, the threads that wait for a handle in it, and the
// wait of Close for room in it. A close runs outside the lock.

#include "foundation/DeferredCloses.h"

#include <algorithm>

#include "foundation/Thread.h"

TkqDeferredCloses::TkqDeferredCloses(int AThreads) : FThreads(std::max(1, AThreads)) {}

TkqDeferredCloses::~TkqDeferredCloses() {
  {
    std::lock_guard lock(FLock);
    FClosing = true;
  }
  FQueued.notify_all();
  for (auto& worker : FWorkers) worker->WaitFor();
}

void TkqDeferredCloses::Close(TkqFileHandle AHandle) {
  if (!AHandle.Valid()) return;
  {
    std::unique_lock lock(FLock);
    FRoom.wait(lock, [this] { return int(FQueue.size()) < 4 * FThreads; });
    FQueue.push_back(std::move(AHandle));
    if (FBusy + int(FQueue.size()) > int(FWorkers.size()) && int(FWorkers.size()) < FThreads) {
      auto worker = std::make_unique<TkqThread>();
      worker->SetOnExecute([this](TkqThread*) { ThreadBody(); });
      worker->Resume();
      FWorkers.push_back(std::move(worker));
    }
  }
  FQueued.notify_one();
}

// Ends once closing with nothing left to close.
void TkqDeferredCloses::ThreadBody() {
  std::unique_lock lock(FLock);
  for (;;) {
    FQueued.wait(lock, [this] { return !FQueue.empty() || FClosing; });
    if (FQueue.empty()) return;
    TkqFileHandle handle = std::move(FQueue.front());
    FQueue.pop_front();
    ++FBusy;
    lock.unlock();
    FRoom.notify_one();
    handle = TkqFileHandle();
    lock.lock();
    --FBusy;
  }
}
