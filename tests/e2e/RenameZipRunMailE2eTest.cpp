// End-to-end run of a project that renames, zips, runs a program on each archive and mails it
// through a stub sendmail, hidden: the batch log, the work folder and the mails are checked.
// Fixture: E2eTest, a temporary home folder, with the stub first on PATH.

#include "E2eSupport.h"
#include "testutil/Env.h"

namespace {

class RenameZipRunMailE2eTest : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    WriteTree(Input(), "Report.TXT", "quarterly figures");
    WriteTree(Input(), "docs/a b.txt", "notes");
    Mails = HomePath() + "mails/";
    QDir().mkpath(Mails);
    WriteBytes(Mails + "sendmail",
               "#!/bin/sh\nd=$(dirname \"$0\"); n=$(($(ls \"$d\" | grep -c '\\.eml$') + 1))\n"
               "cat > \"$d/$n.eml\"\n");
    QFile::setPermissions(Mails + "sendmail", QFile::ReadOwner | QFile::ExeOwner);
  }

  QString Input() const { return Data("temp/input/"); }
  QString Work() const { return Data("temp/work/"); }

  QString WriteProject() const {
    const QByteArray rename = GridPersisted(
        {"CASE_SENSITIVE", "INCLUDE_EXTENSION", "ADD_INCREMENT", "CHANGE_CASE", "MATCH", "REPLACE"},
        {{"False", "False", "none", "none", "report", "summary"},
         {"False", "True", "none", "lower", "", ""}});
    const QByteArray run =
        GridPersisted({"APP_RUN_PATH", "PARAMETERS"}, {{"/usr/bin/touch", "\"?FP?.done\""}});
    const QByteArray mail = GridPersisted(
        {"EMAIL_ADDRESS", "EMAIL_SUBJECT", "EMAIL_CONTENT", "EMAIL_ATTACH", "EMAIL_DIALOG"},
        {{"ann@example.com", "Archive", "See attached.", "False", "False"},
         {"bob@example.com", "Compose", "", "False", "True"}});
    const QByteArray conf = Hex(CombinationList(
        {Combination("*.txt", "kestrune_PathNameFixer", {{"NameAlterations", rename}}),
         Combination("*.txt", "kestrune_ZipCompress"),
         Combination("*.zip", "kestrune_RunOther", {{"RunOtherList", run}}),
         Combination("*.zip", "kestrune_SendEmail", {{"SendEmailList", mail}})}));
    return E2eTest::WriteProject(
        "actions.tvx",
        "InputDirPath=?($AppDirData)?temp/input/\r\n"
        "WorkDirPath=?($AppDirData)?temp/work/\r\n"
        "OnlyCopyHandledPaths=0\r\nDeleteWorkDirFiles=1\r\nInputDirIsWorkDir=0\r\n"
        "IncludeSubDirs=1\r\nModulesConf=" +
            conf + "\r\n");
  }

  QString Mails;
};

TEST_F(RenameZipRunMailE2eTest, RenamesZipsRunsAndMailsAndLogsTheMailItCannotShow) {
  if (ProgramCannotStartOthers()) GTEST_SKIP() << "the program cannot start others here";
  const ScopedEnv path("PATH", QFile::encodeName(Mails) + ':' + qgetenv("PATH"));
  const RunResult result = Run({":" + WriteProject(), "-hide"});
  // The batch ran, and the mail it cannot show failed for both files.
  ASSERT_EQ(result.ExitCode, 6) << result.Output.data() << ProgramLog().toStdString();
  EXPECT_TRUE(result.Output.contains("brindle: the batch ran, but 2 path(s) failed"))
      << result.Output.data();

  EXPECT_EQ(Tree(Work()),
            QStringList({"docs/", "docs/a b.txt", "docs/a b.txt.zip", "docs/a b.txt.zip.done",
                         "summary.txt", "summary.txt.zip", "summary.txt.zip.done"}));
  EXPECT_EQ(ReadBytes(Work() + "summary.txt"), "quarterly figures");

  // One mail per archive, each with the archive attached; the compose rows are logged instead.
  QStringList attached;
  for (const QString& name : QDir(Mails).entryList({"*.eml"}, QDir::Files, QDir::Name)) {
    const QByteArray mail = ReadBytes(Mails + name);
    EXPECT_TRUE(mail.contains("\r\nTo: ann@example.com\r\nSubject: Archive\r\n"));
    attached << QString::fromLatin1(mail.split('\'').last().split('\r').first());
  }
  attached.sort();
  EXPECT_EQ(attached, QStringList({"a%20b.txt.zip", "summary.txt.zip"}));

  const QStringList logs = BatchLogs();
  ASSERT_EQ(logs.size(), 1);
  const QString log = QString::fromUtf8(ReadBytes(Data("logs/batches/") + logs[0]));
  const QString program = QFileInfo(BrindleExe()).path();
  for (const QString& archive : {Work() + "docs/a b.txt.zip", Work() + "summary.txt.zip"})
    EXPECT_TRUE(log.contains(
        "  Plugin path: \"" + program + "/modules/Internal/SendEmail/\".\r\n  Work path: \"" +
        archive +
        "\".\r\n  Reported following:\r\n    * Error message: \"The email to "
        "\"bob@example.com\" asks for the compose window, which a hidden run cannot show; it "
        "was not sent.\".\r\n"))
        << log.toStdString();
  EXPECT_EQ(log.count("Error message"), 2) << log.toStdString();
  // Two files, then their two archives, each through two combinations; the archives are not
  // foreseen.
  EXPECT_TRUE(log.contains("  Batch Paths to do (estimated): 4.\r\n  Batch items done: 8.\r\n"))
      << log.toStdString();
}

}  // namespace
