// TkqPanel: caption painting and the paint handler.

#include "controls/Panel.h"

#include <QPainter>
#include <utility>

TkqPanel::TkqPanel(QWidget* AParent) : QFrame(AParent) {}

void TkqPanel::SetCaption(const QString& ACaption) {
  FCaption = ACaption;
  update();
}

void TkqPanel::SetAlignment(Qt::Alignment AAlignment) {
  FAlignment = AAlignment;
  update();
}

void TkqPanel::SetOnPaint(TkqPaintEvent AOnPaint) {
  FOnPaint = std::move(AOnPaint);
  update();
}

void TkqPanel::paintEvent(QPaintEvent* AEvent) {
  QPainter painter(this);
  // A paint handler paints the whole panel: neither the frame nor the caption is drawn then.
  if (FOnPaint) {
    FOnPaint(*this, painter);
    return;
  }
  QFrame::paintEvent(AEvent);
  // AlignVCenter is added to Alignment so that a horizontal alignment alone still centres the
  // caption vertically in the contents.
  painter.drawText(contentsRect(), int(FAlignment | Qt::AlignVCenter), FCaption);
}
