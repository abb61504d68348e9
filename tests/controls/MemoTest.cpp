// Tests of the memo: the caret's line and column, text margins, and scroll bars that follow the
// text.

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "controls/Memo.h"
#include "testutil/QtPrint.h"

namespace {

TEST(Memo, CaretLineAndColumn) {
  TkqMemo memo;
  memo.setPlainText("one\ntwo\nthree");
  // Line and column are both counted from zero.
  EXPECT_EQ(QPoint(memo.CaretLine(), memo.CaretColumn()), QPoint(0, 0));
  QTextCursor cursor = memo.textCursor();
  cursor.setPosition(8);
  memo.setTextCursor(cursor);
  EXPECT_EQ(QPoint(memo.CaretLine(), memo.CaretColumn()), QPoint(2, 0));
  cursor.setPosition(10);
  memo.setTextCursor(cursor);
  EXPECT_EQ(memo.CaretColumn(), 2);
}

TEST(Memo, MarginsAndScrollBarsFollowTheText) {
  TkqMemo memo;
  memo.SetTextMargins(QMargins(5, 5, 5, 5));
  memo.resize(200, 80);
  memo.setPlainText("short help");
  memo.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
  EXPECT_EQ(memo.TextMargins(), QMargins(5, 5, 5, 5));
  // The viewport begins 5 pixels inside the contents rectangle, which is the left text margin.
  EXPECT_EQ(memo.viewport()->geometry().left(), memo.contentsRect().left() + 5);
  EXPECT_FALSE(memo.verticalScrollBar()->isVisible());
  memo.setPlainText(QString("line\n").repeated(40));
  // Lets the memo lay itself out again, so 40 lines in an 80-pixel-high memo bring up the vertical
  // scroll bar.
  QCoreApplication::processEvents();
  EXPECT_TRUE(memo.verticalScrollBar()->isVisible());
}

}  // namespace
