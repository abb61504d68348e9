#pragma once

// What the fuzz targets share: the input as text, and the program-wide state a project needs
// (folders in a temporary folder, path macros, two discovered built-in plug-ins, a translation
// store), set up once per process.

#include <brindle/plugin.h>

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "batch/PluginInternal.h"

inline QByteArray FuzzBytes(const uint8_t* AData, size_t ASize) {
  return QByteArray(reinterpret_cast<const char*>(AData), qsizetype(ASize));
}

// The input as text: strict UTF-8, else the system code page.
QString FuzzText(const uint8_t* AData, size_t ASize);

// A built-in with the StrID "ab" (files only, no property) or "lister" (files and folders, one
// property of each kind with a batch data conversion: "Options", "Edit", "Choice", "Grid" and
// "Settings").
class TFuzzPlugin : public TPluginInternal {
 public:
  explicit TFuzzPlugin(bool ALister) : FLister(ALister) {}
  const TPluginInfo* PluginReturnInfo() override;
  void PluginSetupInit() override;

 private:
  bool FLister;
};

class TkqlgLanguageController;

// Sets the program-wide state up on the first call; the translation store.
TkqlgLanguageController& FuzzProgramState();
