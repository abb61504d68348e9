#pragma once

// TkqDeferredCloses: file handles closed in threads of their own. Close from any thread; the
// object owns its threads and the handles queued.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/SealedFolder.h"

class TkqThread;

// How many threads close at most, side by side.
inline constexpr int kqDeferredClosesThreads = 32;

// Closing the last handle of a replaced file frees its blocks; where the file system discards
// freed blocks at once (mounted with "discard"), that close waits for the disk, milliseconds a
// file, and the disk serves many such waits side by side. Handed here, the handles are closed by
// up to AThreads threads (a thread is added while every one is busy) while the threads that
// replaced the files go on. At most four handles a thread wait to be closed; Close waits while
// that many do.
class TkqDeferredCloses {
 public:
  explicit TkqDeferredCloses(int AThreads = kqDeferredClosesThreads);
  // Closes every handle queued, then ends the threads.
  ~TkqDeferredCloses();
  TkqDeferredCloses(const TkqDeferredCloses&) = delete;
  TkqDeferredCloses& operator=(const TkqDeferredCloses&) = delete;

  // Queues AHandle to be closed.
  void Close(TkqFileHandle AHandle);

 private:
  void ThreadBody();

  const int FThreads;
  std::mutex FLock;
  std::condition_variable FQueued;                   // a handle queued; closing
  std::condition_variable FRoom;                     // a handle taken from a full queue
  std::deque<TkqFileHandle> FQueue;                  // under FLock
  std::vector<std::unique_ptr<TkqThread>> FWorkers;  // under FLock
  int FBusy = 0;                                     // handles being closed; under FLock
  bool FClosing = false;                             // under FLock
};
