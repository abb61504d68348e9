// Tests of TkqLogging (block lines, blocks of two threads at once, saving and file errors) and
// of the component helpers. Fixture: a log file in a temporary folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <latch>
#include <set>
#include <thread>

#include "foundation/Errors.h"
#include "foundation/Logging.h"
#include "testutil/Files.h"
#include "testutil/OwnFileEntries.h"

// Senders with plain class names.
class TLogTestPlain : public TObject {
 public:
  // The name the log shows as Sender Class Name.
  QString ClassName() const override { return QStringLiteral("TLogTestPlain"); }
};
// A plain QObject subclass; the expected log still names its class and adds its object name as
// Sender Name.
class TLogTestComponent : public QObject {};

namespace {

// The expected value of each Current Work Directory line.
QByteArray Cwd() {
  return QDir::currentPath().toUtf8();
}

// Replaces the two time lines of each block by "<times>" when both show the same moment in
// the fixed form; other time lines stay as they are and so fail the comparison.
QByteArray MaskedTimes(const QByteArray& log) {
  // The backreference \1 requires the native line to repeat the ISO one exactly.
  static const QRegularExpression times(
      QStringLiteral("DateTime \\(ISO\\): (\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)\r\n"
                     "DateTime \\(native\\): \\1\r\n"));
  return QString::fromUtf8(log).replace(times, QStringLiteral("<times>\r\n")).toUtf8();
}

class LogTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // Each test logs into program.log in its own folder; dir_ is declared before log_, so the
    // folder outlives the logger.
    log_.SetLogFile(File());
  }
  QString File() const { return dir_.filePath(QStringLiteral("program.log")); }

  QTemporaryDir dir_;
  TkqLogging log_;
};

}  // namespace

TEST_F(LogTest, EachBlockKindHasItsLinesInOrder) {
  TLogTestPlain plain;
  TLogTestComponent component;
  component.setObjectName(QStringLiteral("logOwner"));
  const EkqParamWrong error(QStringLiteral("bad value"));

  // With no message and no exception the block is Info, with only a message it is Message, with
  // only an exception Exception, and with both Combined. Empty ID and message lines are left out,
  // and only the QObject sender gets a Sender Name.
  log_.Log(nullptr, nullptr, QString(), QString());
  // A line break in the message starts a new CR LF line.
  log_.Log(&plain, nullptr, QStringLiteral("id-7"), QStringLiteral("line one\nline two"));
  log_.Log(&component, &error, QString(), QString());
  // Non-ASCII text is written as UTF-8.
  log_.Log(&component, &error, QStringLiteral("id-8"), QStringLiteral("Grüße"));

  EXPECT_EQ(MaskedTimes(ReadBytes(File())),
            "--Info--\r\n<times>\r\n"
            "Current Work Directory: " +
                Cwd() +
                "\r\n"
                "\r\n"
                "--Message--\r\n<times>\r\n"
                "Sender Class Name: TLogTestPlain\r\n"
                "Current Work Directory: " +
                Cwd() +
                "\r\n"
                "ID: id-7\r\n"
                "Message: line one\r\n"
                "line two\r\n"
                "\r\n"
                "--Exception--\r\n<times>\r\n"
                "Sender Class Name: TLogTestComponent\r\n"
                "Sender Name: logOwner\r\n"
                "Current Work Directory: " +
                Cwd() +
                "\r\n"
                "Exception Class Name: EkqParamWrong\r\n"
                "Exception Message: bad value\r\n"
                "\r\n"
                "--Combined--\r\n<times>\r\n"
                "Sender Class Name: TLogTestComponent\r\n"
                "Sender Name: logOwner\r\n"
                "Current Work Directory: " +
                Cwd() +
                "\r\n"
                "ID: id-8\r\n"
                "Message: Gr\xC3\xBC\xC3\x9F"
                "e\r\n"
                "Exception Class Name: EkqParamWrong\r\n"
                "Exception Message: bad value\r\n"
                "\r\n");
  // Once the lines are written to the file, the pending lines are cleared.
  EXPECT_TRUE(log_.LogStrings().IsEmpty());
}

TEST_F(LogTest, BlocksOfTwoThreadsAtOnceComeOutWhole) {
  constexpr int kBlocks = 200;
  // The latch starts both threads together, so their blocks can overlap in time.
  std::latch start(2);
  auto writer = [&](int thread) {
    start.arrive_and_wait();
    for (int i = 0; i < kBlocks; ++i)
      log_.Log(nullptr, nullptr, QString(),
               QStringLiteral("thread %1 #%2\nsecond line").arg(thread).arg(i));
  };
  std::thread first(writer, 1), second(writer, 2);
  first.join();
  second.join();

  // One whole block. Consecutive matches anchored at each offset must cover the file, so a line of
  // one thread inside the other's block stops the chain.
  const QRegularExpression block(
      QStringLiteral("--Message--\r\n<times>\r\nCurrent Work Directory: %1\r\n"
                     "Message: thread (\\d) #(\\d+)\r\nsecond line\r\n\r\n")
          .arg(QRegularExpression::escape(QDir::currentPath())));
  const QString text = QString::fromUtf8(MaskedTimes(ReadBytes(File())));
  std::set<QString> seen;
  qsizetype pos = 0;
  for (auto match = block.match(text, pos, QRegularExpression::NormalMatch,
                                QRegularExpression::AnchorAtOffsetMatchOption);
       match.hasMatch(); match = block.match(text, pos, QRegularExpression::NormalMatch,
                                             QRegularExpression::AnchorAtOffsetMatchOption)) {
    // The set shows that every block of both threads arrived once: 2 × 200 distinct entries.
    seen.insert(match.captured(1) + u'#' + match.captured(2));
    pos = match.capturedEnd();
  }
  EXPECT_EQ(pos, text.size()) << "a block is broken after offset " << pos;
  EXPECT_EQ(seen.size(), size_t(2 * kBlocks));
}

TEST_F(LogTest, WithoutAFileOrAutoSaveTheLinesWait) {
  log_.SetLogFile(QString());
  log_.Log(nullptr, nullptr, QString(), QString());
  // Without a file, the five lines of the block wait: the header, the two times, the directory and
  // the empty line; saving keeps them.
  EXPECT_EQ(log_.LogStrings().Count(), 5);
  log_.SaveToFile();
  EXPECT_EQ(log_.LogStrings().Count(), 5);

  log_.SetLogFile(File());
  log_.SetAutoSaveLog(false);
  log_.Log(nullptr, nullptr, QStringLiteral("x"), QString());
  // 5 + 6 = 11, as the second block adds its ID line; no file is made until SaveToFile, which
  // clears the lines.
  EXPECT_EQ(log_.LogStrings().Count(), 11);
  EXPECT_FALSE(QFile::exists(File()));
  log_.SaveToFile();
  EXPECT_TRUE(log_.LogStrings().IsEmpty());
  EXPECT_EQ(ReadBytes(File()).count("\r\n"), 11);
}

TEST_F(LogTest, FileErrorsAreSwallowedAndTheLinesDropped) {
  // A file in a missing folder, and a path that is itself a folder.
  for (const QString& file : {dir_.filePath(QStringLiteral("missing/program.log")), dir_.path()}) {
    log_.SetLogFile(file);
    EXPECT_NO_THROW(log_.Log(nullptr, nullptr, QString(), QStringLiteral("lost")));
    // Nothing is thrown, the lines are dropped, and the missing folder is not made.
    EXPECT_TRUE(log_.LogStrings().IsEmpty());
  }
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("missing"))));
}

TEST_F(LogTest, SavingGivesTheBytesOfReadAppendWrite) {
  // A file from elsewhere: the code page, LF line ends, no line end at the end.
  WriteBytes(File(), "caf\xE9\nold line");
  log_.Log(nullptr, nullptr, QStringLiteral("1"), QString());
  log_.Log(nullptr, nullptr, QStringLiteral("2"), QString());
  const QByteArray block = "--Info--\r\n<times>\r\nCurrent Work Directory: " + Cwd() + "\r\n";
  // The old text is read with 0xE9 taken as é and written back as UTF-8; LF is turned into CR LF,
  // a line end is added to the last line, and both blocks follow.
  EXPECT_EQ(MaskedTimes(ReadBytes(File())),
            "caf\xC3\xA9\r\nold line\r\n" + block + "ID: 1\r\n\r\n" + block + "ID: 2\r\n\r\n");

  // When not cumulative, the file is rewritten with only the new block.
  log_.SetWriteLogCumulative(false);
  log_.Log(nullptr, nullptr, QStringLiteral("3"), QString());
  EXPECT_EQ(MaskedTimes(ReadBytes(File())), block + "ID: 3\r\n\r\n");
}

// A text (a translation, a file name) cannot hide a NUL in the file or make it grow without end.
namespace {

// The program log is written only as a regular file: what stands under its name is replaced, by
// the first save of a run (appending or rewriting) as by the next.
class LogEntryTest : public LogTest, public testing::WithParamInterface<TOwnFileEntry> {};

TEST_P(LogEntryTest, IsWrittenOnlyAsARegularFile) {
  for (const bool cumulative : {true, false}) {
    // Each mode gets its own side folder, a/ or b/, and the file is removed at the end so the next
    // mode meets a fresh entry.
    const TOwnFileEntryAt entry(GetParam(), File(), dir_.filePath(cumulative ? "a/" : "b/"));
    ASSERT_TRUE(entry.Made());
    TkqLogging log;
    log.SetLogFile(File());
    log.SetWriteLogCumulative(cumulative);
    log.Log(nullptr, nullptr, QString(), QStringLiteral("first"));
    log.Log(nullptr, nullptr, QString(), QStringLiteral("second"));
    EXPECT_TRUE(entry.WrittenAsOwnFile()) << cumulative;
    EXPECT_TRUE(ReadBytes(File()).contains("Message: second")) << cumulative;
    QFile::remove(File());
  }
}

// One run of the test per entry kind in kWriterMeets.
INSTANTIATE_TEST_SUITE_P(Kinds, LogEntryTest, testing::ValuesIn(kWriterMeets));

}  // namespace

TEST_F(LogTest, ControlCharactersAreWrittenOutAndLongBlocksCut) {
  // The test expects NUL and ESC to come out as \x00 and \x1B, while CR LF stays a line break.
  log_.Log(nullptr, nullptr, QString(), QString("a") + QChar(0) + "b\x1B\r\nnext");
  const QByteArray small = ReadBytes(File());
  EXPECT_FALSE(small.contains('\0'));
  EXPECT_TRUE(small.contains("Message: a\\x00b\\x1B\r\nnext\r\n\r\n")) << small.data();

  QFile::remove(File());
  // 100000 × é is 200000 UTF-8 bytes, far past the limit.
  log_.Log(nullptr, nullptr, QString(), QString(100000, QChar(0x00E9)));  // two bytes each
  const QByteArray big = ReadBytes(File());
  EXPECT_LE(big.size(), kqLogBlockMaxBytes + 4);  // the block's last line end and empty line
  EXPECT_GT(big.size(), kqLogBlockMaxBytes - 64);
  EXPECT_TRUE(big.endsWith("[cut: the entry was longer than 64 KiB]\r\n\r\n"));
  // No replacement character appears, so the cut never splits a two-byte é.
  EXPECT_FALSE(QString::fromUtf8(big).contains(QChar(QChar::ReplacementCharacter)));
}

TEST_F(LogTest, EveryKindOfLineBreakStartsOneLine) {
  // "\n\r" is two breaks with an empty line between them, and the final CR LF leaves an empty last
  // line before the block's own empty line.
  log_.Log(nullptr, nullptr, QString(), QStringLiteral("one\rtwo\nthree\n\rfour\r\n"));
  EXPECT_TRUE(ReadBytes(File()).endsWith("Message: one\r\ntwo\r\nthree\r\n\r\nfour\r\n\r\n\r\n"))
      << ReadBytes(File()).data();
}

TEST(Logging, SettersCopyTheGivenLines) {
  TStringList lines;
  lines.Add(QStringLiteral("Plugin interface version,"));
  TkqStrListInIDE holder;
  // Both setters take a copy, so clearing the source afterwards changes neither; Text ends each
  // line with CR LF.
  holder.SetStrings(lines);
  TkqLogging log;
  log.SetLogStrings(lines);
  lines.Clear();
  EXPECT_EQ(holder.Strings().Text(), QStringLiteral("Plugin interface version,\r\n"));
  EXPECT_EQ(log.LogStrings().Count(), 1);
}

TEST(Logging, SizeDirectionsTakeOverFourValues) {
  TkqSizeDirections margins, source;
  source.Top = 1;
  source.Left = 2;
  source.Bottom = 3;
  source.Right = 4;
  margins.Assign(&source);
  EXPECT_EQ((std::array{margins.Top, margins.Left, margins.Bottom, margins.Right}),
            (std::array{1, 2, 3, 4}));
  TStringList other;
  // Assign takes only another TkqSizeDirections; any other source raises EConvertError.
  EXPECT_THROW(margins.Assign(&other), EConvertError);
}

TEST(Logging, UniqueComponentNameAvoidsEveryOwnedName) {
  QObject application;
  // With no children, or no owner at all, the name gets one __NEW__.
  EXPECT_EQ(UniqueComponentName(&application, QStringLiteral("Frame")),
            QStringLiteral("Frame__NEW__"));
  EXPECT_EQ(UniqueComponentName(nullptr, QStringLiteral("Frame")), QStringLiteral("Frame__NEW__"));

  for (const char* name : {"Frame__NEW__", "frame__new____NEW__"}) {
    auto* owned = new QObject(&application);
    owned->setObjectName(QString::fromLatin1(name));
  }
  auto* grandchild = new QObject(application.children().first());
  grandchild->setObjectName(QStringLiteral("Frame__NEW____NEW____NEW__"));
  // Frame__NEW__ is taken, and Frame__NEW____NEW__ is taken without regard to case, so a third
  // __NEW__ is added. The grandchild with that name is not owned directly and does not count.
  EXPECT_EQ(UniqueComponentName(&application, QStringLiteral("Frame")),
            QStringLiteral("Frame__NEW____NEW____NEW__"));
}
