// Tests of what the built-ins share: their registration, what a user and a project file see of
// their records, and errors of a path's work. Fixture: BuiltinTest sets them up as the host does
// and runs them in real batches.

#include "PluginTestSupport.h"
#include "foundation/Errors.h"
#include "plugins/DeleteFiles/DeleteFiles.h"
#include "plugins/ListPaths/ListPaths.h"
#include "plugins/NoOp/NoOp.h"
#include "plugins/common/BuiltinPluginFrame.h"

namespace {

// What a user or a project file sees of a built-in: the identifier that projects store, and the
// name, description, version, category, release state and suggested filters that the plug-in
// information page and the modules page show; the kinds of path it takes decide the filters it
// may be combined with.
struct VisibleInfo {
  const char* Name;
  const char* Desc;
  const char* Version;
  TPluginCategory Category;
  uint32_t CanWorkCategory;
  uint32_t ReleaseState;
  const char* SuggestedExts;
};

constexpr VisibleInfo kVisible[] = {
    {"DeleteFiles", "Delete files passed to module.", "1.03", pcMiscellaneous, cwcFiles, rsStable,
     ""},
    {"FtpUploader", "Upload files to FTP servers.", "1.0", pcWebDevelopment, cwcFiles,
     rsStable | rsBeta, ""},
    {"ImageEffects",
     "Can perform certain operations and effects on images. (including generating thumbnails)",
     "1.03", pcMediaHandling, cwcFiles, rsStable, ".bmp,.jpg,.gif,.pcx,.png"},
    {"ListDirInHtml", "Generate listings / galleries over all files and directories found.", "1.04",
     pcMiscellaneous, cwcFolders | cwcRootFolder, rsStable, ""},
    {"ListPaths",
     "All paths passed to plugin will be separated by a string, e.g. \",\", and written to a "
     "designated file.",
     "1.0", pcMiscellaneous, cwcFiles | cwcFolders, rsStable, ""},
    {"NoOp", "Dummy \"no operation\" module. Useful to ensure files are matched by initial copy.",
     "1.03", pcMiscellaneous, cwcFiles, rsStable, ""},
    {"PathNameFixer", "Alter directory and file path names in various ways.", "1.03",
     pcFileProcessing, cwcFiles | cwcFolders, rsStable, ""},
    {"RunOther", "Use this to call third party applications with paths as parameters.", "1.0",
     pcFileProcessing, cwcFiles | cwcFolders | cwcRootFolder, rsStable, ""},
    {"SendEmail", "Use this to email people with files.", "1.0", pcOfficeRelated, cwcFiles,
     rsStable, ""},
    {"TextReplacer", "Search and replace text (strings) in files.", "1.05", pcFileProcessing,
     cwcFiles, rsStable, ".txt"},
    {"WebPageOptimizer",
     "Optimize HTML space usage often leading to output size being 20-30% smaller.", "1.03",
     pcWebDevelopment, cwcFiles, rsUsable | rsBeta | rsNotProdUseParts, ".htm,.html"},
    {"ZipCompress",
     "Use this to ZIP compress files and directories. (File extension \".zip\" is added "
     "automatically.)",
     "1.0.1", pcFileProcessing, cwcFiles | cwcFolders, rsStable, ".zip"},
};

TEST_F(BuiltinTest, EachBuiltinShowsItsRecordAndIsStoredUnderItsIdentifier) {
  for (const VisibleInfo& v : kVisible) {
    SCOPED_TRACE(v.Name);
    const TPluginInfoCopy info = Builtin(v.Name)->PluginInfoCopy();
    EXPECT_EQ(info.StrID, QStringLiteral("kestrune_") + v.Name);
    EXPECT_EQ(info.PluginName, v.Name);
    EXPECT_EQ(info.PluginDesc, v.Desc);
    EXPECT_EQ(info.PluginVersion, v.Version);
    EXPECT_EQ(info.PluginCategory, v.Category);
    EXPECT_EQ(info.CanWorkCategory, v.CanWorkCategory);
    EXPECT_EQ(info.ReleaseState, v.ReleaseState);
    EXPECT_EQ(info.SuggestedExts, v.SuggestedExts);
  }
}

// What a built-in tells a user about itself describes this program: no Windows machinery that
// it does not use.
TEST_F(BuiltinTest, NoBuiltinTextNamesWindowsMachineryThisProgramDoesNotUse) {
  const char* const foreign[] = {"MAPI", "recycle bin", "registry"};
  for (const VisibleInfo& v : kVisible) {
    SCOPED_TRACE(v.Name);
    const TPluginStoredLibInfo* plugin = Builtin(v.Name);
    QStringList texts = {plugin->PluginInfoCopy().PluginDesc};
    for (const auto& property : plugin->Properties())
      texts << property->ShownName() << property->Hint() << property->Help();
    for (const char* word : foreign)
      EXPECT_FALSE(texts.join(u'\n').contains(QLatin1String(word), Qt::CaseInsensitive)) << word;
  }
}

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
    GuardWorkPath([&] {
      if (WorkPathIn(ReadIn).endsWith("bad.txt"))
        throw EkqOperationNotPossible(QStringLiteral("Cannot handle Zoë"));
    });
  }
};

TEST_F(BuiltinTest, AnErrorOfAPathIsReportedAndThePathStaysInTheBatch) {
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_Raising>, "Raising");
  TPluginStoredLibInfo* raising = Builtin("Raising");
  Make({"bad.txt", "good.txt"});
  TBatchSettings settings = Settings({}, 1);
  settings.Combinations.append({QStringLiteral("*.txt"), raising, {}});
  settings.Combinations.append({QStringLiteral("*.txt"), Script, {}});
  Run(settings);

  EXPECT_EQ(Log(), QStringList{ReportedError(raising, Root + "bad.txt", "Cannot handle Zoë")});
  EXPECT_EQ(TScript::Get().Worked(), (QStringList{"bad.txt", "good.txt"}));
}

}  // namespace

namespace {

// A changed text goes back into UTF-8 only without an unpaired surrogate, wherever one stands:
// early, in a later run of eight units, or a pair across two runs.
TEST(WorkTextBytesTest, RefusesAnUnpairedSurrogateForUtf8) {
  const QString pair = QStringLiteral("\U0001F600");
  const QChar high = pair[0], low = pair[1];
  const QString before(16, u'a');
  TkqFileText read;
  read.Bytes = before.toUtf8();
  read.Text = before;
  for (const qsizetype at : {0, 5, 7, 8, 13, 15}) {
    for (const QString& insert : {QString(high), QString(low), pair}) {
      QString text = before;
      text.insert(at, insert);
      const bool valid = text.isValidUtf16();
      EXPECT_EQ(valid, insert == pair) << at;
      bool refused = false;
      try {
        EXPECT_EQ(WorkTextBytes("/w/a.txt", read, text), text.toUtf8());
      } catch (const EkqOperationNotPossible& E) {
        refused = E.Message().contains("cannot hold the new text");
      }
      EXPECT_EQ(refused, !valid) << at << " " << insert.size();
    }
  }
}

}  // namespace
