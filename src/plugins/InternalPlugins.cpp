// Registering and releasing the built-in plug-ins. Main thread, at start-up and at the end.

#include "plugins/InternalPlugins.h"

#include "plugins/DeleteFiles.h"
#include "plugins/ListPaths.h"
#include "plugins/NoOp.h"
#include "plugins/WebPageOptimizer.h"

void RegisterInternalPlugins() {
  PluginCore_DeleteFiles_Initialize();
  PluginCore_ListPaths_Initialize();
  PluginCore_NoOp_Initialize();
  PluginCore_WebPageOptimizer_Initialize();
}

void FinalizeInternalPlugins() {
  PluginCore_ListPaths_Finalize();
  PluginCore_WebPageOptimizer_Finalize();
}
