// Tests of plug-in discovery: built-ins and shared objects found below "modules/", set up and
// driven to batch data; failing set-ups left out. Fixture: HostTest, copies of the example and
// probe shared objects.

#include <unistd.h>

#include <QFile>
#include <cstdio>

#include "BatchTestSupport.h"
#include "batch/PluginDiscovery.h"
#include "batch/PluginWorkData.h"
#include "batch/TestPluginPaths.h"
#include "foundation/Errors.h"
#include "rtl/StringList.h"
#include "testutil/Env.h"

namespace {

class DiscoveryTest : public HostTest {
 protected:
  // Copies a shared object to APath below "modules/External/", making its folders.
  void Place(const QString& ASource, const QString& APath) {
    const QString target = kqAppDirModules + "External/" + APath;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
    ASSERT_TRUE(QFile::copy(ASource, target)) << target.toStdString();
  }

  QStringList ShownNames() { return AllPluginLibsShownNames->ToQStringList(); }

  QStringList PathNames() {
    QStringList names;
    for (const auto& lib : *AllPluginLibs)
      names << lib->PluginPathName().mid(kqAppDirModules.size());
    return names;
  }
};

TEST_F(DiscoveryTest, FindsTheBuiltInAndTheExampleAndDrivesThemToBatchData) {
  RegisterTestBuiltin();
  Place(ExampleNoopPath, "ExampleNoop/ExampleNoop.so");
  Place(QFileInfo(ExampleNoopPath).path() + "/ExampleNoop.ini", "ExampleNoop/ExampleNoop.ini");
  LoadPluginList();

  EXPECT_EQ(ShownNames(),
            (QStringList{"External/ExampleNoop/ExampleNoop.so", "Internal/TestBuiltin/"}));
  ASSERT_EQ(AllPluginLibs->size(), 2u);
  TPluginStoredLibInfo& noop = *FindPluginByStrID("brindle_example_noop");
  TPluginStoredLibInfo& builtIn = *FindPluginByStrID("test_TestBuiltin");
  EXPECT_EQ(noop.PluginShownName(), QStringLiteral("ExampleNoop"));
  EXPECT_EQ(noop.PluginInfoCopy().ReleaseState, uint32_t{rsStable | rsNotProdUseAll});
  EXPECT_FALSE(noop.IsPluginLoaded());
  EXPECT_TRUE(builtIn.IsPluginLoaded());
  EXPECT_EQ(AllPluginLibsPropIDs->ToQStringList(),
            (QStringList{
                "brindle_example_noop_ChoiceSingle_SingleChoice",
                "brindle_example_noop_ChoiceMultiple_MultipleChoice",
                "brindle_example_noop_TextBoxes_TextBoxes", "brindle_example_noop_Grid_Grid",
                "brindle_example_noop_File_File", "brindle_example_noop_Custom_Custom",
                "test_TestBuiltin_ChoiceSingle_Single", "test_TestBuiltin_ChoiceMultiple_Multiple",
                "test_TestBuiltin_TextBoxes_Boxes", "test_TestBuiltin_Grid_Table",
                "test_TestBuiltin_File_Settings", "test_TestBuiltin_Custom_Extra"}));

  // The example's defaults, converted as the engine converts them before a batch.
  const auto batch = [](TPluginStoredLibInfo& ALib, const QString& AName) {
    const TVisualPropType kind = ALib.Properties().GetPropertyByName(AName)->VisualPropType();
    return CreatePluginBatchDataStream(GetPluginBatchDataConversion(kind), ALib, AName, nullptr);
  };
  const QByteArray ini = ReadBytes(QFileInfo(ExampleNoopPath).path() + "/ExampleNoop.ini");
  EXPECT_EQ(batch(noop, "SingleChoice")->Bytes(), S8("FIRST"));
  EXPECT_EQ(batch(noop, "MultipleChoice")->Bytes(), Int32(2) + S8("RED") + S8("BLUE"));
  EXPECT_EQ(batch(noop, "TextBoxes")->Bytes(),
            Int32(2) + S8("NAME") + U8("example") + S8("NOTE") + U8(""));
  EXPECT_EQ(batch(noop, "Grid")->Bytes(), Int32(2) + S8("PATTERN") + Int32(0) + Int32(0) +
                                              U8("*.txt") + S8("ENABLED") + Int32(1) + Int32(0) +
                                              U8("True"));
  EXPECT_EQ(batch(noop, "File")->Bytes(), U8(QString::fromUtf8(ini)));

  // Each plug-in takes the batch data of all its properties, as the engine pushes them.
  for (TPluginStoredLibInfo* lib : {&noop, &builtIn}) {
    lib->LoadPlugin();
    lib->SP_SetupWorkStart();
    for (const auto& property : lib->Properties())
      if (property->VisualPropType() != vptCustom)
        SetPluginWorkData(*lib, property->PropName(), *batch(*lib, property->PropName()));
    lib->SP_SetupWorkStartDone();
    lib->SP_SetupWorkEnd();
    lib->UnloadPlugin();
  }
  EXPECT_EQ(
      TestBuiltinCalls(),
      (QStringList{"Choice Single [B]", "ChoiceCount Multiple 2", "Choice Multiple [X]",
                   "Choice Multiple [Z]", QStringLiteral("TextBox Boxes NAME [Zoë]"),
                   "TextBox Boxes NOTE []", "GridCount Table 4", "Grid Table MODE 0 [auto]",
                   "Grid Table TEXT 0 [ a ]", "Grid Table MODE 1 [x]", "Grid Table TEXT 1 [y]",
                   "File Settings prop2.val [" + TestBuiltinDefaultFile + "]"}));
  EXPECT_FALSE(noop.IsPluginLoaded());
}

TEST_F(DiscoveryTest, ScansTheExternalTreeByItsRules) {
  Place(ProbePath, "Two/b.so");
  Place(ProbePath, "Two/a.so");
  Place(ProbePath, "Loose.so");
  Place(ProbePath, "Upper.SO");
  Place(ProbePath, "Deep/Er/Nested.so");
  Place(ProbePath, "Deep/Er/More/Hidden.so");  // its folder is a plug-in already
  Place(ProbePath, "Mixed/LOUD.SO");           // inside a folder, the mask ignores case
  Place(ProbePath, "Empty/readme.txt");
  ASSERT_TRUE(QFile::link(kqAppDirModules + "External/Two", kqAppDirModules + "External/Link"));
  LoadPluginList();

  EXPECT_EQ(PathNames(), (QStringList{"External/Deep/Er/Nested.so", "External/Loose.so",
                                      "External/Mixed/LOUD.SO", "External/Two/a.so"}));
  QStringList shown;
  for (const auto& lib : *AllPluginLibs) shown << lib->PluginShownName();
  EXPECT_EQ(shown, (QStringList{"Nested", "Loose", "LOUD", "a"}));
}

// A built-in whose defaults raise an error without a message.
class TPluginInternal_Wordless : public TPluginInternal_TestBuiltin {
 public:
  void PluginSetupPreEdit() override { throw EkqValueOutOfValidRangeError(); }
};

// What the program writes on standard error while the object lives, caught in a file.
class TCaughtStandardError {
 public:
  TCaughtStandardError() : FSaved(::dup(STDERR_FILENO)), FFile(std::tmpfile()) {
    std::fflush(stderr);
    if (FFile) ::dup2(::fileno(FFile), STDERR_FILENO);
  }
  ~TCaughtStandardError() {
    std::fflush(stderr);
    ::dup2(FSaved, STDERR_FILENO);
    ::close(FSaved);
    if (FFile) std::fclose(FFile);
  }
  TCaughtStandardError(const TCaughtStandardError&) = delete;
  TCaughtStandardError& operator=(const TCaughtStandardError&) = delete;

  QString Text() const {
    std::fflush(stderr);
    QByteArray text;
    if (!FFile) return QStringLiteral("(standard error not caught)");
    std::rewind(FFile);
    char bytes[4096];
    for (size_t got; (got = std::fread(bytes, 1, sizeof bytes, FFile)) > 0;)
      text.append(bytes, qsizetype(got));
    return QString::fromUtf8(text);
  }

 private:
  const int FSaved;
  std::FILE* const FFile;
};

// A plug-in that fails its set-up or its defaults is left out with a block in the program log
// that names the error's class, and a line on standard error that names the error, by its class
// when it has no message; the others stay, with their properties. Defaults fail when a callback
// refuses them, when they do not read back (a count of choices that are not all there), and when
// a built-in raises.
TEST_F(DiscoveryTest, APluginThatFailsItsSetUpOrDefaultsIsLeftOutAlone) {
  RegisterTestBuiltin();
  Place(ProbePath, "Broken/Probe.so");
  Place(ExampleNoopPath, "ExampleNoop/ExampleNoop.so");
  const QStringList others = {"External/ExampleNoop/ExampleNoop.so", "Internal/TestBuiltin/"};
  const struct {
    const char* Mode;  // the probe's; "": it passes, and the built-in Wordless, registered, fails
    const char* Phase;
    QString Why;
    const char* Class;
  } cases[] = {
      {"bad-kind", "loading", "Property: \"Broken\" has no valid type (7)",
       "EkqParamOutOfValidRangeError"},
      {"bad-defaults", "writing its defaults", "The count -1 is negative. ",
       "EkqParamOutOfValidRangeError"},
      {"short-defaults", "writing its defaults",
       "The defaults of the property \"Choice\" cannot be read back: Stream read error",
       "EReadError"},
      {"", "writing its defaults", "EkqValueOutOfValidRangeError (raised without a message)",
       "EkqValueOutOfValidRangeError"},
  };
  for (const auto& [mode, phase, why, errorClass] : cases) {
    SCOPED_TRACE(mode);
    const bool wordless = *mode == 0;
    ScopedEnv env("BRINDLE_PROBE_MODE", mode);
    if (wordless)
      InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_Wordless>,
                                  QStringLiteral("Wordless"));
    FreeAllPlugins();
    const TCaughtStandardError standardError;
    LoadPluginList();

    const QString failed =
        kqAppDirModules + (wordless ? "Internal/Wordless/" : "External/Broken/Probe.so");
    EXPECT_EQ(ShownNames(), wordless ? QStringList{"External/Broken/Probe.so"} + others : others);
    EXPECT_EQ(AllPluginLibsPropIDs->Count(), wordless ? 13 : 12);
    const QStringList lines = ProgramLogLines();
    const qsizetype block = lines.lastIndexOf(
        QStringLiteral("Message: \"%1\" failed under %2.").arg(failed, QLatin1String(phase)));
    ASSERT_GE(block, 0) << ProgramLogText().toStdString();
    EXPECT_EQ(lines.value(block + 1), "Exception Class Name: " + QLatin1String(errorClass));
    EXPECT_TRUE(standardError.Text().contains(
        QStringLiteral("brindle: the plugin \"%1\" failed under %2. It was left out: %3")
            .arg(failed, QLatin1String(phase), why)))
        << standardError.Text().toStdString();
  }
}

TEST_F(DiscoveryTest, AMissingExternalFolderGivesOnlyTheBuiltIns) {
  RegisterTestBuiltin();
  ASSERT_TRUE(QDir(kqAppDirModules + "External").removeRecursively());
  LoadPluginList();
  EXPECT_EQ(ShownNames(), QStringList{"Internal/TestBuiltin/"});
}

}  // namespace
