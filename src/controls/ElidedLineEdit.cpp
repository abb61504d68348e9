// TkqElidedLineEdit: the elided text and its painting.

#include "controls/ElidedLineEdit.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace {

// The room QLineEdit leaves between its contents and its text.
constexpr int kHorizontalMargin = 2;

}  // namespace

// The style's contents rectangle for this edit, less the text margins set on it and
// kHorizontalMargin on each side; ShownText elides to its width, paintEvent draws into it and
// inputMethodQuery keeps the caret inside it.
QRect TkqElidedLineEdit::TextRect() const {
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  return style()
      ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
      .marginsRemoved(textMargins())
      .adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
}

QString TkqElidedLineEdit::ShownText() const {
  // While the edit has the focus, or masks its text by its echo mode, the full text is shown and
  // QLineEdit handles typing and masking as usual.
  if (hasFocus() || echoMode() != QLineEdit::Normal) return text();
  return fontMetrics().elidedText(text(), Qt::ElideMiddle, TextRect().width());
}

QVariant TkqElidedLineEdit::inputMethodQuery(Qt::InputMethodQuery AQuery) const {
  QVariant value = QLineEdit::inputMethodQuery(AQuery);
  if (AQuery != Qt::ImCursorRectangle && AQuery != Qt::ImAnchorRectangle) return value;
  QRect caret = value.toRect();
  const QRect room = TextRect();
  // last is the furthest left the caret may start and still fit whole; max keeps it at room.left()
  // when the room is narrower than the caret. Example: room left 4, width 100, caret width 2 gives
  // last 102, so a caret reported at 300 moves to 102.
  const int last = std::max(room.left(), room.left() + room.width() - caret.width());
  caret.moveLeft(std::clamp(caret.left(), room.left(), last));
  return caret;
}

void TkqElidedLineEdit::paintEvent(QPaintEvent* AEvent) {
  const QString shown = ShownText();
  // When the text fits, elidedText returns it unchanged, and QLineEdit's own painting draws the
  // selection and the caret.
  if (shown == text()) return QLineEdit::paintEvent(AEvent);
  QPainter painter(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  painter.drawText(TextRect(), int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}
