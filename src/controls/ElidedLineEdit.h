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

 protected:
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  // Where the text is drawn.
  QRect TextRect() const;
};
