// Tests of the regular-file reads and writes over the entries that may stand under a name: a read
// takes nothing from what is no regular file or is too large, a write puts a regular file under
// the name without writing through what stood there, and a file of the program's own is made only
// where nothing stands and removed only while it is still there. Fixture: a temporary folder.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <functional>

#include "rtl/RegularFiles.h"
#include "testutil/ChildProcess.h"
#include "testutil/CopyModes.h"
#include "testutil/OwnFileEntries.h"

namespace {

class RegularFilesTest : public testing::TestWithParam<TOwnFileEntry> {
 protected:
  QString Path(const QString& AName) const { return Dir.filePath(AName); }
  QString Outside() const { return Dir.filePath("outside/"); }

  QTemporaryDir Dir;
};

class RegularFilesWriteTest : public RegularFilesTest {};

TEST_P(RegularFilesWriteTest, AWriteReplacesWhatStandsUnderTheName) {
  const TOwnFileEntryAt replaced(GetParam(), Path("replaced.ini"), Outside());
  const TOwnFileEntryAt appended(GetParam(), Path("appended.log"), Outside() + "a/");
  const TOwnFileEntryAt emptied(GetParam(), Path("emptied.log"), Outside() + "e/");
  ASSERT_TRUE(replaced.Made() && appended.Made() && emptied.Made());
  EXPECT_TRUE(ReplaceRegularFile(replaced.Path(), "new", false));
  for (const auto* entry : {&appended, &emptied}) {
    const int fd = OpenRegularFileForWriting(entry->Path(), entry == &appended);
    ASSERT_GE(fd, 0) << qt_error_string(errno).toStdString();
    EXPECT_TRUE(WriteAllBytes(fd, "new"));
    ::close(fd);
  }
  for (const auto* entry : {&replaced, &appended, &emptied}) {
    EXPECT_TRUE(entry->WrittenAsOwnFile()) << entry->Path().toStdString();
    EXPECT_EQ(ReadBytes(entry->Path()), "new") << entry->Path().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RegularFilesWriteTest, testing::ValuesIn(kWriterMeets));

class RegularFilesReadTest : public RegularFilesTest {};

TEST_P(RegularFilesReadTest, AReadTakesNothingFromWhatIsNoRegularFileOrTooLarge) {
  const TOwnFileEntryAt entry(GetParam(), Path("entry.ini"), Outside());
  ASSERT_TRUE(entry.Made());
  QByteArray bytes = "old";
  errno = 0;
  EXPECT_FALSE(ReadRegularFile(entry.Path(), bytes, kqTextFileMaxBytes));
  EXPECT_EQ(errno, GetParam() == TOwnFileEntry::Oversized ? EFBIG : EINVAL);
  EXPECT_TRUE(bytes.isEmpty());
  EXPECT_TRUE(entry.NotOpened());
}

INSTANTIATE_TEST_SUITE_P(Kinds, RegularFilesReadTest, testing::ValuesIn(kReaderMeets));

TEST_F(RegularFilesReadTest, ARegularFileIsReadUpToItsBoundAndThroughALink) {
  WriteBytes(Path("ten.txt"), "0123456789");
  ASSERT_TRUE(QFile::link(Path("ten.txt"), Path("link.txt")));
  QByteArray bytes;
  EXPECT_TRUE(ReadRegularFile(Path("link.txt"), bytes, 10));
  EXPECT_EQ(bytes, "0123456789");
  EXPECT_FALSE(ReadRegularFile(Path("ten.txt"), bytes, 9));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_FALSE(ReadRegularFile(Path("missing.txt"), bytes, kqNoSizeBound));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(ReadRegularFile(Dir.path(), bytes, kqNoSizeBound));
  EXPECT_EQ(errno, EISDIR);
}

TEST_F(RegularFilesWriteTest, AReplacedFileKeepsItsPermissionsAndAFolderIsNotReplaced) {
  const QByteArray kept = QFile::encodeName(Path("kept.ini"));
  WriteBytes(Path("kept.ini"), "old");
  ASSERT_EQ(::chmod(kept.constData(), 0640), 0);
  EXPECT_TRUE(ReplaceRegularFile(Path("kept.ini"), "new", true));
  struct stat info {};
  ASSERT_EQ(::stat(kept.constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadBytes(Path("kept.ini")), "new");
  ASSERT_TRUE(QDir().mkpath(Path("folder.ini")));
  EXPECT_FALSE(ReplaceRegularFile(Path("folder.ini"), "new", false));
  EXPECT_LT(OpenRegularFileForWriting(Path("folder.ini"), true), 0);
  EXPECT_TRUE(QFileInfo(Path("folder.ini")).isDir());
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"kept.ini"});
}

TEST_F(RegularFilesWriteTest, SetIdBitsGoAlongOnlyWithTheOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  ExpectSetIdBitsGoAlongOnlyWithTheOwnerAndGroup(Dir.path() + u'/', [](const QString& APath) {
    return ReplaceRegularFile(APath, "new", false);
  });
}

TEST_F(RegularFilesWriteTest, ARewrittenPrivateFileIsNeverOpenToOthers) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to race as another user";
  ExpectARewrittenPrivateFileIsNeverOpenToOthers(Dir.path() + "/shared/", [](const QString& APath) {
    return ReplaceRegularFile(APath, "new", false);
  });
}

// ---- Files of the program's own, made where nothing stands -----------------------------------

using MadeFilesTest = RegularFilesTest;

// What the lstat of APath says of the entry: its inode and kind; 0 when there is none.
std::pair<ino_t, mode_t> EntryAt(const QString& APath) {
  struct stat info {};
  if (::lstat(QFile::encodeName(APath).constData(), &info) != 0) return {0, 0};
  return {info.st_ino, info.st_mode & S_IFMT};
}

// Whatever holds the first name, the file is made under the next one, and the entry that held the
// name is as it was: nothing followed, written into or replaced. The file is its owner's alone.
TEST_F(MadeFilesTest, ANewFileTakesTheFirstNameThatNothingHolds) {
  const TScopedUmask umask(022);
  const QString victim = Path("victim.txt");
  WriteBytes(victim, "mine");
  const struct {
    const char* Name;
    std::function<bool(const QString&)> Make;
  } cases[] = {
      {"a file",
       [](const QString& APath) {
         WriteBytes(APath, "mine");
         return true;
       }},
      {"a link to a file", [&](const QString& APath) { return QFile::link(victim, APath); }},
      {"a dangling link", [&](const QString& APath) { return QFile::link(Path("none"), APath); }},
      {"a folder", [](const QString& APath) { return QDir().mkdir(APath); }},
      {"a pipe", [](const QString& APath) { return MakePipe(APath); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString stem = Path(c.Name) + "/prop";
    ASSERT_TRUE(QDir().mkdir(Path(c.Name)));
    ASSERT_TRUE(c.Make(stem + "1.val"));
    const auto before = EntryAt(stem + "1.val");
    const int pipe = before.second != S_IFIFO  // held open: a writer would not wait
                         ? -1
                         : ::open(QFile::encodeName(stem + "1.val").constData(),
                                  O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    TkqMadeFile file;
    EXPECT_TRUE(WriteNewNumberedFile(stem, ".val", "new", file));
    EXPECT_EQ(file.Path, stem + "2.val");
    EXPECT_EQ(ReadBytes(file.Path), "new");
    EXPECT_EQ(EntryAt(file.Path).first, file.Inode);
    EXPECT_EQ(ModeOf(file.Path), 0600);
    EXPECT_EQ(EntryAt(stem + "1.val"), before);
    if (pipe >= 0) {
      char byte;
      EXPECT_LE(::read(pipe, &byte, 1), 0);
      ::close(pipe);
    }
  }
  EXPECT_EQ(ReadBytes(victim), "mine");
  EXPECT_EQ(ReadBytes(Path("a file/prop1.val")), "mine");
}

// The clean-up removes the file it made and nothing that took its name since.
TEST_F(MadeFilesTest, AMadeFileIsRemovedOnlyWhileItsNameHoldsIt) {
  const struct {
    const char* Name;
    std::function<void(const QString&)> Meanwhile;
    int Error;  // 0: removed
  } cases[] = {
      {"untouched", [](const QString&) {}, 0},
      {"gone", [](const QString& APath) { QFile::remove(APath); }, ENOENT},
      {"another file renamed over it",
       [](const QString& APath) {
         WriteBytes(APath + ".theirs", "theirs");
         ::rename(QFile::encodeName(APath + ".theirs").constData(),
                  QFile::encodeName(APath).constData());
       },
       EEXIST},
      {"a link to it in its place",
       [](const QString& APath) {
         ::rename(QFile::encodeName(APath).constData(),
                  QFile::encodeName(APath + ".moved").constData());
         QFile::link(APath + ".moved", APath);
       },
       EEXIST},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TkqMadeFile file;
    ASSERT_TRUE(WriteNewNumberedFile(Path(c.Name), ".tmp", "ours", file));
    c.Meanwhile(file.Path);
    const auto standing = EntryAt(file.Path);
    errno = 0;
    EXPECT_EQ(RemoveMadeFile(file), c.Error == 0);
    EXPECT_EQ(errno, c.Error);
    const std::pair<ino_t, mode_t> none{0, 0};
    EXPECT_EQ(EntryAt(file.Path), c.Error == EEXIST ? standing : none);
  }
  EXPECT_EQ(ReadBytes(Path("another file renamed over it1.tmp")), "theirs");
  EXPECT_EQ(ReadBytes(Path("a link to it in its place1.tmp")), "ours");
}

// A write that fails (here at the process's file size limit) leaves no file behind.
TEST_F(MadeFilesTest, AFileThatCannotBeWrittenIsNotLeftBehind) {
  EXPECT_TRUE(RunsInChild([&] {
    const rlimit limit{4, 4};
    ::signal(SIGXFSZ, SIG_IGN);
    TkqMadeFile file;
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 &&
           !WriteNewNumberedFile(Path("prop"), ".val", "more than four bytes", file) &&
           errno == EFBIG && file.Path == Path("prop1.val");
  }));
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

}  // namespace
