#pragma once

// What a label or a tool tip shows a user: Qt renders a text that looks like markup as rich text
// (tags gone, "<b>" in bold) unless it is told the text is plain. Test thread only.

#include <QAccessible>
#include <QLabel>
#include <QTextDocument>

// The text ALabel shows, as a screen reader reads it out.
inline QString ShownText(QLabel& ALabel) {
  QAccessibleInterface* label = QAccessible::queryAccessibleInterface(&ALabel);
  return label ? label->text(QAccessible::Name) : QString();
}

// The text a tool tip ATip shows.
inline QString ShownToolTip(const QString& ATip) {
  if (!Qt::mightBeRichText(ATip)) return ATip;
  QTextDocument document;
  document.setHtml(ATip);
  return document.toPlainText();
}
