// Tests of the trash of a sealed folder's entries and of deleting an entry's tree for good: what
// goes where, the trash information, links never followed, and a trash that would lie inside the
// folder. Fixture: a folder "work" beside a folder "outside" holding a secret, and a home trash of
// the test's own.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/FolderTrash.h"
#include "testutil/Env.h"
#include "testutil/Files.h"
#include "testutil/QtPrint.h"

namespace {

class FolderTrashTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Base = QDir(Dir.path()).canonicalPath() + u'/';
    Work = Base + "work/";
    Outside = Base + "outside/";
    ASSERT_TRUE(QDir().mkpath(Work + "sub/deep") && QDir().mkpath(Outside + "dir"));
    WriteBytes(Outside + "secret.txt", "SECRET");
    WriteBytes(Outside + "dir/kept.txt", "kept");
    WriteBytes(Work + "a.txt", "a");
    WriteBytes(Work + "sub/deep/b.txt", "b");
    ASSERT_TRUE(QFile::link(Outside + "dir", Work + "sub/ln"));
    ASSERT_TRUE(QFile::link(Outside + "secret.txt", Work + "ln.txt"));
  }

  QString Trash() const { return Base + "data/Trash/"; }

  QTemporaryDir Dir;
  QString Base, Work, Outside;
  ScopedEnv DataHome{"XDG_DATA_HOME", QFile::encodeName(Dir.path() + "/data")};
};

// Files, folders and links go as they are, the links with them and never followed; a name taken
// in the trash gives the next entry another one; the information names each by its place.
TEST_F(FolderTrashTest, MovesEntriesIntoTheTrashOfTheirFileSystemWithTheirInformation) {
  const TkqSealedFolder work(Work);
  const TkqFolderTrash trash(work);
  ASSERT_FALSE(trash.LiesInside());
  for (const char* name : {"a.txt", "sub", "ln.txt"}) EXPECT_TRUE(trash.Move(name)) << name;
  WriteBytes(Work + "a.txt", "another a");
  EXPECT_TRUE(trash.Move("a.txt"));
  EXPECT_FALSE(trash.Move("missing"));

  EXPECT_TRUE(Tree(Work).isEmpty());
  EXPECT_EQ(Tree(Trash() + "files/"), (QStringList{"a.txt", "a.txt.2", "ln.txt", "sub/",
                                                   "sub/deep/", "sub/deep/b.txt", "sub/ln/"}));
  EXPECT_EQ(ReadBytes(Trash() + "files/a.txt.2"), "another a");
  EXPECT_TRUE(QFileInfo(Trash() + "files/sub/ln").isSymLink());
  EXPECT_EQ(Tree(Outside), (QStringList{"dir/", "dir/kept.txt", "secret.txt"}));
  const QByteArray info = ReadBytes(Trash() + "info/sub.trashinfo");
  EXPECT_TRUE(
      info.startsWith("[Trash Info]\nPath=" + QFile::encodeName(Work) + "sub\nDeletionDate="))
      << info.data();
  EXPECT_TRUE(QFileInfo::exists(Trash() + "info/a.txt.2.trashinfo"));
}

// The user's trash lies inside the folder (as the trash of a file system does inside its top
// folder): nothing is moved there, and nothing of it is made there.
TEST_F(FolderTrashTest, ATrashThatWouldLieInsideTheFolderIsNeverUsed) {
  const ScopedEnv inside("XDG_DATA_HOME", QFile::encodeName(Work + "data"));
  const TkqSealedFolder work(Work);
  const TkqFolderTrash trash(work);
  EXPECT_TRUE(trash.LiesInside());
  EXPECT_FALSE(trash.Move("a.txt"));
  EXPECT_EQ(ReadBytes(Work + "a.txt"), "a");
  EXPECT_FALSE(QFileInfo::exists(Work + "data"));
}

TEST_F(FolderTrashTest, RemovesAnEntrysTreeForGoodWithoutFollowingLinks) {
  const TkqSealedFolder work(Work);
  for (const char* name : {"sub", "ln.txt", "a.txt"})
    EXPECT_TRUE(RemoveEntryTree(work.Handle(), name)) << name;
  EXPECT_TRUE(RemoveEntryTree(work.Handle(), "missing"));
  EXPECT_TRUE(Tree(Work).isEmpty());
  EXPECT_EQ(Tree(Outside), (QStringList{"dir/", "dir/kept.txt", "secret.txt"}));
}

}  // namespace
