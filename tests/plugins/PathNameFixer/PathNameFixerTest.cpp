// Tests of the PathNameFixer built-in: a table of renames through a fake host, the names it
// refuses, and numbering in real batches. Fixture: BuiltinTest with the fixer set up.

#include <QRegularExpression>
#include <QSet>

#include "batch/PluginHostCallbacks.h"
#include "plugins/common/FakeHost.h"
#include "testutil/CaseName.h"

namespace {

using CaseNames::PrintTo;

// Tests of the path-name fixer: a table of renames worked one path at a time through a fake host,
// the renames it refuses and reports, and numbering in real batches with one worker and with
// eight. Fix builds a NameAlterations grid from rule rows, has the host work one path below Root
// and returns the path handed on relative to Root. Each test makes entries with Make and then
// compares Tree(Root) and Log(). The columns give each rule row's six fields in order, so rows
// below are read by index: 4 is MATCH and 5 is REPLACE.
const QStringList kNameAlterationColumns = {
    "CASE_SENSITIVE", "INCLUDE_EXTENSION", "ADD_INCREMENT", "CHANGE_CASE", "MATCH", "REPLACE"};

// BuiltinTest supplies Root, Dir, Make, Tree, Log and batch runs; this fixture adds the fixer's
// stored library info.
class PathNameFixerTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    // Fix and the batch tests both hand this same library info on, to the fake host and to each
    // combination.
    Fixer = Builtin("PathNameFixer");
  }

  // The fixer's work on ARelPath with the rule rows ARules; returns the path handed on,
  // relative to the root.
  QString Fix(const QList<QStringList>& ARules, const QString& ARelPath) {
    // The grid built from ARules is the fixer's only setting; the host's root is Root, so every
    // worked path must lie below it.
    TFakeHost host(Root, *Fixer, {{"NameAlterations", GridBatch(kNameAlterationColumns, ARules)}});
    const QString out = host.Work(Root + ARelPath);
    // A path handed on outside Root fails here, while mid still cuts Root.size() units, so the
    // returned text is then meaningless.
    EXPECT_TRUE(out.startsWith(Root)) << out.toStdString();
    return out.mid(Root.size());
  }

  TPluginStoredLibInfo* Fixer = nullptr;
};

// One row of the parameter table; Rules are rows of the six columns, and Path and Out are relative
// to Root.
struct FixCase {
  const char* Name;     // words, which the test's name joins with "_"
  QStringList Entries;  // made below the root; folders end with "/"
  QList<QStringList> Rules;
  QString Path;
  QString Out;
  QStringList Tree;  // the root afterwards
};

class PathNameFixerCases : public PathNameFixerTest, public testing::WithParamInterface<FixCase> {};

// The log must stay empty in every case, including those where nothing is renamed.
TEST_P(PathNameFixerCases, RenamesAndHandsOnTheNewPath) {
  const FixCase& c = GetParam();
  Make(c.Entries);
  EXPECT_EQ(Fix(c.Rules, c.Path), c.Out);
  EXPECT_EQ(Tree(Root), c.Tree);
  EXPECT_TRUE(Log().isEmpty()) << Log().join("\n").toStdString();
}

// Case-insensitive, extension left out, no number and no case change, replacing "report" by
// "summary": "Report.TXT" becomes "summary.TXT".
const QStringList kReportRow = {"False", "False", "none", "none", "report", "summary"};

INSTANTIATE_TEST_SUITE_P(
    Rules, PathNameFixerCases,
    testing::Values(FixCase{"replace ignoring case",
                            {"Report.TXT"},
                            {kReportRow},
                            "Report.TXT",
                            "summary.TXT",
                            {"summary.TXT"}},
                    FixCase{"a later row with the extension lowers it",
                            {"Report.TXT"},
                            {kReportRow, {"False", "True", "none", "lower", "", ""}},
                            "Report.TXT",
                            "summary.txt",
                            {"summary.txt"}},
                    FixCase{"a case-sensitive match that misses changes nothing",
                            {"Report.TXT"},
                            {{"True", "False", "none", "upper", "report", "x"}},
                            "Report.TXT",
                            "Report.TXT",
                            {"Report.TXT"}},
                    FixCase{"every occurrence is replaced, the extension left alone",
                            {"a-b-c.a-b"},
                            {{"True", "False", "none", "none", "-", "_"}},
                            "a-b-c.a-b",
                            "a_b_c.a-b",
                            {"a_b_c.a-b"}},
                    FixCase{"a folder upper-cased",
                            {"Sub/x.txt"},
                            {{"", "", "none", "upper", "", ""}},
                            "Sub/",
                            "SUB/",
                            {"SUB/", "SUB/x.txt"}},
                    FixCase{"append puts the number before the extension",
                            {"photo.jpg"},
                            {{"", "True", "append", "none", "", ""}},
                            "photo.jpg",
                            "photo1.jpg",
                            {"photo1.jpg"}},
                    FixCase{"a folder numbered in front",
                            {"pics/"},
                            {{"", "", " Prepend ", "", "", ""}},
                            "pics/",
                            "1pics/",
                            {"1pics/"}},
                    FixCase{"a number whose name is taken is skipped",
                            {"a.txt", "1a.txt"},
                            {{"", "", "prepend", "", "", ""}},
                            "a.txt",
                            "2a.txt",
                            {"1a.txt", "2a.txt"}},
                    FixCase{"one number per path",
                            {"a.txt"},
                            {{"", "", "prepend", "", "", ""}, {"", "", "append", "", "", ""}},
                            "a.txt",
                            "1a.txt",
                            {"1a.txt"}},
                    FixCase{"a match that misses keeps the increment from applying",
                            {"a.txt"},
                            {{"", "", "prepend", "upper", "zzz", "y"}},
                            "a.txt",
                            "a.txt",
                            {"a.txt"}},
                    FixCase{"an unknown word does nothing",
                            {"a.txt"},
                            {{"", "", "first", "title", "", ""}},
                            "a.txt",
                            "a.txt",
                            {"a.txt"}}),
    [](const testing::TestParamInfo<FixCase>& AInfo) {
      // Runs of characters other than letters and digits become one "_", so "a folder upper-cased"
      // gives the test name "a_folder_upper_cased".
      QString name = QString::fromUtf8(AInfo.param.Name);
      name.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
      return name.toStdString();
    });

TEST_F(PathNameFixerTest, ARenameOntoATakenNameIsReportedAndLeavesBothAsTheyWere) {
  Make({"a.txt", "b.txt", "c/"});
  // With the extension included, "a.txt" matched whole becomes "b.txt", which exists; without it,
  // the folder name "c" becomes "b.txt" too. Both calls hand the old path on unchanged.
  EXPECT_EQ(Fix({{"True", "True", "none", "none", "a.txt", "b.txt"}}, "a.txt"), "a.txt");
  EXPECT_EQ(Fix({{"True", "False", "none", "none", "c", "b.txt"}}, "c/"), "c/");
  // Make fills each file with its own relative path, so these reads show that neither file was
  // overwritten by the refused rename.
  EXPECT_EQ(ReadBytes(Root + "a.txt"), "a.txt");
  EXPECT_EQ(ReadBytes(Root + "b.txt"), "b.txt");
  EXPECT_EQ(Tree(Root), (QStringList{"a.txt", "b.txt", "c/"}));
  const auto taken = [&](const QString& AOld) {
    return "Cannot rename \"" + Root + AOld + "\" to \"" + Root + "b.txt\". File exists";
  };
  EXPECT_EQ(Log(), (QStringList{ReportedError(Fixer, Root + "a.txt", taken("a.txt")),
                                ReportedError(Fixer, Root + "c/", taken("c"))}));
}

// A folder on the way replaced by a link during the batch: nothing outside is renamed.
TEST_F(PathNameFixerTest, ARenameThroughALinkIsRefused) {
  // The folder "outside/" lies beside Root, and "sub" below Root is a link to it, so "sub/a.txt"
  // passes a link.
  const QString outside = Dir.filePath("outside/");
  ASSERT_TRUE(QDir().mkpath(outside));
  WriteBytes(outside + "a.txt", "a");
  ASSERT_TRUE(QFile::link(outside, Root + "sub"));
  // The empty MATCH with upper-case would turn "a.txt" into "A.TXT" if the link were followed; the
  // path comes back unchanged instead.
  EXPECT_EQ(Fix({{"True", "False", "none", "upper", "", ""}}, "sub/a.txt"), "sub/a.txt");
  EXPECT_EQ(Tree(outside), QStringList{"a.txt"});
  ASSERT_EQ(Log().size(), 1);
  EXPECT_TRUE(Log()[0].contains("it is or passes a symbolic link")) << Log()[0].toStdString();
}

TEST_F(PathNameFixerTest, NamesThatWouldLeaveTheFolderAreRefusedAndReported) {
  Make({"sub/a.txt", "x", "ab"});
  // Each new name is refused: "../a.txt" and "x/y.txt" hold a separator, and "", ".." and "." are
  // not names within the folder.
  const QList<QPair<QStringList, QString>> cases = {
      {{"True", "False", "none", "none", "a", "../a"}, "sub/a.txt"},
      {{"True", "False", "none", "none", "a", "x/y"}, "sub/a.txt"},
      {{"True", "False", "none", "none", "x", ""}, "x"},
      {{"True", "False", "none", "none", "ab", ".."}, "ab"},
      {{"True", "False", "none", "none", "ab", "."}, "ab"}};
  QStringList expected;
  for (const auto& [rule, path] : cases) {
    EXPECT_EQ(Fix({rule}, path), path);
    // The expected name is the last section with MATCH replaced by REPLACE, as the rule would make
    // it: "a.txt" with "a" to "../a" gives "../a.txt", and "x" to "" gives "".
    QString name = path.section(u'/', -1);
    name.replace(rule[4], rule[5]);
    expected << ReportedError(Fixer, Root + path,
                              QStringLiteral("\"%1\" is not a name within the folder; \"%2\" was "
                                             "not renamed.")
                                  .arg(name, Root + path));
  }
  EXPECT_EQ(Log(), expected);
  EXPECT_EQ(Tree(Root), (QStringList{"ab", "sub/", "sub/a.txt", "x"}));
}

// A new path one unit longer than its file's: renamed when it can be handed on, refused before
// anything is renamed when it is as long as a handed-on path may not be.
TEST_F(PathNameFixerTest, ANewPathTooLongToHandOnIsRefusedBeforeTheRename) {
  // Made below a folder named for ALength: a file whose name ends in "a" and makes, with "b"
  // appended, a path of ALength units. Returns it relative to the root.
  const auto fileToLengthen = [&](int ALength) {
    // The folder is named for ALength so the two calls make distinct files. Folders of 200 "d" are
    // added until at most 250 units remain for the last name. Example with Root.size() 20 and
    // ALength 300: rel "300/" leaves 275, one folder makes rel 205, then 73 "x" and "a" make rel
    // 279, and 20 + 279 + 1 is 300.
    QString rel = QStringLiteral("%1/").arg(ALength);
    while (ALength - 1 - Root.size() - rel.size() > 250) rel += QString(200, u'd') + u'/';
    rel += QString(ALength - 2 - Root.size() - rel.size(), u'x') + u'a';
    Make({rel});
    EXPECT_EQ(Root.size() + rel.size() + 1, ALength);
    return rel;
  };
  const QList<QStringList> appendB = {{"True", "False", "none", "none", "a", "ab"}};

  // One unit below kqSafePathLength the new path can still be handed on, so the rename goes
  // through.
  const QString longest = fileToLengthen(kqSafePathLength - 1);
  EXPECT_EQ(Fix(appendB, longest), longest + u'b');
  EXPECT_EQ(ReadBytes(Root + longest + u'b'), longest.toUtf8());
  EXPECT_TRUE(Log().isEmpty()) << Log().join("\n").toStdString();

  // At exactly kqSafePathLength the rename is refused and the file keeps its name and content.
  const QString tooLong = fileToLengthen(kqSafePathLength);
  EXPECT_EQ(Fix(appendB, tooLong), tooLong);
  EXPECT_EQ(ReadBytes(Root + tooLong), tooLong.toUtf8());
  EXPECT_FALSE(QFileInfo::exists(Root + tooLong + u'b'));
  // The message names two paths at the limit, so the report is cut.
  const QString message = QStringLiteral("The new path \"%1\" is too long; \"%2\" was not renamed.")
                              .arg(Root + tooLong + u'b', Root + tooLong);
  // The report holds the first kqWorkPathReportMaxChars units of the message followed by the cut
  // mark.
  EXPECT_EQ(Log(), QStringList{ReportedError(Fixer, Root + tooLong,
                                             message.first(kqWorkPathReportMaxChars) +
                                                 QLatin1String(kqWorkPathReportCutMark))});
}

// The batch of APatterns, each with the fixer's rules ARules, then the script on "*.*".
TEST_F(PathNameFixerTest, NumbersInTheOrderOfOneWorkerAndLaterCombinationsSeeTheNewNames) {
  // "?.txt" matches only the one-letter names, so "3c.txt" is never numbered itself. With one
  // worker, "a" and "b" take 1 and 2; for "c" the number 3 is skipped because "3c.txt" exists,
  // giving "4c.txt".
  Make({"a.txt", "b.txt", "c.txt", "3c.txt"});
  TBatchSettings settings = Settings({}, 1);
  settings.Combinations.append(
      {QStringLiteral("?.txt"),
       Fixer,
       {{"NameAlterations",
         GridPersisted(kNameAlterationColumns, {{"", "", "prepend", "none", "", ""}})}}});
  // The script's combination comes after the fixer's, so its "*.*" must find the renamed files
  // rather than the old names.
  settings.Combinations.append({QStringLiteral("*.*"), Script, {}});
  Run(settings);

  EXPECT_EQ(Tree(Root), (QStringList{"1a.txt", "2b.txt", "3c.txt", "4c.txt"}));
  // The worked paths are compared after sorting, so only the set of names the script saw is
  // checked, not their order.
  EXPECT_EQ(Sorted(TScript::Get().Worked()), (QStringList{"1a.txt", "2b.txt", "3c.txt", "4c.txt"}));
  EXPECT_TRUE(Log().isEmpty()) << Log().join("\n").toStdString();
}

TEST_F(PathNameFixerTest, WorkersSideBySideNeverTakeTheSameNumber) {
  QStringList files;
  // Zero-padded to two digits, "f00.txt" to "f23.txt", so the regular expression below can tell
  // the name's digits from the appended number.
  for (int i = 0; i < 24; ++i) files << QStringLiteral("f%1.txt").arg(i, 2, 10, QChar(u'0'));
  Make(files);
  TBatchSettings settings = Settings({}, 8);
  settings.Combinations.append(
      {QStringLiteral("*.txt"),
       Fixer,
       {{"NameAlterations",
         GridPersisted(kNameAlterationColumns, {{"", "True", "append", "", "", ""}})}}});
  Run(settings);

  QSet<QString> numbers;
  for (const QString& name : Tree(Root)) {
    // The first two digits belong to the name and the rest is the appended number: "f0717.txt"
    // yields "17".
    static const QRegularExpression numbered("^f\\d\\d(\\d+)\\.txt$");
    const QRegularExpressionMatch match = numbered.match(name);
    ASSERT_TRUE(match.hasMatch()) << name.toStdString();
    numbers << match.captured(1);
  }
  // Twenty-four distinct numbers for twenty-four files means no two of the eight workers took the
  // same number; 1 and 24 are checked as the ends.
  EXPECT_EQ(numbers.size(), 24);
  EXPECT_TRUE(numbers.contains("1") && numbers.contains("24"));
}

}  // namespace
