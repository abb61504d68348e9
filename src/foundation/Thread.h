#pragma once

// Threads and locks: thread ids, the re-entrant TkqCriticalSection, TkqThread with its hand-over
// of calls to the main thread, and readers-writer locks, single and striped. Locks and
// Synchronize are safe from any thread; a TkqThread is set up before Resume and, with
// FreeOnTerminate, deletes itself. A stripe owns its locks; size it before sharing it.

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "rtl/Classes.h"
#include "rtl/Exception.h"

// Identifier of the calling thread (the kernel's thread id).
quint32 ThreadCurrentId();
// Identifier of the process's main thread, the one that runs the Qt event loop.
quint32 MainThreadID();

// A re-entrant lock. lock()/unlock() let std::lock_guard and std::scoped_lock hold it.
class TkqCriticalSection {
 public:
  TkqCriticalSection() = default;
  TkqCriticalSection(const TkqCriticalSection&) = delete;
  TkqCriticalSection& operator=(const TkqCriticalSection&) = delete;

  void Acquire() { FCore.lock(); }
  void Release() { FCore.unlock(); }

  void lock() { Acquire(); }
  void unlock() { Release(); }

 private:
  std::recursive_mutex FCore;
};

class TkqThread;

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

using TThreadMethod = std::function<void()>;
// OnExecute and OnTerminate: a handler bound to any object, given the thread.
using TkqThreadNotifyEvent = std::function<void(TkqThread* Sender)>;
// OnException: the thread and the exception caught in it (valid during the call only).
using TkqThreadException = std::function<void(TkqThread* Sender, const Exception& E)>;
// OnExecuteCallback: a plain routine as the body.
using TkqThreadExecuteCallback = void (*)(TkqThread* Sender);

// A thread on std::thread. Created suspended; Resume() starts it once.
//
// The body is the first of OnExecute, OnExecuteCallback and DoExecute (when a
// subclass sets FUseDoExecute) that is set; a subclass may override Execute
// instead. Whatever the body throws is caught at the thread boundary: an
// Exception reaches OnException, any other object becomes an Exception saying
// that an unknown error occurred. The thread then ends normally and OnTerminate
// runs, in the ending thread unless SyncOnTerminate is set. A thread terminated
// before it starts skips its body but still runs OnTerminate. An error raised by
// OnTerminate reaches OnException too; one raised by OnException is only
// reported on the standard error stream.
//
// A thread with FreeOnTerminate deletes itself after OnTerminate; nothing may
// touch it after Resume() has returned except its own handlers.
//
// The destructor terminates a running thread and waits for it. A subclass
// whose body may still run when it is destroyed must do that in its own
// destructor (Terminate(); WaitFor();), before its members go away.
class TkqThread : public TObject {
 public:
  TkqThread();
  ~TkqThread() override;
  QString ClassName() const override { return QStringLiteral("TkqThread"); }

  void Resume();
  void Start() { Resume(); }
  void Terminate();
  // Waits for the thread to end and returns ReturnValue. In the main thread it
  // runs the main-thread calls that threads hand over meanwhile.
  int WaitFor();

  // Suspends the calling thread, whichever it is.
  static void Sleep(quint32 Value);
  // Runs AMethod in the main thread and waits for it; an exception it raises is
  // raised again in the calling thread. Runs it directly when called in the main
  // thread or when there is no application object.
  static void Synchronize(const TThreadMethod& AMethod);
  void SynchronizeToMain(const TThreadMethod& AMethod) { Synchronize(AMethod); }

  bool Terminated() const { return FTerminated; }
  bool Finished() const { return FFinished; }

  bool FreeOnTerminate() const { return FFreeOnTerminate; }
  void SetFreeOnTerminate(bool Value) { FFreeOnTerminate = Value; }
  int ReturnValue() const { return FReturnValue; }
  void SetReturnValue(int Value) { FReturnValue = Value; }
  TThreadPriority Priority() const { return FPriority; }
  void SetPriority(TThreadPriority Value);

  // Handlers and flags are set before Resume().
  const TkqThreadNotifyEvent& OnTerminate() const { return FOnTerminate; }
  void SetOnTerminate(TkqThreadNotifyEvent Value) { FOnTerminate = std::move(Value); }
  const TkqThreadNotifyEvent& OnExecute() const { return FOnExecute; }
  void SetOnExecute(TkqThreadNotifyEvent Value) { FOnExecute = std::move(Value); }
  TkqThreadExecuteCallback OnExecuteCallback() const { return FOnExecuteCallback; }
  void SetOnExecuteCallback(TkqThreadExecuteCallback Value) { FOnExecuteCallback = Value; }
  const TkqThreadException& OnException() const { return FOnException; }
  void SetOnException(TkqThreadException Value) { FOnException = std::move(Value); }
  bool SyncOnException() const { return FSyncOnException; }
  void SetSyncOnException(bool Value) { FSyncOnException = Value; }
  bool SyncOnTerminate() const { return FSyncOnTerminate; }
  void SetSyncOnTerminate(bool Value) { FSyncOnTerminate = Value; }

  // Free for the body's owner; the class does not use them.
  void* ThreadExecuteDataRef() const { return FThreadExecuteDataRef; }
  void SetThreadExecuteDataRef(void* Value) { FThreadExecuteDataRef = Value; }
  int ThreadExecuteDataIdx() const { return FThreadExecuteDataIdx; }
  void SetThreadExecuteDataIdx(int Value) { FThreadExecuteDataIdx = Value; }

 protected:
  virtual void DoTerminate();
  // Called by Terminate() in the terminating thread, after Terminated is set.
  virtual void TerminatedSet() {}
  virtual void Execute();
  virtual void DoThreadException();
  virtual void DoExecute() {}
  // Runs AStep in the calling thread as a body of this thread's: an error it raises goes to
  // OnException the way the body's does, and the caller goes on.
  void RunGuardedStep(const std::function<void()>& AStep);

  // The exception being handed to DoThreadException; null outside that call.
  const Exception* FThreadExceptionObject = nullptr;
  bool FUseDoExecute = false;

 private:
  void ThreadProc();
  void Join();
  void RunGuarded(void (TkqThread::*AStep)());
  void HandleThreadException(const Exception& E);
  void ApplyPriority();

  TkqCriticalSection FFreeLock;
  std::thread FThread;
  std::mutex FJoinLock;
  bool FStarted = false;
  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FFinished{false};
  std::atomic<bool> FFreeOnTerminate{false};
  std::atomic<int> FReturnValue{0};
  std::atomic<TThreadPriority> FPriority{tpNormal};
  std::atomic<int> FThreadId{0};

  bool FSyncOnException = false;
  bool FSyncOnTerminate = false;
  TkqThreadNotifyEvent FOnTerminate;
  TkqThreadException FOnException;
  TkqThreadNotifyEvent FOnExecute;
  TkqThreadExecuteCallback FOnExecuteCallback = nullptr;
  void* FThreadExecuteDataRef = nullptr;
  int FThreadExecuteDataIdx = -1;
};

// Readers-writer lock.
enum TkqMREW_Preferred { mrewReaders, mrewWriter, mrewSwitch };
enum TkqMREW_OperationID {
  mrew_oid_BeginRead,
  mrew_oid_EndRead,
  mrew_oid_BeginWrite,
  mrew_oid_EndWrite
};

// Many readers or one writer. FPreferred decides who goes first when the lock
// becomes free: readers, writers, or the other kind than the one leaving.
class TkqMultiReadExclusiveWrite_CounterLock {
 public:
  explicit TkqMultiReadExclusiveWrite_CounterLock(TkqMREW_Preferred APreferred);
  virtual ~TkqMultiReadExclusiveWrite_CounterLock();
  TkqMultiReadExclusiveWrite_CounterLock(const TkqMultiReadExclusiveWrite_CounterLock&) = delete;
  TkqMultiReadExclusiveWrite_CounterLock& operator=(const TkqMultiReadExclusiveWrite_CounterLock&) =
      delete;

  void BeginRead();
  void BeginWrite();
  void EndRead();
  void EndWrite();

  TkqMREW_Preferred Preferred() const { return FPreferred; }

 protected:
  // Tracing hooks, without effect here: an operation starts, has entered the
  // bookkeeping lock, has left it, and has taken effect.
  virtual void Debug_MREW_Start(TkqMREW_OperationID) {}
  virtual void Debug_MREW_FirstTestInLock(TkqMREW_OperationID) {}
  virtual void Debug_MREW_FirstTestOutLock(TkqMREW_OperationID) {}
  virtual void Debug_MREW_Active(TkqMREW_OperationID) {}

 private:
  class Semaphore;
  struct Wake {
    int Readers = 0;
    bool Writer = false;
  };

  Wake WakeOneWriter();
  Wake WakeAllReaders();
  Wake WakeByPreference(bool AReadersFirst);
  void Signal(const Wake& AWake);

  TkqCriticalSection FLock;
  const TkqMREW_Preferred FPreferred;
  std::unique_ptr<Semaphore> FSemReaders;
  std::unique_ptr<Semaphore> FSemWriter;
  int FActiveState = 0;  // active readers; -1 while a writer holds the lock
  int FWaitingReaders = 0;
  int FWaitingWriters = 0;
};

// A stripe of readers-writer locks, all of one mode, picked by hash.
class TkqReadWriteMaster {
 public:
  using Node = TkqMultiReadExclusiveWrite_CounterLock*;

  explicit TkqReadWriteMaster(TkqMREW_Preferred ALockMode);
  ~TkqReadWriteMaster();

  // Values below 1 count as 1.
  void SetLocks(int ASize);
  int LockCount() const { return int(FLocks.size()); }

  Node GetNode_Str(const QString& AStr) const;
  Node GetNode_Obj(const void* AObj) const;
  void UpdateNodeIfNil_Obj(Node& ANode, const void* AObj) const;
  void UpdateNodeAlways_Obj(Node& ANode, const void* AObj) const;

  static void AcquireRead(Node ANode) { ANode->BeginRead(); }
  static void AcquireWrite(Node ANode) { ANode->BeginWrite(); }
  static void ReleaseRead(Node ANode) { ANode->EndRead(); }
  static void ReleaseWrite(Node ANode) { ANode->EndWrite(); }

 private:
  const TkqMREW_Preferred FLockMode;
  std::vector<std::unique_ptr<TkqMultiReadExclusiveWrite_CounterLock>> FLocks;
};
