// Tests of the walk below a sealed folder: its order and the entries it leaves out, a folder it
// cannot read, one renamed, moved or swapped for a link during the walk, and a tree deeper than
// the process's descriptors. Fixture: a folder "root" beside a folder "outside" holding a secret.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "foundation/SealedFolder.h"
#include "foundation/SealedWalk.h"
#include "testutil/Env.h"
#include "testutil/Files.h"
#include "testutil/QtPrint.h"
#include "testutil/SpecialFiles.h"

namespace {

class SealedWalkTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Base = QDir(Dir.path()).canonicalPath() + u'/';
    Root = Base + "root/";
    Outside = Base + "outside/";
    ASSERT_TRUE(QDir().mkpath(Root + "sub") && QDir().mkpath(Outside));
    WriteBytes(Outside + "secret.txt", "SECRET");
    WriteBytes(Root + "a.txt", "a");
    WriteBytes(Root + "sub/x.txt", "x");
  }

  // Each entry the walk hands on, relative to the root, with what the walk made of it.
  QStringList Walk(bool ARecursive,
                   const std::function<void(const TkqSealedWalkEntry&)>& AAlso = nullptr) {
    const TkqSealedFolder root(Root);
    QStringList seen;
    SealedFolderWalk(root, ARecursive, nullptr, [&](const TkqSealedWalkEntry& AEntry) {
      QString kind = AEntry.IsFolder ? "folder" : "file";
      if (AEntry.LeftOut) kind = "left out " + QString::number(int(*AEntry.LeftOut));
      seen << AEntry.Path.mid(Root.size()) + " " + kind;
      if (AAlso) AAlso(AEntry);
    });
    return seen;
  }

  // Renames the root's "sub" away and puts a link to the outside folder in its place.
  void SwapSubForALink() {
    ASSERT_TRUE(QDir().rename(Root + "sub", Root + "sub.r"));
    ASSERT_TRUE(QFile::link(Outside, Root + "sub"));
  }

  static QString LeftOut(TkqWalkEntry AKind) { return "left out " + QString::number(int(AKind)); }

  QTemporaryDir Dir;
  QString Base, Root, Outside;
};

TEST_F(SealedWalkTest, WalksDepthFirstInNameOrderAndHandsOnWhatItLeavesOut) {
  WriteBytes(Root + ".hidden", "h");
  WriteBytes(Root + "B.txt", "b");
  ASSERT_TRUE(QFile::link(Outside, Root + "ln"));
  ASSERT_TRUE(QFile::link(Outside + "secret.txt", Root + "ln.txt"));
  ASSERT_TRUE(QFile::link(Root + "gone", Root + "dangling"));
  ASSERT_TRUE(MakePipe(Root + "pipe"));
  EXPECT_EQ(Walk(true), (QStringList{".hidden file", "a.txt file", "B.txt file",
                                     "dangling " + LeftOut(TkqWalkEntry::DanglingLink),
                                     "ln/ " + LeftOut(TkqWalkEntry::LinkToFolder),
                                     "ln.txt " + LeftOut(TkqWalkEntry::LinkToFile),
                                     "pipe " + LeftOut(TkqWalkEntry::Special), "sub/ folder",
                                     "sub/x.txt file"}));
  EXPECT_EQ(Walk(false).size(), 8);  // no "sub/x.txt"
}

// Listed as a folder, then swapped for a link before the walk opens it: left out as the link it
// is now, and what the link leads to is never walked.
TEST_F(SealedWalkTest, AFolderSwappedForALinkBeforeItIsOpenedIsLeftOut) {
  const QStringList seen = Walk(true, [&](const TkqSealedWalkEntry& AEntry) {
    if (AEntry.Path == Root + "a.txt") SwapSubForALink();
  });
  EXPECT_EQ(seen, (QStringList{"a.txt file", "sub/ " + LeftOut(TkqWalkEntry::LinkToFolder)}));
}

// Opened, then renamed and its name given to a link: the walk goes on in the folder it opened,
// under the path it was listed by, and reads its files there.
TEST_F(SealedWalkTest, AFolderSwappedAfterItIsOpenedIsWalkedWhereverItIs) {
  QByteArray read;
  const QStringList seen = Walk(true, [&](const TkqSealedWalkEntry& AEntry) {
    if (AEntry.Path == Root + "sub/") SwapSubForALink();
    if (AEntry.Path == Root + "sub/x.txt") {
      const TkqFileHandle file(::openat(AEntry.Folder, AEntry.Native.constData(), O_RDONLY));
      char bytes[16];
      read = QByteArray(bytes, qMax<ssize_t>(0, ::read(file.Handle(), bytes, sizeof bytes)));
    }
  });
  EXPECT_EQ(seen, (QStringList{"a.txt file", "sub/ folder", "sub/x.txt file"}));
  EXPECT_EQ(read, "x");
}

// Moved out of the root while the walk is in it: the walk does not follow it back to where it went
// and ends with a line for the folder it left.
TEST_F(SealedWalkTest, AFolderMovedElsewhereWhileItIsWalkedEndsTheWalkWithALine) {
  WriteBytes(Root + "z.txt", "z");
  const QStringList seen = Walk(true, [&](const TkqSealedWalkEntry& AEntry) {
    if (AEntry.Path == Root + "sub/x.txt") {
      ASSERT_TRUE(QDir().rename(Root + "sub", Outside + "moved"));
    }
  });
  EXPECT_EQ(seen, (QStringList{"a.txt file", "sub/ folder", "sub/x.txt file",
                               " " + LeftOut(TkqWalkEntry::MovedFolder)}));
}

// A folder that cannot be listed, or listed but not searched, is left out with its reason, and the
// walk goes on with the folder that holds it.
TEST_F(SealedWalkTest, AFolderThatCannotBeReadIsLeftOutAndTheWalkGoesOn) {
  if (!FilePermissionsHold()) GTEST_SKIP() << kFilePermissionsDoNotHold;
  WriteBytes(Root + "z.txt", "z");
  const struct {
    const char* Name;
    QFileDevice::Permissions Mode;
  } modes[] = {
      {"none", {}}, {"search only", QFileDevice::ExeOwner}, {"read only", QFileDevice::ReadOwner}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.Name);
    ASSERT_TRUE(QFile::setPermissions(Root + "sub", mode.Mode));
    const QStringList seen = Walk(true);
    ASSERT_TRUE(QFile::setPermissions(
        Root + "sub", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    EXPECT_EQ(seen, (QStringList{"a.txt file", "sub/ folder",
                                 "sub/ " + LeftOut(TkqWalkEntry::UnreadableFolder), "z.txt file"}));
  }
}

// A walk holds two descriptors at a time, so a tree deeper than the descriptors the process may
// have open is walked to its bottom.
TEST_F(SealedWalkTest, ATreeDeeperThanTheDescriptorLimitIsWalkedWhole) {
  QDir deep(Root + "sub");
  for (int level = 0; level < 200; ++level) ASSERT_TRUE(deep.mkdir("d") && deep.cd("d"));
  WriteBytes(deep.filePath("bottom.txt"), "bottom");
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  const rlimit saved = limit;
  limit.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
  const QStringList seen = Walk(true);
  ::setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(seen.size(), 2 + 1 + 200 + 1);  // a.txt, sub/, sub/x.txt, the folders, the bottom
  EXPECT_EQ(seen.filter(QRegularExpression("^sub/(d/){200}bottom.txt file$")).size(), 1);
}

TEST_F(SealedWalkTest, ACancelStopsTheWalkBeforeTheNextEntry) {
  const TkqSealedFolder root(Root);
  int asked = 0;
  QStringList seen;
  SealedFolderWalk(
      root, true, [&] { return ++asked < 2; },
      [&](const TkqSealedWalkEntry& AEntry) { seen << AEntry.Path.mid(Root.size()); });
  EXPECT_EQ(seen, QStringList{"a.txt"});
}

}  // namespace
