// Registering and releasing the built-in plug-ins. Main thread, at start-up and at the end.

#include "plugins/common/InternalPlugins.h"

#include "plugins/DeleteFiles/DeleteFiles.h"
#include "plugins/FtpUploader/FtpUploader.h"
#include "plugins/ImageEffects/ImageEffects.h"
#include "plugins/ListDirInHtml/ListDirInHtml.h"
#include "plugins/ListPaths/ListPaths.h"
#include "plugins/NoOp/NoOp.h"
#include "plugins/PathNameFixer/PathNameFixer.h"
#include "plugins/RunOther/RunOther.h"
#include "plugins/SendEmail/SendEmail.h"
#include "plugins/TextReplacer/TextReplacer.h"
#include "plugins/WebPageOptimizer/WebPageOptimizer.h"
#include "plugins/ZipCompress/ZipCompress.h"

namespace {

// One built-in's start-up and end calls; finalize is null where its module keeps nothing.
struct TInternalPluginEntry {
  void (*initialize)();
  void (*finalize)();
};

// The built-ins in registry order, which is also the order they are finalized in.
constexpr TInternalPluginEntry kInternalPlugins[] = {
    {PluginCore_DeleteFiles_Initialize, nullptr},
    {PluginCore_FtpUploader_Initialize, PluginCore_FtpUploader_Finalize},
    {PluginCore_ImageEffects_Initialize, PluginCore_ImageEffects_Finalize},
    {PluginCore_ListDirInHtml_Initialize, PluginCore_ListDirInHtml_Finalize},
    {PluginCore_ListPaths_Initialize, PluginCore_ListPaths_Finalize},
    {PluginCore_NoOp_Initialize, nullptr},
    {PluginCore_PathNameFixer_Initialize, PluginCore_PathNameFixer_Finalize},
    {PluginCore_RunOther_Initialize, PluginCore_RunOther_Finalize},
    {PluginCore_SendEmail_Initialize, PluginCore_SendEmail_Finalize},
    {PluginCore_TextReplacer_Initialize, PluginCore_TextReplacer_Finalize},
    {PluginCore_WebPageOptimizer_Initialize, PluginCore_WebPageOptimizer_Finalize},
    {PluginCore_ZipCompress_Initialize, nullptr},
};

}  // namespace

void RegisterInternalPlugins() {
  for (const TInternalPluginEntry& entry : kInternalPlugins) entry.initialize();
}

void FinalizeInternalPlugins() {
  for (const TInternalPluginEntry& entry : kInternalPlugins)
    if (entry.finalize) entry.finalize();
}
