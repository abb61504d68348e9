// TkqDurableCommits: the queue under one lock, the thread that takes it group by group, and the
// waits of Post (a full queue) and Drain (commits not ended yet), all on one condition variable.
// FLock is taken alone: a group's flushes and renames, the error handlers (which take the batch
// log's lock) and the freeing of failed replacements run outside it, while FBusy is set.

#include "foundation/DurableCommits.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "foundation/Thread.h"

namespace {

// Calls AOnError with AMessage; raises nothing, so that a handler's failure cannot end the thread.
void Report(const TkqDurableCommits::TOnError& AOnError, const QString& AMessage) {
  try {
    if (AOnError) AOnError(AMessage);
  } catch (...) {
    // the handler's own failure has nowhere to go
  }
}

// The file system a new file lies on; 0 when it cannot be told (the file then gets a flush of
// its own file system with the others that cannot be told).
dev_t FileSystemOf(const TkqSealedFolder::TReplacement& AReplacement) {
  struct stat facts {};
  return ::fstat(AReplacement.Handle(), &facts) == 0 ? facts.st_dev : 0;
}

}  // namespace

TkqDurableCommits::TkqDurableCommits(int AWaiting) : FWaiting(std::max(1, AWaiting)) {}

TkqDurableCommits::~TkqDurableCommits() {
  Drain();
  {
    std::lock_guard lock(FLock);
    FClosing = true;
  }
  FChanged.notify_all();
  if (FThread) FThread->WaitFor();
}

void TkqDurableCommits::Post(TkqSealedFolder::TReplacement AReplacement, TOnError AOnError) {
  {
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [this] { return int(FQueue.size()) < FWaiting; });
    FQueue.push_back({std::move(AReplacement), std::move(AOnError)});
    if (!FThread) {
      FThread = std::make_unique<TkqThread>();
      FThread->SetOnExecute([this](TkqThread*) { ThreadBody(); });
      FThread->Resume();
    }
  }
  FChanged.notify_all();
}

void TkqDurableCommits::Drain() {
  std::unique_lock lock(FLock);
  FChanged.wait(lock, [this] { return FQueue.empty() && !FBusy; });
}

void TkqDurableCommits::ThreadBody() {
  std::unique_lock lock(FLock);
  for (;;) {
    FChanged.wait(lock, [this] { return !FQueue.empty() || FClosing; });
    if (FQueue.empty()) return;
    std::vector<TCommit> group;
    group.swap(FQueue);
    FBusy = true;
    lock.unlock();
    FChanged.notify_all();  // the queue has room again
    CommitGroup(group);
    group.clear();  // failed commits drop their files here, outside the lock
    lock.lock();
    FBusy = false;
    FChanged.notify_all();  // Drain may be waiting
  }
}

// One syncfs per file system of the group, then each file's rename, or its report when the
// flush of its file system failed.
void TkqDurableCommits::CommitGroup(std::vector<TCommit>& AGroup) {
  std::vector<std::pair<dev_t, int>> flushes;  // each file system's flush error, 0 when it held
  std::vector<int> errors;                     // the flush error of each commit
  errors.reserve(AGroup.size());
  for (const TCommit& commit : AGroup) {
    const dev_t device = FileSystemOf(commit.Replacement);
    auto flush = std::find_if(flushes.begin(), flushes.end(),
                              [device](const auto& AFlush) { return AFlush.first == device; });
    if (flush == flushes.end())
      flush = flushes.insert(flushes.end(),
                             {device, ::syncfs(commit.Replacement.Handle()) == 0 ? 0 : errno});
    errors.push_back(flush->second);
  }
  for (size_t i = 0; i < AGroup.size(); ++i) {
    try {
      AGroup[i].Replacement.CommitAfterFlush(errors[i], &FCloses);
    } catch (const Exception& E) {
      Report(AGroup[i].OnError, E.Message());
    }
  }
}
