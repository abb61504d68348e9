// Tests of the column layout across a panel and of the positions of printed lines.

#include <gtest/gtest.h>

#include "controls/model/ColumnLayout.h"
#include "controls/model/PrintLayout.h"

namespace {

TEST(ColumnLayout, EqualColumnsBetweenTheMargins) {
  EXPECT_EQ(LayoutColumns(320, 4, 4, 6, 3),
            (QList<TkqColumnSpan>{{5, 100}, {111, 100}, {217, 100}}));
  // The width is divided down: 301 - 0 - 0 - 2 = 299 over 2 gives 149 each.
  EXPECT_EQ(LayoutColumns(301, 0, 0, 2, 2), (QList<TkqColumnSpan>{{1, 149}, {152, 149}}));
  EXPECT_TRUE(LayoutColumns(320, 4, 4, 6, 0).isEmpty());
}

TEST(PrintLayout, ANewPageStartsWhenTheNextLineWouldNotFit) {
  // Lines 10 high on pages 35 high: three lines fit, the fourth would reach 40.
  EXPECT_EQ(PrintLinePositions(5, 10, 35),
            (QList<TkqPrintLinePos>{{0, 0}, {0, 10}, {0, 20}, {1, 0}, {1, 10}}));
  // Exactly filled pages: no line is cut and no empty page follows.
  EXPECT_EQ(PrintLinePositions(4, 10, 20),
            (QList<TkqPrintLinePos>{{0, 0}, {0, 10}, {1, 0}, {1, 10}}));
  // A line taller than the page gets a page of its own.
  EXPECT_EQ(PrintLinePositions(2, 50, 35), (QList<TkqPrintLinePos>{{0, 0}, {1, 0}}));
  EXPECT_TRUE(PrintLinePositions(0, 10, 35).isEmpty());
}

}  // namespace
