#pragma once

// TPluginInternal_TextReplacer, the built-in that replaces text in the files it is handed. Its
// settings are module state, set in the engine's thread before a run and only read by the
// workers, which may run side by side.

#include "batch/PluginInternal.h"

// "TextReplacer": first the plain rows of the grid "Simple" (CASE_SENSITIVE, MATCH, REPLACE),
// then the regular-expression rows of the grid "Regex" (MODIFIERS, MATCH, REPLACE; see
// TTextReplacerRegex), each replacing every occurrence. The file property "General" ("dao.ini")
// tells whether the plain rows' texts hold escapes. A file is read once and written once,
// through the sealed batch root, in the encoding it was read in, and only when its text changed
// and that encoding holds the new text; a row that fails stops the later rows for that path,
// and the earlier rows' work is kept.
class TPluginInternal_TextReplacer : public TPluginInternal {
 public:
  QString ClassName() const override { return QStringLiteral("TPluginInternal_TextReplacer"); }
  const TPluginInfo* PluginReturnInfo() override;
  void PluginSetupInit() override;
  void PluginSetupPreEdit() override;
  // Empties the rows of the last run and starts freeing replaced files in the background.
  void PluginSetupWorkStart() override;
  // Compiles each regular-expression row once for the run.
  void PluginSetupWorkStartDone() override;
  // Waits until every replaced file is freed.
  void PluginSetupWorkEnd() override;
  void PluginWorkPath(const TPluginPassedReadInProps* PluginPassedReadInProps,
                      TPluginPassedWriteOutProps* PluginPassedWriteOutProps) override;
  // A "Simple" row whose Match equals its Replace is refused.
  void PluginPrepareVerifyGridRow(const QString& PropName) override;
  void PluginAddVerifyPropGridValue(const QString& PropName, const QString& PropValue) override;
  void PluginEndVerifyGridRow(const QString& PropName,
                              TProcExeHandleEditPropGridErrorMsg* ExeCallBack) override;
  void PluginSetPropGridValue(const QString& PropName, const QString& ColID, int RowIdx,
                              const QString& FieldValue) override;
  void PluginSetPropFileValue(const QString& PropName, const QString& FullFilePathName) override;
};

// Registers the plug-in in InternalPluginTypes.
void PluginCore_TextReplacer_Initialize();
// Releases the module's settings.
void PluginCore_TextReplacer_Finalize();
