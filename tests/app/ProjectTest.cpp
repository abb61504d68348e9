// Tests of TProject: saving and loading project files, backups, failed saves, defaults, damaged
// combination lists, missing files, templates and closing. Fixture: AppTest with a projects list.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "AppTestSupport.h"
#include "app/ProgramOptions.h"
#include "app/Project.h"
#include "app/ProjectsList.h"
#include "batch/PluginStoredLibInfo.h"
#include "rtl/DateUtils.h"
#include "rtl/IniFile.h"
#include "rtl/RegularFiles.h"
#include "rtl/StringList.h"
#include "testutil/CopyModes.h"
#include "testutil/OwnFileEntries.h"

namespace {

// Each test starts with the recent-projects list bound to the reopen list of this fixture's
// Options, so loads and saves can be checked against that list, as ProjectsListGet(0) does below.
class ProjectTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Keeps at most 8 entries and hands over a pointer into Options, which is why Options has to
    // outlive the binding.
    ProjectsListInit(8, false, &Options.ProjectReopenList());
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the list lets go of its binding
    // while the Options it points into still exists.
    ProjectsList_Finalize();
    AppTest::TearDown();
  }

  QString ProjectPath(const QString& AName) { return DataPath("projects/" + AName); }

  // A project file holding the given lines below its section line.
  QString WriteProject(const QString& AName, const QByteArray& ALines) {
    const QString path = ProjectPath(AName);
    QDir().mkpath(QFileInfo(path).path());
    // The section line is 19 bytes; callers pass only the lines below it, so an empty ALines gives
    // a file with the section and no keys.
    WriteBytes(path, "[Project Details]\r\n" + ALines);
    return path;
  }

  // The key names of a project file, in order.
  static QStringList Keys(const QString& APath) {
    // ReadSection fills in the key names in file order, which lets a test compare the whole key
    // layout of a saved file.
    TMemIniFile ini(APath);
    TStringList keys;
    ini.ReadSection(kqProjectSection, keys);
    return keys.ToQStringList();
  }

  static QString Value(const QString& APath, const QString& AKey) {
    // The sentinel default tells an absent key apart from a key saved with an empty value.
    return TMemIniFile(APath).ReadString(kqProjectSection, AKey, QStringLiteral("<missing>"));
  }

  // Declared before Project, so it is constructed first and destroyed last; Project is built from
  // it.
  TProgramOptions Options;
  TProject Project{Options, Language};
};

TEST_F(ProjectTest, SavedProjectLoadsBackWithTheSameKeysAndCombinations) {
  // This path lies under the data folder, so the save writes it with the placeholder prefix
  // checked below.
  Project.Settings().InputDir = DataPath("temp/input/sub/");
  // This path lies outside the data folder, so it is saved and loaded literally.
  Project.Settings().WorkDir = QStringLiteral("/elsewhere/work/");
  Project.Settings().OnlyCopyHandledPaths = false;
  Project.Settings().InputDirIsWorkDir = true;
  // The worker count is saved under the IncludeSubDirs key, which is why "4" is expected there.
  Project.Settings().MaxWorkerThreads = 4;
  TPatternInstanceData& item = Project.Combinations().AddCombinationItem(
      *Project.Patterns().Find("/"), *FindPluginByStrID("test_Lister"));
  // Ten opaque bytes in the property data give the combination list content that must survive a
  // save and a reload.
  item.FindPropData("Options")->WriteBuffer("\x01\0\0\0\x02\0\0\0ab", 10);
  Project.SetHasProjectChanged(true);
  const QString path = ProjectPath("round.tvx");
  ASSERT_TRUE(QDir().mkpath(ProjectPath("")));
  Options.SetProjectCurrentFilePath(path);
  ASSERT_TRUE(Project.SaveProject(path));
  // A successful save clears the changed flag and makes the project an active disc project.
  EXPECT_FALSE(Project.HasProjectChanged());
  EXPECT_TRUE(Project.HasActiveDiscProject());

  // The full key list in file order: any new, dropped or reordered key fails both this save and
  // the re-save below.
  const QStringList keys = {"SavedWithVersion",     "ProjectCreated",    "ProjectModified",
                            "InputDirPath",         "WorkDirPath",       "OnlyCopyHandledPaths",
                            "DeleteWorkDirFiles",   "InputDirIsWorkDir", "IncludeSubDirs",
                            "IncludeSubDirsSwitch", "ModulesConf"};
  EXPECT_EQ(Keys(path), keys);
  // The data-folder prefix of InputDir is stored as the ?($AppDirData)? placeholder and is
  // expanded again on load.
  EXPECT_EQ(Value(path, "InputDirPath"), "?($AppDirData)?temp/input/sub/");
  EXPECT_EQ(Value(path, "IncludeSubDirs"), "4");
  EXPECT_EQ(Value(path, "InputDirIsWorkDir"), "1");
  // No UTF-8 signature is written at the start of the file.
  EXPECT_FALSE(ReadBytes(path).startsWith("\xEF\xBB\xBF"));
  // Neither group nor others may read it.
  EXPECT_EQ(QFileInfo(path).permissions() & 0x0077, 0);
  // Kept to show that the combination list is written back unchanged after a load.
  const QString modulesConf = Value(path, "ModulesConf");

  // A fresh options object, so the assertions show that the load itself sets the current path and
  // the modified time.
  TProgramOptions otherOptions;
  TProject loaded(otherOptions, Language);
  loaded.LoadProject(path, false);
  EXPECT_EQ(otherOptions.ProjectCurrentFilePath(), path);
  EXPECT_EQ(loaded.Settings().InputDir, DataPath("temp/input/sub/"));
  EXPECT_EQ(loaded.Settings().WorkDir, "/elsewhere/work/");
  EXPECT_FALSE(loaded.Settings().OnlyCopyHandledPaths);
  EXPECT_TRUE(loaded.Settings().IncludeSubDirs);
  EXPECT_EQ(loaded.Settings().MaxWorkerThreads, 4);
  ASSERT_EQ(loaded.Combinations().Count(), 1);
  // The two times are compared as text, at the resolution DateTimeToStr prints.
  EXPECT_EQ(DateTimeToStr(otherOptions.ProjectData_ModifiedDT()),
            DateTimeToStr(Options.ProjectData_ModifiedDT()));

  otherOptions.SetProjectCurrentFilePath(ProjectPath("again.tvx"));
  ASSERT_TRUE(loaded.SaveProject(ProjectPath("again.tvx")));
  EXPECT_EQ(Keys(ProjectPath("again.tvx")), keys);
  EXPECT_EQ(Value(ProjectPath("again.tvx"), "ModulesConf"), modulesConf);
}

TEST_F(ProjectTest, SavingKeepsThePreviousFileAsBackupAndReplacesTheExtension) {
  const QString path = WriteProject("report.tvx", "SavedWithVersion=old\r\n");
  const QString backup = ProjectPath("report.~tvx");
  // An existing backup that group and others can read must be replaced by the previous project
  // file and lose those permissions.
  WriteBytes(backup, "an older backup, readable by all");
  ASSERT_TRUE(QFile::setPermissions(
      backup, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
  Options.SetProjectCurrentFilePath(path);
  ASSERT_TRUE(Project.SaveProject(path));
  // The backup holds the project file as it was before this save, not the older backup's text.
  EXPECT_EQ(ReadBytes(backup), "[Project Details]\r\nSavedWithVersion=old\r\n");
  // 0x0077 masks Qt's group and other permission flags.
  EXPECT_EQ(QFileInfo(backup).permissions() & 0x0077, 0);
  EXPECT_EQ(Value(path, "SavedWithVersion"), "3.2.3");

  // Saving under another extension writes a .tvx file instead, yet the current path keeps the name
  // as it was given.
  Options.SetProjectCurrentFilePath(ProjectPath("notes.txt"));
  ASSERT_TRUE(Project.SaveProject(ProjectPath("notes.txt")));
  EXPECT_TRUE(QFileInfo(ProjectPath("notes.tvx")).isFile());
  EXPECT_FALSE(QFileInfo::exists(ProjectPath("notes.txt")));
  EXPECT_EQ(Options.ProjectCurrentFilePath(), ProjectPath("notes.txt"));
}

// A new project is its owner's alone from the start, and saving it leaves the mode of the
// program's other new files as the umask says: the first save in a process included.
TEST_F(ProjectTest, ANewProjectIsItsOwnersAloneAndOtherNewFilesAreNot) {
  // With umask 022, a plain new file gets 0666 & ~022 = 0644. The project file is 0600 regardless,
  // and the process's new-file mode is still 0644 afterwards.
  const TScopedUmask umask(022);
  ASSERT_TRUE(QDir().mkpath(ProjectPath("")));
  Options.SetProjectCurrentFilePath(ProjectPath("new.tvx"));
  ASSERT_TRUE(Project.SaveProject(ProjectPath("new.tvx")));
  EXPECT_EQ(ModeOf(ProjectPath("new.tvx")), 0600);
  EXPECT_EQ(NewFileMode(), 0644);
}

TEST_F(ProjectTest, FailedSavesReportFailureAndKeepTheFile) {
  const QByteArray before = "[Project Details]\r\nSavedWithVersion=old\r\n";
  // sliced(19) drops the 19-byte section line, which WriteProject adds back, so the file equals
  // before.
  const QString path = WriteProject("kept.tvx", before.sliced(19));
  Options.SetProjectCurrentFilePath(path);
  Project.SetHasProjectChanged(true);
  // The backup cannot be written where a folder holds its name.
  ASSERT_TRUE(QDir().mkpath(ProjectPath("kept.~tvx/x")));
  // The failed backup stops the save before the project file is touched, and the changed flag
  // stays set.
  EXPECT_FALSE(Project.SaveProject(path));
  EXPECT_TRUE(Project.HasProjectChanged());
  EXPECT_EQ(ReadBytes(path), before);

  // A folder that does not exist cannot take the file.
  const QString missing = DataPath("nowhere/p.tvx");
  Options.SetProjectCurrentFilePath(missing);
  // SaveProjectAction saves to the current path. With that path's folder missing it fails, writes
  // nothing and logs the message checked below.
  EXPECT_FALSE(Project.SaveProjectAction());
  EXPECT_TRUE(Project.HasProjectChanged());
  EXPECT_FALSE(QFileInfo::exists(missing));
  EXPECT_TRUE(ProgramLogText().contains("The project could not be saved as \"" + missing + "\"."))
      << ProgramLogText().toStdString();
}

TEST_F(ProjectTest, MissingKeysTakeTheirDefaults) {
  // Only the worker count is present, as 0; every other setting falls back to its default.
  const QString path = WriteProject("sparse.tvx", "IncludeSubDirs=0\r\n");
  Project.LoadProject(path, false);
  EXPECT_EQ(Project.Settings().InputDir, kqAppDirTempInput);
  EXPECT_EQ(Project.Settings().WorkDir, kqAppDirTempWork);
  EXPECT_TRUE(Project.Settings().OnlyCopyHandledPaths);
  EXPECT_TRUE(Project.Settings().DeleteWorkDirFiles);
  EXPECT_FALSE(Project.Settings().InputDirIsWorkDir);
  EXPECT_FALSE(Project.Settings().IncludeSubDirs);
  // A worker count of 0 is kept as read, while MaxWorkerThreadsClamped raises it to 1.
  EXPECT_EQ(Project.Settings().MaxWorkerThreads, 0);
  EXPECT_EQ(Project.Settings().MaxWorkerThreadsClamped(), 1);
  EXPECT_EQ(Project.Combinations().Count(), 0);
  // Even a sparse file loads as a disc project and goes to the head of the recent list.
  EXPECT_TRUE(Project.HasActiveDiscProject());
  EXPECT_EQ(ProjectsListGet(0), path);
}

// The include-subfolders switch and the worker count share "IncludeSubDirs"; the switch keeps a
// key of its own, so each survives a save whatever the other holds.
TEST_F(ProjectTest, TheIncludeSubfoldersSwitchAndTheWorkerCountSurviveASave) {
  // Every mix of switch and count, including the switch on with a count of 0 and off with a
  // non-zero count, which one shared key alone could not tell apart.
  const struct {
    bool IncludeSubDirs;
    int MaxWorkerThreads;
  } cases[] = {{false, 4}, {true, 0}, {false, 0}, {true, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.IncludeSubDirs << " " << c.MaxWorkerThreads);
    // The file is rewritten empty each round, so no key from the previous case can carry over into
    // this one.
    const QString path = WriteProject("switch.tvx", "");
    Options.SetProjectCurrentFilePath(path);
    Project.Settings().IncludeSubDirs = c.IncludeSubDirs;
    Project.Settings().MaxWorkerThreads = c.MaxWorkerThreads;
    ASSERT_TRUE(Project.SaveProject(path));
    // The shared key always holds the worker count, whatever the switch holds.
    EXPECT_EQ(Value(path, "IncludeSubDirs"), QString::number(c.MaxWorkerThreads));

    TProgramOptions otherOptions;
    TProject loaded(otherOptions, Language);
    loaded.LoadProject(path, false);
    EXPECT_EQ(loaded.Settings().IncludeSubDirs, c.IncludeSubDirs);
    EXPECT_EQ(loaded.Settings().MaxWorkerThreads, c.MaxWorkerThreads);
  }
}

// Files written before the switch had its key (or by older copies) load as they always did.
TEST_F(ProjectTest, WithoutItsOwnKeyTheSwitchFollowsTheWorkerCount) {
  // Without IncludeSubDirsSwitch, the switch is on when IncludeSubDirs is non-zero or absent. With
  // that key present, it alone decides.
  const struct {
    QByteArray Lines;
    bool IncludeSubDirs;
  } cases[] = {
      {"IncludeSubDirs=0\r\n", false},
      {"IncludeSubDirs=3\r\n", true},
      {"InputDirIsWorkDir=0\r\n", true},
      {"IncludeSubDirs=3\r\nIncludeSubDirsSwitch=0\r\n", false},
      {"IncludeSubDirs=0\r\nIncludeSubDirsSwitch=1\r\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Lines.toStdString());
    // The same Project is reused, and each load sets the switch afresh from the file.
    Project.LoadProject(WriteProject("older.tvx", c.Lines), false);
    EXPECT_EQ(Project.Settings().IncludeSubDirs, c.IncludeSubDirs);
  }
}

TEST_F(ProjectTest, DamagedModulesConfLeavesANewProjectThatCannotOverwriteTheFile) {
  // Four malformed values; the test relies only on each being refused, not on what it would mean.
  const QByteArray damaged[] = {"0000000", "000000G0", "0000000001", "FFFFFFFF"};
  for (const QByteArray& conf : damaged) {
    const QString path = WriteProject(
        "damaged.tvx", "InputDirPath=/in/\r\nIncludeSubDirs=9\r\nModulesConf=" + conf + "\r\n");
    const QByteArray before = ReadBytes(path);
    // Set before the load so that the reset to the default is visible; the file's own 9 must not
    // be taken either.
    Project.Settings().MaxWorkerThreads = 3;
    EXPECT_THROW(Project.LoadProject(path, false), EkqProjectLoadError) << conf.constData();
    // After a refused file the project has no current path, default settings and no disc project.
    EXPECT_TRUE(Options.ProjectCurrentFilePath().isEmpty());
    EXPECT_EQ(Project.Settings().InputDir, kqAppDirTempInput);
    EXPECT_EQ(Project.Settings().MaxWorkerThreads, TProjectSettings::kqMaxWorkerThreadsDefault);
    EXPECT_FALSE(Project.HasActiveDiscProject());
    // Saving has no path now: nothing is written without a Save As answer.
    EXPECT_FALSE(Project.SaveProjectAction());
    // The damaged file is left byte for byte as it was.
    EXPECT_EQ(ReadBytes(path), before);
  }
}

// Files that are there but are no project are not taken for an empty project.
TEST_F(ProjectTest, FilesThatAreNoProjectFailToLoad) {
  // 38 characters of two bytes each give 76 bytes, leaving out the terminating zero. The literal
  // has static storage, so the QByteArray that does not own it stays valid.
  const QByteArray utf16 = QByteArray::fromRawData(
      reinterpret_cast<const char*>(u"[Project Details]\r\nInputDirPath=/in/\r\n"), 76);
  // The random bytes carry an explicit length of 12 so the embedded zero byte is kept. The "no
  // keys" and "empty" cases show that a section alone, or nothing at all, is refused as well.
  const struct {
    const char* Name;
    QByteArray Bytes;
  } cases[] = {
      {"random bytes", QByteArray("\x8F\x01\xFFgarbage\0\x13\x37", 12)},
      {"UTF-16 without signature", utf16},
      {"another section", "[General]\r\nInputDirPath=/in/\r\n"},
      {"no keys", "[Project Details]\r\n"},
      {"empty", ""},
  };
  // The file is made once and then overwritten for each case.
  const QString path = WriteProject("not-a-project.tvx", "");
  for (const auto& c : cases) {
    WriteBytes(path, c.Bytes);
    EXPECT_THROW(Project.LoadProject(path, false), EkqProjectLoadError) << c.Name;
    EXPECT_TRUE(Options.ProjectCurrentFilePath().isEmpty()) << c.Name;
    // A refused file is never rewritten.
    EXPECT_EQ(ReadBytes(path), c.Bytes) << c.Name;
  }
}

TEST_F(ProjectTest, MissingFilesOpenANewProjectWithAMessage) {
  const QString gone = ProjectPath("gone.tvx");
  // The missing file is put on the reopen list to show that a failed load removes it from there.
  Options.ProjectReopenList().Add(gone);
  // A missing file does not throw: the load clears the current path and logs a message.
  Project.LoadProject(gone, false);
  EXPECT_TRUE(Options.ProjectCurrentFilePath().isEmpty());
  EXPECT_EQ(Options.ProjectReopenList().Count(), 0);
  EXPECT_TRUE(ProgramLogText().contains("The project file \"" + gone + "\" does not exist."));

  // A template path that names no file is cleared from the options when a new project is made.
  Options.SetProjectUserDefaultPath(ProjectPath("template.tvx"));
  Project.LoadProject(QString(), true);
  EXPECT_TRUE(Options.ProjectUserDefaultPath().isEmpty());
  EXPECT_TRUE(ProgramLogText().contains("\"Default project\" setting has now been set"));
  // A path with ANew true, or no path with ANew false, is refused as a parameter mismatch.
  EXPECT_THROW(Project.LoadProject(gone, true), EkqParamsMisMatchError);
  EXPECT_THROW(Project.LoadProject(QString(), false), EkqParamsMisMatchError);
}

// A project, or the template of a new one, is read only from a regular file of a bounded size:
// what is no regular file opens a new project as a missing file does, and a larger file fails.
class ProjectEntryTest : public ProjectTest, public testing::WithParamInterface<TOwnFileEntry> {};

TEST_P(ProjectEntryTest, IsReadOnlyFromARegularFile) {
  // The entry holds a WorkDirPath of /read/, so finding that value in the settings would mean the
  // entry was read.
  const TOwnFileEntryAt entry(GetParam(), ProjectPath("entry.tvx"), DataPath("outside/"),
                              "[Project Details]\r\nWorkDirPath=/read/\r\n");
  ASSERT_TRUE(entry.Made());
  const auto opens = [&](const QString& APath, bool ANew) {
    // Every kind except the oversized one loads without an error; an oversized file throws, and
    // its message ends with the size limit.
    if (GetParam() != TOwnFileEntry::Oversized) {
      Project.LoadProject(APath, ANew);
    } else {
      try {
        Project.LoadProject(APath, ANew);
        ADD_FAILURE() << "an oversized project was loaded";
      } catch (const EkqProjectLoadError& E) {
        EXPECT_TRUE(E.Message().endsWith(": It is larger than 64 MiB."))
            << E.Message().toStdString();
      }
    }
    // Either way nothing from the entry is taken and no current path is set.
    EXPECT_NE(Project.Settings().WorkDir, "/read/");
    EXPECT_TRUE(Options.ProjectCurrentFilePath().isEmpty());
  };
  opens(entry.Path(), false);
  // The same entry then serves as the template of a new project.
  Options.SetProjectUserDefaultPath(entry.Path());
  opens(QString(), true);
}

// One run for each kind listed in kReaderMeets.
INSTANTIATE_TEST_SUITE_P(Kinds, ProjectEntryTest, testing::ValuesIn(kReaderMeets));

TEST_F(ProjectTest, NewProjectsTakeTheTemplateWithoutItsPath) {
  // The template holds the placeholder and a creation time; both are taken, but its path is not.
  const QString templ = WriteProject("template.tvx",
                                     "WorkDirPath=?($AppDirData)?w/\r\n"
                                     "ProjectCreated=2012-03-04 05:06:07\r\n");
  Options.SetProjectUserDefaultPath(templ);
  Project.LoadProject(QString(), true);
  EXPECT_EQ(Project.Settings().WorkDir, DataPath("w/"));
  EXPECT_EQ(DateTimeToStr(Options.ProjectData_CreatedDT()), "2012-03-04 05:06:07");
  // A new project made from a template has no current path and is not a disc project.
  EXPECT_TRUE(Options.ProjectCurrentFilePath().isEmpty());
  EXPECT_FALSE(Project.HasActiveDiscProject());
}

TEST_F(ProjectTest, ClosingAChangedProjectSavesItOnYes) {
  // IncludeSubDirs=1 loads a worker count of 1. Raising the count to 12 and flagging a change
  // gives the close something to save.
  const QString path = WriteProject("open.tvx", "IncludeSubDirs=1\r\n");
  Project.LoadProject(path, false);
  Project.Settings().MaxWorkerThreads = 12;
  Project.SetHasProjectChanged(true);
  // Unattended, the question takes its default button, Yes.
  EXPECT_TRUE(Project.ExitProject(false));
  // The save on closing wrote the new count; then the current path was cleared and no disc project
  // remains.
  EXPECT_EQ(Value(path, "IncludeSubDirs"), "12");
  EXPECT_TRUE(Options.ProjectCurrentFilePath().isEmpty());
  EXPECT_FALSE(Project.HasActiveDiscProject());
  EXPECT_TRUE(ProgramLogText().contains("Save project \"" + path + "\" changes?"));
}

}  // namespace
