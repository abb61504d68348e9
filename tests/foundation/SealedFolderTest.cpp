// Tests of the sealed folder, each under the kernel's beneath-resolution and under the walk that
// stands in for it: links at the end and on the way, pipes, sockets, devices, "..", paths
// outside, replacing saves, appends, renames, and a link swapped in while files are opened.
// Fixture: a folder "root" beside a folder "outside" holding a secret.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <thread>

#include "foundation/SealedFolder.h"
#include "testutil/ChildProcess.h"
#include "testutil/SpecialFiles.h"

namespace {

// Tests a folder object that confines reading, replacing saves, appends, renames, making and
// removing, opening and listing to one folder, and refuses links, paths that are not regular files
// and paths that leave the folder, giving a TkqSealedRefusal reason in EkqSealedPathError. Each
// parameterised test runs twice through the static UseKernelResolution switch, once set to true
// and once to false. TearDown sets it back to true so that later tests run with kernel resolution.
// Read and Write here use plain QFile, outside the folder object, so the tests can check from
// outside what it did. Replacing saves pass through a replacement that takes the file's name only
// on commit; the tests check its mode, the old file's other names and readers, and the dropping of
// an uncommitted one.
QByteArray Read(const QString& APath) {
  QFile file(APath);
  // A file that cannot be opened reads as this marker, so a missing file fails a comparison
  // instead of matching empty bytes.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Write(const QString& APath, const QByteArray& ABytes) {
  QFile file(APath);
  // ASSERT inside a void helper ends only the helper, not the calling test, so callers go on after
  // a failed open.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(ABytes);
}

class SealedFolderTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // The switch is process-wide, so it is set before the folder object is made.
    TkqSealedFolder::UseKernelResolution(GetParam());
    ASSERT_TRUE(dir_.isValid());
    // canonicalPath resolves any link in the temporary folder's path, so root_ and outside_ are
    // link-free paths.
    const QString base = QDir(dir_.path()).canonicalPath();
    root_ = base + "/root/";
    outside_ = base + "/outside/";
    ASSERT_TRUE(QDir().mkpath(root_ + "sub") && QDir().mkpath(outside_));
    Write(outside_ + "secret.txt", "SECRET");
    Write(root_ + "sub/file.txt", "inside");
    // The folder object is made only after the tree exists, because its constructor throws
    // EFOpenError for a missing folder.
    folder_ = std::make_unique<TkqSealedFolder>(root_);
  }
  void TearDown() override { TkqSealedFolder::UseKernelResolution(true); }

  // The reason the folder refused APath for reading, or nullopt when it read it.
  std::optional<TkqSealedRefusal> ReadRefusal(const QString& APath) {
    try {
      folder_->ReadAll(APath);
      return std::nullopt;
    } catch (const EkqSealedPathError& E) {
      // The message must name the refused file. section(u'/', -1) takes the last segment, for
      // example "secret.txt" from ".../outside/secret.txt".
      EXPECT_TRUE(E.Message().contains(APath.section(u'/', -1))) << E.Message().toStdString();
      return E.Reason();
    }
  }

  QTemporaryDir dir_;
  QString root_, outside_;
  std::unique_ptr<TkqSealedFolder> folder_;
};

TEST_P(SealedFolderTest, ReadsRegularFilesAndRefusesEveryOtherKindOfPath) {
  ASSERT_TRUE(QFile::link(outside_ + "secret.txt", root_ + "last-link.txt"));
  ASSERT_TRUE(QFile::link(root_ + "sub/file.txt", root_ + "inner-link.txt"));
  ASSERT_TRUE(QFile::link(outside_, root_ + "mid-link"));
  ASSERT_TRUE(QFile::link(root_ + "sub", root_ + "inner-mid-link"));
  ASSERT_TRUE(MakePipe(root_ + "pipe.txt"));

  EXPECT_EQ(folder_->ReadAll(root_ + "sub/file.txt"), "inside");
  // "sub/../sub/file.txt" is refused even though it leads back inside, so any ".." counts as
  // leaving. A relative path is refused as outside too.
  const std::pair<QString, TkqSealedRefusal> cases[] = {
      {root_ + "last-link.txt", TkqSealedRefusal::Link},
      {root_ + "inner-link.txt", TkqSealedRefusal::Link},  // links inside are not followed either
      {root_ + "mid-link/secret.txt", TkqSealedRefusal::Link},
      {root_ + "inner-mid-link/file.txt", TkqSealedRefusal::Link},
      {root_ + "pipe.txt", TkqSealedRefusal::NotRegular},  // refused at once, never waited on
      {root_ + "sub", TkqSealedRefusal::NotRegular},
      {root_ + "sub/../../outside/secret.txt", TkqSealedRefusal::OutsideFolder},
      {root_ + "sub/../sub/file.txt", TkqSealedRefusal::OutsideFolder},
      {outside_ + "secret.txt", TkqSealedRefusal::OutsideFolder},
      {"sub/file.txt", TkqSealedRefusal::OutsideFolder},
      {root_ + "missing.txt", TkqSealedRefusal::Missing},
  };
  for (const auto& [path, reason] : cases)
    EXPECT_EQ(ReadRefusal(path), reason) << path.toStdString();
}

TEST_P(SealedFolderTest, RefusesSocketsAndDevices) {
  {
    // In its own block, so the socket object is destroyed before the device part, which may skip.
    const TBoundSocket socket(root_ + "s.sock");
    ASSERT_TRUE(socket.Bound());
    EXPECT_EQ(ReadRefusal(root_ + "s.sock"), TkqSealedRefusal::NotRegular);
  }

  const QByteArray zero = QFile::encodeName(root_ + "zero");
  // Making a device node needs privileges, so the rest is skipped where mknod fails.
  if (::mknod(zero.constData(), S_IFCHR | 0600, makedev(1, 5)) != 0)
    GTEST_SKIP() << "no right to make a device node here";
  EXPECT_EQ(ReadRefusal(root_ + "zero"), TkqSealedRefusal::NotRegular);
}

// The new file in the link's place, as one where nothing stood, has a new file's permissions.
TEST_P(SealedFolderTest, ReplacingSaveReplacesALinkInsteadOfWritingThroughIt) {
  ASSERT_TRUE(QFile::link(outside_ + "secret.txt", root_ + "index.htm"));
  // The link's target is left alone: the link itself is replaced by a regular file holding "page".
  folder_->WriteReplacing(root_ + "index.htm", "page", false);
  folder_->WriteReplacing(root_ + "new.htm", "page", false);
  // Made with plain QFile, as the reference for the permissions a newly created file gets here.
  Write(root_ + "made.htm", "page");
  EXPECT_EQ(Read(outside_ + "secret.txt"), "SECRET");
  EXPECT_EQ(Read(root_ + "index.htm"), "page");
  EXPECT_FALSE(QFileInfo(root_ + "index.htm").isSymLink());
  for (const char* name : {"index.htm", "new.htm"})
    EXPECT_EQ(QFileInfo(root_ + name).permissions(), QFileInfo(root_ + "made.htm").permissions())
        << name;

  ASSERT_TRUE(QFile::link(outside_, root_ + "out"));
  EXPECT_THROW(folder_->WriteReplacing(root_ + "out/secret.txt", "x", false), EkqSealedPathError);
  EXPECT_EQ(Read(outside_ + "secret.txt"), "SECRET");
  // filter matches a substring, so no leftover save file of any name containing ".tvx-save" may
  // remain after the refused write.
  EXPECT_EQ(QDir(root_).entryList(QDir::Hidden | QDir::Files).filter(".tvx-save").size(), 0);
}

// A new file that cannot be given its mode is no save: an error that says so, and no file left.
TEST_P(SealedFolderTest, ASaveThatCannotGiveItsModeRaisesAndLeavesNoFile) {
  const TModeChangesRefused refused;
  // When the helper cannot refuse mode changes here, the test is skipped.
  if (!refused.Active()) GTEST_SKIP() << "needs root to refuse a mode";
  try {
    folder_->WriteReplacing(root_ + "new.htm", "page", false);
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& E) {
    // The error names the file's final path and the system's text for EPERM, not a temporary name.
    EXPECT_EQ(E.Message(), "Cannot set the permissions of file \"" + root_ + "new.htm\". " +
                               qt_error_string(EPERM));
  }
  // Neither the target nor its temporary save file is left behind.
  EXPECT_EQ(QDir(root_).entryList(QDir::Hidden | QDir::Files).filter(".htm").size(), 0);
  EXPECT_EQ(QDir(root_).entryList(QDir::Hidden | QDir::Files).filter(".tvx-save").size(), 0);
}

TEST_P(SealedFolderTest, ReplacingSaveKeepsPermissionsAndDropsAnUncommittedFile) {
  const QString path = root_ + "sub/file.txt";
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
  folder_->WriteReplacing(path, "new", true);
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
  // Masking with 07777 keeps the permission, set-id and sticky bits and drops the file-type bits,
  // so the 0640 set before the save must come through it.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Read(path), "new");

  {
    // A replacement that goes out of scope without Commit is dropped, and the file keeps "new".
    TkqSealedFolder::TReplacement abandoned = folder_->CreateReplacement(path);
    ASSERT_EQ(::write(abandoned.Handle(), "half", 4), 4);
  }
  EXPECT_EQ(Read(path), "new");
  {
    TkqSealedFolder::TReplacement later = folder_->WriteReplacement(path, "later");
    // The bytes are written, but the name still shows the old content until Commit.
    EXPECT_EQ(Read(path), "new");  // until its commit
    later.Commit(false);
  }
  EXPECT_EQ(Read(path), "later");
  // A folder cannot be replaced, and the refused attempt leaves no save file behind in sub.
  EXPECT_THROW(folder_->WriteReplacement(root_ + "sub", "x"), EkqSealedPathError);
  EXPECT_EQ(QDir(root_ + "sub").entryList(QDir::Hidden | QDir::Files), QStringList{"file.txt"});
  EXPECT_THROW(folder_->WriteReplacing(root_ + "sub", "x", false), EkqSealedPathError);
}

// The new file takes the name; the old one stays whole for its other names and open readers,
// whatever is done to free it, and it is freed once they are gone.
TEST_P(SealedFolderTest, ReplacingSaveGivesSetIdBitsOnlyWithTheOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  // The lambda reports a save as true and any Exception as false, so the helper can tell refused
  // saves from completed ones.
  ExpectSetIdBitsGoAlongOnlyWithTheOwnerAndGroup(root_, [this](const QString& APath) {
    try {
      folder_->WriteReplacing(APath, "new", false);
      return true;
    } catch (const Exception&) {
      return false;
    }
  });
}

TEST_P(SealedFolderTest, ReplacingSaveOfAPrivateFileIsNeverOpenToOthers) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to race as another user";
  ExpectARewrittenPrivateFileIsNeverOpenToOthers(root_ + "shared/", [this](const QString& APath) {
    try {
      folder_->WriteReplacing(APath, "new", false);
      return true;
    } catch (const Exception&) {
      return false;
    }
  });
}

TEST_P(SealedFolderTest, ReplacingSaveLeavesTheOldFileToItsOtherNamesAndReaders) {
  const QString path = root_ + "sub/file.txt";
  // A second hard link to the file, and a reader opened before the save, must both keep seeing the
  // old bytes.
  ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                   QFile::encodeName(root_ + "sub/other-name.txt").constData()),
            0);
  QFile reader(path);
  ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
  folder_->WriteReplacing(path, "new", false);
  EXPECT_EQ(Read(path), "new");
  EXPECT_EQ(Read(root_ + "sub/other-name.txt"), "inside");
  EXPECT_EQ(reader.readAll(), "inside");
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
  // The new file under the path has one name only; the old file lives on under other-name.txt.
  EXPECT_EQ(info.st_nlink, 1u);
}

// Files of every size up to and past the read's first guess come back whole.
TEST_P(SealedFolderTest, ReadsWholeFilesOfAnySize) {
  // Sizes from empty through one page and across its edge, up to several hundred kilobytes.
  for (const qsizetype size : {0, 1, 4095, 4096, 65537, 300000}) {
    QByteArray bytes(size, Qt::Uninitialized);
    // A byte pattern that changes with the position, so a chunk read twice or out of place shows
    // up.
    for (qsizetype i = 0; i < size; ++i) bytes[i] = char(i * 7 % 251);
    Write(root_ + "sized.bin", bytes);
    EXPECT_EQ(folder_->ReadAll(root_ + "sized.bin"), bytes) << size;
  }
}

TEST_P(SealedFolderTest, AppendsOnlyToRegularFiles) {
  // Append makes the file when it is missing, then adds to its end.
  folder_->Append(root_ + "list.txt", "a");
  folder_->Append(root_ + "list.txt", "b");
  EXPECT_EQ(Read(root_ + "list.txt"), "ab");

  ASSERT_TRUE(QFile::link(outside_ + "secret.txt", root_ + "list-link.txt"));
  // A dangling link to outside; appending through it must not create new.txt outside.
  ASSERT_TRUE(QFile::link(outside_ + "new.txt", root_ + "dangling.txt"));
  ASSERT_TRUE(MakePipe(root_ + "pipe"));
  for (const char* name : {"list-link.txt", "dangling.txt", "pipe"})
    EXPECT_THROW(folder_->Append(root_ + name, "x"), EkqSealedPathError) << name;
  EXPECT_EQ(Read(outside_ + "secret.txt"), "SECRET");
  EXPECT_FALSE(QFile::exists(outside_ + "new.txt"));
}

TEST_P(SealedFolderTest, RenamesWithinTheFolderWithoutReplacing) {
  Write(root_ + "b.txt", "b");
  folder_->RenameNoReplace(root_ + "sub/file.txt", root_ + "a.txt");
  EXPECT_EQ(Read(root_ + "a.txt"), "inside");
  try {
    folder_->RenameNoReplace(root_ + "a.txt", root_ + "b.txt");
    ADD_FAILURE() << "renamed over an existing file";
  } catch (const EFCreateError&) {
    // The refusal to replace comes as EFCreateError with errno left at EEXIST, and b.txt keeps its
    // content.
    EXPECT_EQ(errno, EEXIST);
  }
  EXPECT_EQ(Read(root_ + "b.txt"), "b");
  ASSERT_TRUE(QFile::link(outside_, root_ + "out"));
  // A destination through a link to outside is refused as a sealed path, and nothing is moved
  // there.
  EXPECT_THROW(folder_->RenameNoReplace(root_ + "a.txt", root_ + "out/a.txt"), EkqSealedPathError);
  EXPECT_FALSE(QFile::exists(outside_ + "a.txt"));
}

TEST_P(SealedFolderTest, MakesFoldersOnlyBelowItAndNotThroughLinks) {
  // A trailing slash is accepted.
  folder_->MakeFolder(root_ + "sub/new/");
  EXPECT_TRUE(QFileInfo(root_ + "sub/new").isDir());
  // An existing folder fails with EFCreateError rather than a sealed refusal, and so does a
  // missing parent below (EkqSealedPathError there).
  EXPECT_THROW(folder_->MakeFolder(root_ + "sub/new"), EFCreateError);  // it exists
  EXPECT_THROW(folder_->MakeFolder(root_ + "missing/new"), EkqSealedPathError);
  ASSERT_TRUE(QFile::link(outside_, root_ + "out"));
  EXPECT_THROW(folder_->MakeFolder(root_ + "out/new"), EkqSealedPathError);
  EXPECT_THROW(folder_->MakeFolder(root_ + "sub/../../outside/new"), EkqSealedPathError);
  EXPECT_FALSE(QFile::exists(outside_ + "new"));
}

TEST_P(SealedFolderTest, RemovesFilesAndLinksButNothingBeyondALink) {
  ASSERT_TRUE(QFile::link(outside_ + "secret.txt", root_ + "link.txt"));
  ASSERT_TRUE(QFile::link(outside_, root_ + "out"));
  // Removing a link takes the link only; the secret it points to is checked below.
  folder_->RemoveFile(root_ + "link.txt");  // the link goes, its target stays
  EXPECT_FALSE(QFileInfo(root_ + "link.txt").isSymLink());
  EXPECT_THROW(folder_->RemoveFile(root_ + "out/secret.txt"), EkqSealedPathError);
  // A folder is not removed as a file, and that fails as EFCreateError.
  EXPECT_THROW(folder_->RemoveFile(root_ + "sub/"), EFCreateError);
  EXPECT_EQ(Read(outside_ + "secret.txt"), "SECRET");
  folder_->RemoveFile(root_ + "sub/file.txt");
  EXPECT_FALSE(QFile::exists(root_ + "sub/file.txt"));
}

// Where the link is the folder that holds the last segment, or the folder asked for, the walk
// must say "link" as the kernel does, and touch nothing outside.
TEST_P(SealedFolderTest, EveryOperationNamesALinkOnTheWayAsALink) {
  ASSERT_TRUE(QFile::link(outside_, root_ + "out"));
  Write(root_ + "a.txt", "a");
  // One call per operation, each aimed through the link "out" at the folder or at the last
  // segment's folder.
  const std::pair<const char*, std::function<void()>> operations[] = {
      {"read", [&] { folder_->ReadAll(root_ + "out/secret.txt"); }},
      {"open folder", [&] { folder_->OpenFolder(root_ + "out/"); }},
      {"list", [&] { folder_->ListFolder(root_ + "out/"); }},
      {"write", [&] { folder_->WriteReplacing(root_ + "out/new.txt", "x", false); }},
      {"append", [&] { folder_->Append(root_ + "out/secret.txt", "x"); }},
      {"make folder", [&] { folder_->MakeFolder(root_ + "out/new"); }},
      {"rename from", [&] { folder_->RenameNoReplace(root_ + "out/secret.txt", root_ + "b"); }},
      {"rename to", [&] { folder_->RenameNoReplace(root_ + "a.txt", root_ + "out/a.txt"); }},
      {"remove", [&] { folder_->RemoveFile(root_ + "out/secret.txt"); }},
  };
  for (const auto& [name, operation] : operations) {
    try {
      operation();
      ADD_FAILURE() << name << " went through the link";
    } catch (const EkqSealedPathError& E) {
      EXPECT_EQ(E.Reason(), TkqSealedRefusal::Link) << name << ": " << E.Message().toStdString();
    }
  }
  // Outside still holds only the secret after every operation, so none of them made, moved or
  // dropped anything there.
  EXPECT_EQ(QDir(outside_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{"secret.txt"});
  EXPECT_EQ(Read(outside_ + "secret.txt"), "SECRET");
}

TEST_P(SealedFolderTest, OpensFoldersButNotThroughLinks) {
  EXPECT_TRUE(folder_->OpenFolder(root_).Valid());
  EXPECT_TRUE(folder_->OpenFolder(root_ + "sub/").Valid());
  ASSERT_TRUE(QFile::link(outside_, root_ + "out"));
  EXPECT_THROW(folder_->OpenFolder(root_ + "out/"), EkqSealedPathError);
  // A regular file is refused where a folder is asked for.
  EXPECT_THROW(folder_->OpenFolder(root_ + "sub/file.txt"), EkqSealedPathError);
}

TEST_P(SealedFolderTest, ListsEntriesAsTheyAreWithoutFollowingLinks) {
  Write(root_ + "a.txt", "12345");
  QFile dated(root_ + "a.txt");
  ASSERT_TRUE(dated.open(QIODevice::ReadWrite));
  // An odd whole second, so the rounding checked below shows.
  const QDateTime time(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC);
  ASSERT_TRUE(dated.setFileTime(time, QFileDevice::FileModificationTime));
  dated.close();
  ASSERT_TRUE(QFile::link(outside_ + "secret.txt", root_ + "b-link.txt"));
  ASSERT_TRUE(QFile::link(outside_, root_ + "out"));
  ASSERT_TRUE(MakePipe(root_ + "C-pipe"));
  ::close(::creat((QFile::encodeName(root_) + "z\xff").constData(), 0600));  // not UTF-8

  // Size is compared only for files; other kinds carry -1.
  struct TSeen {
    QString Name;
    TkqSealedEntry::TKind Kind;
    qint64 Size;
    bool operator==(const TSeen&) const = default;
  };
  QList<TSeen> seen;
  const QList<TkqSealedEntry> entries = folder_->ListFolder(root_);
  for (const TkqSealedEntry& entry : entries)
    seen.append({entry.Name, entry.Kind, entry.Kind == TkqSealedEntry::File ? entry.Size : -1});
  // "C-pipe" comes after "b-link.txt" here, so the listing is not in plain byte order of the
  // names.
  const QList<TSeen> expected = {{"a.txt", TkqSealedEntry::File, 5},
                                 {"b-link.txt", TkqSealedEntry::Link, -1},
                                 {"C-pipe", TkqSealedEntry::Other, -1},
                                 {"out", TkqSealedEntry::Link, -1},
                                 {"sub", TkqSealedEntry::Folder, -1},
                                 {QFile::decodeName("z\xff"), TkqSealedEntry::Other, -1}};
  // Compares the listings as text lines, so a failure prints both of them readably.
  const auto text = [](const QList<TSeen>& AList) {
    QStringList lines;
    for (const TSeen& s : AList)
      lines << QStringLiteral("%1 %2 %3").arg(s.Name).arg(s.Kind).arg(s.Size);
    return lines.join(u'\n').toStdString();
  };
  EXPECT_EQ(text(seen), text(expected));
  // Second 9 comes back as 8: the time is rounded down to the two-second step.
  EXPECT_EQ(entries[0].ModifiedUtc, EncodeDateTime(2024, 3, 5, 14, 7, 8, 0));  // two-second steps
  EXPECT_EQ(folder_->ListFolder(root_ + "sub/").size(), 1);
  EXPECT_THROW(folder_->ListFolder(root_ + "out/"), EkqSealedPathError);
  EXPECT_THROW(folder_->ListFolder(root_ + "a.txt"), EkqSealedPathError);

  // Describe on the handle from OpenRead reports the same kind, size and time as the listing.
  const TkqSealedEntry described = TkqSealedFolder::Describe(folder_->OpenRead(root_ + "a.txt"));
  EXPECT_EQ(described.Kind, TkqSealedEntry::File);
  EXPECT_EQ(described.Size, 5);
  EXPECT_EQ(described.ModifiedUtc, entries[0].ModifiedUtc);
}

// A link swapped in and out of a path while it is read and replaced: every read gives the
// file's own bytes or a refusal, and the file outside is never read or written.
TEST_P(SealedFolderTest, ALinkSwappedInBetweenNeverLeadsOutside) {
  const QString path = root_ + "sub/race.txt";
  const QByteArray encoded = QFile::encodeName(path);
  const QByteArray target = QFile::encodeName(outside_ + "secret.txt");
  std::atomic<bool> stop{false};
  // Over and over, moves a link to the secret onto the path, then a regular file with "inside"
  // onto it, so the path keeps switching between the two.
  std::thread swapper([&] {
    const QByteArray linkName = encoded + ".link", fileName = encoded + ".file";
    while (!stop) {
      ::unlink(linkName.constData());
      ::symlink(target.constData(), linkName.constData());
      ::rename(linkName.constData(), encoded.constData());
      QFile file(QFile::decodeName(fileName));
      if (file.open(QIODevice::WriteOnly)) file.write("inside");
      file.close();
      ::rename(fileName.constData(), encoded.constData());
    }
  });
  int reads = 0, refusals = 0;
  // Each round reads and, when the read succeeds, replaces. A refusal of either ends the round and
  // is counted.
  for (int i = 0; i < 3000; ++i) {
    try {
      const QByteArray bytes = folder_->ReadAll(path);
      // Whatever the path named at that moment, a read must not return the secret's bytes.
      EXPECT_NE(bytes, "SECRET");
      ++reads;
      folder_->WriteReplacing(path, "replaced", false);
    } catch (const EkqSealedPathError&) {
      ++refusals;
    }
  }
  stop = true;
  swapper.join();
  EXPECT_EQ(Read(outside_ + "secret.txt"), "SECRET");
  EXPECT_GT(reads + refusals, 0);
}

// A folder is held as its path names it when it is held, links above it followed; one swapped
// since it was checked, for a link or for another folder, is refused. The folder held stays the
// one opened, whatever its name comes to mean.
TEST_P(SealedFolderTest, HoldsTheFolderItsPathNamesAndRefusesOneSwappedSinceItWasChecked) {
  // "via" is a link to the temporary folder, so "via/root" reaches root through a link above it.
  const QString base = QDir(dir_.path()).canonicalPath() + "/";
  ASSERT_TRUE(QFile::link(base, base + "via"));
  const TkqFolderIdentity checked = FolderIdentityOf(root_);
  ASSERT_TRUE(checked.Known);
  // A link above the folder is followed, and Path keeps the name as it was written, with a
  // trailing slash.
  const auto held = TkqSealedFolder::Hold(base + "via/root", checked);
  EXPECT_EQ(held->Path(), base + "via/root/");
  EXPECT_EQ(held->Identity(), checked);

  ASSERT_TRUE(QDir().rename(root_, base + "moved"));
  // root is moved away and a link to outside put at its name, so the name now leads elsewhere.
  ASSERT_TRUE(QFile::link(outside_, root_.chopped(1)));
  EXPECT_THROW(TkqSealedFolder::Hold(root_, checked), EkqSealedPathError);
  // A default identity is refused as well, since the name is still a link.
  EXPECT_THROW(TkqSealedFolder::Hold(root_, TkqFolderIdentity()), EkqSealedPathError);
  ASSERT_TRUE(QFile::remove(root_.chopped(1)) && QDir().mkdir(root_));
  // A real folder at the old name is not the one that was checked, so it fails with
  // EkqFolderChangedError instead.
  EXPECT_THROW(TkqSealedFolder::Hold(root_, checked), EkqFolderChangedError);
  // The held object still reads from the folder it opened, now called "moved", although its Path
  // now names the new empty folder.
  EXPECT_EQ(held->ReadAll(held->Path() + "sub/file.txt"), "inside");
  EXPECT_EQ(Read(outside_ + "secret.txt"), "SECRET");
}

// The instances are named Kernel and Walk after the resolution they use.
INSTANTIATE_TEST_SUITE_P(Resolution, SealedFolderTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& AInfo) {
                           return AInfo.param ? "Kernel" : "Walk";
                         });

// Holds decides by the text of the path alone, with nothing on disk consulted.
TEST(SealedFolder, HoldsOnlyPathsBelowItAsWritten) {
  QTemporaryDir dir;
  const QString root = QDir(dir.path()).canonicalPath() + "/";
  const TkqSealedFolder folder(root);
  EXPECT_EQ(folder.Path(), root);
  EXPECT_TRUE(folder.Holds(root));
  // The root written without its trailing slash is still held.
  EXPECT_TRUE(folder.Holds(root.chopped(1)));
  EXPECT_TRUE(folder.Holds(root + "a/b.txt"));
  // ".." that climbs above the root is refused as text.
  EXPECT_FALSE(folder.Holds(root + "a/../../x"));
  EXPECT_FALSE(folder.Holds(root.chopped(1) + "x/file"));  // a sibling sharing the prefix
  EXPECT_THROW(TkqSealedFolder(root + "missing/"), EFOpenError);
  // An empty path is refused, and so is a relative one.
  EXPECT_THROW(TkqSealedFolder(""), EFOpenError);  // never the whole file system
  EXPECT_THROW(TkqSealedFolder("relative/"), EFOpenError);
}

}  // namespace
