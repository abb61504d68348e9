#pragma once

// TPluginInternal_PathNameFixer, the built-in that renames the files and folders it is handed by
// a list of rules. Its rules are module state, set in the engine's thread before a run; its
// workers share one running number under one lock.

#include "batch/PluginInternal.h"

// "PathNameFixer": renames each file or folder by the rows of the grid "NameAlterations" (replace
// a text in the name, number it in front or behind, change its case) and hands the new path on.
// It renames through the sealed batch root and never replaces an entry: a rename that fails (a
// name that is taken, a link on the way) is reported and the path goes on under its old name.
// A new name that would leave the folder is refused.
class TPluginInternal_PathNameFixer : public TPluginInternal {
 public:
  QString ClassName() const override { return QStringLiteral("TPluginInternal_PathNameFixer"); }
  const TPluginInfo* PluginReturnInfo() override;
  void PluginSetupInit() override;
  void PluginSetupPreEdit() override;
  // Empties the rules, sets the running number to 1 and creates its lock.
  void PluginSetupWorkStart() override;
  // Frees the lock and empties the rules.
  void PluginSetupWorkEnd() override;
  // Renames the entry and answers its new path; on failure the host's path stays.
  void PluginWorkPath(const TPluginPassedReadInProps* PluginPassedReadInProps,
                      TPluginPassedWriteOutProps* PluginPassedWriteOutProps) override;
  void PluginSetPropGridValue(const QString& PropName, const QString& ColID, int RowIdx,
                              const QString& FieldValue) override;
};

// Registers the plug-in in InternalPluginTypes.
void PluginCore_PathNameFixer_Initialize();
// Releases the module's rules.
void PluginCore_PathNameFixer_Finalize();
