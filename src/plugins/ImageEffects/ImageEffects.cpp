// The ImageEffects built-in: its settings as module state, the disabled look under the module
// lock with the shared image list, and the resized copies. Each picture is decoded once the
// picture memory budget holds what its work takes; a worker may wait for that memory while it
// holds the module lock (the disabled look), so it never takes the module lock while it holds
// picture memory.

#include "plugins/ImageEffects/ImageEffects.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "batch/BatchEngine.h"
#include "controls/model/GraphicsHelpers.h"
#include "controls/model/ImageList.h"
#include "controls/model/ImageStretch.h"
#include "foundation/IniHelpers.h"
#include "foundation/SealedFolder.h"
#include "plugins/common/BuiltinPluginFrame.h"
#include "plugins/pictures/BmpCodec.h"
#include "plugins/pictures/ImageFiles.h"
#include "plugins/pictures/PictureMemoryBudget.h"
#include "rtl/IniFile.h"
#include "rtl/SysUtils.h"

namespace {

constexpr TPluginInfo kInfo = BuiltinPluginInfo({
    .StrID = u"kestrune_ImageEffects",
    .PluginName = u"ImageEffects",
    .PluginDesc = u"Can perform certain operations and effects on images. (including generating "
                  u"thumbnails)",
    .PluginVersion = u"1.03",
    .PluginCategory = pcMediaHandling,
    .SuggestedExts = u".bmp,.jpg,.gif,.pcx,.png",
});

const QString kSimpleEffects = QStringLiteral("SimpleEffects");
const QString kAdvancedFeatures = QStringLiteral("AdvancedFeatures");
const QString kConvertToDisabled = QStringLiteral("CONVERT_TO_DISABLED");
const QString kCombineEffectsGlyphs = QStringLiteral("COMBINE_EFFECTS_GLYPHS");
const QString kGalleryOptions = QStringLiteral("GalleryOptions");
const QString kDefaultPrefix = QStringLiteral("thumb-");

// The settings keep their last values between runs; the workers only read them.
bool ConvertToDisabled = false;
bool CombineEffectsGlyphs = false;
struct TPictureSettings {
  bool Make = false;
  QString Ext;
  int Width = -1;
  int Height = -1;
  QString NamePrepend = kDefaultPrefix;
  int Quality = 100;
  bool IgnoreIfExists = false;
} Pictures;
// Of the run: the module lock, and what it guards: the shared image list of the disabled look
// and the copies handed to the host.
std::unique_ptr<std::mutex> ModuleLock;
std::unique_ptr<TkqImageList> SharedImageList;
QSet<QString> HandedOn;

QString CouldNotWrite(const QString& APath) {
  return QStringLiteral("Could not write \"%1\".").arg(APath);
}

// Replaces APath by ABytes, a link there included; raises "Could not write" when that fails.
void SaveReplacing(const TkqSealedFolder& AFolder, const QString& APath, const QByteArray& ABytes) {
  try {
    AFolder.WriteReplacing(APath, ABytes, true);
  } catch (const Exception&) {
    throw EInvalidGraphic(CouldNotWrite(APath));
  }
}

// A gate that takes the picture memory for the work on a picture, AMade giving the size of what
// is made of it; AMemory holds that memory afterwards. A stop of the batch ends the wait.
TImageSizeGate PictureMemoryGate(const std::function<QSize(const QSize&)>& AMade,
                                 TPictureMemoryBudget::TTicket& AMemory) {
  return [AMade, &AMemory](const QSize& ASize) {
    AMemory =
        PictureMemoryBudget().Take(PictureWorkBytes(ASize, AMade(ASize)), IsBatchEngineTerminated);
  };
}

QSize DisabledLookSize(const QSize& ABitmap) {
  return CombineEffectsGlyphs ? QSize(2 * ABitmap.width(), ABitmap.height()) : ABitmap;
}

QSize CopySize(const QSize& APicture) {
  return PictureCopySize(APicture, Pictures.Width, Pictures.Height);
}

// Replaces the bitmap by its disabled look; the error text, empty when it worked. A path the
// folder refuses gives the refusal; a bitmap that cannot be decoded raises.
QString ConvertToDisabledLook(const TkqSealedFolder& AFolder, const QString& APath) {
  std::lock_guard guard(*ModuleLock);
  if (APath.sliced(APath.lastIndexOf(u'.') + 1) != u"bmp")
    return QStringLiteral("Only bitmaps \"bmp\" are supported for this operation.");
  TPictureMemoryBudget::TTicket memory;
  QImage bitmap;
  try {
    bitmap = ImageFileLoad(AFolder, APath, iffBmp, PictureMemoryGate(DisabledLookSize, memory));
  } catch (const EkqSealedPathError& E) {
    return E.Message();
  }
  try {
    const QImage copy =
        CreateDisabledLookBitmap(bitmap, SharedImageList, CombineEffectsGlyphs, true);
    SaveReplacing(AFolder, APath, BmpEncode(copy));
  } catch (const Exception& E) {
    return E.Message();
  }
  return QString();
}

// Whether APath is a regular file (not a link to one), and so a path of the batch already.
bool IsBatchFile(const QString& APath) {
  const QFileInfo info(APath);
  return info.isFile() && !info.isSymLink();
}

// Hands ATarget, a copy just written, to the host for the later combinations, once a run.
void HandOn(const QString& ATarget) {
  {
    std::lock_guard guard(*ModuleLock);
    if (HandedOn.contains(ATarget)) return;
    HandedOn.insert(ATarget);
  }
  ExeRequestAddPathToBatch(ATarget);
}

// The file of the copy ATarget of the picture at APath, in their formats; the picture memory
// this takes is held until it returns. Raises with the text to report.
QByteArray PictureCopyBytes(const TkqSealedFolder& AFolder, const QString& APath,
                            TImageFileFormat ASourceFormat, const QString& ATarget,
                            TImageFileFormat ATargetFormat) {
  TPictureMemoryBudget::TTicket memory;
  const QImage image =
      ImageFileLoad(AFolder, APath, ASourceFormat, PictureMemoryGate(CopySize, memory));
  const QSize size = CopySize(image.size());
  try {
    return ImageEncode(ImageStretchLanczos3(image, size.width(), size.height()), ATargetFormat,
                       Pictures.Quality);
  } catch (const Exception&) {
    throw EInvalidGraphic(CouldNotWrite(ATarget));
  }
}

// Writes the resized copy of the image at APath and hands a new one to the host; raises with the
// text to report.
void MakePictureCopy(const TkqSealedFolder& AFolder, const QString& APath) {
  const QString target = PictureCopyPath(APath, Pictures.NamePrepend, Pictures.Ext);
  if (Pictures.IgnoreIfExists && QFileInfo::exists(target)) return;
  const bool inBatch = target == APath || IsBatchFile(target);
  const TImageFileFormat sourceFormat = ImageFormatOfExt(ExtractFileExt(APath));
  if (sourceFormat == iffUnknown) return;  // no picture format for this file
  const TImageFileFormat targetFormat = ImageFormatOfExt(ExtractFileExt(target));
  if (targetFormat == iffUnknown) throw EInvalidGraphic(CouldNotWrite(target));
  SaveReplacing(AFolder, target,
                PictureCopyBytes(AFolder, APath, sourceFormat, target, targetFormat));
  if (!inBatch) HandOn(target);
}

}  // namespace

const TPluginInfo* TPluginInternal_ImageEffects::PluginReturnInfo() {
  return &kInfo;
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
  ModuleLock = std::make_unique<std::mutex>();
  HandedOn.clear();
}

void TPluginInternal_ImageEffects::PluginSetupWorkEnd() {
  SharedImageList.reset();
  HandedOn.clear();
  ModuleLock.reset();
}

void TPluginInternal_ImageEffects::PluginSetPropChoiceValueCount(const QString& PropName, int) {
  if (PropName != kSimpleEffects) return;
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
  const TMemIniFile ini(FullFilePathName);
  const auto text = [&](const QString& AKey, const QString& ADefault) {
    return Trim(ini.ReadString(kGalleryOptions, AKey, ADefault));
  };
  Pictures.Make = IniReadBool(ini, kGalleryOptions, QStringLiteral("PicturesMake"), false);
  Pictures.Ext = text(QStringLiteral("PicturesExt"), QString());
  Pictures.Width =
      std::max(-1, ini.ReadInteger(kGalleryOptions, QStringLiteral("PicturesWidth"), -1));
  Pictures.Height =
      std::max(-1, ini.ReadInteger(kGalleryOptions, QStringLiteral("PicturesHeight"), -1));
  Pictures.NamePrepend = text(QStringLiteral("PicturesNamePrepend"), kDefaultPrefix);
  Pictures.Quality =
      std::clamp(ini.ReadInteger(kGalleryOptions, QStringLiteral("PicturesQuality"), 100), 1, 100);
  Pictures.IgnoreIfExists =
      IniReadBool(ini, kGalleryOptions, QStringLiteral("PicturesIgnoreIfExists"), false);
}

void TPluginInternal_ImageEffects::PluginWorkPath(
    const TPluginPassedReadInProps* PluginPassedReadInProps, TPluginPassedWriteOutProps*) {
  const QString path = WorkPathIn(PluginPassedReadInProps);
  const std::shared_ptr<const TkqSealedFolder> root = PluginExeRootBatchFolder();
  if (ConvertToDisabled) {
    const QString error = ConvertToDisabledLook(*root, path);
    if (!error.isEmpty()) {
      ExeHandleWorkPathErrorMsg(error, QString());
      return;
    }
  }
  if (Pictures.Make) GuardWorkPath([&] { MakePictureCopy(*root, path); });
}

QSize PictureCopySize(const QSize& AImage, int AWidth, int AHeight) {
  const auto scaled = [](int ASide, int ASet, int AOther) {
    return int(std::nearbyint(double(ASide) * ASet / AOther));
  };
  QSize size(AWidth, AHeight);
  if (AWidth < 0 && AHeight < 0)
    size = AImage;
  else if (AWidth < 0)
    size.setWidth(scaled(AImage.width(), AHeight, AImage.height()));
  else if (AHeight < 0)
    size.setHeight(scaled(AImage.height(), AWidth, AImage.width()));
  return size.expandedTo(QSize(1, 1));
}

QString PictureCopyPath(const QString& APath, const QString& APrefix, const QString& AExt) {
  const QString name = ExtractFileName(APath);
  const QString target = APrefix.isEmpty() || name.startsWith(APrefix)
                             ? APath
                             : ExtractFilePath(APath) + APrefix + name;
  return AExt.isEmpty() ? target : ChangeFileExt(target, AExt);
}

void PluginCore_ImageEffects_Initialize() {
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_ImageEffects>,
                              QString::fromUtf16(kInfo.PluginName));
}

void PluginCore_ImageEffects_Finalize() {
  Pictures = TPictureSettings();
  ConvertToDisabled = false;
  CombineEffectsGlyphs = false;
}
