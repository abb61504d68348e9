// Tests of TkqButtonControl and TkqCheckBox: clicks through the cycle, which signals a state
// change emits, and the automatic size.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "controls/ButtonControl.h"

namespace {

// With grays allowed, each click steps unchecked, grayed, checked and back to unchecked, so three
// clicks from a new box end where it started. The expected list checks that order.
TEST(ButtonControl, ClicksCycleThroughTheStatesAndSignalEachChange) {
  TkqCheckBox box;
  box.setText(QStringLiteral("Show tips on startup"));
  box.resize(200, 24);
  box.SetAllowGrayed(true);
  QSignalSpy clicked(&box, &TkqButtonControl::stateClicked);
  QSignalSpy changed(&box, &TkqButtonControl::stateChanged);
  QList<TCheckBoxState> states;
  for (int i = 0; i < 3; ++i) {
    QTest::mouseClick(&box, Qt::LeftButton);
    states << box.State();
  }
  EXPECT_EQ(states, (QList<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
  // Each of the three clicks both is a click and changes the state, so each signal fires once per
  // click.
  EXPECT_EQ(clicked.count(), 3);
  EXPECT_EQ(changed.count(), 3);
  // The space key clicks as well.
  box.setFocus();
  QTest::keyClick(&box, Qt::Key_Space);
  // The loop left the box unchecked, so one press of space takes the first step of the cycle
  // again, to grayed.
  EXPECT_EQ(box.State(), cbGrayed);
}

TEST(ButtonControl, SettingTheSameStateSignalsNothingAndNoEventsOnlyClicks) {
  TkqCheckBox box;
  QSignalSpy clicked(&box, &TkqButtonControl::stateClicked);
  QSignalSpy changed(&box, &TkqButtonControl::stateChanged);
  box.SetState(cbUnchecked);
  box.SetChecked(false);
  // Neither setter changes anything here, so neither emits. This check relies on a new box
  // starting unchecked.
  EXPECT_EQ(clicked.count() + changed.count(), 0);
  box.SetChecked_NoEvents(true);
  EXPECT_TRUE(box.Checked());
  // The no-events setter still emits stateClicked once but holds back stateChanged.
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_EQ(changed.count(), 0);
  // Going back through the plain setter is a real change and emits stateChanged.
  box.SetChecked(false);
  EXPECT_EQ(changed.count(), 1);
}

TEST(ButtonControl, APushLikeCheckClicksOnlyWhenSomeoneListens) {
  TkqButtonControl button;
  button.SetKind(true, true, false);
  button.resize(80, 24);
  QSignalSpy changed(&button, &TkqButtonControl::stateChanged);
  // With no stateClicked listener yet, the click still toggles to checked and emits stateChanged.
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(button.State(), cbChecked);
  EXPECT_EQ(changed.count(), 1);
  int clicks = 0;
  QObject::connect(&button, &TkqButtonControl::stateClicked, [&clicks] { ++clicks; });
  QTest::mouseClick(&button, Qt::LeftButton);
  // Once a listener is connected, the next click reaches it exactly once.
  EXPECT_EQ(clicks, 1);
}

TEST(ButtonControl, NoKindMakesAPushButtonAndAutoSizeFollowsTheCaption) {
  TkqButtonControl button;
  button.SetKind(false, false, false);
  EXPECT_TRUE(button.IsButton());
  button.setText(QStringLiteral("Start"));
  button.SetAutoSize(true);
  const int textWidth =
      button.fontMetrics().size(Qt::TextSingleLine, QStringLiteral("Start")).width();
  // Auto size makes a push button its caption's width plus 8, and sizeHint agrees. A 30-pixel
  // caption gives 38, while the check box below gets 30 plus 20, 50.
  EXPECT_EQ(button.width(), textWidth + 8);
  EXPECT_EQ(button.sizeHint().width(), textWidth + 8);
  TkqCheckBox box;
  box.setText(QStringLiteral("Start"));
  box.SetAutoSize(true);
  EXPECT_EQ(box.width(), textWidth + 20);
}

}  // namespace
