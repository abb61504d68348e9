// Tests of the FtpUploader built-in in real batches against real FTP servers on 127.0.0.1: the
// folder structure below the start folder, transfer types, "newer", the fallback to active mode,
// login folders, unreachable servers, refused uploads and settings, and the remote folder rule.
// Fixture: BuiltinTest with the uploader set up.

#include <QDateTime>

#include "foundation/StringHelpers.h"
#include "plugins/FtpUploader/FtpUploader.h"
#include "plugins/common/FakeHost.h"
#include "plugins/common/RefusedPaths.h"
#include "testutil/FtpTestServer.h"

namespace {

// The cells of one grid row, in column order.
struct TRow {
  // The defaults form a working row for the server's own account: start folder "www", automatic
  // connect and transfer modes, and override "always"; the cells are listed in the order Cells
  // emits them.
  QString Host = QStringLiteral("127.0.0.1");
  // Left empty here; To fills it with a test server's port, DeadPort with a port that refuses
  // connections, and one test with text that is no number.
  QString Port;
  QString StartDir = QStringLiteral("www");
  QString ConnectMode = QStringLiteral("auto");
  QString OverrideMode = QStringLiteral("always");
  QString TransferMode = QStringLiteral("auto");
  QString Login = TFtpTestServer::User;
  QString Password = TFtpTestServer::Password;
};

// The port from DeadLocalPort as text for the Port cell; a row using it fails at connect, as the
// unreachable-server test expects.
QString DeadPort() {
  return QString::number(DeadLocalPort());
}

class FtpUploaderTest : public BuiltinTest {
 protected:
  // Uploader is looked up before the skip check, so it is set whether or not the test goes on.
  void SetUp() override {
    BuiltinTest::SetUp();
    Uploader = Builtin("FtpUploader");
    if (ProgramsCannotStart()) GTEST_SKIP() << kProgramsCannotStart;
  }

  // A default row aimed at AServer, so each test changes only the cells it is about.
  static TRow To(const TFtpTestServer& AServer) {
    TRow row;
    row.Port = QString::number(AServer.Port());
    return row;
  }

  // One string list per row, in TRow's field order; Grid and the fake host's GridBatch pair these
  // cells with kFtpUploaderColumns by position.
  static QList<QStringList> Cells(const QList<TRow>& ARows) {
    QList<QStringList> cells;
    for (const TRow& r : ARows)
      cells.append({r.Host, r.Port, r.StartDir, r.ConnectMode, r.OverrideMode, r.TransferMode,
                    r.Login, r.Password});
    return cells;
  }
  // The stored grid of the given rows.
  static QList<QPair<QString, QByteArray>> Grid(const QList<TRow>& ARows) {
    // The uploader's settings for a batch: the grid stored under "FtpServersUploadList".
    return {{"FtpServersUploadList", GridPersisted(kFtpUploaderColumns, Cells(ARows))}};
  }

  // A batch of AWorkers workers with the uploader on every file.
  void Upload(const QList<TRow>& ARows, int AWorkers = 1) {
    // One combination matching "*.*", so every file of the batch goes to the uploader with the
    // same grid; Run returns once the batch is done.
    TBatchSettings settings = Settings({}, AWorkers);
    settings.Combinations.append({QStringLiteral("*.*"), Uploader, Grid(ARows)});
    Run(settings);
  }

  // Neither the batch log nor the program log shows the password.
  void ExpectNoPassword() {
    // Both logs are checked in full, batch log lines joined, so a password in any entry fails the
    // test.
    EXPECT_FALSE(Log().join('\n').contains(TFtpTestServer::Password));
    EXPECT_FALSE(ProgramLogText().contains(TFtpTestServer::Password));
  }

  TPluginStoredLibInfo* Uploader = nullptr;
};

// Four workers share one row, yet the expected single USER shows they share one logged-in client.
TEST_F(FtpUploaderTest, UploadsTheFolderStructureBelowTheStartFolderWithTheTypeOfEachFile) {
  TFtpTestServer server;
  Make({"site/img/a.png", "index.HTM", "logo.png", "README", "empty/"});
  const QByteArray png("\x89PNG\r\n\x1a\n\0\r\n", 11);
  WriteBytes(Root + "site/img/a.png", png);
  TRow start = To(server);
  // Slashes around the start folder change nothing: files still land under "www/".
  start.StartDir = QStringLiteral("/www/");
  TRow unusable = To(server);
  unusable.Port = DeadPort();
  // The blank password makes the row sit out, so its dead port adds no error and Log stays empty.
  unusable.Password = QStringLiteral("  ");  // a row with an empty cell takes no part
  Upload({start, unusable}, 4);

  EXPECT_EQ(Log(), QStringList());
  EXPECT_EQ(ReadBytes(server.Root() + "www/site/img/a.png"), png);
  EXPECT_EQ(ReadBytes(server.Root() + "www/index.HTM"), "index.HTM");
  EXPECT_EQ(ReadBytes(server.Root() + "www/README"), "README");
  // The type follows the extension regardless of case: ".HTM" goes as ASCII, while "README", with
  // no extension, and the PNGs go as binary.
  EXPECT_EQ(server.TypedUploads(),
            (QStringList{"TYPE A index.HTM", "TYPE I README", "TYPE I a.png", "TYPE I logo.png"}));
  EXPECT_EQ(server.Count("USER"), 1);  // the row's client stays logged in
}

// Each file is uploaded once per row: the ASCII row to "www", the binary row to "bin", both
// forcing their type over the extension.
TEST_F(FtpUploaderTest, TheRowsTransferModeOverridesTheExtension) {
  TFtpTestServer server;
  Make({"index.htm", "logo.png"});
  TRow ascii = To(server);
  ascii.TransferMode = QStringLiteral("ASCII");
  TRow binary = To(server);
  binary.StartDir = QStringLiteral("bin");
  binary.TransferMode = QStringLiteral("Binary");
  Upload({ascii, binary});
  EXPECT_EQ(server.TypedUploads(), (QStringList{"TYPE A index.htm", "TYPE A logo.png",
                                                "TYPE I index.htm", "TYPE I logo.png"}));
  EXPECT_TRUE(QFile::exists(server.Root() + "bin/logo.png"));
  EXPECT_EQ(server.Count("USER"), 2);  // one client for each row, though the rows' keys match
}

// Three batches with "Newer": the first stores both files, the second none, the third only the
// file changed in between.
TEST_F(FtpUploaderTest, NewerUploadsOnlyFilesChangedSinceTheLastUpload) {
  TFtpTestServer server;
  Make({"a.txt", "sub/b.txt"});
  TRow row = To(server);
  row.OverrideMode = QStringLiteral("Newer");
  Upload({row});
  EXPECT_EQ(server.Count("STOR"), 2);
  Upload({row});
  EXPECT_EQ(server.Count("STOR"), 2) << "the server's copies are not older";

  QFile touched(Root + "sub/b.txt");
  ASSERT_TRUE(touched.open(QIODevice::Append));
  touched.write("+");
  ASSERT_TRUE(touched.flush());
  // The modification time is pushed two minutes ahead so the local file is plainly later than the
  // server's copy, stored moments before.
  ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTimeUtc().addSecs(120),
                                  QFileDevice::FileModificationTime));
  touched.close();
  Upload({row});
  const QStringList stores = server.Commands().filter("STOR");
  ASSERT_EQ(stores.size(), 3) << stores.join(", ").toStdString();
  EXPECT_EQ(stores.last(), "STOR b.txt");
  EXPECT_EQ(ReadBytes(server.Root() + "www/sub/b.txt"), "sub/b.txt+");
  EXPECT_EQ(Log(), QStringList());
}

// Each of the two files needs one active-mode command, EPRT or PORT, so the sum is 2.
TEST_F(FtpUploaderTest, AServerThatRefusesPassiveModeIsServedInActiveMode) {
  TFtpTestServer server({.RefusePassive = true});
  Make({"a.txt", "b.txt"});
  Upload({To(server)});
  EXPECT_EQ(Log(), QStringList());
  EXPECT_EQ(ReadBytes(server.Root() + "www/b.txt"), "b.txt");
  EXPECT_EQ(server.Count("EPRT") + server.Count("PORT"), 2);
}

// The default row gives "/home/up/www"; the named row already starts with the login folder, so it
// is not prefixed a second time.
TEST_F(FtpUploaderTest, AnchorsTheStartFolderOnceAtTheLoginFolder) {
  TFtpTestServer server({.LoginFolder = "/home/up"});
  Make({"sub/a.txt"});
  TRow named = To(server);
  named.StartDir = QStringLiteral("home/up/site");  // already below the login folder
  Upload({To(server), named});
  EXPECT_EQ(Log(), QStringList());
  EXPECT_EQ(ReadBytes(server.Root() + "home/up/www/sub/a.txt"), "sub/a.txt");
  EXPECT_EQ(ReadBytes(server.Root() + "home/up/site/sub/a.txt"), "sub/a.txt");
}

// A failure says where and why: the port, libcurl's error and the server's refusal.
TEST_F(FtpUploaderTest, AnUnreachableServerIsReportedForEachFileAndEndsItsRows) {
  // The dead row comes first: each file gets exactly one error, and no STOR reaches the server at
  // all, not even from the working second row.
  TFtpTestServer server;
  Make({"a.txt", "b.txt"});
  TRow dead = To(server);
  dead.Port = DeadPort();
  Upload({dead, To(server)});
  const QString error = "Could not connect to ftp server \"127.0.0.1\" on port " + dead.Port +
                        ": Couldn't connect to server.";
  EXPECT_EQ(Log(), (QStringList{ReportedError(Uploader, Root + "a.txt", error),
                                ReportedError(Uploader, Root + "b.txt", error)}));
  EXPECT_EQ(server.Count("STOR"), 0);
  ExpectNoPassword();
}

// The failure text quotes the server's 530 reply in full.
TEST_F(FtpUploaderTest, AWrongPasswordIsReportedWithTheServersReply) {
  TFtpTestServer server;
  Make({"a.txt"});
  TRow row = To(server);
  row.Password = QStringLiteral("wrong");
  Upload({row});
  EXPECT_EQ(Log(), QStringList{ReportedError(
                       Uploader, Root + "a.txt",
                       "Could not connect to ftp server \"127.0.0.1\" on port " + row.Port +
                           ": Login denied; the server replied \"530 Authentication failed.\".")});
}

// A plain file named "www" blocks the start folder, so the server answers 550; the second name
// would carry a DELE command after its CR LF and is refused before sending.
TEST_F(FtpUploaderTest, AFileTheServerDidNotStoreIsReportedWithTheServersReply) {
  TFtpTestServer server;
  WriteBytes(server.Root() + "www", "a file where the folder would go");
  Make({"a.txt", "bad\r\nDELE x.txt"});
  Upload({To(server)});
  const QString port = QString::number(server.Port());
  EXPECT_EQ(Log(),
            (QStringList{ReportedError(Uploader, Root + "a.txt",
                                       "Could not upload \"" + Root +
                                           "a.txt\" to \"127.0.0.1\" "
                                           "on port " +
                                           port +
                                           ": Access denied to remote resource; "
                                           "the server replied \"550 Not a directory.\"."),
                         ReportedError(Uploader, StrEscapeControlChars(Root + "bad\r\nDELE x.txt"),
                                       "The path holds a line break and cannot be sent to an FTP "
                                       "server.")}));
  EXPECT_EQ(server.Count("DELE"), 0);
  ExpectNoPassword();
}

// The start folder already exists, so the refusal comes at the store itself and no file is left
// behind.
TEST_F(FtpUploaderTest, AServerThatRefusesToStoreIsReportedWithItsReply) {
  TFtpTestServer readOnly({.ReadOnly = true});
  ASSERT_TRUE(QDir().mkpath(readOnly.Root() + "www"));
  Make({"a.txt"});
  Upload({To(readOnly)});
  EXPECT_EQ(Log(), QStringList{ReportedError(
                       Uploader, Root + "a.txt",
                       "Could not upload \"" + Root + "a.txt\" to \"127.0.0.1\" on port " +
                           QString::number(readOnly.Port()) +
                           ": Upload failed (at start/before it took off); the server replied "
                           "\"550 Not enough privileges.\".")});
  EXPECT_FALSE(QFileInfo::exists(readOnly.Root() + "www/a.txt"));
}

// A row whose port is not a number is reported for each file, and the other rows are served.
TEST_F(FtpUploaderTest, APortThatIsNoNumberIsReportedAndTheOtherRowsGoOn) {
  // The bad row yields one error per file, while the second row still stores both files.
  TFtpTestServer server;
  Make({"a.txt", "b.txt"});
  TRow wrong = To(server);
  wrong.Port = QStringLiteral("21x");
  Upload({wrong, To(server)});
  const QString error =
      QStringLiteral("The port \"21x\" of ftp server \"127.0.0.1\" is not a number.");
  EXPECT_EQ(Log(), (QStringList{ReportedError(Uploader, Root + "a.txt", error),
                                ReportedError(Uploader, Root + "b.txt", error)}));
  EXPECT_EQ(ReadBytes(server.Root() + "www/b.txt"), "b.txt");
  EXPECT_EQ(server.Count("STOR"), 2);
}

// The file is read through the batch root: a link put in its place, or a pipe, is reported and
// nothing is sent; what the link points to never reaches a server.
TEST_F(FtpUploaderTest, AFileThatIsNoRegularFileIsReportedAndNotUploaded) {
  // A link to a file outside the root and a named pipe stand where files should be; the fake host
  // hands each path straight to the uploader.
  TFtpTestServer server;
  const QString outside = Dir.filePath("id_rsa");
  WriteBytes(outside, "SECRET");
  ASSERT_TRUE(MakeLinkAndPipe(outside, Root + "notes.txt", Root + "pipe.txt"));
  TFakeHost host(Root, *Uploader,
                 {{"FtpServersUploadList", GridBatch(kFtpUploaderColumns, Cells({To(server)}))}});
  host.Work(Root + "notes.txt");
  host.Work(Root + "pipe.txt");
  EXPECT_EQ(server.Count("STOR"), 0);
  EXPECT_EQ(Log(),
            (QStringList{
                ReportedError(Uploader, Root + "notes.txt", LinkRefused(Root + "notes.txt")),
                ReportedError(Uploader, Root + "pipe.txt", NotRegularRefused(Root + "pipe.txt"))}));
}

// Each case: login folder, start folder, relative folder, and the expected remote folder.
TEST(FtpUploaderRemoteFolder, AnchorsAtTheLoginFolderOnce) {
  const struct {
    const char *Login, *Start, *Rel, *Folder;
  } cases[] = {
      {"/", "www", "site/img/", "/www/site/img/"},
      {"/", "www", "", "/www/"},
      {"/", "a/b", "c/", "/a/b/c/"},
      {"/home/up", "www", "x/", "/home/up/www/x/"},
      {"/home/up/", "www", "", "/home/up/www/"},
      {"/home/up", "home/up", "x/", "/home/up/x/"},
      {"/home/up", "home/up/www", "", "/home/up/www/"},
      {"/home/up", "home/upload", "", "/home/up/home/upload/"},
      {"", "www", "", "/www/"},
  };
  // A failing case prints its login and start folder to tell the cases apart.
  for (const auto& c : cases)
    EXPECT_EQ(FtpUploaderRemoteFolder(c.Login, c.Start, c.Rel), c.Folder) << c.Login << c.Start;
}

}  // namespace
