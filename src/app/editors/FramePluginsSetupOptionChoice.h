#pragma once

// The choice property editors: one radio button per choice (single choice) or one check box per
// choice (multiple choice), bound to a TPropChoices. Main thread only; the frame owns its buttons.

#include <QList>

#include "app/PropChoices.h"
#include "app/frames/FrameCommonPlugin.h"

class QAbstractButton;

// The buttons stack from the top, 30 pixels each (more when a long caption wraps), as wide as the
// frame; each is named "ppn" + its choice's identifier.
class TFramePluginsSetupOptionChoice : public TFrameCommonPlugin {
  Q_OBJECT

 public:
  void DoInitData(TMemoryStream& AStream, const QString& APropName,
                  TPluginStoredLibInfo* ACurPSLI) override;
  void SavePerstStreamData_Memory(TMemoryStream& AMemoryStream) override;
  void LoadPerstStreamData_Memory(TMemoryStream& AMemoryStream) override;

  const TPropChoices& Choices() const { return FChoices; }

 protected:
  explicit TFramePluginsSetupOptionChoice(bool AMultiple);

 private:
  void ShowChoices();

  TPropChoices FChoices;
  QList<QAbstractButton*> FButtons;
  bool FShowingChoices = false;  // the buttons follow the data; their changes are not the user's
};

class TFramePluginsSetupOptionSingleChoice : public TFramePluginsSetupOptionChoice {
  Q_OBJECT

 public:
  TFramePluginsSetupOptionSingleChoice() : TFramePluginsSetupOptionChoice(false) {}
};

class TFramePluginsSetupOptionMultipleChoice : public TFramePluginsSetupOptionChoice {
  Q_OBJECT

 public:
  TFramePluginsSetupOptionMultipleChoice() : TFramePluginsSetupOptionChoice(true) {}
};
