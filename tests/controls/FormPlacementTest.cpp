// Tests of saving and loading window placements: the keys and their order, maximised and
// minimised windows, the whole frame kept on the available screen both ways, a section without
// keys, what waits for the window manager to place a window and centring by the frame.
// Fixture: a temporary INI file.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <functional>
#include <memory>

#include "controls/FormPlacement.h"
#include "testutil/Files.h"
#include "testutil/QtPrint.h"

namespace {

class FormPlacementTest : public testing::Test {
 protected:
  QString File() const { return dir_.filePath(QStringLiteral("options.ini")); }
  static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

  QTemporaryDir dir_;
};

TEST_F(FormPlacementTest, SavesTheFiveKeysInOrderAndKeepsOtherSections) {
  WriteBytes(File(), "[Other]\r\nKey=1\r\n");
  QWidget window;
  window.setGeometry(30, 40, 300, 200);
  SaveFormPlacement(File(), QStringLiteral("FormFront"), window);
  EXPECT_EQ(QString::fromUtf8(ReadBytes(File())),
            "[Other]\r\nKey=1\r\n\r\n[FormFront]\r\nWindowState=0\r\nTop=40\r\nHeight=200\r\n"
            "Left=30\r\nWidth=300\r\n\r\n");
}

TEST_F(FormPlacementTest, AMaximisedWindowKeepsItsNormalBoundsBothWays) {
  QWidget window;
  window.setGeometry(30, 40, 300, 200);
  window.setWindowState(Qt::WindowMaximized);
  const TkqFormPlacement stored = FormPlacementGet(window);
  EXPECT_EQ(QRect(stored.Left, stored.Top, stored.Width, stored.Height), QRect(30, 40, 300, 200));
  SaveFormPlacement(File(), QStringLiteral("W"), window);
  EXPECT_TRUE(QString::fromUtf8(ReadBytes(File())).contains("WindowState=2\r\n"));

  QWidget other;
  LoadFormPlacement(File(), QStringLiteral("W"), other);
  EXPECT_TRUE(other.isMaximized());
  const TkqFormPlacement loaded = FormPlacementGet(other);
  EXPECT_EQ(QRect(loaded.Left, loaded.Top, loaded.Width, loaded.Height),
            QRect(stored.Left, stored.Top, stored.Width, stored.Height));
}

// A screen whose top 24 pixels hold a panel, and a frame with a 20-pixel title bar: the stored
// place is where the frame begins, and the whole frame lands on the available area.
TEST_F(FormPlacementTest, TheWholeFrameTitleBarIncludedLandsOnTheAvailableArea) {
  const QRect area(0, 24, 1280, 776);
  const QMargins frame(1, 20, 1, 5);
  const struct {
    const char* Name;
    TkqFormPlacement Stored;
    QRect Frame;
  } cases[] = {
      {"inside", {0, 100, 300, 50, 400}, {50, 100, 402, 325}},
      {"at the very top: the title bar below the panel", {0, 0, 300, 50, 400}, {50, 24, 402, 325}},
      {"off to the left", {0, 100, 300, -200, 400}, {0, 100, 402, 325}},
      {"its frame reaching past the bottom", {0, 500, 300, 50, 400}, {50, 800 - 325, 402, 325}},
      {"larger than the screen", {0, 0, 900, 0, 1400}, area},
  };
  for (const auto& c : cases) {
    const QRect placed = PlacedFrame(c.Stored, frame, area);
    EXPECT_EQ(placed, c.Frame) << c.Name;
    EXPECT_TRUE(area.contains(placed)) << c.Name;
  }
}

TEST_F(FormPlacementTest, AMinimisedWindowIsStoredAndLoadedAsNormal) {
  QWidget window;
  window.setGeometry(30, 40, 300, 200);
  window.setWindowState(Qt::WindowMinimized);
  EXPECT_EQ(FormPlacementGet(window).WindowState, 0);
  SaveFormPlacement(File(), QStringLiteral("W"), window);
  QWidget other;
  other.setWindowState(Qt::WindowMinimized);
  LoadFormPlacement(File(), QStringLiteral("W"), other);
  EXPECT_FALSE(other.isMinimized());
  EXPECT_FALSE(other.isMaximized());
  EXPECT_EQ(other.geometry(), QRect(30, 40, 300, 200));
}

TEST_F(FormPlacementTest, LoadingPutsTheWindowInsideTheAvailableScreen) {
  const QRect area = Available();
  const struct {
    const char* Name;
    QRect Stored;
    QRect Expected;
  } cases[] = {
      {"inside",
       {area.left() + 10, area.top() + 20, 200, 100},
       {area.left() + 10, area.top() + 20, 200, 100}},
      {"off to the left and top",
       {area.left() - 50, area.top() - 70, 200, 100},
       {area.left(), area.top(), 200, 100}},
      {"reaching past the right and bottom",
       {area.right() - 50, area.bottom() - 20, 200, 100},
       {area.right() + 1 - 200, area.bottom() + 1 - 100, 200, 100}},
      {"larger than the screen", {-5, -5, area.width() + 400, area.height() + 300}, area},
  };
  for (const auto& c : cases) {
    const QRect r = c.Stored;
    WriteBytes(File(), QStringLiteral("[W]\nWindowState=0\nTop=%1\nHeight=%2\nLeft=%3\nWidth=%4\n")
                           .arg(r.top())
                           .arg(r.height())
                           .arg(r.left())
                           .arg(r.width())
                           .toUtf8());
    QWidget window;
    LoadFormPlacement(File(), QStringLiteral("W"), window);
    EXPECT_EQ(window.geometry(), c.Expected) << c.Name;
  }
}

// What is saved is on the screen: a window the user left reaching off it is saved brought onto
// it, as loading would bring it.
TEST_F(FormPlacementTest, SavingBringsTheWindowOntoTheAvailableScreen) {
  const QRect area = Available();
  const struct {
    const char* Name;
    QRect Shown;
    QRect Saved;
  } cases[] = {
      {"inside",
       {area.left() + 10, area.top() + 20, 200, 100},
       {area.left() + 10, area.top() + 20, 200, 100}},
      {"its title bar above the screen",
       {area.left() + 10, area.top() - 20, 200, 100},
       {area.left() + 10, area.top(), 200, 100}},
      {"reaching past the right and bottom",
       {area.right() - 50, area.bottom() - 20, 200, 100},
       {area.right() + 1 - 200, area.bottom() + 1 - 100, 200, 100}},
  };
  for (const auto& c : cases) {
    QWidget window;
    window.setGeometry(c.Shown);
    SaveFormPlacement(File(), QStringLiteral("W"), window);
    EXPECT_TRUE(QString::fromUtf8(ReadBytes(File()))
                    .contains(QStringLiteral("Top=%1\r\nHeight=%2\r\nLeft=%3\r\nWidth=%4\r\n")
                                  .arg(c.Saved.top())
                                  .arg(c.Saved.height())
                                  .arg(c.Saved.left())
                                  .arg(c.Saved.width())))
        << c.Name << ": " << ReadBytes(File()).toStdString();
  }
}

// The window manager places a shown window before it is exposed: what waits for that place runs
// after the exposure, in the order asked for; at once for a window not on show; never for a
// window gone before.
TEST_F(FormPlacementTest, WhatWaitsForAWindowsPlaceRunsOnceItIsExposed) {
  const std::chrono::hours longWait(1);
  QStringList ran;
  QWidget hidden;
  WhenPlaced(hidden, longWait, [&] { ran << QStringLiteral("hidden"); });
  EXPECT_EQ(ran, QStringList(QStringLiteral("hidden")));

  QWidget shown;
  shown.show();
  ASSERT_FALSE(shown.windowHandle()->isExposed());
  WhenPlaced(shown, longWait, [&] { ran << QStringLiteral("shown"); });
  WhenPlaced(shown, longWait, [&] { ran << QStringLiteral("shown, asked next"); });
  auto gone = std::make_unique<QWidget>();
  gone->show();
  WhenPlaced(*gone, longWait, [&] { ran << QStringLiteral("gone"); });
  gone.reset();
  EXPECT_EQ(ran.size(), 1);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, QStringList({"hidden", "shown", "shown, asked next"}));

  WhenPlaced(shown, longWait, [&] { ran << QStringLiteral("exposed"); });
  EXPECT_EQ(ran.constLast(), QStringLiteral("exposed"));
}

// A window manager may keep a window out of sight for good (on another desktop, say): what waits
// for its place runs once the first bound has passed, all of it, in the order asked for; what is
// asked next waits behind it though the window was minimised or hidden meanwhile, which alone
// would run it at once.
TEST_F(FormPlacementTest, WhatWaitsForAWindowKeptOutOfSightRunsOnceTheBoundHasPassed) {
  const struct {
    const char* Name;
    std::function<void(QWidget&)> Meanwhile;
  } cases[] = {
      {"left as it is", [](QWidget&) {}},
      {"minimised", [](QWidget& AWindow) { AWindow.showMinimized(); }},
      {"hidden", [](QWidget& AWindow) { AWindow.hide(); }},
  };
  for (const auto& c : cases) {
    QWidget unseen;
    unseen.setAttribute(Qt::WA_DontShowOnScreen);  // on show, never exposed
    unseen.show();
    QStringList ran;
    WhenPlaced(unseen, std::chrono::hours(1), [&] { ran << QStringLiteral("first"); });
    c.Meanwhile(unseen);
    WhenPlaced(unseen, std::chrono::milliseconds(100), [&] { ran << QStringLiteral("second"); });
    EXPECT_TRUE(ran.isEmpty()) << c.Name;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran.size() == 2; }, 10000)) << c.Name;
    EXPECT_EQ(ran, QStringList({"first", "second"})) << c.Name;
    EXPECT_FALSE(unseen.windowHandle()->isExposed()) << c.Name;
  }
}

// A window is centred by its frame, title bar included, on the other window's frame; a title bar
// taller than the bottom edge puts a frame's centre above its client's.
TEST_F(FormPlacementTest, AWindowsFrameIsCentredOnTheOtherWindowsFrame) {
  const QMargins titled(1, 20, 1, 5);
  const QSize client(400, 300);
  const struct {
    const char* Name;
    QMargins Margins;
    QRect Over;
    QMargins OverMargins;
    QRect Frame;
  } cases[] = {
      {"both with a title bar", titled, {100, 144, 800, 500}, titled, {299, 224, 402, 325}},
      {"over a window without a frame", titled, {0, 24, 1280, 776}, {}, {439, 249, 402, 325}},
      {"without a frame over a window with one",
       {},
       {100, 144, 800, 500},
       titled,
       {300, 237, 400, 300}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FrameCentredOn(client, c.Margins, c.Over, c.OverMargins), c.Frame) << c.Name;
}

TEST_F(FormPlacementTest, ASectionWithoutKeysLeavesTheWindowToTheWindowManager) {
  WriteBytes(File(), "[Other]\nTop=5\n");
  QWidget unplaced;
  LoadFormPlacement(File(), QStringLiteral("W"), unplaced);
  // A window given a place of its own is shown there ("user specified location").
  EXPECT_FALSE(unplaced.testAttribute(Qt::WA_Moved));

  QWidget window;
  window.setGeometry(30, 40, 300, 200);
  window.setWindowState(Qt::WindowMaximized);
  LoadFormPlacement(File(), QStringLiteral("W"), window);
  EXPECT_EQ(window.normalGeometry(), QRect(30, 40, 300, 200));
  EXPECT_TRUE(window.isMaximized());
}

}  // namespace
