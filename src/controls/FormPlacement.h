#pragma once

// A window's placement (normal bounds and state) stored in a section of an INI file, and read
// back onto the window so that its whole frame is on a screen; a dialog centred on its parent.
// Main thread only.

#include <QMargins>
#include <QRect>
#include <QString>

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
// The frame of a stored placement on the available screen area AArea: the stored size with
// AFrame's margins around it, shrunk to fit AArea, then moved into it.
QRect PlacedFrame(const TkqFormPlacement& APlacement, const QMargins& AFrame, const QRect& AArea);
// AFrame shrunk to fit AArea, then moved into it.
QRect FrameFittedInto(QRect AFrame, const QRect& AArea);
// Moves the window AWindow, as it is about to show, to the centre of the window AOver, whole on
// AOver's screen. The window manager frames both alike, so centred clients have centred frames.
void CentreWindowOn(QWidget& AWindow, const QWidget& AOver);
// Keeps the dialog ADialog centred on its parent at the size it shows with: it may take that
// size only as it shows, after the toolkit placed it.
void KeepCentredOnParent(QWidget& ADialog);
// Writes "WindowState", "Top", "Height", "Left" and "Width" to ASection of the INI file at
// once; raises EFCreateError when the file cannot be written.
void SaveFormPlacement(const QString& AFileName, const QString& ASection, const QWidget& AForm);
// Reads the five keys (each defaulting to the window's current value) and places the window's
// frame inside the available screen (PlacedFrame), then makes the window maximised when stored
// so and normal otherwise. A section without keys leaves the window alone: the window manager
// places a window that has no place of its own.
void LoadFormPlacement(const QString& AFileName, const QString& ASection, QWidget& AForm);
