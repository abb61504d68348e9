#pragma once

// TkqFormFrontBase: the base of the main window, with the program's icon and caption. Main
// thread only; the application owns the window.

#include "framework/windows/FormGenericStructEx.h"

class TkqFormFrontBase : public TkqFormGenericStructEx {
  Q_OBJECT

 public:
  // "Tarvex 3.2.3": the product's name and version.
  static QString GenericCaption();
  // The program's icon.
  static QIcon ProgramIcon();

  // The font and texts, then the program's icon; the window becomes the module's front
  // window; a sub window loses its minimise and close buttons. Last, OwnCaptionUpdate.
  void OwnCreatePostGUI() override;
  // The caption is GenericCaption.
  void OwnCaptionUpdate() override;
  // The main window's actions take their texts and states (nothing here).
  virtual void ConfigActionsGUI() {}
  // Brings the window back: normal when minimised, shown when hidden.
  void TaskAndTray_BringBack();
};
