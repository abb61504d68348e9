// Tests of TkqFocusFrame as a picture of its window shows it. Fixture: a window with a scroll area
// whose line edit runs past the area's right edge, and the window's focus frame.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include "controls/FocusFrame.h"

namespace {

class FocusFrameTest : public testing::Test {
 protected:
  FocusFrameTest() {
    QPalette palette = window_.palette();
    palette.setColor(QPalette::Highlight, kHighlight);  // a colour nothing else paints
    window_.setPalette(palette);
    window_.resize(400, 200);
    area_->setGeometry(20, 20, 200, 140);
    auto* content = new QWidget;
    content->resize(600, 80);
    field_ = new QLineEdit(content);
    field_->setGeometry(100, 20, 160, 40);
    area_->setWidget(content);
  }

  // Where APoint of AWidget lies in the picture of the window.
  QPoint InPicture(const QWidget& AWidget, QPoint APoint) const {
    return AWidget.mapTo(&window_, APoint) * picture_.devicePixelRatio();
  }
  bool Lit(QPoint AInPicture) const { return picture_.pixelColor(AInPicture) == kHighlight; }

  static constexpr QColor kHighlight{255, 0, 128};
  QWidget window_;
  QScrollArea* area_ = new QScrollArea(&window_);
  QLineEdit* field_ = nullptr;
  TkqFocusFrame* frame_ = new TkqFocusFrame(window_);
  QImage picture_;
};

// The ring runs along the control's edge where it shows, leaves the control's face alone and
// is cut to the scroll area's viewport: nothing beside the area is painted over.
TEST_F(FocusFrameTest, TheRingLiesOnTheEdgeOfWhatShowsOfTheControl) {
  window_.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  field_->setFocus();
  ASSERT_EQ(frame_->MarkedControl(), field_);
  const QWidget& viewport = *area_->viewport();
  ASSERT_GT(field_->mapTo(&viewport, field_->rect().topRight()).x(), viewport.width());
  ASSERT_LT(field_->mapTo(&viewport, field_->rect().center()).x(), viewport.width());
  picture_ = window_.grab().toImage();

  const int middle = field_->height() / 2;
  EXPECT_TRUE(Lit(InPicture(*field_, {-1, middle})));
  EXPECT_FALSE(Lit(InPicture(*field_, field_->rect().center())));
  const QRect shown(InPicture(viewport, {0, 0}), viewport.size() * picture_.devicePixelRatio());
  int litBeside = 0;
  for (int y = 0; y < picture_.height(); ++y)
    for (int x = 0; x < picture_.width(); ++x) litBeside += !shown.contains(x, y) && Lit({x, y});
  EXPECT_EQ(litBeside, 0);
}

}  // namespace
