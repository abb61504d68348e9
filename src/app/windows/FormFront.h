#pragma once

// TFormFront: the program's main window. For now a small stand-in with the File menu, the
// current project and the status bar, made and managed like the real one. Main thread only;
// the application owns it.

#include "framework/windows/FormFrontBase.h"

class QAction;
class QLabel;
class TkqStatusBar;

class TFormFront : public TkqFormFrontBase {
  Q_OBJECT

 public:
  // The caption: GenericCaption, " - " and the current project's file name, or "new project".
  void OwnCaptionUpdate() override;
  void UpdateVisuals() override;
  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;

 protected:
  void BuildForm() override;
  void FormCreate() override;

 private:
  QString ProjectFilePath() const;

  QAction* FALI_File_Exit = nullptr;
  QLabel* FlblProject = nullptr;
  TkqStatusBar* FstbInfo = nullptr;
};
