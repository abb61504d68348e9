// Tests of TkqWinFormInstanceControl within one process: its properties, a copy alone, a socket
// of another kind that greets with another class name, and the events of a refused copy.
// Fixture: a temporary home whose folder is the private runtime folder. Two real copies meet in
// the end-to-end tests.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>
#include <thread>

#include "FrameworkTestEnv.h"
#include "framework/WinFormInstanceControl.h"

namespace {

const QString kCaption = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

class InstanceControlTest : public testing::Test {
 protected:
  TestApp app_;
  TempHome home_;
};

TEST_F(InstanceControlTest, DefaultsAndAClampedLimit) {
  TkqWinFormInstanceControl control(nullptr, kCaption, false);
  EXPECT_FALSE(control.AllowSameExePathInstance());
  EXPECT_TRUE(control.IsAllowedInstance());
  EXPECT_TRUE(control.TryCloseIfNonLegalInstance());
  EXPECT_TRUE(control.ExePathName().isEmpty());
  EXPECT_EQ(control.MaxInstancesAllowed(), 1);
  control.SetMaxInstancesAllowed(-4);
  EXPECT_EQ(control.MaxInstancesAllowed(), 0);
}

TEST_F(InstanceControlTest, ACopyAloneIsAllowedAndListensUntilItGoes) {
  bool closed = false;
  QString path;
  {
    TkqWinFormInstanceControl control(nullptr, kCaption, false, {[&] { closed = true; }, {}});
    control.StartSearch();
    EXPECT_TRUE(control.IsAllowedInstance());
    EXPECT_FALSE(closed);
    path = control.ServerPath();
    EXPECT_EQ(path, home_.Path() + kCaption + "." + QString::number(getpid()));
    EXPECT_TRUE(QFileInfo::exists(path));
  }
  EXPECT_FALSE(QFileInfo::exists(path));
}

// A socket of the caption's name that greets as something else is another program.
TEST_F(InstanceControlTest, ASocketGreetingWithAnotherClassIsNotCounted) {
  const QByteArray path = QFile::encodeName(home_.Path() + kCaption + ".other");
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  const int server = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(server, 4), 0);
  std::thread other([server] {
    const int client = accept(server, nullptr, nullptr);
    const char greeting[] = "\0\0\0\x06TOther";
    [[maybe_unused]] const ssize_t written = write(client, greeting, sizeof greeting - 1);
    char byte;
    while (read(client, &byte, 1) > 0) {
    }
    close(client);
  });

  bool closed = false;
  bool found = false;
  TkqWinFormInstanceControl control(nullptr, kCaption, false, {[&] { closed = true; }, {}});
  control.OnFoundInstances = [&](TkqWinFormInstanceControl*, const QStringList&, bool&) {
    found = true;
  };
  control.StartSearch();
  other.join();
  close(server);
  EXPECT_TRUE(control.IsAllowedInstance());
  EXPECT_FALSE(found);
  EXPECT_FALSE(closed);
}

// The events decide in place of the defaults: a refused copy that is let run stays.
TEST_F(InstanceControlTest, EventsMayChangeTheDecision) {
  TkqWinFormInstanceControl control(nullptr, kCaption, false);
  control.SetMaxInstancesAllowed(0);
  bool asked = false;
  control.OnIsAllowedInstance = [&](TkqWinFormInstanceControl*, bool& AAllowed) {
    asked = true;
    AAllowed = false;
  };
  bool closeAsked = false;
  control.OnCloseInstance = [&](TkqWinFormInstanceControl*) { closeAsked = true; };
  control.StartSearch();
  EXPECT_TRUE(asked);
  EXPECT_FALSE(control.IsAllowedInstance());
  EXPECT_TRUE(closeAsked);

  closeAsked = false;
  control.SetTryCloseIfNonLegalInstance(false);
  control.StartSearch();
  EXPECT_FALSE(control.IsAllowedInstance());
  EXPECT_FALSE(closeAsked);
}

// A client of a copy's socket, read without blocking while the test runs the event loop.
class TRawClient {
 public:
  explicit TRawClient(const QString& APath) : FFd(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0)) {
    const QByteArray path = QFile::encodeName(APath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    Connected = connect(FFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~TRawClient() { close(FFd); }

  bool Send(const QByteArray& ABytes) {
    qsizetype sent = 0;
    while (sent < ABytes.size()) {
      const ssize_t n = write(FFd, ABytes.constData() + sent, size_t(ABytes.size() - sent));
      if (n > 0)
        sent += n;
      else if (!Pump())
        return false;
    }
    return true;
  }
  // Runs the event loop until ASize bytes came or the peer closed; false on closing.
  bool Receive(qsizetype ASize) {
    while (Received.size() < ASize)
      if (!Pump()) return false;
    return true;
  }

  bool Connected = false;
  bool Closed = false;
  QByteArray Received;

 private:
  // One round of the event loop and of reading; false once the peer closed or after 5 seconds.
  bool Pump() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    char buffer[256];
    const ssize_t n = read(FFd, buffer, sizeof buffer);
    if (n > 0) Received.append(buffer, n);
    if (n == 0) Closed = true;
    return !Closed && ++FRounds < 250;
  }

  int FFd;
  int FRounds = 0;
};

QByteArray SamePathRequest(qint32 ASize) {
  QByteArray bytes(5, '\0');
  bytes[0] = 2;
  qToBigEndian<qint32>(ASize, bytes.data() + 1);
  return bytes;
}

// The same-path request may carry 64 KiB of text; one that announces more closes the
// connection at once, before anything more is read.
TEST_F(InstanceControlTest, ARequestAnnouncingMoreThan64KiBClosesTheConnection) {
  TkqWinFormInstanceControl control(nullptr, kCaption, false);
  control.SetExePathName(QStringLiteral("/opt/tarvex/brindle"));
  const qsizetype greeting = 4 + TkqWinFormInstanceControl::kqClassName.toUtf8().size();

  TRawClient largest(control.ServerPath());
  ASSERT_TRUE(largest.Connected);
  ASSERT_TRUE(largest.Send(SamePathRequest(65536) + QByteArray(65536, 'p')));
  ASSERT_TRUE(largest.Receive(greeting + 1));
  EXPECT_EQ(largest.Received.right(1), QByteArray(1, '\0'));  // another path

  TRawClient tooLarge(control.ServerPath());
  ASSERT_TRUE(tooLarge.Connected);
  ASSERT_TRUE(tooLarge.Send(SamePathRequest(65537)));
  EXPECT_FALSE(tooLarge.Receive(greeting + 1));
  EXPECT_TRUE(tooLarge.Closed);
  EXPECT_LE(tooLarge.Received.size(), greeting);  // no answer; the greeting may be dropped
}

}  // namespace
