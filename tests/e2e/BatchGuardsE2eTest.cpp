// End-to-end tests of the guards around a batch: folder fields that are user text, the folders a
// batch refuses, links in the input, the old work folder, the batch logs kept, the line on
// standard error, the kinds of path a plug-in gets, the programs the runner starts, crash notes,
// one copy per data folder and one batch per work folder. Fixtures: GuardsE2eTest, default input
// and work folders; OneDataFolderE2eTest, a slow batch there and a second home.

#include <poll.h>
#include <sys/pidfd.h>
#include <unistd.h>

#include <csignal>

#include "E2eSupport.h"

namespace {

// The end of a process that is not this one's child, as an event: its pid file descriptor reads
// once the process has ended (a zombie has). Killed if it still runs when the object goes.
class TProcessEnd {
 public:
  explicit TProcessEnd(qint64 APid) : FFd(::pidfd_open(pid_t(APid), 0)) {}
  ~TProcessEnd() {
    if (FFd < 0) return;
    ::pidfd_send_signal(FFd, SIGKILL, nullptr, 0);
    ::close(FFd);
  }
  TProcessEnd(const TProcessEnd&) = delete;
  TProcessEnd& operator=(const TProcessEnd&) = delete;

  bool Open() const { return FFd >= 0; }
  // Whether the process ends within AMilliSecs; 0 asks whether it has ended.
  bool WaitFor(int AMilliSecs) const {
    pollfd end{FFd, POLLIN, 0};
    return ::poll(&end, 1, AMilliSecs) == 1;
  }

 private:
  int FFd;
};

class GuardsE2eTest : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(Input()) && QDir().mkpath(Work()));
  }

  QString Input() const { return Data("temp/input/"); }
  QString Work() const { return Data("temp/work/"); }

  QString Project(const QList<QByteArray>& ACombinations, const QByteArray& AFolders = {},
                  bool ADelete = false) const {
    return WriteFoldersProject("guards.tvx", ACombinations, AFolders, ADelete);
  }

  // A project of the no-op plug-in over the default folders, the input folder the work folder
  // with AInputIsWork.
  QString NoOpProject(bool AInputIsWork) const {
    return WriteProject("guards.tvx",
                        "InputDirPath=?($AppDirData)?temp/input/\r\n"
                        "WorkDirPath=?($AppDirData)?temp/work/\r\n"
                        "OnlyCopyHandledPaths=0\r\nDeleteWorkDirFiles=0\r\n"
                        "InputDirIsWorkDir=" +
                            QByteArray(AInputIsWork ? "1" : "0") +
                            "\r\nIncludeSubDirs=1\r\nModulesConf=" +
                            Hex(CombinationList({Combination("*.*", "kestrune_NoOp")})) + "\r\n");
  }

  // A user's "*.log" files in AFolder, none of a name the batch log makes: 61 named from a date,
  // 61 notes.
  static void WriteUsersLogs(const QString& AFolder) {
    for (int i = 1; i <= 61; ++i) {
      const QString number = QStringLiteral("%1").arg(i, 2, 10, QChar(u'0'));
      WriteTree(AFolder, "202501" + number + "_important.log", "important");
      WriteTree(AFolder, "notes" + number + ".log", "notes");
    }
  }
  // AHowMany files of the names the batch log makes in AFolder, a day apart from 1 February
  // 2000 on; their names.
  static QStringList WriteOldBatchLogs(const QString& AFolder, int AHowMany) {
    QStringList names;
    for (int day = 0; day < AHowMany; ++day) {
      names << QDate(2000, 2, 1).addDays(day).toString("yyyyMMdd") + "_120000000_old.log";
      WriteTree(AFolder, names.last(), "old");
    }
    return names;
  }

  // Runs AProject; a run that takes longer than AWaitMs is killed and fails the test.
  RunResult RunWithin(const QString& AProject, int AWaitMs) const {
    auto process = Start({":" + AProject, "-hide"});
    RunResult result;
    if (!process->waitForFinished(AWaitMs)) {
      process->kill();
      process->waitForFinished();
      ADD_FAILURE() << "brindle did not end within " << AWaitMs << " ms";
      return result;
    }
    result.Output = process->readAll();
    result.ExitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    return result;
  }
};

// A folder field is user text: its marks are never read as placeholders of the message that
// names it, however many there are.
TEST_F(GuardsE2eTest, PlaceholdersInAFolderFieldStayAsTyped) {
  for (const QByteArray& key : {QByteArray("WorkDirPath"), QByteArray("InputDirPath")}) {
    SCOPED_TRACE(key.constData());
    const QByteArray field = "rel{dynCaption}" + QByteArray("{dynDirFilePathName}").repeated(2);
    const QByteArray other = key == "WorkDirPath" ? "InputDirPath=?($AppDirData)?temp/input/"
                                                  : "WorkDirPath=?($AppDirData)?temp/work/";
    const RunResult result = RunWithin(
        Project({Combination("*.*", "kestrune_NoOp")}, key + "=" + field + "\r\n" + other + "\r\n"),
        20000);
    EXPECT_EQ(result.ExitCode, 4) << result.Output.left(2000).data();
    EXPECT_TRUE(result.Output.contains("\"" + field + "/\" has to be a full path"))
        << result.Output.left(2000).data();
  }
  EXPECT_TRUE(BatchLogs().isEmpty());
}

// A file where the work folder has to be is said as such: nothing is asked, created or emptied.
TEST_F(GuardsE2eTest, AFileWhereTheWorkFolderHasToBeIsSaid) {
  WriteTree(Work(), "x", "a file");
  const RunResult result = Run({":" + Project({Combination("*.*", "kestrune_NoOp")},
                                              "InputDirPath=?($AppDirData)?temp/input/new/\r\n"
                                              "WorkDirPath=?($AppDirData)?temp/work/x\r\n",
                                              true),
                                "-hide"});
  EXPECT_EQ(result.ExitCode, 4) << result.Output.data();
  EXPECT_TRUE(
      result.Output.contains(("Work Directory \"" + Work() + "x/\" can not be a folder: \"" +
                              Work() + "x\" is a file, not a folder. Nothing was created.")
                                 .toUtf8()))
      << result.Output.data();
  EXPECT_FALSE(ProgramLog().contains("create it now?")) << ProgramLog().toStdString();
  EXPECT_EQ(ReadBytes(Work() + "x"), "a file");
  EXPECT_FALSE(QFileInfo::exists(Input() + "new"));
  EXPECT_TRUE(BatchLogs().isEmpty());
}

// Pruning the batch logs never takes the log of the run that standard error points to.
TEST_F(GuardsE2eTest, TheRunsOwnBatchLogIsKeptWhateverTheCount) {
  WriteTree(Input(), "a.txt", "a");
  WriteTree(Data("logs/batches/"), "20000101_000000000_old.log", "old");
  for (const char* count : {"0", "-4"}) {
    SCOPED_TRACE(count);
    WriteTree(Data("config/"), "options.ini",
              QByteArray("[ProgramOptions.Logging]\r\nBatchLogCount=") + count + "\r\n");
    const RunResult result =
        Run({":" + Project({Combination("*.txt", "brindle_test_hostile")}), "-hide"},
            {{"BRINDLE_HOSTILE_MODE", "error"}}, QStringLiteral(BRINDLE_HOSTILE_EXE));
    EXPECT_EQ(result.ExitCode, 6) << result.Output.data();
    const QStringList logs = BatchLogs();
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(logs[0].endsWith("_guards.log"));
    EXPECT_TRUE(result.Output.contains(Data("logs/batches/" + logs[0]).toUtf8()))
        << result.Output.data();
    EXPECT_TRUE(BatchLog().contains("    * Error message: \"It went wrong\"."));
  }
}

// Pruning to the count kept (40) deletes only the oldest of the batch logs: a user's "*.log"
// files, and a folder and a link named like batch logs, stay as they are, whether the input
// folder is the work folder or not.
TEST_F(GuardsE2eTest, PruningDeletesOnlyTheOldestBatchLogs) {
  WriteTree(Input(), "a.txt", "a");
  const QString folder = Data("logs/batches/"), outside = HomePath() + "outside/";
  WriteUsersLogs(folder);
  WriteTree(folder + "20000101_000000000_folder.log/", "20000101_000000000_inside.log", "inside");
  WriteTree(outside, "20000101_000000000_victim.log", "victim");
  ASSERT_TRUE(QFile::link(outside + "20000101_000000000_victim.log",
                          folder + "20000101_000000001_link.log"));
  const QStringList usersEntries = Tree(folder);
  QStringList batchLogs = WriteOldBatchLogs(folder, 45);
  for (const bool inputIsWork : {false, true}) {
    SCOPED_TRACE(inputIsWork ? "the input folder is the work folder" : "a copy");
    const QStringList before = Tree(folder);
    const RunResult result = Run({":" + NoOpProject(inputIsWork), "-hide"});
    ASSERT_EQ(result.ExitCode, 0) << result.Output.data();
    for (const QString& log : BatchLogs())
      if (log.endsWith("_guards.log") && !before.contains(log)) batchLogs << log;
    batchLogs = batchLogs.mid(batchLogs.size() - 40);
    QStringList expected = usersEntries + batchLogs;
    expected.sort();
    EXPECT_EQ(Tree(folder), expected);
  }
  EXPECT_EQ(ReadBytes(outside + "20000101_000000000_victim.log"), "victim");
}

// The batch-log folder is the program's own: when it is a link to another folder, the batch is
// refused with a line saying so before anything is copied or worked on, and nothing in that
// folder is written or deleted, whether the input folder is the work folder or not.
TEST_F(GuardsE2eTest, ABatchLogFolderThatIsALinkIsRefusedAndNothingThereIsTouched) {
  WriteTree(Input(), "a.txt", "a");
  const QString other = HomePath() + "other/";
  WriteUsersLogs(other);
  WriteOldBatchLogs(other, 45);
  ASSERT_TRUE(QDir().mkpath(Data("logs")) && QFile::link(other, Data("logs/batches")));
  const QStringList before = Tree(other);
  for (const bool inputIsWork : {false, true}) {
    SCOPED_TRACE(inputIsWork ? "the input folder is the work folder" : "a copy");
    const RunResult result = Run({":" + NoOpProject(inputIsWork), "-hide"});
    EXPECT_EQ(result.ExitCode, 5) << result.Output.data();
    EXPECT_TRUE(result.Output.contains(
        ("\". Cannot open \"" + Data("logs/batches/") +
         "\": it is or passes a symbolic link, which is never followed there.")
            .toUtf8()))
        << result.Output.data();
    EXPECT_TRUE(result.Output.startsWith("brindle: the batch could not run: Cannot create file \"" +
                                         Data("logs/batches/").toUtf8()))
        << result.Output.data();
    EXPECT_EQ(Tree(other), before);
    EXPECT_EQ(Tree(Work()), QStringList());
    EXPECT_EQ(Tree(Input()), QStringList{"a.txt"});
  }
}

// A very long text in a message is cut on standard error as in the program log.
TEST_F(GuardsE2eTest, TheLineOnStandardErrorIsCutLikeTheProgramLog) {
  const QByteArray field = "rel" + QByteArray(300 * 1024, 'x');
  const RunResult result =
      Run({":" + Project({Combination("*.*", "kestrune_NoOp")}, "InputDirPath=" + field + "\r\n"),
           "-hide"});
  EXPECT_EQ(result.ExitCode, 4);
  const QList<QByteArray> lines = result.Output.split('\n');
  const auto line = std::find_if(lines.begin(), lines.end(), [](const QByteArray& ALine) {
    return ALine.startsWith("brindle: the project's folders failed the checks");
  });
  ASSERT_NE(line, lines.end()) << result.Output.left(300).data();
  EXPECT_LT(line->size(), 70 * 1024);
  EXPECT_TRUE(line->endsWith("\\r\\n[cut: the entry was longer than 64 KiB]"))
      << line->right(80).data();
  EXPECT_TRUE(ProgramLog().contains("[cut: the entry was longer than 64 KiB]"));
}

// What a stopped batch leaves (old files below subfolders only) is emptied with the rest.
TEST_F(GuardsE2eTest, AnOldWorkFolderHoldingOnlySubfoldersIsEmptied) {
  WriteTree(Input(), "dir000/a.txt", "a");
  WriteTree(Work(), "dir000/STALE-nested.txt", "stale");
  const RunResult result =
      Run({":" + Project({Combination("*.*", "kestrune_NoOp")}, {}, true), "-hide"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output.data();
  EXPECT_EQ(Tree(Work()), (QStringList{"dir000/", "dir000/a.txt"}));
}

// Links in the input, to folders and to files, inside it or outside, are all left out with a
// line each; none becomes a folder or a file in the work folder.
TEST_F(GuardsE2eTest, EveryLinkInTheInputIsSkippedWithALine) {
  const QString outside = HomePath() + "outside/";
  WriteTree(outside, "dir/secret.txt", "keep");
  WriteTree(Input(), "a.txt", "a");
  ASSERT_TRUE(QFile::link(outside + "dir", Input() + "linkdir"));
  ASSERT_TRUE(QFile::link(outside + "dir/secret.txt", Input() + "secret.txt"));
  ASSERT_TRUE(QFile::link(Input() + "a.txt", Input() + "same.txt"));
  const RunResult result =
      Run({":" + Project({Combination("*.*", "kestrune_NoOp")}, {}, true), "-hide"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output.data();
  EXPECT_EQ(Tree(Work()), QStringList{"a.txt"});
  for (const char* name : {"linkdir/", "secret.txt", "same.txt"})
    EXPECT_TRUE(BatchLog().contains("  Skipped \"" + Input() + name +
                                    "\": it is a symbolic link, which the batch never follows."))
        << name << BatchLog().toStdString();
}

// "*.*" also matches folders with a "." in their name: a plug-in that works on files only never
// gets them, one that works on folders too still does.
TEST_F(GuardsE2eTest, APluginGetsOnlyTheKindsOfPathItWorksOn) {
  WriteTree(Input(), "a.b/x.txt", "x");
  WriteTree(Input(), "f.txt", "f");
  ASSERT_TRUE(QDir().mkpath(Input() + "cache.tmp"));
  const QString list = HomePath() + "paths.txt";
  const QByteArray options = Int32(3) + S8("CLEAR_OUTPUT_FILE_CONTENT") +
                             S8("WRITE_PATHS_RELATIVE") + S8("WRITE_PATHS_SORTED");
  const QByteArray edits = Int32(2) + S8("OUTPUT_FILE_PATH") + U8(list) + S8("SEP_STR") + U8("|");
  const RunResult result =
      Run({":" + Project({Combination("*.*", "kestrune_DeleteFiles"),
                          Combination("*.*", "kestrune_ListPaths",
                                      {{"SelectOptions", options}, {"EditOptions", edits}})}),
           "-hide"});
  EXPECT_EQ(result.ExitCode, 0) << result.Output.data() << BatchLog().toStdString();
  EXPECT_EQ(Tree(Work()), (QStringList{"a.b/", "cache.tmp/"}));
  const QByteArray bytes = ReadBytes(list);
  EXPECT_EQ(
      QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2),
      "a.b/|cache.tmp/");
}

// Safe mode off, the data folder or a folder above it is no work folder: a batch would empty
// the options, logs and projects with it.
TEST_F(GuardsE2eTest, TheDataFolderIsNoWorkFolder) {
  SafeModeOff();
  WriteTree(HomePath() + "in/", "a.txt", "a");
  for (const QString& work : {DataRoot(), HomePath() + "Documents/"}) {
    SCOPED_TRACE(work.toStdString());
    const RunResult result = Run({":" + Project({Combination("*.*", "kestrune_NoOp")},
                                                "InputDirPath=" + HomePath().toUtf8() +
                                                    "in/\r\nWorkDirPath=" + work.toUtf8() + "\r\n",
                                                true),
                                  "-hide"});
    EXPECT_EQ(result.ExitCode, 4) << result.Output.data();
    EXPECT_TRUE(result.Output.contains("a batch empties its work folder")) << result.Output.data();
    EXPECT_TRUE(QFileInfo(Data("config/options.ini")).isFile());
  }
  EXPECT_TRUE(BatchLogs().isEmpty());
}

// A program the runner started runs in a process group of its own: the first stop signal is
// passed on to it, and one that ignores it is killed by the second, which ends the program. The
// test waits for that program's end, which the program waited for or made.
TEST_F(GuardsE2eTest, TheRunnersProgramsEndWithTheProgram) {
  if (ProgramCannotStartOthers()) GTEST_SKIP() << "the emulated program cannot start others";
  WriteTree(Input(), "a.txt", "a");
  const QString pidFile = HomePath() + "child.pid";
  const struct {
    QString Script;
    int Signals;
  } cases[] = {{"echo $$ > " + pidFile + "; exec sleep 300", 1},
               {"trap '' TERM; echo $$ > " + pidFile + "; exec sleep 300", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Script.toStdString());
    QFile::remove(pidFile);
    const QByteArray run = GridPersisted({"APP_RUN_PATH", "PARAMETERS"},
                                         {{"/bin/sh", "-c \"" + c.Script + "\" ?FP?"}});
    auto process =
        Start({":" + Project({Combination("*.txt", "kestrune_RunOther", {{"RunOtherList", run}})}),
               "-hide"});
    ASSERT_TRUE(WaitUntil([&] { return ReadBytes(pidFile).trimmed().toLongLong() > 0; }));
    const TProcessEnd childEnd(ReadBytes(pidFile).trimmed().toLongLong());
    ASSERT_TRUE(childEnd.Open());
    ASSERT_FALSE(childEnd.WaitFor(0));
    ::kill(pid_t(process->processId()), SIGTERM);
    if (c.Signals == 2) {
      ASSERT_TRUE(WaitUntil([&] { return BatchLog().contains("SIGTERM received"); }));
      ::kill(pid_t(process->processId()), SIGTERM);
    }
    const RunResult result = Finish(*process);
    EXPECT_EQ(result.ExitCode, 128 + SIGTERM) << result.Output.data();
    EXPECT_TRUE(childEnd.WaitFor(60000));
  }
}

// A slow batch of the hostile plug-in over the default folders, and a second home with its own
// data and runtime folders for the copies that meet it.
class OneDataFolderE2eTest : public GuardsE2eTest {
 protected:
  void SetUp() override {
    GuardsE2eTest::SetUp();
    ASSERT_TRUE(Other.isValid());
    for (int i = 0; i < 20; ++i) WriteTree(Input(), QString("f%1.txt").arg(i), "x");
  }

  // A batch of the slow hostile plug-in, which runs until StopSlow.
  std::unique_ptr<QProcess> StartSlow() const {
    return Start({":" + Project({Combination("*.txt", "brindle_test_hostile")}, {}, true), "-hide"},
                 HostileEnvironment(), QStringLiteral(BRINDLE_HOSTILE_EXE));
  }

  // A private runtime folder of its own.
  QString OtherRuntime() const {
    const QString folder = Other.path() + "/runtime";
    QDir().mkpath(folder);
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
  }

  // The second home's environment: its own data folder and runtime folder.
  QList<QPair<QString, QString>> OtherHome() const {
    const QString home = Other.path() + u'/';
    return {{"HOME", Other.path()},
            {"XDG_CONFIG_HOME", home + ".config"},
            {"XDG_DATA_HOME", home + ".local/share"},
            {"XDG_CACHE_HOME", home + ".cache"},
            {"XDG_RUNTIME_DIR", OtherRuntime()}};
  }

  QTemporaryDir Other;
};

// A copy that finds no other over its runtime folder (as cron beside a desktop session) still
// defers to the copy that holds its data folder.
TEST_F(OneDataFolderE2eTest, ASecondCopyOfOneDataFolderEndsWithStatus7) {
  auto first = StartSlow();
  ASSERT_TRUE(WaitForSlowWork());
  const QStringList work = Tree(Work());
  const RunResult second =
      Run({":" + Project({Combination("*.*", "kestrune_DeleteFiles")}, {}, true), "-hide"},
          {{"XDG_RUNTIME_DIR", OtherRuntime()}});
  EXPECT_EQ(second.ExitCode, 7) << second.Output.data();
  EXPECT_TRUE(second.Output.contains("brindle: another copy of the program is running"));
  EXPECT_EQ(Tree(Work()), work);
  EXPECT_EQ(BatchLogs().size(), 1);
  EXPECT_EQ(StopSlow(*first).ExitCode, 128 + SIGTERM);
}

// Copies of two data folders run side by side, but not two batches in one work folder.
TEST_F(OneDataFolderE2eTest, ASecondBatchInTheSameWorkFolderEndsWithStatus7) {
  auto first = StartSlow();
  ASSERT_TRUE(WaitForSlowWork());
  const QStringList work = Tree(Work());
  const QString otherData = Other.path() + "/Documents/Kestrune/Tarvex 3/";
  WriteTree(otherData + "config/", "options.ini",
            "[ProgramOptions.Security]\r\nHumanSafeMode=0\r\n");
  WriteTree(Other.path() + "/in/", "a.txt", "a");
  const QString project = Project(
      {Combination("*.*", "kestrune_DeleteFiles")},
      "InputDirPath=" + Other.path().toUtf8() + "/in/\r\nWorkDirPath=" + Work().toUtf8() + "\r\n",
      true);
  const RunResult second = Run({":" + project, "-hide"}, OtherHome());
  EXPECT_EQ(second.ExitCode, 7) << second.Output.data();
  EXPECT_TRUE(second.Output.contains("brindle: another batch works in the project's folder"))
      << second.Output.data();
  EXPECT_EQ(Tree(Work()), work);
  EXPECT_FALSE(QFileInfo::exists(otherData + "logs/batches") &&
               !QDir(otherData + "logs/batches").isEmpty());
  EXPECT_EQ(StopSlow(*first).ExitCode, 128 + SIGTERM);
}

// A plug-in that crashes the process in any call is named, with the call, on standard error, in
// the program log and, while a batch runs, in its batch log.
TEST_F(GuardsE2eTest, APluginCrashingInAnyCallIsNamedEverywhere) {
  WriteTree(Input(), "a.txt", "a");
  const QString plugin = QFileInfo(QStringLiteral(BRINDLE_HOSTILE_EXE)).path() +
                         "/modules/External/Hostile/Hostile.so";
  const struct {
    const char* Mode;
    QString While;
    bool InBatch;
  } cases[] = {
      {"crash-info", "plugin \"" + plugin + "\" was in its call PluginReturnInfo", false},
      {"crash-work-start", "plugin \"" + plugin + "\" was in its call PluginSetupWorkStart", true},
      {"crash",
       "plugin \"Hostile\" (brindle_test_hostile) was working on path \"" + Work() + "a.txt\"",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    ASSERT_TRUE(QDir(Data("logs/")).removeRecursively());
    const RunResult result =
        Run({":" + Project({Combination("*.txt", "brindle_test_hostile")}), "-hide"},
            {{"BRINDLE_HOSTILE_MODE", c.Mode}}, QStringLiteral(BRINDLE_HOSTILE_EXE));
    // Under the address sanitizer its own report ends the process with SIGABRT.
    EXPECT_TRUE(result.Signal == SIGSEGV || result.Signal == SIGABRT) << result.Output.data();
    const QString note = "The program ended on a fatal signal while " + c.While + ".";
    EXPECT_TRUE(result.Output.contains(("brindle: " + note + "\n").toUtf8()))
        << result.Output.data();
    EXPECT_TRUE(ProgramLog().contains("ID: FatalSignal\r\nMessage: " + note + "\r\n\r\n"))
        << ProgramLog().toStdString();
    if (c.InBatch)
      EXPECT_TRUE(BatchLog().contains("Message: \r\n  " + note + "\r\n\r\n\r\n"))
          << BatchLog().toStdString();
    else
      EXPECT_TRUE(BatchLogs().isEmpty());
  }
}

}  // namespace
