// TkqTabset: focus on click.

#include "controls/Tabset.h"

TkqTabset::TkqTabset(QWidget* AParent) : QTabBar(AParent) {
  setFocusPolicy(Qt::StrongFocus);
}

void TkqTabset::mousePressEvent(QMouseEvent* AEvent) {
  QTabBar::mousePressEvent(AEvent);
  // The focus is taken after the base handler has switched tabs, with the mouse as reason.
  setFocus(Qt::MouseFocusReason);
}
