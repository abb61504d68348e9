// End-to-end tests of what a batch must never do: touch files outside its folders, hang on odd
// entries, hide failures behind status 0 or let a file name forge log lines. The real program
// runs in a temporary home, with a misbehaving test plug-in where one is needed. Fixture:
// SafetyE2eTest, default input and work folders and a folder outside both.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRegularExpression>

#include "E2eSupport.h"
#include "testutil/Env.h"

namespace {

class SafetyE2eTest : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(Input()) && QDir().mkpath(Work()) && QDir().mkpath(Outside()));
    WriteTree(Outside(), "secret.txt", "keep");
  }

  QString Input() const { return Data("temp/input/"); }
  QString Work() const { return Data("temp/work/"); }
  QString Outside() const { return HomePath() + "outside/"; }

  // A project over the default folders with the given combinations; the work folder is not
  // emptied first unless ADelete.
  QString Project(const QList<QByteArray>& ACombinations, const QByteArray& AFolders = {},
                  bool ADelete = false) const {
    return WriteFoldersProject("safety.tvx", ACombinations, AFolders, ADelete);
  }

  // Runs AProject in the program folder that holds the hostile plug-in, in AMode on APath.
  RunResult RunHostile(const QString& AProject, const QString& AMode,
                       const QString& APath = QString()) const {
    return E2eTest::RunHostile(AProject, AMode, {{"BRINDLE_HOSTILE_PATH", APath}});
  }
};

// Links left in the work folder are replaced by what the copy makes, never written through.
TEST_F(SafetyE2eTest, TheCopyReplacesLinksInTheWorkFolder) {
  WriteTree(Input(), "a.txt", "new");
  WriteTree(Input(), "sub/b.txt", "new b");
  ASSERT_TRUE(QFile::link(Outside() + "secret.txt", Work() + "a.txt"));
  ASSERT_TRUE(QDir().mkpath(Outside() + "dir"));
  ASSERT_TRUE(QFile::link(Outside() + "dir", Work() + "sub"));

  const RunResult result = Run({":" + Project({Combination("*.*", "kestrune_NoOp")}), "-hide"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output.data() << BatchLog().toStdString();
  EXPECT_EQ(ReadBytes(Outside() + "secret.txt"), "keep");
  EXPECT_TRUE(QDir(Outside() + "dir").isEmpty());
  EXPECT_FALSE(QFileInfo(Work() + "a.txt").isSymLink());
  EXPECT_EQ(ReadBytes(Work() + "a.txt"), "new");
  EXPECT_FALSE(QFileInfo(Work() + "sub").isSymLink());
  EXPECT_EQ(ReadBytes(Work() + "sub/b.txt"), "new b");
}

// The default work folder replaced by a link, elsewhere or into the input, fails the checks
// before anything is emptied.
TEST_F(SafetyE2eTest, ALinkedWorkFolderFailsTheChecksAndNothingIsEmptied) {
  WriteTree(Input(), "a.txt", "input");
  ASSERT_TRUE(QDir(Work()).removeRecursively());
  for (const QString& target : {Outside(), Input()}) {
    QFile::remove(Work().chopped(1));
    ASSERT_TRUE(QFile::link(target, Work().chopped(1)));
    const RunResult result =
        Run({":" + Project({Combination("*.*", "kestrune_DeleteFiles")}, {}, true), "-hide"});
    EXPECT_EQ(result.ExitCode, 4) << result.Output.data();
    EXPECT_TRUE(result.Output.contains("brindle: the project's folders failed the checks"));
    EXPECT_EQ(ReadBytes(Outside() + "secret.txt"), "keep");
    EXPECT_EQ(ReadBytes(Input() + "a.txt"), "input");
    EXPECT_TRUE(BatchLogs().isEmpty());
  }
}

// Output paths and requested paths outside the work folder (by "..", absolute, through a link)
// never reach the deleter of the next combination.
TEST_F(SafetyE2eTest, PluginPathsOutsideTheRootAreRefused) {
  WriteTree(Input(), "a.txt", "a");
  ASSERT_TRUE(QFile::link(Outside(), Work() + "link"));
  const QString escapes[] = {Work() + "../../../../../outside/secret.txt", Outside() + "secret.txt",
                             Work() + "link/secret.txt"};
  for (const QString& mode : {QString("output"), QString("request")}) {
    for (const QString& escape : escapes) {
      SCOPED_TRACE((mode + " " + escape).toStdString());
      const QString project = Project({Combination("a.txt", "brindle_test_hostile"),
                                       Combination("*.*", "kestrune_DeleteFiles")});
      const RunResult result = RunHostile(project, mode, escape);
      EXPECT_EQ(result.ExitCode, 6) << result.Output.data();
      EXPECT_EQ(ReadBytes(Outside() + "secret.txt"), "keep");
      EXPECT_TRUE(BatchLog().contains(mode == "output" ? "Root-changed \"WorkPathNameOut\""
                                                       : "Requested path was not added"))
          << BatchLog().toStdString();
    }
  }
}

// Without safe mode the work folder may be anywhere, but not where emptying it would hurt, and
// it has to be a full path; a failed check creates nothing.
TEST_F(SafetyE2eTest, FoldersThatFailTheChecksEndWithStatus4AndCreateNothing) {
  SafeModeOff();
  const struct {
    QByteArray Folders;
    const char* Said;
  } cases[] = {
      {"InputDirPath=?($AppDirData)?temp/input/\r\nWorkDirPath=/etc/\r\n",
       "a batch empties its work folder"},
      {"InputDirPath=?($AppDirData)?temp/input/\r\nWorkDirPath=" + Home.path().toUtf8() + "\r\n",
       "a batch empties its work folder"},
      {"InputDirPath=?($AppDirData)?temp/input/\r\nWorkDirPath=relative/work\r\n",
       "has to be a full path"},
      {"InputDirPath=?($AppDirData)?temp/input/new/\r\nWorkDirPath=?($AppDirData)?temp/input/"
       "new/w/\r\n",
       "lies inside the Input Directory"},
  };
  for (const auto& c : cases) {
    const RunResult result = Run(
        {":" + Project({Combination("*.*", "kestrune_DeleteFiles")}, c.Folders, true), "-hide"});
    EXPECT_EQ(result.ExitCode, 4) << c.Folders.constData();
    EXPECT_TRUE(result.Output.contains(c.Said)) << result.Output.data();
  }
  EXPECT_FALSE(QFileInfo::exists(HomePath() + "relative"));
  EXPECT_FALSE(QFileInfo::exists(Input() + "new"));
  EXPECT_EQ(ReadBytes(Outside() + "secret.txt"), "keep");
  EXPECT_TRUE(BatchLogs().isEmpty());
}

// A named pipe would hang the copy and a link to a device be read without end: both are left
// out with a line each, and the batch still succeeds.
TEST_F(SafetyE2eTest, PipesAndDeviceLinksAreSkippedWithALogLine) {
  WriteTree(Input(), "a.txt", "a");
  ASSERT_EQ(mkfifo(QFile::encodeName(Input() + "pipe").constData(), 0600), 0);
  ASSERT_TRUE(QFile::link("/dev/zero", Input() + "zero"));
  ASSERT_TRUE(QFile::link(Input() + "gone", Input() + "dangling"));
  const RunResult result = Run({":" + Project({Combination("*.*", "kestrune_NoOp")}), "-hide"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output.data();
  const QString log = BatchLog();
  EXPECT_TRUE(log.contains("  Skipped \"" + Input() +
                           "pipe\": it is neither a regular file nor a folder (a named pipe, "
                           "socket or device).\r\n"))
      << log.toStdString();
  EXPECT_TRUE(log.contains("  Skipped \"" + Input() + "zero\": it is neither"));
  EXPECT_TRUE(log.contains("  Skipped \"" + Input() +
                           "dangling\": it is a symbolic link whose target does not exist."));
  EXPECT_EQ(Tree(Work()), QStringList{"a.txt"});
}

// A copy that fails for want of room leaves no partial file for the plug-ins, and the run says
// that a path failed: a free name stays free, a name held by an old file keeps that file whole.
// The limit stands in for a full disk.
TEST_F(SafetyE2eTest, ACopyThatFailsLeavesNoPartialFileAndStatus6) {
  WriteTree(Input(), "big.bin", QByteArray(3 << 20, 'b'));
  WriteTree(Input(), "held.bin", QByteArray(3 << 20, 'h'));
  WriteTree(Input(), "small.txt", "s");
  WriteTree(Work(), "held.bin", "old");
  auto process = std::make_unique<QProcess>();
  process->setProcessEnvironment(Environment());
  process->setProcessChannelMode(QProcess::MergedChannels);
  process->setChildProcessModifier([] {
    const rlimit limit{1 << 20, 1 << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  process->start(BRINDLE_EXE, {":" + Project({Combination("*.*", "kestrune_ListPaths")}), "-hide"});
  const RunResult result = Finish(*process);
  EXPECT_EQ(result.ExitCode, 6) << result.Output.data();
  EXPECT_TRUE(result.Output.contains("brindle: the batch ran, but 2 path(s) failed"));
  for (const char* name : {"big.bin", "held.bin"})
    EXPECT_TRUE(BatchLog().contains("Cannot write file \"" + Work() + name + "\""))
        << BatchLog().toStdString();
  EXPECT_EQ(Tree(Work()), (QStringList{"held.bin", "small.txt"}));
  EXPECT_EQ(ReadBytes(Work() + "held.bin"), "old");
}

// Permissions only hold for a user other than root.
TEST_F(SafetyE2eTest, AReadOnlyWorkFolderFailsItsPathsWithStatus6) {
  if (!FilePermissionsHold()) GTEST_SKIP() << kFilePermissionsDoNotHold;
  WriteTree(Input(), "a.txt", "a");
  ASSERT_TRUE(QFile::setPermissions(Work(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  const RunResult result = Run({":" + Project({Combination("*.*", "kestrune_NoOp")}), "-hide"});
  QFile::setPermissions(Work(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(result.ExitCode, 6) << result.Output.data();
  EXPECT_TRUE(BatchLog().contains("Cannot create file \"" + Work() + "a.txt\""));
}

// A folder of the input that cannot be listed, or listed but not searched, is a path that failed:
// its line, the summary's count and status 6; the rest of the input is copied.
TEST_F(SafetyE2eTest, AnUnreadableInputFolderFailsItsPathWithStatus6) {
  if (!FilePermissionsHold()) GTEST_SKIP() << kFilePermissionsDoNotHold;
  WriteTree(Input(), "a.txt", "a");
  WriteTree(Input(), "locked/b.txt", "b");
  WriteTree(Input(), "z.txt", "z");
  const QString project = Project({Combination("*.*", "kestrune_NoOp")}, {}, true);
  const struct {
    const char* Name;
    QFileDevice::Permissions Mode;
  } modes[] = {{"none", {}}, {"read only", QFileDevice::ReadOwner}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.Name);
    ASSERT_TRUE(QFile::setPermissions(Input() + "locked", mode.Mode));
    const RunResult result = Run({":" + project, "-hide"});
    QFile::setPermissions(Input() + "locked",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(result.ExitCode, 6) << result.Output.data();
    EXPECT_TRUE(result.Output.contains("brindle: the batch ran, but 1 path(s) failed"));
    const QString log = BatchLog();
    EXPECT_TRUE(
        log.contains("  Skipped \"" + Input() + "locked/\": the folder cannot be read.\r\n"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("  Batch paths failed: 1.\r\n")) << log.toStdString();
    EXPECT_EQ(Tree(Work()), (QStringList{"a.txt", "locked/", "z.txt"}));
  }
}

TEST_F(SafetyE2eTest, AFileThatIsNoProjectEndsWithStatus3) {
  const QString path = HomePath() + "random.tvx";
  WriteBytes(path, QByteArray("\x8F\x01\xFF\x00garbage\x13\x37", 12));
  const RunResult result = Run({":" + path, "-hide"});
  EXPECT_EQ(result.ExitCode, 3);
  EXPECT_TRUE(result.Output.contains("brindle: the project could not be loaded"));
  EXPECT_TRUE(ProgramLog().contains("Exception Class Name: EkqProjectLoadError"));
  EXPECT_TRUE(BatchLogs().isEmpty());
}

// A file name holding CR LF and an entry head cannot add an entry to the batch log.
TEST_F(SafetyE2eTest, ControlCharactersInNamesAreWrittenOut) {
  const QString name = "evil\r\n--2024-01-01 00:00:00--\r\nMessage: \r\nforged.tmp";
  WriteTree(Input(), name, "x");
  const RunResult result =
      Run({":" + Project({Combination("*.tmp", "kestrune_DeleteFiles")}), "-hide"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output.data();
  const QString log = BatchLog();
  EXPECT_TRUE(log.contains("evil\\r\\n--2024-01-01 00:00:00--\\r\\nMessage: \\r\\nforged.tmp"))
      << log.toStdString();
  EXPECT_EQ(log.count(QRegularExpression("^--\\d{4}-", QRegularExpression::MultilineOption)), 3);
}

// Status 6 when a plug-in reports an error for a path; 5 when the batch cannot run at all (no
// batch log can be made), with the reason on standard error.
TEST_F(SafetyE2eTest, FailedPathsAndFailedBatchesHaveTheirStatus) {
  WriteTree(Input(), "a.txt", "a");
  RunResult result = RunHostile(Project({Combination("*.txt", "brindle_test_hostile")}), "error");
  EXPECT_EQ(result.ExitCode, 6) << result.Output.data();
  EXPECT_TRUE(BatchLog().contains("    * Error message: \"It went wrong\"."));

  ASSERT_TRUE(QDir(Data("logs/batches")).removeRecursively());
  WriteTree(Data("logs/"), "batches", "a file where the folder belongs");
  result = Run({":" + Project({Combination("*.*", "kestrune_NoOp")}), "-hide"});
  EXPECT_EQ(result.ExitCode, 5) << result.Output.data();
  EXPECT_TRUE(result.Output.contains("brindle: the batch could not run: Cannot create file"))
      << result.Output.data();
}

}  // namespace
