// Tests of TkqStatusBar: where hints go, the status tips of its window, the hint timer and the
// hint panel taking the free width. Fixture: a main window with the bar.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusTipEvent>
#include <QTest>

#include "controls/StatusBar.h"
#include "testutil/QtPrint.h"

namespace {

// Each test gets a fresh 600 by 300 main window whose status bar is the bar under test, so no
// panel, hint or timer setting carries over between tests.
class StatusBarTest : public testing::Test {
 protected:
  StatusBarTest() {
    window_.setStatusBar(bar_);
    window_.resize(600, 300);
  }

  void SendStatusTip(const QString& ATip) {
    QStatusTipEvent event(ATip);
    // sendEvent delivers the tip at once, without an event loop, so the checks right after a call
    // already see what the bar did with it.
    QApplication::sendEvent(&window_, &event);
  }

  QMainWindow window_;
  // Declared after window_, so the window exists when the bar is made its child; the window then
  // deletes the bar with itself.
  TkqStatusBar* bar_ = new TkqStatusBar(&window_);
};

TEST_F(StatusBarTest, StatusTipsOfTheWindowGoToTheHintPanel) {
  bar_->AddPanel(120);
  bar_->AddPanel(100);
  bar_->SetAutoHint(true);
  bar_->SetAutoHintPanelIndex(1);
  bar_->SetAutoHintDef(QStringLiteral("Ready"));
  // The default text shows in the hint panel as soon as it is set, before any tip arrives.
  EXPECT_EQ(bar_->PanelText(1), "Ready");
  SendStatusTip(QStringLiteral("Start batch"));
  EXPECT_EQ(bar_->PanelText(1), "Start batch");
  EXPECT_EQ(bar_->PanelText(0), "");
  EXPECT_EQ(bar_->SimpleText(), "");
  // The simple panel takes the hints instead.
  bar_->SetSimplePanel(true);
  SendStatusTip(QStringLiteral("Stop batch"));
  EXPECT_EQ(bar_->SimpleText(), "Stop batch");
}

TEST_F(StatusBarTest, WithoutPanelsHintsAreTheSimpleTextAndTheTimerBringsTheDefaultBack) {
  bar_->SetAutoHint(true);
  bar_->SetAutoHintInterval(20);
  bar_->SetAutoHintDef(QStringLiteral("Ready"));
  SendStatusTip(QStringLiteral("Open"));
  EXPECT_EQ(bar_->SimpleText(), "Open");
  // qWaitFor keeps processing events for up to 2000 ms, long enough for the 20 ms interval to
  // bring "Ready" back.
  EXPECT_TRUE(QTest::qWaitFor([this] { return bar_->SimpleText() == "Ready"; }, 2000));
}

TEST_F(StatusBarTest, WithoutAutoHintStatusTipsAreLeftToTheWindow) {
  bar_->AddPanel(100);
  bar_->SetAutoHintPanelIndex(0);
  SendStatusTip(QStringLiteral("Open"));
  // With auto hint off, the bar leaves panel 0 empty even though it is the hint panel.
  EXPECT_EQ(bar_->PanelText(0), "");
}

TEST_F(StatusBarTest, TheHintPanelTakesTheFreeWidth) {
  bar_->AddPanel(120);
  bar_->AddPanel(50);
  bar_->AddPanel(80);
  bar_->SetAutoHintPanelIndex(1);
  bar_->SetAutoHintPanelSizeMax(true);
  window_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  const int before = bar_->Panel(1)->width();
  window_.resize(800, 300);
  // The wait and processEvents let the resize and the layout it triggers run before the widths are
  // read.
  QTest::qWait(1);
  QApplication::processEvents();
  // The window grows by 200 (600 to 800), and all of that goes to panel 1 while panels 0 and 2
  // keep their set widths.
  EXPECT_EQ(bar_->Panel(1)->width(), before + 200);
  EXPECT_EQ(bar_->Panel(0)->width(), 120);
  EXPECT_EQ(bar_->Panel(2)->width(), 80);
  // Panel 1 was added at 50 wide, so being over 200 shows it had already taken the free width
  // before the resize.
  EXPECT_GT(before, 200);
}

}  // namespace
