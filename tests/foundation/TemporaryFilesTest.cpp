// Tests of the program's temporary file names and the records of the runs that made them: which
// names a later run takes for left behind, when a record goes, how many are kept, and a records
// folder that is a link. Fixture: a data folder with its "temp/" and a folder outside.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "foundation/TemporaryFiles.h"

namespace {

class TemporaryFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Temp = Dir.filePath("data/temp") + u'/';
    ASSERT_TRUE(QDir().mkpath(Temp));
  }

  QString Runs() const { return Temp + "runs/"; }
  QStringList Records() const { return QDir(Runs()).entryList(QDir::Files, QDir::Name); }

  // A run that ends with the file it named for AKind still there, as a killed run does; that
  // name.
  QByteArray RunLeavingAFile(const char* AKind = "copy") const {
    const TkqTemporaryFiles run(Temp);
    EXPECT_TRUE(run.Recorded());
    return TkqTemporaryFiles::Name(AKind);
  }

  QTemporaryDir Dir;
  QString Temp;
};

// Only a name made for a recorded run is the program's: the run's own, or an ended run's. The
// same form with another token, a user's look-alike, a name made outside a run, and a name made
// for a run that ended with its files gone are not.
TEST_F(TemporaryFilesTest, OnlyNamesMadeForARecordedRunAreLeftBehind) {
  const QByteArray outsideARun = TkqTemporaryFiles::Name("save");
  const QByteArray killed = RunLeavingAFile();
  QByteArray tidy;
  {
    const TkqTemporaryFiles run(Temp);
    tidy = TkqTemporaryFiles::Name("save");
    TkqTemporaryFiles::Gone(tidy);
  }
  EXPECT_EQ(Records().size(), 1);  // the tidy run's record went

  const TkqTemporaryFiles run(Temp);
  const QByteArray own = TkqTemporaryFiles::Name("save");
  QByteArray otherToken = killed;
  otherToken[12] = otherToken[12] == 'a' ? 'b' : 'a';
  const QByteArray kind = killed.sliced(killed.indexOf('-', 5));  // "-<token>-<count>"
  for (const QByteArray& name : {killed, own, ".tvx-save" + kind, ".tvx-x" + kind})
    EXPECT_TRUE(run.IsLeftBehind(name)) << name.constData();
  for (const QByteArray& name :
       {outsideARun, tidy, otherToken, killed + ".txt", killed + "-2", "x" + killed,
        ".tvx-Copy" + kind, ".tvx-" + kind, killed.chopped(killed.size() - killed.lastIndexOf('-')),
        QByteArray(".tvx-copy-2024-12"), QByteArray(".tvx-save-5-6"), QByteArray(".tvx-notes"),
        QByteArray("a.txt")})
    EXPECT_FALSE(run.IsLeftBehind(name)) << name.constData();
}

// A record whose lock another holder keeps belongs to a run that is alive: its names are not
// taken, and its record stays.
TEST_F(TemporaryFilesTest, ALiveRunsFilesAreNotLeftBehind) {
  const QByteArray killed = RunLeavingAFile();
  const QString record = Runs() + Records().value(0);
  const int held = ::open(QFile::encodeName(record).constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  {
    const TkqTemporaryFiles run(Temp);
    EXPECT_FALSE(run.IsLeftBehind(killed));
  }
  ::close(held);
  const TkqTemporaryFiles run(Temp);
  EXPECT_TRUE(run.IsLeftBehind(killed));
  EXPECT_TRUE(QFile::exists(record));
}

// The records of ended runs are bounded: the newest are kept, the oldest removed first, and only
// records, never another file of the folder.
TEST_F(TemporaryFilesTest, TheOldestRecordsOfEndedRunsAreRemoved) {
  const int runs = kqEndedRunRecordsKept + 3;
  QList<QByteArray> left;
  for (int i = 0; i < runs; ++i) {
    left << RunLeavingAFile();
    // Each record a minute older than the next, whatever the clock's steps.
    for (const QString& name : Records()) {
      const QByteArray path = QFile::encodeName(Runs() + name);
      struct stat info {};
      ASSERT_EQ(::stat(path.constData(), &info), 0);
      const timespec times[2] = {info.st_atim, {info.st_mtim.tv_sec - 60, info.st_mtim.tv_nsec}};
      ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    }
  }
  QFile::copy(Runs() + Records().value(0), Runs() + "notes.txt");
  const TkqTemporaryFiles run(Temp);
  for (int i = 0; i < runs; ++i)
    EXPECT_EQ(run.IsLeftBehind(left[i]), i >= runs - kqEndedRunRecordsKept) << i;
  EXPECT_EQ(Records().size(), kqEndedRunRecordsKept + 2);  // with this run's and the notes
  EXPECT_TRUE(Records().contains("notes.txt"));
}

// Neither the temp folder nor its records folder is entered through a link: such a run records
// nothing and writes nothing where the link leads; it still knows its own files.
TEST_F(TemporaryFilesTest, ALinkInPlaceOfTheRecordsFolderIsNeverFollowed) {
  const QString data = Dir.filePath("data") + u'/', outside = Dir.filePath("outside") + u'/';
  const QString links[][2] = {{Temp + "runs", outside + "runs"}, {Temp.chopped(1), outside}};
  for (const auto& [link, target] : links) {
    SCOPED_TRACE(link.toStdString());
    ASSERT_TRUE(QDir(data).removeRecursively() && QDir().mkpath(data));
    ASSERT_TRUE(QDir(outside).removeRecursively() && QDir().mkpath(outside + "runs"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(link).path()));
    ASSERT_TRUE(QFile::link(target, link));
    const TkqTemporaryFiles run(Temp);
    EXPECT_FALSE(run.Recorded());
    EXPECT_TRUE(run.IsLeftBehind(TkqTemporaryFiles::Name("copy")));
    EXPECT_TRUE(QDir(outside + "runs").isEmpty());
  }
}

}  // namespace
