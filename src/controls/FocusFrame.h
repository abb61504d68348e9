#pragma once

// TkqFocusFrame: a frame in the palette's highlight colour around the control that has the focus
// in one window, so that every stop of Tab shows, whatever the style draws for it. The frame lies
// above the window's controls and within what shows of the marked control's parents: around a
// control that fills its parent, it is drawn on the control's own edge. An item view whose cell
// editor has the focus stays marked. Main thread only; the window owns the frame keeper, which
// owns its frame (a child of the window).

#include <QObject>
#include <QPointer>

class QWidget;
class THighlightFrame;

class TkqFocusFrame : public QObject {
 public:
  explicit TkqFocusFrame(QWidget& AWindow);
  ~TkqFocusFrame() override;

  // The control the frame is around; nullptr while it shows none.
  QWidget* MarkedControl() const;

 private:
  void FollowFocus(QWidget* AFocus);

  QWidget& FWindow;
  QPointer<THighlightFrame> FFrame;
};
