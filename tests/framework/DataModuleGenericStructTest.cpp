// Tests of TkqDataModuleGenericStruct: start-up steps, the after-run sequence, the command line,
// the platform of a hidden run and the options file. Fixture: a recording module for a
// temporary program and home folder.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QThread>
#include <QTimer>
#include <csignal>
#include <thread>

#include "foundation/AppGlobals.h"
#include "foundation/Errors.h"
#include "foundation/PathMacros.h"
#include "framework/DataModuleGenericStruct.h"
#include "framework/FrameworkTestEnv.h"
#include "framework/GenericShared.h"
#include "framework/SharedProgramOptions.h"
#include "localization/FrameworkTexts.h"
#include "localization/LanguageController.h"
#include "localization/MessageDialogs.h"
#include "rtl/IniFile.h"
#include "testutil/OwnFileEntries.h"
#include "testutil/QtPrint.h"

namespace {

// Records each RefreshDependent call into a list the test owns. The list is held by reference, so
// it must outlive these options.
class RecordingOptions : public TkqSharedProgramOptions {
 public:
  explicit RecordingOptions(QStringList& ACalls) : FCalls(ACalls) {}
  void RefreshDependent() override { FCalls << QStringLiteral("RefreshDependent"); }

 private:
  QStringList& FCalls;
};

// A module whose window steps record that they were asked for.
class RecordingModule : public TkqDataModuleGenericStruct {
 public:
  using TkqDataModuleGenericStruct::TkqDataModuleGenericStruct;

  // Only the module's references are set; the options and the language composite remain owned by
  // the fixture.
  void SetOptions(TkqSharedProgramOptions* AOptions) { FProgramOptionsRef = AOptions; }
  void SetLanguage(TkqlgLanguageComposite* AComposite) { FLanguageCompositeRef = AComposite; }

  void AfterAppRun_FrontForm() override { Calls << QStringLiteral("FrontFormDelayed"); }
  // The call is recorded, then the base runs, so command-line switches still take effect: a hidden
  // run still terminates.
  void AppParams_Execute() override {
    Calls << QStringLiteral("Execute");
    TkqDataModuleGenericStruct::AppParams_Execute();
  }
  // The base reads the options first. The folder is then read from the same ini, so the test sees
  // what macro expansion made of it.
  void LoadProgramOptionsFromIni(const TMemIniFile& AIni) override {
    TkqDataModuleGenericStruct::LoadProgramOptionsFromIni(AIni);
    LoadedFolder = AIni.ReadString(QStringLiteral("FormFront"), QStringLiteral("Folder"), {});
  }

  QStringList Calls;
  bool FrontBase = true;
  bool RefuseInstance = false;
  QString LoadedFolder;

 protected:
  // With RefuseInstance, AppTerminate here stops start-up before the language step, as
  // RefusedInstanceStopsStartUpBeforeTheLanguage checks.
  void ModuleCreate_InstanceControl() override {
    Calls << QStringLiteral("InstanceControl");
    if (RefuseInstance) AppTerminate();
  }
  void CreateFormFront_BeforeAppRun() override { Calls << QStringLiteral("Front"); }
  // Returning false makes the after-run sequence open no windows.
  bool FormFrontIsFrontBase() const override { return FrontBase; }
  void CreateFormCheckUpdates_BeforeAppRun() override { Calls << QStringLiteral("CheckUpdates"); }
  void CreateFormTipOfDay_BeforeAppRun() override { Calls << QStringLiteral("TipOfDay"); }
};

// A program folder whose data stays in it, a home folder, and a module made for it.
class ModuleTest : public testing::Test {
 protected:
  // DataAccess=app keeps the data in the program folder, which makes every kqAppDir path
  // predictable in the checks.
  ModuleTest() { program_.Write(QStringLiteral("vuq.ini"), "[Misc]\nDataAccess=app\n"); }
  // The message dialogs remember the store of the language step, which goes with the test.
  ~ModuleTest() override { UkqSysLan_TransCore_Dialogs_Vcl_Finalize(); }

  // The start-up the program's module drives, up to the event loop.
  void Start(const QStringList& AParams = {}) {
    // The steps run in the program's order: init, options, language, done. The options must be
    // loaded before the language step reads the culture from them.
    Init(AParams);
    module_->LoadProgramOptions();
    module_->ModuleCreate_Language();
    module_->ModuleCreate_Done();
  }

  void Init(const QStringList& AParams = {}, bool ARefuseInstance = false) {
    // The old module is released before the old application object, and the new application exists
    // before the new module is built, so no module lives without one.
    module_.reset();
    app_.reset();
    app_ = std::make_unique<TestApp>(AParams);
    module_ = std::make_unique<RecordingModule>(program_.ExePathName());
    module_->RefuseInstance = ARefuseInstance;
    // ModuleCreate_Init runs before the option and language references are set, so only the later
    // steps can use them.
    module_->ModuleCreate_Init();
    module_->SetOptions(&options_);
    module_->SetLanguage(&language_);
  }

  // Runs the event loop; a loop still running after 10 seconds is ended with -1.
  int Run() {
    // This timer keeps a test from hanging: a hidden run must end the loop by itself with 0, so -1
    // means it never did.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(-1); });
    return module_->AppRun();
  }

  QString ProgramLog() const {
    return QString::fromUtf8(ReadBytes(kqAppDirLogs + QStringLiteral("misc/program.log")));
  }

  TempHome home_;
  ProgramFolder program_;
  QStringList calls_;
  // options_ binds to calls_, so calls_ must stay declared before it.
  RecordingOptions options_{calls_};
  TkqlgLanguageComposite language_;
  std::unique_ptr<TestApp> app_;
  std::unique_ptr<RecordingModule> module_;
};

// ---- Start-up -------------------------------------------------------------------------------

TEST_F(ModuleTest, InitSetsTheVersionFoldersLogAndPathMacros) {
  program_.Write(QStringLiteral("vuq.ini"), "[Misc]\nDataAccess=app\nFontOverride=Noto Sans\n");
  // A stale tip file in the program folder is expected to be gone after Init.
  program_.Write(QStringLiteral("tips/english.txt"), "stale");
  Init();

  EXPECT_EQ(kqAppVersion, QStringLiteral("3.2.3"));
  // Version 3.2.3 becomes the number 3.23.
  EXPECT_DOUBLE_EQ(kqAppVersionNum, 3.23);
  EXPECT_EQ(kqAppExePathName, program_.ExePathName());
  EXPECT_EQ(kqAppPath, program_.Path());
  EXPECT_EQ(kqAppDirData, program_.Path());
  EXPECT_EQ(kqAppFontsPreferred, QStringList(QStringLiteral("Noto Sans")));
  for (const QString& folder : {kqAppDirModules, kqAppDirTrans, kqAppDirTips, kqAppDirProjects,
                                kqAppDirTemp, kqAppDirLogs, kqAppDirConfig, kqAppDirReuse})
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
  EXPECT_FALSE(QFileInfo::exists(kqAppDirTips + QStringLiteral("english.txt")));
  EXPECT_EQ(kqAppDirHelp, program_.Path() + QStringLiteral("help/"));
  EXPECT_EQ(kqAppFormsIniPath, program_.Path() + QStringLiteral("config/options.ini"));
  EXPECT_EQ(module_->FrameworkTextData().LogFilePath,
            program_.Path() + QStringLiteral("logs/misc/program.log"));

  // With the data in the program folder, both ?($AppDirData)? and ?TVX? expand to the program
  // folder.
  QString text = QStringLiteral("?($AppDirData)?projects/a.tvx ?TVX?modules/");
  ExpandTextConsts(kqAppTextConsts, text);
  EXPECT_EQ(text, program_.Path() + QStringLiteral("projects/a.tvx ") + program_.Path() +
                      QStringLiteral("modules/"));
}

TEST_F(ModuleTest, HiddenRunEndsAfterTheAfterRunSequence) {
  // Interval 0 makes the update check due, so CheckUpdates appears in the sequence.
  options_.SetCheckUpdatesInterval(0);
  Start({QStringLiteral("-hide")});
  // Before the loop only the instance step and the front window have run; the rest of the sequence
  // is queued.
  EXPECT_EQ(module_->Calls, QStringList({"InstanceControl", "Front"}));
  EXPECT_FALSE(module_->AppTerminated());

  // The hidden run ends the loop itself with 0, after the queued sequence, before the 10-second
  // timer.
  EXPECT_EQ(Run(), 0);

  EXPECT_TRUE(module_->AppTerminated());
  EXPECT_EQ(module_->Calls, QStringList({"InstanceControl", "Front", "FrontFormDelayed",
                                         "CheckUpdates", "TipOfDay", "Execute"}));
  // The option-dependent refresh happens exactly once in the whole start-up.
  EXPECT_EQ(calls_, QStringList("RefreshDependent"));
}

TEST_F(ModuleTest, WithoutSwitchesTheProgramKeepsRunning) {
  Start();
  // The loop keeps running until it is ended from outside; 7 shows the exit came from this timer.
  QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
  EXPECT_EQ(Run(), 7);
  EXPECT_FALSE(module_->AppTerminated());
  EXPECT_TRUE(module_->Calls.contains(QStringLiteral("Execute")));
}

TEST_F(ModuleTest, RefusedInstanceStopsStartUpBeforeTheLanguage) {
  options_.SetLanguageCulture(QStringLiteral("es"));
  QDir().mkpath(program_.Path() + QStringLiteral("trans/es-us"));
  // The instance is refused in Init, yet the language and done steps are still called, as the
  // program would call them.
  Init({}, true);
  module_->ModuleCreate_Language();
  module_->ModuleCreate_Done();

  // AppRun returns 0 at once, and processing pending events shows that no queued step ran.
  EXPECT_EQ(module_->AppRun(), 0);
  ProcessMessages();
  EXPECT_EQ(module_->Calls, QStringList("InstanceControl"));
  // The culture stays "es" rather than becoming "es-us", which shows that the language step did
  // nothing.
  EXPECT_EQ(options_.LanguageCulture(), QStringLiteral("es"));
}

TEST_F(ModuleTest, ReleasedModuleWindowDropsTheQueuedSequence) {
  Start();
  // Releasing the module before events are processed must drop the queued after-run steps.
  module_->ModuleDestroy_Fini();
  ProcessMessages();
  EXPECT_EQ(module_->Calls, QStringList({"InstanceControl", "Front"}));
}

// Only trans/es-us exists, so the culture "es" is expected to resolve to "es-us" and its shared
// texts to be used for messages.
TEST_F(ModuleTest, LanguageStepChoosesTheLanguageAndTranslatesMessages) {
  options_.SetLanguageCulture(QStringLiteral("es"));
  program_.Write(QStringLiteral("trans/es-us/UTF8_shared.ini"),
                 "[StrsRes__MessageText__Module]\r\nErrorOccuredDetails__Value=Hubo un error\r\n");
  Start();
  EXPECT_EQ(options_.LanguageCulture(), QStringLiteral("es-us"));
  EXPECT_TRUE(module_->ErrorQuestionText(QStringLiteral("x"))
                  .startsWith(QStringLiteral("Hubo un error: \"x\"")));
}

// ---- After-run sequence ---------------------------------------------------------------------

struct AfterRunCase {
  const char* Name;
  int Interval;
  // Subtracted from Now() to set the last check. The interval cases show the check is due once
  // this reaches the interval.
  int DaysSinceLastCheck;
  // When set, the update check never runs, whatever the interval.
  bool CritErrRes;
  bool ShowTips;
  bool FrontBase;
  QStringList Expected;
};

void PrintTo(const AfterRunCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class AfterRunTest : public ModuleTest, public testing::WithParamInterface<AfterRunCase> {};

TEST_P(AfterRunTest, OpensTheUpdateHistoryWhenDueAndTheTipWhenWanted) {
  const AfterRunCase& c = GetParam();
  Init();
  options_.SetCheckUpdatesInterval(c.Interval);
  options_.SetCheckUpdatesLast(Now() - c.DaysSinceLastCheck);
  options_.SetCheckUpdatesCritErrRes(c.CritErrRes);
  options_.SetStartupShowTips(c.ShowTips);
  module_->FrontBase = c.FrontBase;
  module_->Calls.clear();

  module_->AfterAppRun_Sequence();

  // Execute always ends the sequence, even when no window opens.
  EXPECT_EQ(module_->Calls, c.Expected + QStringList("Execute"));
}

// Interval 60 is not due after 59 days but is after 60, and a negative interval is never due. A
// critical-error result suppresses only the update check; without the front base window neither
// window opens.
INSTANTIATE_TEST_SUITE_P(
    Options, AfterRunTest,
    testing::Values(
        AfterRunCase{
            "IntervalZeroAlwaysDue", 0, 0, false, true, true, {"CheckUpdates", "TipOfDay"}},
        AfterRunCase{"DayBeforeTheInterval", 60, 59, false, false, true, {}},
        AfterRunCase{"IntervalReached", 60, 60, false, false, true, {"CheckUpdates"}},
        AfterRunCase{"NegativeIntervalNever", -1, 1000, false, false, true, {}},
        AfterRunCase{"CriticalErrorNever", 0, 1000, true, true, true, {"TipOfDay"}},
        AfterRunCase{"NoFrontWindowNoWindows", 0, 1000, false, true, false, {}}),
    [](const testing::TestParamInfo<AfterRunCase>& AInfo) { return AInfo.param.Name; });

// ---- Command line ---------------------------------------------------------------------------

struct CommandLineCase {
  const char* Name;
  QStringList Params;
  bool Hide;
  bool Exit;
};

void PrintTo(const CommandLineCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, ReadsTheSwitchesAndEndsTheProgramAfterEither) {
  const CommandLineCase& c = GetParam();
  TestApp app(c.Params);
  TkqDataModuleGenericStruct module;

  module.AppParams_Read();
  EXPECT_EQ(module.AppParam_HideAppGUI(), c.Hide);
  EXPECT_EQ(module.AppParam_ExitAppWhenDone(), c.Exit);
  // The parameters are kept exactly as given, blanks and case included.
  EXPECT_EQ(TkqDataModuleGenericStruct::AppParams(), c.Params);

  module.AppParams_Execute();
  // Either switch ends the program after the parameters are executed.
  EXPECT_EQ(module.AppTerminated(), c.Hide || c.Exit);
}

// A switch matches after trimming, in any case, only as one dash followed by the exact word. A
// project path next to the switches does not matter.
INSTANTIATE_TEST_SUITE_P(
    Params, CommandLineTest,
    testing::Values(CommandLineCase{"Hide", {"-hide"}, true, false},
                    CommandLineCase{"HideInCapitals", {"-HIDE"}, true, false},
                    CommandLineCase{"HideWithBlanks", {"  -Hide "}, true, false},
                    CommandLineCase{"Exit", {"-exit"}, false, true},
                    CommandLineCase{
                        "BothWithAProject", {":/p/a.tvx", "-exit", "-hide"}, true, true},
                    CommandLineCase{"HideWithoutDash", {"hide"}, false, false},
                    CommandLineCase{"OtherWord", {"-hidden"}, false, false},
                    CommandLineCase{"DoubleDash", {"--hide"}, false, false},
                    CommandLineCase{"DashAlone", {"-"}, false, false},
                    CommandLineCase{"None", {}, false, false}),
    [](const testing::TestParamInfo<CommandLineCase>& AInfo) { return AInfo.param.Name; });

TEST(AppPlatformPrepareForHide, ChoosesOffscreenForAHiddenRunWithoutDisplay) {
  struct Case {
    QStringList Params;
    QByteArray Display, Wayland, Platform, Expected;
  };
  // offscreen is chosen only for a -hide run when DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are
  // all empty. An existing platform such as xcb is kept, and -exit or "hide" changes nothing.
  const Case cases[] = {
      {{":/p/a.tvx", "-hide"}, "", "", "", "offscreen"},
      {{"-HIDE"}, ":0", "", "", ""},
      {{"-hide"}, "", "wayland-0", "", ""},
      {{"-hide"}, "", "", "xcb", "xcb"},
      {{"-exit"}, "", "", "", ""},
      {{"hide"}, "", "", "", ""},
  };
  for (const Case& c : cases) {
    const ScopedEnv display("DISPLAY", c.Display), wayland("WAYLAND_DISPLAY", c.Wayland),
        platform("QT_QPA_PLATFORM", c.Platform);
    AppPlatformPrepareForHide(c.Params);
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), c.Expected) << c.Params.join(u' ').toStdString();
  }
}

// ---- Options file ---------------------------------------------------------------------------

TEST_F(ModuleTest, OptionsFileIsWrittenWithBackupAndReadBack) {
  Init();
  // The file starts with a UTF-8 byte order mark and extra blank lines, and it holds an absolute
  // folder under the data folder.
  ProgramFolder::WriteFileMakingFolders(
      kqAppFormsIniPath,
      ("\xEF\xBB\xBF[FormFront]\r\nLeft=10\r\n\r\n\r\nFolder=" + kqAppDirData.toUtf8() +
       "projects/\r\n[ProgramOptions.Miscellaneous]\r\nStartupShowTips=1\r\n"));
  options_.SetStartupShowTips(false);
  options_.SetCheckUpdatesInterval(5);

  ASSERT_TRUE(module_->SaveProgramOptions());

  const QByteArray saved = ReadBytes(kqAppFormsIniPath);
  // The backup is expected to be byte for byte the new file.
  EXPECT_EQ(ReadBytes(program_.Path() + QStringLiteral("config/options.~ini")), saved);
  EXPECT_FALSE(saved.startsWith("\xEF\xBB\xBF"));
  // The byte order mark and extra blank lines are dropped, the folder is written back with the
  // ?($AppDirData)? macro, and the changed option is saved.
  EXPECT_TRUE(
      saved.startsWith("[FormFront]\r\nLeft=10\r\nFolder=?($AppDirData)?projects/\r\n\r\n"
                       "[ProgramOptions.Miscellaneous]\r\nStartupShowTips=0\r\n"));
  // Each section header is preceded by exactly one blank line: "\r\n[" and "\r\n\r\n[" occur
  // equally often.
  EXPECT_EQ(saved.count("\r\n\r\n["), saved.count("\r\n[")) << saved.toStdString();
  // Only the file and its backup remain, so no temporary file is left behind.
  EXPECT_EQ(QDir(kqAppDirConfig).entryList(QDir::Files),
            QStringList({"options.ini", "options.~ini"}));

  RecordingOptions loaded(calls_);
  module_->SetOptions(&loaded);
  // The macro now expands to /moved/, so the folder read back shows it is expanded at load time,
  // not stored absolute.
  SetTextConst(kqAppTextConsts, QStringLiteral("?($AppDirData)?"), QStringLiteral("/moved/"));
  module_->LoadProgramOptions();
  EXPECT_FALSE(loaded.StartupShowTips());
  EXPECT_EQ(loaded.CheckUpdatesInterval(), 5);
  EXPECT_EQ(module_->LoadedFolder, QStringLiteral("/moved/projects/"));
}

// A save that would write the bytes the file holds leaves the file alone (no replacement to flush)
// and still makes the backup.
TEST_F(ModuleTest, UnchangedOptionsAreNotWrittenAgain) {
  Init();
  ASSERT_TRUE(module_->SaveProgramOptions());
  const QString backup = kqAppDirConfig + QStringLiteral("options.~ini");
  // The same inode means the file was left in place; 0 is returned if stat fails.
  const auto inode = [] {
    struct stat info {};
    return ::stat(QFile::encodeName(kqAppFormsIniPath).constData(), &info) == 0 ? info.st_ino : 0;
  };
  const auto first = inode();
  ASSERT_TRUE(QFile::remove(backup));

  // The second save writes the same bytes, so the file keeps its inode, yet the removed backup is
  // made again.
  ASSERT_TRUE(module_->SaveProgramOptions());
  EXPECT_EQ(inode(), first);
  EXPECT_EQ(ReadBytes(backup), ReadBytes(kqAppFormsIniPath));

  options_.SetCheckUpdatesInterval(4);
  ASSERT_TRUE(module_->SaveProgramOptions());
  // Changed options replace the file, which gives a new inode.
  EXPECT_NE(inode(), first);
  EXPECT_TRUE(ReadBytes(kqAppFormsIniPath).contains("CheckUpdatesInterval=4"));
}

TEST_F(ModuleTest, MissingOptionsFileKeepsTheDefaults) {
  Init();
  options_.SetCheckUpdatesInterval(9);
  module_->LoadProgramOptions();
  // Without an options file, the values set before loading remain.
  EXPECT_EQ(options_.CheckUpdatesInterval(), 9);
  EXPECT_EQ(module_->LoadedFolder, QString());
}

// The options and their backup are written only as regular files, and read only from one.
class OptionsFileEntryTest : public ModuleTest,
                             public testing::WithParamInterface<TOwnFileEntry> {};

TEST_P(OptionsFileEntryTest, TheOptionsAndTheirBackupAreWrittenAsRegularFiles) {
  Init();
  // Each parameter is a kind of entry placed at the options path and at the backup path, with
  // anything it points to kept under outside/.
  const TOwnFileEntryAt options(GetParam(), kqAppFormsIniPath, home_.Path() + "outside/o/");
  const TOwnFileEntryAt backup(GetParam(), kqAppDirConfig + "options.~ini",
                               home_.Path() + "outside/b/");
  ASSERT_TRUE(options.Made() && backup.Made());
  options_.SetCheckUpdatesInterval(5);
  ASSERT_TRUE(module_->SaveProgramOptions());
  EXPECT_TRUE(options.WrittenAsOwnFile());
  EXPECT_TRUE(backup.WrittenAsOwnFile());
  EXPECT_TRUE(ReadBytes(kqAppFormsIniPath).contains("CheckUpdatesInterval=5"));
  EXPECT_EQ(ReadBytes(backup.Path()), ReadBytes(kqAppFormsIniPath));
}

INSTANTIATE_TEST_SUITE_P(Kinds, OptionsFileEntryTest, testing::ValuesIn(kWriterMeets));

class OptionsFileReadTest : public ModuleTest, public testing::WithParamInterface<TOwnFileEntry> {};

TEST_P(OptionsFileReadTest, NothingIsReadFromWhatIsNoRegularFileOrTooLarge) {
  Init();
  const TOwnFileEntryAt options(GetParam(), kqAppFormsIniPath, home_.Path() + "outside/",
                                "[ProgramOptions.Miscellaneous]\r\nCheckUpdatesInterval=5\r\n");
  ASSERT_TRUE(options.Made());
  // 9 is preset; it is still 9 after loading, which shows nothing was read from the entry.
  options_.SetCheckUpdatesInterval(9);
  module_->LoadProgramOptions();
  EXPECT_EQ(options_.CheckUpdatesInterval(), 9);
  ASSERT_TRUE(module_->SaveProgramOptions());
  // Saving still succeeds and leaves a file holding the options sections.
  EXPECT_TRUE(ReadBytes(kqAppFormsIniPath).startsWith("[ProgramOptions."));
}

INSTANTIATE_TEST_SUITE_P(Kinds, OptionsFileReadTest, testing::ValuesIn(kReaderMeetsAtItsName));

// How a write of the options file is made to fail.
enum class Failure { FolderInPlace, DiskFull, ReadOnlyFolder };

struct SaveFailureCase {
  const char* Name;
  Failure How;
};

void PrintTo(const SaveFailureCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class SaveFailureTest : public ModuleTest, public testing::WithParamInterface<SaveFailureCase> {
 protected:
  void TearDown() override { Restore(); }

  // Every later write of more than a few bytes fails as on a full disk.
  void LimitFileSize() {
    // The current limits are saved so Restore can put them back.
    getrlimit(RLIMIT_FSIZE, &limit_);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    // The soft limit becomes 16 bytes while the hard limit is kept, so the old limit can be
    // restored.
    const rlimit small{16, limit_.rlim_max};
    limited_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
  }

  void MakeConfigReadOnly() {
    readOnly_ = QFile(kqAppDirConfig).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  }

  // Restore is called both in the test and in TearDown. Clearing the flags makes the second call
  // restore nothing.
  void Restore() {
    if (limited_) setrlimit(RLIMIT_FSIZE, &limit_);
    std::signal(SIGXFSZ, SIG_DFL);
    if (readOnly_)
      QFile(kqAppDirConfig).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    limited_ = readOnly_ = false;
  }

  rlimit limit_{};
  bool limited_ = false;
  bool readOnly_ = false;
};

TEST_P(SaveFailureTest, FailedWriteLosesNothing) {
  Init();
  const QString backup = kqAppDirConfig + QStringLiteral("options.~ini");
  const QByteArray old = "[ProgramOptions.Miscellaneous]\r\nCheckUpdatesInterval=3\r\n";
  // The backup holds 2 and the options file holds 3, so the checks can tell which content
  // survived.
  WriteBytes(backup, "[ProgramOptions.Miscellaneous]\r\nCheckUpdatesInterval=2\r\n");
  switch (GetParam().How) {
    case Failure::FolderInPlace:
      // A folder with a file inside stands where the options file would be written.
      ProgramFolder::WriteFileMakingFolders(kqAppFormsIniPath + QStringLiteral("/kept.txt"), "x");
      break;
    case Failure::DiskFull:
      WriteBytes(kqAppFormsIniPath, old);
      LimitFileSize();
      ASSERT_TRUE(limited_);
      break;
    case Failure::ReadOnlyFolder:
      if (!FilePermissionsHold()) GTEST_SKIP() << kFilePermissionsDoNotHold;
      WriteBytes(kqAppFormsIniPath, old);
      MakeConfigReadOnly();
      break;
  }
  // Entries are taken before the save and compared after, to show a failed save leaves no new file
  // behind.
  const QStringList entries =
      QDir(kqAppDirConfig).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

  const bool saved = module_->SaveProgramOptions();
  // Restore runs before the checks, so they can read the files and a failing check does not leave
  // the limit or permissions in place.
  Restore();

  EXPECT_FALSE(saved);
  EXPECT_EQ(QDir(kqAppDirConfig).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
  EXPECT_EQ(ReadBytes(backup), "[ProgramOptions.Miscellaneous]\r\nCheckUpdatesInterval=2\r\n");
  const QString kept = GetParam().How == Failure::FolderInPlace
                           ? kqAppFormsIniPath + QStringLiteral("/kept.txt")
                           : kqAppFormsIniPath;
  // The folder's file keeps "x", and otherwise the old options are kept; the backup is also left
  // as it was.
  EXPECT_EQ(ReadBytes(kept), GetParam().How == Failure::FolderInPlace ? QByteArray("x") : old);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, SaveFailureTest,
    testing::Values(SaveFailureCase{"FolderInPlace", Failure::FolderInPlace},
                    SaveFailureCase{"DiskFull", Failure::DiskFull},
                    SaveFailureCase{"ReadOnlyFolder", Failure::ReadOnlyFolder}),
    [](const testing::TestParamInfo<SaveFailureCase>& AInfo) { return AInfo.param.Name; });

// ---- Errors and web addresses ---------------------------------------------------------------

class NamedObject : public TObject {
 public:
  explicit NamedObject(const QString& AName) : FName(AName) {}
  QString ClassName() const override { return FName; }

 private:
  QString FName;
};

TEST(ErrorTexts, QuestionQuotesTheMessage) {
  const TkqDataModuleGenericStruct module;
  // An empty message gives no colon and no quoted part.
  EXPECT_EQ(module.ErrorQuestionText(QString()),
            QStringLiteral("Error occured\r\n\r\nOpen browser to view more information?"));
  EXPECT_EQ(
      module.ErrorQuestionText(QStringLiteral("Disk full")),
      QStringLiteral("Error occured: \"Disk full\"\r\n\r\nOpen browser to view more information?"));
}

TEST(ErrorTexts, AddressesSpellOutWhatWouldBreakThem) {
  const QString root = TkqDataModuleGenericStruct::GetRootURL_NoSlash();
  EXPECT_FALSE(root.endsWith(u'/'));
  // The root has no trailing slash, and an empty message leaves em= empty.
  EXPECT_EQ(TkqDataModuleGenericStruct::SupportPageURL(QStringLiteral("EkqException"), QString()),
            root + QStringLiteral("/home/support.php?pn=Tarvex&pv=3.2.3&ec=EkqException&em="));
  // The expected text shows CRLF becoming a blank, ? becoming [Question] and & becoming [And].
  // Each pair of blanks becomes one in a single pass, so two blanks give one and four give two. #,
  // %, = and é stay as they are.
  EXPECT_EQ(TkqDataModuleGenericStruct::SupportPageURL(
                QStringLiteral("EConvertError"), QStringLiteral("one\r\ntwo?  x&y #%=\u00e9    z")),
            root + QStringLiteral("/home/support.php?pn=Tarvex&pv=3.2.3&ec=EConvertError&em=one "
                                  "two[Question] x[And]y #%=\u00e9  z"));
  EXPECT_EQ(TkqDataModuleGenericStruct::GetFeedbackURL(),
            root + QStringLiteral("/home/feedback.php?product=TVX&vers=3.2.3&origin=appmenu"));
}

struct ErrorCase {
  const char* Name;
  std::function<void(TkqDataModuleGenericStruct&)> Raise;
  bool Asks;
};

void PrintTo(const ErrorCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class ErrorReportTest : public ModuleTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorReportTest, LogsTheErrorAndAsksOnlyInTheMainThread) {
  // Reading -hide first means no question is shown; it is only written to the log, where the test
  // counts it.
  Init({QStringLiteral("-hide")});
  module_->AppParams_Read();

  GetParam().Raise(*module_);

  const QString log = ProgramLog();
  // Each case logs exactly one exception block; only the question differs between cases.
  EXPECT_EQ(log.count(QStringLiteral("--Exception--")), 1) << log.toStdString();
  EXPECT_EQ(log.count(QStringLiteral("Open browser to view more information?")),
            GetParam().Asks ? 1 : 0)
      << log.toStdString();
}

TEST_F(ModuleTest, YesOpensTheSupportPageUnlessHidden) {
  const QString bin = home_.Path() + QStringLiteral("bin/");
  const QString opened = home_.Path() + QStringLiteral("opened.txt");
  ProgramFolder::WriteFileMakingFolders(
      bin + QStringLiteral("xdg-open"),
      "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened.toUtf8() + "'\n");
  QFile(bin + QStringLiteral("xdg-open")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  const ScopedEnv path("PATH", bin.toUtf8());
  Init({QStringLiteral("-hide")});
  module_->AppParams_Read();
  // In a hidden run the support page is not opened.
  module_->HandleErrorException(nullptr, EkqException(QStringLiteral("hidden")));
  // Without -hide the support page for the error is opened, and it is expected to be the only line
  // in opened.txt.
  Init();
  module_->HandleErrorException(nullptr, EkqException(QStringLiteral("shown?")));

  // The opener runs detached: wait for its line.
  for (int i = 0; i < 500 && !ReadBytes(opened).endsWith('\n'); ++i) QThread::msleep(10);
  EXPECT_EQ(QString::fromUtf8(ReadBytes(opened)),
            TkqDataModuleGenericStruct::SupportPageURL(QStringLiteral("EkqException"),
                                                       QStringLiteral("shown?")) +
                u'\n');
}

TEST_F(ModuleTest, GeneralProblemAsksWithoutAnError) {
  Init({QStringLiteral("-hide")});
  module_->AppParams_Read();
  // A general problem logs its own question without an exception block.
  module_->HandleErrorGeneral(QStringLiteral("NoPlugins"));
  const QString log = ProgramLog();
  EXPECT_TRUE(log.contains(QStringLiteral("Problem occured. View details?"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("--Exception--")));
}

void ReadErrorFrom(TkqDataModuleGenericStruct& AModule, const char* ASenderClass) {
  // The sender reports the given class name, which the error handler checks.
  const NamedObject sender{QString::fromLatin1(ASenderClass)};
  AModule.HandleErrorException(&sender,
                               EReadError(QStringLiteral("Failed to set calendar date or time")));
}

// Main-thread errors ask, worker-thread errors are logged without asking. A read error with the
// calendar text from a TDateTimePicker is not asked about, but the same text from another class or
// in another error type is.
INSTANTIATE_TEST_SUITE_P(
    Threads, ErrorReportTest,
    testing::Values(
        ErrorCase{"MainThread",
                  [](TkqDataModuleGenericStruct& AModule) {
                    AModule.OwnExceptionHandler(nullptr, EkqException(QStringLiteral("boom")));
                  },
                  true},
        ErrorCase{"WorkerThread",
                  [](TkqDataModuleGenericStruct& AModule) {
                    std::thread([&AModule] {
                      AModule.HandleErrorException(nullptr, EkqException(QStringLiteral("boom")));
                    }).join();
                  },
                  false},
        ErrorCase{
            "DateTimePickerReadError",
            [](TkqDataModuleGenericStruct& AModule) { ReadErrorFrom(AModule, "TDateTimePicker"); },
            false},
        ErrorCase{"ReadErrorOfAnotherControl",
                  [](TkqDataModuleGenericStruct& AModule) { ReadErrorFrom(AModule, "TEdit"); },
                  true},
        ErrorCase{"PickerTextInAnotherError",
                  [](TkqDataModuleGenericStruct& AModule) {
                    const NamedObject sender{QStringLiteral("TDateTimePicker")};
                    AModule.HandleErrorException(
                        &sender,
                        EConvertError(QStringLiteral("Failed to set calendar date or time")));
                  },
                  true}),
    [](const testing::TestParamInfo<ErrorCase>& AInfo) { return AInfo.param.Name; });

}  // namespace
