// End-to-end tests of runs that end from outside or meet another copy: SIGTERM during a batch,
// a plug-in that crashes the process, a second copy of the program, a stale entry of a copy
// that is gone and a copy that never answers. Fixture: RunningE2eTest, a slow batch over many
// files in the program folder with the hostile test plug-in.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QThread>
#include <csignal>

#include "E2eSupport.h"

namespace {

// The program's fixed application identifier, which names its sockets.
const QString kAppIdentifier = QStringLiteral("7C3E91A04B2D46F8A95E0D1C6B8F2A37");

class RunningE2eTest : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    for (int i = 0; i < 20; ++i) WriteTree(Data("temp/input/"), QString("f%1.txt").arg(i), "x");
  }

  // A project whose hostile plug-in works on every file; one worker.
  QString Project() const {
    return WriteProject("slow.tvx",
                        "InputDirPath=?($AppDirData)?temp/input/\r\n"
                        "WorkDirPath=?($AppDirData)?temp/work/\r\nOnlyCopyHandledPaths=0\r\n"
                        "DeleteWorkDirFiles=1\r\nIncludeSubDirs=1\r\nModulesConf=" +
                            Hex(CombinationList({Combination("*.txt", "brindle_test_hostile")})) +
                            "\r\n");
  }

  std::unique_ptr<QProcess> StartHostile(const QString& AMode) const {
    return Start({":" + Project(), "-hide"}, HostileEnvironment(AMode),
                 QStringLiteral(BRINDLE_HOSTILE_EXE));
  }

  // A socket file of the program's name in the runtime folder, listening when AListen (and
  // never answering), else left behind as by a copy that is gone. Returns its descriptor.
  int FakeCopy(bool AListen) const {
    const QByteArray path = QFile::encodeName(RuntimeFolder() + "/" + kAppIdentifier + ".999999");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    if (AListen) {
      EXPECT_EQ(listen(fd, 4), 0);
    }
    return fd;
  }
};

// SIGTERM stops the batch as Stop does: the summary is written and the status says so.
TEST_F(RunningE2eTest, SigtermInterruptsTheBatchAndEndsWithItsStatus) {
  auto process = StartHostile("slow");
  ASSERT_TRUE(WaitForSlowWork());
  const RunResult result = StopSlow(*process);
  EXPECT_EQ(result.ExitCode, 128 + SIGTERM) << result.Output.data();
  EXPECT_TRUE(result.Output.contains("brindle: ended by SIGTERM"));
  const QString log = BatchLog();
  EXPECT_TRUE(log.contains("  SIGTERM received: the batch is interrupted.\r\n"))
      << log.toStdString();
  EXPECT_TRUE(log.contains("  Batch ended.\r\n  Batch was interrupted by user.\r\n"));
  EXPECT_FALSE(log.contains("Batch items done: 20."));
}

// A plug-in that crashes the process leaves the batch log naming it and its path.
TEST_F(RunningE2eTest, ACrashingPluginIsNamedInTheBatchLog) {
  const RunResult result = Finish(*StartHostile("crash"));
  // Under the address sanitizer its own report ends the process with SIGABRT.
  EXPECT_TRUE(result.Signal == SIGSEGV || result.Signal == SIGABRT) << result.Output.data();
  EXPECT_TRUE(
      BatchLog().contains("  The program ended on a fatal signal while plugin \"Hostile\" "
                          "(brindle_test_hostile) was working on path \"" +
                          Data("temp/work/f0.txt") + "\".\r\n"))
      << BatchLog().toStdString();
}

// With the program's defaults a second copy defers to the first and touches nothing.
TEST_F(RunningE2eTest, ASecondCopyEndsAtOnceAndTouchesNothing) {
  auto first = StartHostile("slow");
  ASSERT_TRUE(WaitForSlowWork());
  const QStringList work = Tree(Data("temp/work/"));
  QElapsedTimer timer;
  timer.start();
  const RunResult second = Run({":" + Project(), "-hide"});
  EXPECT_LT(timer.elapsed(), 5000);
  EXPECT_EQ(second.ExitCode, 7) << second.Output.data();
  EXPECT_TRUE(second.Output.contains("brindle: another copy of the program is running"));
  EXPECT_EQ(Tree(Data("temp/work/")), work);
  EXPECT_EQ(BatchLogs().size(), 1);
  EXPECT_EQ(StopSlow(*first).ExitCode, 128 + SIGTERM);
}

TEST_F(RunningE2eTest, AStaleEntryDoesNotBlockAndIsRemoved) {
  ::close(FakeCopy(false));
  const RunResult result = Run({":" + Project(), "-hide"}, {}, QStringLiteral(BRINDLE_HOSTILE_EXE));
  EXPECT_EQ(result.ExitCode, 0) << result.Output.data();
  EXPECT_FALSE(QFileInfo::exists(RuntimeFolder() + "/" + kAppIdentifier + ".999999"));
  EXPECT_EQ(BatchLogs().size(), 1);
}

// A copy that takes the connection but never answers still counts, after the read time-out.
TEST_F(RunningE2eTest, ACopyThatNeverAnswersDoesNotHangTheNext) {
  const int fd = FakeCopy(true);
  QElapsedTimer timer;
  timer.start();
  const RunResult result = Run({":" + Project(), "-hide"}, {}, QStringLiteral(BRINDLE_HOSTILE_EXE));
  EXPECT_LT(timer.elapsed(), 5000 + 3000);  // one read time-out of 3 s, on a loaded machine
  EXPECT_EQ(result.ExitCode, 7) << result.Output.data();
  EXPECT_TRUE(BatchLogs().isEmpty());
  ::close(fd);
}

}  // namespace
