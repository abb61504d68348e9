// Tests of TkqStatusBarHints: what shows as hints, empty texts and the default come and go, and
// when the timer runs. Fixture: a hand-driven timer and a list of what was shown.

#include <gtest/gtest.h>

#include <QStringList>

#include "controls/model/StatusBarHints.h"
#include "testutil/QtPrint.h"

namespace {

class FakeTimer : public TkqHintTimer {
 public:
  void Start(int AIntervalMs) override {
    Active = true;
    LastInterval = AIntervalMs;
  }
  void Stop() override { Active = false; }
  bool IsActive() const override { return Active; }

  bool Active = false;
  int LastInterval = 0;
};

class StatusBarHintsTest : public testing::Test {
 protected:
  StatusBarHintsTest() {
    hints_.SetAutoHintDef(QStringLiteral("Ready"));
    hints_.ShowDefault();
    shown_.clear();
  }

  // Fires the timer as the status bar's QTimer would.
  void Tick() {
    if (timer_.Active) hints_.TimerTick();
  }

  FakeTimer timer_;
  QStringList shown_;
  TkqStatusBarHints hints_{timer_, [this](const QString& AText) { shown_ << AText; }};
};

TEST_F(StatusBarHintsTest, AHintShowsUntilTheTimerBringsTheDefaultBack) {
  hints_.SetAutoHintText(QStringLiteral("Open a project"));
  EXPECT_TRUE(timer_.Active);
  EXPECT_EQ(timer_.LastInterval, 3750);
  Tick();
  EXPECT_FALSE(timer_.Active);
  EXPECT_EQ(shown_, QStringList({"Open a project", "Ready"}));
  EXPECT_EQ(hints_.AutoHintNew(), "Ready");
}

TEST_F(StatusBarHintsTest, TheSameHintTwiceShowsOnceEvenAfterTheDefaultCameBack) {
  hints_.SetAutoHintText(QStringLiteral("Save"));
  hints_.SetAutoHintText(QStringLiteral("Save"));
  Tick();
  hints_.SetAutoHintText(QStringLiteral("Save"));
  hints_.SetAutoHintText(QStringLiteral("Print"));
  EXPECT_EQ(shown_, QStringList({"Save", "Ready", "Print"}));
}

TEST_F(StatusBarHintsTest, EmptyTextsAndTheDefault) {
  // An empty hint while the default shows changes nothing.
  hints_.SetAutoHintText(QString());
  EXPECT_TRUE(shown_.isEmpty());
  EXPECT_FALSE(timer_.Active);
  // After a hint an empty text shows and the timer runs; the default stops the timer.
  hints_.SetAutoHintText(QStringLiteral("Cut"));
  hints_.SetAutoHintText(QString());
  EXPECT_TRUE(timer_.Active);
  hints_.SetAutoHintText(QStringLiteral("Ready"));
  EXPECT_FALSE(timer_.Active);
  // The last hint was forgotten by the empty text: the same hint shows again.
  hints_.SetAutoHintText(QStringLiteral("Cut"));
  EXPECT_EQ(shown_, QStringList({"Cut", "", "Ready", "Cut"}));
}

TEST_F(StatusBarHintsTest, WithIntervalZeroAHintStaysUntilTheNextOne) {
  hints_.SetAutoHintInterval(0);
  hints_.SetAutoHintText(QStringLiteral("Copy"));
  EXPECT_FALSE(timer_.Active);
  Tick();
  hints_.SetAutoHintText(QStringLiteral("Paste"));
  EXPECT_EQ(shown_, QStringList({"Copy", "Paste"}));
}

}  // namespace
