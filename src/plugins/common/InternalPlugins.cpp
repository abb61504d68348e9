// Registering and releasing the built-in plug-ins. Main thread, at start-up and at the end.

#include "plugins/InternalPlugins.h"

#include "plugins/DeleteFiles.h"
#include "plugins/FtpUploader.h"
#include "plugins/ImageEffects.h"
#include "plugins/ListDirInHtml.h"
#include "plugins/ListPaths.h"
#include "plugins/NoOp.h"
#include "plugins/PathNameFixer.h"
#include "plugins/RunOther.h"
#include "plugins/SendEmail.h"
#include "plugins/TextReplacer.h"
#include "plugins/WebPageOptimizer.h"
#include "plugins/ZipCompress.h"

void RegisterInternalPlugins() {
  PluginCore_DeleteFiles_Initialize();
  PluginCore_FtpUploader_Initialize();
  PluginCore_ImageEffects_Initialize();
  PluginCore_ListDirInHtml_Initialize();
  PluginCore_ListPaths_Initialize();
  PluginCore_NoOp_Initialize();
  PluginCore_PathNameFixer_Initialize();
  PluginCore_RunOther_Initialize();
  PluginCore_SendEmail_Initialize();
  PluginCore_TextReplacer_Initialize();
  PluginCore_WebPageOptimizer_Initialize();
  PluginCore_ZipCompress_Initialize();
}

void FinalizeInternalPlugins() {
  PluginCore_FtpUploader_Finalize();
  PluginCore_ImageEffects_Finalize();
  PluginCore_ListDirInHtml_Finalize();
  PluginCore_ListPaths_Finalize();
  PluginCore_PathNameFixer_Finalize();
  PluginCore_RunOther_Finalize();
  PluginCore_SendEmail_Finalize();
  PluginCore_TextReplacer_Finalize();
  PluginCore_WebPageOptimizer_Finalize();
}
