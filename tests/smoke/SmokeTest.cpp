// The real program on a virtual X display (the test runs under xvfb-run): it starts with its
// main window, which is saved as a picture and closed through its menu; the demo project's batch
// runs from its shortcut; a second copy brings the first to the front. Fixture: a temporary home
// folder; xdotool finds windows and types keys, xwininfo tells their stacking order.

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "testutil/Files.h"
#include "testutil/Screenshots.h"

namespace {

class SmokeTest : public testing::Test {
 protected:
  SmokeTest() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home_.path());
    env.insert("XDG_CONFIG_HOME", home_.path() + "/.config");
    env.insert("XDG_RUNTIME_DIR", home_.path() + "/runtime");
    env.remove("QT_QPA_PLATFORM");
    QDir().mkpath(home_.path() + "/runtime");
    QFile::setPermissions(home_.path() + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env_ = env;
  }

  // Options that keep the tip of the day from showing at start.
  void NoTips() const {
    const QString config = home_.path() + "/Documents/Kestrune/Tarvex 3/config/";
    QDir().mkpath(config);
    WriteBytes(config + "options.ini", "[ProgramOptions.Miscellaneous]\nStartupShowTips=0\n");
  }

  // Starts a copy of the program.
  void Start(QProcess& AProcess, const QStringList& AParams = {}) const {
    AProcess.setProcessEnvironment(env_);
    AProcess.setProcessChannelMode(QProcess::MergedChannels);
    AProcess.start(QStringLiteral(BRINDLE_EXE), AParams);
  }

  // xdotool's output, trimmed; empty when it fails.
  static QString XDoTool(const QStringList& AArgs) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), AArgs);
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0) return {};
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
  }

  // The visible windows of a process, waited for until there are at least ACount.
  static QStringList WaitForWindows(qint64 APid, int ACount) {
    QStringList ids;
    // The windows found by then, whether or not there are enough.
    static_cast<void>(QTest::qWaitFor(
        [&] {
          ids = XDoTool({"search", "--onlyvisible", "--pid", QString::number(APid)})
                    .split('\n', Qt::SkipEmptyParts);
          return ids.size() >= ACount;
        },
        20000));
    return ids;
  }

  // The top one of AIds in the stacking order of the screen's windows (xwininfo lists them
  // from the top).
  static QString TopOf(const QStringList& AIds) {
    QProcess tool;
    tool.start(QStringLiteral("xwininfo"), {"-root", "-children"});
    tool.waitForFinished(10000);
    for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split('\n')) {
      const QString id = line.trimmed().section(' ', 0, 0);
      for (const QString& wanted : AIds)
        if (!id.isEmpty() && id.toULongLong(nullptr, 16) == wanted.toULongLong()) return wanted;
    }
    return {};
  }

  QString Options() const {
    return QString::fromUtf8(
        ReadBytes(home_.path() + "/Documents/Kestrune/Tarvex 3/config/options.ini"));
  }

  QTemporaryDir home_;
  QProcessEnvironment env_;
};

TEST_F(SmokeTest, TheProgramShowsItsMainWindowAndClosesThroughItsMenu) {
  NoTips();
  QProcess brindle;
  Start(brindle);
  const QStringList windows = WaitForWindows(brindle.processId(), 1);
  ASSERT_EQ(windows.size(), 1) << brindle.readAll().toStdString();
  const QString id = windows.first();
  EXPECT_TRUE(XDoTool({"getwindowname", id}).startsWith("Tarvex 3.2.3 - "));

  const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(id.toULongLong());
  ASSERT_FALSE(picture.isNull());
  EXPECT_TRUE(picture.save(ScreenshotPath("smoke-FormFront")));

  // File, then its last item: Exit.
  XDoTool({"windowfocus", "--sync", id});
  XDoTool({"key", "alt+f"});
  ASSERT_EQ(WaitForWindows(brindle.processId(), 2).size(), 2) << "the File menu did not open";
  XDoTool({"key", "Up", "Return"});
  ASSERT_TRUE(brindle.waitForFinished(20000)) << "the program did not end";
  EXPECT_EQ(brindle.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(brindle.exitCode(), 0) << brindle.readAll().toStdString();
  EXPECT_TRUE(Options().contains("[FormFront]\r\nWindowState=0\r\n")) << Options().toStdString();
}

TEST_F(SmokeTest, TheTipOfTheDayShowsAtStartAndGoesWithTheMainWindow) {
  QProcess brindle;
  Start(brindle);
  const QStringList windows = WaitForWindows(brindle.processId(), 2);
  ASSERT_EQ(windows.size(), 2) << brindle.readAll().toStdString();
  QString front, tip;
  for (const QString& id : windows) {
    const QString name = XDoTool({"getwindowname", id});
    if (name == "Tip of the day") tip = id;
    if (name.startsWith("Tarvex 3.2.3")) front = id;
  }
  ASSERT_FALSE(tip.isEmpty());
  ASSERT_FALSE(front.isEmpty());
  const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(tip.toULongLong());
  EXPECT_TRUE(picture.save(ScreenshotPath("smoke-FormTipOfDay")));
  brindle.terminate();
  EXPECT_TRUE(brindle.waitForFinished(20000)) << "the program did not end";
}

TEST_F(SmokeTest, TheDemoProjectRunsFromItsShortcutAndTheProgramEndsThroughItsMenu) {
  const QString root = home_.path() + "/Documents/Kestrune/Tarvex 3/";
  QDir().mkpath(root + "config");
  QFile options(root + "config/options.ini");
  ASSERT_TRUE(options.open(QIODevice::WriteOnly));
  options.write(
      "[ProgramOptions.General]\nLoadLastProject=1\n[ReopenList]\n"
      "1=?($AppDirData)?demos/Demo.tvx\n[ProgramOptions.Miscellaneous]\nStartupShowTips=0\n");
  options.close();
  QProcess brindle;
  Start(brindle);
  const QStringList windows = WaitForWindows(brindle.processId(), 1);
  ASSERT_EQ(windows.size(), 1) << brindle.readAll().toStdString();
  const QString id = windows.first();
  EXPECT_EQ(XDoTool({"getwindowname", id}), "Tarvex 3.2.3 - Demo.tvx");
  const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(id.toULongLong());
  EXPECT_TRUE(picture.save(ScreenshotPath("smoke-FormFront-Demo")));

  XDoTool({"windowfocus", "--sync", id});
  XDoTool({"key", "F5"});
  const QString batches = root + "logs/batches/";
  QString log;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const QStringList found = QDir(batches).entryList({"*.log"}, QDir::Files);
        log = found.isEmpty() ? QString() : QString::fromUtf8(ReadBytes(batches + found.first()));
        return log.contains("  Batch items done: ");
      },
      20000))
      << log.toStdString();

  XDoTool({"windowfocus", "--sync", id});
  XDoTool({"key", "alt+f"});
  ASSERT_EQ(WaitForWindows(brindle.processId(), 2).size(), 2) << "the File menu did not open";
  XDoTool({"key", "Up", "Return"});
  ASSERT_TRUE(brindle.waitForFinished(20000)) << "the program did not end";
  EXPECT_EQ(brindle.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(brindle.exitCode(), 0) << brindle.readAll().toStdString();
  EXPECT_TRUE(XDoTool({"search", "--pid", QString::number(brindle.processId())}).isEmpty());
}

TEST_F(SmokeTest, ASecondCopyBringsTheFirstToTheFront) {
  NoTips();
  QProcess first;
  Start(first);
  const QStringList windows = WaitForWindows(first.processId(), 1);
  ASSERT_EQ(windows.size(), 1) << first.readAll().toStdString();
  const QString front = windows.first();

  // A window of this test covers the program's.
  QWidget cover;
  cover.setWindowTitle("cover");
  cover.setGeometry(QGuiApplication::primaryScreen()->geometry());
  cover.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
  const QString coverId = QString::number(cover.winId());
  ASSERT_EQ(TopOf({front, coverId}), coverId);

  // (Without a window manager X refuses a focus request older than the last focus change, so
  // only the stacking order shows here; activation is tested offscreen.)
  QProcess second;
  Start(second);
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitCode(), 7) << second.readAll().toStdString();
  EXPECT_TRUE(QTest::qWaitFor([&] { return TopOf({front, coverId}) == front; }, 10000));

  first.terminate();
  EXPECT_TRUE(first.waitForFinished(20000));
}

}  // namespace
