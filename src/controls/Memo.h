#pragma once

// TkqMemo: a multi-line plain-text edit with inner text margins, scroll bars that follow the
// amount of text, and the caret's line and column. Main thread only.

#include <QMargins>
#include <QPlainTextEdit>

class TkqMemo : public QPlainTextEdit {
 public:
  explicit TkqMemo(QWidget* AParent = nullptr);

  // Distances in pixels between the edges and the text.
  QMargins TextMargins() const { return viewportMargins(); }
  void SetTextMargins(const QMargins& AMargins);

  // On: each scroll bar shows exactly when the text needs it. Off: the scroll bar policies
  // stay as set.
  bool AutoScrollBars() const { return FAutoScrollBars; }
  void SetAutoScrollBars(bool AValue);

  // The caret's 0-based line and column.
  int CaretLine() const;
  int CaretColumn() const;

 private:
  bool FAutoScrollBars = true;
};
