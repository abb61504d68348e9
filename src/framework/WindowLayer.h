#pragma once

// TkqWindowLayer: what the framework data module and the program's entry ask of the program's
// windows. The window layer (framework_windows) implements it; the program's entry installs it on
// the module before start-up. Main thread only; the module does not own it.

#include <QString>

class TkqWindowLayer {
 public:
  virtual ~TkqWindowLayer() = default;

  // The application's reading order: registered as native text, and loaded.
  virtual void LanguageCulture_SetNativeOnce_GUI() = 0;
  virtual void LanguageCulture_LoadCurrent_GUI() = 0;
  // Creates the front window as the application's main window; nothing in hide mode.
  virtual void CreateFormFront_BeforeAppRun() = 0;
  // The front window's delayed creation step, once the event loop runs.
  virtual void AfterAppRun_FrontForm() = 0;
  // Whether a front window exists that offers the update history and the tip of the day.
  virtual bool FormFrontIsFrontBase() const = 0;
  // The update history and the tip of the day at start: each opens, in the order asked for, over
  // the front window once the window manager has placed it, or after a bounded wait for that;
  // not once the program is to end.
  virtual void CreateFormCheckUpdates_BeforeAppRun() = 0;
  virtual void CreateFormTipOfDay_BeforeAppRun() = 0;
  // Closes the windows that are still open; before the module ends.
  virtual void CloseAllForms() = 0;
};
