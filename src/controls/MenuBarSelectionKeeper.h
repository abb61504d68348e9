#pragma once

// TkqMenuBarSelectionKeeper: a line edit's selection kept while the menu bar has the focus.
// Main thread only; the window that feeds it its focus events owns it.

#include <QPointer>

class QFocusEvent;
class QLineEdit;
class QObject;

// A line edit drops its selection when the menu bar takes the focus to be used from the keyboard,
// though not when a menu is opened with the mouse. Given a window's focus events before their
// widgets, the keeper remembers the selection as the line edit loses the focus to the menu bar
// and puts it back as the menu bar gets it, so that the menus offer and act on it either way.
class TkqMenuBarSelectionKeeper {
 public:
  void FocusEvent(QObject* AWidget, const QFocusEvent& AEvent);

 private:
  QPointer<QLineEdit> FEdit;  // the line edit losing the focus to the menu bar
  int FAnchor = 0;            // its selection's fixed end
  int FLength = 0;            // from the anchor to the caret, negative when the caret lies before
};
