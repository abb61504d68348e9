#pragma once

// TkqDurableCommits: replacing saves finished in a thread of its own, in groups: one flush of
// each file system brings the new files of a group to the disk, then each takes its name, so that
// the threads that wrote them go on at once. Post and Drain from any thread; the object owns its
// thread and the replacements queued.

#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/DeferredCloses.h"
#include "foundation/SealedFolder.h"

class TkqThread;

// How many posted commits may wait to be taken (each holds three descriptors).
inline constexpr int kqDurableCommitsWaiting = 64;

// Commits posted replacements durably. The thread takes every commit waiting at once as a group:
// one syncfs per file system the group's new files lie on, then a rename for each; while it
// works the next group gathers, so a quick writer makes large groups and one flush serves many
// files. At most AWaiting commits wait to be taken; Post waits while that many do. Until its
// commit the old file keeps its name and content, so a crash leaves the old file or the new one,
// never a part. A failed flush fails every file of the group on that file system (which of them
// the disk lost cannot be told), each reported on its own; a failed rename fails its own file.
// The replaced files are freed by threads of their own (TkqDeferredCloses), so that a disk that
// discards freed blocks at once does not hold up the renames.
class TkqDurableCommits {
 public:
  // Hears, in the object's thread, why a commit failed; the old file then stays as it was.
  using TOnError = std::function<void(const QString& AMessage)>;

  explicit TkqDurableCommits(int AWaiting = kqDurableCommitsWaiting);
  // Drains, then ends the thread.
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
  void CommitGroup(std::vector<TCommit>& AGroup);

  const int FWaiting;
  TkqDeferredCloses FCloses;  // frees the replaced files
  std::mutex FLock;
  std::condition_variable FChanged;    // a commit queued, a group taken or ended; closing
  std::vector<TCommit> FQueue;         // under FLock
  std::unique_ptr<TkqThread> FThread;  // started by the first Post; under FLock
  bool FBusy = false;                  // a group is being committed; under FLock
  bool FClosing = false;               // under FLock
};
