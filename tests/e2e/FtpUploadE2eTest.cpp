// End-to-end test of an FTP upload: the real program runs a project whose uploader sends a small
// tree to a real FTP server on 127.0.0.1 and to a dead one. Fixture: E2eTest, a temporary home.

#include "E2eSupport.h"
#include "testutil/FtpTestServer.h"

namespace {

TEST_F(E2eTest, UploadsTheTreeAndReportsADeadServerWithoutShowingThePassword) {
  TFtpTestServer server;
  const QByteArray png("\x89PNG\r\n\x1a\n\0\r\n", 11);
  WriteTree(Data("temp/input/"), "site/img/a.png", png);
  WriteTree(Data("temp/input/"), "site/index.html", "<p>hi</p>\n");
  QStringList dead = server.UploaderRow();
  dead[1] = QString::number(DeadLocalPort());
  const QByteArray grid = GridPersisted(kFtpUploaderColumns, {server.UploaderRow(), dead});
  const QByteArray conf = Hex(CombinationList(
      {Combination("*.*", "kestrune_FtpUploader", {{"FtpServersUploadList", grid}})}));
  const QString project =
      WriteProject("ftp.tvx",
                   "InputDirPath=?($AppDirData)?temp/input/\r\n"
                   "WorkDirPath=?($AppDirData)?temp/work/\r\n"
                   "OnlyCopyHandledPaths=0\r\nDeleteWorkDirFiles=1\r\nInputDirIsWorkDir=0\r\n"
                   "IncludeSubDirs=2\r\nModulesConf=" +
                       conf + "\r\n");
  const RunResult result = Run({":" + project, "-hide"});
  // The batch ran; the paths the dead server failed make the status 6.
  ASSERT_EQ(result.ExitCode, 6) << result.Output.data() << ProgramLog().toStdString();
  EXPECT_TRUE(result.Output.contains("2 path(s) failed")) << result.Output.data();

  EXPECT_EQ(ReadBytes(server.Root() + "www/site/img/a.png"), png);
  EXPECT_EQ(ReadBytes(server.Root() + "www/site/index.html"), "<p>hi</p>\n");
  const QStringList logs = BatchLogs();
  ASSERT_EQ(logs.size(), 1);
  const QString log = QString::fromUtf8(ReadBytes(Data("logs/batches/") + logs[0]));
  EXPECT_EQ(log.count("* Error message: \"Could not connect to ftp server \"127.0.0.1\".\"."), 2)
      << log.toStdString();
  EXPECT_FALSE(log.contains(TFtpTestServer::Password));
  EXPECT_FALSE(ProgramLog().contains(TFtpTestServer::Password));
  EXPECT_FALSE(result.Output.contains(TFtpTestServer::Password.toUtf8()));
}

}  // namespace
