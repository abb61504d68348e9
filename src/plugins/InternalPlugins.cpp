#include "plugins/InternalPlugins.h"

#include "plugins/PluginCore_DeleteFiles.h"
#include "plugins/PluginCore_ListPaths.h"
#include "plugins/PluginCore_NoOp.h"

void RegisterInternalPlugins() {
  PluginCore_DeleteFiles_Initialize();
  PluginCore_ListPaths_Initialize();
  PluginCore_NoOp_Initialize();
}

void FinalizeInternalPlugins() {
  PluginCore_ListPaths_Finalize();
}
