#pragma once

// A window's placement (normal bounds and state) stored in a section of an INI file, and read
// back onto the window so that its whole frame is on a screen; a dialog centred on its parent;
// waiting for the window manager to place a window. Main thread only.

#include <QMargins>
#include <QRect>
#include <QString>
#include <chrono>
#include <functional>

class QWidget;

// The window state as stored: 0 normal, 1 minimised, 2 maximised. Left and Top are where the
// normal (restored) window's frame begins, title bar included; Width and Height are its size
// inside the frame. A maximised window keeps the normal bounds it returns to.
struct TkqFormPlacement {
  int WindowState = 0;
  int Top = 0;
  int Height = 0;
  int Left = 0;
  int Width = 0;
};

// The placement of a window; a minimised window counts as normal.
TkqFormPlacement FormPlacementGet(const QWidget& AForm);
// The margins of the frame the window manager put around AForm; none before it was shown.
QMargins FormFrameMargins(const QWidget& AForm);
// AForm's frame on the screen: its client with FormFrameMargins around it.
QRect FormFrameGeometry(const QWidget& AForm);
// Moves AWindow so that its frame, AMargins around its client (its own or as expected), begins
// at AFrameTopLeft: a window not made yet is moved by its frame's corner, which the window
// manager keeps, a made one by its client.
void MoveFrameTo(QWidget& AWindow, const QPoint& AFrameTopLeft, const QMargins& AMargins);
// The margins AForm's frame has or will have: its own once framed, before that those of another
// framed window on show (the window manager frames windows alike); none without a frame anywhere.
QMargins ExpectedFrameMargins(const QWidget& AForm);
// The available area of the screen that holds the most of AFrame; of AForm's screen when none
// holds any of it.
QRect AvailableAreaHolding(const QRect& AFrame, const QWidget& AForm);
// The frame of a stored placement on the available screen area AArea: the stored size with
// AFrame's margins around it, shrunk to fit AArea, then moved into it.
QRect PlacedFrame(const TkqFormPlacement& APlacement, const QMargins& AFrame, const QRect& AArea);
// AFrame shrunk to fit AArea, then moved into it.
QRect FrameFittedInto(QRect AFrame, const QRect& AArea);
// The frame, AMargins around a client of size AClient, centred on the frame that AOverMargins
// make around AOverClient.
QRect FrameCentredOn(const QSize& AClient, const QMargins& AMargins, const QRect& AOverClient,
                     const QMargins& AOverMargins);
// Moves the window AWindow, as it is about to show, so that its frame is centred on the frame of
// the window AOver, whole on the screen that holds the most of it.
void CentreWindowOn(QWidget& AWindow, const QWidget& AOver);
// Runs ADo once the window manager has placed AWindow: at once when the window is exposed, not
// on show or minimised; else, queued, on its first exposure (a window manager maps a window
// where it placed it), or once AWaitAtMost has passed without one (a window manager may keep a
// window out of sight for good). What waits for one window runs in the order given; it is
// dropped when AWindow goes first.
void WhenPlaced(QWidget& AWindow, std::chrono::milliseconds AWaitAtMost, std::function<void()> ADo);
// Keeps the dialog ADialog centred on its parent at the size it shows with: it may take that
// size only as it shows, after the toolkit placed it.
void KeepCentredOnParent(QWidget& ADialog);
// Writes "WindowState", "Top", "Height", "Left" and "Width" to ASection of the INI file at
// once, a frame that reaches off the screen as brought onto it (PlacedFrame); raises
// EFCreateError when the file cannot be written.
void SaveFormPlacement(const QString& AFileName, const QString& ASection, const QWidget& AForm);
// Reads the five keys (each defaulting to the window's current value) and places the window's
// frame inside the available area of the screen that holds the most of it (PlacedFrame, with
// the frame's expected margins), then makes the window maximised when stored
// so and normal otherwise. A section without keys leaves the window alone: the window manager
// places a window that has no place of its own.
void LoadFormPlacement(const QString& AFileName, const QString& ASection, QWidget& AForm);
