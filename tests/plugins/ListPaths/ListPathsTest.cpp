// Tests of the ListPaths built-in in real batches: separators, appending, sorting, write
// failures, defaults and checks of its settings. Fixture: BuiltinTest with the lister set up.

#include <QDir>
#include <QtEndian>
#include <memory>

#include "plugins/ListPaths/ListPaths.h"
#include "plugins/common/PluginTestSupport.h"
#include "testutil/FileSizeLimit.h"

namespace {

QByteArray Utf16(const QString& AText) {
  QByteArray bytes(AText.size() * 2, Qt::Uninitialized);
  qToLittleEndian<char16_t>(AText.utf16(), AText.size(), bytes.data());
  return bytes;
}

class ListPathsTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    Lister = Builtin("ListPaths");
    Output = Dir.filePath("out.txt");
  }

  // The stored settings: the chosen options, the output file and the separator.
  QList<QPair<QString, QByteArray>> Data(const QStringList& AOptions, const QString& AOutput,
                                         const QString& ASep) const {
    QByteArray select = Int32(int(AOptions.size()));
    for (const QString& option : AOptions) select += S8(option.toLatin1());
    const QByteArray edit =
        Int32(2) + S8("OUTPUT_FILE_PATH") + U8(AOutput) + S8("SEP_STR") + U8(ASep);
    return {{"SelectOptions", select}, {"EditOptions", edit}};
  }

  // A batch of one worker with a ListPaths combination per pattern.
  std::unique_ptr<TTestEngine> RunLister(const QStringList& APatterns, const QStringList& AOptions,
                                         const QString& ASep = QStringLiteral(",")) {
    TBatchSettings settings = Settings({}, 1);
    for (const QString& pattern : APatterns)
      settings.Combinations.append({pattern, Lister, Data(AOptions, Output, ASep)});
    return Run(settings);
  }

  TPluginStoredLibInfo* Lister = nullptr;
  QString Output;
};

TEST_F(ListPathsTest, WritesThePathsBetweenSeparatorsAsUtf16) {
  Make({"a.txt", "b.txt", "sub/Zoë.txt"});
  RunLister({"*.txt"}, {}, ", ");
  EXPECT_EQ(ReadBytes(Output),
            Utf16(Root + "a.txt, " + Root + "b.txt, " + Root + QStringLiteral("sub/Zoë.txt")));
  EXPECT_TRUE(Log().isEmpty());
}

TEST_F(ListPathsTest, AppendsToOldContentUnlessToldToClearIt) {
  Make({"a.txt", "b.txt"});
  WriteBytes(Output, "old");  // UTF-8 from elsewhere
  RunLister({"*.txt"}, {});
  const QString run = Root + "a.txt," + Root + "b.txt";
  EXPECT_EQ(ReadBytes(Output), Utf16("old," + run));
  RunLister({"*.txt"}, {});
  EXPECT_EQ(ReadBytes(Output), Utf16("old," + run + u',' + run));
  RunLister({"*.txt"}, {"CLEAR_OUTPUT_FILE_CONTENT"});
  EXPECT_EQ(ReadBytes(Output), Utf16(run));
}

// A file that holds a byte-order mark alone holds no text: the list is the run's entries alone,
// in UTF-16 without a mark, and reads back as such.
TEST_F(ListPathsTest, AnOutputFileOfAByteOrderMarkAloneHoldsTheNewListAlone) {
  Make({"a.txt", "b.txt"});
  for (const QByteArray& mark :
       {QByteArray("\xEF\xBB\xBF"), QByteArray("\xFF\xFE"), QByteArray("\xFE\xFF")}) {
    SCOPED_TRACE(mark.toHex().toStdString());
    WriteBytes(Output, mark);
    RunLister({"*.txt"}, {"WRITE_PATHS_RELATIVE"});
    EXPECT_EQ(ReadBytes(Output), Utf16("a.txt,b.txt"));
    RunLister({"*.txt"}, {"WRITE_PATHS_RELATIVE"});
    EXPECT_EQ(ReadBytes(Output), Utf16("a.txt,b.txt,a.txt,b.txt"));
  }
  EXPECT_TRUE(Log().isEmpty());
}

TEST_F(ListPathsTest, SortsRelativePathsFoldersFirstAndKeepsNamesThatDifferInCase) {
  Make({"a.txt", "B.txt", "b.txt", "sub/x.txt"});
  const QByteArray sorted = Utf16("sub/,sub/x.txt,a.txt,B.txt,b.txt");
  RunLister({"/", "*.*"}, {"WRITE_PATHS_RELATIVE", "WRITE_PATHS_SORTED"});
  EXPECT_EQ(ReadBytes(Output), sorted);
  RunLister({"/", "*.*"}, {"WRITE_PATHS_RELATIVE", "WRITE_PATHS_SORTED"});
  EXPECT_EQ(ReadBytes(Output), sorted);  // the second run's exact copies are dropped
}

TEST_F(ListPathsTest, SortsAFolderBeforeASiblingFileOfTheSameNameInAnyCase) {
  Make({"b.txt", "a.txt", "A/x.txt"});
  RunLister({"/", "*.txt"}, {"WRITE_PATHS_SORTED"});
  EXPECT_EQ(ReadBytes(Output),
            Utf16(Root + "A/," + Root + "A/x.txt," + Root + "a.txt," + Root + "b.txt"));
}

TEST_F(ListPathsTest, APathHoldingTheSeparatorIsReportedAndLeavesTheListUnsorted) {
  Make({"a;1.txt", "b/x.txt"});
  RunLister({"*.txt"}, {"WRITE_PATHS_RELATIVE", "WRITE_PATHS_SORTED"}, ";");
  EXPECT_EQ(ReadBytes(Output), Utf16("a;1.txt;b/x.txt"));
  EXPECT_EQ(Log(), QStringList{ReportedError(Lister, Root + "a;1.txt",
                                             "The path contained the separator string: \";\". "
                                             "This means sorting can not be done")});
}

// An entry an earlier run or combination wrote that holds the separator looks like two: the
// list is left as it is, unsorted, and reported for the file itself.
TEST_F(ListPathsTest, AnEarlierEntryHoldingTheSeparatorLeavesTheListUnsorted) {
  Make({"b.txt", "z,a.txt", "sub/k.txt"});
  const QStringList listAll = {"CLEAR_OUTPUT_FILE_CONTENT", "WRITE_PATHS_RELATIVE"};
  const QStringList sortFolders = {"WRITE_PATHS_RELATIVE", "WRITE_PATHS_SORTED"};
  const QString error =
      "An entry written before this run contains the separator string: \",\". "
      "This means sorting can not be done";

  RunLister({"*.*"}, listAll);
  const QByteArray listed = ReadBytes(Output);
  ASSERT_EQ(listed.size(), Utf16("b.txt,z,a.txt,sub/k.txt").size());
  std::unique_ptr<TTestEngine> engine = RunLister({"/"}, sortFolders);
  EXPECT_EQ(ReadBytes(Output), listed + Utf16(",sub/"));
  EXPECT_EQ(Log(), QStringList{ReportedError(Lister, Output, error)});
  EXPECT_EQ(engine->PathsFailed(), 1u);

  TBatchSettings settings = Settings({}, 1);
  settings.Combinations.append({"*.*", Lister, Data(listAll, Output, ",")});
  settings.Combinations.append({"/", Lister, Data(sortFolders, Output, ",")});
  engine.reset();
  engine = Run(settings);
  EXPECT_EQ(ReadBytes(Output), listed + Utf16(",sub/"));
  EXPECT_EQ(Log(), QStringList(2, ReportedError(Lister, Output, error)));
  EXPECT_EQ(engine->PathsFailed(), 1u);
}

// However often an earlier entry holds the separator, in a file's name or a folder's, it is found
// and the list stays as it is, whether it holds full or relative paths; a list whose earlier
// entries hold none is sorted, also where their text joined again only begins a name.
TEST_F(ListPathsTest, AnEarlierEntryIsFoundHoweverOftenItHoldsTheSeparator) {
  struct Case {
    QStringList Names;   // beside b.txt and k.log
    QStringList Sorted;  // the list left sorted; empty: an earlier entry holds the separator
  };
  const Case cases[] = {
      {{"a b.txt"}, {}},
      {{"a b c d e f g h.txt"}, {}},
      {{"a b c d e f g h i.txt"}, {}},
      {{"1 2 3 4 5 6 7 8 9 10 11 12.txt"}, {}},
      {{"x y/p q r s t u v w.txt"}, {}},
      {{"a.txt", "B x.txt"}, {}},  // "B x.txt" comes after "a.txt" only when case is ignored
      {{"plain.txt"}, {"b.txt", "k.log", "plain.txt"}},
      {{"a.txt", "a.txt b.txt.bak"}, {"a.txt", "b.txt", "k.log"}},
  };
  const QString error =
      "An entry written before this run contains the separator string: \" \". "
      "This means sorting can not be done";
  for (const bool relative : {true, false}) {
    QStringList listTexts = {"CLEAR_OUTPUT_FILE_CONTENT"};
    QStringList sortLogs = {"WRITE_PATHS_SORTED"};
    if (relative) {
      listTexts << "WRITE_PATHS_RELATIVE";
      sortLogs << "WRITE_PATHS_RELATIVE";
    }
    const QString prefix = relative ? QString() : Root;
    for (const Case& c : cases) {
      SCOPED_TRACE((c.Names.join(" | ") + (relative ? " (relative)" : " (full)")).toStdString());
      ASSERT_TRUE(QDir(Root).removeRecursively());
      Make(QStringList{"b.txt", "k.log"} + c.Names);
      RunLister({"*.txt"}, listTexts, " ");
      const QByteArray listed = ReadBytes(Output);
      const qsizetype logged = Log().size();
      const std::unique_ptr<TTestEngine> engine = RunLister({"*.log"}, sortLogs, " ");
      if (c.Sorted.isEmpty()) {
        EXPECT_EQ(ReadBytes(Output), listed + Utf16(" " + prefix + "k.log"));
        EXPECT_EQ(Log().sliced(logged), QStringList{ReportedError(Lister, Output, error)});
        EXPECT_EQ(engine->PathsFailed(), 1u);
      } else {
        QStringList sorted;
        for (const QString& name : c.Sorted) sorted << prefix + name;
        EXPECT_EQ(ReadBytes(Output), Utf16(sorted.join(u' ')));
        EXPECT_EQ(Log().size(), logged);
        EXPECT_EQ(engine->PathsFailed(), 0u);
      }
    }
  }
}

// The path lister on a disk that is full during one phase of its run.
enum class TFullDisk { Never, WhenPrepared, AtTheEnd };
TFullDisk FullDisk = TFullDisk::Never;

class TPluginInternal_ListPathsOnAFullDisk : public TPluginInternal_ListPaths {
 public:
  void PluginSetupWorkStartDone() override {
    const std::unique_ptr<TFileSizeLimit> full = Full(TFullDisk::WhenPrepared);
    TPluginInternal_ListPaths::PluginSetupWorkStartDone();
  }
  void PluginSetupWorkEnd() override {
    const std::unique_ptr<TFileSizeLimit> full = Full(TFullDisk::AtTheEnd);
    TPluginInternal_ListPaths::PluginSetupWorkEnd();
  }

 private:
  static std::unique_ptr<TFileSizeLimit> Full(TFullDisk AWhen) {
    return FullDisk == AWhen ? std::make_unique<TFileSizeLimit>(0) : nullptr;
  }
};

struct FullDiskCase {
  TFullDisk When;
  QStringList Options;
  const char* ListAfter;  // the list the run leaves, after the earlier content "old,"
};

const char* FullDiskName(const FullDiskCase& ACase) {
  return ACase.When == TFullDisk::AtTheEnd ? "AtTheEnd" : "WhenPrepared";
}

void PrintTo(const FullDiskCase& ACase, std::ostream* AOut) {
  *AOut << FullDiskName(ACase);
}

class ListPathsFullDiskTest : public ListPathsTest,
                              public testing::WithParamInterface<FullDiskCase> {};

// A save that fails (ending the earlier content with a separator, or the final save that removes
// the last separator and sorts) is reported for the list, which counts as a failed path.
TEST_P(ListPathsFullDiskTest, AListThatCannotBeSavedIsReported) {
  const FullDiskCase& c = GetParam();
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_ListPathsOnAFullDisk>,
                              QStringLiteral("ListPathsOnAFullDisk"));
  Lister = Builtin("ListPathsOnAFullDisk");
  Make({"b.txt", "a.txt"});
  WriteBytes(Output, Utf16("old,"));
  FullDisk = c.When;
  const std::unique_ptr<TTestEngine> engine = RunLister({"*.txt"}, c.Options);
  FullDisk = TFullDisk::Never;
  EXPECT_EQ(ReadBytes(Output), Utf16(c.ListAfter));
  EXPECT_EQ(Log(),
            QStringList{ReportedError(Lister, Output, "Could not write \"" + Output + "\".")});
  EXPECT_EQ(engine->PathsFailed(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, ListPathsFullDiskTest,
    testing::Values(FullDiskCase{TFullDisk::AtTheEnd,
                                 {"WRITE_PATHS_RELATIVE", "WRITE_PATHS_SORTED"},
                                 "old,,a.txt,b.txt,"},
                    FullDiskCase{
                        TFullDisk::WhenPrepared, {"WRITE_PATHS_RELATIVE"}, "old,a.txt,b.txt"}),
    [](const testing::TestParamInfo<FullDiskCase>& AInfo) { return FullDiskName(AInfo.param); });

TEST_F(ListPathsTest, AnOutputFileThatCannotBeWrittenIsReportedForEachPath) {
  Make({"a.txt", "b.txt"});
  Output = Dir.filePath("no/such/out.txt");
  RunLister({"*.txt"}, {"CLEAR_OUTPUT_FILE_CONTENT"});
  EXPECT_FALSE(QFile::exists(Output));
  const QString error = "Cannot open file \"" + Output + "\". No such file or directory";
  EXPECT_EQ(Log(), (QStringList{ReportedError(Lister, Root + "a.txt", error),
                                ReportedError(Lister, Root + "b.txt", error)}));
}

// In the work folder the list is written through the sealed root: a link there is never
// appended through; clearing replaces it by the list.
TEST_F(ListPathsTest, AnOutputLinkInTheWorkFolderIsNeverWrittenThrough) {
  Make({"a.txt", "b.txt"});
  const QString outside = Dir.filePath("outside.txt");
  WriteBytes(outside, "kept");
  Output = Root + "list.txt";
  ASSERT_TRUE(QFile::link(outside, Output));
  RunLister({"*.txt"}, {});
  EXPECT_EQ(ReadBytes(outside), "kept");
  EXPECT_EQ(Log().filter("it is or passes a symbolic link").size(), 2)
      << Log().join('\n').toStdString();

  RunLister({"*.txt"}, {"CLEAR_OUTPUT_FILE_CONTENT", "WRITE_PATHS_RELATIVE"});
  EXPECT_EQ(ReadBytes(outside), "kept");
  EXPECT_EQ(ReadBytes(Output), Utf16("a.txt,b.txt"));
}

TEST_F(ListPathsTest, ByDefaultWritesCommaSeparatedFullPathsToItsOwnFolder) {
  Make({"a.txt", "b.txt"});
  const QString folder = kqAppDirModules + "Internal/ListPaths/";
  ASSERT_TRUE(QDir().mkpath(folder));
  TBatchSettings settings = Settings({}, 1);
  settings.Combinations.append({QStringLiteral("*.txt"), Lister, {}});
  Run(settings);
  EXPECT_EQ(ReadBytes(folder + "default.txt"), Utf16(Root + "a.txt," + Root + "b.txt"));
}

QStringList ListPathsVerifyErrors;

void KeepVerifyError(const char* ATextBoxID, const char16_t* AErrorMsg, const char16_t* AAdvice) {
  ListPathsVerifyErrors << QStringLiteral("%1|%2|%3")
                               .arg(QString::fromLatin1(ATextBoxID), QString::fromUtf16(AErrorMsg),
                                    QString::fromUtf16(AAdvice));
}

TEST_F(ListPathsTest, RefusesAMissingOutputFileUnlessItIsTheDefault) {
  WriteBytes(Output, "");
  Lister->LoadPlugin();
  Lister->SP_SetupEdit();
  ListPathsVerifyErrors.clear();
  const QString missing = Dir.filePath("missing.txt");
  for (const QString& value : {missing, Output, Lister->PluginPath() + "default.txt"})
    Lister->NP_VerifyPropTextBoxValue("EditOptions", "OUTPUT_FILE_PATH", value, KeepVerifyError);
  Lister->NP_VerifyPropTextBoxValue("EditOptions", "SEP_STR", missing, KeepVerifyError);
  Lister->UnloadPlugin();
  EXPECT_EQ(ListPathsVerifyErrors,
            QStringList{"OUTPUT_FILE_PATH|File path: \"" + missing + "\" does not exist.|"});
}

}  // namespace
