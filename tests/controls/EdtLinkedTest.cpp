// Tests of the linked edit and slider as the user drives them: typing, moving the slider,
// leaving the edit, loading a stored value.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include "controls/EdtLinked.h"
#include "testutil/QtPrint.h"

namespace {

class EdtLinkedWidgets : public testing::Test {
 protected:
  EdtLinkedWidgets() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(slider);
    layout->addWidget(other);
    slider->setRange(1, 81);  // moves the slider to 1, which writes "1"
    edit->clear();
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
  }

  QWidget window;
  QLineEdit* edit = new QLineEdit(&window);
  QSlider* slider = new QSlider(Qt::Horizontal, &window);
  QLineEdit* other = new QLineEdit(&window);
  TkqEdtLinked linked{*edit, *slider};
};

TEST_F(EdtLinkedWidgets, TypingMovesTheSliderAndCutsToTheMaximumsDigits) {
  QSignalSpy changes(edit, &QLineEdit::textChanged);
  QTest::keyClicks(edit, "50");
  EXPECT_EQ(slider->value(), 50);
  QTest::keyClicks(edit, "7");
  EXPECT_EQ(edit->text(), "50");
  EXPECT_EQ(slider->value(), 50);
  // The cut is a change the edit's listeners hear.
  EXPECT_EQ(changes.last().first().toString(), "50");
}

TEST_F(EdtLinkedWidgets, LeavingRepairsTheTextAndTheSliderWritesIt) {
  QTest::keyClicks(edit, "0");
  EXPECT_EQ(slider->value(), 1);
  other->setFocus();
  EXPECT_EQ(edit->text(), "1");
  slider->setValue(33);
  EXPECT_EQ(edit->text(), "33");
  edit->clear();
  EXPECT_EQ(slider->value(), 1);
}

TEST_F(EdtLinkedWidgets, AStoredValueIsClampedNotCut) {
  linked.LoadValue(100);
  EXPECT_EQ(edit->text(), "81");
  EXPECT_EQ(linked.Value(), 81);
}

}  // namespace
