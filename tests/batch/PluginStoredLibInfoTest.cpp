// Tests of the plug-in records: missing exports and information, failed set-ups, loading
// schemes, use counts, host information and the information page's texts. Fixture: HostTest;
// the probe shared object writes its loads and unloads to a trace file.

#include "BatchTestSupport.h"
#include "batch/PluginInfoTexts.h"
#include "batch/PluginStoredLibInfo.h"
#include "batch/PluginStoredLibInfoExternal.h"
#include "batch/PluginStoredLibInfoInternal.h"
#include "batch/TestPluginPaths.h"
#include "foundation/Errors.h"
#include "localization/LanguageController.h"
#include "testutil/CaseName.h"
#include "testutil/Env.h"

namespace {

using CaseNames::PrintTo;

// Builds an external record whose shown name is the file name without its last suffix, e.g.
// "/m/x.so" gives "x" and "/m/a.b.so" gives "a.b"; nothing is loaded until a set-up or LoadPlugin
// call.
std::unique_ptr<TPluginStoredLibInfoExternal> ExternalAt(const QString& APathName) {
  auto record = std::make_unique<TPluginStoredLibInfoExternal>();
  record->SetPluginPathName(APathName);
  record->SetPluginShownName(QFileInfo(APathName).completeBaseName());
  return record;
}

// Returns the message of the Exception the call raises, or a fixed text when it raises none, so a
// test that expected an error fails on a text compare instead of an uncaught throw; throws of
// other types still pass through.
QString ErrorMessageOf(const std::function<void()>& ACall) {
  try {
    ACall();
  } catch (const Exception& E) {
    return E.Message();
  }
  return QStringLiteral("(nothing raised)");
}

// Who picks the caller as the expected texts show: 1 a built-in plug-in, 2 an external one, 0 the
// application; an empty Path leaves the quoted path out of the text.
struct UnassignedCase {
  const char* Name;
  int Who;
  const char* Path;
  const char* Expected;
};

class UnassignedTextTest : public testing::TestWithParam<UnassignedCase> {};

TEST_P(UnassignedTextTest, NamesTheCallerTheFunctionAndTheCallee) {
  const UnassignedCase& c = GetParam();
  EXPECT_EQ(ErrorMessageOf([&] {
              RaisePluginHandlerUnassigned(c.Who, QStringLiteral("ExeMakePropName"),
                                           QString::fromUtf8(c.Path));
            }),
            QString::fromUtf8(c.Expected));
}

// The two application cases differ only in Path, which shows that the ": \"path\"" part follows
// "plugin" only when a path is given.
INSTANTIATE_TEST_SUITE_P(
    Callers, UnassignedTextTest,
    testing::Values(
        UnassignedCase{
            "BuiltIn", 1, "",
            "Plugin (internal) tryed to call function \"ExeMakePropName\" on application "
            "which handler is unassigned"},
        UnassignedCase{"External", 2, "/m/x.so",
                       "Plugin (external): \"/m/x.so\" tryed to call function \"ExeMakePropName\" "
                       "on application which handler is unassigned"},
        UnassignedCase{"ApplicationOnAPluginFile", 0, "/m/x.so",
                       "Application tryed to call function \"ExeMakePropName\" on plugin: "
                       "\"/m/x.so\" which handler is unassigned"},
        UnassignedCase{"ApplicationOnAPlugin", 0, "",
                       "Application tryed to call function \"ExeMakePropName\" on plugin which "
                       "handler is unassigned"}),
    TCaseName());

using PluginRecordTest = HostTest;

TEST_F(PluginRecordTest, MissingExportFailsOnlyTheCallThatNeedsIt) {
  auto probe = ExternalAt(ProbePath);
  // On failure the program log is printed, since a failed set-up reports its cause only there.
  ASSERT_TRUE(probe->SP_SetupInit()) << ProgramLogText().toStdString();
  EXPECT_EQ(probe->PluginInfoCopy().PluginName, QStringLiteral("Probe"));

  // The record must hold the loaded object when SP_SetupEdit runs, so the error comes from the
  // absent export; SP_SetupInit above succeeded, so only the call needing it fails.
  probe->LoadPlugin();
  EXPECT_EQ(ErrorMessageOf([&] { probe->SP_SetupEdit(); }),
            QStringLiteral("Application tryed to call function \"PluginSetupEdit\" on plugin: "
                           "\"%1\" which handler is unassigned")
                .arg(ProbePath));
  // Pairs the LoadPlugin above; loads and unloads are counted, as the use-count test below shows.
  probe->UnloadPlugin();
}

TEST_F(PluginRecordTest, NullInformationFailsTheSetUpWithAProgramLogBlock) {
  // ScopedEnv sets the variable the probe reads for the rest of this test only; in this mode the
  // probe's information call gives back nothing.
  ScopedEnv mode("BRINDLE_PROBE_MODE", "null-info");
  auto probe = ExternalAt(ProbePath);
  EXPECT_FALSE(probe->SP_SetupInit());
  // A failed set-up leaves no object loaded.
  EXPECT_FALSE(probe->IsPluginLoaded());

  const QStringList lines = ProgramLogLines();
  // The failure is written as one block whose first line is the "--Combined--" header, then one
  // line per field.
  EXPECT_EQ(lines.value(0), QStringLiteral("--Combined--"));
  EXPECT_TRUE(lines.contains(QStringLiteral("Sender Class Name: TPluginStoredLibInfoExternal")));
  EXPECT_TRUE(
      lines.contains(QStringLiteral("Message: \"%1\" failed under loading.").arg(ProbePath)));
  EXPECT_TRUE(
      lines.contains(QStringLiteral("Exception Class Name: EkqReturnValueNotAssignedError")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Exception Message: PluginReturnInfo")));
}

TEST_F(PluginRecordTest, NullStringsOfTheInformationReadAsEmpty) {
  ScopedEnv mode("BRINDLE_PROBE_MODE", "null-strings");
  // Scheme 2 checks that a non-string field still comes through while every string is null.
  ScopedEnv scheme("BRINDLE_PROBE_SCHEME", "2");
  auto probe = ExternalAt(ProbePath);
  ASSERT_TRUE(probe->SP_SetupInit()) << ProgramLogText().toStdString();
  const TPluginInfoCopy& info = probe->PluginInfoCopy();
  for (const QString* text : {&info.StrID, &info.PluginName, &info.HasLogo, &info.PluginVersion})
    EXPECT_TRUE(text->isEmpty());
  EXPECT_EQ(info.PluginLoadingScheme, plsRequireKeepInMemory);
}

TEST_F(PluginRecordTest, UnloadableObjectsAndUnregisteredBuiltInsFailTheSetUp) {
  const QString garbage = Dir.filePath("garbage.so");
  WriteBytes(garbage, "not a shared object");
  // A file that cannot be loaded as a shared object fails the set-up and is named in the program
  // log.
  EXPECT_FALSE(ExternalAt(garbage)->SP_SetupInit());
  EXPECT_TRUE(ProgramLogLines().contains(
      QStringLiteral("Message: \"%1\" failed under loading.").arg(garbage)));

  auto unregistered = std::make_unique<TPluginStoredLibInfoInternal>();
  unregistered->SetPluginShownName(QStringLiteral("Unknown"));
  // A built-in is found by its shown name among the registered types; an unknown name fails the
  // set-up with a message naming it.
  EXPECT_FALSE(unregistered->SP_SetupInit());
  EXPECT_TRUE(ProgramLogLines().contains(
      QStringLiteral("Exception Message: No built-in plug-in is registered as \"Unknown\"")));
}

// ---- Loading schemes ----

QStringList TraceLines(const QString& APath) {
  // Empty parts are skipped, so the trailing newline after the last trace line adds no empty
  // entry.
  return QString::fromUtf8(ReadBytes(APath)).split(u'\n', Qt::SkipEmptyParts);
}

struct SchemeCase {
  const char* Name;
  const char* Scheme;
  // Each list is the whole trace so far, not just the lines added since the last check.
  QStringList AfterSetUp;     // discovery and defaults
  QStringList AfterBatchUse;  // one more load and unload, as the engine does
};

class LoadingSchemeTest : public HostTest, public testing::WithParamInterface<SchemeCase> {};

TEST_P(LoadingSchemeTest, LoadsAndUnloadsByTheScheme) {
  const QString trace = Dir.filePath("trace.txt");
  ScopedEnv log("BRINDLE_PROBE_LOG", trace.toUtf8());
  ScopedEnv scheme("BRINDLE_PROBE_SCHEME", GetParam().Scheme);
  auto probe = ExternalAt(ProbePath);

  ASSERT_TRUE(probe->SP_SetupInit());
  probe->SP_SetupPreEdit();
  EXPECT_EQ(TraceLines(trace), GetParam().AfterSetUp);
  probe->LoadPlugin();
  probe->UnloadPlugin();
  EXPECT_EQ(TraceLines(trace), GetParam().AfterBatchUse);

  // Destroying the record must unload whatever is still loaded: under schemes 1 and 2 the object
  // stayed in since set-up, so only this step writes the final "unload".
  probe.reset();
  const QStringList lines = TraceLines(trace);
  // Equal counts with "unload" last show that every load was undone and nothing stayed loaded past
  // the record.
  EXPECT_EQ(lines.count(QStringLiteral("load")), lines.count(QStringLiteral("unload")));
  EXPECT_EQ(lines.value(lines.size() - 1), QStringLiteral("unload"));
}

// Under schemes 1 and 2 the probe is loaded once at set-up and kept, so the batch use adds no
// lines.
const QStringList Once = {"load"};
// Under scheme 0, SP_SetupInit and SP_SetupPreEdit each load and unload, giving two pairs; the
// batch use adds a third.
const QStringList TwiceAndBack = {"load", "unload", "load", "unload"};
const QStringList ThriceAndBack = TwiceAndBack + QStringList{"load", "unload"};

INSTANTIATE_TEST_SUITE_P(Schemes, LoadingSchemeTest,
                         testing::Values(SchemeCase{"CanDynamicAsNeeded", "0", TwiceAndBack,
                                                    ThriceAndBack},
                                         SchemeCase{"PreferKeepInMemory", "1", Once, Once},
                                         SchemeCase{"RequireKeepInMemory", "2", Once, Once}),
                         TCaseName());

TEST_F(PluginRecordTest, APluginInUseStaysLoadedUntilItsLastUserReleasesIt) {
  auto probe = ExternalAt(ProbePath);
  ASSERT_TRUE(probe->SP_SetupInit());
  // With no scheme set, the probe is not kept loaded after set-up.
  ASSERT_FALSE(probe->IsPluginLoaded());

  probe->LoadPlugin();  // the main thread edits the plug-in's combination
  probe->LoadPlugin();  // the engine runs it meanwhile
  // Two users are counted: after one release the count is 1 and the object stays.
  probe->UnloadPlugin();
  EXPECT_TRUE(probe->IsPluginLoaded());
  probe->UnloadPlugin();
  EXPECT_FALSE(probe->IsPluginLoaded());
  // The count does not go below zero: the next LoadPlugin loads again and the object is in.
  probe->UnloadPlugin();  // one release too many changes nothing
  probe->LoadPlugin();
  EXPECT_TRUE(probe->IsPluginLoaded());
  // ForceUnloadPlugin unloads however many users remain.
  probe->ForceUnloadPlugin();
  EXPECT_FALSE(probe->IsPluginLoaded());
}

// Counts its objects.
int LiveCountedPlugins = 0;
// Each object adds one to LiveCountedPlugins while alive, so the tests can see when the record
// creates and frees the built-in's object.
class TPluginInternal_Counted : public TPluginInternal_TestBuiltin {
 public:
  TPluginInternal_Counted() { ++LiveCountedPlugins; }
  ~TPluginInternal_Counted() override { --LiveCountedPlugins; }
};

TEST_F(PluginRecordTest, ABuiltInKeepsItsObjectUntilForcedOrFreed) {
  // Registers the type under the name that the record's shown name is looked up by.
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_Counted>, "Counted");
  auto record = std::make_unique<TPluginStoredLibInfoInternal>();
  record->SetPluginShownName(QStringLiteral("Counted"));
  record->SetPluginPathName(kqAppDirModules + "Internal/Counted/");
  ASSERT_TRUE(record->SP_SetupInit()) << ProgramLogText().toStdString();
  EXPECT_EQ(LiveCountedPlugins, 1);
  // The set-up keeps the built-in's object; its handle reads as 1.
  EXPECT_EQ(record->ActiveLoadedPluginHandle(), 1u);
  record->UnloadPlugin();
  // UnloadPlugin does not free a built-in's object; only ForceUnloadPlugin or the record's
  // destruction does.
  EXPECT_EQ(LiveCountedPlugins, 1);
  record->ForceUnloadPlugin();
  EXPECT_EQ(LiveCountedPlugins, 0);
  record->LoadPlugin();
  // Whatever object this LoadPlugin made, destroying the record leaves none alive.
  record.reset();
  EXPECT_EQ(LiveCountedPlugins, 0);
}

// Notes the plug-in path the host information names in each call.
QStringList SeenPluginPaths;
class TPluginInternal_PathReader : public TPluginInternal_TestBuiltin {
 public:
  const TPluginInfo* PluginReturnInfo() override {
    Note();
    return TPluginInternal_TestBuiltin::PluginReturnInfo();
  }
  void PluginSetupInit() override { Note(); }
  void PluginSetupEdit() override { Note(); }

 private:
  // PluginExeInfo is the host information every plug-in sees; each call notes its path name and
  // path joined by '|', so one entry shows both.
  static void Note() {
    SeenPluginPaths << QString::fromUtf16(PluginExeInfo.PluginPathName) + u'|' +
                           QString::fromUtf16(PluginExeInfo.PluginPath);
  }
};

TEST_F(PluginRecordTest, TheHostInformationNamesThePluginInEverySetUpCall) {
  SeenPluginPaths.clear();
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_PathReader>, "Reader");
  auto record = std::make_unique<TPluginStoredLibInfoInternal>();
  record->SetPluginShownName(QStringLiteral("Reader"));
  record->SetPluginPathName(kqAppDirModules + "Internal/Reader/");
  ASSERT_TRUE(record->SP_SetupInit());
  record->SP_SetupEdit();
  const QString expected =
      kqAppDirModules + "Internal/Reader/|" + kqAppDirModules + "Internal/Reader/";
  // Three entries, one for each overridden call made across SP_SetupInit and SP_SetupEdit, and
  // each names this record's path in both fields.
  EXPECT_EQ(SeenPluginPaths, QStringList(3, expected));
  EXPECT_EQ(QString::fromUtf16(PluginExeInfo.ExeVersion), QStringLiteral("3.2.3"));

  // The record's strings go with it; the host information then names nothing.
  record.reset();
  EXPECT_EQ(QString::fromUtf16(PluginExeInfo.PluginPathName), QString());
}

}  // namespace

// ---- Texts of the plug-in information page ----

namespace {

TEST(PluginInfoTextsTest, ReleaseStateReadsStabilityMaturityAndRemark) {
  const std::pair<quint32, const char*> cases[] = {
      {0x32, "Usable beta. Some parts not intended for production use"},
      {rsStable, "Stable."},
      {0, "."},
      {rsBuggy | rsUsable | rsStable, "Buggy."},
      {rsAlpha | rsBeta, " alpha."},
      {rsStable | rsNotProdUseParts | rsNotProdUseAll,
       "Stable. Some parts not intended for production use"},
      {rsNotProdUseAll, ". Not intended for production use"},
  };
  // On failure the state value is printed with the case.
  for (const auto& [state, text] : cases) EXPECT_EQ(ReleaseStateToText(state), text) << state;
}

TEST(PluginInfoTextsTest, CategoriesHaveNamesAndOtherValuesKeepTheText) {
  EXPECT_EQ(PluginCategoryToText(pcMediaHandling, "x"), QStringLiteral("Media Handling"));
  EXPECT_EQ(PluginCategoryToText(pcMiscellaneous, "x"), QStringLiteral("Miscellaneous"));
  // A value with no category name returns the text given by the caller.
  EXPECT_EQ(PluginCategoryToText(5, "x"), QStringLiteral("x"));
}

TEST(PluginInfoTextsTest, TheTranslationStoreGivesTheWords) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("de");
  // The ini's lines end in CRLF, and it holds words only for the Stable state and the web
  // category.
  WriteBytes(dir.filePath("de/UTF8_program.ini"),
             "[StrsRes__MixedText__FrontMain]\r\nReleaseStateStable__Value=Stabil\r\n"
             "PluginCategoryWebDevelopment__Value=Webentwicklung\r\n");
  TkqlgLanguageController store;
  store.Config_WorkRoot(dir.path());
  store.Config_Language_Primary("de", true);
  store.Config_ControllerAsGlobalDefault();
  // Only the stability word has a translation, so "beta" stays in English.
  EXPECT_EQ(ReleaseStateToText(rsStable | rsBeta), QStringLiteral("Stabil beta."));
  EXPECT_EQ(PluginCategoryToText(pcWebDevelopment, ""), QStringLiteral("Webentwicklung"));
}

}  // namespace
