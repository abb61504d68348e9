// The ImageEffects built-in: its settings as module state, the disabled look (under the module
// lock) and the resized copies handed to the picture work, and the new copies handed to the host.

#include "plugins/ImageEffects/ImageEffects.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "batch/PluginHostCallbacks.h"
#include "foundation/IniHelpers.h"
#include "foundation/SealedFolder.h"
#include "plugins/common/BuiltinPluginFrame.h"
#include "plugins/common/PictureWork.h"
#include "rtl/IniFile.h"
#include "rtl/SysUtils.h"

namespace {

// The description the host shows; PluginReturnInfo hands out its address, and as a namespace-scope
// constant it lives for the whole program.
constexpr TPluginInfo kImageEffectsInfo = BuiltinPluginInfo({
    .StrID = u"kestrune_ImageEffects",
    .PluginName = u"ImageEffects",
    .PluginDesc = u"Can perform certain operations and effects on images. (including generating "
                  u"thumbnails)",
    .PluginVersion = u"1.03",
    .PluginCategory = pcMediaHandling,
    .SuggestedExts = u".bmp,.jpg,.gif,.pcx,.png",
});

// The property and choice IDs used both by the set-up calls and by the setters below; a setter
// called with any other property name returns without change.
const QString kSimpleEffects = QStringLiteral("SimpleEffects");
const QString kAdvancedFeatures = QStringLiteral("AdvancedFeatures");
const QString kConvertToDisabled = QStringLiteral("CONVERT_TO_DISABLED");
const QString kCombineEffectsGlyphs = QStringLiteral("COMBINE_EFFECTS_GLYPHS");
const QString kGalleryOptions = QStringLiteral("GalleryOptions");

// The settings keep their last values between runs; the workers only read them.
bool ConvertToDisabled = false;
bool CombineEffectsGlyphs = false;
// Filled only from the AdvancedFeatures file; PluginCore_ImageEffects_Finalize puts back the
// defaults of TPictureCopySettings.
TPictureCopySettings Pictures;
// Of the run: the module lock, and what it guards: the disabled looks, which share an image
// list, and the copies handed to the host.
std::unique_ptr<std::mutex> ModuleLock;
QSet<QString> HandedOn;

// Whether APath is a regular file (not a link to one), and so a path of the batch already.
bool IsBatchFile(const QString& APath) {
  const QFileInfo info(APath);
  return info.isFile() && !info.isSymLink();
}

// Hands ATarget, a copy just written, to the host for the later combinations, once a run.
void HandOn(const QString& ATarget) {
  {
    std::lock_guard guard(*ModuleLock);
    // The test and the insert happen under one lock, so two workers writing the same copy hand it
    // on once; the host call itself runs after the lock is released.
    if (HandedOn.contains(ATarget)) return;
    HandedOn.insert(ATarget);
  }
  ExeRequestAddPathToBatch(ATarget);
}

// Writes the resized copy of APath and hands it on when it is new to the batch.
void MakePictureCopy(const TkqSealedFolder& ARoot, const QString& APath) {
  // The target equals APath when the prefix is empty or the name already starts with it, and no
  // new extension is set; the file is then its own copy.
  const QString target = PictureCopyPath(APath, Pictures.NamePrepend, Pictures.Ext);
  // Tested before the copy is written, because afterwards the target would always exist and
  // nothing would be handed on; a copy that already existed is not added again.
  const bool inBatch = target == APath || IsBatchFile(target);
  // Only a copy that MakePictureCopy reports as written is handed on.
  if (PictureWork().MakePictureCopy(ARoot, APath, Pictures) && !inBatch) HandOn(target);
}

}  // namespace

const TPluginInfo* TPluginInternal_ImageEffects::PluginReturnInfo() {
  return &kImageEffectsInfo;
}

void TPluginInternal_ImageEffects::PluginSetupInit() {
  ExeMakePropName(kSimpleEffects, QStringLiteral("Simple Effects"), vtpChoiceMultiple, 0, QString(),
                  QString());
  ExeMakePropName(kAdvancedFeatures, QStringLiteral("Advanced Features"), vptFile, 0,
                  QStringLiteral("Compress, resize, and create thumbnails of images"), QString());
}

void TPluginInternal_ImageEffects::PluginSetupPreEdit() {
  ExeSetPropChoiceValueCount(kSimpleEffects, 2);
  ExeAddPropChoiceValue(kSimpleEffects, kConvertToDisabled,
                        QStringLiteral("Convert images to a \"disabled\" look"), 0);
  ExeAddPropChoiceValue(kSimpleEffects, kCombineEffectsGlyphs,
                        QStringLiteral("Combine effects \"side-by-side\" with original for "
                                       "creating glyphs"),
                        0);
  ExeSetPropDefaultFileValue(kAdvancedFeatures, QStringLiteral("dao.ini"), pffIni);
}

void TPluginInternal_ImageEffects::PluginSetupWorkStart() {
  // A fresh lock for each run; PluginWorkPath and HandOn lock it, so they rely on this call coming
  // before any work and on WorkEnd coming after.
  ModuleLock = std::make_unique<std::mutex>();
}

void TPluginInternal_ImageEffects::PluginSetupWorkEnd() {
  // The image list is released only when the picture work was opened during the run.
  if (const TPictureWork* work = PictureWorkIfOpen()) work->ReleaseImageList();
  // Cleared so that the next run hands its copies on again.
  HandedOn.clear();
  ModuleLock.reset();
}

void TPluginInternal_ImageEffects::PluginSetPropChoiceValueCount(const QString& PropName, int) {
  if (PropName != kSimpleEffects) return;
  // The count call comes before the ticked choices, so both flags start false and only the choices
  // sent after it turn them on.
  ConvertToDisabled = false;
  CombineEffectsGlyphs = false;
}

void TPluginInternal_ImageEffects::PluginSetPropChoiceValue(const QString& PropName,
                                                            const QString& ChoiceID) {
  if (PropName != kSimpleEffects) return;
  if (ChoiceID == kConvertToDisabled)
    ConvertToDisabled = true;
  else if (ChoiceID == kCombineEffectsGlyphs)
    CombineEffectsGlyphs = true;
}

void TPluginInternal_ImageEffects::PluginSetPropFileValue(const QString& PropName,
                                                          const QString& FullFilePathName) {
  if (PropName != kAdvancedFeatures) return;
  // A key that is absent takes the default written beside it, so with no PicturesMake key no
  // copies are made.
  const TMemIniFile ini(FullFilePathName);
  const auto text = [&](const QString& AKey, const QString& ADefault) {
    return Trim(ini.ReadString(kGalleryOptions, AKey, ADefault));
  };
  Pictures.Make = IniReadBool(ini, kGalleryOptions, QStringLiteral("PicturesMake"), false);
  Pictures.Ext = text(QStringLiteral("PicturesExt"), QString());
  // A width below -1 becomes -1, the not-set value of PictureCopySize; 0 passes through and is
  // raised to 1 there.
  Pictures.Width =
      std::max(-1, ini.ReadInteger(kGalleryOptions, QStringLiteral("PicturesWidth"), -1));
  Pictures.Height =
      std::max(-1, ini.ReadInteger(kGalleryOptions, QStringLiteral("PicturesHeight"), -1));
  Pictures.NamePrepend =
      text(QStringLiteral("PicturesNamePrepend"), TPictureCopySettings().NamePrepend);
  // Quality is held in 1..100: 0 gives 1, 150 gives 100.
  Pictures.Quality =
      std::clamp(ini.ReadInteger(kGalleryOptions, QStringLiteral("PicturesQuality"), 100), 1, 100);
  Pictures.IgnoreIfExists =
      IniReadBool(ini, kGalleryOptions, QStringLiteral("PicturesIgnoreIfExists"), false);
}

void TPluginInternal_ImageEffects::PluginWorkPath(
    const TPluginPassedReadInProps* PluginPassedReadInProps, TPluginPassedWriteOutProps*) {
  const QString path = WorkPathIn(PluginPassedReadInProps);
  const std::shared_ptr<const TkqSealedFolder> root = PluginExeRootBatchFolder();
  // Greying runs under the module lock because the disabled looks share one image list; a reported
  // failure ends the work on this file, so no resized copy is made from it.
  if (ConvertToDisabled) {
    const std::lock_guard guard(*ModuleLock);
    const QString error = PictureWork().ConvertToDisabledLook(*root, path, CombineEffectsGlyphs);
    if (!error.isEmpty()) {
      ExeHandleWorkPathErrorMsg(error, QString());
      return;
    }
  }
  // The copy is made outside the lock, from the file as it stands after the greying above.
  if (Pictures.Make) GuardWorkPath([&] { MakePictureCopy(*root, path); });
}

QSize PictureCopySize(const QSize& AImage, int AWidth, int AHeight) {
  const auto scaled = [](int ASide, int ASet, int AOther) {
    // The unset side follows the ratio of the set one: a 640x480 image with height 100 gives
    // 640*100/480 = 133.3, so width 133.
    return int(std::nearbyint(double(ASide) * ASet / AOther));
  };
  QSize size(AWidth, AHeight);
  if (AWidth < 0 && AHeight < 0)
    size = AImage;
  else if (AWidth < 0)
    size.setWidth(scaled(AImage.width(), AHeight, AImage.height()));
  else if (AHeight < 0)
    size.setHeight(scaled(AImage.height(), AWidth, AImage.width()));
  // A 1000x1 image with width 10 gives height 0.01, rounded to 0; expandedTo raises it to 1,
  // giving 10x1.
  return size.expandedTo(QSize(1, 1));
}

QString PictureCopyPath(const QString& APath, const QString& APrefix, const QString& AExt) {
  const QString name = ExtractFileName(APath);
  // With prefix "thumb-", "/a/pic.png" gives "/a/thumb-pic.png", while "/a/thumb-pic.png" is its
  // own target.
  const QString target = APrefix.isEmpty() || name.startsWith(APrefix)
                             ? APath
                             : ExtractFilePath(APath) + APrefix + name;
  // With an empty prefix and AExt set, the copy differs from APath only in its extension, so it is
  // a new file beside the original.
  return AExt.isEmpty() ? target : ChangeFileExt(target, AExt);
}

void PluginCore_ImageEffects_Initialize() {
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_ImageEffects>,
                              QString::fromUtf16(kImageEffectsInfo.PluginName));
}

void PluginCore_ImageEffects_Finalize() {
  // Puts back the starting state, so a later registration begins as the first one did.
  Pictures = TPictureCopySettings();
  ConvertToDisabled = false;
  CombineEffectsGlyphs = false;
}
