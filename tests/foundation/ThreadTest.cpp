// Tests of TkqThread (bodies, errors, end handlers, termination, waiting, priority, hand-over to
// the main thread) and of the locks. The hand-over tests run a core application in the main
// thread.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/Errors.h"
#include "foundation/Thread.h"

namespace {

// What the handlers of one thread saw.
struct Seen {
  // Ids stay 0 until a handler fills them in, so a zero id means that handler never ran.
  // Terminates and Exceptions count calls, so a test can check that each handler ran exactly once.
  quint32 BodyId = 0;
  quint32 TerminateId = 0;
  quint32 ExceptionId = 0;
  TkqThread* TerminateSender = nullptr;
  TkqThread* ExceptionSender = nullptr;
  QString ExceptionClass;
  QString ExceptionMessage;
  int Terminates = 0;
  int Exceptions = 0;
};

// Records body, exception and end of AThread into ASeen.
void Observe(TkqThread& AThread, Seen& ASeen) {
  // Both handlers capture ASeen by reference, so it must outlive the run. Each test declares it
  // beside the thread and calls WaitFor before reading it.
  AThread.SetOnTerminate([&ASeen](TkqThread* Sender) {
    ASeen.TerminateId = ThreadCurrentId();
    ASeen.TerminateSender = Sender;
    ++ASeen.Terminates;
  });
  AThread.SetOnException([&ASeen](TkqThread* Sender, const Exception& E) {
    ASeen.ExceptionId = ThreadCurrentId();
    ASeen.ExceptionSender = Sender;
    ASeen.ExceptionClass = E.ClassName();
    ASeen.ExceptionMessage = E.Message();
    ++ASeen.Exceptions;
  });
}

// The expectations read seen straight after WaitFor with no other synchronisation, so the test
// relies on WaitFor returning only after OnTerminate has run.
TEST(TkqThread, OnTerminateRunsInTheEndingThread) {
  TkqThread thread;
  Seen seen;
  Observe(thread, seen);
  thread.SetOnExecute([&seen](TkqThread*) { seen.BodyId = ThreadCurrentId(); });
  thread.Resume();
  thread.WaitFor();

  EXPECT_TRUE(thread.Finished());
  EXPECT_NE(seen.BodyId, 0u);
  // A body id unlike the caller's shows that the body ran on a thread of its own, not inline in
  // Resume.
  EXPECT_NE(seen.BodyId, ThreadCurrentId());
  EXPECT_EQ(seen.TerminateId, seen.BodyId);
  EXPECT_EQ(seen.TerminateSender, &thread);
  EXPECT_EQ(seen.Terminates, 1);
  EXPECT_EQ(ThreadCurrentId(), MainThreadID());
}

// Sets FUseDoExecute as a subclass does.
class BodyThread : public TkqThread {
 public:
  // FUseDoExecute is a member of TkqThread. Setting it here decides whether the DoExecute override
  // is run when neither OnExecute nor the callback is set.
  explicit BodyThread(bool AUseDoExecute) { FUseDoExecute = AUseDoExecute; }
  QStringList Ran;

 protected:
  void DoExecute() override { Ran << "DoExecute"; }
};

// A plain function pointer has no capture, so the test reaches its thread through
// ThreadExecuteDataRef, which each case sets to the thread itself.
void CallbackBody(TkqThread* Sender) {
  static_cast<BodyThread*>(Sender->ThreadExecuteDataRef())->Ran << "OnExecuteCallback";
}

// Each row sets some of the three bodies, and the expected string names the one that ran.
// OnExecute wins over the callback, and the callback over DoExecute. With none set, nothing is
// recorded, yet OnTerminate still runs once.
TEST(TkqThread, RunsTheFirstBodySetOrNone) {
  struct {
    bool OnExecute, Callback, DoExecute;
    const char* Expected;
  } const cases[] = {
      {true, true, true, "OnExecute"},
      {false, true, true, "OnExecuteCallback"},
      {false, false, true, "DoExecute"},
      {false, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Expected);
    BodyThread thread(c.DoExecute);
    Seen seen;
    Observe(thread, seen);
    thread.SetThreadExecuteDataRef(&thread);
    if (c.OnExecute)
      thread.SetOnExecute(
          [](TkqThread* Sender) { static_cast<BodyThread*>(Sender)->Ran << "OnExecute"; });
    if (c.Callback) thread.SetOnExecuteCallback(CallbackBody);
    thread.Resume();
    thread.WaitFor();
    EXPECT_EQ(thread.Ran.join(','), c.Expected);
    EXPECT_EQ(seen.Terminates, 1);
  }
}

// There are three kinds of throw. A library Exception keeps its class and message. A
// std::exception becomes a plain Exception with its what() text in brackets. Anything else gets
// the bare generic message. Each is reported on the body's own thread and followed by one
// OnTerminate.
TEST(TkqThread, ExceptionsOfTheBodyReachOnExceptionAndTheThreadEnds) {
  struct {
    const char* Name;
    void (*Throw)();
    const char* Class;
    const char* Message;
  } const cases[] = {
      {"Exception", [] { throw EkqOperationNotPossible(QStringLiteral("boom")); },
       "EkqOperationNotPossible", "boom"},
      {"std::exception", [] { throw std::runtime_error("disk full"); }, "Exception",
       "An unknown error occurred in the thread (disk full)"},
      {"anything else", [] { throw 42; }, "Exception", "An unknown error occurred in the thread"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TkqThread thread;
    Seen seen;
    Observe(thread, seen);
    // c is captured by reference, which holds only because WaitFor returns before the loop moves
    // to the next row.
    thread.SetOnExecute([&c, &seen](TkqThread*) {
      seen.BodyId = ThreadCurrentId();
      c.Throw();
    });
    thread.Resume();
    thread.WaitFor();
    EXPECT_EQ(seen.Exceptions, 1);
    EXPECT_EQ(seen.ExceptionSender, &thread);
    EXPECT_EQ(seen.ExceptionId, seen.BodyId);
    EXPECT_EQ(seen.ExceptionClass, c.Class);
    EXPECT_EQ(seen.ExceptionMessage, c.Message);
    EXPECT_EQ(seen.Terminates, 1);
  }
}

// With no OnException set, the error must not escape the thread, and OnTerminate still runs once.
TEST(TkqThread, WithoutOnExceptionAnErrorEndsTheThreadQuietly) {
  TkqThread thread;
  int terminates = 0;
  thread.SetOnExecute([](TkqThread*) { throw EkqException(QStringLiteral("ignored")); });
  thread.SetOnTerminate([&terminates](TkqThread*) { ++terminates; });
  thread.Resume();
  thread.WaitFor();
  EXPECT_EQ(terminates, 1);
}

// A subclass body, as the batch threads have, and a failing end handler.
class FailingThread : public TkqThread {
 protected:
  // Execute itself is overridden, so none of the body setters has any part in this thread.
  void Execute() override { throw EkqParamWrong(QStringLiteral("in Execute")); }
};

TEST(TkqThread, ErrorsOfAnOverriddenBodyAndOfOnTerminateAreCaughtToo) {
  FailingThread thread;
  QStringList messages;
  thread.SetOnException([&messages](TkqThread*, const Exception& E) { messages << E.Message(); });
  thread.SetOnTerminate([](TkqThread*) { throw EkqException(QStringLiteral("in OnTerminate")); });
  thread.Resume();
  thread.WaitFor();
  // The order shows that the body's error is reported first and the error thrown by OnTerminate
  // after it, both through the same OnException.
  EXPECT_EQ(messages, QStringList({"in Execute", "in OnTerminate"}));
}

// OnException throws a plain int. The test passes if the process survives and OnTerminate is still
// called once.
TEST(TkqThread, AFailingOnExceptionDoesNotEndTheProcess) {
  TkqThread thread;
  int terminates = 0;
  thread.SetOnExecute([](TkqThread*) { throw EkqException(); });
  thread.SetOnException([](TkqThread*, const Exception&) { throw 1; });
  thread.SetOnTerminate([&terminates](TkqThread*) { ++terminates; });
  thread.Resume();
  thread.WaitFor();
  EXPECT_EQ(terminates, 1);
}

// Reports its own destruction and whether its end handler ran before it.
class SelfFreeingThread : public TkqThread {
 public:
  // The thread deletes itself, so the test keeps no pointer to it and learns of its end only
  // through AFreed.
  SelfFreeingThread(std::atomic<int>& AMisordered, std::latch& AFreed)
      : FMisordered(AMisordered), FFreed(AFreed) {
    SetFreeOnTerminate(true);
    SetOnTerminate([this](TkqThread*) { FTerminated = true; });
  }
  // Counts a destruction that came before the end handler. The latch lets the test wait for every
  // instance without touching objects that may already be freed.
  ~SelfFreeingThread() override {
    if (!FTerminated) ++FMisordered;
    FFreed.count_down();
  }

 private:
  std::atomic<int>& FMisordered;
  std::latch& FFreed;
  bool FTerminated = false;
};

// Thirty-two threads are made, half with an empty body and half with none, so both ways a
// self-freeing thread ends are checked. Each pointer is dropped right after Resume because each
// thread deletes itself.
TEST(TkqThread, ASelfFreeingThreadFreesItselfAfterOnTerminate) {
  constexpr int count = 32;
  std::atomic<int> misordered = 0;
  std::latch freed(count);
  for (int i = 0; i < count; ++i) {
    auto* thread = new SelfFreeingThread(misordered, freed);
    if (i % 2) thread->SetOnExecute([](TkqThread*) {});  // even ones have no body at all
    thread->Resume();
  }
  freed.wait();
  EXPECT_EQ(misordered, 0);
}

// WaitFor must throw EInvalidOperation both for a thread never resumed and for one set to free
// itself.
TEST(TkqThread, WaitForRefusesThreadsItCannotWaitFor) {
  TkqThread notStarted;
  EXPECT_THROW(notStarted.WaitFor(), EInvalidOperation);
  TkqThread selfFreeing;
  selfFreeing.SetFreeOnTerminate(true);
  EXPECT_THROW(selfFreeing.WaitFor(), EInvalidOperation);
}

// Wakes its body when terminated.
class StoppableThread : public TkqThread {
 public:
  // The body signals Started, then sleeps on FStop until Terminated() is true. The predicate is
  // rechecked after every wake. Because TerminatedSet takes the same mutex before notifying, a
  // notify cannot fall between the check and the wait, provided the flag is set before the hook
  // runs.
  StoppableThread() {
    SetOnExecute([this](TkqThread*) {
      Started.count_down();
      std::unique_lock lock(FMutex);
      FStop.wait(lock, [this] { return Terminated(); });
      SetReturnValue(7);
    });
  }
  // Terminate and WaitFor here make sure the body has left its wait before FMutex and FStop, which
  // belong to this subclass, are destroyed.
  ~StoppableThread() override {
    Terminate();
    WaitFor();
  }
  std::latch Started{1};

 protected:
  void TerminatedSet() override {
    std::lock_guard lock(FMutex);
    FStop.notify_all();
  }

 private:
  std::mutex FMutex;
  std::condition_variable FStop;
};

// WaitFor hands back the value the body set with SetReturnValue, and a finished thread refuses a
// second Resume.
TEST(TkqThread, TerminateWakesTheBodyAndWaitForGivesTheReturnValue) {
  StoppableThread thread;
  thread.Resume();
  thread.Started.wait();
  EXPECT_FALSE(thread.Terminated());
  thread.Terminate();
  EXPECT_EQ(thread.WaitFor(), 7);
  EXPECT_TRUE(thread.Finished());
  EXPECT_THROW(thread.Resume(), EInvalidOperation);
}

// The body spins on Terminated(), so reset can only return if the destructor calls Terminate.
// stopped being true afterwards shows that the destructor also waited for the body to return.
TEST(TkqThread, DestroyingARunningThreadTerminatesItAndWaits) {
  std::atomic<bool> stopped = false;
  std::latch started(1);
  auto thread = std::make_unique<TkqThread>();
  thread->SetOnExecute([&](TkqThread* Sender) {
    started.count_down();
    while (!Sender->Terminated()) std::this_thread::yield();
    stopped = true;
  });
  thread->Resume();
  started.wait();
  thread.reset();
  EXPECT_TRUE(stopped);
}

// Terminate before Resume skips the body, but OnTerminate still runs once.
TEST(TkqThread, ATerminatedThreadSkipsItsBodyButStillEnds) {
  TkqThread thread;
  Seen seen;
  Observe(thread, seen);
  bool ran = false;
  thread.SetOnExecute([&ran](TkqThread*) { ran = true; });
  thread.Terminate();
  thread.Resume();
  thread.WaitFor();
  EXPECT_FALSE(ran);
  EXPECT_EQ(seen.Terminates, 1);
}

// Passes the ids from ThreadCurrentId and MainThreadID to getpriority as process ids, so the test
// needs these to be ids the kernel accepts for single threads.
int NiceOf(quint32 AThreadId) {
  return getpriority(PRIO_PROCESS, id_t(AThreadId));
}

TEST(TkqThread, LowerPriorityIsTwoNiceStepsBelowTheMainThread) {
  // Nice values stop at 19, so a main thread at nice 18 gives an expectation of 19, not 20.
  const int expected = std::min(NiceOf(MainThreadID()) + 2, 19);
  std::promise<int> outer, inner;
  TkqThread thread;
  thread.SetPriority(tpLower);
  // Promises carry the nice values out so the checks run in the test thread. nested is started
  // from inside the lowered thread and must land on the same value: two steps below the main
  // thread, not two below its parent.
  thread.SetOnExecute([&](TkqThread*) {
    outer.set_value(NiceOf(ThreadCurrentId()));
    TkqThread nested;  // started by a lower thread: not lower still
    nested.SetPriority(tpLower);
    nested.SetOnExecute([&](TkqThread*) { inner.set_value(NiceOf(ThreadCurrentId())); });
    nested.Resume();
    nested.WaitFor();
  });
  thread.Resume();
  EXPECT_EQ(outer.get_future().get(), expected);
  EXPECT_EQ(inner.get_future().get(), expected);
  thread.WaitFor();
}

// A plain TEST has no QCoreApplication, so there is no main event loop to hand work to.
// SynchronizeToMain then runs the call on the worker itself.
TEST(TkqThread, WithoutAnApplicationSynchronizeRunsInTheCallingThread) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  quint32 ranIn = 0;
  TkqThread thread;
  thread.SetOnExecute([&ranIn](TkqThread* Sender) {
    Sender->SynchronizeToMain([&ranIn] { ranIn = ThreadCurrentId(); });
  });
  thread.Resume();
  thread.WaitFor();
  EXPECT_NE(ranIn, 0u);
  EXPECT_NE(ranIn, MainThreadID());
}

// Threads that hand work to the main thread, which runs a Qt application.
class ThreadMainThread : public ::testing::Test {
 protected:
  // argc and argv are members declared before FApp because QCoreApplication keeps a reference to
  // argc, and members are built in declaration order.
  int FArgc = 1;
  char FArg0[5] = "test";
  char* FArgv[1] = {FArg0};
  QCoreApplication FApp{FArgc, FArgv};
};

// The sync flags move OnException and OnTerminate to the main thread, while the body still runs on
// the worker.
TEST_F(ThreadMainThread, SyncHandlersRunInTheMainThreadWhileItWaits) {
  TkqThread thread;
  Seen seen;
  Observe(thread, seen);
  thread.SetSyncOnException(true);
  thread.SetSyncOnTerminate(true);
  thread.SetOnExecute([&seen](TkqThread*) {
    seen.BodyId = ThreadCurrentId();
    throw EkqException(QStringLiteral("handed over"));
  });
  thread.Resume();
  thread.WaitFor();  // runs the handed-over calls: no event loop runs here
  EXPECT_NE(seen.BodyId, MainThreadID());
  EXPECT_EQ(seen.ExceptionId, MainThreadID());
  EXPECT_EQ(seen.ExceptionMessage, "handed over");
  EXPECT_EQ(seen.TerminateId, MainThreadID());
}

// Here the main thread runs exec. The handed-over OnTerminate runs inside that loop and quits it,
// so exec returns. The thread frees itself, so the test never deletes it.
TEST_F(ThreadMainThread, HandedOverCallsRunInTheEventLoop) {
  quint32 terminateId = 0;
  auto* thread = new TkqThread;
  thread->SetFreeOnTerminate(true);
  thread->SetSyncOnTerminate(true);
  thread->SetOnTerminate([&terminateId](TkqThread*) {
    terminateId = ThreadCurrentId();
    QCoreApplication::quit();
  });
  thread->Resume();
  QCoreApplication::exec();
  EXPECT_EQ(terminateId, MainThreadID());
}

// A call handed to the main thread throws there. The error comes back out of SynchronizeToMain in
// the worker, so OnException sees it on the worker's thread.
TEST_F(ThreadMainThread, ErrorsOfAHandedOverCallAreRaisedInTheCallingThread) {
  TkqThread thread;
  Seen seen;
  Observe(thread, seen);
  thread.SetOnExecute([](TkqThread* Sender) {
    Sender->SynchronizeToMain([] { throw EkqValueOutOfValidRangeError(QStringLiteral("main")); });
  });
  thread.Resume();
  thread.WaitFor();
  EXPECT_EQ(seen.ExceptionClass, "EkqValueOutOfValidRangeError");
  EXPECT_NE(seen.ExceptionId, MainThreadID());
}

// Called from the main thread, Synchronize must run the call before returning, since no event loop
// runs here to run it later.
TEST_F(ThreadMainThread, SynchronizeInTheMainThreadRunsAtOnce) {
  bool ran = false;
  TkqThread::Synchronize([&ran] { ran = true; });
  EXPECT_TRUE(ran);
}

// Four threads each take the lock twice per step, through Acquire and through lock_guard, which
// calls lock and unlock. A lock that is not reentrant would deadlock, and one that let others in
// would lose increments of the plain long. The total must be 4 × 20000 = 80000.
TEST(TkqCriticalSection, IsReentrantAndExcludesOtherThreads) {
  TkqCriticalSection lock;
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        lock.Acquire();
        {
          std::lock_guard again(lock);
          counter = counter + 1;
        }
        lock.Release();
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(counter, 4 * 20000);
}

// Lets a test know when an actor has decided whether to wait for the lock.
class ObservedLock : public TkqMultiReadExclusiveWrite_CounterLock {
 public:
  using TkqMultiReadExclusiveWrite_CounterLock::TkqMultiReadExclusiveWrite_CounterLock;
  // Each arrival stores its own latch here. The exchange to nullptr lets only the first BeginRead
  // or BeginWrite decision after that count it down, and only once.
  std::atomic<std::latch*> Decided = nullptr;

 protected:
  // Other operations, the End calls among them, are passed over, so they cannot count down an
  // arrival's latch.
  void Debug_MREW_FirstTestOutLock(TkqMREW_OperationID AOp) override {
    if (AOp != mrew_oid_BeginRead && AOp != mrew_oid_BeginWrite) return;
    if (std::latch* decided = Decided.exchange(nullptr)) decided->count_down();
  }
};

// Runs readers ("R") and writers ("W") against a lock, in order of arrival.
class LockScene {
 public:
  explicit LockScene(TkqMREW_Preferred AMode) : Lock(AMode) {}
  // Joins any actors Order did not, for instance when a case ends early.
  ~LockScene() {
    for (std::thread& t : FActors) t.join();
  }

  // Starts an actor and returns once it has decided whether to wait.
  void Arrive(char AKind) {
    std::latch decided(1);
    Lock.Decided = &decided;
    FActors.emplace_back([this, AKind] {
      // Record runs while the lock is held, so FOrder lists the actors in the order in which they
      // got the lock.
      AKind == 'R' ? Lock.BeginRead() : Lock.BeginWrite();
      Record(AKind);
      AKind == 'R' ? Lock.EndRead() : Lock.EndWrite();
    });
    decided.wait();
  }

  // Joining first means every actor has finished before FOrder is read.
  std::string Order() {
    for (std::thread& t : FActors) t.join();
    FActors.clear();
    std::lock_guard lock(FMutex);
    return FOrder;
  }

  ObservedLock Lock;

 private:
  void Record(char AKind) {
    std::lock_guard lock(FMutex);
    FOrder += AKind;
  }

  std::mutex FMutex;
  std::string FOrder;
  std::vector<std::thread> FActors;
};

// In each row the test thread holds the lock as Holder. Actors then arrive one by one, and each
// has decided whether to wait before the next starts. Then the holder lets go, and the order in
// which the actors got in is compared with the row.
TEST(TkqMultiReadExclusiveWrite_CounterLock, ThePreferenceDecidesWhoGoesFirst) {
  struct {
    TkqMREW_Preferred Mode;
    char Holder;
    const char* Arrivals;
    const char* Order;
  } const cases[] = {
      // A reader holds the lock, a writer waits, another reader comes: with
      // readers preferred it joins the holder, else it waits behind the writer.
      {mrewReaders, 'R', "WR", "RW"},
      {mrewWriter, 'R', "WR", "WR"},
      {mrewSwitch, 'R', "WR", "WR"},
      // A writer holds the lock, a reader and then a writer wait.
      {mrewReaders, 'W', "RW", "RW"},
      {mrewWriter, 'W', "RW", "WR"},
      {mrewSwitch, 'W', "RW", "RW"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Mode) + c.Holder + c.Arrivals);
    LockScene scene(c.Mode);
    c.Holder == 'R' ? scene.Lock.BeginRead() : scene.Lock.BeginWrite();
    for (const char* kind = c.Arrivals; *kind; ++kind) scene.Arrive(*kind);
    c.Holder == 'R' ? scene.Lock.EndRead() : scene.Lock.EndWrite();
    EXPECT_EQ(scene.Order(), c.Order);
  }
}

// SetLocks keeps at least one lock: 0 and later -4 both leave a count of 1.
TEST(TkqReadWriteMaster, KeepsAtLeastOneLockAndPicksThemByHash) {
  TkqReadWriteMaster master(mrewWriter);
  EXPECT_EQ(master.LockCount(), 1);
  master.SetLocks(0);
  EXPECT_EQ(master.LockCount(), 1);
  master.SetLocks(5);
  EXPECT_EQ(master.LockCount(), 5);
  // The node for the empty string carries the preference given to the master.
  EXPECT_EQ(master.GetNode_Str("")->Preferred(), mrewWriter);
  // UTF-16 words: "A" and "" hash to 0, "AB" and "ABC" to 1 modulo 5.
  EXPECT_EQ(master.GetNode_Str("A"), master.GetNode_Str(""));
  EXPECT_EQ(master.GetNode_Str("ABC"), master.GetNode_Str("AB"));
  EXPECT_NE(master.GetNode_Str("AB"), master.GetNode_Str(""));

  master.SetLocks(3);
  const auto address = [](quintptr AValue) { return reinterpret_cast<const void*>(AValue); };
  // Folded address bytes modulo 3: 0x0 and 0x100 give 0, 0x1 gives 2.
  EXPECT_EQ(master.GetNode_Obj(address(0x100)), master.GetNode_Obj(address(0)));
  EXPECT_NE(master.GetNode_Obj(address(1)), master.GetNode_Obj(address(0)));

  // UpdateNodeIfNil_Obj fills only an empty node and leaves a set one alone, while
  // UpdateNodeAlways_Obj replaces it.
  TkqReadWriteMaster::Node node = nullptr;
  master.UpdateNodeIfNil_Obj(node, address(1));
  EXPECT_EQ(node, master.GetNode_Obj(address(1)));
  master.UpdateNodeIfNil_Obj(node, address(0));
  EXPECT_EQ(node, master.GetNode_Obj(address(1)));
  master.UpdateNodeAlways_Obj(node, address(0));
  EXPECT_EQ(node, master.GetNode_Obj(address(0)));

  // The static acquire and release calls take a node, not the master, and come in pairs here, so
  // the lock ends up free.
  TkqReadWriteMaster::AcquireWrite(node);
  TkqReadWriteMaster::ReleaseWrite(node);
  TkqReadWriteMaster::AcquireRead(node);
  TkqReadWriteMaster::ReleaseRead(node);
  master.SetLocks(-4);
  EXPECT_EQ(master.LockCount(), 1);
}

}  // namespace
