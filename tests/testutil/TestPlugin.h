// What plug-ins written for tests share, in C and C++: their information record, and a mode read
// from the environment. No state of its own.
#pragma once

#include <brindle/plugin.h>
#include <stdlib.h>
#include <string.h>

// The information record of a test plug-in: its identity, the path kinds it takes, its suggested
// extensions and description. The record points at the given texts, which must outlive it.
static inline TPluginInfo TestPluginInfo(const char16_t* AStrID, const char16_t* AName,
                                         uint32_t ACanWorkCategory, const char16_t* ASuggestedExts,
                                         const char16_t* ADesc) {
  const TPluginInfo info = {
      .StrID = AStrID,
      .Author = u"Brindle developers",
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
      .HasLogo = u"",
      .SuggestedExts = ASuggestedExts,
      .PluginVersion = u"1.0",
      .InterfaceVersion = BRINDLE_PLUGIN_INTERFACE_VERSION,
      .PluginCategory = pcMiscellaneous,
      .CanWorkCategory = ACanWorkCategory,
      .ReleaseState = rsStable,
  };
  return info;
}

// Whether the environment variable AVariable is set to AMode.
static inline int TestPluginEnvIs(const char* AVariable, const char* AMode) {
  const char* value = getenv(AVariable);
  return value != NULL && strcmp(value, AMode) == 0;
}
