// Tests of the ZipCompress built-in: archives of files and folders read back with libzip (and
// once with unzip), existing archives, failures, and the archive joining a real batch. Fixture:
// BuiltinTest with the compressor set up.

#include <zip.h>

#include <QMap>
#include <QProcess>
#include <QStandardPaths>

#include "FakeHost.h"
#include "plugins/ZipCompress.h"
#include "testutil/Env.h"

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
    TFakeHost host(*Zipper, {});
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
  EXPECT_EQ(Zip("report.doc"), QStringList{"report.doc.zip"});
  EXPECT_EQ(ZipEntries(Root + "report.doc.zip"), (Entries{{"report.doc", content}}));
  EXPECT_LT(QFileInfo(Root + "report.doc.zip").size(), 1000);  // deflated
  EXPECT_TRUE(Log().isEmpty());

  // unzip, a reader of its own, finds the archive sound.
  if (QStandardPaths::findExecutable("unzip").isEmpty() || ProgramsCannotStart())
    GTEST_SKIP() << "unzip cannot be run here";
  QProcess unzip;
  unzip.start("unzip", {"-t", Root + "report.doc.zip"});
  ASSERT_TRUE(unzip.waitForFinished());
  EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAll().toStdString();
}

TEST_F(ZipCompressTest, AFolderGetsASiblingArchiveOfItsOwnFilesWithoutSubfolders) {
  Make({"pics/b.jpg", "pics/a.jpg", "pics/.hidden", "pics/sub/c.jpg", "pics/Ünï.png"});
  EXPECT_EQ(Zip("pics/"), QStringList{"pics.zip"});
  EXPECT_EQ(ZipEntries(Root + "pics.zip"), (Entries{{".hidden", "pics/.hidden"},
                                                    {"a.jpg", "pics/a.jpg"},
                                                    {"b.jpg", "pics/b.jpg"},
                                                    {"Ünï.png", "pics/Ünï.png"}}));
}

TEST_F(ZipCompressTest, AnExistingArchiveIsAddedToAndAnEntryOfTheSameNameReplaced) {
  Make({"a.txt"});
  WriteBytes(Root + "a.txt", "first");
  Zip("a.txt");
  ZipAddFiles(Root + "a.txt.zip", Root, {});  // nothing to add leaves it as it is
  Make({"b.txt"});
  ZipAddFiles(Root + "a.txt.zip", Root, {"b.txt"});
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
  Make({"a.txt", "locked.txt"});
  WriteBytes(Root + "a.txt.zip", "not an archive");
  ASSERT_TRUE(QDir().mkpath(Root + "locked.txt.zip"));  // a folder in the archive's place
  EXPECT_TRUE(Zip("a.txt").isEmpty());
  EXPECT_TRUE(Zip("locked.txt").isEmpty());
  EXPECT_EQ(ReadBytes(Root + "a.txt.zip"), "not an archive");
  const QStringList log = Log();
  ASSERT_EQ(log.size(), 2);
  EXPECT_TRUE(log[0].contains("The archive \"" + Root + "a.txt.zip\" could not be written: "))
      << log[0].toStdString();
  EXPECT_TRUE(log[1].contains("locked.txt.zip\" could not be written: ")) << log[1].toStdString();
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
