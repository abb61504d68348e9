#pragma once

// The keys the desktop gives every window and dialog once no control has taken them: Enter
// presses the default button, Ctrl+Tab and Ctrl+PgDn change pages, and where there are no
// pages Ctrl+Tab moves on from a control that keeps Tab for itself. Main thread only; nothing
// here owns a control.

class QKeyEvent;
class QPushButton;
class QTabWidget;
class QWidget;

// The button Enter presses in AWindow: the focused push button, else the visible and enabled
// default one; nullptr when there is none.
QPushButton* DefaultButtonOf(const QWidget& AWindow);

// The page control the page keys change in AWindow: the nearest around AFocus, else the
// window's outermost visible one; nullptr when there is none.
QTabWidget* PageControlOf(const QWidget& AWindow, const QWidget* AFocus);

// Handles AKey, which no control of AWindow took: with AEnter, Enter and Return press the
// default button; Ctrl+Tab and Ctrl+PgDn go to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to
// the previous one; without pages Ctrl+Tab and Ctrl+Shift+Tab move the focus to the next or
// previous control. True when it handled the key.
bool HandleWindowKey(QWidget& AWindow, const QKeyEvent& AKey, bool AEnter);
