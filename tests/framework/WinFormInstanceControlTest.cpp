// Tests of TkqWinFormInstanceControl within one process: its properties, a copy alone, a socket
// of another kind that greets with another class name, and the events of a refused copy.
// Fixture: a temporary home whose folder is the private runtime folder. Two real copies meet in
// the end-to-end tests.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFileInfo>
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

}  // namespace
