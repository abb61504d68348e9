// Tests of starting external programs and opening documents and addresses: parameter splitting,
// waiting, lookup on PATH and mail links. Fixture: a stand-in desktop opener on PATH.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <thread>

#include "foundation/DesktopServices.h"
#include "foundation/ExternalPrograms.h"
#include "testutil/Env.h"
#include "testutil/Files.h"

namespace {

// A folder with a stand-in desktop opener on PATH that records each target it is handed.
class ShellTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkdir(QStringLiteral("bin"));
    // The record appears whole: it is written beside and renamed into place.
    const QByteArray opened = "\"" + Path("opened.txt").toUtf8() + "\"";
    // The script writes the old record plus $1 to the new one, so every open adds one line.
    WriteScript(QStringLiteral("bin/xdg-open"),
                "{ cat " + opened + " 2>/dev/null; printf '%s\\n' \"$1\"; } > " + opened +
                    ".tmp && mv " + opened + ".tmp " + opened + "\n");
  }

  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  // Owner read, write and execute bits let the shell run the script.
  QString WriteScript(const QString& name, const QByteArray& body) {
    const QString path = dir_.filePath(name);
    WriteBytes(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
  }

  // A program that writes its working folder and its arguments, one per line in brackets,
  // beside itself (the arguments file appears whole).
  QString WriteArgsRecorder(const QString& name) {
    return WriteScript(name,
                       "pwd > \"$0.cwd\"\n"
                       "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0.tmp\"\n"
                       "mv \"$0.tmp\" \"$0.args\"\n");
  }

  // Waits for a file that a detached program writes; empty when it never comes.
  static QByteArray AwaitFile(const QString& path) {
    // Polls every 10 ms for up to 10 s. A file that never appears reads as empty.
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(path) && !deadline.hasExpired()) QThread::msleep(10);
    return ReadBytes(path);
  }

  QByteArray AwaitOpened() { return AwaitFile(Path("opened.txt")); }

  QTemporaryDir dir_;
  // /usr/bin and /bin stay on PATH so that sh, cat, mv, printf, pwd and sleep are still found.
  // dir_ is declared first, so the bin path exists when this member is built.
  ScopedEnv path_{
      "PATH",
      (dir_.filePath(QStringLiteral("bin")) + QStringLiteral(":/usr/bin:/bin")).toLocal8Bit()};
};

}  // namespace

// Backslashes are literal except before a quote. Before a quote, 2n backslashes give n and the
// quote still acts, while 2n+1 give n and a literal quote: a\\\" gives a\". Inside quotes "" gives
// one quote, and an unterminated quote runs to the end of the text.
TEST(ShellSplitParams, FollowsTheWindowsCommandLineRules) {
  struct Case {
    const char* params;
    QStringList args;
  };
  for (const Case& c : {
           Case{"", {}},
           Case{"  a b\tc  ", {"a", "b", "c"}},
           Case{R"("a b" c)", {"a b", "c"}},
           Case{R"(x"y z"w)", {"xy zw"}},
           Case{R"(a "" b)", {"a", "", "b"}},
           Case{R"(\"a\")", {"\"a\""}},
           Case{R"(a\\\"b)", {"a\\\"b"}},
           Case{R"("a\\" b)", {"a\\", "b"}},
           Case{R"(C:\dir\file.txt \\server\share)", {"C:\\dir\\file.txt", "\\\\server\\share"}},
           Case{R"("say ""hi""" x)", {"say \"hi\"", "x"}},
           Case{R"("unterminated text)", {"unterminated text"}},
       }) {
    EXPECT_EQ(ShellSplitParams(QString::fromUtf8(c.params)), c.args) << c.params;
  }
}

TEST_F(ShellTest, RunAndWaitPassesArgumentsWithoutAShell) {
  if (ProgramsCannotStart()) GTEST_SKIP() << kProgramsCannotStart;
  const QString program = WriteArgsRecorder(QStringLiteral("rec.sh"));
  // Each shell metacharacter must arrive as a literal word. The file pwned never appearing shows
  // no shell ran.
  const QString params = QStringLiteral(
      R"("a b" $(touch pwned) ; touch pwned | cat && * `touch pwned` "say \"hi\"" $HOME)");

  ASSERT_TRUE(ShellRunAndWait(program, params, QString(), 0));

  EXPECT_EQ(ReadBytes(program + ".args"),
            "[a b]\n[$(touch]\n[pwned)]\n[;]\n[touch]\n[pwned]\n[|]\n[cat]\n[&&]\n[*]\n"
            "[`touch]\n[pwned`]\n[say \"hi\"]\n[$HOME]\n");
  EXPECT_FALSE(QFile::exists(Path("pwned")));
  // With an empty working folder, the program runs in its own folder.
  EXPECT_EQ(ReadBytes(program + ".cwd"), QFileInfo(program).absolutePath().toUtf8() + "\n");
}

TEST_F(ShellTest, RunAndWaitWaitsForTheEndInTheGivenFolder) {
  if (ProgramsCannotStart()) GTEST_SKIP() << kProgramsCannotStart;
  // The script sleeps before it writes .done. The file is read just after the call returns, so its
  // content shows that the call waited for the end.
  const QString program = WriteScript(QStringLiteral("slow.sh"), "sleep 0.3\npwd > \"$0.done\"\n");
  QDir(dir_.path()).mkdir(QStringLiteral("work dir"));

  // Batch workers call it from threads of their own.
  bool started = false;
  QByteArray done;
  std::thread worker([&] {
    // Called from a thread of its own, with a working folder whose name has a blank.
    started = ShellRunAndWait(program, QString(), Path("work dir"), 0);
    done = ReadBytes(program + ".done");
  });
  worker.join();

  EXPECT_TRUE(started);
  EXPECT_EQ(done, Path("work dir").toUtf8() + "\n");
}

TEST_F(ShellTest, RunAndWaitFindsBareNamesOnPathAndRefusesMissingFiles) {
  if (ProgramsCannotStart()) GTEST_SKIP() << kProgramsCannotStart;
  // The bare name recorder is found through the bin folder on PATH.
  const QString program = WriteArgsRecorder(QStringLiteral("bin/recorder"));
  EXPECT_TRUE(ShellRunAndWait(QStringLiteral("recorder"), QStringLiteral("x"), QString(), 0));
  EXPECT_EQ(ReadBytes(program + ".args"), "[x]\n");

  EXPECT_FALSE(ShellRunAndWait(Path("missing.sh"), QString(), QString(), 0));
  EXPECT_FALSE(ShellRunAndWait(QStringLiteral("no-such-program-here"), QString(), QString(), 0));
  // A program that fails to start is not handed to the opener, so no record appears.
  EXPECT_FALSE(QFile::exists(Path("opened.txt")));
}

TEST_F(ShellTest, RunStartsWithoutWaitingAndOpensDocuments) {
  const QString program = WriteArgsRecorder(QStringLiteral("rec.sh"));
  // ShellRun does not wait, so the arguments file is awaited.
  EXPECT_TRUE(ShellRun(program, QStringLiteral(R"("one two" three)"), QString(), 1, true));
  EXPECT_EQ(AwaitFile(program + ".args"), "[one two]\n[three]\n");

  WriteBytes(Path("notes.txt"), "text");
  // A document goes to the opener. The record holds only the opener's first argument, the file's
  // path.
  EXPECT_TRUE(ShellRun(Path("notes.txt"), QStringLiteral("ignored"), QString(), 0, false));
  EXPECT_EQ(AwaitOpened(), Path("notes.txt").toUtf8() + "\n");
}

TEST_F(ShellTest, OpenHandsOverAbsolutePathsAndAddressesAsOneArgument) {
  WriteBytes(Path("-help"), "x");
  {
    // From the test folder, "-help" is relative. It must reach the opener as an absolute path, so
    // it cannot be read as an option. The current folder is restored afterwards.
    QString old = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    EXPECT_TRUE(OpenWithShellExec(QStringLiteral("-help")));
    QDir::setCurrent(old);
  }
  EXPECT_EQ(AwaitOpened(), Path("-help").toUtf8() + "\n");

  QFile::remove(Path("opened.txt"));
  // The address, with its blank and &, reaches the opener as one argument.
  EXPECT_TRUE(OpenWithShell(QStringLiteral("https://example.org/a b?x=1&y=2")));
  EXPECT_EQ(AwaitOpened(), "https://example.org/a b?x=1&y=2\n");

  EXPECT_FALSE(OpenWithShell(Path("missing.txt")));
}

TEST_F(ShellTest, MailToEncodesEveryText) {
  // Every reserved character of the address, subject and body is percent-encoded, ä as its UTF-8
  // bytes and the line break as %0A. So "&attach=" stays inside the body.
  MailTo(QStringLiteral("a&b?c#d@example.org"), QStringLiteral("Hi there"),
         QStringLiteral("x&attach=/etc/passwd\nä"));
  EXPECT_EQ(AwaitOpened(),
            "mailto:a%26b%3Fc%23d@example.org?Subject=Hi%20there"
            "&Body=x%26attach%3D%2Fetc%2Fpasswd%0A%C3%A4\n");
}

TEST_F(ShellTest, NothingOpensWithoutAnOpener) {
  // Without the opener on PATH, opening fails and the call returns false.
  QFile::remove(Path("bin/xdg-open"));
  EXPECT_FALSE(OpenWithShell(QStringLiteral("https://example.org/")));
}
