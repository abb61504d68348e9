#pragma once

// TkqElidedLineEdit: a line edit that, while it does not have the focus, shows a text too long
// for it elided in the middle, so that a path keeps its start and its end; its text is not
// changed. Main thread only.

#include <QLineEdit>

class TkqElidedLineEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

  // The text as the edit shows it now.
  QString ShownText() const;

  // The caret's place kept within the edit: QLineEdit places it by the scroll its own painting
  // sets, which is stale while the text shows elided (a scroll box that follows the focus would
  // otherwise scroll to a caret past the edit's end).
  QVariant inputMethodQuery(Qt::InputMethodQuery AQuery) const override;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  // Where the text is drawn.
  QRect TextRect() const;
};
