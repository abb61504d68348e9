#pragma once

// A window's placement (normal bounds and state) stored in a section of an INI file, and read
// back onto the window within the available screen. Main thread only.

#include <QString>

class QWidget;

// The window state as stored: 0 normal, 1 minimised, 2 maximised; the bounds are the normal
// (restored) geometry, so a maximised window keeps the bounds it returns to.
struct TkqFormPlacement {
  int WindowState = 0;
  int Top = 0;
  int Height = 0;
  int Left = 0;
  int Width = 0;
};

// The placement of a window; a minimised window counts as normal.
TkqFormPlacement FormPlacementGet(const QWidget& AForm);
// Writes "WindowState", "Top", "Height", "Left" and "Width" to ASection of the INI file at
// once; raises EFCreateError when the file cannot be written.
void SaveFormPlacement(const QString& AFileName, const QString& ASection, const QWidget& AForm);
// Reads the five keys (each defaulting to the window's current value), puts the normal bounds
// inside the available screen (shrunk to fit, then moved in), then makes the window maximised
// when stored so and normal otherwise. A section without keys leaves the bounds as they were.
void LoadFormPlacement(const QString& AFileName, const QString& ASection, QWidget& AForm);
