// Tests of TBatchControl running whole batches unattended: start and summary lines, the user's
// interruption, a plug-in's stop advice, failed paths, the page view while a batch runs and failed
// checks. Fixture: the program's module in a temporary home and program folder, with built-ins
// that hold a worker, advise stopping, raise or lose their paths.

#include <gtest/gtest.h>

#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "AppTestSupport.h"
#include "app/BatchControl.h"
#include "app/ModuleShared.h"
#include "app/Project.h"
#include "app/ProjectsList.h"
#include "batch/BatchEngine.h"
#include "batch/PluginStoredLibInfo.h"
#include "foundation/InstanceLock.h"
#include "framework/FrameworkTestEnv.h"
#include "localization/MessageDialogs.h"

namespace {

// Released by the test: the waiting plug-in holds its worker until then.
struct TRelease {
  std::mutex Lock;
  std::condition_variable Changed;
  bool Released = false;

  void Release() {
    const std::lock_guard lock(Lock);
    Released = true;
    Changed.notify_all();
  }
  void Wait() {
    std::unique_lock lock(Lock);
    Changed.wait_for(lock, std::chrono::seconds(20), [this] { return Released; });
  }
};
TRelease gRelease;
std::atomic<int> gWaiting = 0;

// A test built-in working on files, with the StrID and name of TPlugin's kStrID and kName.
template <typename TPlugin>
class TTestFilesPlugin : public TPluginInternal {
 public:
  const TPluginInfo* PluginReturnInfo() override {
    static const TPluginInfo info =
        TPluginInternal_TestAb::Info(TPlugin::kStrID, TPlugin::kName, cwcFiles, u"");
    return &info;
  }
};

// "test_Wait": holds each worker until released.
class TPluginInternal_TestWait : public TTestFilesPlugin<TPluginInternal_TestWait> {
 public:
  static constexpr const char16_t* kStrID = u"test_Wait";
  static constexpr const char16_t* kName = u"TestWait";
  void PluginWorkPath(const TPluginPassedReadInProps*, TPluginPassedWriteOutProps*) override {
    ++gWaiting;
    gRelease.Wait();
  }
};

// "test_Stop": advises stopping the project on "stop.txt".
class TPluginInternal_TestStop : public TTestFilesPlugin<TPluginInternal_TestStop> {
 public:
  static constexpr const char16_t* kStrID = u"test_Stop";
  static constexpr const char16_t* kName = u"TestStop";
  void PluginWorkPath(const TPluginPassedReadInProps* AIn,
                      TPluginPassedWriteOutProps* AOut) override {
    if (QString::fromUtf16(AIn->WorkPathNameIn).endsWith(u"stop.txt"))
      AOut->AdviseProjectBatchStop = 1;
  }
};

// "test_Raise": raises in its work start.
class TPluginInternal_TestRaise : public TTestFilesPlugin<TPluginInternal_TestRaise> {
 public:
  static constexpr const char16_t* kStrID = u"test_Raise";
  static constexpr const char16_t* kName = u"TestRaise";
  void PluginSetupWorkStart() override { throw Exception(QStringLiteral("no work today")); }
};

// "test_Lose": answers every path with an output path that names nothing.
class TPluginInternal_TestLose : public TTestFilesPlugin<TPluginInternal_TestLose> {
 public:
  static constexpr const char16_t* kStrID = u"test_Lose";
  static constexpr const char16_t* kName = u"TestLose";
  void PluginWorkPath(const TPluginPassedReadInProps*, TPluginPassedWriteOutProps* AOut) override {
    const std::u16string nowhere = u"/nowhere/at/all";
    std::copy(nowhere.begin(), nowhere.end(), *AOut->WorkPathNameOut);
    (*AOut->WorkPathNameOut)[nowhere.size()] = 0;
  }
};

// The program's module made unattended in a temporary home and program folder, with the test
// plug-ins discovered; its after-run sequence is dropped.
class BatchControlTest : public testing::Test {
 protected:
  void SetUp() override {
    gRelease.Released = false;
    gWaiting = 0;
    LUkqSLC_pluginInternal_Initialize();
    InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_TestWait>, "TestWait");
    InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_TestStop>, "TestStop");
    InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_TestRaise>, "TestRaise");
    InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_TestLose>, "TestLose");
    PluginList_Initialize();
    Module = std::make_unique<TModuleShared>(Program.ExePathName());
    Module->ModuleCreate();
    Module->ModuleDestroy_Fini();
    for (const char* name : {"a.txt", "stop.txt", "z.txt"})
      WriteBytes(kqAppDirTempInput + name, name);
  }

  void TearDown() override {
    UkqSysLan_TransCore_Dialogs_Vcl_Finalize();
    Module.reset();
    ProjectsList_Finalize();
    PluginList_Finalize();
    LUkqSLC_pluginInternal_Finalize();
  }

  void AddCombination(const char* AStrID) {
    TProject& project = Module->Project();
    project.Combinations().AddCombinationItem(*project.Patterns().Find("*.*"),
                                              *FindPluginByStrID(AStrID));
  }

  QString BatchLogText() { return QString::fromUtf8(ReadBytes(Module->BatchLogFileName())); }

  TBatchControl& Control() { return Module->BatchControl(); }

  TempHome Home;
  ProgramFolder Program;
  TestApp App{{"-hide"}};
  std::unique_ptr<TModuleShared> Module;
};

TEST_F(BatchControlTest, ABatchWithoutCombinationsStillLogsItsStartAndSummary) {
  ASSERT_TRUE(Control().ALI_Project_StartBatchExecute());
  EXPECT_EQ(Control().PageView().Status, "Done");
  EXPECT_EQ(Control().PageView().PathsToDo, "0");
  EXPECT_FALSE(Control().EngineFailed());
  EXPECT_TRUE(BatchLogText().contains("  Batch started.\r\n"));
  EXPECT_TRUE(BatchLogText().contains("  Batch items done: 0.\r\n"));
  EXPECT_TRUE(Module->BatchStatusHas(bsDoneSuccess));
  EXPECT_FALSE(Module->BatchStatusHas(bsWrapperActive));
  EXPECT_EQ(Module->BatchEngine(), nullptr);
}

TEST_F(BatchControlTest, TheUserInterruptsARunningBatch) {
  AddCombination("test_Wait");
  Module->Project().Settings().MaxWorkerThreads = 1;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [this] {
    if (gWaiting == 0) return;
    Control().InterruptBatch();
    gRelease.Release();
  });
  poll.start(5);
  Control().RunBatch();

  EXPECT_EQ(Control().PageView().Status, "Interrupted by user");
  EXPECT_TRUE(BatchLogText().contains("  Batch ended.\r\n  Batch was interrupted by user.\r\n"));
  EXPECT_TRUE(BatchLogText().contains("  Batch Paths to do (estimated): 3.\r\n"));
  EXPECT_TRUE(BatchLogText().contains("  Batch items done: 1.\r\n"));  // the worker that ran
  EXPECT_TRUE(Module->BatchStatusHas(bsWasInterrupted));
  EXPECT_FALSE(Module->BatchStatusHas(bsIsInterrupted));
  EXPECT_FALSE(Module->BatchStatusHas(bsDoneSuccess));
}

TEST_F(BatchControlTest, APluginsStopAdviceInterruptsTheBatch) {
  AddCombination("test_Stop");
  Module->Project().Settings().MaxWorkerThreads = 1;
  Control().RunBatch();
  EXPECT_EQ(Control().PageView().Status, "Interrupted by plugin");
  EXPECT_TRUE(BatchLogText().contains("  Batch was interrupted by plugin.\r\n"));
  EXPECT_TRUE(Module->BatchStatusHas(bsAdviseStopProject));
  EXPECT_FALSE(Module->BatchStatusHas(bsAdviseStopMain));
  EXPECT_TRUE(Module->BatchStatusHas(bsSubPluginInterrupted));
  // a.txt and stop.txt ran; z.txt never started.
  EXPECT_TRUE(BatchLogText().contains("  Batch items done: 2.\r\n"));
}

TEST_F(BatchControlTest, APluginRaisingInItsWorkStartFailsTheBatch) {
  AddCombination("test_Raise");
  Control().RunBatch();
  EXPECT_TRUE(Control().EngineFailed());
  EXPECT_EQ(Control().PageView().Status, "Stopped by an error");
  EXPECT_FALSE(Module->BatchStatusHas(bsDoneSuccess));
  EXPECT_TRUE(BatchLogText().contains("  Error occurred. The batch has been halted.\r\n"));
  EXPECT_TRUE(BatchLogText().contains("  Batch items done: 0.\r\n"));
  // Logged with the engine's thread as sender.
  const QString log = QString::fromUtf8(ReadBytes(kqAppDirLogs + "misc/program.log"));
  EXPECT_TRUE(log.contains("Sender Class Name: TBatchEngine\r\n")) << log.toStdString();
  EXPECT_TRUE(log.contains("no work today")) << log.toStdString();
}

// The page's status gives the count the summary gives, the engine's set of failed paths.
TEST_F(BatchControlTest, FailedPathsAreCountedOnThePageAsInTheSummary) {
  AddCombination("test_Lose");
  ASSERT_TRUE(Control().ALI_Project_StartBatchExecute());
  EXPECT_EQ(Control().PathsFailed(), 3u);
  EXPECT_TRUE(Control().LastBatchHasProblems());
  EXPECT_EQ(Control().PageView().Status, "Ended with 3 failed path(s)");
  EXPECT_TRUE(BatchLogText().contains("  Batch items done: 3.\r\n  Batch paths failed: 3.\r\n"))
      << BatchLogText().toStdString();
  EXPECT_EQ(Control().PageView().Progress, Control().PageView().ProgressMax);
}

TEST_F(BatchControlTest, TheTimeUsedCountsOnWhileTheBatchRuns) {
  AddCombination("test_Wait");
  Module->Project().Settings().MaxWorkerThreads = 1;
  QString whileRunning;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    const QString used = Control().PageView().TimeUsed;
    if (gWaiting == 0 || used == "N/A") return;
    whileRunning = used;
    gRelease.Release();
  });
  poll.start(20);
  Control().RunBatch();
  EXPECT_TRUE(whileRunning.endsWith("second") || whileRunning.endsWith("seconds"))
      << whileRunning.toStdString();
}

// The phases before the plug-ins run are named; once they run the bar goes from the items done
// towards what the combinations may reach.
TEST_F(BatchControlTest, TheViewNamesTheRunningBatchsPhaseAndFillsItsBar) {
  const struct {
    TBatchEnginePhase Phase;
    const char* Status;
  } phases[] = {{bepPreparing, "Running"},
                {bepEmptying, "Emptying the work folder"},
                {bepCopying, "Copying the input folder"},
                {bepCounting, "Counting the paths"},
                {bepRunning, "Running"}};
  for (const auto& c : phases) {
    Control().ShowProgress({0, 35, 12, false, c.Phase});
    EXPECT_EQ(Control().PageView().Status, c.Status);
  }
  const TBatchPageView& view = Control().PageView();
  EXPECT_EQ(view.PathsToDo, "35");
  EXPECT_EQ(view.ItemsDone, "12");
  EXPECT_EQ(view.Progress, 12);
  EXPECT_EQ(view.ProgressMax, 35);
  Control().ShowProgress({0, 35, 40, false, bepRunning});  // paths asked for on the way
  EXPECT_EQ(view.Progress, 35);
}

TEST_F(BatchControlTest, FailedChecksStartNoBatch) {
  Module->Project().Settings().WorkDir = QString();
  EXPECT_FALSE(Control().ALI_Project_StartBatchExecute());
  EXPECT_TRUE(Module->BatchLogFileName().isEmpty());
  EXPECT_EQ(Control().PageView().Status, "N/A");
}

// A work folder swapped after the checks saw it, for a link or for another folder, starts no
// batch: nothing is emptied, in the folder its name now leads to or in the one checked. Once the
// checks see the folder as it is, the batch runs.
TEST_F(BatchControlTest, AWorkFolderSwappedAfterItsCheckStartsNoBatch) {
  TProjectSettings& settings = Module->Project().Settings();
  settings.DeleteWorkDirFiles = true;
  const QString work = settings.WorkDir;
  const QString moved = work.chopped(1) + ".moved/", victim = work.chopped(1) + ".victim/";
  WriteBytes(work + "checked.txt", "checked");
  ASSERT_TRUE(QDir().mkpath(victim));
  WriteBytes(victim + "victim.txt", "victim");
  const struct {
    bool Link;
    const char* Said;
  } swaps[] = {{true, "is a symbolic link"}, {false, "was moved or replaced after it was checked"}};
  for (const auto& swap : swaps) {
    SCOPED_TRACE(swap.Said);
    ASSERT_TRUE(Control().ValFrameProgramSetupGeneral());
    ASSERT_TRUE(QDir().rename(work, moved));
    ASSERT_TRUE(swap.Link ? QFile::link(victim, work.chopped(1)) : QDir().mkdir(work));
    EXPECT_FALSE(Control().RunBatch());
    EXPECT_TRUE(Control().ValidationFailure().contains(swap.Said))
        << Control().ValidationFailure().toStdString();
    EXPECT_TRUE(Module->BatchLogFileName().isEmpty());
    EXPECT_EQ(ReadBytes(victim + "victim.txt"), "victim");
    EXPECT_EQ(ReadBytes(moved + "checked.txt"), "checked");
    ASSERT_TRUE(swap.Link ? QFile::remove(work.chopped(1)) : QDir().rmdir(work));
    ASSERT_TRUE(QDir().rename(moved, work));
  }
  EXPECT_TRUE(Control().ALI_Project_StartBatchExecute());
  EXPECT_FALSE(QFileInfo::exists(work + "checked.txt"));
  EXPECT_EQ(ReadBytes(victim + "victim.txt"), "victim");
}

// Another batch's lock on the work folder, on a folder above it or below it starts no batch;
// once it is gone the batch runs, beside one working in a folder next to it.
TEST_F(BatchControlTest, AnotherBatchWorkingInTheFolderStartsNoBatch) {
  const QString work = Module->Project().Settings().WorkDir;
  ASSERT_TRUE(QDir().mkpath(work + "sub/"));
  for (const QString& held : {work, QFileInfo(work.chopped(1)).path(), work + "sub/"}) {
    SCOPED_TRACE(held.toStdString());
    const TkqFolderLock other(held);
    ASSERT_FALSE(other.InUse());
    EXPECT_FALSE(Control().ALI_Project_StartBatchExecute());
    EXPECT_TRUE(Control().FolderInUse());
    EXPECT_TRUE(Control().ValidationFailure().startsWith("Another batch is working in \"" + work));
    EXPECT_TRUE(Module->BatchLogFileName().isEmpty());
  }
  const QString beside = QFileInfo(work.chopped(1)).path() + "/beside/";
  ASSERT_TRUE(QDir().mkpath(beside));
  const TkqFolderLock other(beside);
  ASSERT_FALSE(other.InUse());
  EXPECT_TRUE(Control().ALI_Project_StartBatchExecute());
  EXPECT_FALSE(Control().FolderInUse());
  EXPECT_FALSE(Module->BatchLogFileName().isEmpty());
}

}  // namespace
