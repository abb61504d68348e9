#pragma once

// TkqDurableCommits: replacing saves finished in threads of their own, each new file's bytes
// flushed to the disk before it takes its name, so that the thread that wrote it goes on at once.
// Post and Drain from any thread; the object owns its threads and the replacements queued.

#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/SealedFolder.h"

class TkqThread;

// Commits posted replacements durably (TReplacement::Commit(true)), several at a time: a thread
// is added while every one is busy, up to AThreads. At most AThreads commits wait to be taken;
// Post waits while that many do. Until its commit the old file keeps its name and content, so a
// crash leaves the old file or the new one, never a part.
class TkqDurableCommits {
 public:
  // Hears, in a thread of the object, why a commit failed; the old file then stays as it was.
  using TOnError = std::function<void(const QString& AMessage)>;

  explicit TkqDurableCommits(int AThreads);
  // Drains, then ends the threads.
  ~TkqDurableCommits();
  TkqDurableCommits(const TkqDurableCommits&) = delete;
  TkqDurableCommits& operator=(const TkqDurableCommits&) = delete;

  // Queues AReplacement, its bytes written, for its commit.
  void Post(TkqSealedFolder::TReplacement AReplacement, TOnError AOnError);
  // Waits until every commit posted so far has ended.
  void Drain();

 private:
  struct TCommit {
    TkqSealedFolder::TReplacement Replacement;
    TOnError OnError;
  };
  void ThreadBody();
  static void Run(TCommit& ACommit);

  const int FThreads;
  std::mutex FLock;
  std::condition_variable FChanged;                  // a commit queued, taken or ended; closing
  std::deque<TCommit> FQueue;                        // under FLock
  std::vector<std::unique_ptr<TkqThread>> FWorkers;  // under FLock
  int FBusy = 0;                                     // commits being run; under FLock
  bool FClosing = false;                             // under FLock
};
