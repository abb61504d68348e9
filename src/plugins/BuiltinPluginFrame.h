#pragma once

// What the built-in plug-ins share: the common part of their information records, the error
// guard of their work on a path, and the appending of text to their output files.

#include <brindle/plugin.h>

#include <QString>

#include "batch/PluginHostCallbacks.h"
#include "rtl/Exception.h"

// What sets one built-in apart in its information record.
struct TBuiltinPluginFacts {
  const char16_t* StrID;  // "kestrune_" + PluginName
  const char16_t* PluginName;
  const char16_t* PluginDesc;
  const char16_t* PluginVersion;
  TPluginCategory PluginCategory = pcMiscellaneous;
  uint32_t CanWorkCategory = cwcFiles;
  uint32_t ReleaseState = rsStable;
  const char16_t* SuggestedExts = u"";
  const char16_t* CanLaunchFilesSep = u"";
  const char16_t* CanLaunchFilesList = u"";
  const char16_t* HasLogo = u"";
};

// The information record of a built-in: the maker's texts, no multi-threading claim and the
// dynamic loading scheme, with AFacts for the rest.
constexpr TPluginInfo BuiltinPluginInfo(const TBuiltinPluginFacts& AFacts) {
  return TPluginInfo{
      .StrID = AFacts.StrID,
      .Author = u"Kestrune Software",
      .CopyRight = u"Copyright (c) Kestrune Software",
      .PluginName = AFacts.PluginName,
      .PluginDesc = AFacts.PluginDesc,
      .HasCompany = u"Kestrune Software",
      .HasEmail = u"support@kestrune.example",
      .HasUrl = u"https://www.kestrune.example",
      .CanLaunchFilesSep = AFacts.CanLaunchFilesSep,
      .CanLaunchFilesList = AFacts.CanLaunchFilesList,
      .CanMultiThreadWork = 0,
      .PluginLoadingScheme = plsCanDynamicAsNeeded,
      .HasLogo = AFacts.HasLogo,
      .SuggestedExts = AFacts.SuggestedExts,
      .PluginVersion = AFacts.PluginVersion,
      .InterfaceVersion = BRINDLE_PLUGIN_INTERFACE_VERSION,
      .PluginCategory = AFacts.PluginCategory,
      .CanWorkCategory = AFacts.CanWorkCategory,
      .ReleaseState = AFacts.ReleaseState,
  };
}

// Runs AWork, a built-in's work on one path. An Exception it raises is reported through
// ExeHandleWorkPathErrorMsg with its message and an empty advice, and the batch goes on.
template <typename Work>
void GuardWorkPath(Work&& AWork) {
  try {
    AWork();
  } catch (const Exception& E) {
    ExeHandleWorkPathErrorMsg(E.Message(), QString());
  }
}

// The path a plug-in was handed.
inline QString WorkPathIn(const TPluginPassedReadInProps* AReadIn) {
  return QString::fromUtf16(AReadIn->WorkPathNameIn);
}

// Appends the UTF-16 little-endian units of AText (no signature) to the file, which is created
// when missing; an odd last byte of the file is dropped first. The file then holds what
// FileSurroundText(APath, "", AText) would write. False when anything failed.
bool FileAppendStrW(const QString& APath, const QString& AText);
