#pragma once

// TPictureWork: what the picture built-ins do with pixels. It needs the graphics library, so the
// program keeps it in a module of its own that it opens at the first call: a run that touches
// no picture never maps the graphics libraries. Any thread; the table outlives every caller.

#include <QSize>
#include <QString>
#include <functional>

class TkqSealedFolder;

// The settings of the image built-in's resized copies (its "GalleryOptions").
struct TPictureCopySettings {
  bool Make = false;
  QString Ext;
  int Width = -1;
  int Height = -1;
  QString NamePrepend = QStringLiteral("thumb-");
  int Quality = 100;
  bool IgnoreIfExists = false;
};

struct TPictureWork {
  // Replaces the bitmap APath of AFolder by its greyed "disabled" look (beside the original with
  // ACombineGlyphs), through a temporary file. The error text, empty when it worked; a path the
  // folder refuses gives the refusal; a bitmap that cannot be decoded raises. One call at a
  // time: the calls share an image list until ReleaseImageList. It may wait for picture memory,
  // so its caller never holds picture memory when it calls.
  QString (*ConvertToDisabledLook)(const TkqSealedFolder& AFolder, const QString& APath,
                                   bool ACombineGlyphs);
  // Frees the image list the disabled looks share.
  void (*ReleaseImageList)();
  // Writes the resized copy of the picture APath as ASettings say; whether it wrote one (not for
  // a file of no picture format, nor where IgnoreIfExists keeps a copy); raises with the text to
  // report. Any number of calls at once. Each call holds the picture memory its work takes (one
  // budget for all callers) and waits for it; a stop of the batch ends the wait.
  bool (*MakePictureCopy)(const TkqSealedFolder& AFolder, const QString& APath,
                          const TPictureCopySettings& ASettings);
  // The width and height in the headers of the picture APath (ImageFileSize of
  // plugins/pictures/ImageFiles.h).
  QSize (*ImageFileSize)(const TkqSealedFolder& AFolder, const QString& APath);
};

// The pictures module in the program folder and the name of its entry, which returns its table.
inline constexpr char kPicturesModuleFile[] = "brindle-pictures.so";
inline constexpr char kPicturesModuleEntry[] = "BrindlePictureWork";

// Where the picture work comes from: the program opens its module, the tests link it.
using TPictureWorkSource = std::function<const TPictureWork&()>;

// Installs the source that PictureWork asks at its first call (at start-up, before any batch).
void SetPictureWorkSource(TPictureWorkSource ASource);
// The picture work, from the source at the first call; what the source raises goes to the
// caller, and the next call asks again. Raises EkqOperationNotPossible without a source.
const TPictureWork& PictureWork();
// The picture work when a call has had it already, else nullptr: nothing is opened.
const TPictureWork* PictureWorkIfOpen();
