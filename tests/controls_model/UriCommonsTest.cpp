// Tests of the URI model's class methods: number texts both ways, and the click distances of a
// small site.

#include <gtest/gtest.h>

#include <limits>

#include "controls/model/UriCommons.h"
#include "controls/model/UriInfo.h"
#include "testutil/QtPrint.h"

namespace {

// Each case must print with at most six decimals and no trailing zeros: 0.1234567 rounds up to
// "0.123457", -0.0000001 rounds to zero and prints "0" with no minus sign, and 1e-6 stays in fixed
// notation as "0.000001".
TEST(UriCommons, WritesAndReadsNumbersWithUpToSixDecimals) {
  const std::pair<double, QString> cases[] = {
      {0, "0"},
      {1.5, "1.5"},
      {2, "2"},
      {-3.25, "-3.25"},
      {0.1234567, "0.123457"},
      {1234567.5, "1234567.5"},
      {-0.0000001, "0"},
      {1e-6, "0.000001"},
  };
  for (const auto& [value, text] : cases)
    EXPECT_EQ(TkqUriCommons::UriInfoFloatToStr_Double(value), text) << value;
  // The float 0.1f is not exactly 0.1, but rounding to six decimals still prints it as "0.1".
  EXPECT_EQ(TkqUriCommons::UriInfoFloatToStr_Single(0.1f), "0.1");
  EXPECT_EQ(TkqUriCommons::UriInfoStrToFloatDef_Double(" 1.25 ", 9), 1.25);
  // A comma is not taken as a decimal separator, so the default is returned. Surrounding spaces,
  // in contrast, are accepted in the line above.
  EXPECT_EQ(TkqUriCommons::UriInfoStrToFloatDef_Double("1,25", 9), 9);
  EXPECT_EQ(TkqUriCommons::UriInfoStrToFloatDef_Single("-2.5", 9), -2.5f);
  EXPECT_EQ(TkqUriCommons::UriInfoStrToFloatDef_Single("x", 7), 7);
}

TEST(UriCommons, ClickDistancesKeepTheShortestWayFromTheRoot) {
  // root -> a -> b -> c and root -> c; a uses the resource r; b links back to root.
  TkqUriInfo root(true, false, nullptr), a(true, false, nullptr), b(true, false, nullptr),
      c(true, false, nullptr), r(true, false, nullptr), alone(true, false, nullptr);
  a.DataEx_Ensure_UriLinksToInternal_List().AddLinks(&b, 1);
  b.DataEx_Ensure_UriLinksToInternal_List().AddLinks(&c, 1);
  b.DataEx_Ensure_UriLinksToExternal_List().AddLinks(&root, 1);
  a.DataEx_Ensure_UriSourcesToExternal_List().AddLinks(&r, 1);
  root.DataEx_Ensure_UriLinksToInternal_List().AddLinks(&a, 1);
  root.DataEx_Ensure_UriLinksToExternal_List().AddLinks(&c, 1);
  // The expected distances: root is 0. a and c are 1, because root's own link to c beats the route
  // a -> b -> c of length 3. b is 2. r, used by a, gets a's distance of 1. b's link back to root
  // does not raise root. alone cannot be reached and keeps its default of 255.
  TkqUriCommons::Generate_ClickNavStats_UriInfo_Root(root);
  EXPECT_EQ(root.DataCore.UriClickNavCount, 0);
  EXPECT_EQ(a.DataCore.UriClickNavCount, 1);
  EXPECT_EQ(r.DataCore.UriClickNavCount, 1);
  EXPECT_EQ(b.DataCore.UriClickNavCount, 2);
  EXPECT_EQ(c.DataCore.UriClickNavCount, 1);
  EXPECT_EQ(alone.DataCore.UriClickNavCount, 255);
}

}  // namespace
