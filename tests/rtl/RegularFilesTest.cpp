// Tests of the regular-file reads and writes over the entries that may stand under a name: a read
// takes nothing from what is no regular file or is too large, and a write puts a regular file
// under the name without writing through what stood there. Fixture: a temporary folder.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cerrno>

#include "rtl/RegularFiles.h"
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

}  // namespace
