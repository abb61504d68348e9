#pragma once

// TPluginInternal_NoOp, the built-in that leaves the files it is handed as they are. It keeps no
// state, so it may run in several workers at once.

#include "batch/PluginInternal.h"

// "NoOp": leaves every file it is handed as it is; a combination with it still makes the host
// match and copy the files of its filter. No properties, no state.
class TPluginInternal_NoOp : public TPluginInternal {
 public:
  QString ClassName() const override { return QStringLiteral("TPluginInternal_NoOp"); }
  const TPluginInfo* PluginReturnInfo() override;
};

// Registers the plug-in in InternalPluginTypes.
void PluginCore_NoOp_Initialize();
