// End-to-end tests of the built-ins that read and write files of the work folder (pictures,
// index pages, archives, mails) against links, pipes, sockets and devices found there: left by
// an earlier run, in an input that is the work folder, or made by a program during the batch.
// Fixture: LinksE2eTest, default input and work folders and a folder outside both.

#include <QBuffer>
#include <QImage>

#include "E2eSupport.h"
#include "testutil/Env.h"
#include "testutil/SpecialFiles.h"

namespace {

class LinksE2eTest : public FoldersE2eTest {
 protected:
  // Runs a project over the default folders (the work folder not emptied first) with the given
  // combinations; with AInputIsWork the input folder is the work folder.
  RunResult RunProject(const QList<QByteArray>& ACombinations, bool AInputIsWork = false,
                       const QList<QPair<QString, QString>>& AEnv = {}) const {
    const QString project = WriteProject(
        "links.tvx",
        "InputDirPath=?($AppDirData)?temp/input/\r\n"
        "WorkDirPath=?($AppDirData)?temp/work/\r\n"
        "OnlyCopyHandledPaths=0\r\nDeleteWorkDirFiles=0\r\nInputDirIsWorkDir=" +
            QByteArray(AInputIsWork ? "1" : "0") +
            "\r\nIncludeSubDirs=1\r\nModulesConf=" + Hex(CombinationList(ACombinations)) + "\r\n");
    return Run({":" + project, "-hide"}, AEnv);
  }

  QString BatchLog() const {
    const QStringList logs = BatchLogs();
    return logs.isEmpty() ? QString()
                          : QString::fromUtf8(ReadBytes(Data("logs/batches/") + logs.last()));
  }

  static QByteArray Png(int AWidth, int AHeight) {
    QImage image(AWidth, AHeight, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
  }

  static void Link(const QString& ATarget, const QString& ALink) {
    ASSERT_TRUE(QFile::link(ATarget, ALink)) << ALink.toStdString();
  }
};

// Links left in the work folder where the thumbnail and the index page go are replaced, never
// written through; a pipe named like a picture does not hang the gallery. The same holds when
// the input is the work folder.
TEST_F(LinksE2eTest, ThumbnailsAndIndexPagesReplaceLinksAndPassPipesBy) {
  for (const bool inputIsWork : {false, true}) {
    SCOPED_TRACE(inputIsWork ? "input is the work folder" : "copied into the work folder");
    const QString folder = inputIsWork ? Input() : Work();
    WriteTree(Outside(), "victim1.txt", "keep 1");
    WriteTree(Outside(), "victim2.txt", "keep 2");
    WriteTree(Input(), "p.png", Png(40, 30));
    QFile::remove(folder + "index.htm");
    QFile::remove(folder + "thumb-p.png");
    QFile::remove(folder + "pic.png");
    Link(Outside() + "victim1.txt", folder + "index.htm");
    Link(Outside() + "victim2.txt", folder + "thumb-p.png");
    ASSERT_TRUE(MakePipe(folder + "pic.png"));
    const RunResult result = RunProject(
        {Combination("*.png", "kestrune_ImageEffects",
                     {{"AdvancedFeatures",
                       U8("[GalleryOptions]\r\nPicturesMake=1\r\nPicturesWidth=20\r\n")}}),
         Combination(":", "kestrune_ListDirInHtml",
                     {{"AdvancedSetup", U8("[GalleryOptions]\r\nThumbsList=1\r\n")}})},
        inputIsWork);
    EXPECT_EQ(result.ExitCode, 0) << result.Output.data() << BatchLog().toStdString();
    EXPECT_EQ(ReadBytes(Outside() + "victim1.txt"), "keep 1");
    EXPECT_EQ(ReadBytes(Outside() + "victim2.txt"), "keep 2");
    EXPECT_FALSE(QFileInfo(folder + "index.htm").isSymLink());
    EXPECT_TRUE(ReadBytes(folder + "index.htm").startsWith("\xFF\xFE"));
    EXPECT_FALSE(QFileInfo(folder + "thumb-p.png").isSymLink());
    EXPECT_EQ(QImage(folder + "thumb-p.png").size(), QSize(20, 15));
  }
}

// A program of the batch puts a link to a file outside in the place of a file: the link is
// neither archived nor mailed, an archive link left in the work folder is replaced without being
// read, and an address holding a line break is refused rather than mailed to.
TEST_F(LinksE2eTest, ALinkMadeDuringTheBatchIsNeitherArchivedNorMailed) {
  if (ProgramCannotStartOthers()) GTEST_SKIP() << "the program cannot start others here";
  WriteTree(Outside(), "id_rsa", "SECRET KEY");
  WriteTree(Outside(), "old.zip", "an archive outside");
  WriteTree(Input(), "d/a.txt", "plain");
  WriteTree(Input(), "d/notes.txt", "notes");
  Link(Outside() + "old.zip", Work() + "d.zip");
  const QString mails = HomePath() + "mails/";
  WriteTree(mails, "sendmail",
            "#!/bin/sh\nd=$(dirname \"$0\"); n=$(($(ls \"$d\" | grep -c '\\.eml$') + 1))\n"
            "cat > \"$d/$n.eml\"\n");
  QFile::setPermissions(mails + "sendmail", QFile::ReadOwner | QFile::ExeOwner);
  const QByteArray relink = GridPersisted(
      {"APP_RUN_PATH", "PARAMETERS"}, {{"/bin/ln", "-sfn \"" + Outside() + "id_rsa\" \"?FP?\""}});
  const QByteArray mail = GridPersisted(
      {"EMAIL_ADDRESS", "EMAIL_SUBJECT", "EMAIL_CONTENT", "EMAIL_ATTACH", "EMAIL_DIALOG"},
      {{"ann@example.com", "File", "attached", "False", "False"},
       {"ann@example.com\r\nBcc: eve@evil.example", "File", "attached", "False", "False"}});
  const RunResult result = RunProject(
      {Combination("notes.txt", "kestrune_RunOther", {{"RunOtherList", relink}}),
       Combination("*.txt", "kestrune_ZipCompress"), Combination("/", "kestrune_ZipCompress"),
       Combination("*.txt", "kestrune_SendEmail", {{"SendEmailList", mail}})},
      false, {{"PATH", mails + ':' + qEnvironmentVariable("PATH")}});
  EXPECT_EQ(result.ExitCode, 6) << result.Output.data() << BatchLog().toStdString();
  ASSERT_TRUE(QFileInfo(Work() + "d/notes.txt").isSymLink()) << "the program made no link";

  EXPECT_EQ(ReadBytes(Outside() + "old.zip"), "an archive outside");
  EXPECT_FALSE(QFileInfo(Work() + "d.zip").isSymLink());
  const QByteArray folderArchive = ReadBytes(Work() + "d.zip");
  EXPECT_TRUE(folderArchive.startsWith("PK") && folderArchive.contains("a.txt"));
  EXPECT_FALSE(folderArchive.contains("notes.txt"));
  EXPECT_TRUE(QFile::exists(Work() + "d/a.txt.zip"));
  EXPECT_FALSE(QFile::exists(Work() + "d/notes.txt.zip"));

  const QStringList sent = QDir(mails).entryList({"*.eml"}, QDir::Files, QDir::Name);
  ASSERT_EQ(sent.size(), 1) << "only a.txt, to the first row's address";
  const QByteArray sentMail = ReadBytes(mails + sent[0]);
  EXPECT_TRUE(sentMail.contains("filename*=UTF-8''a.txt\r\n"));
  EXPECT_FALSE(sentMail.contains("evil"));
  EXPECT_FALSE(sentMail.contains(QByteArray("SECRET KEY").toBase64()));

  const QString log = BatchLog();
  const QString notes = Work() + "d/notes.txt";
  EXPECT_TRUE(log.contains("  Skipped \"" + notes + "\" for the archive \"" + Work() +
                           "d.zip\": only regular files are archived"))
      << log.toStdString();
  EXPECT_EQ(log.count("Cannot open \"" + notes + "\": it is or passes a symbolic link"), 2)
      << log.toStdString();
  EXPECT_TRUE(
      log.contains("\"ann@example.com\\r\\nBcc: eve@evil.example\" may not hold a control "
                   "character"))
      << log.toStdString();
}

// A folder with a pipe, a socket, device links and a link to a file outside, in an input that is
// the work folder: the archive of its one regular file is written at once, with a line for each
// entry left out, and the batch succeeds.
TEST_F(LinksE2eTest, AFoldersArchiveLeavesOutPipesSocketsDevicesAndLinks) {
  WriteTree(Outside(), "id_rsa", "SECRET KEY");
  WriteTree(Input(), "d/a.txt", "plain");
  const QString d = Input() + "d/";
  ASSERT_TRUE(MakePipe(d + "pipe"));
  Link("/dev/zero", d + "zero");
  Link("/dev/null", d + "null");
  Link(Outside() + "id_rsa", d + "l.txt");
  const TBoundSocket socket(d + "s.sock");
  ASSERT_TRUE(socket.Bound());

  const RunResult result = RunProject({Combination("/", "kestrune_ZipCompress")}, true);
  EXPECT_EQ(result.ExitCode, 0) << result.Output.data() << BatchLog().toStdString();
  const QByteArray archive = ReadBytes(Input() + "d.zip");
  EXPECT_TRUE(archive.startsWith("PK") && archive.contains("a.txt"));
  const QString log = BatchLog();
  for (const char* name : {"l.txt", "null", "pipe", "s.sock", "zero"}) {
    EXPECT_FALSE(archive.contains(name)) << name;
    EXPECT_TRUE(log.contains("  Skipped \"" + d + name + "\" for the archive \"" + Input() +
                             "d.zip\": only regular files are archived"))
        << name << log.toStdString();
  }
}

}  // namespace
