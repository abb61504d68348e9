#pragma once

// TFrameCommon: the base of every page of the main window and of the property editors: the
// protocol through which their owner drives them without knowing their class, the start-up
// sequence and the focus leaving a frame that goes. Main thread only; the owner (a parent widget)
// owns the frame.

#include <QStringList>
#include <QWidget>

// Every operation answers "not supported" or does nothing here; pages override what they offer.
// Changed is emitted when the user edits data the page shows (the project is then modified).
class TFrameCommon : public QWidget {
  Q_OBJECT

 public:
  explicit TFrameCommon(QWidget* AParent = nullptr);

  // The owner's action states for this frame; pages call it after their own changes.
  virtual void ConfigActions() {}
  virtual bool CanImport() const { return false; }
  virtual bool CanExport() const { return false; }
  virtual void DoImport() {}
  virtual void DoExport() {}
  // Services offered to text fields: their answer is whether the frame performed (or would
  // perform) the service.
  virtual bool Can_ServiceRequest_InsertFilePath() const {
    return FTrySupportService_InsertFilePath;
  }
  virtual bool Can_ServiceRequest_OpenTextEditor() const {
    return FTrySupportService_OpenTextEditor;
  }
  virtual bool ServiceRequest_InsertFilePath() { return Can_ServiceRequest_InsertFilePath(); }
  virtual bool ServiceRequest_OpenTextEditor() { return Can_ServiceRequest_OpenTextEditor(); }
  virtual bool Can_Frame_Print() const { return false; }
  virtual bool Frame_Print() { return Can_Frame_Print(); }
  // Start-up steps, in the order FrameStartUp runs them; each runs once, hidden unless noted.
  // First step: builds lists and content that do not depend on the language or the data.
  virtual void DoInitFrame() {}
  // Registers the native texts of the frame's controls (SaveTransControls).
  virtual void LanguageCulture_SetNativeOnce_GUI() {}
  // Fills the controls from the data the owner gave the frame.
  virtual void PrepareFrame() {}
  // The end of loading: work that needs the controls filled but not yet the texts.
  virtual void CommonEndLoadFrame() {}
  // Just before the frame becomes visible: refreshes what it shows of the program's state.
  virtual void SoonShowFrame() {}
  // Loads the translated texts of the controls (LoadTransControls); the main window runs it
  // again when the user changes the language.
  virtual void LanguageCulture_LoadCurrent_GUI() {}
  // Visible now, sizes are known: margins, sizes and anything that measures the controls.
  virtual void JustShownFrame() {}
  // Whether the frame may be left.
  virtual bool QueryCloseFrame() { return true; }

 signals:
  void Changed();

 protected:
  // The texts of the controls named ANames as native texts / translated texts of ASection in
  // "UTF8_program.ini". Frames made without the program's windows keep their native texts.
  void SaveTransControls(const QString& ASection, const QStringList& ANames);
  void LoadTransControls(const QString& ASection, const QStringList& ANames);

  bool FTrySupportService_InsertFilePath = false;
  bool FTrySupportService_OpenTextEditor = false;
};

// The start-up sequence: AFrame fills AParent (without a layout AParent gets one), then
// DoInitFrame, LanguageCulture_SetNativeOnce_GUI, PrepareFrame, CommonEndLoadFrame,
// SoonShowFrame, LanguageCulture_LoadCurrent_GUI; then the frame is shown, then JustShownFrame.
void FrameStartUp(TFrameCommon& AFrame, QWidget& AParent);

// Before AFrame goes: when the focus of its window lies in it, the focus moves to ATo, a live
// control outside it. An open cell edit ends into its grid, and nothing that follows the focus
// meets the frame as it goes.
void MoveFocusOutOfFrame(const QWidget& AFrame, QWidget& ATo);
