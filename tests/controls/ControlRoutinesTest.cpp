// Tests of the control routines: columns across a panel, the focused control, a caption
// painted into an image and the caret of a plain text edit.

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include "controls/ControlRoutines.h"
#include "controls/Panel.h"
#include "testutil/QtPrint.h"

namespace {

TEST(ControlRoutines, LayoutPanelColumns) {
  QWidget panel;
  panel.resize(320, 100);
  QWidget* a = new QWidget(&panel);
  QWidget* hidden = new QWidget(&panel);
  QWidget* b = new QWidget(&panel);
  QWidget* c = new QWidget(&panel);
  hidden->hide();
  // The hidden control is dropped only when the flag is true. Both lists keep the order in which
  // the children were created.
  EXPECT_EQ(CollectPanelControls(panel, true), (TkqDynControlsArray{a, b, c}));
  EXPECT_EQ(CollectPanelControls(panel, false), (TkqDynControlsArray{a, hidden, b, c}));
  // Three visible controls share the 320-pixel panel at 100 pixels each. Their left edges are 106
  // apart, a width plus a 6-pixel gap: 5, 111, 217.
  LayoutPanelColumns(panel, 4, 4, 6, true);
  EXPECT_EQ(QList<int>({a->x(), b->x(), c->x()}), QList<int>({5, 111, 217}));
  EXPECT_EQ(QList<int>({a->width(), b->width(), c->width()}), QList<int>({100, 100, 100}));
  // Groups: both controls of a group share their column.
  LayoutPanelColumns(panel, 0, 0, 0, true, {{a, hidden}, {b}});
  EXPECT_EQ(hidden->geometry().left(), a->x());
  EXPECT_EQ(hidden->width(), 160);
  EXPECT_EQ(b->x(), 161);
}

TEST(ControlRoutines, FindFocusedControl) {
  // An empty list yields nullptr.
  EXPECT_EQ(FindFocusedControl({}), nullptr);
  QWidget window;
  auto* first = new QLineEdit(&window);
  auto* second = new QLineEdit(&window);
  window.show();
  // Focus only takes hold in a shown, exposed window.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  second->setFocus();
  EXPECT_EQ(FindFocusedControl({first, second}), second);
  // The focused widget lies outside this list, so nothing is found.
  EXPECT_EQ(FindFocusedControl({first}), nullptr);
}

TEST(ControlRoutines, PaintPanelAsCaption) {
  TkqPanel panel;
  panel.resize(200, 24);
  const QColor highlight = panel.palette().color(QPalette::Active, QPalette::Highlight);
  const QColor inactive = panel.palette().color(QPalette::Inactive, QPalette::Highlight);
  // Each call paints onto a fresh transparent image of the panel's size, so any pixel left
  // untouched keeps alpha 0.
  const auto paint = [&panel](const QWidget* AControl, bool AActive, bool AStyles) {
    QImage image(panel.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintPanelAsCaption(painter, AControl, QStringLiteral("Help and tips"), AActive, AStyles);
    return image;
  };
  const QImage active = paint(&panel, true, false);
  EXPECT_EQ(active.pixelColor(0, 0).alpha(), 0);  // the border stays
  EXPECT_EQ(active.pixelColor(2, 2), highlight);
  // The caption is drawn in the middle row, in the highlighted text colour.
  const QColor text = panel.palette().color(QPalette::Active, QPalette::HighlightedText);
  bool hasText = false;
  // Row 12 is the middle of the 24-pixel-high image.
  for (int x = 0; x < active.width(); ++x) hasText |= active.pixelColor(x, 12) == text;
  EXPECT_TRUE(hasText);
  // When not active, the fill uses the inactive highlight colour.
  EXPECT_EQ(paint(&panel, false, false).pixelColor(2, 2), inactive);
  // With the styles flag set, painting for a control and painting for nullptr give different
  // pictures.
  EXPECT_NE(paint(&panel, true, true), paint(nullptr, true, true));
  // With neither a control nor styles, the inner pixel is left unpainted.
  EXPECT_EQ(paint(nullptr, true, false).pixelColor(2, 2).alpha(), 0);
}

TEST(ControlRoutines, CaretLineColumnAndInsertingAtTheCaret) {
  QPlainTextEdit edit;
  edit.setPlainText(QStringLiteral("first\nsecond line"));
  const struct {
    int Position;
    QPoint ZeroBased;
  } cases[] = {{0, {0, 0}}, {3, {0, 3}}, {6, {1, 0}}, {10, {1, 4}}};
  for (const auto& c : cases) {
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(c.Position);
    edit.setTextCursor(cursor);
    EXPECT_EQ(GetCaretLineCol(false, edit), c.ZeroBased) << c.Position;
    // Passing true adds one to both line and column.
    EXPECT_EQ(GetCaretLineCol(true, edit), c.ZeroBased + QPoint(1, 1)) << c.Position;
  }
  QTextCursor cursor = edit.textCursor();
  cursor.setPosition(0);
  edit.setTextCursor(cursor);
  // With no selection, the text goes in at the caret, here the very start.
  InsertTextAtCaret(edit, QStringLiteral(">> "));
  EXPECT_EQ(edit.toPlainText(), ">> first\nsecond line");
  // A selection stays selected, after the inserted text.
  cursor.setPosition(3);
  cursor.setPosition(8, QTextCursor::KeepAnchor);
  edit.setTextCursor(cursor);
  InsertTextAtCaret(edit, QStringLiteral("[x]"));
  EXPECT_EQ(edit.toPlainText(), ">> [x]first\nsecond line");
  EXPECT_EQ(edit.textCursor().selectedText(), "first");
}

}  // namespace
