// Tests of FtpClient against a real FTP server on 127.0.0.1: nested folders over one login,
// names that need encoding, transfer types, the space request, the fallback to the other mode,
// refused command breaks and hosts, and dead or silent servers. Fixture: a temporary folder.

#include <fcntl.h>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>
#include <chrono>

#include "plugins/FtpUploader/FtpClient.h"
#include "testutil/FtpTestServer.h"
#include "testutil/QtPrint.h"

namespace {

using namespace std::chrono_literals;

class FtpClientTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { FtpClient::GlobalInit(); }
  static void TearDownTestSuite() { FtpClient::GlobalCleanup(); }
  void SetUp() override {
    if (ProgramsCannotStart()) GTEST_SKIP() << kProgramsCannotStart;
  }

  static TFtpClientSettings To(int APort, bool APassive = true) {
    return {.Host = QStringLiteral("127.0.0.1"),
            .Port = APort,
            .Username = TFtpTestServer::User,
            .Password = TFtpTestServer::Password,
            .Passive = APassive};
  }

  // A local file holding ABytes, open for reading.
  TkqFileHandle Local(const QString& AName, const QByteArray& ABytes) {
    const QString path = Dir.filePath(AName);
    WriteBytes(path, ABytes);
    return TkqFileHandle(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
  }

  // The commands of the server from the first one starting with AFirst.
  static QStringList From(const QStringList& ACommands, const QString& AFirst) {
    for (qsizetype i = 0; i < ACommands.size(); ++i)
      if (ACommands[i].startsWith(AFirst)) return ACommands.mid(i);
    return {};
  }

  // The words of the commands that choose a data connection and of the transfers.
  static QStringList ModeCommands(const TFtpTestServer& AServer) {
    QStringList words;
    for (const QString& line : AServer.Commands()) {
      const QString word = line.section(u' ', 0, 0);
      if (QStringList{"EPSV", "PASV", "EPRT", "PORT", "STOR"}.contains(word)) words << word;
    }
    return words;
  }

  QTemporaryDir Dir;
};

TEST_F(FtpClientTest, StoresIntoNewNestedFoldersOverOneLogin) {
  TFtpTestServer server;
  FtpClient client(To(server.Port()));
  ASSERT_TRUE(client.Connect());
  EXPECT_EQ(client.CurrentDir(), "/");
  EXPECT_EQ(client.FileDate("/a/b/c.bin"), 0);  // neither the folders nor the file exist

  const QByteArray bytes("\x00\x01\r\n\xff binary\n", 14);
  EXPECT_TRUE(client.Put(Local("c.bin", bytes), "/a/b/c.bin", bytes.size()));
  client.SetTransferType(TFtpTransferType::Ascii);
  EXPECT_TRUE(client.Put(Local("d.txt", "text\n"), "/a/dir x/50% #1?é.txt", 5));
  client.SetTransferType(TFtpTransferType::Binary);
  EXPECT_TRUE(client.Put(Local("e.bin", "e"), "/e.bin", 5000000000));  // the count is 64-bit

  EXPECT_EQ(ReadBytes(server.Root() + "a/b/c.bin"), bytes);
  EXPECT_EQ(ReadBytes(server.Root() + QStringLiteral("a/dir x/50% #1?é.txt")), "text\n");
  EXPECT_EQ(ReadBytes(server.Root() + "e.bin"), "e");
  const TDateTime nowUtc = UnixToDateTime(QDateTime::currentSecsSinceEpoch());
  EXPECT_NEAR(client.FileDate("/a/b/c.bin"), nowUtc, 60.0 / 86400);

  const QStringList commands = server.Commands();
  EXPECT_EQ(server.Count("USER"), 1) << commands.join(" | ").toStdString();
  EXPECT_EQ(server.Count("MKD"), 3);  // a, a/b and a/dir x
  EXPECT_EQ(From(commands, "TYPE I").mid(0, 3), (QStringList{"TYPE I", "ALLO 14", "STOR c.bin"}));
  EXPECT_EQ(From(commands, "TYPE A").mid(0, 3),
            (QStringList{"TYPE A", "ALLO 5", QStringLiteral("STOR 50% #1?é.txt")}));
  EXPECT_TRUE(commands.contains("ALLO 5000000000"));
}

TEST_F(FtpClientTest, ARefusedPassiveModeIsServedInActiveModeEveryTime) {
  TFtpTestServer server({.RefusePassive = true});
  FtpClient client(To(server.Port()));
  EXPECT_TRUE(client.Put(Local("a.bin", "a"), "/a.bin", 1));
  EXPECT_TRUE(client.Put(Local("b.bin", "b"), "/b.bin", 1));
  EXPECT_TRUE(client.Settings().Passive);
  EXPECT_EQ(ReadBytes(server.Root() + "b.bin"), "b");
  // Each transfer tries passive mode first (EPSV only once per connection), then active.
  EXPECT_EQ(ModeCommands(server),
            (QStringList{"EPSV", "PASV", "EPRT", "STOR", "PASV", "EPRT", "STOR"}));
}

TEST_F(FtpClientTest, ActiveModeWhenConfigured) {
  TFtpTestServer server;
  FtpClient client(To(server.Port(), false));
  EXPECT_TRUE(client.Put(Local("a.bin", "a"), "/a.bin", 1));
  EXPECT_EQ(ReadBytes(server.Root() + "a.bin"), "a");
  EXPECT_EQ(ModeCommands(server), (QStringList{"EPRT", "STOR"}));
}

TEST_F(FtpClientTest, ReportsTheLoginFolderOtherThanTheRoot) {
  TFtpTestServer server({.LoginFolder = "/home/up"});
  FtpClient client(To(server.Port()));
  ASSERT_TRUE(client.Connect());
  EXPECT_EQ(client.CurrentDir(), "/home/up");
  client.Disconnect();
  EXPECT_EQ(client.CurrentDir(), "");
  EXPECT_TRUE(client.Put(Local("a.bin", "a"), "/home/up/a.bin", 1));  // logs in again
  EXPECT_EQ(server.Count("USER"), 2);
  EXPECT_TRUE(client.Put(Local("b.bin", "b"), "/home/../b.bin", 1));  // the server goes up
  EXPECT_EQ(ReadBytes(server.Root() + "b.bin"), "b");
  EXPECT_EQ(server.Count("QUIT"), 1);
}

TEST_F(FtpClientTest, RefusesWhatWouldBreakACommandOrTheAddress) {
  TFtpTestServer server;
  const TkqFileHandle local = Local("a.bin", "a");
  FtpClient client(To(server.Port()));
  EXPECT_FALSE(client.Put(local, "/x\r\nDELE a.bin/b.bin", 1));
  EXPECT_FALSE(client.Put(local, "/b\n.bin", 1));
  EXPECT_FALSE(client.Put(local, "/b\r.bin", 1));
  EXPECT_FALSE(client.Put(local, QStringLiteral("/b") + QChar(0) + ".bin", 1));

  TFtpClientSettings settings = To(server.Port());
  settings.Password += "\r\nDELE a.bin";
  EXPECT_FALSE(FtpClient(settings).Connect());
  for (const char* host : {"127.0.0.1/x", "someone@127.0.0.1", "127.0.0.1:21", "127.0.0.1#x"}) {
    settings = To(server.Port());
    settings.Host = QString::fromLatin1(host);
    EXPECT_FALSE(FtpClient(settings).Connect()) << host;
  }
  EXPECT_EQ(server.Commands(), QStringList()) << "nothing reached the server";
}

// A CR alone ends a command line for many servers, as LF alone does.
TEST(FtpTextBreaksCommandTest, FindsEachCharacterThatEndsACommandLine) {
  for (const QString& text :
       {QStringLiteral("/a\rDELE b"), QStringLiteral("/a\nDELE b"), QStringLiteral("/a\r\nDELE b"),
        QStringLiteral("/a") + QChar(0), QStringLiteral("\r")})
    EXPECT_TRUE(FtpTextBreaksCommand(text)) << text.toStdString();
  for (const QString& text : {QStringLiteral("/a b/\tc\u2028d"), QString()})
    EXPECT_FALSE(FtpTextBreaksCommand(text)) << text.toStdString();
}

TEST_F(FtpClientTest, ASilentOrDeadServerFailsWithinTheTimeout) {
  {
    TSilentListener silent;
    ASSERT_NE(silent.Port(), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FtpClient(To(silent.Port()), {.Connect = 1s}).Connect());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);  // far below libcurl's own waits
  }
  EXPECT_FALSE(FtpClient(To(DeadLocalPort())).Connect());
}

}  // namespace
