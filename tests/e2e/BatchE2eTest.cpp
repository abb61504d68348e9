// End-to-end tests of batches: the real program runs a project on a small tree and leaves its
// batch log, work folder and path list. Fixture: E2eTest, a temporary home folder.

#include <QRegularExpression>

#include "E2eSupport.h"
#include "testutil/LiteralBytes.h"

namespace {

QByteArray Utf16(const QString& AText) {
  QByteArray bytes(AText.size() * 2, Qt::Uninitialized);
  qToLittleEndian<char16_t>(AText.utf16(), AText.size(), bytes.data());
  return bytes;
}

// A small tree with temporary files at two levels.
const QStringList kInputTree = {"a.txt", "b.tmp", "sub/c.txt", "sub/d.tmp", "sub/deep/e.log"};

class BatchE2eTest : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    for (const QString& path : kInputTree) WriteTree(Input(), path, path.toUtf8());
    WriteTree(Work(), "stale.txt", "left from an earlier batch");
  }

  QString Input() const { return Data("temp/input/"); }
  QString Work() const { return Data("temp/work/"); }
  QString PathList() const { return HomePath() + "paths.txt"; }

  // The deleter on "*.tmp", then the path lister on "*.*" writing relative, sorted paths
  // separated by "|" into PathList(); one worker.
  QString WriteBatchProject(const QString& AName) const {
    const QByteArray options = Int32(3) + S8("CLEAR_OUTPUT_FILE_CONTENT") +
                               S8("WRITE_PATHS_RELATIVE") + S8("WRITE_PATHS_SORTED");
    const QByteArray edits =
        Int32(2) + S8("OUTPUT_FILE_PATH") + U8(PathList()) + S8("SEP_STR") + U8("|");
    const QByteArray conf =
        Hex(CombinationList({Combination("*.tmp", "kestrune_DeleteFiles"),
                             Combination("*.*", "kestrune_ListPaths",
                                         {{"SelectOptions", options}, {"EditOptions", edits}})}));
    return WriteProject(AName,
                        "InputDirPath=?($AppDirData)?temp/input/\r\n"
                        "WorkDirPath=?($AppDirData)?temp/work/\r\n"
                        "OnlyCopyHandledPaths=0\r\nDeleteWorkDirFiles=1\r\nInputDirIsWorkDir=0\r\n"
                        "IncludeSubDirs=1\r\nModulesConf=" +
                            conf + "\r\n");
  }

  // The entries of a batch log: the text of each, after its "--date time--" and "Message: "
  // lines and before the line end that follows it and the empty line; the dates are checked on
  // the way.
  static QStringList Entries(const QString& ALogPath) {
    const QString text = QString::fromUtf8(ReadBytes(ALogPath));
    static const QRegularExpression head(
        QStringLiteral("--\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}--\r\nMessage: \r\n"));
    QStringList entries = text.split(head);
    EXPECT_TRUE(entries.value(0).isEmpty()) << "text before the first entry";
    entries.removeFirst();
    for (QString& entry : entries) {
      EXPECT_TRUE(entry.endsWith("\r\n\r\n")) << entry.toStdString();
      entry.chop(4);
    }
    return entries;
  }

  static QString DeletedEntry(const QString& APath) {
    return QStringLiteral(
               "  Events(s) occurred. All further batching on this \"path\" has been halted.\r\n"
               "  Input path was \"%1\".\r\n"
               "  Plugin \"DeleteFiles\" (kestrune_DeleteFiles) reported following:\r\n"
               "    * \"WorkPathNameOut\" is empty (\"\"). This indicates that the path has "
               "been deleted purposely by the plugin.\r\n"
               "    * \"AdvisePathBatchStop\".\r\n")
        .arg(APath);
  }
};

TEST_F(BatchE2eTest, RunsTheProjectAndWritesTheBatchLogWorkFolderAndPathList) {
  const QString project = WriteBatchProject("e2e.tvx");
  const RunResult result = Run({":" + project, "-hide"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output.data() << ProgramLog().toStdString();

  const QStringList logs = BatchLogs();
  ASSERT_EQ(logs.size(), 1);
  EXPECT_TRUE(QRegularExpression("^\\d{8}_\\d{9}_e2e\\.log$").match(logs[0]).hasMatch())
      << logs[0].toStdString();
  const QStringList entries = Entries(Data("logs/batches/") + logs[0]);
  ASSERT_EQ(entries.size(), 4) << entries.join("|").toStdString();
  EXPECT_EQ(entries[0], "  Batch started.\r\n");
  EXPECT_EQ(entries[1], DeletedEntry(Work() + "b.tmp"));
  EXPECT_EQ(entries[2], DeletedEntry(Work() + "sub/d.tmp"));
  // Runs of a plug-in over a path: the two deleted files were also counted for the list.
  static const QRegularExpression summary(
      QStringLiteral("^  Batch ended\\.\r\n  Batch time used was [^\r\n]*\r\n"
                     "  Batch Paths to do \\(estimated\\): 7\\.\r\n  Batch items done: 5\\.\r\n$"));
  EXPECT_TRUE(summary.match(entries[3]).hasMatch()) << entries[3].toStdString();

  EXPECT_EQ(Tree(Work()),
            QStringList({"a.txt", "sub/", "sub/c.txt", "sub/deep/", "sub/deep/e.log"}));
  EXPECT_EQ(Tree(Input()).size(), 7);  // the input stays as it was
  const QByteArray list = ReadBytes(PathList());
  EXPECT_EQ(
      QString::fromUtf16(reinterpret_cast<const char16_t*>(list.constData()), list.size() / 2),
      "sub/c.txt|sub/deep/e.log|a.txt");

  EXPECT_TRUE(QFileInfo(Data("config/options.ini")).isFile());
  EXPECT_EQ(ReadBytes(Data("config/options.~ini")), ReadBytes(Data("config/options.ini")));
  EXPECT_TRUE(ReadBytes(Data("config/options.ini")).contains("BatchLogCount=40"));
  // Property values never reach the program log.
  EXPECT_FALSE(ProgramLog().contains(PathList()));
}

TEST_F(BatchE2eTest, TheTextReplacerAppliesTheGridsOfItsStoredCombination) {
  WriteTree(Input(), "sub/grüße.txt", "Grüße/x TXT");
  const QByteArray conf = Hex(CombinationList(
      {Combination("*.txt", "kestrune_TextReplacer",
                   {{"Simple", GridPersisted({"CASE_SENSITIVE", "MATCH", "REPLACE"},
                                             {{"False", "txt", "text"}})},
                    {"Regex", GridPersisted({"MODIFIERS", "MATCH", "REPLACE"},
                                            {{"", R"((\w+)/(\w+))", R"(\2 in \1)"}})}})}));
  const QString project =
      WriteProject("replace.tvx",
                   "InputDirPath=?($AppDirData)?temp/input/\r\nWorkDirPath=?($AppDirData)?temp/"
                   "work/\r\nDeleteWorkDirFiles=1\r\nIncludeSubDirs=4\r\nModulesConf=" +
                       conf + "\r\n");
  const RunResult result = Run({":" + project, "-hide"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output.data() << ProgramLog().toStdString();

  EXPECT_EQ(ReadBytes(Work() + "a.txt"), "a.text");
  EXPECT_EQ(ReadBytes(Work() + "sub/c.txt"), "c in sub.text");
  EXPECT_EQ(ReadBytes(Work() + "sub/grüße.txt"), "Grüßx in e text");
  EXPECT_EQ(ReadBytes(Input() + "a.txt"), "a.txt");  // the input stays as it was
  const QStringList logs = BatchLogs();
  ASSERT_EQ(logs.size(), 1);
  const QString log = QString::fromUtf8(ReadBytes(Data("logs/batches/") + logs[0]));
  EXPECT_FALSE(log.contains("Error message")) << log.toStdString();
  EXPECT_TRUE(log.contains("  Batch items done: 3.\r\n")) << log.toStdString();
}

// A file property's text goes to a new file of the data folder's temp folder, the only one the
// batch deletes: a user's file under such a name is neither read nor changed nor deleted.
TEST_F(BatchE2eTest, AUsersFileUnderAPropertyFilesNameSurvivesTheBatch) {
  const QByteArray mine = "[EscapeSequenceSupport]\r\nEnableSimpleReplace=no\r\n";
  WriteTree(Data("temp/"), "prop1.val", mine);
  const QString project = WriteFoldersProject(
      "prop.tvx",
      {Combination("a.txt", "kestrune_TextReplacer",
                   {{"Simple", GridPersisted({"CASE_SENSITIVE", "MATCH", "REPLACE"},
                                             {{"False", ".", R"(\t)"}})},
                    {"General", U8("[EscapeSequenceSupport]\r\nEnableSimpleReplace=yes\r\n")}})},
      {}, true);
  const RunResult result = Run({":" + project, "-hide"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output.data() << ProgramLog().toStdString();

  EXPECT_EQ(ReadBytes(Work() + "a.txt"), "a\ttxt");  // the batch's own text was read
  EXPECT_EQ(ReadBytes(Data("temp/prop1.val")), mine);
  EXPECT_FALSE(QFileInfo::exists(Data("temp/prop2.val")));
}

// ASCII data with separators and no NUL, 8-bit text with a stray NUL or NUL padding, a UTF-8
// signature before a NUL, and UTF-16 text without a signature: each file is read in one encoding
// whether plain rows alone work on its bytes or a regular-expression row on its text. The ".txt"
// files get alice -> carol and W -> X, the ".dat" files a -> bb, the ".log" files (UTF-16 joined
// by punctuation, 8-bit with a NUL after its last line break or after a tab) ; -> "; ",
// bob -> ann, 東京 -> 京都, total -> sum, Bob -> Ann and ok -> no.
TEST_F(BatchE2eTest, TheTextReplacerReadsAFileInOneEncodingWhicheverRowsAreSet) {
  struct File {
    QString Name;
    QByteArray Before, After;
  };
  const QList<File> files = {
      {"separators.txt", Bytes("bob\037alice\036"), Bytes("bob\037carol\036")},
      {"nul.txt", Bytes("alice\0ok"), Bytes("carol\0ok")},
      {"padded.txt", Bytes("alice\0\0\0\0\0"), Bytes("carol\0\0\0\0\0")},
      {"utf-8-nul.txt", QStringLiteral("Grüße alice").toUtf8() + '\0',
       QStringLiteral("Grüße carol").toUtf8() + '\0'},
      // EF BB BF ... 0A 00 reads as UTF-16 text too.
      {"signature-nul.txt",
       Bytes("\xEF\xBB\xBF"
             "alice\n\0"),
       Bytes("\xEF\xBB\xBF"
             "carol\n\0")},
      {"utf-16.txt", Utf16(QStringLiteral("alice 丁字路口。")),
       Utf16(QStringLiteral("carol 丁字路口。"))},
      {"nul.dat", Bytes("xya\0bc"), Bytes("xybb\0bc")},
      {"utf-16.dat", Utf16(QStringLiteral("ab cd")), Utf16(QStringLiteral("bbb cd"))},
      {"kana.log", Utf16(QStringLiteral("ねこ;いぬ")), Utf16(QStringLiteral("ねこ; いぬ"))},
      {"cjk.log", Utf16(QStringLiteral("北京，bob，上海")),
       Utf16(QStringLiteral("北京，ann，上海"))},
      {"tokyo.log", Utf16(QStringLiteral("東京,上海")), Utf16(QStringLiteral("京都,上海"))},
      {"cp1252.log", Bytes("w\0orld-1\2262\t\0\223ok\224"), Bytes("w\0orld-1\2262\t\0\223no\224")},
      {"total.log", Bytes("total 12\n\0"), Bytes("sum 12\n\0")},
      {"name.log", Bytes("name: Bob\r\n\0"), Bytes("name: Ann\r\n\0")}};
  const QStringList simpleColumns = {"CASE_SENSITIVE", "MATCH", "REPLACE"};
  const QByteArray names =
      GridPersisted(simpleColumns, {{"True", "alice", "carol"}, {"True", "W", "X"}});
  const QByteArray letters = GridPersisted(simpleColumns, {{"True", "a", "bb"}});
  const QByteArray words = GridPersisted(simpleColumns, {{"True", ";", "; "},
                                                         {"True", "bob", "ann"},
                                                         {"True", "東京", "京都"},
                                                         {"True", "ok", "no"},
                                                         {"True", "total", "sum"},
                                                         {"True", "Bob", "Ann"}});
  const QByteArray regex = GridPersisted({"MODIFIERS", "MATCH", "REPLACE"}, {{"", "(?!)", ""}});
  for (const File& file : files) WriteTree(Input(), "text/" + file.Name, file.Before);
  for (const bool withRegex : {false, true}) {
    const auto replacer = [&](const char* AFilter, const QByteArray& ASimple) {
      QList<QPair<QString, QByteArray>> props = {{"Simple", ASimple}};
      if (withRegex) props.append({"Regex", regex});
      return Combination(AFilter, "kestrune_TextReplacer", props);
    };
    const QString project = WriteFoldersProject(
        "one-rule.tvx",
        {replacer("*.txt", names), replacer("*.dat", letters), replacer("*.log", words)}, {}, true);
    const RunResult result = Run({":" + project, "-hide"});
    ASSERT_EQ(result.ExitCode, 0) << result.Output.data() << ProgramLog().toStdString();
    SCOPED_TRACE(withRegex ? "with a regular-expression row" : "plain rows alone");
    for (const File& file : files)
      EXPECT_EQ(ReadBytes(Work() + "text/" + file.Name), file.After) << file.Name.toStdString();
  }
}

// Short UTF-16 lines without a signature whose bytes but the line break's NULs are ASCII.
TEST_F(BatchE2eTest, TheTextReplacerReplacesInShortUtf16LinesWithoutAMark) {
  WriteTree(Input(), "text/cjk.txt", Utf16(QStringLiteral("你好\r\n")));
  WriteTree(Input(), "text/kana.txt", Utf16(QStringLiteral("すし\n")));
  const QByteArray simple = GridPersisted({"CASE_SENSITIVE", "MATCH", "REPLACE"},
                                          {{"True", "你好", "再见"}, {"True", "すし", "ねこ"}});
  const QString project = WriteFoldersProject(
      "short.tvx", {Combination("*.txt", "kestrune_TextReplacer", {{"Simple", simple}})}, {}, true);
  const RunResult result = Run({":" + project, "-hide"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output.data() << ProgramLog().toStdString();
  EXPECT_EQ(ReadBytes(Work() + "text/cjk.txt"), Utf16(QStringLiteral("再见\r\n")));
  EXPECT_EQ(ReadBytes(Work() + "text/kana.txt"), Utf16(QStringLiteral("ねこ\n")));
}

// The path lister's list of kana names, read back at its next run to be added to, stays the
// list it wrote.
TEST_F(BatchE2eTest, ThePathListerReadsItsOwnListOfKanaNamesBack) {
  for (const QString& name : QStringList{"すし", "いぬ", "ねこ"}) WriteTree(Input(), name, "x");
  const QByteArray options = Int32(2) + S8("WRITE_PATHS_RELATIVE") + S8("WRITE_PATHS_SORTED");
  const QByteArray edits =
      Int32(2) + S8("OUTPUT_FILE_PATH") + U8(PathList()) + S8("SEP_STR") + U8("\n");
  const QString project =
      WriteFoldersProject("kana.tvx",
                          {Combination("*.", "kestrune_ListPaths",
                                       {{"SelectOptions", options}, {"EditOptions", edits}})},
                          {}, true);
  for (const int run : {1, 2}) {
    SCOPED_TRACE(run);
    const RunResult result = Run({":" + project, "-hide"});
    ASSERT_EQ(result.ExitCode, 0) << result.Output.data() << BatchLog().toStdString();
    EXPECT_EQ(ReadBytes(PathList()), Utf16(QStringLiteral("いぬ\nすし\nねこ")));
  }
}

// A path lister run with sorting on, twice over a folder holding a file whose name holds the
// separator nine times: the first run is told by the path, the second by the entry the first one
// wrote; both leave the list unsorted and end with status 6.
TEST_F(BatchE2eTest, ThePathListerFindsAnEarlierEntryHoweverOftenItHoldsTheSeparator) {
  const QString name = "a b c d e f g h i j.txt";
  WriteTree(Input(), name, "x");
  const QByteArray options = Int32(2) + S8("WRITE_PATHS_RELATIVE") + S8("WRITE_PATHS_SORTED");
  const QByteArray edits =
      Int32(2) + S8("OUTPUT_FILE_PATH") + U8(PathList()) + S8("SEP_STR") + U8(" ");
  const auto run = [&](const QString& APattern) {
    const QString project =
        WriteFoldersProject("sorted.tvx",
                            {Combination(APattern, "kestrune_ListPaths",
                                         {{"SelectOptions", options}, {"EditOptions", edits}})},
                            {}, true);
    return Run({":" + project, "-hide"});
  };
  const QString list = name + " a.txt sub/c.txt";
  RunResult result = run("*.txt");
  ASSERT_EQ(result.ExitCode, 6) << result.Output.data() << BatchLog().toStdString();
  EXPECT_EQ(ReadBytes(PathList()), Utf16(list));
  result = run("*.log");
  EXPECT_EQ(result.ExitCode, 6) << result.Output.data() << BatchLog().toStdString();
  EXPECT_EQ(ReadBytes(PathList()), Utf16(list + " sub/deep/e.log"));
  EXPECT_TRUE(
      BatchLog().contains("An entry written before this run contains the separator "
                          "string: \" \". This means sorting can not be done"))
      << BatchLog().toStdString();
}

// A stored pattern holding NUL once crashed the MIME lookup of its description.
TEST_F(BatchE2eTest, APatternHoldingControlCharactersIsDroppedAndTheBatchRuns) {
  const QByteArray damaged =
      S8(QByteArray("*\0\0\0.d", 6)) + '\x01' + U8("kestrune_DeleteFiles") + Int32(0);
  const QByteArray conf =
      Hex(CombinationList({damaged, Combination("*.tmp", "kestrune_DeleteFiles")}));
  const QString project = WriteProject(
      "nul.tvx",
      "InputDirPath=?($AppDirData)?temp/input/\r\nWorkDirPath=?($AppDirData)?temp/work/"
      "\r\nOnlyCopyHandledPaths=0\r\nDeleteWorkDirFiles=1\r\nIncludeSubDirs=1\r\nModulesConf=" +
          conf + "\r\n");
  const RunResult result = Run({":" + project, "-hide"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output.data() << ProgramLog().toStdString();
  EXPECT_TRUE(ProgramLog().contains("holding control characters"));
  EXPECT_EQ(Tree(Work()),
            QStringList({"a.txt", "sub/", "sub/c.txt", "sub/deep/", "sub/deep/e.log"}));
}

// Choices counted beyond the stored data: the engine cannot push the settings and fails.
TEST_F(BatchE2eTest, PropertyDataThatCannotBeReadFailsTheBatchAndTheProgram) {
  const QByteArray conf = Hex(CombinationList(
      {Combination("*.*", "kestrune_ListPaths", {{"SelectOptions", Int32(1000)}})}));
  const QString project =
      WriteProject("unreadable.tvx",
                   "InputDirPath=?($AppDirData)?temp/input/\r\nWorkDirPath=?($AppDirData)?"
                   "temp/work/\r\nIncludeSubDirs=1\r\nModulesConf=" +
                       conf + "\r\n");
  const RunResult result = Run({":" + project, "-hide"});
  EXPECT_NE(result.ExitCode, 0) << result.Output.data();
  const QStringList logs = BatchLogs();
  ASSERT_EQ(logs.size(), 1);
  const QString log = QString::fromUtf8(ReadBytes(Data("logs/batches/") + logs[0]));
  EXPECT_TRUE(log.contains("  Error occurred. The batch has been halted.\r\n"))
      << log.toStdString();
  EXPECT_TRUE(log.contains("  Batch items done: 0.\r\n")) << log.toStdString();
  EXPECT_TRUE(ProgramLog().contains("Sender Class Name: TBatchEngine"))
      << ProgramLog().toStdString();
}

// The example C plug-in ships in the build's program folder, built for the program's word size.
TEST_F(BatchE2eTest, TheExamplePluginWorksInABatch) {
  const QString project =
      WriteProject("example.tvx",
                   "InputDirPath=?($AppDirData)?temp/input/\r\nWorkDirPath=?($AppDirData)?"
                   "temp/work/\r\nIncludeSubDirs=1\r\nModulesConf=" +
                       Hex(CombinationList({Combination("*.*", "brindle_example_noop")})) + "\r\n");
  WriteTree(Input(), "sub/error.txt", "");
  const RunResult result = Run({":" + project, "-hide"});
  // The plug-in's report for error.txt makes the run end with "a path failed".
  ASSERT_EQ(result.ExitCode, 6) << result.Output.data() << ProgramLog().toStdString();
  const QStringList logs = BatchLogs();
  ASSERT_EQ(logs.size(), 1);
  const QString log = QString::fromUtf8(ReadBytes(Data("logs/batches/") + logs[0]));
  EXPECT_EQ(log.count("The example plug-in reports every error.txt."), 1) << log.toStdString();
  EXPECT_TRUE(log.contains(Work() + "sub/error.txt")) << log.toStdString();
  EXPECT_TRUE(log.contains("  Batch items done: 6.\r\n")) << log.toStdString();
}

TEST_F(BatchE2eTest, OldBatchLogsArePrunedToTheConfiguredCount) {
  WriteTree(Data("config/"), "options.ini", "[ProgramOptions.Logging]\r\nBatchLogCount=2\r\n");
  for (const char* old :
       {"20000101_000000000_a.log", "20000102_000000000_b.log", "20000103_000000000_c.log"})
    WriteTree(Data("logs/batches/"), old, "old");
  ASSERT_EQ(Run({":" + WriteBatchProject("prune.tvx"), "-hide"}).ExitCode, 0);
  const QStringList logs = BatchLogs();
  ASSERT_EQ(logs.size(), 2);
  EXPECT_EQ(logs[0], "20000103_000000000_c.log");
  EXPECT_TRUE(logs[1].endsWith("_prune.log"));
}

TEST_F(BatchE2eTest, TheLastColonParameterNamingAProjectWins) {
  const QString first = WriteBatchProject("first.tvx");
  const QString second = WriteBatchProject("second.tvx");
  const RunResult result = Run({":" + first, ":" + second, ":" + HomePath() + "none.tvx", "-hide"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output.data();
  const QStringList logs = BatchLogs();
  ASSERT_EQ(logs.size(), 1);
  EXPECT_TRUE(logs[0].endsWith("_second.log"));
}

TEST_F(BatchE2eTest, FoldersOutsideTheSafePlacesFailTheChecks) {
  const QString outside = HomePath() + "outside/";
  WriteTree(outside, "keep.txt", "keep");
  const QString project =
      WriteProject("unsafe.tvx", "InputDirPath=?($AppDirData)?temp/input/\r\nWorkDirPath=" +
                                     (Work() + "../../../../../outside/").toUtf8() +
                                     "\r\nModulesConf=00000000\r\n");
  const RunResult result = Run({":" + project, "-hide"});
  EXPECT_NE(result.ExitCode, 0);
  EXPECT_TRUE(ProgramLog().contains("the Work Directory has to be within \"" + Work() + "\""))
      << ProgramLog().toStdString();
  EXPECT_TRUE(BatchLogs().isEmpty());
  EXPECT_EQ(Tree(outside), QStringList({"keep.txt"}));
}

}  // namespace

namespace {

// The demo project and its samples, as the build ships them.
TEST_F(E2eTest, TheShippedDemoProjectRuns) {
  const QString program = QFileInfo(BrindleExe()).path() + u'/';
  const QString samples = program + "demos/samples/";
  for (const QString& path : Tree(samples))
    if (!path.endsWith(u'/')) WriteTree(Data("temp/input/"), path, ReadBytes(samples + path));
  const RunResult result = Run({":" + program + "demos/Demo.tvx", "-hide"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output.data() << ProgramLog().toStdString();
  const QStringList logs = BatchLogs();
  ASSERT_EQ(logs.size(), 1);
  EXPECT_TRUE(logs[0].endsWith("_Demo.log"));
  const QString log = QString::fromUtf8(ReadBytes(Data("logs/batches/") + logs[0]));
  // Three deletions and six files listed are foreseen; the deleted files are not listed.
  EXPECT_TRUE(log.contains("  Batch Paths to do (estimated): 9.\r\n  Batch items done: 6.\r\n"))
      << log.toStdString();
  EXPECT_FALSE(log.contains("Error message")) << log.toStdString();
  const QStringList work = Tree(Data("temp/work/"));
  EXPECT_TRUE(work.contains("docs/report.txt"));
  EXPECT_FALSE(work.contains("docs/draft.tmp"));
}

}  // namespace
