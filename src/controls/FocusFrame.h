#pragma once

// TkqFocusFrame: a frame in the palette's highlight colour around the control that has the focus
// in one window, so that every stop of Tab shows, whatever the style draws for it. Main thread
// only; the window owns the frame keeper, which owns its frame (a child of the marked control's
// parent while it marks it).

#include <QObject>
#include <QPointer>

class QFocusFrame;
class QWidget;

class TkqFocusFrame : public QObject {
 public:
  explicit TkqFocusFrame(QWidget& AWindow);
  ~TkqFocusFrame() override;

  // The control the frame is around; nullptr while it shows none.
  QWidget* MarkedControl() const;

 private:
  void FollowFocus(QWidget* AFocus);

  QWidget& FWindow;
  QPointer<QFocusFrame> FFrame;
};
