// Tests of the empty-clipboard paste guard: a paste by key or by the Edit command into a plain or
// rich text edit from a clipboard without any format leaves the text as it was (Qt's own paste
// ends the program there), and a clipboard with text is pasted as before.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include "controls/EditActions.h"
#include "controls/EmptyPasteGuard.h"

namespace {

template <typename Edit>
void CheckPastes(Edit& AEdit) {
  const std::function<void()> pastes[] = {
      [&] { QTest::keyClick(&AEdit, Qt::Key_V, Qt::ControlModifier); },
      [&] { QTest::keyClick(&AEdit, Qt::Key_Insert, Qt::ShiftModifier); },
      [&] { EditActionPaste(&AEdit); },
  };
  for (std::size_t way = 0; way < std::size(pastes); ++way) {
    SCOPED_TRACE(way);
    AEdit.setPlainText("abc");
    AEdit.selectAll();
    QApplication::clipboard()->setMimeData(new QMimeData);
    ASSERT_TRUE(TkqEmptyPasteGuard::ClipboardOffersNothing());
    pastes[way]();
    EXPECT_EQ(AEdit.toPlainText(), "abc");
    QApplication::clipboard()->setText("X");
    EXPECT_FALSE(TkqEmptyPasteGuard::ClipboardOffersNothing());
    pastes[way]();
    EXPECT_EQ(AEdit.toPlainText(), "X");
  }
}

TEST(EmptyPasteGuard, APasteFromAClipboardThatOffersNothingLeavesTheTextAlone) {
  TkqEmptyPasteGuard guard;
  qApp->installEventFilter(&guard);
  QPlainTextEdit plain;
  QTextEdit rich;
  for (QWidget* edit : {static_cast<QWidget*>(&plain), static_cast<QWidget*>(&rich)}) {
    edit->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
    edit->activateWindow();
    edit->setFocus();
  }
  CheckPastes(plain);
  CheckPastes(rich);
  qApp->removeEventFilter(&guard);
}

}  // namespace
