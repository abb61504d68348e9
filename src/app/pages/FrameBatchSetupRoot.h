#pragma once

// TFrameBatchSetupRoot: the batch progress page: the state of the current or last batch, and the
// worker limit of a running batch. Main thread only; the program's module owns the batch control
// and the engine the page shows and changes.

#include "app/frames/FrameCommon.h"
#include "app/pages/WorkerCountControls.h"

class QLabel;
class QProgressBar;
class QPushButton;
class TModuleShared;
struct TBatchPageView;

// The page shows the batch control's page view whenever it changes: the state or the running
// batch's phase, the time used as it runs, a progress bar, and the running batch's worker limit.
// "Update settings runtime" sets the running engine's worker limit to the track bar's position; a
// batch starts with the project settings' worker count, never with this page's.
class TFrameBatchSetupRoot : public TFrameCommon {
  Q_OBJECT

 public:
  explicit TFrameBatchSetupRoot(TModuleShared& AModule);
  ~TFrameBatchSetupRoot() override;

  void PrepareFrame() override;
  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;

  void ShowPageView(const TBatchPageView& AView);
  // Enables or disables the worker edit, track bar and button together.
  void SetCtrlsEnabled(bool AEnabled);

 public slots:
  void btnUSRClick();

 private:
  TModuleShared& FModule;
  QLabel* FlblStatV;
  QLabel* FlblStartV;
  QLabel* FlblTUV;
  QLabel* FlblPTDV;
  QLabel* FlblBIDV;
  QProgressBar* FpbProgress;
  TWorkerCountControls FWorkers{};
  int FShownWorkerLimit = 0;  // the running limit the worker controls were last given
  QPushButton* FbtnUSR;
};
