#pragma once

// TkqFormGenericStruct: the base of every window of the program, which fixes the order in which
// a window is built, chooses its font, keeps it on the screen, closes a sub window on Esc, makes
// the status bars that show hints, and offers the hooks for texts and extra state. Main thread
// only; the application owns the windows (no parent), and a window frees itself when it is closed.

#include <QMainWindow>
#include <QStringList>
#include <functional>

class TkqFormGenericStruct;
class TkqStatusBar;

// Makes a window object whose creation steps have not run yet (the window's "class").
using TkqFormGenericStructClass = std::function<TkqFormGenericStruct*()>;
template <typename TForm>
TkqFormGenericStructClass FormClass() {
  return [] { return new TForm; };
}

class TkqFormGenericStruct : public QMainWindow {
  Q_OBJECT

 public:
  // Use Create; a window object alone has no controls yet.
  TkqFormGenericStruct();

  // Makes a window of AClass and runs its creation steps: OwnCreatePre, BuildForm (the window's
  // controls), OwnCreatePost, OwnCreatePostGUI, then FormCreate. A step that raises frees the
  // window and passes the exception on.
  static TkqFormGenericStruct* Create(const TkqFormGenericStructClass& AClass);

  // Whether this window is the application's main window (kqGenericShared.NextFormIsMain
  // while it was made).
  bool IsMainForm() const { return FIsMainForm; }
  bool IsSubWindow() const { return !FIsMainForm; }

  // Shows the window modally and returns once it is closed.
  void ShowModal();

  // --- Hooks ---

  // First creation step: the main-window flag, no creation data.
  virtual void OwnCreatePre();
  virtual void OwnCreatePost() {}
  // The main-window classes set their caption here.
  virtual void OwnCaptionUpdate() {}
  // Last creation step: the window font (WindowFontName, at the system font's size).
  virtual void OwnCreatePostGUI();
  // Run on the front window once the event loop runs.
  virtual void OwnCreatePostDelayed() {}
  // Keeps a window that has a place of its own on its screen: one whose frame reaches off the
  // available area is centred on it. A main window without a place is left to the window
  // manager; a sub window without one opens centred on the main window.
  virtual void UpdateVisuals();
  // Extra state in the options file.
  virtual void SaveMiscGUI(const QString& AIniFileNamePath) { Q_UNUSED(AIniFileNamePath); }
  virtual void LoadMiscGUI(const QString& AIniFileNamePath) { Q_UNUSED(AIniFileNamePath); }
  // Texts: native resource texts (before the controls exist), native GUI texts (from the
  // fresh controls), and the current language's texts.
  virtual void LanguageCulture_SetNativeOnce() {}
  virtual void LanguageCulture_SetNativeOnce_GUI() {}
  virtual void LanguageCulture_LoadCurrent_GUI() {}

  // The font family a window uses: the first installed of APreferred (in order, repeats
  // skipped), then ASystemFamily; ASystemFamily when none is installed.
  static QString WindowFontName(const QStringList& APreferred, const QString& ASystemFamily,
                                const QStringList& AInstalled);

  // The window's minimum, and its size, grow to what its controls need, so that none is cut;
  // each time the window is shown.
  void FitMinimumToControls();
  // The window, frame included, no larger than its screen's available area.
  void FitIntoScreen();
  // The title bar offers the system menu, the close button and of AButtons (the minimise and
  // maximise buttons) only those given; before the window shows.
  void SetTitleBarButtons(Qt::WindowFlags AButtons);

 protected:
  // Keys no control took: Esc closes a sub window and Enter presses its default button, as in a
  // dialog; Ctrl+Tab and Ctrl+PgDn change pages (WindowKeys.h). Every window marks its focused
  // control with a frame (TkqFocusFrame).
  void keyPressEvent(QKeyEvent* AEvent) override;
  // A shown window is never smaller than its controls need (FitMinimumToControls) nor larger
  // than its screen (FitIntoScreen); a placed one is kept whole on its screen once the window
  // manager has framed it.
  void showEvent(QShowEvent* AEvent) override;
  void moveEvent(QMoveEvent* AEvent) override;

  // Makes the window's status bar, named AName, with a panel of each of APanelWidths (negative:
  // hidden). The status tips of the window's actions and controls, and the hints the window
  // sets, show in panel AHintPanel, which takes the width the other panels leave, for
  // AHintInterval ms (0: until the next one).
  TkqStatusBar* AddStatusBar(const QString& AName, const QList<int>& APanelWidths, int AHintPanel,
                             int AHintInterval);

  // The window's controls, built between OwnCreatePre and OwnCreatePost.
  virtual void BuildForm() {}
  // After every creation step: the window's own start.
  virtual void FormCreate() {}

  // The creation data handed over by the data module; nullptr for windows made otherwise.
  void* FGenericInitData = nullptr;

 private:
  void CentreOnMainForm();

  bool FIsMainForm = false;
  bool FFramePending = false;  // shown at a place of its own; its frame not known yet
};
