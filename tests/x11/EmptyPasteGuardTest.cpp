// The empty-clipboard paste guard on a real X display, where the middle button pastes the
// selection: a middle click over a text edit while the selection offers nothing (its owner names
// no format, or nobody holds it) leaves the text alone, a selection is pasted, and the left button
// still places the caret and chooses text by a drag. Fixture: a plain and a rich text edit under
// the guard, and the owner of the selection in a process of its own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <functional>

#include "controls/EmptyPasteGuard.h"
#include "testutil/SelectionOwnerProcess.h"

namespace {

// A plain or a rich text edit, as the checks see it.
class TEdit {
 public:
  explicit TEdit(QAbstractScrollArea& AEdit)
      : FPlain(qobject_cast<QPlainTextEdit*>(&AEdit)), FRich(qobject_cast<QTextEdit*>(&AEdit)) {}
  QWidget* Viewport() const { return FPlain ? FPlain->viewport() : FRich->viewport(); }
  QString Text() const { return FPlain ? FPlain->toPlainText() : FRich->toPlainText(); }
  QTextCursor Cursor() const { return FPlain ? FPlain->textCursor() : FRich->textCursor(); }
  // Where the character at APosition starts in the viewport.
  QPoint PointOf(int APosition) const {
    QTextCursor cursor = Cursor();
    cursor.setPosition(APosition);
    const QRect rect = FPlain ? FPlain->cursorRect(cursor) : FRich->cursorRect(cursor);
    return {rect.left() + 1, rect.center().y()};
  }

 private:
  QPlainTextEdit* FPlain;
  QTextEdit* FRich;
};

class EmptyPasteGuardOnX11 : public testing::Test {
 protected:
  EmptyPasteGuardOnX11() { qApp->installEventFilter(&guard_); }
  ~EmptyPasteGuardOnX11() override { qApp->removeEventFilter(&guard_); }

  // Runs ACheck on each edit, shown and focused, holding "abc def" with the caret at its end.
  void ForEachEdit(const std::function<void(const TEdit&)>& ACheck) {
    for (QAbstractScrollArea* edit :
         {static_cast<QAbstractScrollArea*>(&plain_), static_cast<QAbstractScrollArea*>(&rich_)}) {
      SCOPED_TRACE(edit == &plain_ ? "plain" : "rich");
      plain_.setPlainText("abc def");
      plain_.moveCursor(QTextCursor::End);
      rich_.setPlainText("abc def");
      rich_.moveCursor(QTextCursor::End);
      edit->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
      edit->activateWindow();
      edit->setFocus();
      ACheck(TEdit(*edit));
      edit->hide();
    }
  }

  TkqEmptyPasteGuard guard_;
  QPlainTextEdit plain_;
  QTextEdit rich_;
  TSelectionOwnerProcess owner_;
};

TEST_F(EmptyPasteGuardOnX11, AMiddleClickWithAnEmptySelectionLeavesTheTextAlone) {
  ASSERT_TRUE(QApplication::clipboard()->supportsSelection());
  for (const bool owned : {true, false}) {
    SCOPED_TRACE(owned ? "an owner without formats" : "no owner");
    if (owned) {
      ASSERT_TRUE(owner_.Start("PRIMARY", {}));
    }
    ASSERT_TRUE(TkqEmptyPasteGuard::ClipboardOffersNothing(QClipboard::Selection));
    ForEachEdit([](const TEdit& AEdit) {
      QTest::mouseClick(AEdit.Viewport(), Qt::MiddleButton, {}, AEdit.PointOf(3));
      EXPECT_EQ(AEdit.Text(), "abc def");
    });
    owner_.Stop();
  }
}

TEST_F(EmptyPasteGuardOnX11, AMiddleClickPastesTheSelection) {
  ASSERT_TRUE(owner_.Start("PRIMARY", {"UTF8_STRING", "X"}));
  ForEachEdit([](const TEdit& AEdit) {
    QTest::mouseClick(AEdit.Viewport(), Qt::MiddleButton, {}, AEdit.PointOf(3));
    EXPECT_EQ(AEdit.Text(), "abcX def");
  });
}

// Nobody holds the selection: what the left button chooses becomes it.
TEST_F(EmptyPasteGuardOnX11, TheLeftButtonPlacesTheCaretAndADragChoosesText) {
  ASSERT_TRUE(TkqEmptyPasteGuard::ClipboardOffersNothing(QClipboard::Selection));
  ForEachEdit([](const TEdit& AEdit) {
    QTest::mouseClick(AEdit.Viewport(), Qt::LeftButton, {}, AEdit.PointOf(2));
    EXPECT_EQ(AEdit.Cursor().position(), 2);
    QTest::mousePress(AEdit.Viewport(), Qt::LeftButton, {}, AEdit.PointOf(4));
    QTest::mouseMove(AEdit.Viewport(), AEdit.PointOf(7));
    QTest::mouseRelease(AEdit.Viewport(), Qt::LeftButton, {}, AEdit.PointOf(7));
    EXPECT_EQ(AEdit.Cursor().selectedText(), "def");
    EXPECT_EQ(QApplication::clipboard()->text(QClipboard::Selection), "def");
    EXPECT_EQ(AEdit.Text(), "abc def");
  });
}

}  // namespace
