// Tests of TBatchLog: log names, entry bytes, appending as loading, adding and saving would,
// entries from many threads at once, a log that cannot be created, a batch-log folder that is a
// link, and pruning old logs among entries the log did not make. Fixture: a temporary data folder
// with its "batches/" folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <thread>

#include "app/BatchLog.h"
#include "rtl/Exception.h"
#include "rtl/StringList.h"
#include "testutil/CaseName.h"
#include "testutil/Files.h"
#include "testutil/OwnFileEntries.h"
#include "testutil/QtPrint.h"

namespace {

using CaseNames::PrintTo;

// BatchLogName writes this start as "20250203_090507042", with its milliseconds as the last three
// digits, which is why every expected name below begins that way.
const QDateTime Start(QDate(2025, 2, 3), QTime(9, 5, 7, 42));

// Each test gets a fresh temporary data folder holding an empty "batches/" folder, and it goes
// away with the QTemporaryDir.
class BatchLogTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    // Expected names are built as Folder plus a file name, so Root and Folder keep their trailing
    // "/".
    Root = Dir.path() + QStringLiteral("/");
    Folder = Root + QStringLiteral("batches/");
    ASSERT_TRUE(QDir().mkpath(Folder));
  }

  QTemporaryDir Dir;
  QString Root;  // the data folder
  QString Folder;
};

// The project's name is its file name less the last suffix, so "my.week.tvx" keeps "my.week"; with
// no project the name uses "TVX_NewProject".
TEST_F(BatchLogTest, IsNamedAfterTheStartAndTheProject) {
  EXPECT_EQ(BatchLogName(Folder, Start, QStringLiteral("/home/u/projects/report.tvx")),
            Folder + "20250203_090507042_report.log");
  EXPECT_EQ(BatchLogName(Folder, Start, QString()),
            Folder + "20250203_090507042_TVX_NewProject.log");
  EXPECT_EQ(BatchLogName(Folder, Start, QStringLiteral("/p/my.week.tvx")),
            Folder + "20250203_090507042_my.week.log");
}

// The time line has seconds only, leading spaces of the text are kept, "ë" becomes its two UTF-8
// bytes, and "\r\n\r\n" follows the text's own line break.
TEST_F(BatchLogTest, AnEntryIsTheTimeLineTheMessageAndAnEmptyLineInUtf8) {
  EXPECT_EQ(
      BatchLogEntry(QStringLiteral("  Zoë started.\r\n"), Start),
      QByteArray("--2025-02-03 09:05:07--\r\nMessage: \r\n  Zo\xC3\xAB started.\r\n\r\n\r\n"));
}

// The bytes of loading AFile as lines, adding the entry of AText and saving it again.
void LoadAppendSave(const QString& AFile, const QString& AText) {
  // The reference file takes the same entry through a TStringList load, add and save, so the
  // direct append must give the bytes that round trip gives for every kind of line break in the
  // text.
  TStringList lines;
  ASSERT_TRUE(lines.LoadFromFile(AFile));
  // The reference entry is stamped with the current time, and WithoutTimes masks it, so the clock
  // may move between the log's write and this one.
  const QByteArray entry = BatchLogEntry(AText, QDateTime::currentDateTime());
  // Only the time line is taken from BatchLogEntry, up to its first "\r\n".
  lines.Add(QString::fromUtf8(entry.left(entry.indexOf("\r\n"))));
  lines.Add(QStringLiteral("Message: \r\n") + AText + QStringLiteral("\r\n"));
  ASSERT_TRUE(lines.SaveToFile(AFile));
}

// Each "--yyyy-MM-dd hh:mm:ss--" becomes "--time--", so logs written in different seconds still
// compare equal.
QString WithoutTimes(const QByteArray& ABytes) {
  return QString::fromUtf8(ABytes).replace(
      QRegularExpression(QStringLiteral("--\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d--")),
      QStringLiteral("--time--"));
}

TEST_F(BatchLogTest, AppendingGivesTheBytesOfLoadingAppendingAndSaving) {
  // The texts cover CRLF, a lone LF, a lone CR, mixed breaks, non-ASCII text, an empty text and
  // text with no final break.
  const QStringList entries = {QStringLiteral("  Batch started.\r\n"),
                               QStringLiteral("lone\nline feeds\n"),
                               QStringLiteral("  Plugin path: \"/m/x\".\r\n  Work path: \"/w/ä\"."),
                               QStringLiteral("mixed\rbreaks\n\r\n"),
                               QString(),
                               QStringLiteral("last\rone\n")};
  TBatchLog log(Root, Folder);
  log.InitInnerOuterCommonBatch(QStringLiteral("p.tvx"), Start);
  const QString reference = Dir.filePath("reference.log");
  // The reference starts empty, as the new log does.
  WriteBytes(reference, QByteArray());
  for (const QString& entry : entries) {
    log.WriteInBatchLog(entry);
    LoadAppendSave(reference, entry);
    // The bytes are compared after every entry, so a mismatch is reported with the entry that
    // caused it.
    ASSERT_EQ(WithoutTimes(ReadBytes(log.BatchLogFileName())), WithoutTimes(ReadBytes(reference)))
        << entry.toStdString();
  }
  // Ending the batch and pruning must leave the content as it was after the last entry.
  log.FinitOuterCommonBatch(40);
  EXPECT_EQ(WithoutTimes(ReadBytes(log.BatchLogFileName())), WithoutTimes(ReadBytes(reference)));
}

TEST_F(BatchLogTest, EntriesFromManyThreadsComeOutWhole) {
  TBatchLog log(Root, Folder);
  log.InitInnerOuterCommonBatch(QString(), Start);
  // 8 threads of 200 entries each make 1600 entries written at once.
  constexpr int kThreads = 8, kEntries = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&log, t] {
      for (int i = 0; i < kEntries; ++i)
        log.WriteInBatchLog(
            QStringLiteral("thread %1 entry %2\r\nsecond line %1/%2").arg(t).arg(i));
    });
  for (std::thread& thread : threads) thread.join();
  log.FinitOuterCommonBatch(40);

  // Each entry here ends in "\r\n\r\n", so splitting on it gives one block per entry plus an empty
  // remainder.
  const QStringList blocks =
      QString::fromUtf8(ReadBytes(log.BatchLogFileName())).split(QStringLiteral("\r\n\r\n"));
  ASSERT_EQ(blocks.size(), kThreads * kEntries + 1);  // the last part is empty
  QSet<QString> seen;
  // The backreferences make the second line repeat the numbers of the first, so an entry
  // interleaved with another thread's cannot match.
  const QRegularExpression whole(QStringLiteral(
      "^--[-\\d :]{19}--\\r\\nMessage: \\r\\nthread (\\d) entry (\\d+)\\r\\nsecond line \\1/\\2$"));
  for (int i = 0; i < kThreads * kEntries; ++i) {
    const QRegularExpressionMatch match = whole.match(blocks[i]);
    ASSERT_TRUE(match.hasMatch()) << blocks[i].toStdString();
    // 1600 distinct "thread/entry" keys show that no entry was lost or written twice.
    seen.insert(match.captured(1) + u'/' + match.captured(2));
  }
  EXPECT_EQ(seen.size(), kThreads * kEntries);
}

// Before Init no file name exists and the write is dropped; after Finit the name stays, but the
// file that Init created empty gets nothing more.
TEST_F(BatchLogTest, NothingIsWrittenOutsideABatch) {
  TBatchLog log(Root, Folder);
  log.WriteInBatchLog(QStringLiteral("before"));
  EXPECT_TRUE(log.BatchLogFileName().isEmpty());
  log.InitInnerOuterCommonBatch(QString(), Start);
  log.FinitOuterCommonBatch(40);
  log.WriteInBatchLog(QStringLiteral("after"));
  EXPECT_EQ(log.BatchLogFileName(), Folder + "20250203_090507042_TVX_NewProject.log");
  EXPECT_EQ(ReadBytes(log.BatchLogFileName()), QByteArray());
}

TEST_F(BatchLogTest, ALogThatCannotBeCreatedRaises) {
  // "missing/" is never created, so Init cannot create the log file; the later write must then go
  // nowhere without raising.
  TBatchLog log(Root, Root + QStringLiteral("missing/"));
  EXPECT_THROW(log.InitInnerOuterCommonBatch(QString(), Start), EFCreateError);
  log.WriteInBatchLog(QStringLiteral("goes nowhere"));
}

// A batch log is made as a regular file: what stands under its name is replaced.
class BatchLogEntryTest : public BatchLogTest, public testing::WithParamInterface<TOwnFileEntry> {};

TEST_P(BatchLogEntryTest, IsMadeAsARegularFile) {
  // The entry of each kind is placed at the name the log will take, with an "outside/" folder
  // given for it; after the batch the path must be the log's own file, holding the entry.
  const TOwnFileEntryAt entry(GetParam(), BatchLogName(Folder, Start, QString()),
                              Dir.filePath("outside/"));
  ASSERT_TRUE(entry.Made());
  TBatchLog log(Root, Folder);
  log.InitInnerOuterCommonBatch(QString(), Start);
  log.WriteInBatchLog(QStringLiteral("started"));
  log.FinitOuterCommonBatch(40);
  EXPECT_TRUE(entry.WrittenAsOwnFile());
  EXPECT_TRUE(ReadBytes(entry.Path()).contains("started"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BatchLogEntryTest, testing::ValuesIn(kWriterMeets));

// The batch-log folder is the program's own: where it, or a folder between it and the data
// folder, is a symbolic link, no log is made and nothing is pruned in the folder it leads to.
TEST_F(BatchLogTest, ABatchLogFolderReachedThroughALinkIsRefused) {
  // The first case makes the batch-log folder itself a link; the second makes its parent "logs" a
  // link.
  for (const QString& linked : QStringList{"logs/batches", "logs"}) {
    SCOPED_TRACE(linked.toStdString());
    QTemporaryDir data, elsewhere;
    const QString root = data.path() + u'/', folder = root + QStringLiteral("logs/batches/");
    // Both links end at elsewhere/batches: "logs" points at elsewhere itself, while "logs/batches"
    // points straight at its "batches".
    const QString target = elsewhere.path() + (linked == "logs" ? "" : "/batches");
    // This creates the folder that holds the link, which is the data folder for "logs" and "logs/"
    // for "logs/batches".
    ASSERT_TRUE(QDir().mkpath(elsewhere.path() + "/batches") &&
                QDir().mkpath(QFileInfo(root + linked).path()));
    // An old-named log and an unrelated file in the target would be pruned or touched if the link
    // were followed.
    for (const char* name : {"20000101_000000000_old.log", "notes.log"})
      WriteBytes(elsewhere.path() + "/batches/" + name, "kept");
    ASSERT_TRUE(QFile::link(target, root + linked));
    const QStringList before = Tree(elsewhere.path() + u'/');

    TBatchLog log(root, folder);
    // ADD_FAILURE is used instead of EXPECT_THROW so that the exception's message can be checked.
    try {
      log.InitInnerOuterCommonBatch(QString(), Start);
      ADD_FAILURE() << "a log was made through the link";
    } catch (const EFCreateError& E) {
      EXPECT_EQ(E.Message(),
                "Cannot create file \"" + folder + "20250203_090507042_TVX_NewProject.log\". " +
                    "Cannot open \"" + folder +
                    "\": it is or passes a symbolic link, which is never followed there.");
    }
    log.WriteInBatchLog(QStringLiteral("goes nowhere"));
    // A count of 0 would prune every old log, so an unchanged tree shows that nothing was pruned
    // through the link.
    log.FinitOuterCommonBatch(0);
    EXPECT_EQ(Tree(elsewhere.path() + u'/'), before);
  }
}

struct PruneCase {
  const char* Name;
  int Existing;  // logs before the batch
  int Count;     // BatchLogCount
  int Left;      // this batch's log is always among them
};

class BatchLogPruneTest : public BatchLogTest, public testing::WithParamInterface<PruneCase> {
 protected:
  // Entries the batch log did not make, the oldest named as if it had, and a link to a folder
  // outside that holds a log: files whose names are near a batch log's, a folder, links to a
  // file and to a folder.
  void WriteEntriesNotMade() const {
    // These names come close to the log pattern: a wrong separator, month 13, minute 60, a short
    // or long time, an uppercase or extra extension, and a prefix.
    for (const char* name :
         {"notes.txt", "notes01.log", "20000101_important.log", "2000-01-01_000000000_dash.log",
          "20001301_000000000_month13.log", "20000101_006000000_minute60.log",
          "20000101_00000000_short.log", "20000101_0000000001x.log", "20000101x000000000_x.log",
          "20000101_000000000_upper.LOG", "20000101_000000000_x.log.bak",
          "x20000101_000000000_x.log"})
      WriteBytes(Folder + name, "not a log");
    // A folder named exactly like a log, holding a log, must be kept together with what it holds.
    const QString inside = Folder + "20000101_000000000_folder.log/";
    ASSERT_TRUE(QDir().mkpath(inside) && QDir().mkpath(Outside()));
    WriteBytes(inside + "20000101_000000000_inside.log", "inside");
    WriteBytes(Outside() + "20000101_000000000_victim.log", "victim");
    ASSERT_TRUE(QFile::link(Outside() + "20000101_000000000_victim.log",
                            Folder + "20000101_000000001_link.log"));
    ASSERT_TRUE(QFile::link(Outside(), Folder + "20000101_000000002_folder-link.log"));
  }
  QString Outside() const { return Root + QStringLiteral("outside/"); }
};

TEST_P(BatchLogPruneTest, KeepsTheNewestLogsAndEverythingItDidNotMake) {
  const PruneCase& c = GetParam();
  WriteEntriesNotMade();
  // This snapshot is taken before the old logs are written, so it holds just what the log must
  // leave alone.
  const QStringList notMade = Tree(Folder);
  // Old log i is dated i+1 days before Start, so every one of them is older than this batch's log.
  for (int i = 0; i < c.Existing; ++i)
    WriteBytes(BatchLogName(Folder, Start.addDays(-1 - i), QStringLiteral("old.tvx")), "old");
  TBatchLog log(Root, Folder);
  log.InitInnerOuterCommonBatch(QStringLiteral("new.tvx"), Start);
  log.FinitOuterCommonBatch(c.Count);

  QStringList expected;
  // Prepending from i=0 up to Existing puts the oldest first and this batch's log last. With
  // Existing 44 and Left 40, mid keeps the last 40 of 45 names, so the 5 oldest are pruned.
  for (int i = 0; i <= c.Existing; ++i)
    expected.prepend(
        QFileInfo(BatchLogName(Folder, Start.addDays(-i), i ? "old.tvx" : "new.tvx")).fileName());
  expected = expected.mid(expected.size() - c.Left) + notMade;
  expected.sort();
  EXPECT_EQ(Tree(Folder), expected);
  EXPECT_EQ(ReadBytes(Outside() + "20000101_000000000_victim.log"), "victim");
}

// With 3 old logs and a count of 40, all 4 logs stay; a count of 1, 0 or -3 still keeps this
// batch's log.
INSTANTIATE_TEST_SUITE_P(Counts, BatchLogPruneTest,
                         testing::Values(PruneCase{"MoreThanTheCount", 44, 40, 40},
                                         PruneCase{"FewerThanTheCount", 3, 40, 4},
                                         PruneCase{"CountOne", 2, 1, 1},
                                         PruneCase{"CountZeroKeepsThisBatchs", 5, 0, 1},
                                         PruneCase{"NegativeCountKeepsThisBatchs", 5, -3, 1}),
                         TCaseName());

}  // namespace
