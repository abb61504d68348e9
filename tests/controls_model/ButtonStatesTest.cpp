// Tests of the buttons' click cycle and automatic size.

#include <gtest/gtest.h>

#include <vector>

#include "controls/model/ButtonStates.h"

namespace {

TEST(ButtonStates, ClickCycle) {
  // Three clicks from unchecked, with and without the grayed state.
  const struct {
    bool AllowGrayed;
    std::vector<TCheckBoxState> States;
  } cases[] = {
      {true, {cbGrayed, cbChecked, cbUnchecked}},
      {false, {cbChecked, cbUnchecked, cbChecked}},
  };
  for (const auto& c : cases) {
    TCheckBoxState state = cbUnchecked;
    for (TCheckBoxState expected : c.States) {
      state = NextCheckState(state, c.AllowGrayed);
      EXPECT_EQ(state, expected) << c.AllowGrayed;
    }
  }
  // A grayed state set from outside goes to checked either way.
  EXPECT_EQ(NextCheckState(cbGrayed, false), cbChecked);
}

TEST(ButtonStates, AutoSize) {
  const struct {
    bool PushButton;
    QSize Text;
    int Glyph;
    int Height;
    QSize Expected;
  } cases[] = {
      {true, {50, 14}, 16, 25, {74, 25}},   // text + glyph + 8, current height kept
      {true, {50, 30}, 0, 25, {58, 30}},    // a taller text sets the height
      {false, {50, 14}, 16, 17, {70, 17}},  // check: text + 20, the glyph does not count
  };
  for (const auto& c : cases)
    EXPECT_EQ(ButtonAutoSize(c.PushButton, c.Text, c.Glyph, c.Height), c.Expected)
        << c.Text.width() << "x" << c.Text.height();
}

}  // namespace
