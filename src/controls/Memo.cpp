// The memo with text margins.

#include "controls/Memo.h"

#include <QTextBlock>

TkqMemo::TkqMemo(QWidget* AParent) : QPlainTextEdit(AParent) {
  // The margins lie outside the viewport: they take the text's background.
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  SetAutoScrollBars(true);
}

void TkqMemo::SetTextMargins(const QMargins& AMargins) {
  setViewportMargins(AMargins);
}

void TkqMemo::SetAutoScrollBars(bool AValue) {
  FAutoScrollBars = AValue;
  if (!AValue) return;
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int TkqMemo::CaretLine() const {
  return textCursor().blockNumber();
}

int TkqMemo::CaretColumn() const {
  return textCursor().positionInBlock();
}
