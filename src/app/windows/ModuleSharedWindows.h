#pragma once

// TModuleSharedWindows: the window half of the program's application module: the main window's
// class, the options window and its reference, and the about box's rows. Main thread only; it
// refers to the module, which outlives it; the application owns the windows.

#include <QStringList>

#include "framework/windows/DataModuleWindows.h"

class TModuleShared;

class TModuleSharedWindows : public TkqDataModuleWindows {
  Q_OBJECT

 public:
  // Installs itself on AModule with TFormFront as the main window's class.
  explicit TModuleSharedWindows(TModuleShared& AModule);

  // The options window is managed with the framework's windows.
  TkqDynFormRefs GetFormPointerToRefs_Extra() override { return {&FFormOptions}; }
  // Opens the options window (modal by the framework's default); nothing when it is open.
  void CreateFormOptions();
  TkqFormGenericStruct* FormOptions() const { return FFormOptions; }

  // The about box's rows from the module, then the main window; then the native translation
  // files when one is missing.
  void CreateFormFront_BeforeAppRun() override;

 protected:
  // The options window, and the plug-in information page that only a selection builds.
  QList<TkqFormGenericStructClass> NativeTextFormClasses_Extra() override;
  void LanguageCulture_SetNativeOnce_Extra() override;

 private:
  TModuleShared& FModuleShared;
  TkqFormGenericStruct* FFormOptions = nullptr;
  QStringList FAboutRows;
};
