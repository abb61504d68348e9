// Tests of what the built-ins share: their registration and records, and errors of a path's
// work. Fixture: BuiltinTest runs them in real batches.

#include "PluginTestSupport.h"
#include "foundation/Errors.h"
#include "plugins/BuiltinPluginFrame.h"
#include "plugins/DeleteFiles.h"
#include "plugins/ListPaths.h"
#include "plugins/NoOp.h"

namespace {

// The record each built-in should report. The trailing fields have defaults, so most cases give
// only six values. HasLogo true means a non-null but empty text.
struct InfoCase {
  const char* Name;
  const char* Version;
  TPluginCategory Category;
  uint32_t CanWorkCategory;
  const char* CanLaunchFilesList;
  const char* Desc;
  const char* SuggestedExts = "";
  uint32_t ReleaseState = rsStable;
  bool HasLogo = true;  // False: no logo text at all
  const char* CanLaunchFilesSep = "";
};

class BuiltinInfoTest : public testing::TestWithParam<InfoCase> {
 protected:
  // The internal plugin unit is initialized before the built-ins register, and TearDown undoes
  // both steps in the reverse order.
  void SetUp() override {
    LUkqSLC_pluginInternal_Initialize();
    RegisterInternalPlugins();
  }
  void TearDown() override {
    FinalizeInternalPlugins();
    LUkqSLC_pluginInternal_Finalize();
  }
};

TEST_P(BuiltinInfoTest, IsRegisteredUnderItsNameWithItsRecord) {
  const InfoCase& c = GetParam();
  const TCollectionInternalPluginType* type = InternalPluginTypes->GetItemByNameID(c.Name);
  ASSERT_NE(type, nullptr);
  // PluginClass returns a factory. Calling it makes an instance, whose record is then read.
  const TPluginInfo* info = type->PluginClass()()->PluginReturnInfo();
  ASSERT_NE(info, nullptr);
  // The record's texts are UTF-16 strings and are converted to QString for comparison.
  const auto text = [](const char16_t* AText) { return QString::fromUtf16(AText); };
  // The string ID is the name with a fixed prefix, for example "kestrune_NoOp".
  EXPECT_EQ(text(info->StrID), QStringLiteral("kestrune_") + c.Name);
  EXPECT_EQ(text(info->PluginName), c.Name);
  EXPECT_EQ(text(info->PluginDesc), c.Desc);
  EXPECT_EQ(text(info->PluginVersion), c.Version);
  // Copies of the packed record's fields, which may sit at any address.
  const TPluginCategory category = info->PluginCategory;
  const uint32_t canWorkCategory = info->CanWorkCategory;
  const uint32_t releaseState = info->ReleaseState;
  const uint8_t canMultiThreadWork = info->CanMultiThreadWork;
  const TPluginLoadingScheme loadingScheme = info->PluginLoadingScheme;
  EXPECT_EQ(category, c.Category);
  EXPECT_EQ(canWorkCategory, c.CanWorkCategory);
  EXPECT_EQ(releaseState, c.ReleaseState);
  // These two fields and the interface version below are the same for every built-in.
  EXPECT_EQ(canMultiThreadWork, 0);
  EXPECT_EQ(loadingScheme, plsCanDynamicAsNeeded);
  EXPECT_EQ(text(info->CanLaunchFilesList), c.CanLaunchFilesList);
  EXPECT_EQ(text(info->CanLaunchFilesSep), c.CanLaunchFilesSep);
  EXPECT_EQ(text(info->SuggestedExts), c.SuggestedExts);
  EXPECT_EQ(info->HasLogo != nullptr, c.HasLogo);
  EXPECT_EQ(text(info->HasLogo), QString());
  EXPECT_EQ(text(info->InterfaceVersion), QStringLiteral("1.0.4"));
}

// One case per built-in, looked up by name, so the order here need not match the registry.
// ReleaseState may combine flags: WebPageOptimizer is usable, beta and partly not for production
// use, and has no logo text at all.
INSTANTIATE_TEST_SUITE_P(
    Builtins, BuiltinInfoTest,
    testing::Values(
        InfoCase{"DeleteFiles", "1.03", pcMiscellaneous, cwcFiles, "",
                 "Delete files passed to module."},
        InfoCase{"FtpUploader", "1.0", pcWebDevelopment, cwcFiles, "",
                 "Upload files to FTP servers.", "", rsStable | rsBeta},
        InfoCase{"ImageEffects", "1.03", pcMediaHandling, cwcFiles, "",
                 "Can perform certain operations and effects on images. (including generating "
                 "thumbnails)",
                 ".bmp,.jpg,.gif,.pcx,.png"},
        InfoCase{"ListDirInHtml", "1.04", pcMiscellaneous, cwcFolders | cwcRootFolder, "",
                 "Generate listings / galleries over all files and directories found."},
        InfoCase{"ListPaths", "1.0", pcMiscellaneous, cwcFiles | cwcFolders, "default.txt",
                 "All paths passed to plugin will be separated by a string, e.g. \",\", and "
                 "written to a designated file."},
        InfoCase{"NoOp", "1.03", pcMiscellaneous, cwcFiles, "",
                 "Dummy \"no operation\" module. Useful to ensure files are matched by initial "
                 "copy."},
        InfoCase{"PathNameFixer", "1.03", pcFileProcessing, cwcFiles | cwcFolders, "",
                 "Alter directory and file path names in various ways."},
        InfoCase{"RunOther", "1.0", pcFileProcessing, cwcFiles | cwcFolders | cwcRootFolder, "",
                 "Use this to call third party applications with paths as parameters."},
        InfoCase{"SendEmail", "1.0", pcOfficeRelated, cwcFiles, "",
                 "Use this to email people with files."},
        InfoCase{"ZipCompress", "1.0.1", pcFileProcessing, cwcFiles | cwcFolders, "",
                 "Use this to ZIP compress files and directories. (File extension \".zip\" is "
                 "added automatically.)",
                 ".zip"},
        InfoCase{"TextReplacer", "1.05", pcFileProcessing, cwcFiles, "regex-help.txt",
                 "Search and replace text (strings) in files.", ".txt", rsStable, true, ","},
        InfoCase{"WebPageOptimizer", "1.03", pcWebDevelopment, cwcFiles, "known-issues.txt",
                 "Optimize HTML space usage often leading to output size being 20-30% smaller.",
                 ".htm,.html", rsUsable | rsBeta | rsNotProdUseParts, false}));

// The names are read before finalizing, because the registry's items are gone afterwards. The
// expected order is alphabetical.
TEST(BuiltinRegistryTest, HoldsTheBuiltinsInRegistryOrder) {
  LUkqSLC_pluginInternal_Initialize();
  RegisterInternalPlugins();
  QStringList names;
  for (int i = 0; i < InternalPluginTypes->Count(); ++i)
    names << InternalPluginTypes->GetItem(i)->NameID();
  FinalizeInternalPlugins();
  LUkqSLC_pluginInternal_Finalize();
  EXPECT_EQ(names, (QStringList{"DeleteFiles", "FtpUploader", "ImageEffects", "ListDirInHtml",
                                "ListPaths", "NoOp", "PathNameFixer", "RunOther", "SendEmail",
                                "TextReplacer", "WebPageOptimizer", "ZipCompress"}));
}

// A built-in whose work raises for "bad.txt".
class TPluginInternal_Raising : public TPluginInternal_NoOp {
 public:
  void PluginWorkPath(const TPluginPassedReadInProps* ReadIn,
                      TPluginPassedWriteOutProps*) override {
    // GuardWorkPath runs the lambda. As AnErrorOfAPathIsReportedAndThePathStaysInTheBatch shows,
    // an exception it throws is reported for that path and not passed on. Only paths ending in
    // "bad.txt" raise.
    GuardWorkPath([&] {
      if (WorkPathIn(ReadIn).endsWith("bad.txt"))
        throw EkqOperationNotPossible(QStringLiteral("Cannot handle Zoë"));
    });
  }
};

TEST_F(BuiltinTest, AnErrorOfAPathIsReportedAndThePathStaysInTheBatch) {
  // Added to the registry only for this test, under the name "Raising".
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_Raising>, "Raising");
  TPluginStoredLibInfo* raising = Builtin("Raising");
  Make({"bad.txt", "good.txt"});
  TBatchSettings settings = Settings({}, 1);
  // Both combinations match *.txt: the raising built-in comes first, then Script. So bad.txt
  // reaching Script shows that its error did not drop it from the batch.
  settings.Combinations.append({QStringLiteral("*.txt"), raising, {}});
  settings.Combinations.append({QStringLiteral("*.txt"), Script, {}});
  Run(settings);

  // Exactly one log entry: the error for bad.txt, with its non-ASCII message kept intact.
  EXPECT_EQ(Log(), QStringList{ReportedError(raising, Root + "bad.txt", "Cannot handle Zoë")});
  // Script saw both paths, in their order, including the one whose earlier step failed.
  EXPECT_EQ(TScript::Get().Worked(), (QStringList{"bad.txt", "good.txt"}));
}

}  // namespace
