// Tests of the ZipCompress built-in: archives of files and folders read back with libzip (and
// once with unzip), existing archives, entries that are no regular files, links, failures, and
// the archive joining a real batch. Fixture: BuiltinTest with the compressor set up.

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <zip.h>

#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include "batch/PluginHostCallbacks.h"
#include "foundation/SealedFolder.h"
#include "plugins//ZipCompress/ZipArchive.h"
#include "plugins/common/FakeHost.h"
#include "plugins/common/RefusedPaths.h"
#include "rtl/RegularFiles.h"
#include "testutil/CopyModes.h"
#include "testutil/Env.h"
#include "testutil/FileSizeLimit.h"

namespace {

// The entries of an archive with their bytes, in archive order; empty when it cannot be read.
QList<QPair<QString, QByteArray>> ZipEntries(const QString& AArchive) {
  QList<QPair<QString, QByteArray>> entries;
  int code = 0;
  zip_t* zip = zip_open(QFile::encodeName(AArchive).constData(), ZIP_RDONLY, &code);
  if (!zip) return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(zip, zip_uint64_t(i), 0, &stat);
    QByteArray bytes(qsizetype(stat.size), '\0');
    zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(i), 0);
    EXPECT_EQ(zip_fread(file, bytes.data(), stat.size), zip_int64_t(stat.size));
    zip_fclose(file);
    EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE) << stat.name;
    entries.append({QString::fromUtf8(stat.name), bytes});
  }
  zip_close(zip);
  return entries;
}

class ZipCompressTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    Zipper = Builtin("ZipCompress");
  }

  // The compressor's work on ARelPath; the path must go on as it was. Returns the paths it
  // requested, relative to the root.
  QStringList Zip(const QString& ARelPath) {
    TFakeHost host(Root, *Zipper, {});
    EXPECT_EQ(host.Work(Root + ARelPath), Root + ARelPath);
    QStringList requested = host.Requested();
    for (QString& path : requested) path.remove(0, Root.size());
    return requested;
  }

  TPluginStoredLibInfo* Zipper = nullptr;
};

using Entries = QList<QPair<QString, QByteArray>>;

TEST_F(ZipCompressTest, AFileGetsAnArchiveBesideItHoldingItAlone) {
  Make({"report.doc", "other.doc"});
  const QByteArray content = QByteArray(100000, 'x') + QByteArray("\0\xff", 2);
  WriteBytes(Root + "report.doc", content);
  ASSERT_EQ(::chmod(QFile::encodeName(Root + "report.doc").constData(), 0750), 0);
  EXPECT_EQ(Zip("report.doc"), QStringList{"report.doc.zip"});
  EXPECT_EQ(ZipEntries(Root + "report.doc.zip"), (Entries{{"report.doc", content}}));
  EXPECT_LT(QFileInfo(Root + "report.doc.zip").size(), 1000);  // deflated
  EXPECT_TRUE(Log().isEmpty());

  // The entry keeps the file's permissions.
  int code = 0;
  zip_t* zip = zip_open(QFile::encodeName(Root + "report.doc.zip").constData(), ZIP_RDONLY, &code);
  ASSERT_TRUE(zip);
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  zip_file_get_external_attributes(zip, 0, 0, &system, &attributes);
  zip_close(zip);
  EXPECT_EQ(system, ZIP_OPSYS_UNIX);
  EXPECT_EQ(attributes >> 16, S_IFREG | 0750u);

  // unzip, a reader of its own, finds the archive sound.
  if (ProgramsCannotStart()) GTEST_SKIP() << kProgramsCannotStart;
  ASSERT_FALSE(QStandardPaths::findExecutable("unzip").isEmpty()) << "scripts/setup installs it";
  QProcess unzip;
  unzip.start("unzip", {"-t", Root + "report.doc.zip"});
  ASSERT_TRUE(unzip.waitForFinished());
  EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAll().toStdString();
}

// A file's new archive is open to no one the file keeps out: a new file's permissions, no more
// than a copy of the file has. A folder's, made from many files, has a new file's.
TEST_F(ZipCompressTest, ANewArchiveOfAFileTakesNoMorePermissionThanTheFile) {
  for (const mode_t mask : kCopyUmasks) {
    const TScopedUmask umask(mask);
    SCOPED_TRACE(umask.Shown());
    for (const TCopyModeCase& row : kCopyModes) {
      Make({row.Name, QStringLiteral("folder/") + row.Name});
      for (const QString& path : {Root + row.Name, Root + "folder/" + row.Name})
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), row.Original), 0);
      EXPECT_EQ(Zip(row.Name), QStringList{row.Name + QStringLiteral(".zip")});
      EXPECT_EQ(ModeOf(Root + row.Name + ".zip"), int(row.MadeFromUnder(mask))) << row.Name;
    }
    EXPECT_EQ(Zip("folder/"), QStringList{"folder.zip"});
    EXPECT_EQ(ModeOf(Root + "folder.zip"), NewFileMode());
    ASSERT_TRUE(QDir(Root).removeRecursively() && QDir().mkpath(Root));
  }
}

TEST_F(ZipCompressTest, AFolderGetsASiblingArchiveOfItsOwnFilesWithoutSubfolders) {
  Make({"pics/b.jpg", "pics/a.jpg", "pics/.hidden", "pics/sub/c.jpg", "pics/Ünï.png"});
  EXPECT_EQ(Zip("pics/"), QStringList{"pics.zip"});
  EXPECT_EQ(ZipEntries(Root + "pics.zip"), (Entries{{".hidden", "pics/.hidden"},
                                                    {"a.jpg", "pics/a.jpg"},
                                                    {"b.jpg", "pics/b.jpg"},
                                                    {"Ünï.png", "pics/Ünï.png"}}));
}

// libzip refuses a name marked UTF-8 that holds a control character other than a line break or
// a tab: such a name is stored as its bytes, unmarked, instead of failing the archive.
TEST_F(ZipCompressTest, NamesWithControlCharactersAreArchivedAsTheirBytes) {
  const QStringList names = {"b\x1b[2J.txt", "c\r\n\t.txt", QStringLiteral("中\x01.txt"),
                             QStringLiteral("中.txt")};
  for (const QString& name : names) Make({"odd/" + name});
  EXPECT_EQ(Zip("odd/"), QStringList{"odd.zip"});
  EXPECT_TRUE(Log().isEmpty()) << Log().join(u'\n').toStdString();
  int code = 0;
  zip_t* zip = zip_open(QFile::encodeName(Root + "odd.zip").constData(), ZIP_RDONLY, &code);
  ASSERT_TRUE(zip);
  QList<QByteArray> stored;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
    stored << zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_RAW);
  // A UTF-8 name without such characters still reads back as UTF-8.
  const QString marked = QString::fromUtf8(zip_get_name(zip, 3, ZIP_FL_ENC_GUESS));
  zip_close(zip);
  QList<QByteArray> expected;
  for (const QString& name : names) expected << name.toUtf8();
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(marked, names[3]);
}

TEST_F(ZipCompressTest, AnExistingArchiveIsAddedToAndAnEntryOfTheSameNameReplaced) {
  Make({"a.txt"});
  WriteBytes(Root + "a.txt", "first");
  Zip("a.txt");
  const QByteArray first = ReadBytes(Root + "a.txt.zip");
  const auto root = TkqSealedFolder::Hold(Root, TkqFolderIdentity());
  EXPECT_TRUE(TZipArchive(root, Root + "a.txt.zip").Close());
  EXPECT_EQ(ReadBytes(Root + "a.txt.zip"), first);  // nothing added leaves it as it is
  Make({"b.txt"});
  TZipArchive added(root, Root + "a.txt.zip");
  added.Add(Root + "b.txt", "b.txt");
  added.Close();
  WriteBytes(Root + "a.txt", "second");
  EXPECT_EQ(Zip("a.txt"), QStringList{"a.txt.zip"});
  EXPECT_EQ(ZipEntries(Root + "a.txt.zip"), (Entries{{"a.txt", "second"}, {"b.txt", "b.txt"}}));
}

TEST_F(ZipCompressTest, NothingToPackRequestsNothing) {
  Make({"empty/sub/x.txt"});
  EXPECT_TRUE(Zip("empty/").isEmpty());  // no file directly inside
  EXPECT_TRUE(Zip("missing.txt").isEmpty());
  EXPECT_TRUE(Zip("missing/").isEmpty());
  EXPECT_EQ(Tree(Root), (QStringList{"empty/", "empty/sub/", "empty/sub/x.txt"}));
  EXPECT_TRUE(Log().isEmpty());
}

TEST_F(ZipCompressTest, AnArchiveThatCannotBeWrittenIsReportedAndNotRequested) {
  const QString longName(252, u'n');  // the archive's name is longer than a name may be
  Make({"a.txt", "locked.txt", longName + "/x.txt", "big.bin"});
  WriteBytes(Root + "a.txt.zip", "not an archive");
  ASSERT_TRUE(QDir().mkpath(Root + "locked.txt.zip"));  // a folder in the archive's place
  QByteArray noise(20000, Qt::Uninitialized);           // bytes that do not compress
  QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
  WriteBytes(Root + "big.bin", noise);
  EXPECT_TRUE(Zip("a.txt").isEmpty());
  EXPECT_TRUE(Zip("locked.txt").isEmpty());
  EXPECT_TRUE(Zip(longName + "/").isEmpty());
  {
    const TFileSizeLimit full(5000);  // as a full disk: the archive cannot be written
    EXPECT_TRUE(Zip("big.bin").isEmpty());
  }
  EXPECT_FALSE(QFile::exists(Root + "big.bin.zip"));
  EXPECT_EQ(ReadBytes(Root + "a.txt.zip"), "not an archive");
  const QStringList log = Log();
  ASSERT_EQ(log.size(), 4);
  EXPECT_TRUE(log[0].contains("The archive \"" + Root + "a.txt.zip\" could not be written: "))
      << log[0].toStdString();
  EXPECT_TRUE(log[1].contains("locked.txt.zip\" could not be written: ")) << log[1].toStdString();
  EXPECT_TRUE(
      log[2].contains("The archive \"" + Root + longName + ".zip\" could not be written: ") &&
      log[2].contains("File name too long"))
      << log[2].toStdString();
  EXPECT_TRUE(log[3].contains("The archive \"" + Root + "big.bin.zip\" could not be written: "))
      << log[3].toStdString();
  EXPECT_EQ(QDir(Root).entryList(QDir::Hidden | QDir::Files).filter(".tvx-save").size(), 0);
}

// Only regular files go into a folder's archive: every other entry is left out with a line and
// never opened, so a pipe cannot hang the batch, a device cannot fill the archive and a link
// cannot bring in a file from outside. A link in the archive's place is replaced, never read.
TEST_F(ZipCompressTest, AFoldersArchiveHoldsOnlyItsRegularFiles) {
  const QString outside = Dir.filePath("outside") + u'/';
  ASSERT_TRUE(QDir().mkpath(outside));
  WriteBytes(outside + "id_rsa", "SECRET");
  WriteBytes(outside + "old.zip", "not to be read");
  Make({"d/a.txt", "d/sub/b.txt"});
  const QString d = Root + "d/";
  ASSERT_TRUE(MakePipe(d + "pipe"));
  ASSERT_TRUE(QFile::link("/dev/zero", d + "zero"));
  ASSERT_TRUE(QFile::link("/dev/null", d + "null"));
  ASSERT_TRUE(QFile::link(outside + "id_rsa", d + "l.txt"));
  ASSERT_TRUE(QFile::link(d + "a.txt", d + "inner.txt"));
  ASSERT_TRUE(QFile::link(outside + "old.zip", Root + "d.zip"));
  const TBoundSocket socket(d + "s.sock");
  ASSERT_TRUE(socket.Bound());
  QStringList skipped = {"inner.txt", "l.txt", "null", "pipe", "s.sock", "zero"};
  if (::mknod(QFile::encodeName(d + "zero-node").constData(), S_IFCHR | 0600, makedev(1, 5)) == 0)
    skipped << "zero-node";

  EXPECT_EQ(Zip("d/"), QStringList{"d.zip"});
  EXPECT_EQ(ZipEntries(Root + "d.zip"), (Entries{{"a.txt", "d/a.txt"}}));
  EXPECT_FALSE(QFileInfo(Root + "d.zip").isSymLink());
  EXPECT_EQ(ReadBytes(outside + "old.zip"), "not to be read");
  QStringList expected;
  for (const QString& name : skipped)
    expected << "  Skipped \"" + d + name + "\" for the archive \"" + Root +
                    "d.zip\": only regular files are archived, no links, named pipes, sockets or "
                    "devices.\r\n";
  EXPECT_EQ(Log(), expected);
}

// A file handed over that is no regular file, or that a link replaced, is reported and gets no
// archive; what the link points to is never read.
TEST_F(ZipCompressTest, AFileThatIsNoRegularFileIsReportedAndNotArchived) {
  const QString outside = Dir.filePath("outside") + u'/';
  ASSERT_TRUE(QDir().mkpath(outside));
  WriteBytes(outside + "id_rsa", "SECRET");
  ASSERT_TRUE(MakeLinkAndPipe(outside + "id_rsa", Root + "notes.txt", Root + "pipe.txt"));
  EXPECT_TRUE(Zip("notes.txt").isEmpty());
  EXPECT_TRUE(Zip("pipe.txt").isEmpty());
  EXPECT_EQ(QDir(Root).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
            (QStringList{"notes.txt", "pipe.txt"}));
  EXPECT_EQ(Log(),
            (QStringList{
                ReportedError(Zipper, Root + "notes.txt", LinkRefused(Root + "notes.txt")),
                ReportedError(Zipper, Root + "pipe.txt", NotRegularRefused(Root + "pipe.txt"))}));
}

// The files of a folder are opened one at a time while the archive is written, so a folder may
// hold more files than the process may have open.
TEST_F(ZipCompressTest, AFolderMayHoldMoreFilesThanMayBeOpenAtOnce) {
  QStringList names;
  for (int i = 0; i < 300; ++i) names << QStringLiteral("many/%1.txt").arg(i, 3, 10, QChar(u'0'));
  Make(names);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
  const rlimit low{128, old.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  const QStringList requested = Zip("many/");
  ::setrlimit(RLIMIT_NOFILE, &old);
  EXPECT_EQ(requested, QStringList{"many.zip"});
  EXPECT_EQ(ZipEntries(Root + "many.zip").size(), 300);
  EXPECT_TRUE(Log().isEmpty()) << Log().join("\n").toStdString();
}

TEST_F(ZipCompressTest, TheArchiveJoinsTheBatchForTheLaterCombinations) {
  Make({"report.doc", "pics/a.jpg"});
  TBatchSettings settings = Settings({}, 1);
  settings.Combinations.append({QStringLiteral("*.zip"), Script, {}});
  settings.Combinations.append({QStringLiteral("*.doc"), Zipper, {}});
  settings.Combinations.append({QStringLiteral("/"), Zipper, {}});
  settings.Combinations.append({QStringLiteral("*.*"), Script, {}});
  Run(settings);

  EXPECT_EQ(Sorted(TScript::Get().Worked()),
            (QStringList{"pics.zip", "pics/a.jpg", "report.doc", "report.doc.zip"}));
  EXPECT_EQ(ZipEntries(Root + "pics.zip"), (Entries{{"a.jpg", "pics/a.jpg"}}));
  EXPECT_TRUE(Log().isEmpty()) << Log().join("\n").toStdString();
}

}  // namespace
