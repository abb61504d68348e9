// End-to-end tests of FTP uploads: the real program runs projects whose uploader sends a small
// tree to a real FTP server on 127.0.0.1, beside a dead server or a row whose port is no number.
// Fixture: FtpUploadE2eTest, a temporary home.

#include "E2eSupport.h"
#include "testutil/FtpTestServer.h"

namespace {

class FtpUploadE2eTest : public E2eTest {
 protected:
  // A project uploading every file of the default input folder to the servers of ARows.
  QString UploadProject(const QList<QStringList>& ARows) const {
    const QByteArray grid = GridPersisted(kFtpUploaderColumns, ARows);
    const QByteArray conf = Hex(CombinationList(
        {Combination("*.*", "kestrune_FtpUploader", {{"FtpServersUploadList", grid}})}));
    return WriteProject("ftp.tvx",
                        "InputDirPath=?($AppDirData)?temp/input/\r\n"
                        "WorkDirPath=?($AppDirData)?temp/work/\r\n"
                        "OnlyCopyHandledPaths=0\r\nDeleteWorkDirFiles=1\r\nInputDirIsWorkDir=0\r\n"
                        "IncludeSubDirs=2\r\nModulesConf=" +
                            conf + "\r\n");
  }
};

TEST_F(FtpUploadE2eTest, UploadsTheTreeAndReportsADeadServerWithoutShowingThePassword) {
  TFtpTestServer server;
  const QByteArray png("\x89PNG\r\n\x1a\n\0\r\n", 11);
  WriteTree(Data("temp/input/"), "site/img/a.png", png);
  WriteTree(Data("temp/input/"), "site/index.html", "<p>hi</p>\n");
  QStringList dead = server.UploaderRow();
  dead[1] = QString::number(DeadLocalPort());
  const RunResult result = Run({":" + UploadProject({server.UploaderRow(), dead}), "-hide"});
  // The batch ran; the paths the dead server failed make the status 6.
  ASSERT_EQ(result.ExitCode, 6) << result.Output.data() << ProgramLog().toStdString();
  EXPECT_TRUE(result.Output.contains("2 path(s) failed")) << result.Output.data();

  EXPECT_EQ(ReadBytes(server.Root() + "www/site/img/a.png"), png);
  EXPECT_EQ(ReadBytes(server.Root() + "www/site/index.html"), "<p>hi</p>\n");
  const QStringList logs = BatchLogs();
  ASSERT_EQ(logs.size(), 1);
  const QString log = QString::fromUtf8(ReadBytes(Data("logs/batches/") + logs[0]));
  EXPECT_EQ(log.count("* Error message: \"Could not connect to ftp server \"127.0.0.1\" on port " +
                      dead[1] + ": Couldn't connect to server.\"."),
            2)
      << log.toStdString();
  EXPECT_FALSE(log.contains("Advice message")) << log.toStdString();
  EXPECT_FALSE(log.contains(TFtpTestServer::Password));
  EXPECT_FALSE(ProgramLog().contains(TFtpTestServer::Password));
  EXPECT_FALSE(result.Output.contains(TFtpTestServer::Password.toUtf8()));
}

// A row whose port is not a number is reported for each file, and the other rows are served.
TEST_F(FtpUploadE2eTest, APortThatIsNoNumberIsReportedAndTheOtherRowsUpload) {
  TFtpTestServer server;
  WriteTree(Data("temp/input/"), "a.txt", "a");
  WriteTree(Data("temp/input/"), "b.txt", "b");
  QStringList wrong = server.UploaderRow();
  wrong[1] = QStringLiteral("abc");
  const RunResult result = Run({":" + UploadProject({wrong, server.UploaderRow()}), "-hide"});
  ASSERT_EQ(result.ExitCode, 6) << result.Output.data() << ProgramLog().toStdString();
  EXPECT_EQ(ReadBytes(server.Root() + "www/a.txt"), "a");
  EXPECT_EQ(ReadBytes(server.Root() + "www/b.txt"), "b");
  const QStringList logs = BatchLogs();
  ASSERT_EQ(logs.size(), 1);
  const QString log = QString::fromUtf8(ReadBytes(Data("logs/batches/") + logs[0]));
  EXPECT_EQ(log.count("* Error message: \"The port \"abc\" of ftp server \"127.0.0.1\" is not a "
                      "number.\"."),
            2)
      << log.toStdString();
}

}  // namespace
