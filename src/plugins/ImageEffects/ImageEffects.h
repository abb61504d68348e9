#pragma once

// TPluginInternal_ImageEffects, the built-in that greys bitmaps and writes resized copies of
// images. Its settings are module state, set in the engine's thread before a run; its workers
// grey bitmaps one at a time under the module lock and resize without it.

#include <QSize>

#include "batch/PluginInternal.h"

// "ImageEffects": for each image file it is handed, optionally turns a bitmap into its greyed
// "disabled" look (alone, or beside the original for button glyphs), then optionally writes a
// resized copy (a thumbnail, or a recompressed or converted copy) next to it.
//
// Settings (module state, pushed by the host before each run): the multiple choice
// "SimpleEffects" with CONVERT_TO_DISABLED and COMBINE_EFFECTS_GLYPHS, and the settings file
// "AdvancedFeatures" (section "GalleryOptions": PicturesMake, PicturesExt, PicturesWidth,
// PicturesHeight, PicturesNamePrepend, PicturesQuality, PicturesIgnoreIfExists).
class TPluginInternal_ImageEffects : public TPluginInternal {
 public:
  QString ClassName() const override { return QStringLiteral("TPluginInternal_ImageEffects"); }
  const TPluginInfo* PluginReturnInfo() override;
  void PluginSetupInit() override;
  void PluginSetupPreEdit() override;
  // Creates the module lock; the shared image list is made on first use.
  void PluginSetupWorkStart() override;
  // Frees the shared image list and the lock.
  void PluginSetupWorkEnd() override;
  // The disabled look (a bitmap is replaced by its greyed copy through a temporary file, so a
  // failed save leaves it as it was), then the resized copy, written the same way; a copy that
  // is new to the batch is handed to the host, so the later combinations get it. A failure is
  // reported and no file is left half written. A bitmap that cannot be loaded for the disabled
  // look raises to the worker.
  void PluginWorkPath(const TPluginPassedReadInProps* PluginPassedReadInProps,
                      TPluginPassedWriteOutProps* PluginPassedWriteOutProps) override;
  void PluginSetPropChoiceValueCount(const QString& PropName, int PropValueCount) override;
  void PluginSetPropChoiceValue(const QString& PropName, const QString& ChoiceID) override;
  void PluginSetPropFileValue(const QString& PropName, const QString& FullFilePathName) override;
};

// Registers the plug-in in InternalPluginTypes.
void PluginCore_ImageEffects_Initialize();
// Releases the module's settings.
void PluginCore_ImageEffects_Finalize();

// The size of the copy of an AImage-sized image for the settings AWidth and AHeight (-1: not
// set): both unset keep the size, one unset follows the aspect ratio (rounded, halves to even),
// both set give that size. Neither side is below 1.
QSize PictureCopySize(const QSize& AImage, int AWidth, int AHeight);

// The copy's path for APath: the folder + APrefix + the name, unless the prefix is empty or the
// name already begins with it (case-sensitive), which makes the file its own target; with AExt
// not empty the extension becomes AExt.
QString PictureCopyPath(const QString& APath, const QString& APrefix, const QString& AExt);
