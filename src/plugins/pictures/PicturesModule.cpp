// The pictures module's table: the disabled look under its caller's lock with the image list it
// keeps between calls, the resized copies, the sizes in the headers.

#include "plugins/pictures/PicturesModule.h"

#include <QFileInfo>
#include <memory>

#include "foundation/SealedFolder.h"
#include "plugins/ImageEffects/ImageEffects.h"
#include "plugins/pictures/BmpCodec.h"
#include "plugins/pictures/GraphicsHelpers.h"
#include "plugins/pictures/ImageFiles.h"
#include "plugins/pictures/ImageList.h"
#include "plugins/pictures/ImageStretch.h"
#include "rtl/SysUtils.h"

namespace {

// The disabled looks' image list, guarded by their caller's lock.
std::unique_ptr<TkqImageList> SharedImageList;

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

QString ConvertToDisabledLook(const TkqSealedFolder& AFolder, const QString& APath,
                              bool ACombineGlyphs) {
  if (APath.sliced(APath.lastIndexOf(u'.') + 1) != u"bmp")
    return QStringLiteral("Only bitmaps \"bmp\" are supported for this operation.");
  QImage bitmap;
  try {
    bitmap = ImageFileLoad(AFolder, APath, iffBmp);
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

void MakePictureCopy(const TkqSealedFolder& AFolder, const QString& APath,
                     const TPictureCopySettings& ASettings) {
  const QString target = PictureCopyPath(APath, ASettings.NamePrepend, ASettings.Ext);
  if (ASettings.IgnoreIfExists && QFileInfo::exists(target)) return;
  const TImageFileFormat sourceFormat = ImageFormatOfExt(ExtractFileExt(APath));
  if (sourceFormat == iffUnknown) return;  // no picture format for this file
  const TImageFileFormat targetFormat = ImageFormatOfExt(ExtractFileExt(target));
  if (targetFormat == iffUnknown) throw EInvalidGraphic(CouldNotWrite(target));
  const QImage image = ImageFileLoad(AFolder, APath, sourceFormat);
  const QSize size = PictureCopySize(image.size(), ASettings.Width, ASettings.Height);
  QByteArray bytes;
  try {
    bytes = ImageEncode(ImageStretchLanczos3(image, size.width(), size.height()), targetFormat,
                        ASettings.Quality);
  } catch (const Exception&) {
    throw EInvalidGraphic(CouldNotWrite(target));
  }
  SaveReplacing(AFolder, target, bytes);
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
