// TkqFocusFrame: following the focus of one window, and the frame placed and painted.

#include "controls/FocusFrame.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPainter>
#include <QStyle>
#include <QWidget>

// The frame: a ring of the style's focus-frame width, transparent to the mouse, kept above the
// window's other controls around its control as the control or a parent moves, resizes, shows,
// hides or changes parent.
class THighlightFrame : public QWidget {
 public:
  explicit THighlightFrame(QWidget& AWindow) : QWidget(&AWindow) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
  }

  QWidget* Control() const { return FControl; }

  // Marks AControl, a control of the window; nullptr: none.
  void SetControl(QWidget* AControl) {
    for (QWidget* watched : std::as_const(FWatched))
      if (watched) watched->removeEventFilter(this);
    FWatched.clear();
    FControl = AControl;
    for (QWidget* w = AControl; w; w = w->parentWidget()) {
      w->installEventFilter(this);
      FWatched << w;
      if (w == parentWidget()) break;
    }
    Place();
  }

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    switch (AEvent->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
        Place();
        break;
      case QEvent::ParentChange:
        SetControl(FControl);
        break;
      case QEvent::ChildAdded:  // a new control of the window would lie above the frame
        if (AWatched == parentWidget()) raise();
        break;
      default:
        break;
    }
    return QWidget::eventFilter(AWatched, AEvent);
  }

  void paintEvent(QPaintEvent*) override {
    // The mask leaves the ring.
    QPainter(this).fillRect(rect(), palette().color(QPalette::Highlight));
  }

 private:
  // Around the control by the ring's width, cut to what shows of its parents.
  void Place() {
    QWidget* window = parentWidget();
    if (!FControl || !FControl->isVisibleTo(window)) {
      hide();
      return;
    }
    const int width = qMax(1, style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this));
    QRect ring = QRect(FControl->mapTo(window, QPoint(0, 0)), FControl->size())
                     .adjusted(-width, -width, width, width);
    for (QWidget* w = FControl->parentWidget(); w && w != window; w = w->parentWidget())
      ring &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    ring &= window->rect();
    if (ring.isEmpty()) {
      hide();
      return;
    }
    setGeometry(ring);
    setMask(QRegion(rect()) - QRegion(rect().adjusted(width, width, -width, -width)));
    raise();
    show();
  }

  QPointer<QWidget> FControl;
  QList<QPointer<QWidget>> FWatched;  // the control and its parents up to the window
};

namespace {

// The item view whose cell editor AControl is, or lies in; nullptr for another control.
QAbstractItemView* CellEditorsView(QWidget& AControl) {
  for (QWidget* w = &AControl; w; w = w->parentWidget())
    if (auto* view = qobject_cast<QAbstractItemView*>(w->parentWidget());
        view && view->viewport() == w)
      return view;
  return nullptr;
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
  return FFrame && FFrame->isVisible() ? FFrame->Control() : nullptr;
}

void TkqFocusFrame::FollowFocus(QWidget* AFocus) {
  const bool mark = AFocus && AFocus->window() == &FWindow && AFocus != &FWindow;
  if (!mark) {
    if (FFrame && (!AFocus || AFocus->window() == &FWindow)) FFrame->SetControl(nullptr);
    return;
  }
  if (!FFrame) FFrame = new THighlightFrame(FWindow);
  QWidget* view = CellEditorsView(*AFocus);
  FFrame->SetControl(view ? view : AFocus);
}
