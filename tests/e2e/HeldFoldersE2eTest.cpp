// End-to-end tests of a batch whose folders are swapped for links while it runs, of a work folder
// that is a file system of its own (with its Trash at its top), and of temporary files that a
// killed run left in the work folder. Races run a bounded number of batches against a renaming
// loop. Fixture: HeldFoldersE2eTest, default input and work folders and a folder outside.

#include <unistd.h>

#include <QProcess>
#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "E2eSupport.h"

namespace {

// Runs AStep over and over in a thread of its own while the object lives; the last round ends
// before the object does.
class TRacingLoop {
 public:
  explicit TRacingLoop(std::function<void()> AStep)
      : FThread([this, AStep = std::move(AStep)] {
          while (!FStop) AStep();
        }) {}
  ~TRacingLoop() {
    FStop = true;
    FThread.join();
  }

 private:
  std::atomic<bool> FStop{false};
  std::thread FThread;
};

// Gives AFolder's name to a link to ATarget for a moment, then gives it back.
void SwapForALink(const QString& AFolder, const QByteArray& ATarget) {
  const QByteArray name = QFile::encodeName(AFolder), kept = name + ".r";
  ::rename(name.constData(), kept.constData());
  ::symlink(ATarget.constData(), name.constData());
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ::unlink(name.constData());
  ::rename(kept.constData(), name.constData());
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

class HeldFoldersE2eTest : public FoldersE2eTest {
 protected:
  QString Trash() const { return HomePath() + ".local/share/Trash/files/"; }

  // The program and its arguments for a run of AProject, in the emulator where one is needed.
  QStringList Command(const QString& AProject) const {
    QStringList command{BrindleExe(), ":" + AProject, "-hide"};
    if (ProgramCannotStartOthers()) command.prepend(qEnvironmentVariable("BRINDLE_EMULATOR"));
    return command;
  }
};

// The copy walks the input below the folders it opened: a subfolder swapped for a link to a
// folder outside is left out, and nothing of that folder reaches the work folder.
TEST_F(HeldFoldersE2eTest, AnInputFolderSwappedForALinkDuringTheCopyIsNeverFollowed) {
  WriteTree(Input(), "a.txt", "a");
  for (int i = 0; i < 500; ++i) {
    const QString name = QString("f%1.txt").arg(i, 4, 10, QChar('0'));
    WriteTree(Input(), "sub/" + name, "input");
    WriteTree(Outside(), name, "SECRET");
  }
  const QString project =
      WriteFoldersProject("race.tvx", {Combination("*.txt", "kestrune_NoOp")}, {}, true);
  const TRacingLoop loop([&] { SwapForALink(Input() + "sub", QFile::encodeName(Outside())); });
  for (int batch = 0; batch < 10; ++batch) {
    SCOPED_TRACE(batch);
    const RunResult result = Run({":" + project, "-hide"});
    EXPECT_EQ(result.ExitCode, 0) << result.Output.data();
    const QStringList copied = Tree(Work());
    EXPECT_TRUE(copied.contains("a.txt"));
    for (const QString& path : copied)
      ASSERT_NE(ReadBytes(Work() + path), "SECRET") << path.toStdString();
  }
}

// The work folder's name swapped for a link to another folder and back, as anyone who may rename
// in its parent can do: each batch works in the work folder or refuses to start, and the other
// folder loses nothing and gains nothing.
TEST_F(HeldFoldersE2eTest, AWorkFolderSwappedForALinkIsNeverWorkedIn) {
  SafeModeOff();
  const QString race = HomePath() + "race/";
  const QString victim = race + "victim/";
  WriteTree(race, "input/a.txt", "a");
  ASSERT_TRUE(QDir().mkpath(race + "work"));
  QStringList kept;
  for (int i = 0; i < 20; ++i) {
    kept << QString("v%1.txt").arg(i, 2, 10, QChar('0'));
    WriteTree(victim, kept.last(), "victim");
  }
  const QString project = WriteFoldersProject(
      "race.tvx", {Combination("*.*", "kestrune_NoOp")},
      ("InputDirPath=" + race + "input/\r\nWorkDirPath=" + race + "work/\r\n").toUtf8(), true);
  {
    const TRacingLoop loop([&] { SwapForALink(race + "work", "victim"); });
    for (int batch = 0; batch < 20; ++batch) {
      SCOPED_TRACE(batch);
      const RunResult result = Run({":" + project, "-hide"});
      EXPECT_TRUE(result.ExitCode == 0 || result.ExitCode == 4) << result.Output.data();
      ASSERT_EQ(Tree(victim), kept);
    }
  }
  for (const QString& name : kept) EXPECT_EQ(ReadBytes(victim + name), "victim");
  EXPECT_TRUE(Tree(Trash()).filter(QRegularExpression("^v\\d+\\.txt$")).isEmpty());
}

// A work folder that is a file system of its own keeps its Trash at its top, inside the folder:
// what the batch empties there is deleted for good, with a line, and the next batch sees only
// its own copy. A tmpfs in a mount namespace of the run's own (a user namespace maps the user
// to root there); the same condition without a mount is a test of the preparation.
TEST_F(HeldFoldersE2eTest, AWorkFolderWithATrashInsideItIsEmptiedForGood) {
  QProcess probe;
  probe.start("unshare", {"--user", "--map-root-user", "--mount", "sh", "-c",
                          "mount -t tmpfs tmpfs \"$1\"", "sh", Work()});
  if (!probe.waitForFinished() || probe.exitStatus() != QProcess::NormalExit ||
      probe.exitCode() != 0)
    GTEST_SKIP() << "no mount namespace of the test's own can be had here";
  WriteTree(Input(), "a.txt", "a");
  const QString project =
      WriteFoldersProject("mount.tvx", {Combination("*.*", "kestrune_NoOp")}, {}, true);
  const QString after = HomePath() + "after.txt";
  const RunResult result = Run(
      QStringList{
          "--user", "--map-root-user", "--mount", "sh", "-c",
          "mount -t tmpfs tmpfs \"$1\" && echo old > \"$1/old_secret.txt\" || exit 99\n"
          "w=$1; shift; \"$@\" && \"$@\"; s=$?; cd \"$w\" && find . > \"$HOME/after.txt\"; exit $s",
          "sh", Work()} +
          Command(project),
      {}, "unshare");
  ASSERT_EQ(result.ExitCode, 0) << result.Output.data();
  EXPECT_EQ(ReadBytes(after), ".\n./a.txt\n");
  const QStringList logs = BatchLogs();
  ASSERT_EQ(logs.size(), 2);
  for (const QString& log : logs) {
    const QString text = QString::fromUtf8(ReadBytes(Data("logs/batches/") + log));
    EXPECT_TRUE(text.contains("  Emptied \"" + Work() +
                              "\" for good, not into the Trash: the Trash of its file system "
                              "lies inside it.\r\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("  Batch Paths to do (estimated): 1.\r\n")) << text.toStdString();
  }
}

// A partial copy that a killed run left behind (here under the name it would have) is removed
// when the next batch starts, with a line, and no plug-in is handed it.
TEST_F(HeldFoldersE2eTest, APartialCopyThatAKilledRunLeftIsRemovedWithALine) {
  WriteTree(Input(), "a.txt", "a");
  WriteTree(Work(), ".tvx-copy-31337-1", QByteArray(1 << 20, 'p'));
  const QString project = WriteFoldersProject("left.tvx", {Combination("*.*", "kestrune_NoOp")});
  const RunResult result = Run({":" + project, "-hide"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output.data();
  EXPECT_EQ(Tree(Work()), QStringList{"a.txt"});
  EXPECT_TRUE(BatchLog().contains("  Removed \"" + Work() +
                                  ".tvx-copy-31337-1\": a temporary file that the program left "
                                  "behind.\r\n"))
      << BatchLog().toStdString();
  EXPECT_TRUE(BatchLog().contains("  Batch Paths to do (estimated): 1.\r\n"));
}

}  // namespace
