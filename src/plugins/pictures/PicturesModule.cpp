// The pictures module's table: the disabled look under its caller's lock with the image list it
// keeps between calls, the resized copies, the sizes in the headers. Each picture is decoded once
// the picture memory budget holds what its work takes.

#include "plugins/pictures/PicturesModule.h"

#include <QFileInfo>
#include <memory>

#include "batch/BatchEngine.h"
#include "foundation/SealedFolder.h"
#include "plugins/ImageEffects/ImageEffects.h"
#include "plugins/pictures/BmpCodec.h"
#include "plugins/pictures/GraphicsHelpers.h"
#include "plugins/pictures/ImageFiles.h"
#include "plugins/pictures/ImageList.h"
#include "plugins/pictures/ImageStretch.h"
#include "plugins/pictures/PictureMemoryBudget.h"
#include "rtl/SysUtils.h"

namespace {

// The disabled looks' image list, guarded by their caller's lock.
std::unique_ptr<TkqImageList> SharedImageList;

QString CouldNotWrite(const QString& APath) {
  return QStringLiteral("Could not write \"%1\".").arg(APath);
}

// Replaces APath by ABytes, a link there included; a new file gets ANewMode (-1: a new file's).
// Raises "Could not write" when that fails.
void SaveReplacing(const TkqSealedFolder& AFolder, const QString& APath, const QByteArray& ABytes,
                   int ANewMode = -1) {
  try {
    AFolder.WriteReplacing(APath, ABytes, true, nullptr, ANewMode);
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

QString ConvertToDisabledLook(const TkqSealedFolder& AFolder, const QString& APath,
                              bool ACombineGlyphs) {
  if (APath.sliced(APath.lastIndexOf(u'.') + 1) != u"bmp")
    return QStringLiteral("Only bitmaps \"bmp\" are supported for this operation.");
  const auto lookSize = [ACombineGlyphs](const QSize& ABitmap) {
    return ACombineGlyphs ? QSize(2 * ABitmap.width(), ABitmap.height()) : ABitmap;
  };
  TPictureMemoryBudget::TTicket memory;
  QImage bitmap;
  try {
    bitmap = ImageFileLoad(AFolder, APath, iffBmp, PictureMemoryGate(lookSize, memory));
  } catch (const EkqSealedPathError& E) {
    return E.Message();
  }
  try {
    const QImage copy = CreateDisabledLookBitmap(bitmap, SharedImageList, ACombineGlyphs, true);
    SaveReplacing(AFolder, APath, BmpEncode(copy));
  } catch (const Exception& E) {
    return E.Message();
  }
  return QString();
}

void ReleaseImageList() {
  SharedImageList.reset();
}

// The file of the copy ATarget of the picture at APath, in their formats; the picture memory
// this takes is held until it returns. Raises with the text to report.
QByteArray PictureCopyBytes(const TkqSealedFolder& AFolder, const QString& APath,
                            TImageFileFormat ASourceFormat, const QString& ATarget,
                            TImageFileFormat ATargetFormat, const TPictureCopySettings& ASettings) {
  const auto copySize = [&ASettings](const QSize& APicture) {
    return PictureCopySize(APicture, ASettings.Width, ASettings.Height);
  };
  TPictureMemoryBudget::TTicket memory;
  const QImage image =
      ImageFileLoad(AFolder, APath, ASourceFormat, PictureMemoryGate(copySize, memory));
  const QSize size = copySize(image.size());
  try {
    return ImageEncode(ImageStretchLanczos3(image, size.width(), size.height()), ATargetFormat,
                       ASettings.Quality);
  } catch (const Exception&) {
    throw EInvalidGraphic(CouldNotWrite(ATarget));
  }
}

bool MakePictureCopy(const TkqSealedFolder& AFolder, const QString& APath,
                     const TPictureCopySettings& ASettings) {
  const QString target = PictureCopyPath(APath, ASettings.NamePrepend, ASettings.Ext);
  if (ASettings.IgnoreIfExists && QFileInfo::exists(target)) return false;
  const TImageFileFormat sourceFormat = ImageFormatOfExt(ExtractFileExt(APath));
  if (sourceFormat == iffUnknown) return false;  // no picture format for this file
  const TImageFileFormat targetFormat = ImageFormatOfExt(ExtractFileExt(target));
  if (targetFormat == iffUnknown) throw EInvalidGraphic(CouldNotWrite(target));
  SaveReplacing(AFolder, target,
                PictureCopyBytes(AFolder, APath, sourceFormat, target, targetFormat, ASettings),
                AFolder.ModeMadeFrom(APath));
  return true;
}

}  // namespace

const TPictureWork* BrindlePictureWork() {
  static const TPictureWork work{ConvertToDisabledLook, ReleaseImageList, MakePictureCopy,
                                 ImageFileSize};
  return &work;
}

void UseLinkedPictureWork() {
  SetPictureWorkSource([]() -> const TPictureWork& { return *BrindlePictureWork(); });
}
