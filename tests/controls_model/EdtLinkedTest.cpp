// Tests of the linked number edit's steps: typing, moving the bar, leaving, loading.

#include <gtest/gtest.h>

#include "controls/model/EdtLinked.h"
#include "testutil/QtPrint.h"

namespace {

constexpr TkqEdtLinkedRange k0To100{0, 100};
constexpr TkqEdtLinkedRange k1To81{1, 81};

// Typing into an edit: each keystroke's text goes through the change event.
TkqEdtLinkedState Type(const QString& AKeys, TkqEdtLinkedRange ARange) {
  TkqEdtLinkedState state{QString(), ARange.Min};
  for (QChar key : AKeys) state = EdtLinkedEditChange(state.Text + key, ARange);
  return state;
}

TEST(EdtLinked, TypingMovesTheBarWithinTheRangeAndCutsToTheMaximumsDigits) {
  const struct {
    const char* keys;
    TkqEdtLinkedRange range;
    TkqEdtLinkedState typed;
  } cases[] = {
      {"150", k0To100, {"150", 100}},  // three digits fit
      {"50", k1To81, {"50", 50}},
      {"507", k1To81, {"50", 50}},  // the third digit is cut off again
      {"0", k1To81, {"0", 1}},
      {"007", k0To100, {"007", 7}},
      {"x", k0To100, {"x", 0}},  // no number counts as 0
  };
  for (const auto& c : cases) EXPECT_EQ(Type(c.keys, c.range), c.typed) << c.keys;
}

TEST(EdtLinked, ChangeTrimsAndCutsPastedText) {
  EXPECT_EQ(EdtLinkedEditChange(" 42 ", k0To100), (TkqEdtLinkedState{"42", 42}));
  EXPECT_EQ(EdtLinkedEditChange("", k1To81), (TkqEdtLinkedState{"", 1}));
  // Five characters into two digits: the two from position 5 - 2 = 3.
  EXPECT_EQ(EdtLinkedEditChange("12345", k1To81), (TkqEdtLinkedState{"34", 34}));
}

TEST(EdtLinked, LeavingRepairsTheText) {
  const struct {
    const char* text;
    TkqEdtLinkedRange range;
    int position;
    bool clampMax;
    const char* left;
  } cases[] = {
      {"150", k0To100, 100, true, "100"}, {"150", k0To100, 100, false, "150"},
      {"", k0To100, 0, true, "0"},        {"0", k1To81, 1, true, "1"},
      {"007", k0To100, 7, true, "007"},  // equal to the position: kept as typed
      {"20", k0To100, 30, true, "30"},    {"abc", k1To81, 1, true, "1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EdtLinkedEditExit(c.text, c.range, c.position, c.clampMax), c.left) << c.text;
}

TEST(EdtLinked, TheBarWritesItsPositionAndLoadedValuesAreClamped) {
  EXPECT_EQ(EdtLinkedTrackBarChange(42), "42");
  // A stored 100 in a 1-81 field is the maximum, not "10" as typing would cut it.
  EXPECT_EQ(EdtLinkedLoadValue(100, k1To81), (TkqEdtLinkedState{"81", 81}));
  EXPECT_EQ(EdtLinkedLoadValue(-3, k1To81), (TkqEdtLinkedState{"1", 1}));
  EXPECT_EQ(EdtLinkedLoadValue(8, k1To81), (TkqEdtLinkedState{"8", 8}));
}

}  // namespace
