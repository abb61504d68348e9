#pragma once

// TPluginInternal_ListDirInHtml, the built-in that writes an HTML index page into every folder it
// is handed. Its settings are module state, set in the engine's thread before a run and only read
// by the workers; everything a page needs is the worker's own.

#include <QString>

#include "batch/PluginInternal.h"

// "ListDirInHtml": writes an index page (UTF-16 little-endian with its signature) into each
// folder it is handed, with a table of the subfolders, a table of the files (dates and sizes on
// request) and optionally a gallery of the pictures with their thumbnails, and asks the host to
// add the page to the batch. A folder holding a file that matches an exclusion entry is skipped.
// Only regular files and folders are listed, read through the sealed batch root (links, pipes,
// sockets and devices are left out), and the page replaces a link in its place. Names are
// escaped for HTML, for the gallery's script string and in addresses.
//
// Settings (module state, pushed by the host before each run): the text box "OutputFileName"
// (INDEX_FILE_NAME), the grid "FnbDirectoryExclusions" (EXCLUDES), the multiple choice
// "SimpleSetup" (SHOW_FILE_EXTENSION, SHOW_FILE_SIZE, SHOW_FILE_DATE) and the settings file
// "AdvancedSetup" (sections "General", "HTML_Body_Attributes", "GalleryOptions").
class TPluginInternal_ListDirInHtml : public TPluginInternal {
 public:
  QString ClassName() const override { return QStringLiteral("TPluginInternal_ListDirInHtml"); }
  const TPluginInfo* PluginReturnInfo() override;
  void PluginSetupInit() override;
  void PluginSetupPreEdit() override;
  // Creates the exclusion list.
  void PluginSetupWorkStart() override;
  // Frees the exclusion list.
  void PluginSetupWorkEnd() override;
  // Writes the folder's index page and requests it for the batch; a page that cannot be written
  // is reported and not requested.
  void PluginWorkPath(const TPluginPassedReadInProps* PluginPassedReadInProps,
                      TPluginPassedWriteOutProps* PluginPassedWriteOutProps) override;
  void PluginSetPropChoiceValueCount(const QString& PropName, int PropValueCount) override;
  void PluginSetPropChoiceValue(const QString& PropName, const QString& ChoiceID) override;
  // An empty name (after trimming) or one holding a character a file name may not hold is
  // refused.
  void PluginVerifyPropTextBoxValue(const QString& PropName, const QString& TextBoxID,
                                    const QString& PropValue,
                                    TProcExeHandleEditPropTextBoxErrorMsg* ExeCallBack) override;
  void PluginSetPropTextBoxValue(const QString& PropName, const QString& TextBoxID,
                                 const QString& PropValue) override;
  // An exclusion row is checked like the index file name.
  void PluginPrepareVerifyGridRow(const QString& PropName) override;
  void PluginAddVerifyPropGridValue(const QString& PropName, const QString& PropValue) override;
  void PluginEndVerifyGridRow(const QString& PropName,
                              TProcExeHandleEditPropGridErrorMsg* ExeCallBack) override;
  void PluginSetPropGridValue(const QString& PropName, const QString& ColID, int RowIdx,
                              const QString& FieldValue) override;
  void PluginSetPropFileValue(const QString& PropName, const QString& FullFilePathName) override;
};

// Registers the plug-in in InternalPluginTypes.
void PluginCore_ListDirInHtml_Initialize();
// Releases the module's settings.
void PluginCore_ListDirInHtml_Finalize();

// AText for HTML text and quoted attribute values: & < > " ' as character references.
QString HtmlEscaped(const QString& AText);
// A file name as a relative address: % # ? percent-encoded, the rest as it is.
QString UrlEscapedName(const QString& AName);
// AText inside a single-quoted script string: \ ' and line ends escaped with a backslash.
QString ScriptEscaped(const QString& AText);
