// TkqFocusFrame: following the focus of one window and painting the frame.

#include "controls/FocusFrame.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusFrame>
#include <QPainter>
#include <QStyle>

namespace {

// QFocusFrame places itself around the control and follows it; this one paints a ring of the
// style's focus-frame width in the highlight colour.
class THighlightFrame : public QFocusFrame {
 public:
  using QFocusFrame::QFocusFrame;

 protected:
  void paintEvent(QPaintEvent*) override {
    const int width = qMax(1, style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this));
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Highlight), width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(QRectF(rect()).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
  }
};

// A cell editor: its item view shows the current cell itself.
bool IsCellEditor(const QWidget& AControl) {
  for (const QWidget* w = &AControl; w; w = w->parentWidget())
    if (auto* view = qobject_cast<const QAbstractItemView*>(w->parentWidget());
        view && view->viewport() == w)
      return true;
  return false;
}

}  // namespace

TkqFocusFrame::TkqFocusFrame(QWidget& AWindow) : QObject(&AWindow), FWindow(AWindow) {
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* ANow) { FollowFocus(ANow); });
}

TkqFocusFrame::~TkqFocusFrame() {
  delete FFrame;
}

QWidget* TkqFocusFrame::MarkedControl() const {
  return FFrame && FFrame->isVisible() ? FFrame->widget() : nullptr;
}

void TkqFocusFrame::FollowFocus(QWidget* AFocus) {
  const bool mark =
      AFocus && AFocus->window() == &FWindow && AFocus != &FWindow && !IsCellEditor(*AFocus);
  if (!mark) {
    if (FFrame && (!AFocus || AFocus->window() == &FWindow)) FFrame->setWidget(nullptr);
    return;
  }
  if (!FFrame) FFrame = new THighlightFrame(&FWindow);
  FFrame->setWidget(AFocus);
}
