// Tests of the batch preparation: copying the input tree into the work folder and trashing old
// work files. Fixture: EngineTest with "in/" and "work/" folders.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDirIterator>
#include <QRegularExpression>

#include "EngineTestSupport.h"
#include "foundation/TemporaryFiles.h"
#include "rtl/RegularFiles.h"
#include "testutil/ChildProcess.h"
#include "testutil/CopyModes.h"

namespace {

// A batch from the input folder "in/" into the work folder "work/".
class PreparationTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Input = Dir.filePath("in") + u'/';
    Work = Dir.filePath("work") + u'/';
    ASSERT_TRUE(QDir().mkpath(Input));
    ASSERT_TRUE(QDir().mkpath(Work));
  }

  void MakeIn(const QString& AFolder, const QStringList& ARelPaths) {
    for (const QString& rel : ARelPaths) {
      ASSERT_TRUE(QDir().mkpath(QFileInfo(AFolder + rel).path()));
      if (!rel.endsWith(u'/')) WriteBytes(AFolder + rel, "bytes of " + rel.toUtf8());
    }
  }

  TBatchSettings CopySettings(const QStringList& APatterns) {
    TBatchSettings settings = Settings(APatterns);
    settings.InputDir = Input;
    settings.WorkDir = Work;
    settings.InputDirIsWorkDir = false;
    return settings;
  }

  // Every entry below AFolder, relative, folders ending with "/", sorted.
  static QStringList Tree(const QString& AFolder) {
    QStringList entries;
    QDirIterator it(AFolder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      entries << path.mid(AFolder.size()) + (it.fileInfo().isDir() ? "/" : "");
    }
    entries.sort();
    return entries;
  }

  // What went to the trash, less the property files of the scripted plug-in.
  QStringList Trashed() const {
    QStringList trashed = Tree(Dir.filePath("data/Trash/files") + u'/');
    trashed.removeIf([](const QString& AEntry) {
      return QRegularExpression(QStringLiteral("^prop\\d+\\.val$")).match(AEntry).hasMatch();
    });
    return trashed;
  }

  QString Input;
  QString Work;
};

const QStringList InputTree = {"a.txt", ".hidden", "empty/", "sub/b.dat", "sub/deep/c.txt"};

TEST_F(PreparationTest, CopiesTheWholeInputTreeAndCountsTheHandledPaths) {
  MakeIn(Input, InputTree);
  const auto engine = Run(CopySettings({"*.txt"}));

  EXPECT_EQ(Tree(Work), Tree(Input));
  for (const char* rel : {"a.txt", ".hidden", "sub/b.dat", "sub/deep/c.txt"})
    EXPECT_EQ(ReadBytes(Work + rel), ReadBytes(Input + rel)) << rel;
  EXPECT_EQ(engine->SelectedActiveRootBatchPath(), Work);
  EXPECT_EQ(engine->InputWorkPathesCount(), 2u);
  EXPECT_EQ(Sorted(TScript::Get().Worked()), (QStringList{"a.txt", "sub/deep/c.txt"}));
}

TEST_F(PreparationTest, OnlyHandledPathsAndTheFoldersHoldingThemAreCopiedWhenAsked) {
  MakeIn(Input, InputTree);
  TBatchSettings settings = CopySettings({"*.txt"});
  settings.OnlyCopyHandledPaths = true;
  Run(settings);
  EXPECT_EQ(Tree(Work), (QStringList{"a.txt", "sub/", "sub/deep/", "sub/deep/c.txt"}));
}

TEST_F(PreparationTest, WithoutSubfoldersOnlyTheTopLevelIsCopiedAndListed) {
  MakeIn(Input, InputTree);
  TBatchSettings settings = CopySettings({"*.*", "/"});
  settings.IncludeSubDirs = false;
  Run(settings);
  EXPECT_EQ(Tree(Work), (QStringList{".hidden", "a.txt", "empty/", "sub/"}));
  EXPECT_EQ(Sorted(TScript::Get().Worked()), (QStringList{".hidden", "a.txt", "empty/", "sub/"}));
}

TEST_F(PreparationTest, WhenTheInputIsTheWorkFolderNothingIsDeletedOrCopied) {
  MakeIn(Input, {"a.txt"});
  TBatchSettings settings = CopySettings({"*.txt"});
  settings.WorkDir = Input;
  settings.InputDirIsWorkDir = true;
  settings.DeleteWorkDirFiles = true;
  MakeIn(Work, {"stays.txt"});
  const auto engine = Run(settings);

  EXPECT_EQ(engine->SelectedActiveRootBatchPath(), Input);
  EXPECT_EQ(Tree(Input), QStringList{"a.txt"});
  EXPECT_EQ(Tree(Work), QStringList{"stays.txt"});
  EXPECT_EQ(engine->InputWorkPathesCount(), 1u);
  EXPECT_TRUE(Trashed().isEmpty());
}

// Whatever the old work folder holds goes to the trash first: also only folders, as a stopped
// batch leaves them, or only hidden files.
TEST_F(PreparationTest, AnythingInTheOldWorkFolderGoesToTheTrashFirst) {
  const QStringList olds[] = {
      {"old.txt", "oldsub/x.txt"}, {"onlysub/x.txt"}, {".keep"}, {"emptysub/"}, {}};
  MakeIn(Input, {"a.txt"});
  for (const QStringList& old : olds) {
    SCOPED_TRACE(old.join(' ').toStdString());
    ASSERT_TRUE(QDir(Dir.filePath("data/Trash")).removeRecursively());
    MakeIn(Work, old);
    const QStringList before = Tree(Work);
    TBatchSettings settings = CopySettings({"*.txt"});
    settings.DeleteWorkDirFiles = true;
    const size_t phasesBefore = ProgressPhases().size();
    Run(settings);
    EXPECT_EQ(Tree(Work), QStringList{"a.txt"});
    EXPECT_EQ(Trashed(), before);
    const std::vector<TBatchEnginePhase> phases = ProgressPhases();
    if (!old.isEmpty()) {
      EXPECT_EQ(std::vector(phases.begin() + qsizetype(phasesBefore), phases.end()),
                (std::vector<TBatchEnginePhase>{bepEmptying, bepCopying, bepCounting, bepRunning}));
    }
    ASSERT_TRUE(QFile::remove(Work + "a.txt"));
  }
}

// An entry that cannot be emptied (a read-only folder: it cannot be moved to another folder, nor
// can what it holds be deleted) stays, with a program log line; every entry before and after it,
// also inside a folder emptied for good, is emptied all the same. Run as a user, whom file
// permissions hold.
TEST_F(PreparationTest, AnEntryThatCannotBeEmptiedLeavesTheOthersEmptied) {
  if (!FilePermissionsHold()) GTEST_SKIP() << kFilePermissionsDoNotHold;
  MakeIn(Input, {"new.txt"});
  const QStringList old = {"a.txt", "m/x.txt", "sub/a.txt", "sub/m/x.txt", "sub/z.txt", "z.txt"};
  const QStringList readOnly = {"m", "sub/m"};
  const QFileDevice::Permissions open =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
  struct TCase {
    bool ForGood;
    QStringList Stays;
  } const cases[] = {
      {false, {"m/", "m/x.txt"}},
      {true, {"m/", "m/x.txt", "sub/", "sub/m/", "sub/m/x.txt"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ForGood ? "for good" : "into the trash");
    TScript::Get().Reset();
    const ScopedEnv trash("XDG_DATA_HOME",
                          QFile::encodeName(c.ForGood ? Work + "data" : Dir.filePath("data")));
    MakeIn(Work, old);
    for (const QString& folder : readOnly)
      ASSERT_TRUE(
          QFile::setPermissions(Work + folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    TBatchSettings settings = CopySettings({"*.*"});
    settings.DeleteWorkDirFiles = true;
    Run(settings);
    for (const QString& folder : readOnly) QFile::setPermissions(Work + folder, open);

    EXPECT_EQ(Tree(Work), Sorted(c.Stays + QStringList{"new.txt"}));
    EXPECT_EQ(TScript::Get().Worked().filter("new.txt").size(), 1);
    EXPECT_TRUE(ProgramLogText().contains("Not everything in \"" + Work + "\" could be"))
        << ProgramLogText().toStdString();
    ASSERT_TRUE(QDir(Work).removeRecursively() && QDir().mkpath(Work));
  }
}

// A batch without combinations runs no plug-in, yet every preparation step still happens, in
// order, with its lines: the work folder emptied into the trash, the input copied, the root
// walked (a link left out with its line).
TEST_F(PreparationTest, WithoutCombinationsEveryPreparationStepStillHappens) {
  MakeIn(Input, InputTree);
  ASSERT_TRUE(QFile::link(Input + "a.txt", Input + "in.txt"));
  MakeIn(Work, {"old.txt"});
  TBatchSettings settings = CopySettings({});
  settings.DeleteWorkDirFiles = true;
  const auto engine = Run(settings);

  QStringList copied = Tree(Input);
  copied.removeOne("in.txt");
  EXPECT_EQ(Tree(Work), copied);
  EXPECT_EQ(Trashed(), QStringList{"old.txt"});
  EXPECT_EQ(Log(),
            QStringList{"  Skipped \"" + Input +
                        "in.txt\": it is a symbolic link, which the batch never follows.\r\n"});
  EXPECT_EQ(ProgressPhases(),
            (std::vector<TBatchEnginePhase>{bepEmptying, bepCopying, bepCounting, bepRunning}));
  EXPECT_EQ(engine->InputWorkPathesCount(), 0u);
  EXPECT_TRUE(EngineErrors.isEmpty()) << EngineErrors.join('\n').toStdString();
}

// Every link in the input is left out with a line, whether it leads to a file or a folder,
// inside the input or outside it.
TEST_F(PreparationTest, LinksInTheInputAreSkippedWithALineEach) {
  const QString outside = Dir.filePath("outside") + u'/';
  MakeIn(Input, {"a.txt", "sub/"});
  MakeIn(outside, {"secret.txt", "dir/"});
  const QString links[][2] = {{outside + "secret.txt", "out.txt"},
                              {outside + "dir", "outdir"},
                              {Input + "a.txt", "in.txt"},
                              {Input + "sub", "insub"}};
  for (const auto& [target, name] : links) ASSERT_TRUE(QFile::link(target, Input + name));
  Run(CopySettings({"*.*", "/"}));

  EXPECT_EQ(Tree(Work), (QStringList{"a.txt", "sub/"}));
  EXPECT_EQ(Sorted(TScript::Get().Worked()), (QStringList{"a.txt", "sub/"}));
  QStringList expected;
  for (const char* name : {"in.txt", "insub/", "out.txt", "outdir/"})
    expected << "  Skipped \"" + Input + name +
                    "\": it is a symbolic link, which the batch never follows.\r\n";
  EXPECT_EQ(Log(), expected);
}

// Where the work folder was not emptied, an old file (a private one here) and a link in the place
// of a copy are replaced; a free name gets its copy at once. The file that replaces is its owner's
// alone while it is written, and ends with the mode of a copy made at once. No temporary file is
// left either way.
TEST_F(PreparationTest, ACopyReplacesAnOldFileOrALinkInItsPlace) {
  const QString outside = Dir.filePath("outside") + u'/';
  MakeIn(Input, {"a.txt", "b.txt", "sub/c.txt"});
  MakeIn(outside, {"secret.txt"});
  WriteBytes(Work + "a.txt", "old");
  ASSERT_TRUE(QFile::setPermissions(Work + "a.txt", QFile::ReadOwner | QFile::WriteOwner));
  ASSERT_TRUE(QFile::link(outside + "secret.txt", Work + "b.txt"));
  {
    const TOwnerOnlyFilesSeen seen;
    Run(CopySettings({"*.txt"}));
    EXPECT_EQ(seen.Made(), 3);  // two copies and the file property's file
    EXPECT_EQ(seen.OpenToOthers(), 0);
  }

  for (const char* name : {"a.txt", "b.txt", "sub/c.txt"}) {
    EXPECT_EQ(ReadBytes(Work + name), ReadBytes(Input + name)) << name;
    EXPECT_EQ(QFileInfo(Work + name).permissions(), QFileInfo(Work + "sub/c.txt").permissions())
        << name;
  }
  EXPECT_FALSE(QFileInfo(Work + "b.txt").isSymLink());
  EXPECT_EQ(ReadBytes(outside + "secret.txt"), "bytes of secret.txt");
  EXPECT_EQ(Tree(Work), (QStringList{"a.txt", "b.txt", "sub/", "sub/c.txt"}));
  EXPECT_TRUE(Log().isEmpty()) << Log().join("").toStdString();
}

// A copy takes its input's permission bits less the umask, as cp does, whether its name was free
// or held by an old file: it keeps its execute bits and is open to no one its input keeps out.
TEST_F(PreparationTest, ACopyTakesItsInputsPermissionsLessTheUmask) {
  for (const mode_t mask : kCopyUmasks) {
    for (const bool held : {false, true}) {
      const TScopedUmask umask(mask);
      SCOPED_TRACE(umask.Shown() + (held ? ", a name held by an old file" : ", a free name"));
      for (const TCopyModeCase& row : kCopyModes) {
        WriteBytes(Input + row.Name, "bytes");
        ASSERT_EQ(::chmod(QFile::encodeName(Input + row.Name).constData(), row.Original), 0);
        if (held) WriteBytes(Work + row.Name, "old");
      }
      Run(CopySettings({"*.txt"}));
      for (const TCopyModeCase& row : kCopyModes) {
        EXPECT_EQ(ModeOf(Work + row.Name), int(row.Under(mask))) << row.Name;
        EXPECT_EQ(ReadBytes(Work + row.Name), "bytes") << row.Name;
      }
      for (const QString& folder : {Input, Work})
        ASSERT_TRUE(QDir(folder).removeRecursively() && QDir().mkpath(folder));
    }
  }
}

// A folder made by the copy takes its input folder's permission bits less the umask as well, its
// owner's all: a folder the input keeps from others is not opened to them, also where only the
// handled paths are copied and the folder is made on the way to its file. As cp gives them, it
// keeps the sticky bit and not set-group-id.
TEST_F(PreparationTest, AFolderMadeByTheCopyTakesItsInputsPermissionsLessTheUmask) {
  const TCopyModeCase cases[] = {{"own", 0700, 0700, 0700},
                                 {"team", 0750, 0750, 0700},
                                 {"public", 0755, 0755, 0700},
                                 {"shared", 0775, 0755, 0700},
                                 {"readonly", 0555, 0755, 0700},
                                 {"pass", 0711, 0711, 0700},
                                 {"setgid", 02750, 0750, 0700},
                                 {"team setgid", 02775, 0755, 0700},
                                 {"sticky", 01777, 01755, 01700},
                                 {"own sticky", 01700, 01700, 01700},
                                 {"setgid sticky", 03777, 01755, 01700},
                                 {"own/team", 0750, 0750, 0700}};
  for (const bool onlyHandled : {false, true}) {
    for (const mode_t mask : kCopyUmasks) {
      const TScopedUmask umask(mask);
      SCOPED_TRACE(umask.Shown() + (onlyHandled ? ", only handled paths" : ""));
      for (const TCopyModeCase& row : cases) {
        MakeIn(Input, {QString(row.Name) + "/x.txt"});
        ASSERT_EQ(::chmod(QFile::encodeName(Input + row.Name).constData(), row.Original), 0);
      }
      TBatchSettings settings = CopySettings({"*.txt"});
      settings.OnlyCopyHandledPaths = onlyHandled;
      Run(settings);
      for (const TCopyModeCase& row : cases) {
        EXPECT_EQ(ModeOf(Work + row.Name), int(row.Under(mask))) << row.Name;
        EXPECT_TRUE(QFileInfo::exists(Work + row.Name + "/x.txt")) << row.Name;
      }
      for (const TCopyModeCase& row : cases)
        ::chmod(QFile::encodeName(Input + row.Name).constData(), 0700);
      for (const QString& folder : {Input, Work})
        ASSERT_TRUE(QDir(folder).removeRecursively() && QDir().mkpath(folder));
    }
  }
}

// The user's trash inside the work folder stands for a work folder that is a file system of its
// own, whose trash lies at its top: what is emptied is deleted for good, with a line, and never
// reaches the plug-ins of this batch or the next. An empty work folder gets no line.
TEST_F(PreparationTest, WhereTheTrashWouldLieInsideTheWorkFolderItIsEmptiedForGood) {
  const ScopedEnv inside("XDG_DATA_HOME", QFile::encodeName(Work + "data"));
  MakeIn(Input, {"a.txt"});
  TBatchSettings settings = CopySettings({"*.*"});
  settings.DeleteWorkDirFiles = true;
  Run(settings);  // an empty work folder: nothing emptied, no line
  ASSERT_TRUE(QFile::remove(Work + "a.txt"));
  MakeIn(Work, {"old.txt", "oldsub/x.txt", "data/Trash/files/older.txt"});
  for (int batch = 0; batch < 2; ++batch) Run(settings);
  EXPECT_EQ(Tree(Work), QStringList{"a.txt"});
  EXPECT_EQ(TScript::Get().Worked(), (QStringList{"a.txt", "a.txt", "a.txt"}));
  const QString emptied = "  Emptied \"" + Work +
                          "\" for good, not into the Trash: the Trash of its file system lies "
                          "inside it.\r\n";
  EXPECT_EQ(Log(), QStringList({emptied, emptied}));
}

// Temporary files that a killed run left in the batch root (its record kept) are removed with a
// line and never handed on, in the root and below it. Files and folders that only have the form
// of their names are the user's: copied, handed on, never removed; and so is a folder named like
// a left-behind file, and a copy of one in another folder. Once its files are removed the run's
// record goes: a copy put back under a removed file's name is the user's from then on. Whether
// the input is copied or is the work folder.
TEST_F(PreparationTest, OnlyTemporaryFilesThatAnEndedRunRecordedAreRemoved) {
  for (const bool inputIsWork : {false, true}) {
    SCOPED_TRACE(inputIsWork ? "input is the work folder" : "copied");
    TScript::Get().Reset();
    const QString root = inputIsWork ? Input : Work;
    ASSERT_TRUE(QDir(Input).removeRecursively() && QDir(Work).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(Work) && QDir().mkpath(root + "sub"));
    QByteArray left, leftBelow, leftFolder;
    {
      const TkqFileHandle top(::open(QFile::encodeName(root).constData(), O_PATH | O_CLOEXEC));
      const TkqFileHandle sub(
          ::open(QFile::encodeName(root + "sub").constData(), O_PATH | O_CLOEXEC));
      const TkqTemporaryFiles killed(kqAppDirTemp);  // ends with its files still there
      ASSERT_TRUE(TkqTemporaryFiles::Make("copy", top.Handle(), left).Valid());
      ASSERT_TRUE(TkqTemporaryFiles::Make("save", sub.Handle(), leftBelow).Valid());
      ASSERT_TRUE(TkqTemporaryFiles::Make("save", top.Handle(), leftFolder).Valid());
      ASSERT_TRUE(QFile::remove(root + leftFolder));  // a folder takes the name later
      TkqTemporaryFiles::Gone(leftFolder);
    }
    const QStringList users = {".tvx-copy-2024-12", ".tvx-notes",          "sub/.tvx-copy-1-2",
                               ".tvx-save-5-6/",    ".tvx-save-5-6/x.txt", "keep/",
                               "keep/" + left,      leftFolder + "/",      leftFolder + "/y.txt"};
    MakeIn(Input, QStringList{"a.txt"} + users);
    TBatchSettings settings = CopySettings({"*.*", "/"});
    settings.InputDirIsWorkDir = inputIsWork;
    qsizetype before = Log().size();
    Run(settings);
    const QStringList kept = QStringList{"a.txt", "sub/"} + users;
    QStringList worked = TScript::Get().Worked();
    worked.removeDuplicates();  // "*.*" takes folders whose names hold a "." as well
    EXPECT_EQ(Sorted(worked), Sorted(kept));
    EXPECT_EQ(Tree(root), Sorted(kept));
    EXPECT_EQ(Log().mid(before),
              (QStringList{"  Removed \"" + root + left +
                               "\": a temporary file that the program left behind.\r\n",
                           "  Removed \"" + root + "sub/" + leftBelow +
                               "\": a temporary file that the program left behind.\r\n"}));

    WriteBytes(root + left, "the user's copy");
    before = Log().size();
    Run(settings);
    EXPECT_EQ(ReadBytes(root + left), "the user's copy");
    EXPECT_TRUE(Log().mid(before).isEmpty()) << Log().mid(before).join("").toStdString();
  }
}

// A run killed once it had renamed a temporary file into place, before it could take the file off
// its record, leaves a record that lists a name that no longer holds the file. The next batch over
// the folder keeps the file, hands it on, removes nothing, and the record goes: in the root and in
// the folders below it. Whether the input is copied (over the file) or is the work folder.
TEST_F(PreparationTest, ARecordGoesOnceItsFileWasRenamedIntoPlaceWhereverItLies) {
  QDir runs(kqAppDirTemp + "runs");
  for (const bool inputIsWork : {false, true}) {
    for (const QString folder : {"", "sub/", "sub/deep/"}) {
      SCOPED_TRACE((inputIsWork ? "in place, \"" : "copied, \"") + folder.toStdString() + '"');
      TScript::Get().Reset();
      const QString root = inputIsWork ? Input : Work;
      for (const QString& emptied : {Input, Work, runs.path()})
        ASSERT_TRUE(QDir(emptied).removeRecursively());
      MakeIn(Input, {folder + "a.txt"});
      ASSERT_TRUE(QDir().mkpath(root + folder));
      {
        const TkqFileHandle at(
            ::open(QFile::encodeName(root + folder).constData(), O_PATH | O_CLOEXEC));
        const TkqTemporaryFiles killed(kqAppDirTemp);  // ends with its file listed
        QByteArray made;
        ASSERT_TRUE(TkqTemporaryFiles::Make("copy", at.Handle(), made).Valid());
        ASSERT_EQ(::renameat(at.Handle(), made.constData(), at.Handle(), "a.txt"), 0);
      }
      ASSERT_EQ(runs.entryList(QDir::Files).size(), 1);
      TBatchSettings settings = CopySettings({"*.txt"});
      settings.InputDirIsWorkDir = inputIsWork;
      const qsizetype before = Log().size();
      Run(settings);
      EXPECT_EQ(runs.entryList(QDir::Files), QStringList());
      EXPECT_EQ(TScript::Get().Worked(), QStringList{folder + "a.txt"});
      EXPECT_TRUE(Log().mid(before).isEmpty()) << Log().mid(before).join("").toStdString();
    }
  }
}

// Once a run has ended the process holds nothing of its folders, though the engine lives on: no
// descriptor leads into the input or the work folder. In place and copied.
TEST_F(PreparationTest, AnEndedRunHoldsNoDescriptorOfItsFolders) {
  MakeIn(Input, {"a.txt", "sub/b.txt"});
  for (const bool inputIsWork : {false, true}) {
    SCOPED_TRACE(inputIsWork ? "input is the work folder" : "copied");
    TBatchSettings settings = CopySettings({"*.*", "/"});
    settings.InputDirIsWorkDir = inputIsWork;
    const auto engine = Run(settings);
    ASSERT_EQ(TScript::Get().Worked().filter("b.txt").size(), inputIsWork ? 2 : 1);
    QStringList held;
    for (const QFileInfo& handle :
         QDir("/proc/self/fd").entryInfoList(QDir::AllEntries | QDir::System)) {
      const QString target = handle.symLinkTarget();
      if (target.startsWith(Input.chopped(1)) || target.startsWith(Work.chopped(1)))
        held << handle.fileName() + " " + target;
    }
    EXPECT_TRUE(held.isEmpty()) << held.join(", ").toStdString();
  }
}

TEST_F(PreparationTest, AFileThatCannotBeCopiedIsLoggedAndTheCopyGoesOn) {
  MakeIn(Input, {"a.txt", "b.txt"});
  ASSERT_TRUE(QDir().mkpath(Work + "a.txt"));  // a folder where the copy would go
  Run(CopySettings({"*.txt"}));

  ASSERT_EQ(Log().size(), 1);
  EXPECT_TRUE(Log()[0].startsWith("  Cannot create file \"" + Work + "a.txt\". "))
      << Log()[0].toStdString();
  EXPECT_TRUE(Log()[0].endsWith("\r\n"));
  EXPECT_TRUE(ProgramLogLines().contains("Exception Class Name: EFCreateError"))
      << ProgramLogText().toStdString();
  EXPECT_EQ(ReadBytes(Work + "b.txt"), ReadBytes(Input + "b.txt"));
}

// A copy that cannot be given its mode fails as a copy that cannot be written does: a line, the
// old file kept and handed to no plug-in, no temporary file left; the copy goes on.
TEST_F(PreparationTest, ACopyThatCannotBeGivenItsModeIsLoggedAndTheCopyGoesOn) {
  MakeIn(Input, {"a.txt", "b.txt"});
  WriteBytes(Work + "a.txt", "old");  // replaced by a file made for its owner, then given its mode
  {
    const TModeChangesRefused refused;
    if (!refused.Active()) GTEST_SKIP() << "needs root to refuse a mode";
    Run(CopySettings({"*.txt"}));
  }
  EXPECT_EQ(Log(), QStringList{"  Cannot set the permissions of file \"" + Work + "a.txt\". " +
                               qt_error_string(EPERM) + "\r\n"});
  EXPECT_EQ(ReadBytes(Work + "a.txt"), "old");
  EXPECT_EQ(ReadBytes(Work + "b.txt"), ReadBytes(Input + "b.txt"));
  EXPECT_EQ(Tree(Work), (QStringList{"a.txt", "b.txt"}));
  EXPECT_EQ(TScript::Get().Worked(), QStringList{"b.txt"});
}

}  // namespace
