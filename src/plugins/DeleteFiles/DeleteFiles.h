#pragma once

// TPluginInternal_DeleteFiles, the built-in that deletes the files it is handed. It keeps no state,
// so its work may run in several workers at once.

#include "batch/PluginInternal.h"

// "DeleteFiles": deletes every file it is handed and takes the path out of the batch. No
// properties, no state.
class TPluginInternal_DeleteFiles : public TPluginInternal {
 public:
  QString ClassName() const override { return QStringLiteral("TPluginInternal_DeleteFiles"); }
  const TPluginInfo* PluginReturnInfo() override;
  // Deletes the file for good and answers an empty output path; a file that cannot be deleted
  // is reported and keeps its path. Either way the path is advised to stop.
  void PluginWorkPath(const TPluginPassedReadInProps* PluginPassedReadInProps,
                      TPluginPassedWriteOutProps* PluginPassedWriteOutProps) override;
};

// Registers the plug-in in InternalPluginTypes.
void PluginCore_DeleteFiles_Initialize();
