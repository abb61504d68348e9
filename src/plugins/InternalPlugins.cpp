// Registering and releasing the built-in plug-ins. Main thread, at start-up and at the end.

#include "plugins/InternalPlugins.h"

#include "plugins/DeleteFiles.h"
#include "plugins/ListPaths.h"
#include "plugins/NoOp.h"
#include "plugins/TextReplacer.h"

void RegisterInternalPlugins() {
  PluginCore_DeleteFiles_Initialize();
  PluginCore_ListPaths_Initialize();
  PluginCore_NoOp_Initialize();
  PluginCore_TextReplacer_Initialize();
}

void FinalizeInternalPlugins() {
  PluginCore_ListPaths_Finalize();
  PluginCore_TextReplacer_Finalize();
}
