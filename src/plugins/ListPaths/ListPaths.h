#pragma once

// TPluginInternal_ListPaths, the built-in that lists the paths it is handed in a file. Its settings
// are module state, set in the engine's thread before a run; its workers append under one lock.

#include "batch/PluginInternal.h"

// "ListPaths": writes every path it is handed (files and folders) into one output file,
// separated by a separator string, full or relative to the batch root, and sorted at the end of
// the run on request. The output file holds UTF-16 little-endian units without a signature.
//
// Settings (module state, pushed by the host before each run): the multiple choice
// "SelectOptions" with CLEAR_OUTPUT_FILE_CONTENT, WRITE_PATHS_RELATIVE and WRITE_PATHS_SORTED,
// and the text boxes "EditOptions" with OUTPUT_FILE_PATH and SEP_STR.
class TPluginInternal_ListPaths : public TPluginInternal {
 public:
  QString ClassName() const override { return QStringLiteral("TPluginInternal_ListPaths"); }
  const TPluginInfo* PluginReturnInfo() override;
  void PluginSetupInit() override;
  void PluginSetupPreEdit() override;
  // Creates the lock of the appends and takes the batch root.
  void PluginSetupWorkStart() override;
  // Empties the output file, or ends its old content with a separator.
  void PluginSetupWorkStartDone() override;
  // Removes the last separator and sorts when asked to, unless an entry the file held before
  // the run holds the separator; frees the lock. A file that cannot be written, and an entry
  // that stops the sort, are reported for the output file, which counts as a failed path.
  void PluginSetupWorkEnd() override;
  // Appends the path and a separator under the lock.
  void PluginWorkPath(const TPluginPassedReadInProps* PluginPassedReadInProps,
                      TPluginPassedWriteOutProps* PluginPassedWriteOutProps) override;
  void PluginSetPropChoiceValueCount(const QString& PropName, int PropValueCount) override;
  void PluginSetPropChoiceValue(const QString& PropName, const QString& ChoiceID) override;
  // An output file that does not exist is refused unless it is the default one.
  void PluginVerifyPropTextBoxValue(const QString& PropName, const QString& TextBoxID,
                                    const QString& PropValue,
                                    TProcExeHandleEditPropTextBoxErrorMsg* ExeCallBack) override;
  void PluginSetPropTextBoxValue(const QString& PropName, const QString& TextBoxID,
                                 const QString& PropValue) override;
};

// Registers the plug-in in InternalPluginTypes.
void PluginCore_ListPaths_Initialize();
// Releases the module's settings.
void PluginCore_ListPaths_Finalize();

// The sorted form of the output's entries: those holding a "/" first, then the others, each
// group in case-insensitive order with "/" ranking before every other character (ties by code
// units), without exact duplicates: entries that differ only in case both stay.
QStringList ListPathsSorted(const QStringList& AEntries);
