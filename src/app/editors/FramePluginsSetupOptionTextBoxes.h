#pragma once

// TFramePluginsSetupOptionTextBoxes: the text-box property editor: one labelled one-line box per
// declared text box, bound to a TPropTextBoxes. Main thread only; the frame owns its controls.

#include <QList>

#include "app/PropTextBoxes.h"
#include "app/editors/FrameCommonPlugin.h"

class QLineEdit;

// Each row: the caption and ":", a 6-pixel gap and the box "ppn" + identifier; 9 pixels between
// rows. The services (insert file path, text editor) work on the focused box.
class TFramePluginsSetupOptionTextBoxes : public TFrameCommonPlugin {
  Q_OBJECT

 public:
  TFramePluginsSetupOptionTextBoxes();
  ~TFramePluginsSetupOptionTextBoxes() override;

  void DoInitData(TMemoryStream& AStream, const QString& APropName,
                  TPluginStoredLibInfo* ACurPSLI) override;
  void SavePerstStreamData_Memory(TMemoryStream& AMemoryStream) override;
  void LoadPerstStreamData_Memory(TMemoryStream& AMemoryStream) override;

  bool Can_ServiceRequest_InsertFilePath() override;
  bool Can_ServiceRequest_OpenTextEditor() override;
  // Replaces the focused box's text with a picked path.
  bool ServiceRequest_InsertFilePath() override;
  // The focused box's text in the string editor.
  bool ServiceRequest_OpenTextEditor() override;
  // The plug-in verifies each box in order; an error is shown with OK (go on) and Cancel
  // (refuse). True when every box was accepted.
  bool QueryCloseFrame() override;

  const TPropTextBoxes& TextBoxes() const { return FTextBoxes; }

 private:
  QLineEdit* FocusedBox() const;
  // The plug-in's error report about a box of the editor being verified.
  static void ExeHandleEditPropTextBoxErrorMsg(const char* ATextBoxID, const char16_t* AErrorMsg,
                                               const char16_t* AAdviceMsg);

  TPropTextBoxes FTextBoxes;
  QList<QLineEdit*> FEditBoxArray;
  QWidget* FpnlMain;
  bool FVerifyAccepted = true;
};
