// Tests of the program's temporary file names and the records of the runs that made them: which
// names a later run takes for left behind, when a record goes, how many are kept, how the records'
// folder is scanned, and a records folder that is a link. Fixture: a data folder with its
// "temp/", a work folder with a subfolder, and a folder outside.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/TemporaryFiles.h"
#include "testutil/ChildProcess.h"
#include "testutil/Env.h"
#include "testutil/Files.h"
#include "testutil/SpecialFiles.h"

namespace {

TkqFileHandle OpenFolder(const QString& APath) {
  return TkqFileHandle(
      ::open(QFile::encodeName(APath).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// The token in the temporary file name ANative.
QString TokenOf(const QByteArray& ANative) {
  return QString::fromLatin1(ANative.split('-').value(2));
}

class TemporaryFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Temp = Dir.filePath("data/temp") + u'/';
    Work = Dir.filePath("work") + u'/';
    ASSERT_TRUE(QDir().mkpath(Temp) && QDir().mkpath(Work + "sub"));
    WorkFolder = OpenFolder(Work);
    SubFolder = OpenFolder(Work + "sub");
  }

  QString Runs() const { return Temp + "runs/"; }
  // The entries of the records' folder, sorted.
  QStringList Records() const {
    QStringList names =
        QDir(Runs()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
  }

  // A temporary file of AKind made in the folder AFolder by the run in progress; its name.
  static QByteArray MakeFile(const char* AKind, const TkqFileHandle& AFolder) {
    QByteArray name;
    EXPECT_TRUE(TkqTemporaryFiles::Make(AKind, AFolder.Handle(), name).Valid()) << name.data();
    return name;
  }

  // A run that ends with the file it made for AKind in the work folder still there, as a killed
  // run does; that name. ATemp: the temp folder it records in.
  QByteArray RunLeavingAFile(const char* AKind = "copy", const QString& ATemp = {}) const {
    const TkqTemporaryFiles run(ATemp.isEmpty() ? Temp : ATemp);
    EXPECT_TRUE(run.Recorded());
    return MakeFile(AKind, WorkFolder);
  }

  // The record of an ended run that lists a file of the work folder, made apart and moved into
  // the records' folder, so that no start meets it before; its name. ALeft: the file's name.
  QString EndedRecord(QByteArray& ALeft) const {
    const QString scratch = Dir.filePath("scratch/temp") + u'/';
    EXPECT_TRUE(QDir().mkpath(scratch) && QDir().mkpath(Runs()));
    ALeft = RunLeavingAFile("copy", scratch);
    const QString name = QDir(scratch + "runs").entryList(QDir::Files).value(0);
    EXPECT_TRUE(QDir().rename(scratch + "runs/" + name, Runs() + name));
    return name;
  }

  QTemporaryDir Dir;
  QString Temp, Work;
  TkqFileHandle WorkFolder, SubFolder;
};

// The inode of the entry APath, a link not followed; 0 when there is none.
ino_t InodeOf(const QString& APath) {
  struct stat info {};
  return ::lstat(QFile::encodeName(APath).constData(), &info) == 0 ? info.st_ino : 0;
}

// A line of a record: 63 bytes and a line break.
QByteArray RecordLine(const QByteArray& AText) {
  return AText.leftJustified(63, ' ') + '\n';
}

// Makes the record ARecord list the inode ATo where it lists the file with the inode AFrom, as
// when another entry has taken over the freed inode of a file the run made.
void Relist(const QString& ARecord, ino_t AFrom, ino_t ATo) {
  QByteArray bytes = ReadBytes(ARecord);
  for (qsizetype at = 64; at < bytes.size(); at += 64) {
    QList<QByteArray> fields = bytes.mid(at, 63).trimmed().split(' ');
    if (fields.size() != 5 || fields[4] != QByteArray::number(quint64(AFrom), 16)) continue;
    fields[4] = QByteArray::number(quint64(ATo), 16);
    bytes.replace(at, 64, RecordLine(fields.join(' ')));
  }
  WriteBytes(ARecord, bytes);
}

// Only a file made for a recorded run, in the folder it was made in, under the kind it was made
// as, and not gone, is the program's: the run's own, or an ended run's. The same form with another
// token, a user's look-alike, the same file under another kind or in another folder, a user's file
// put in its place, a pipe or a link in its place that took over its inode, a file made outside a
// run, one gone before its run ended, one made for a run that ended with its files gone, and one
// whose record is damaged (a line torn, one with a kind in capitals or a count of 0) are not.
TEST_F(TemporaryFilesTest, OnlyFilesMadeForARecordedRunAreLeftBehind) {
  const QByteArray outsideARun = MakeFile("save", WorkFolder);
  QByteArray killed, replaced, goneBeforeTheEnd, pipe, link, tidy;
  {
    const TkqTemporaryFiles run(Temp);
    killed = MakeFile("copy", WorkFolder);
    replaced = MakeFile("copy", WorkFolder);
    goneBeforeTheEnd = MakeFile("copy", WorkFolder);
    TkqTemporaryFiles::Gone(goneBeforeTheEnd);
    pipe = MakeFile("copy", WorkFolder);
    link = MakeFile("copy", WorkFolder);
  }
  WriteBytes(Work + "the user's.txt", "the user's");
  ASSERT_EQ(::rename(QFile::encodeName(Work + "the user's.txt").constData(),
                     QFile::encodeName(Work + replaced).constData()),
            0);
  const QString killedRecord = Runs() + Records().value(0);
  for (const QByteArray& name : {pipe, link}) {
    const ino_t made = InodeOf(Work + name);
    ASSERT_TRUE(QFile::remove(Work + name));
    ASSERT_TRUE(name == pipe ? MakePipe(Work + name) : QFile::link(Work + "a.txt", Work + name));
    Relist(killedRecord, made, InodeOf(Work + name));
  }
  {
    const TkqTemporaryFiles run(Temp);
    tidy = MakeFile("save", WorkFolder);
    TkqTemporaryFiles::Gone(tidy);
  }
  EXPECT_EQ(Records().size(), 1);  // the tidy run's record went
  const QByteArray damages[] = {"9 copy 1 2 3", RecordLine("9 COPY 1 2 3"),
                                RecordLine("0 copy 1 2 3")};
  QList<QByteArray> damaged;
  QStringList damagedRecords;
  for (const QByteArray& damage : damages) {
    {
      const TkqTemporaryFiles run(Temp);
      damaged << MakeFile("copy", WorkFolder);
    }
    damagedRecords << Runs() + Records().filter(TokenOf(damaged.last())).value(0);
    QFile record(damagedRecords.last());
    ASSERT_TRUE(record.open(QIODevice::Append) && record.write(damage) == damage.size());
  }

  const TkqTemporaryFiles run(Temp);
  const QByteArray own = MakeFile("save", SubFolder);
  QByteArray otherToken = killed;
  otherToken[12] = otherToken[12] == 'a' ? 'b' : 'a';
  const QByteArray kind = killed.sliced(killed.indexOf('-', 5));  // "-<token>-<count>"
  // The killed run's file under other names, and in the folder below.
  for (const QByteArray& name : {".tvx-save" + kind, ".tvx-x" + kind, otherToken})
    ASSERT_EQ(
        ::linkat(WorkFolder.Handle(), killed.constData(), WorkFolder.Handle(), name.constData(), 0),
        0);
  ASSERT_EQ(
      ::linkat(WorkFolder.Handle(), killed.constData(), SubFolder.Handle(), killed.constData(), 0),
      0);
  const int work = WorkFolder.Handle(), sub = SubFolder.Handle();
  EXPECT_TRUE(run.IsLeftBehind(work, killed));
  EXPECT_TRUE(run.IsLeftBehind(sub, own));
  for (const QByteArray& name :
       QList<QByteArray>{outsideARun,
                         replaced,
                         goneBeforeTheEnd,
                         pipe,
                         link,
                         tidy,
                         own,
                         otherToken,
                         killed + ".txt",
                         killed + "-2",
                         "x" + killed,
                         ".tvx-save" + kind,
                         ".tvx-x" + kind,
                         ".tvx-Copy" + kind,
                         ".tvx-" + kind,
                         killed.chopped(killed.size() - killed.lastIndexOf('-')),
                         QByteArray(".tvx-copy-2024-12"),
                         QByteArray(".tvx-save-5-6"),
                         QByteArray(".tvx-notes"),
                         QByteArray("a.txt")} +
           damaged)
    EXPECT_FALSE(run.IsLeftBehind(work, name)) << name.constData();
  EXPECT_FALSE(run.IsLeftBehind(sub, killed));
  for (const QString& record : damagedRecords)
    EXPECT_FALSE(QFile::exists(record)) << record.toStdString();  // no record: removed
}

// A killed run's record lists the files it made where it made them, and no name it never made: it
// is kept while any of them is left, also where one went before it could be removed, and goes with
// the last one, also where later runs remove them one by one. A file that takes the place of one
// that went, or the name of one never made, is the user's, before the record goes and after.
TEST_F(TemporaryFilesTest, AnEndedRunsRecordGoesWithTheLastFileItLeft) {
  QByteArray inWork, inSub, alreadyGone, neverMade;
  ASSERT_TRUE(RunsInChild([&] {   // killed after its last file could not be made
    new TkqTemporaryFiles(Temp);  // no destructor runs
    inWork = MakeFile("copy", WorkFolder);
    inSub = MakeFile("save", SubFolder);
    alreadyGone = MakeFile("copy", WorkFolder);
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    const rlimit noFiles{0, limit.rlim_max};
    const bool refused = ::setrlimit(RLIMIT_NOFILE, &noFiles) == 0 &&
                         !TkqTemporaryFiles::Make("save", WorkFolder.Handle(), neverMade).Valid();
    ::setrlimit(RLIMIT_NOFILE, &limit);
    WriteBytes(Dir.filePath("names"), inWork + ' ' + inSub + ' ' + alreadyGone + ' ' + neverMade);
    return refused;
  }));
  const QList<QByteArray> names = ReadBytes(Dir.filePath("names")).split(' ');
  ASSERT_EQ(names.size(), 4);
  inWork = names[0], inSub = names[1], alreadyGone = names[2], neverMade = names[3];
  const QStringList killedRecord = Records();
  ASSERT_EQ(killedRecord.size(), 1);
  WriteBytes(Work + neverMade, "the user's");
  {
    TkqTemporaryFiles run(Temp);
    EXPECT_FALSE(run.IsLeftBehind(WorkFolder.Handle(), neverMade));
    ASSERT_TRUE(run.IsLeftBehind(WorkFolder.Handle(), inWork));
    EXPECT_TRUE(run.RemoveLeftBehind(WorkFolder.Handle(), inWork));
    EXPECT_FALSE(QFile::exists(Work + inWork));
    EXPECT_FALSE(run.IsLeftBehind(WorkFolder.Handle(), inWork));
    ASSERT_TRUE(run.IsLeftBehind(WorkFolder.Handle(), alreadyGone));
    ASSERT_TRUE(QFile::remove(Work + alreadyGone));  // by another, before the run removes it
    EXPECT_FALSE(run.RemoveLeftBehind(WorkFolder.Handle(), alreadyGone));
    EXPECT_EQ(errno, ENOENT);
    WriteBytes(Work + alreadyGone, "the user's");  // another file in its place
  }
  EXPECT_EQ(Records(), killedRecord);  // the file in "sub/" is still left
  {
    TkqTemporaryFiles run(Temp);
    EXPECT_FALSE(run.IsLeftBehind(WorkFolder.Handle(), inWork));
    EXPECT_FALSE(run.IsLeftBehind(WorkFolder.Handle(), alreadyGone));
    EXPECT_FALSE(run.IsLeftBehind(WorkFolder.Handle(), neverMade));
    ASSERT_TRUE(run.IsLeftBehind(SubFolder.Handle(), inSub));
    EXPECT_TRUE(run.RemoveLeftBehind(SubFolder.Handle(), inSub));
    EXPECT_EQ(Records().size(), 1);  // this run's own
    EXPECT_FALSE(Records().contains(killedRecord[0]));
  }
  WriteBytes(Work + inWork, "the user's copy");
  WriteBytes(Work + "sub/" + inSub, "the user's copy");
  const TkqTemporaryFiles run(Temp);
  for (const QByteArray& name : {inWork, alreadyGone, neverMade})
    EXPECT_FALSE(run.IsLeftBehind(WorkFolder.Handle(), name)) << name.constData();
  EXPECT_FALSE(run.IsLeftBehind(SubFolder.Handle(), inSub));
  EXPECT_EQ(ReadBytes(Work + neverMade), "the user's");
}

// A run killed once it had renamed a file into place, before it could take the file off its
// list, leaves a record that lists a name that no longer holds the file. A later run that settles
// the folder takes such a name off, or one where another file stands now; the record goes once it
// lists none. Only the folder settled is looked at, and the file under its new name is kept.
TEST_F(TemporaryFilesTest, AFileGoneFromItsNameIsTakenOffItsRecord) {
  ASSERT_TRUE(RunsInChild([&] {
    new TkqTemporaryFiles(Temp);  // killed: no destructor runs
    const QByteArray renamed = MakeFile("copy", WorkFolder), inSub = MakeFile("save", SubFolder);
    WriteBytes(Dir.filePath("name"), inSub);
    return ::renameat(WorkFolder.Handle(), renamed.constData(), WorkFolder.Handle(), "a.txt") == 0;
  }));
  const QByteArray inSub = ReadBytes(Dir.filePath("name"));
  const QStringList killedRecord = Records();
  ASSERT_EQ(killedRecord.size(), 1);
  {
    TkqTemporaryFiles run(Temp);
    run.ForgetGoneIn(WorkFolder.Handle());
    EXPECT_TRUE(Records().contains(killedRecord[0]));  // the file in "sub/" is still listed
    EXPECT_TRUE(run.IsLeftBehind(SubFolder.Handle(), inSub));
  }
  WriteBytes(Work + "the user's.txt", "the user's");
  ASSERT_EQ(::rename(QFile::encodeName(Work + "the user's.txt").constData(),
                     QFile::encodeName(Work + "sub/" + inSub).constData()),
            0);
  {
    TkqTemporaryFiles run(Temp);
    run.ForgetGoneIn(SubFolder.Handle());
    EXPECT_FALSE(Records().contains(killedRecord[0]));
    EXPECT_FALSE(run.IsLeftBehind(SubFolder.Handle(), inSub));
  }
  EXPECT_TRUE(Records().isEmpty());
  EXPECT_TRUE(QFileInfo(Work + "a.txt").isFile());
  EXPECT_EQ(ReadBytes(Work + "sub/" + inSub), "the user's");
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
    EXPECT_FALSE(run.IsLeftBehind(WorkFolder.Handle(), killed));
  }
  ::close(held);
  const TkqTemporaryFiles run(Temp);
  EXPECT_TRUE(run.IsLeftBehind(WorkFolder.Handle(), killed));
  EXPECT_TRUE(QFile::exists(record));
}

// The records of ended runs that list files are bounded: the newest are kept, the oldest removed
// first, and only records, never another file of the folder. A record that lists no file (a run
// killed between its files) goes at once and keeps no other out.
TEST_F(TemporaryFilesTest, TheOldestRecordsOfEndedRunsAreRemoved) {
  const int runs = kqEndedRunRecordsKept + 3;
  QList<QByteArray> left;
  for (int i = 0; i < runs; ++i) {
    left << RunLeavingAFile();
    if (i == runs / 2) {
      ASSERT_TRUE(RunsInChild([&] {
        new TkqTemporaryFiles(Temp);  // killed: neither its destructor nor any file
        return true;
      }));
    }
  }
  QFile::copy(Runs() + Records().value(0), Runs() + "notes.txt");
  const TkqTemporaryFiles run(Temp);
  for (int i = 0; i < runs; ++i)
    EXPECT_EQ(run.IsLeftBehind(WorkFolder.Handle(), left[i]), i >= runs - kqEndedRunRecordsKept)
        << i;
  EXPECT_EQ(Records().size(), kqEndedRunRecordsKept + 2);  // with this run's and the notes
  EXPECT_TRUE(Records().contains("notes.txt"));
}

// The records' folder is read one record at a time, newest first: under a limit of open files far
// below the number of records, a start keeps the newest and removes the next ones, as many as a
// start may; the next start removes the rest, also records that are damaged or list nothing.
// Records that cannot be read, another user's (also one open to this user), a live run's and
// entries that are no record's file are passed over and stay.
TEST_F(TemporaryFilesTest, TheRecordsAreReadOneAtATime) {
  constexpr int kOlder = kqRecordsRemovedPerStart + 20;
  QList<QByteArray> left(kqEndedRunRecordsKept + kOlder);
  QStringList records;  // oldest first
  for (QByteArray& name : left) records << EndedRecord(name);
  // Named as records were before they told the time: older than all.
  const auto unnamed = [](char ADigit) { return QString(32, QChar(ADigit)) + ".run"; };
  WriteBytes(Runs() + unnamed('1'), "process 1\n");
  WriteBytes(Runs() + unnamed('2'), "");
  ASSERT_TRUE(QDir().mkpath(Runs() + unnamed('3')));
  ASSERT_TRUE(QFile::link(Runs() + unnamed('1'), Runs() + unnamed('4')));
  QStringList stay = {unnamed('3'), unnamed('4'), records.first()};
  if (::geteuid() == 0) {
    ASSERT_TRUE(QFile::copy(Runs() + records.last(), Runs() + unnamed('5')));
    ASSERT_EQ(::chown(QFile::encodeName(Runs() + unnamed('5')).constData(), 4242, 4242), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Runs() + unnamed('5')).constData(), 0666), 0);
    stay << unnamed('5');
  }
  if (FilePermissionsHold()) {
    ASSERT_TRUE(QFile::copy(Runs() + records.last(), Runs() + unnamed('6')));
    ASSERT_TRUE(QFile::setPermissions(Runs() + unnamed('6'), {}));
    stay << unnamed('6');
  }
  const int live =
      ::open(QFile::encodeName(Runs() + records.first()).constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX | LOCK_NB), 0);

  EXPECT_TRUE(RunsInChild([&] {
    // Room for the run's own files and the records it keeps, and a few more.
    const rlim_t open = rlim_t(QDir("/proc/self/fd").count());
    const rlimit limit{open + kqEndedRunRecordsKept + 8, open + kqEndedRunRecordsKept + 8};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    const TkqTemporaryFiles run(Temp);
    for (qsizetype i = 0; i < left.size(); ++i)
      if (run.IsLeftBehind(WorkFolder.Handle(), left[i]) != (i >= kOlder)) return false;
    return run.Recorded();
  }));
  for (qsizetype i = 0; i < records.size(); ++i)
    EXPECT_EQ(Records().contains(records[i]), i < kOlder - kqRecordsRemovedPerStart || i >= kOlder)
        << i;
  EXPECT_TRUE(Records().contains(unnamed('1')));

  { const TkqTemporaryFiles run(Temp); }
  ::close(live);
  QStringList expected = records.mid(kOlder) + stay;
  expected.sort();
  EXPECT_EQ(Records(), expected);
}

// A start passes over only so many records that it cannot use (here another user's, or ones it
// may not read); the older ones wait for a later start.
TEST_F(TemporaryFilesTest, AStartPassesOverBoundedlyManyRecords) {
  for (const int passedOver : {kqRecordsPassedOverPerStart - 1, kqRecordsPassedOverPerStart}) {
    SCOPED_TRACE(passedOver);
    ASSERT_TRUE(QDir(Runs()).removeRecursively());
    QByteArray older, name;
    EndedRecord(older);
    for (int i = 0; i < passedOver; ++i) {
      const QByteArray record = QFile::encodeName(Runs() + EndedRecord(name));
      ASSERT_EQ(::geteuid() == 0 ? ::chown(record.constData(), 4242, 4242)
                                 : ::chmod(record.constData(), 0),
                0);
    }
    const TkqTemporaryFiles run(Temp);
    EXPECT_EQ(run.IsLeftBehind(WorkFolder.Handle(), older),
              passedOver < kqRecordsPassedOverPerStart);
  }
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
    EXPECT_TRUE(run.IsLeftBehind(WorkFolder.Handle(), MakeFile("copy", WorkFolder)));
    EXPECT_TRUE(QDir(outside + "runs").isEmpty());
  }
}

}  // namespace
