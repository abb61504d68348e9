// Tests of TkqDurableCommits: commits posted from several threads all end by Drain, each file
// whole and under its name; Drain waits for a commit that is running; a commit that fails is
// reported for its own file and leaves the old entry, while the files committed with it take
// their new bytes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/DurableCommits.h"
#include "testutil/Files.h"

namespace {

class DurableCommitsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path() + "/";
    folder_ = std::make_unique<TkqSealedFolder>(root_);
  }
  QStringList Entries() const {
    return QDir(root_).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                                 QDir::Name);
  }

  QTemporaryDir dir_;
  QString root_;
  std::unique_ptr<TkqSealedFolder> folder_;
};

// More posts than threads and queue places, from several threads: Post waits for a place,
// and after Drain every file holds its new bytes and no new file is left beside it.
TEST_F(DurableCommitsTest, EveryPostedCommitHasEndedAfterDrain) {
  constexpr int kFiles = 40;
  for (int i = 0; i < kFiles; ++i) WriteBytes(root_ + QString::number(i), "old");
  TkqDurableCommits commits(2);  // a short queue, so Post waits
  std::vector<std::thread> posters;
  for (int t = 0; t < 4; ++t)
    posters.emplace_back([&, t] {
      for (int i = t; i < kFiles; i += 4) {
        const QString path = root_ + QString::number(i);
        commits.Post(folder_->WriteReplacement(path, "new " + QByteArray::number(i)),
                     [](const QString& AError) { ADD_FAILURE() << AError.toStdString(); });
      }
    });
  for (std::thread& poster : posters) poster.join();
  commits.Drain();
  for (int i = 0; i < kFiles; ++i)
    EXPECT_EQ(ReadBytes(root_ + QString::number(i)), "new " + QByteArray::number(i)) << i;
  EXPECT_EQ(Entries().size(), kFiles);
}

// Whether thread ATid of this process is asleep, as one waiting on a condition variable is.
bool Asleep(pid_t ATid) {
  QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(ATid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = stat.readAll();
  return text.mid(text.lastIndexOf(')') + 2, 1) == "S";  // the state follows the name
}

// A commit runs (its error handler, as the folder in its place makes it fail) until Drain has
// either returned or gone to sleep in its wait: Drain returns only after the handler.
TEST_F(DurableCommitsTest, DrainWaitsForTheCommitThatRuns) {
  WriteBytes(root_ + "page.html", "old");
  TkqDurableCommits commits(1);
  TkqSealedFolder::TReplacement page = folder_->WriteReplacement(root_ + "page.html", "new");
  ASSERT_TRUE(QFile::remove(root_ + "page.html"));
  ASSERT_TRUE(QDir().mkdir(root_ + "page.html"));
  std::latch running(1);
  std::atomic<pid_t> drainer = 0;
  std::atomic<bool> drained = false, handled = false;
  commits.Post(std::move(page), [&](const QString&) {
    running.count_down();
    while (!drained && !(drainer && Asleep(drainer))) std::this_thread::yield();
    handled = true;
  });
  running.wait();
  bool handledWhenDrained = false;
  std::thread drain([&] {
    drainer = ::gettid();
    commits.Drain();
    handledWhenDrained = handled;
    drained = true;
  });
  drain.join();
  EXPECT_TRUE(handledWhenDrained);
}

// Pages committed together: the one whose name became a folder before its commit fails alone,
// reported with its own name; its new file goes, the folder stays, and the pages beside it take
// their new bytes. Destroying the object drains it.
TEST_F(DurableCommitsTest, AFailedCommitIsReportedForItsPageAlone) {
  const QStringList pages = {"a.html", "b.html", "c.html"};
  for (const QString& page : pages) WriteBytes(root_ + page, "old");
  std::mutex lock;
  QStringList errors;
  {
    TkqDurableCommits commits;
    for (const QString& page : pages) {
      TkqSealedFolder::TReplacement replacement = folder_->WriteReplacement(root_ + page, "new");
      if (page == "b.html") {
        ASSERT_TRUE(QFile::remove(root_ + page));
        ASSERT_TRUE(QDir().mkdir(root_ + page));
      }
      commits.Post(std::move(replacement), [&](const QString& AError) {
        std::lock_guard guard(lock);
        errors << AError;
      });
    }
  }
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].startsWith("Cannot create file \"" + root_ + "b.html\"."))
      << errors[0].toStdString();
  EXPECT_TRUE(QFileInfo(root_ + "b.html").isDir());
  EXPECT_EQ(ReadBytes(root_ + "a.html"), "new");
  EXPECT_EQ(ReadBytes(root_ + "c.html"), "new");
  EXPECT_EQ(Entries(), pages);
}

}  // namespace
