// The desktop's window keys: the default button, page switching and Ctrl+Tab.

#include "controls/WindowKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The page AStep pages on from the current one, past disabled pages, wrapping.
void StepPage(QTabWidget& APages, int AStep) {
  const int count = APages.count();
  for (int i = 1; i < count; ++i) {
    // Each other page is tried once, nearest first; the second modulo keeps a backward step in
    // range: 3 pages, current 0, step -1 gives (-1 % 3 + 3) % 3 = 2. With no enabled page the
    // current one stays.
    const int page = ((APages.currentIndex() + i * AStep) % count + count) % count;
    if (APages.isTabEnabled(page)) {
      APages.setCurrentIndex(page);
      return;
    }
  }
}

// The focus to the next or previous control, as Tab and Shift+Tab move it.
void MoveFocus(QWidget& AWindow, bool AForward) {
  // Shift+Tab comes as Key_Backtab, so no Shift modifier is needed.
  QKeyEvent tab(QEvent::KeyPress, AForward ? Qt::Key_Tab : Qt::Key_Backtab, Qt::NoModifier);
  QApplication::sendEvent(&AWindow, &tab);
}

}  // namespace

QPushButton* DefaultButtonOf(const QWidget& AWindow) {
  // A focused push button counts only when it sits in this window.
  if (auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
      focused && focused->window() == &AWindow)
    return focused;
  for (QPushButton* button : AWindow.findChildren<QPushButton*>())
    if (button->isDefault() && button->isVisible() && button->isEnabled()) return button;
  return nullptr;
}

QTabWidget* PageControlOf(const QWidget& AWindow, const QWidget* AFocus) {
  // Walks up from the focus to the window, so the innermost tab widget around the focus wins; the
  // const_cast is only for qobject_cast.
  for (const QWidget* w = AFocus; w && w != &AWindow; w = w->parentWidget())
    if (auto* pages = qobject_cast<QTabWidget*>(const_cast<QWidget*>(w))) return pages;
  for (QTabWidget* pages : AWindow.findChildren<QTabWidget*>())
    if (pages->isVisible()) return pages;
  return nullptr;
}

bool HandleWindowKey(QWidget& AWindow, const QKeyEvent& AKey, bool AEnter) {
  // The keypad flag is dropped so that keypad Enter and its keys count like the main ones.
  const Qt::KeyboardModifiers modifiers = AKey.modifiers() & ~Qt::KeypadModifier;
  const int key = AKey.key();
  if (AEnter && (key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
    QPushButton* button = DefaultButtonOf(AWindow);
    if (button) button->click();
    // True only when a button was clicked; otherwise the key stays unhandled.
    return button;
  }
  if (!(modifiers & Qt::ControlModifier)) return false;
  const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
  const bool back =
      key == Qt::Key_Backtab || key == Qt::Key_PageUp || (modifiers & Qt::ShiftModifier);
  if (!tab && key != Qt::Key_PageDown && key != Qt::Key_PageUp) return false;
  if (QTabWidget* pages = PageControlOf(AWindow, QApplication::focusWidget())) {
    StepPage(*pages, back ? -1 : 1);
    return true;
  }
  // Without pages, Ctrl+PgDn and Ctrl+PgUp stay unhandled; only the Tab keys move the focus.
  if (!tab) return false;
  MoveFocus(AWindow, !back);
  return true;
}
