// Tests of the fatal-signal notes: a note made of parts reads as the joined text would, written
// out and encoded by the handler itself, in a child process that the signal ends; and of the
// child groups a fatal signal kills, in a child process and its own child.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <csignal>

#include "foundation/ProcessSignals.h"
#include "foundation/StringHelpers.h"

namespace {

// What a child process writes on standard error when it holds a note of the parts AHead, AText
// and ATail and then gets SIGSEGV.
QByteArray StdErrOfCrashWithNote(QStringView AHead, const QString& AText, QStringView ATail) {
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(fds[1], STDERR_FILENO);
    ::close(fds[0]);
    InstallFatalSignalNotes();
    const TkqSignalNote note({AHead, AText, ATail});
    ::raise(SIGSEGV);
    ::_exit(0);
  }
  ::close(fds[1]);
  QByteArray written;
  char bytes[4096];
  for (ssize_t got; (got = ::read(fds[0], bytes, sizeof bytes)) > 0;) written.append(bytes, got);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Under the sanitizers their own handler ends the process with an abort.
  EXPECT_TRUE(WIFSIGNALED(status) && (WTERMSIG(status) == SIGSEGV || WTERMSIG(status) == SIGABRT));
  return written;
}

// The handler writes each part as UTF-8 with control characters written out, the whole cut to
// kqSignalNoteBytes before a character that does not fit.
TEST(SignalNoteTest, APartedNoteReadsAsItsJoinedTextWrittenOut) {
  const QString pair = QString::fromUtf16(u"\U0001F600");
  const struct {
    const char* Case;
    QString Text;
  } cases[] = {
      {"plain", QStringLiteral("/work/a.txt")},
      {"empty", QString()},
      {"beyond ASCII", QStringLiteral("/work/中文 café/") + pair},
      {"control characters", QStringLiteral("a\r\nb\001c\037d\177e\t")},
      {"lone surrogates", QString(QChar(0xD800)) + u'x' + QChar(0xDC00) + QChar(0xD83D)},
      {"cut", QString(5000, u'é')},
      {"cut before a character", u'x' + QString(3000, u'中')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    const QString joined = QStringLiteral("plugin \"") + c.Text + QStringLiteral("\".");
    const QByteArray expected = StrEscapeControlChars(joined).toUtf8();
    const QByteArray written = StdErrOfCrashWithNote(u"plugin \"", c.Text, u"\".");
    ASSERT_TRUE(written.startsWith("brindle: ") && written.contains('\n')) << written.data();
    // The note's line; a sanitizer or an emulator may write lines of its own after it.
    const QByteArray note = written.sliced(9, written.indexOf('\n') - 9);
    if (expected.size() <= kqSignalNoteBytes)
      EXPECT_EQ(note, expected);
    else  // a prefix that ends with a whole character
      EXPECT_TRUE(expected.startsWith(note) && note.size() > kqSignalNoteBytes - 4 &&
                  note.size() <= kqSignalNoteBytes && QString::fromUtf8(note).toUtf8() == note)
          << note.size();
  }
}

// A program (a child of the test) starts a child in a group of its own; the child joins the group
// once the program lets it or has ended. When a fatal signal ended the program first, its kill
// was left pending for the child, which ends as it joins and runs nothing more; else the child
// runs on in its own group. What the child ran is read from a pipe.
TEST(ChildGroupTest, AChildThatJoinsAfterItsGroupWasKilledEndsAtOnce) {
  for (const bool programEndsFirst : {false, true}) {
    SCOPED_TRACE(programEndsFirst ? "the program ends first" : "the child joins first");
    int gate[2], ran[2];
    ASSERT_EQ(::pipe(gate), 0);
    ASSERT_EQ(::pipe(ran), 0);
    const pid_t program = ::fork();
    if (program == 0) {
      ::close(ran[0]);
      InstallFatalSignalNotes();
      const TkqChildGroup group;
      if (::fork() == 0) {
        ::close(gate[1]);
        char byte = 0;
        [[maybe_unused]] const ssize_t opened = ::read(gate[0], &byte, 1);  // or the program ended
        group.EnterInChild();
        const char own = ::getpgid(0) == ::getpid() ? 'g' : 'x';
        [[maybe_unused]] const ssize_t written = ::write(ran[1], &own, 1);
        ::_exit(0);
      }
      ::close(gate[0]);
      ::close(ran[1]);
      if (programEndsFirst) ::raise(SIGSEGV);
      [[maybe_unused]] const ssize_t written = ::write(gate[1], "1", 1);
      ::wait(nullptr);
      ::_exit(0);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    ::close(ran[1]);
    QByteArray child;
    char bytes[16];
    for (ssize_t got; (got = ::read(ran[0], bytes, sizeof bytes)) > 0;) child.append(bytes, got);
    ::close(ran[0]);
    ::waitpid(program, nullptr, 0);
    EXPECT_EQ(child, programEndsFirst ? "" : "g");
  }
}

}  // namespace
