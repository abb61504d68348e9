#pragma once

// The character format a syntax highlighter gave a position of a plain-text edit, read from the
// document's layout. Test thread only.

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

// The format at the 0-based APos; an empty format where the highlighter set none.
inline QTextCharFormat FormatAt(const QPlainTextEdit& AEdit, int APos) {
  const QTextBlock block = AEdit.document()->findBlock(APos);
  for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
    const int at = APos - block.position();
    if (at >= range.start && at < range.start + range.length) return range.format;
  }
  return {};
}
