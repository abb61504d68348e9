#pragma once

// TFramePluginsSetupOptionTextBoxes: the text-box property editor: one labelled one-line box per
// declared text box, bound to a TPropTextBoxes. Main thread only; the frame owns its controls.

#include <QList>
#include <QPointer>

#include "app/PropTextBoxes.h"
#include "app/frames/FrameCommonPlugin.h"

class QLabel;
class QLineEdit;

// Each row: the caption and ":", a 6-pixel gap and the box "ppn" + identifier; 9 pixels between
// rows. The services (insert file path, text editor) work on the focused box, also while the
// menus are used from the keyboard (the menu bar then holds the focus). The plug-in
// verifies the boxes when the editor opens and when the user leaves a box he changed; what it
// reports on a box is shown below that box until the box passes.
class TFramePluginsSetupOptionTextBoxes : public TFrameCommonPlugin {
  Q_OBJECT

 public:
  TFramePluginsSetupOptionTextBoxes();
  ~TFramePluginsSetupOptionTextBoxes() override;

  void DoInitData(TMemoryStream& AStream, const QString& APropName,
                  TPluginStoredLibInfo* ACurPSLI) override;
  void SavePerstStreamData_Memory(TMemoryStream& AMemoryStream) override;
  void LoadPerstStreamData_Memory(TMemoryStream& AMemoryStream) override;

  bool Can_ServiceRequest_InsertFilePath() const override;
  bool Can_ServiceRequest_OpenTextEditor() const override;
  // Replaces the focused box's text with a picked path.
  bool ServiceRequest_InsertFilePath() override;
  // The focused box's text in the string editor.
  bool ServiceRequest_OpenTextEditor() override;
  // The plug-in verifies each box in order; an error is shown with OK (go on) and Cancel
  // (refuse). True when every box was accepted.
  bool QueryCloseFrame() override;
  // The boxes' verification shown beside them.
  void PrepareFrame() override;

  const TPropTextBoxes& TextBoxes() const { return FTextBoxes; }

 private:
  QLineEdit* FocusedBox() const;
  // Has the plug-in verify the boxes and shows each report below its box.
  void ShowVerification();

  TPropTextBoxes FTextBoxes;
  QList<QLineEdit*> FEditBoxArray;
  QList<QLabel*> FVerifyLabels;  // below each box: what the plug-in reported on it
  // The box the menu bar took the focus from, while the menus have it.
  QPointer<QLineEdit> FBoxBeforeMenu;
  QWidget* FpnlMain;
};
