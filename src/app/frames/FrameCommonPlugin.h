#pragma once

// TFrameCommonPlugin: the base of the property editors: the edited property and its plug-in, the
// persisted data in and out, and the naming of the controls that stand for a plug-in's choices and
// text boxes. Main thread only; the plug-in list owns the plug-in record.

#include <QString>

#include "app/frames/FrameCommon.h"
#include "batch/PluginBoundary.h"

class QObject;
class TMemoryStream;
class TPluginStoredLibInfo;
struct TkqlgNativeText;

class TFrameCommonPlugin : public TFrameCommon {
  Q_OBJECT

 public:
  using TFrameCommon::TFrameCommon;

  // Keeps the property name and plug-in; editors then read the init stream (at its position)
  // and build their controls.
  virtual void DoInitData(TMemoryStream& AStream, const QString& APropName,
                          TPluginStoredLibInfo* ACurPSLI);
  // The persisted data, written / read at the stream's position.
  virtual void SavePerstStreamData_Memory(TMemoryStream& AMemoryStream) { Q_UNUSED(AMemoryStream); }
  virtual void LoadPerstStreamData_Memory(TMemoryStream& AMemoryStream) { Q_UNUSED(AMemoryStream); }

  // The frame's own answer, and with a plug-in also the property's ready services (insert file
  // path: bit 1; open text editor: bit 2).
  bool Can_ServiceRequest_InsertFilePath() const override;
  bool Can_ServiceRequest_OpenTextEditor() const override;

  // "ppn" + AStrID, and back.
  static QString Get_PP_Control_Name(const QString& AStrID);
  static QString Get_PP_Control_ID(const QObject& ACtrl);

  const QString& PropName() const { return F_PropShared_PropName; }
  TPluginStoredLibInfo* Plugin() const { return F_PropPlugin_CurPSLI; }

 protected:
  // Runs ACalls (of the plug-in's verify entry points) with the plug-in loaded; needs a plug-in.
  void WithPluginLoaded(const std::function<void(TPluginStoredLibInfo&)>& ACalls);
  // The path the user picks to insert into a text; empty when cancelled.
  QString PickInsertFilePath();
  // Edits AText in the string editor dialog, titled by the text ATitle, with the frame's font;
  // True (AText edited) on OK.
  bool EditInStrEditorDialog(const TkqlgNativeText& ATitle, QString& AText);
  // The plug-in's verification error and advice joined by ALineBreaks, as a message.
  static QString VerifyErrorText(const char16_t* AErrorMsg, const QString& ALineBreaks,
                                 const char16_t* AAdviceMsg);
  // Say, as an error, that an export to APath could not be written / an import read.
  static void ShowExportFailed(const QString& APath);
  static void ShowImportFailed(const QString& APath);

  QString F_PropShared_PropName;
  TPluginStoredLibInfo* F_PropPlugin_CurPSLI = nullptr;

 private:
  bool HasReadyService(quint32 AService) const;
};
