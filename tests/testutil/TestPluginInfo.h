#pragma once

// The information record of a plug-in written for a test: its identity and the path kinds it
// takes; every other text is empty. The record points at the given texts, which must outlive it.

#include <brindle/plugin.h>

inline TPluginInfo TestPluginInfo(const char16_t* AStrID, const char16_t* AName,
                                  uint32_t ACanWorkCategory, const char16_t* ASuggestedExts = u"",
                                  const char16_t* ADesc = u"") {
  return TPluginInfo{.StrID = AStrID,
                     .Author = u"",
                     .CopyRight = u"",
                     .PluginName = AName,
                     .PluginDesc = ADesc,
                     .HasCompany = u"",
                     .HasEmail = u"",
                     .HasUrl = u"",
                     .CanLaunchFilesSep = u"",
                     .CanLaunchFilesList = u"",
                     .CanMultiThreadWork = 0,
                     .PluginLoadingScheme = plsCanDynamicAsNeeded,
                     .HasLogo = nullptr,
                     .SuggestedExts = ASuggestedExts,
                     .PluginVersion = u"1.0",
                     .InterfaceVersion = BRINDLE_PLUGIN_INTERFACE_VERSION,
                     .PluginCategory = pcMiscellaneous,
                     .CanWorkCategory = ACanWorkCategory,
                     .ReleaseState = rsStable};
}
