// TkqDurableCommits: the queue under one lock, the threads that take from it, and the waits of
// Post (a full queue) and Drain (commits not ended yet), all on one condition variable. FLock is
// taken alone: a commit, its error handler (which takes the batch log's lock) and the freeing of
// a failed replacement run outside it, while the commit counts in FBusy.

#include "foundation/DurableCommits.h"

#include <optional>

#include "foundation/Thread.h"

TkqDurableCommits::TkqDurableCommits(int AThreads) : FThreads(std::max(1, AThreads)) {}

TkqDurableCommits::~TkqDurableCommits() {
  Drain();
  {
    std::lock_guard lock(FLock);
    FClosing = true;
  }
  FChanged.notify_all();
  for (auto& worker : FWorkers) worker->WaitFor();
}

void TkqDurableCommits::Post(TkqSealedFolder::TReplacement AReplacement, TOnError AOnError) {
  {
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [this] { return int(FQueue.size()) < FThreads; });
    FQueue.push_back({std::move(AReplacement), std::move(AOnError)});
    if (FBusy + int(FQueue.size()) > int(FWorkers.size()) && int(FWorkers.size()) < FThreads) {
      auto worker = std::make_unique<TkqThread>();
      worker->SetOnExecute([this](TkqThread*) { ThreadBody(); });
      worker->Resume();
      FWorkers.push_back(std::move(worker));
    }
  }
  FChanged.notify_all();
}

void TkqDurableCommits::Drain() {
  std::unique_lock lock(FLock);
  FChanged.wait(lock, [this] { return FQueue.empty() && FBusy == 0; });
}

void TkqDurableCommits::ThreadBody() {
  std::unique_lock lock(FLock);
  for (;;) {
    FChanged.wait(lock, [this] { return !FQueue.empty() || FClosing; });
    if (FQueue.empty()) return;
    std::optional<TCommit> commit(std::move(FQueue.front()));
    FQueue.pop_front();
    ++FBusy;
    lock.unlock();
    FChanged.notify_all();  // a place in the queue is free
    Run(*commit);
    commit.reset();  // a failed commit drops its file here, outside the lock
    lock.lock();
    --FBusy;
    FChanged.notify_all();  // Drain may be waiting
  }
}

// Raises nothing: an error of the commit, or of its handler, must not end the thread.
void TkqDurableCommits::Run(TCommit& ACommit) {
  QString error;
  try {
    ACommit.Replacement.Commit(true);
    return;
  } catch (const Exception& E) {
    error = E.Message();
  } catch (const std::exception& E) {
    error = QString::fromUtf8(E.what());
  }
  try {
    if (ACommit.OnError) ACommit.OnError(error);
  } catch (...) {
    // the handler's own failure has nowhere to go
  }
}
