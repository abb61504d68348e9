// Tests of TBatchLog: log names, entry bytes, appending as loading, adding and saving would,
// entries from many threads at once, a log that cannot be created and pruning old logs.
// Fixture: a temporary "batches/" folder.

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

const QDateTime Start(QDate(2025, 2, 3), QTime(9, 5, 7, 42));

class BatchLogTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Folder = Dir.path() + QStringLiteral("/batches/");
    ASSERT_TRUE(QDir().mkpath(Folder));
  }

  QStringList Logs() const {
    return QDir(Folder).entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name);
  }

  QTemporaryDir Dir;
  QString Folder;
};

TEST_F(BatchLogTest, IsNamedAfterTheStartAndTheProject) {
  EXPECT_EQ(BatchLogName(Folder, Start, QStringLiteral("/home/u/projects/report.tvx")),
            Folder + "20250203_090507042_report.log");
  EXPECT_EQ(BatchLogName(Folder, Start, QString()),
            Folder + "20250203_090507042_TVX_NewProject.log");
  EXPECT_EQ(BatchLogName(Folder, Start, QStringLiteral("/p/my.week.tvx")),
            Folder + "20250203_090507042_my.week.log");
}

TEST_F(BatchLogTest, AnEntryIsTheTimeLineTheMessageAndAnEmptyLineInUtf8) {
  EXPECT_EQ(
      BatchLogEntry(QStringLiteral("  Zoë started.\r\n"), Start),
      QByteArray("--2025-02-03 09:05:07--\r\nMessage: \r\n  Zo\xC3\xAB started.\r\n\r\n\r\n"));
}

// The bytes of loading AFile as lines, adding the entry of AText and saving it again.
void LoadAppendSave(const QString& AFile, const QString& AText) {
  TStringList lines;
  ASSERT_TRUE(lines.LoadFromFile(AFile));
  const QByteArray entry = BatchLogEntry(AText, QDateTime::currentDateTime());
  lines.Add(QString::fromUtf8(entry.left(entry.indexOf("\r\n"))));
  lines.Add(QStringLiteral("Message: \r\n") + AText + QStringLiteral("\r\n"));
  ASSERT_TRUE(lines.SaveToFile(AFile));
}

QString WithoutTimes(const QByteArray& ABytes) {
  return QString::fromUtf8(ABytes).replace(
      QRegularExpression(QStringLiteral("--\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d--")),
      QStringLiteral("--time--"));
}

TEST_F(BatchLogTest, AppendingGivesTheBytesOfLoadingAppendingAndSaving) {
  const QStringList entries = {QStringLiteral("  Batch started.\r\n"),
                               QStringLiteral("lone\nline feeds\n"),
                               QStringLiteral("  Plugin path: \"/m/x\".\r\n  Work path: \"/w/ä\"."),
                               QStringLiteral("mixed\rbreaks\n\r\n"),
                               QString(),
                               QStringLiteral("last\rone\n")};
  TBatchLog log(Folder);
  log.InitInnerOuterCommonBatch(QStringLiteral("p.tvx"), Start);
  const QString reference = Dir.filePath("reference.log");
  WriteBytes(reference, QByteArray());
  for (const QString& entry : entries) {
    log.WriteInBatchLog(entry);
    LoadAppendSave(reference, entry);
    ASSERT_EQ(WithoutTimes(ReadBytes(log.BatchLogFileName())), WithoutTimes(ReadBytes(reference)))
        << entry.toStdString();
  }
  log.FinitOuterCommonBatch(40);
  EXPECT_EQ(WithoutTimes(ReadBytes(log.BatchLogFileName())), WithoutTimes(ReadBytes(reference)));
}

TEST_F(BatchLogTest, EntriesFromManyThreadsComeOutWhole) {
  TBatchLog log(Folder);
  log.InitInnerOuterCommonBatch(QString(), Start);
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

  const QStringList blocks =
      QString::fromUtf8(ReadBytes(log.BatchLogFileName())).split(QStringLiteral("\r\n\r\n"));
  ASSERT_EQ(blocks.size(), kThreads * kEntries + 1);  // the last part is empty
  QSet<QString> seen;
  const QRegularExpression whole(QStringLiteral(
      "^--[-\\d :]{19}--\\r\\nMessage: \\r\\nthread (\\d) entry (\\d+)\\r\\nsecond line \\1/\\2$"));
  for (int i = 0; i < kThreads * kEntries; ++i) {
    const QRegularExpressionMatch match = whole.match(blocks[i]);
    ASSERT_TRUE(match.hasMatch()) << blocks[i].toStdString();
    seen.insert(match.captured(1) + u'/' + match.captured(2));
  }
  EXPECT_EQ(seen.size(), kThreads * kEntries);
}

TEST_F(BatchLogTest, NothingIsWrittenOutsideABatch) {
  TBatchLog log(Folder);
  log.WriteInBatchLog(QStringLiteral("before"));
  EXPECT_TRUE(log.BatchLogFileName().isEmpty());
  log.InitInnerOuterCommonBatch(QString(), Start);
  log.FinitOuterCommonBatch(40);
  log.WriteInBatchLog(QStringLiteral("after"));
  EXPECT_EQ(log.BatchLogFileName(), Folder + "20250203_090507042_TVX_NewProject.log");
  EXPECT_EQ(ReadBytes(log.BatchLogFileName()), QByteArray());
}

TEST_F(BatchLogTest, ALogThatCannotBeCreatedRaises) {
  TBatchLog log(Dir.path() + QStringLiteral("/missing/"));
  EXPECT_THROW(log.InitInnerOuterCommonBatch(QString(), Start), EFCreateError);
  log.WriteInBatchLog(QStringLiteral("goes nowhere"));
}

// A batch log is made as a regular file: what stands under its name is replaced.
class BatchLogEntryTest : public BatchLogTest, public testing::WithParamInterface<TOwnFileEntry> {};

TEST_P(BatchLogEntryTest, IsMadeAsARegularFile) {
  const TOwnFileEntryAt entry(GetParam(), BatchLogName(Folder, Start, QString()),
                              Dir.filePath("outside/"));
  ASSERT_TRUE(entry.Made());
  TBatchLog log(Folder);
  log.InitInnerOuterCommonBatch(QString(), Start);
  log.WriteInBatchLog(QStringLiteral("started"));
  log.FinitOuterCommonBatch(40);
  EXPECT_TRUE(entry.WrittenAsOwnFile());
  EXPECT_TRUE(ReadBytes(entry.Path()).contains("started"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BatchLogEntryTest, testing::ValuesIn(kWriterMeets));

struct PruneCase {
  const char* Name;
  int Existing;  // logs before the batch
  int Count;     // BatchLogCount
  int Left;      // this batch's log is always among them
};

class BatchLogPruneTest : public BatchLogTest, public testing::WithParamInterface<PruneCase> {};

TEST_P(BatchLogPruneTest, KeepsTheNewestLogs) {
  const PruneCase& c = GetParam();
  for (int i = 0; i < c.Existing; ++i)
    WriteBytes(BatchLogName(Folder, Start.addDays(-1 - i), QStringLiteral("old.tvx")), "old");
  WriteBytes(Folder + "notes.txt", "not a log");
  TBatchLog log(Folder);
  log.InitInnerOuterCommonBatch(QStringLiteral("new.tvx"), Start);
  log.FinitOuterCommonBatch(c.Count);

  QStringList expected;
  for (int i = 0; i <= c.Existing; ++i)
    expected.prepend(
        QFileInfo(BatchLogName(Folder, Start.addDays(-i), i ? "old.tvx" : "new.tvx")).fileName());
  expected = expected.mid(expected.size() - c.Left);
  EXPECT_EQ(Logs(), expected);
  EXPECT_TRUE(QFile::exists(Folder + "notes.txt"));
}

INSTANTIATE_TEST_SUITE_P(Counts, BatchLogPruneTest,
                         testing::Values(PruneCase{"MoreThanTheCount", 44, 40, 40},
                                         PruneCase{"FewerThanTheCount", 3, 40, 4},
                                         PruneCase{"CountOne", 2, 1, 1},
                                         PruneCase{"CountZeroKeepsThisBatchs", 5, 0, 1},
                                         PruneCase{"NegativeCountKeepsThisBatchs", 5, -3, 1}),
                         TCaseName());

}  // namespace
