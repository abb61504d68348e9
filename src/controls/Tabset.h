#pragma once

// TkqTabset: a tab bar that takes the focus when clicked, so that Left and Right move between
// its tabs (currentChanged follows each change). Main thread only; the parent owns it.

#include <QTabBar>

class TkqTabset : public QTabBar {
 public:
  explicit TkqTabset(QWidget* AParent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* AEvent) override;
};
