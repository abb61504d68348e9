// The real program's idle main window while another program holds a large text on the clipboard
// of the virtual X display (the test runs under xvfb-run): the window asks which formats the
// clipboard offers, never for the text itself. Fixture: a temporary home folder and the owner of
// the clipboard in a process of its own, which tells the requests it answers.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "testutil/Files.h"
#include "testutil/SelectionOwnerProcess.h"

namespace {

TEST(IdleClipboard, AnIdleMainWindowNeverFetchesTheClipboardsText) {
  // 10 MB of text, under each name a program commonly offers text by.
  TSelectionOwnerProcess owner;
  QStringList offers;
  for (const char* target : {"UTF8_STRING", "STRING", "TEXT", "text/plain;charset=utf-8"})
    offers << target << "0123456789";
  ASSERT_TRUE(owner.Start("CLIPBOARD", offers, 1000000));

  const QTemporaryDir home;
  QDir().mkpath(home.path() + "/Documents/Kestrune/Tarvex 3/config");
  WriteBytes(home.path() + "/Documents/Kestrune/Tarvex 3/config/options.ini",
             "[ProgramOptions.Miscellaneous]\nStartupShowTips=0\n");
  QDir().mkpath(home.path() + "/runtime");
  QFile::setPermissions(home.path() + "/runtime",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home.path());
  env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
  env.insert("XDG_RUNTIME_DIR", home.path() + "/runtime");
  env.remove("QT_QPA_PLATFORM");
  QProcess brindle;
  brindle.setProcessEnvironment(env);
  brindle.setProcessChannelMode(QProcess::MergedChannels);
  brindle.start(QStringLiteral(BRINDLE_EXE));
  const auto windows = [&] {
    QProcess tool;
    tool.start("xdotool",
               {"search", "--onlyvisible", "--pid", QString::number(brindle.processId())});
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
  };
  QString front;
  ASSERT_TRUE(QTest::qWaitFor([&] { return !(front = windows()).isEmpty(); }, 20000))
      << brindle.readAll().toStdString();
  QProcess::execute("xdotool", {"windowfocus", "--sync", front});

  // The window's idle update runs many times meanwhile.
  QTest::qWait(10000);
  const QStringList requests = owner.Requests();
  EXPECT_EQ(owner.DataRequests(), 0) << requests.join(' ').toStdString();
  EXPECT_TRUE(requests.contains("TARGETS")) << "the window never looked at the clipboard";
  EXPECT_EQ(brindle.state(), QProcess::Running) << brindle.readAll().toStdString();
  brindle.terminate();
  EXPECT_TRUE(brindle.waitForFinished(20000));
}

}  // namespace
