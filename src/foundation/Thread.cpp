// TkqThread on std::thread, the queue of calls handed to the main thread (one mutex, never
// destroyed), the readers-writer lock and the stripe of locks.

#include "foundation/Thread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>

#include "foundation/IntMath.h"
#include "foundation/StringHelpers.h"

// glibc asks the kernel on every call; a thread's id never changes (no code runs in a forked
// child but exec).
quint32 ThreadCurrentId() {
  thread_local const quint32 id = quint32(gettid());
  return id;
}

// On Linux the main thread's id is the process id.
quint32 MainThreadID() {
  return quint32(getpid());
}

namespace {

// Calls handed to the main thread, and the end of threads that the main thread
// may be waiting for; one condition variable wakes waiters on either.
struct MainThreadCall {
  TThreadMethod Method;
  std::exception_ptr Error;
  bool Done = false;
};

struct MainThreadCalls {
  std::mutex Mutex;
  std::condition_variable Changed;
  std::deque<MainThreadCall*> Pending;
};

// Never destroyed: self-freeing threads may still end during process exit.
MainThreadCalls& Calls() {
  static auto* calls = new MainThreadCalls;
  return *calls;
}

bool IsMainThread(const QCoreApplication* AApp) {
  return AApp && QThread::currentThread() == AApp->thread();
}

// Runs the pending calls; main thread only.
void RunPendingMainThreadCalls() {
  MainThreadCalls& calls = Calls();
  for (;;) {
    MainThreadCall* call;
    {
      std::lock_guard lock(calls.Mutex);
      if (calls.Pending.empty()) return;
      call = calls.Pending.front();
      calls.Pending.pop_front();
    }
    try {
      call->Method();
    } catch (...) {
      call->Error = std::current_exception();
    }
    {
      std::lock_guard lock(calls.Mutex);
      call->Done = true;
    }
    calls.Changed.notify_all();
  }
}

const QString kUnknownThreadError = QStringLiteral("An unknown error occurred in the thread");

int NiceOffset(TThreadPriority APriority) {
  static constexpr int offsets[] = {19, 4, 2, 0, -2, -4, -19};
  return offsets[APriority];
}

}  // namespace

// ---- TkqThread

TkqThread::TkqThread() = default;

TkqThread::~TkqThread() {
  if (!FThread.joinable()) return;
  // Only the flag: a subclass's TerminatedSet is gone by now (see the class's comment).
  FTerminated = true;
  Join();
}

void TkqThread::Resume() {
  // Held until FThread is stored, so that a self-freeing thread cannot end first.
  std::lock_guard lock(FFreeLock);
  if (FStarted) throw EInvalidOperation(QStringLiteral("The thread has already been started"));
  FThread = std::thread(&TkqThread::ThreadProc, this);
  FStarted = true;
}

void TkqThread::Terminate() {
  FTerminated = true;
  TerminatedSet();
}

int TkqThread::WaitFor() {
  if (FFreeOnTerminate)
    throw EInvalidOperation(QStringLiteral("Cannot wait for a thread that frees itself"));
  if (!FStarted) throw EInvalidOperation(QStringLiteral("Cannot wait for a thread not started"));
  if (FThread.get_id() == std::this_thread::get_id())
    throw EInvalidOperation(QStringLiteral("A thread cannot wait for itself"));
  Join();
  return FReturnValue;
}

void TkqThread::Join() {
  MainThreadCalls& calls = Calls();
  const bool inMain = IsMainThread(QCoreApplication::instance());
  std::unique_lock lock(calls.Mutex);
  while (!FFinished) {
    calls.Changed.wait(lock, [&] { return FFinished || (inMain && !calls.Pending.empty()); });
    if (FFinished) break;
    lock.unlock();
    RunPendingMainThreadCalls();
    lock.lock();
  }
  lock.unlock();
  std::lock_guard join(FJoinLock);
  if (FThread.joinable()) FThread.join();
}

void TkqThread::Sleep(quint32 Value) {
  std::this_thread::sleep_for(std::chrono::milliseconds(Value));
}

void TkqThread::Synchronize(const TThreadMethod& AMethod) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || IsMainThread(app)) {
    AMethod();
    return;
  }
  MainThreadCalls& calls = Calls();
  MainThreadCall call{AMethod, nullptr, false};
  {
    std::lock_guard lock(calls.Mutex);
    calls.Pending.push_back(&call);
  }
  calls.Changed.notify_all();
  QMetaObject::invokeMethod(app, &RunPendingMainThreadCalls, Qt::QueuedConnection);
  {
    std::unique_lock lock(calls.Mutex);
    calls.Changed.wait(lock, [&] { return call.Done; });
  }
  if (call.Error) std::rethrow_exception(call.Error);
}

void TkqThread::SetPriority(TThreadPriority Value) {
  FPriority = Value;
  if (!FFinished) ApplyPriority();
}

// Relative to the main thread's nice value, not to the creating thread's, so
// that a lower thread started by a lower thread is not lower still.
void TkqThread::ApplyPriority() {
  const int tid = FThreadId;
  if (tid == 0) return;
  const int base = getpriority(PRIO_PROCESS, id_t(MainThreadID()));
  const int nice = std::clamp(base + NiceOffset(FPriority), -20, 19);
  setpriority(PRIO_PROCESS, id_t(tid), nice);  // best effort: raising needs privileges
}

void TkqThread::ThreadProc() {
  FThreadId = int(ThreadCurrentId());
  ApplyPriority();

  if (!FTerminated) RunGuarded(&TkqThread::Execute);
  const bool freeThread = FFreeOnTerminate;
  if (freeThread) {
    // Resume() holds the lock until it no longer touches this object.
    FFreeLock.Acquire();
    FFreeLock.Release();
  }
  RunGuarded(&TkqThread::DoTerminate);

  MainThreadCalls& calls = Calls();
  {
    std::lock_guard lock(calls.Mutex);
    FFinished = true;
  }
  calls.Changed.notify_all();
  if (freeThread) {
    FThread.detach();
    delete this;
  }
}

void TkqThread::RunGuarded(void (TkqThread::*AStep)()) {
  RunGuardedStep([this, AStep] { (this->*AStep)(); });
}

void TkqThread::RunGuardedStep(const std::function<void()>& AStep) {
  try {
    AStep();
  } catch (const Exception& E) {
    HandleThreadException(E);
  } catch (const std::exception& E) {
    HandleThreadException(Exception(kUnknownThreadError + QStringLiteral(" (") +
                                    QString::fromUtf8(E.what()) + QStringLiteral(")")));
  } catch (...) {
    HandleThreadException(Exception(kUnknownThreadError));
  }
}

void TkqThread::HandleThreadException(const Exception& E) {
  FThreadExceptionObject = &E;
  try {
    if (FSyncOnException)
      Synchronize([this] { DoThreadException(); });
    else
      DoThreadException();
  } catch (...) {
    // A failing handler must not end the process; say so and go on ending the thread.
    qWarning("TkqThread: the exception handler of a thread raised an error");
  }
  FThreadExceptionObject = nullptr;
}

void TkqThread::Execute() {
  if (FOnExecute)
    FOnExecute(this);
  else if (FOnExecuteCallback)
    FOnExecuteCallback(this);
  else if (FUseDoExecute)
    DoExecute();
}

void TkqThread::DoThreadException() {
  if (FThreadExceptionObject && FOnException) FOnException(this, *FThreadExceptionObject);
}

void TkqThread::DoTerminate() {
  if (!FOnTerminate) return;
  if (FSyncOnTerminate)
    Synchronize([this] { FOnTerminate(this); });
  else
    FOnTerminate(this);
}

// ---- TkqMultiReadExclusiveWrite_CounterLock

class TkqMultiReadExclusiveWrite_CounterLock::Semaphore {
 public:
  void Acquire() {
    std::unique_lock lock(FMutex);
    FAvailable.wait(lock, [this] { return FCount > 0; });
    --FCount;
  }
  void Release(int ACount) {
    {
      std::lock_guard lock(FMutex);
      FCount += ACount;
    }
    FAvailable.notify_all();
  }

 private:
  std::mutex FMutex;
  std::condition_variable FAvailable;
  int FCount = 0;
};

TkqMultiReadExclusiveWrite_CounterLock::TkqMultiReadExclusiveWrite_CounterLock(
    TkqMREW_Preferred APreferred)
    : FPreferred(APreferred),
      FSemReaders(std::make_unique<Semaphore>()),
      FSemWriter(std::make_unique<Semaphore>()) {}

TkqMultiReadExclusiveWrite_CounterLock::~TkqMultiReadExclusiveWrite_CounterLock() = default;

void TkqMultiReadExclusiveWrite_CounterLock::BeginRead() {
  Debug_MREW_Start(mrew_oid_BeginRead);
  bool wait;
  {
    std::lock_guard lock(FLock);
    Debug_MREW_FirstTestInLock(mrew_oid_BeginRead);
    wait = FActiveState < 0 || (FPreferred != mrewReaders && FWaitingWriters > 0);
    if (wait)
      ++FWaitingReaders;
    else
      ++FActiveState;
  }
  Debug_MREW_FirstTestOutLock(mrew_oid_BeginRead);
  if (wait) FSemReaders->Acquire();
  Debug_MREW_Active(mrew_oid_BeginRead);
}

void TkqMultiReadExclusiveWrite_CounterLock::BeginWrite() {
  Debug_MREW_Start(mrew_oid_BeginWrite);
  bool wait;
  {
    std::lock_guard lock(FLock);
    Debug_MREW_FirstTestInLock(mrew_oid_BeginWrite);
    wait = FActiveState != 0;
    if (wait)
      ++FWaitingWriters;
    else
      FActiveState = -1;
  }
  Debug_MREW_FirstTestOutLock(mrew_oid_BeginWrite);
  if (wait) FSemWriter->Acquire();
  Debug_MREW_Active(mrew_oid_BeginWrite);
}

// With readers preferred no reader waits while readers hold the lock, so the
// last one leaving hands it to a writer first in every mode.
void TkqMultiReadExclusiveWrite_CounterLock::EndRead() {
  Debug_MREW_Start(mrew_oid_EndRead);
  Wake wake;
  {
    std::lock_guard lock(FLock);
    Debug_MREW_FirstTestInLock(mrew_oid_EndRead);
    if (--FActiveState == 0) wake = WakeByPreference(false);
  }
  Debug_MREW_FirstTestOutLock(mrew_oid_EndRead);
  Signal(wake);
  Debug_MREW_Active(mrew_oid_EndRead);
}

void TkqMultiReadExclusiveWrite_CounterLock::EndWrite() {
  Debug_MREW_Start(mrew_oid_EndWrite);
  Wake wake;
  {
    std::lock_guard lock(FLock);
    Debug_MREW_FirstTestInLock(mrew_oid_EndWrite);
    FActiveState = 0;
    wake = WakeByPreference(FPreferred != mrewWriter);
  }
  Debug_MREW_FirstTestOutLock(mrew_oid_EndWrite);
  Signal(wake);
  Debug_MREW_Active(mrew_oid_EndWrite);
}

TkqMultiReadExclusiveWrite_CounterLock::Wake
TkqMultiReadExclusiveWrite_CounterLock::WakeByPreference(bool AReadersFirst) {
  if (AReadersFirst && FWaitingReaders > 0) return WakeAllReaders();
  if (FWaitingWriters > 0) return WakeOneWriter();
  if (FWaitingReaders > 0) return WakeAllReaders();
  return {};
}

TkqMultiReadExclusiveWrite_CounterLock::Wake
TkqMultiReadExclusiveWrite_CounterLock::WakeOneWriter() {
  FActiveState = -1;
  --FWaitingWriters;
  return {0, true};
}

TkqMultiReadExclusiveWrite_CounterLock::Wake
TkqMultiReadExclusiveWrite_CounterLock::WakeAllReaders() {
  const int readers = FWaitingReaders;
  FActiveState = readers;
  FWaitingReaders = 0;
  return {readers, false};
}

void TkqMultiReadExclusiveWrite_CounterLock::Signal(const Wake& AWake) {
  if (AWake.Writer) FSemWriter->Release(1);
  if (AWake.Readers > 0) FSemReaders->Release(AWake.Readers);
}

// ---- TkqReadWriteMaster

TkqReadWriteMaster::TkqReadWriteMaster(TkqMREW_Preferred ALockMode) : FLockMode(ALockMode) {
  SetLocks(1);
}

TkqReadWriteMaster::~TkqReadWriteMaster() = default;

void TkqReadWriteMaster::SetLocks(int ASize) {
  const size_t size = size_t(std::max(ASize, 1));
  while (FLocks.size() > size) FLocks.pop_back();
  while (FLocks.size() < size)
    FLocks.push_back(std::make_unique<TkqMultiReadExclusiveWrite_CounterLock>(FLockMode));
}

TkqReadWriteMaster::Node TkqReadWriteMaster::GetNode_Str(const QString& AStr) const {
  return FLocks[size_t(StrHash(AStr, LockCount()))].get();
}

TkqReadWriteMaster::Node TkqReadWriteMaster::GetNode_Obj(const void* AObj) const {
  return FLocks[size_t(HashValueMod(quintptr(AObj), LockCount()))].get();
}

void TkqReadWriteMaster::UpdateNodeIfNil_Obj(Node& ANode, const void* AObj) const {
  if (!ANode) ANode = GetNode_Obj(AObj);
}

void TkqReadWriteMaster::UpdateNodeAlways_Obj(Node& ANode, const void* AObj) const {
  ANode = GetNode_Obj(AObj);
}
