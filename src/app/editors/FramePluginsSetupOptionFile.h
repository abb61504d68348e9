#pragma once

// TFramePluginsSetupOptionFile: the file property editor: the whole text of a plug-in's file in
// a rich edit, highlighted as INI or HTML, bound to a TPropFileText. Main thread only; the frame
// owns its rich edit.

#include "app/PropFileText.h"
#include "app/frames/FrameCommonPlugin.h"

class TkqRichEdit;

class TFramePluginsSetupOptionFile : public TFrameCommonPlugin {
  Q_OBJECT

 public:
  TFramePluginsSetupOptionFile();
  ~TFramePluginsSetupOptionFile() override;

  void DoInitData(TMemoryStream& AStream, const QString& APropName,
                  TPluginStoredLibInfo* ACurPSLI) override;
  void SavePerstStreamData_Memory(TMemoryStream& AMemoryStream) override;
  // An INI text that differs from the default is merged into it.
  void LoadPerstStreamData_Memory(TMemoryStream& AMemoryStream) override;
  // Shows the text and highlights it: INI with flag 1, else HTML with flag 2.
  void JustShownFrame() override;
  // The plug-in checks the text in a temporary UTF-16LE file; a refusal puts the caret where it
  // says and shows why. True when accepted.
  bool QueryCloseFrame() override;

  bool CanImport() const override { return true; }
  bool CanExport() const override { return true; }
  // A text file of any encoding from "reuse/file/" of the data folder; one that cannot be read
  // leaves the text as it was and is said.
  void DoImport() override;
  // The text as UTF-16LE without signature; a file that cannot be written is said.
  void DoExport() override;
  // Inserts a picked path at the caret.
  bool ServiceRequest_InsertFilePath() override;

  // The data, with the text the edit holds now.
  const TPropFileText& FileText();

 private:
  // The edit takes the data's text; the user changed nothing.
  void ShowText();
  QString FileFilter() const;
  // The plug-in's report about the text being verified.
  static void ExeHandleEditPropFileErrorMsg(int32_t ACharPos, const char16_t* AErrorMsg,
                                            const char16_t* AAdviceMsg);

  TPropFileText FFileText;
  TkqRichEdit* FmemFile;
  bool FVerifyAccepted = true;
  bool FShowingText = false;
};
