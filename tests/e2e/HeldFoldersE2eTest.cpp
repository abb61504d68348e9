// End-to-end tests of a batch whose folders are swapped for links while it runs, of a work folder
// that is a file system of its own (with its Trash at its top), of temporary files that a killed
// run left in the batch root, and of a user's files named like them. Races run a bounded number
// of batches against a renaming loop. Fixture: HeldFoldersE2eTest, default input and work folders
// and a folder outside.

#include <poll.h>
#include <sys/inotify.h>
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

  // A project over the default folders, in place or copied into a work folder that is not
  // emptied, with ACombinations.
  QString FoldersProject(const QString& AName, const QList<QByteArray>& ACombinations,
                         bool AInPlace) const {
    return WriteProject(
        AName,
        "InputDirPath=?($AppDirData)?temp/input/\r\n"
        "WorkDirPath=?($AppDirData)?temp/work/\r\n"
        "OnlyCopyHandledPaths=0\r\nDeleteWorkDirFiles=0\r\n"
        "InputDirIsWorkDir=" +
            QByteArray(AInPlace ? "1" : "0") +
            "\r\nIncludeSubDirs=1\r\nModulesConf=" + Hex(CombinationList(ACombinations)) + "\r\n");
  }
  QString PathList() const { return HomePath() + "paths.txt"; }
  // The path lister over the files, writing them relative and sorted into PathList().
  QString ListingProject(bool AInPlace) const {
    const QByteArray options = Int32(3) + S8("CLEAR_OUTPUT_FILE_CONTENT") +
                               S8("WRITE_PATHS_RELATIVE") + S8("WRITE_PATHS_SORTED");
    const QByteArray edits =
        Int32(2) + S8("OUTPUT_FILE_PATH") + U8(PathList()) + S8("SEP_STR") + U8("|");
    return FoldersProject("list.tvx",
                          {Combination("*.*", "kestrune_ListPaths",
                                       {{"SelectOptions", options}, {"EditOptions", edits}})},
                          AInPlace);
  }
  // The files the path lister was handed, in its order.
  QStringList Listed() const {
    const QByteArray list = ReadBytes(PathList());
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(list.constData()), list.size() / 2)
        .split(u'|', Qt::SkipEmptyParts);
  }

  // Whether the record of the run of process APid in the data folder's "temp/runs/" lists a
  // file: a line after its first, "process <pid>", that is not blank.
  bool RunRecordListsAFile(qint64 APid) const {
    const QDir runs(DataRoot() + QStringLiteral("temp/runs/"));
    const QByteArray process = "process " + QByteArray::number(APid) + ' ';
    for (const QString& name : runs.entryList(QDir::Files)) {
      const QByteArray record = ReadBytes(runs.filePath(name));
      if (record.startsWith(process) && !record.mid(64).trimmed().isEmpty()) return true;
    }
    return false;
  }

  // Runs AProject and kills it with SIGKILL as soon as it has made a file whose name starts with
  // APrefix in AFolder and its record lists it (a run killed between the two leaves a file that
  // no record proves the program's: the user's, from then on); that file's name when it is still
  // there afterwards, else empty. The folder and the records are watched, so the kill follows the
  // record's write at once, well before the file is written and renamed.
  QString KillWhenMade(const QString& AProject, const QString& AFolder,
                       const QByteArray& APrefix) const {
    const QString runs = DataRoot() + QStringLiteral("temp/runs/");
    EXPECT_TRUE(QDir().mkpath(runs));
    const int watch = ::inotify_init1(IN_CLOEXEC);
    const int folder =
        ::inotify_add_watch(watch, QFile::encodeName(AFolder).constData(), IN_CREATE);
    EXPECT_GE(folder, 0);
    EXPECT_GE(::inotify_add_watch(watch, QFile::encodeName(runs).constData(), IN_MODIFY), 0);
    const std::unique_ptr<QProcess> process = Start({":" + AProject, "-hide"});
    QByteArray made;
    alignas(inotify_event) char events[4096];
    pollfd ready{watch, POLLIN, 0};
    while (::poll(&ready, 1, 30000) == 1) {
      const ssize_t size = ::read(watch, events, sizeof events);
      for (ssize_t at = 0; at < size;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if (event->wd == folder && event->len > 0 && QByteArray(event->name).startsWith(APrefix))
          made = event->name;
        at += ssize_t(sizeof(inotify_event) + event->len);
      }
      if (!made.isEmpty() && RunRecordListsAFile(process->processId())) break;
    }
    ::kill(pid_t(process->processId()), SIGKILL);
    ::close(watch);
    const RunResult result = Finish(*process);
    EXPECT_EQ(result.Signal, SIGKILL) << result.Output.data();
    return !made.isEmpty() && QFileInfo::exists(AFolder + made) ? QFile::decodeName(made)
                                                                : QString();
  }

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
// folder loses nothing and gains nothing. A batch may also find the name free, make the work
// folder anew and hold it just before the loop renames the old folder back over it: the copy
// into the held folder, which is gone, then fails (status 6), and that failure is all it logs.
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
      if (result.ExitCode == 6) {
        const QString log = BatchLog();
        EXPECT_TRUE(log.contains("Message: \r\n  Cannot create file \"" + race +
                                 "work/a.txt\". No such file or directory\r\n"))
            << log.toStdString();
        EXPECT_TRUE(log.contains("  Batch paths failed: 1.\r\n")) << log.toStdString();
        EXPECT_EQ(log.count("Message: "), 3) << log.toStdString();  // started, that, ended
      } else {
        EXPECT_TRUE(result.ExitCode == 0 || result.ExitCode == 4) << result.Output.data();
      }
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

// Files and a folder of the user's with the names of temporary files, also below a subfolder:
// copied, handed to the plug-in and kept, in place and copied ("*.*" takes the folder too).
TEST_F(HeldFoldersE2eTest, AUsersFilesNamedLikeTemporaryOnesAreKeptAndHandedOn) {
  const QStringList users = {".tvx-copy-2024-12", ".tvx-save-5-6", "sub/.tvx-copy-1-2",
                             ".tvx-save-7-8/x.txt"};
  for (const bool inPlace : {true, false}) {
    SCOPED_TRACE(inPlace ? "in place" : "copied");
    const QString root = inPlace ? Input() : Work();
    ASSERT_TRUE(QDir(Work()).removeRecursively() && QDir().mkpath(Work()));
    for (const QString& name : users) WriteTree(Input(), name, "the user's");
    const RunResult result = Run({":" + ListingProject(inPlace), "-hide"});
    ASSERT_EQ(result.ExitCode, 0) << result.Output.data() << BatchLog().toStdString();
    QStringList listed = Listed();
    listed.sort();
    EXPECT_EQ(listed, QStringList({".tvx-copy-2024-12", ".tvx-save-5-6", ".tvx-save-7-8/",
                                   ".tvx-save-7-8/x.txt", "sub/.tvx-copy-1-2"}));
    for (const QString& name : users)
      EXPECT_EQ(ReadBytes(root + name), "the user's") << name.toStdString();
    EXPECT_FALSE(BatchLog().contains("Removed")) << BatchLog().toStdString();
  }
}

// A run killed while a temporary file of it exists leaves that file behind; the next batch over
// the same folder removes it with a line and hands it to no plug-in, and the run's record goes
// with it: a copy of the file that the user puts back under its name later is the user's. The two
// ways a batch walks such a file: a copy over an older file in a work folder that is not emptied,
// and a text replacer's rewrite in place. A run killed once it had renamed the file into place,
// before its record could let it go, left nothing to remove: the next batch keeps the file, which
// is no longer temporary, and the record goes all the same, also for a file in a subfolder.
TEST_F(HeldFoldersE2eTest, WhatAKilledRunLeftBehindIsRemovedByTheNextBatch) {
  const QByteArray replace =
      GridPersisted({"CASE_SENSITIVE", "MATCH", "REPLACE"}, {{"True", "plain", "CHANGED"}});
  struct TCase {
    bool InPlace;
    QString File;
    QByteArray Combination;
    QByteArray Prefix;
    bool RenamedIntoPlace;
  };
  const QByteArray copy = Combination("*.*", "kestrune_NoOp");
  const QByteArray rewrite = Combination("*.txt", "kestrune_TextReplacer", {{"Simple", replace}});
  const TCase cases[] = {{false, "big.bin", copy, ".tvx-copy-", false},
                         {true, "big.txt", rewrite, ".tvx-save-", false},
                         {false, "big.bin", copy, ".tvx-copy-", true},
                         {true, "big.txt", rewrite, ".tvx-save-", true},
                         {false, "sub/big.bin", copy, ".tvx-copy-", true}};
  const QDir runs(DataRoot() + QStringLiteral("temp/runs/"));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File.toStdString() + (c.RenamedIntoPlace ? ", renamed into place" : ""));
    const QString root = c.InPlace ? Input() : Work();
    const QString folder = root + c.File.first(c.File.lastIndexOf(u'/') + 1);  // the file's
    const QByteArray original = QByteArray("plain text\n").repeated(4 << 20);
    WriteTree(Input(), c.File, original);
    WriteTree(Work(), c.File, "older");
    const QString project = FoldersProject("kill.tvx", {c.Combination}, c.InPlace);
    QString left;
    for (int attempt = 0; attempt < 10 && left.isEmpty(); ++attempt)
      left = KillWhenMade(project, folder, c.Prefix);
    ASSERT_FALSE(left.isEmpty()) << "no run was killed while its temporary file existed";
    QByteArray expected = original;
    if (c.RenamedIntoPlace) {  // as the killed run was about to
      if (c.InPlace) expected = ReadBytes(folder + left);
      ASSERT_TRUE(QFile::remove(root + c.File) && QFile::rename(folder + left, root + c.File));
    }

    const RunResult result = Run({":" + ListingProject(c.InPlace), "-hide"});
    ASSERT_EQ(result.ExitCode, 0) << result.Output.data() << BatchLog().toStdString();
    if (c.RenamedIntoPlace)
      EXPECT_FALSE(BatchLog().contains("Removed")) << BatchLog().toStdString();
    else
      EXPECT_TRUE(BatchLog().contains("  Removed \"" + folder + left +
                                      "\": a temporary file that the program left behind.\r\n"))
          << BatchLog().toStdString();
    EXPECT_EQ(Listed(), QStringList{c.File});
    EXPECT_EQ(Tree(root), (folder == root ? QStringList{c.File} : QStringList{"sub/", c.File}));
    EXPECT_EQ(ReadBytes(root + c.File), expected);
    EXPECT_EQ(runs.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    WriteTree(folder, left, "the user's copy");
    const RunResult again = Run({":" + ListingProject(c.InPlace), "-hide"});
    ASSERT_EQ(again.ExitCode, 0) << again.Output.data() << BatchLog().toStdString();
    EXPECT_FALSE(BatchLog().contains("Removed")) << BatchLog().toStdString();
    EXPECT_EQ(ReadBytes(folder + left), "the user's copy");
    ASSERT_TRUE(QDir(Input()).removeRecursively() && QDir(Work()).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(Input()) && QDir().mkpath(Work()));
  }
}

}  // namespace
