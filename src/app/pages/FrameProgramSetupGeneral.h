#pragma once

// TFrameProgramSetupGeneral: the project settings page: the open project's folders, its copy and
// clean-up switches and its worker count. Main thread only; the program's module owns the project
// whose settings the page edits.

#include "app/frames/FrameCommon.h"
#include "app/pages/WorkerCountControls.h"

class QCheckBox;
class QLineEdit;
class TModuleShared;
struct TProjectSettings;

// The page shows the open project's settings each time it is about to be shown; the user's
// edits go into them at once (Changed is emitted). A batch takes the settings, never the
// controls.
class TFrameProgramSetupGeneral : public TFrameCommon {
  Q_OBJECT

 public:
  explicit TFrameProgramSetupGeneral(TModuleShared& AModule);

  // The settings in the controls; a stored worker count is shown clamped to 1..81.
  void ShowSettings(const TProjectSettings& ASettings);
  // The project's folder checks (which may correct the folders, shown afterwards).
  bool QueryCloseFrame() override;
  void SoonShowFrame() override;
  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;

 public slots:
  // The "..." buttons: the picker starts at the field's folder; a picked folder that the field's
  // checks take goes, with a trailing "/", into the field.
  void btnSelectDirClick();

 private:
  // Greys the three work-folder controls while the input folder is the work folder.
  void UpdateWorkDirControls();
  // The controls' values into the project's settings.
  void StoreSettings();

  TModuleShared& FModule;
  QLineEdit* FedtInputDir;
  QLineEdit* FedtWorkDir;
  QCheckBox* FchkOnlyCopyBatchedPaths;
  QCheckBox* FchkDeleteWorkFiles;
  QCheckBox* FchkMakeInputWorkSame;
  QCheckBox* FchkIncludeSubDirs;
  TWorkerCountControls FWorkers{};
  bool FShowing = false;  // the controls follow the settings; their changes are not the user's
};
