// The empty-clipboard paste guard: the paste key and the middle button of a text edit.

#include "controls/EmptyPasteGuard.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// A plain or rich text edit that AObject is, or whose viewport it is.
bool IsTextEditOrItsViewport(const QObject* AObject) {
  const auto textEdit = [](const QObject* AEdit) -> const QAbstractScrollArea* {
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(AEdit)) return plain;
    return qobject_cast<const QTextEdit*>(AEdit);
  };
  if (!AObject) return false;
  if (textEdit(AObject)) return true;
  const QAbstractScrollArea* parent = textEdit(AObject->parent());
  return parent && parent->viewport() == AObject;
}

}  // namespace

bool TkqEmptyPasteGuard::ClipboardOffersNothing(QClipboard::Mode AMode) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(AMode);
  return !data || data->formats().isEmpty();
}

bool TkqEmptyPasteGuard::eventFilter(QObject* AWatched, QEvent* AEvent) {
  switch (AEvent->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(AEvent)->matches(QKeySequence::Paste) &&
          IsTextEditOrItsViewport(AWatched) && ClipboardOffersNothing())
        return true;
      break;
    case QEvent::MouseButtonRelease:
      // The middle button pastes the selection where the platform keeps one.
      if (static_cast<QMouseEvent*>(AEvent)->button() == Qt::MiddleButton &&
          IsTextEditOrItsViewport(AWatched) && QGuiApplication::clipboard()->supportsSelection() &&
          ClipboardOffersNothing(QClipboard::Selection))
        return true;
      break;
    default:
      break;
  }
  return QObject::eventFilter(AWatched, AEvent);
}
