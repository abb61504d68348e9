// Tests of the RunOther built-in: arguments made from the parameters, file names that a shell
// would have run, programs that cannot start, row checks, and the root path in a real batch.
// Fixture: BuiltinTest with the runner set up and a recording program in a folder of its own.

#include "plugins/RunOther/RunOther.h"
#include "plugins/common/FakeHost.h"
#include "testutil/Env.h"

namespace {

// Column order of every grid row built from this list: the program to run, then its parameters.
const QStringList kRunOtherColumns = {"APP_RUN_PATH", "PARAMETERS"};

class RunOtherTest : public BuiltinTest {
 protected:
  // BuiltinTest::SetUp runs first, and the skip comes last, after the recorder is written, so a
  // skipped test still leaves the fixture's folders in place.
  void SetUp() override {
    BuiltinTest::SetUp();
    Runner = Builtin("RunOther");
    Bin = Dir.filePath("bin") + u'/';
    ASSERT_TRUE(QDir().mkpath(Bin));
    // Appends its working folder and then each argument on a line of its own.
    Recorder = Bin + "record";
    // The script appends to "calls" beside itself (dirname of $0), so every row that runs it,
    // whatever its working folder, adds to the one file that Calls reads.
    WriteBytes(Recorder,
               "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } "
               ">> \"$(dirname \"$0\")/calls\"\n");
    // Owner read and execute only; without the execute bit the recorder would be reported as a
    // program that cannot start.
    ASSERT_TRUE(QFile::setPermissions(Recorder, QFile::ReadOwner | QFile::ExeOwner));
    if (ProgramsCannotStart()) GTEST_SKIP() << kProgramsCannotStart;
  }

  // What the recorder was called with: per call its working folder and arguments, one line each.
  QStringList Calls() const {
    // SkipEmptyParts drops the empty piece after the last newline, but it also drops the line of
    // an empty argument, so an argument "" leaves no trace here.
    return QString::fromUtf8(ReadBytes(Bin + "calls")).split(u'\n', Qt::SkipEmptyParts);
  }

  // Each path is worked in order, and each row runs for it. Two rows and two paths give row 1 and
  // row 2 for the first path, then both again for the second. Work must hand back the path it was
  // given.
  void RunRows(const QList<QStringList>& ARows, const QStringList& ARelPaths) {
    TFakeHost host(Root, *Runner, {{"RunOtherList", GridBatch(kRunOtherColumns, ARows)}});
    for (const QString& path : ARelPaths) EXPECT_EQ(host.Work(Root + path), Root + path);
  }

  TPluginStoredLibInfo* Runner = nullptr;
  QString Bin;
  QString Recorder;
};

// Parameters are split into arguments first, and only then is ?FP? replaced inside each one, so a
// path with blanks or quotes stays one argument. Lower-case ?fp? is left as written, "" gives one
// empty argument, and empty parameters give none.
TEST(RunOtherArgumentsTest, SplitsFirstThenPutsThePathIntoEachArgument) {
  const QString path = QStringLiteral("/w/a b \"c\".txt");
  const struct {
    const char* Params;
    QStringList Args;
  } cases[] = {
      {"\"?FP?\" /q", {path, "/q"}},
      {"?FP?", {path}},
      {"--in=?FP? ?FP?.done", {"--in=" + path, path + ".done"}},
      {"\"two words\" ?fp? \"\"", {"two words", "?fp?", ""}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(RunOtherArguments(c.Params, path), c.Args) << c.Params;
}

// Each name holds shell syntax. Had an argument gone through a shell, "touch PWNED" would add a
// file and the tree would hold more than each name and its ".done".
TEST_F(RunOtherTest, TouchMakesOneFileBesideEachNameAShellWouldHaveRun) {
  const QStringList names = {"a b.txt",           "x;touch PWNED;.txt", "$(touch PWNED).txt",
                             "`touch PWNED`.txt", "q'u\"o\\te.txt",     "-n.txt"};
  Make(names);
  RunRows({{"/usr/bin/touch", "\"?FP?.done\""}}, names);
  QStringList expected;
  for (const QString& name : names) expected << name << name + ".done";
  expected.sort();
  EXPECT_EQ(Tree(Root), expected);
  EXPECT_FALSE(QFile::exists("/usr/bin/PWNED"));  // touch runs in its own folder
  EXPECT_TRUE(Log().isEmpty()) << Log().join("\n").toStdString();
}

TEST_F(RunOtherTest, RunsEachRowInItsProgramsFolderAndGoesOnPastOneThatCannotStart) {
  Make({"sub/a.txt"});
  // The missing program and the text file that is not executable are each reported for each path,
  // and the later rows still run. Per path, row 1 records the folder, the path and "/q", and row 4
  // records the folder and the path.
  RunRows({{Recorder, "\"?FP?\" /q"},
           {Bin + "missing", "?FP?"},
           {Root + "sub/a.txt", ""},
           {Recorder, "?FP?"}},
          {"sub/a.txt", "sub/"});
  const QString bin = QDir(Bin).canonicalPath();
  EXPECT_EQ(Calls(), (QStringList{bin, Root + "sub/a.txt", "/q", bin, Root + "sub/a.txt", bin,
                                  Root + "sub/", "/q", bin, Root + "sub/"}));
  const auto notStarted = [&](const QString& AProgram, const QString& APath) {
    return ReportedError(Runner, Root + APath, "Could not start \"" + AProgram + "\".");
  };
  EXPECT_EQ(Log(), (QStringList{notStarted(Bin + "missing", "sub/a.txt"),
                                notStarted(Root + "sub/a.txt", "sub/a.txt"),
                                notStarted(Bin + "missing", "sub/"),
                                notStarted(Root + "sub/a.txt", "sub/")}));
}

// The NOTES value /usr/bin/false is never run, and PARAMETERS is still found although it is now
// the third column.
TEST_F(RunOtherTest, ValuesOfAnUnknownColumnChangeNothing) {
  Make({"a.txt"});
  TFakeHost host(Root, *Runner,
                 {{"RunOtherList", GridBatch({"APP_RUN_PATH", "NOTES", "PARAMETERS"},
                                             {{Recorder, "/usr/bin/false", "?FP?"}})}});
  host.Work(Root + "a.txt");
  EXPECT_EQ(Calls(), (QStringList{QDir(Bin).canonicalPath(), Root + "a.txt"}));
}

// The recorded lines show ?FP? replaced by Root itself, once per row, and no call for a.txt.
TEST_F(RunOtherTest, HandedTheRootEachRowRunsOnceForTheRootFolder) {
  Make({"a.txt"});
  TBatchSettings settings = Settings({}, 1);
  settings.Combinations.append(
      {QStringLiteral(":"),
       Runner,
       {{"RunOtherList",
         GridPersisted(kRunOtherColumns, {{Recorder, "?FP?"}, {Recorder, "x ?FP?"}})}}});
  Run(settings);
  const QString bin = QDir(Bin).canonicalPath();
  EXPECT_EQ(Calls(), (QStringList{bin, Root, bin, "x", Root}));
}

// The first row passes, while a missing file, a folder and an empty cell each give the same error
// on cell 0.
TEST_F(RunOtherTest, ARowWhoseProgramIsNoFileIsWrongInItsProgramCell) {
  const QStringList errors =
      VerifyGridRows(*Runner, "RunOtherList",
                     {{Recorder, "?FP?"}, {Bin + "missing", Recorder}, {Bin, ""}, {"", ""}});
  const QString error = QStringLiteral(
      "0|The application to run does not exist.|Choose a correct path for a file (application) "
      "to run.");
  EXPECT_EQ(errors, (QStringList{error, error, error}));
}

}  // namespace
