// Registering and releasing the built-in plug-ins. Main thread, at start-up and at the end.

#include "plugins/InternalPlugins.h"

#include "plugins/DeleteFiles.h"
#include "plugins/ImageEffects.h"
#include "plugins/ListDirInHtml.h"
#include "plugins/ListPaths.h"
#include "plugins/NoOp.h"

void RegisterInternalPlugins() {
  PluginCore_DeleteFiles_Initialize();
  PluginCore_ImageEffects_Initialize();
  PluginCore_ListDirInHtml_Initialize();
  PluginCore_ListPaths_Initialize();
  PluginCore_NoOp_Initialize();
}

void FinalizeInternalPlugins() {
  PluginCore_ImageEffects_Finalize();
  PluginCore_ListDirInHtml_Finalize();
  PluginCore_ListPaths_Finalize();
}
