#pragma once

// TFrameProjectSetupRoot: the project information page: the open project's path, the version
// that saved it and its creation and modification times. Main thread only; the program's module
// owns the options it shows.

#include "app/frames/FrameCommon.h"

class QLabel;
class TProgramOptions;

// The values are read from the options each time the page is about to be shown.
class TFrameProjectSetupRoot : public TFrameCommon {
  Q_OBJECT

 public:
  explicit TFrameProjectSetupRoot(const TProgramOptions& AOptions);

  void SoonShowFrame() override;
  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;

 private:
  const TProgramOptions& FOptions;
  QLabel* FlblPV;
  QLabel* FlblSWVV;
  QLabel* FlblPCV;
  QLabel* FlblPLMV;
};
