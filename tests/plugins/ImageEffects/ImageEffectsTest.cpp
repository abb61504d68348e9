// Tests of the ImageEffects built-in in real batches: greyed glyphs, resized copies and their
// formats and qualities, what is refused and reported, links never written through or read,
// failed saves that keep the original; and the copy's size and name rules. Fixture: BuiltinTest
// with the plug-in set up.

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <chrono>
#include <optional>
#include <thread>

#include "plugins/ImageEffects/ImageEffects.h"
#include "plugins/common/FakeHost.h"
#include "plugins/common/RefusedPaths.h"
#include "plugins/pictures/BmpCodec.h"
#include "plugins/pictures/ImageFiles.h"
#include "plugins/pictures/ImageList.h"
#include "plugins/pictures/ImageStretch.h"
#include "plugins/pictures/PictureMemoryBudget.h"
#include "rtl/SysUtils.h"
#include "testutil/CopyModes.h"
#include "testutil/FileSizeLimit.h"
#include "testutil/JpegTables.h"
#include "testutil/Pictures.h"

namespace {

// Pixels of this colour must come through the greying unchanged, while every other pixel of a
// glyph is expected to turn a light grey.
const QColor kBackground(0, 128, 128);

// An ASize x ASize glyph on a teal background (its bottom-left pixel) with a dark frame.
QImage Glyph(int ASize) {
  // The glyph is RGB888 with no alpha channel, so the background is a plain colour and not a
  // transparent pixel.
  QImage glyph(ASize, ASize, QImage::Format_RGB888);
  glyph.fill(kBackground);
  // The two lines run from 2 to ASize-3, which leaves at least two pixels of background on every
  // side, so the bottom-left pixel stays teal. For ASize 16 that is pixels 2 to 13 of row 2 and of
  // column 2.
  for (int i = 2; i < ASize - 2; ++i) {
    glyph.setPixelColor(i, 2, QColor(200, 30, 30));
    glyph.setPixelColor(2, i, QColor(30, 30, 200));
  }
  return glyph;
}

// BuiltinTest supplies the batch root, the log and the batch runners. SetUp looks up the built-in
// once, so every helper below can put it into settings and reports.
class ImageEffectsTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    // EffectsOn and Reported both use Effects, so it must be set before any test body runs.
    Effects = Builtin("ImageEffects");
  }

  // The plug-in on APattern with the effects and the "GalleryOptions" lines.
  TBatchCombinationSettings EffectsOn(const QString& APattern, const QStringList& AEffects,
                                      const QString& AOptions) const {
    // The effect list is stored as a 32-bit count followed by each name in S8 form, so the count
    // always matches the names that follow it; an empty list stores just a count of 0.
    QByteArray effects = Int32(int(AEffects.size()));
    for (const QString& effect : AEffects) effects += S8(effect.toLatin1());
    // AOptions continues the "[GalleryOptions]" section after its CRLF, so every line a caller
    // passes must end in CRLF as well.
    return {
        APattern,
        Effects,
        {{"SimpleEffects", effects}, {"AdvancedFeatures", U8("[GalleryOptions]\r\n" + AOptions)}}};
  }
  // Runs the plug-in on APattern with the effects and the "GalleryOptions" lines.
  void RunEffects(const QString& APattern, const QStringList& AEffects, const QString& AOptions,
                  int AWorkers = 1) {
    // An empty first list, unlike {"*.*"} in the hand-over test, gives the scripted plug-in
    // nothing to work on, so only this combination acts on files.
    TBatchSettings settings = Settings({}, AWorkers);
    settings.Combinations.append(EffectsOn(APattern, AEffects, AOptions));
    Run(settings);
  }

  void Save(const QString& ARelPath, const QImage& AImage, TImageFileFormat AFormat,
            int AQuality = 90) {
    // The source file is exactly what ImageEncode gives for AFormat and AQuality, so tests can
    // re-derive expected bytes from it.
    WriteBytes(Root + ARelPath, ImageEncode(AImage, AFormat, AQuality));
  }
  QImage Load(const QString& ARelPath) const {
    // The format comes from the file's signature and not from its extension, so a copy whose
    // content does not match its name would decode wrongly or fail here.
    return ImageDecode(ReadBytes(Root + ARelPath),
                       ImageFormatOfSignature(ReadBytes(Root + ARelPath)));
  }

  QString Reported(const QString& ARelPath, const QString& AError) const {
    // Builds the whole log line the batch writes for AError on that path, so tests can compare
    // complete log entries.
    return ReportedError(Effects, Root + ARelPath, AError);
  }

  // Null until SetUp runs.
  TPluginStoredLibInfo* Effects = nullptr;
};

// Six glyphs of two sizes, worked by four workers, check that work running at the same time gives
// each file its own correct result.
TEST_F(ImageEffectsTest, GreysGlyphsBesideTheOriginalAsTwentyFourBitBitmaps) {
  const int sizes[] = {16, 24, 16, 24, 16, 24};
  for (int i = 0; i < 6; ++i) Save(QStringLiteral("g%1.bmp").arg(i), Glyph(sizes[i]), iffBmp);
  // Both effects together must make each file twice as wide: the untouched glyph on the left and
  // its greyed twin on the right.
  RunEffects("*.bmp", {"CONVERT_TO_DISABLED", "COMBINE_EFFECTS_GLYPHS"}, "", 4);
  EXPECT_TRUE(Log().isEmpty()) << Log().join("\n").toStdString();
  for (int i = 0; i < 6; ++i) {
    const int size = sizes[i];
    const QByteArray file = ReadBytes(Root + QStringLiteral("g%1.bmp").arg(i));
    // Offset 28 of a BMP file is the bits-per-pixel field of its info header, read little-endian.
    // A value of 24 means the result was saved with no alpha and no palette.
    EXPECT_EQ(qFromLittleEndian<quint16>(file.constData() + 28), 24);
    const QImage result = BmpDecode(file);
    // For size 16 the result must be 32 x 16.
    ASSERT_EQ(result.size(), QSize(2 * size, size));
    const QImage glyph = Glyph(size);
    EXPECT_EQ(result.copy(0, 0, size, size), glyph) << size;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // Pixel (x, y) of the glyph has its greyed twin at (size + x, y).
        const QColor grey = result.pixelColor(size + x, y);
        // Background pixels must stay teal. All others must be a grey with equal channels, each at
        // least 128.
        if (glyph.pixelColor(x, y) == kBackground)
          EXPECT_EQ(grey, kBackground);
        else
          EXPECT_TRUE(grey.red() == grey.green() && grey.green() == grey.blue() &&
                      grey.red() >= 128);
      }
  }
}

// Without COMBINE_EFFECTS_GLYPHS the file keeps its 16 x 16 size and holds only the greyed
// picture.
TEST_F(ImageEffectsTest, GreysAloneWithoutTheCombineEffect) {
  Save("g.bmp", Glyph(16), iffBmp);
  RunEffects("*.bmp", {"CONVERT_TO_DISABLED"}, "");
  const QImage result = Load("g.bmp");
  ASSERT_EQ(result.size(), QSize(16, 16));
  // (0, 15) is the bottom-left pixel, which is background and stays as it was.
  EXPECT_EQ(result.pixelColor(0, 15), kBackground);
  // (5, 2) lies on the red top line. It must be exactly what DisabledGrey gives for that colour.
  EXPECT_EQ(result.pixelColor(5, 2), QColor(DisabledGrey(qRgb(200, 30, 30))));
}

// The upper-case ".BMP" is refused for the disabled look. The thumbnail options set beside the
// effect show that the refusal also stops the copy.
TEST_F(ImageEffectsTest, RefusesOtherThanLowerCaseBmpForTheDisabledLookAndMakesNoCopy) {
  Save("a.BMP", Glyph(16), iffBmp);
  const QByteArray before = ReadBytes(Root + "a.BMP");
  RunEffects("*.*", {"CONVERT_TO_DISABLED"}, "PicturesMake=1\r\nPicturesWidth=8\r\n");
  EXPECT_EQ(ReadBytes(Root + "a.BMP"), before);
  // No copy appears, even though PicturesMake=1 asks for one.
  EXPECT_FALSE(QFile::exists(Root + "thumb-a.BMP"));
  EXPECT_EQ(Log(), QStringList{Reported("a.BMP",
                                        "Only bitmaps \"bmp\" are supported for this operation.")});
}

TEST_F(ImageEffectsTest, ABitmapThatCannotBeLoadedForTheDisabledLookEndsThePath) {
  // The file has the bitmap signature but no valid body, so loading it fails.
  WriteBytes(Root + "bad.bmp", "BM broken");
  RunEffects("*.bmp", {"CONVERT_TO_DISABLED"}, "");
  ASSERT_EQ(Log().size(), 1);
  // Only the start of the line is checked, because the reason after the colon comes from the
  // decoder.
  EXPECT_TRUE(Log()[0].startsWith(PathEvent(
      "bad.bmp", "    * Error: \"Could not load \"" + Root + "bad.bmp\": ", "ImageEffects",
      "kestrune_ImageEffects")))
      << Log()[0].toStdString();
  EXPECT_EQ(ReadBytes(Root + "bad.bmp"), "BM broken");
}

// A copy new to the batch is handed to the host once, so the later combinations get it; a
// picture that is its own copy, or a copy that was there before, is in the batch already.
TEST_F(ImageEffectsTest, HandsEachNewCopyOnceToTheLaterCombinations) {
  // With PicturesExt=.jpg, both a.jpg and a.png give thumb-a.jpg. thumb-c.jpg is its own copy, and
  // thumb-d.jpg was already there as d.jpg's copy.
  for (const QString name : {"a.jpg", "a.png", "b.png", "d.jpg", "thumb-c.jpg", "thumb-d.jpg"})
    Save(name, SyntheticPicture(40, 30), ImageFormatOfExt(ExtractFileExt(name)));
  TBatchSettings settings = Settings({"*.*"}, 4);
  // Prepending puts the effects first, so the scripted "*.*" combination after it can receive the
  // copies.
  settings.Combinations.prepend(
      EffectsOn("*.*", {}, "PicturesMake=1\r\nPicturesWidth=20\r\nPicturesExt=.jpg\r\n"));
  Run(settings);
  EXPECT_TRUE(Log().isEmpty()) << Log().join("\n").toStdString();
  // Each name appears once. thumb-a.jpg, made from two sources, is worked once, and thumb-c.jpg
  // and thumb-d.jpg are not doubled.
  EXPECT_EQ(Sorted(TScript::Get().Worked()),
            QStringList({"a.jpg", "a.png", "b.png", "d.jpg", "thumb-a.jpg", "thumb-b.jpg",
                         "thumb-c.jpg", "thumb-d.jpg"}));
}

TEST_F(ImageEffectsTest, WritesAThumbnailAtTheQualityAndReplacesAThumbnailByItsOwnCopy) {
  Save("a.jpg", SyntheticPicture(400, 300), iffJpeg);
  Save("thumb-b.jpg", SyntheticPicture(400, 300), iffJpeg);
  // Width 100 of a 400 x 300 picture, with no height set, gives 100 x 75 by the aspect ratio.
  RunEffects("*.jpg", {}, "PicturesMake=1\r\nPicturesWidth=100\r\nPicturesQuality=80\r\n");
  EXPECT_TRUE(Log().isEmpty()) << Log().join("\n").toStdString();
  for (const QString name : {"thumb-a.jpg", "thumb-b.jpg"}) {
    EXPECT_EQ(Load(name).size(), QSize(100, 75)) << name.toStdString();
    // ExpectedTable(80) is the standard luminance table scaled for quality 80, so this shows that
    // the quality reached the encoder.
    EXPECT_EQ(FirstQuantisationTable(ReadBytes(Root + name)), ExpectedTable(80));
  }
  EXPECT_EQ(Load("a.jpg").size(), QSize(400, 300));
  // thumb-b.jpg already carries the prefix, so its copy path is itself. It is replaced in place,
  // and no thumb-thumb-b.jpg is made.
  EXPECT_FALSE(QFile::exists(Root + "thumb-thumb-b.jpg"));
  // The copy must match, byte for byte, a Lanczos3 resample of the decoded source encoded at 80.
  // This pins both the filter and the quality.
  const QImage source = ImageDecode(ReadBytes(Root + "a.jpg"), iffJpeg);
  EXPECT_EQ(ReadBytes(Root + "thumb-a.jpg"),
            ImageEncode(ImageStretchLanczos3(source, 100, 75), iffJpeg, 80));
}

TEST_F(ImageEffectsTest, ConvertsToTheSetExtensionAndCompressesPngByQuality) {
  Save("p.png", SyntheticPicture(60, 40), iffPng);
  Save("q.jpg", SyntheticPicture(60, 40), iffJpeg);
  // The negative width acts as unset, so it follows the aspect ratio: 60 x 40 scaled to height 20
  // gives 30 x 20.
  RunEffects("*.png", {},
             "PicturesMake=1\r\nPicturesExt=.jpg\r\nPicturesHeight=20\r\n"
             "PicturesWidth=-7\r\nPicturesQuality=55\r\n");
  // PicturesNamePrepend replaces the default prefix, so the JPEG becomes small_q.png instead of
  // thumb-q.png.
  RunEffects("*.jpg", {},
             "PicturesMake=1\r\nPicturesExt=.png\r\nPicturesWidth=30\r\n"
             "PicturesQuality=55\r\nPicturesNamePrepend=small_\r\n");
  EXPECT_TRUE(Log().isEmpty()) << Log().join("\n").toStdString();
  const QByteArray jpeg = ReadBytes(Root + "thumb-p.jpg");
  // The content must be JPEG, not just the name.
  EXPECT_EQ(ImageFormatOfSignature(jpeg), iffJpeg);
  EXPECT_EQ(FirstQuantisationTable(jpeg), ExpectedTable(55));
  EXPECT_EQ(Load("thumb-p.jpg").size(), QSize(30, 20));
  // The PNG copy is what the resampled picture gives at zlib level 4.
  const QByteArray png = ReadBytes(Root + "small_q.png");
  const QImage expected =
      ImageStretchLanczos3(ImageDecode(ReadBytes(Root + "q.jpg"), iffJpeg), 30, 20);
  // PNG quality 55 passed to ImageEncode must give the same bytes, so the plug-in and the codec
  // map quality to compression in the same way.
  EXPECT_EQ(png, ImageEncode(expected, iffPng, 55));
  // indexOf finds the chunk type. Offset 4 past it is the zlib CMF byte, and offset 5 is the FLG
  // byte, whose top two bits hold the level class.
  EXPECT_EQ(uchar(png[png.indexOf("IDAT") + 5]) >> 6, 1);  // zlib's mark for levels 2 to 5
}

TEST_F(ImageEffectsTest, NewGifAndBmpTargetsHoldTheirPictures) {
  Save("a.png", SyntheticPicture(40, 40, true), iffPng);
  // Both runs read a.png, and each copy is named by its own extension: thumb-a.gif at width 20 and
  // thumb-a.bmp at width 10.
  RunEffects("*.png", {}, "PicturesMake=1\r\nPicturesExt=.gif\r\nPicturesWidth=20\r\n");
  RunEffects("*.png", {}, "PicturesMake=1\r\nPicturesExt=.bmp\r\nPicturesWidth=10\r\n");
  EXPECT_TRUE(Log().isEmpty()) << Log().join("\n").toStdString();
  const QImage gif = Load("thumb-a.gif");
  EXPECT_EQ(gif.size(), QSize(20, 20));
  EXPECT_EQ(gif.pixelColor(0, 10).alpha(), 0);  // the transparent left edge stays so
  const QImage bmp = Load("thumb-a.bmp");
  EXPECT_EQ(bmp.size(), QSize(10, 10));
  // Unlike the 24-bit output of the disabled look, a bitmap copy keeps an alpha channel.
  EXPECT_TRUE(bmp.hasAlphaChannel());
}

// A new copy is open to no one its picture keeps out: a new file's permissions, no more than a
// copy of the picture has.
TEST_F(ImageEffectsTest, ANewCopyTakesNoMorePermissionThanItsPicture) {
  // Each umask in turn is set for the whole run, so the copy's mode is checked against both the
  // source's mode and the process umask.
  for (const mode_t mask : kCopyUmasks) {
    const TScopedUmask umask(mask);
    SCOPED_TRACE(umask.Shown());
    for (const TCopyModeCase& row : kCopyModes) {
      // The mode table names files ".txt". They become ".png" so that the "*.png" pattern picks
      // them up.
      const QString name = QString(row.Name).replace(".txt", ".png");
      Save(name, SyntheticPicture(40, 30), iffPng);
      // chmod runs after the save, because the save itself is subject to the umask.
      ASSERT_EQ(::chmod(QFile::encodeName(Root + name).constData(), row.Original), 0);
    }
    RunEffects("*.png", {}, "PicturesMake=1\r\nPicturesWidth=20\r\n");
    EXPECT_TRUE(Log().isEmpty()) << Log().join("\n").toStdString();
    for (const TCopyModeCase& row : kCopyModes)
      EXPECT_EQ(ModeOf(Root + "thumb-" + QString(row.Name).replace(".txt", ".png")),
                int(row.MadeFromUnder(mask)))
          << row.Name;
    // The root is emptied and made again, so the next umask's copies are made new rather than
    // found already there.
    ASSERT_TRUE(QDir(Root).removeRecursively() && QDir().mkpath(Root));
  }
}

TEST_F(ImageEffectsTest, LeavesAnExistingCopyAloneWhenAsked) {
  Save("a.jpg", SyntheticPicture(80, 60), iffJpeg);
  WriteBytes(Root + "thumb-a.jpg", "an older copy");
  // Width 8 would otherwise replace the copy. PicturesIgnoreIfExists=1 leaves it alone, and
  // nothing is logged even though its content is not a picture.
  RunEffects("*.jpg", {}, "PicturesMake=1\r\nPicturesWidth=8\r\nPicturesIgnoreIfExists=1\r\n");
  EXPECT_EQ(ReadBytes(Root + "thumb-a.jpg"), "an older copy");
  EXPECT_TRUE(Log().isEmpty());
}

TEST_F(ImageEffectsTest, ReportsWhatCannotBeLoadedOrWrittenAndLeavesNoFile) {
  Save("a.jpg", SyntheticPicture(80, 60), iffJpeg);
  WriteBytes(Root + "bad.jpg", "not a picture");
  WriteBytes(Root + "c.pcx", "a type without codec");
  // In the first run, c.pcx matches "*.*" but adds no log line and no copy; only the write over
  // the folder and bad.jpg are reported.
  ASSERT_TRUE(QDir().mkpath(Root + "thumb-a.png"));  // a folder where the copy would go
  RunEffects("*.*", {}, "PicturesMake=1\r\nPicturesExt=.png\r\nPicturesWidth=8\r\n");
  // The second run asks for a .pcx target, which cannot be encoded, and it is reported as a failed
  // write.
  RunEffects("a.jpg", {}, "PicturesMake=1\r\nPicturesExt=.pcx\r\nPicturesWidth=8\r\n");
  const QStringList log = Log();
  ASSERT_EQ(log.size(), 3) << log.join("\n").toStdString();
  EXPECT_EQ(log[0], Reported("a.jpg", "Could not write \"" + Root + "thumb-a.png\"."));
  // This entry has a different form from Reported, so only its text and the decoder's "Not a JPEG
  // file" are checked.
  EXPECT_TRUE(
      log[1].contains("* Error message: \"Could not load \"" + Root + "bad.jpg\": Not a JPEG file"))
      << log[1].toStdString();
  EXPECT_EQ(log[2], Reported("a.jpg", "Could not write \"" + Root + "thumb-a.pcx\"."));
  // No partial copy is left: the root holds only the sources and the folder.
  EXPECT_EQ(Sorted(QDir(Root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)),
            (QStringList{"a.jpg", "bad.jpg", "c.pcx", "thumb-a.png"}));
}

// Copies replace a link in their place instead of writing through it, and sources are read only
// as regular files of the batch root: a link put in a picture's place is reported, for both
// effects, and what it points to is neither read nor changed.
TEST_F(ImageEffectsTest, WritesNoCopyThroughALinkAndReadsNoSourceThroughOne) {
  // outside is a sibling of Root, so anything written or read there could only have been reached
  // through a link.
  const QString outside = Dir.filePath("outside") + u'/';
  ASSERT_TRUE(QDir().mkpath(outside));
  WriteBytes(outside + "victim.txt", "keep");
  WriteBytes(outside + "pic.png", ImageEncode(SyntheticPicture(40, 30), iffPng, 90));
  WriteBytes(outside + "g.bmp", BmpEncode(Glyph(16)));
  Save("p.png", SyntheticPicture(40, 30), iffPng);
  // thumb-p.png, where p.png's copy goes, links to an outside file that must still read "keep" at
  // the end.
  ASSERT_TRUE(QFile::link(outside + "victim.txt", Root + "thumb-p.png"));
  // l.png links to an outside picture and pipe.png is a named pipe. Both must be refused without
  // being read.
  ASSERT_TRUE(MakeLinkAndPipe(outside + "pic.png", Root + "l.png", Root + "pipe.png"));
  // This bitmap is itself a link. The disabled look writes back over its source, so a write
  // through it would change the outside file.
  ASSERT_TRUE(QFile::link(outside + "g.bmp", Root + "g.bmp"));
  const QByteArray glyph = ReadBytes(outside + "g.bmp");
  {
    // The fake host works each path as given, links and pipe included. Each host is scoped so that
    // it is gone before the checks.
    TFakeHost host(
        Root, *Effects,
        {{"SimpleEffects", Int32(0)},
         {"AdvancedFeatures", U8("[GalleryOptions]\r\nPicturesMake=1\r\nPicturesWidth=20\r\n")}});
    for (const char* name : {"p.png", "l.png", "pipe.png"}) host.Work(Root + name);
  }
  {
    // Int32(1) is the count for the single effect name that follows.
    TFakeHost host(Root, *Effects, {{"SimpleEffects", Int32(1) + S8("CONVERT_TO_DISABLED")}});
    host.Work(Root + "g.bmp");
  }
  EXPECT_EQ(ReadBytes(outside + "victim.txt"), "keep");
  EXPECT_EQ(ReadBytes(outside + "g.bmp"), glyph);
  // The link at thumb-p.png is replaced by a regular file holding the 20 x 15 copy.
  EXPECT_FALSE(QFileInfo(Root + "thumb-p.png").isSymLink());
  EXPECT_EQ(Load("thumb-p.png").size(), QSize(20, 15));
  EXPECT_FALSE(QFile::exists(Root + "thumb-l.png"));
  EXPECT_FALSE(QFile::exists(Root + "thumb-pipe.png"));
  // The three reports come in the order the paths were worked.
  EXPECT_EQ(Log(), (QStringList{Reported("l.png", LinkRefused(Root + "l.png")),
                                Reported("pipe.png", NotRegularRefused(Root + "pipe.png")),
                                Reported("g.bmp", LinkRefused(Root + "g.bmp"))}));
}

TEST_F(ImageEffectsTest, AFailedSaveKeepsTheOriginal) {
  Save("g.bmp", Glyph(16), iffBmp);  // 822 bytes; the combined copy needs 1590
  const QByteArray before = ReadBytes(Root + "g.bmp");
  {
    // A limit of 1200 lets the source exist but not the larger result, so the save fails while
    // writing. The scope lifts the limit before the checks read files.
    const TFileSizeLimit limit(1200);
    RunEffects("*.bmp", {"CONVERT_TO_DISABLED", "COMBINE_EFFECTS_GLYPHS"}, "");
  }
  EXPECT_EQ(ReadBytes(Root + "g.bmp"), before);
  EXPECT_EQ(Log(), QStringList{Reported("g.bmp", "Could not write \"" + Root + "g.bmp\".")});
  // Only g.bmp remains, so no temporary file from the failed save is left behind.
  EXPECT_EQ(QDir(Root).entryList(QDir::Files), QStringList{"g.bmp"});
}

// The memory for a picture is taken before it is decoded: a copy the whole budget cannot hold is
// reported at once, without a try at making it.
TEST_F(ImageEffectsTest, ReportsACopyTooLargeForThePictureMemory) {
  Save("a.png", SyntheticPicture(10, 10), iffPng);
  // 76294 MiB equals 8 bytes for each of the 10^10 pixels of the copy: 8×10^10 / 1048576 ≈
  // 76293.9.
  RunEffects("*.png", {}, "PicturesMake=1\r\nPicturesWidth=100000\r\nPicturesHeight=100000\r\n");
  EXPECT_EQ(Log(), QStringList{Reported(
                       "a.png", "Could not load \"" + Root +
                                    "a.png\": The picture needs 76294 MiB of memory to be worked "
                                    "on, more than the 2048 MiB that all pictures may take at "
                                    "once")});
  EXPECT_FALSE(QFile::exists(Root + "thumb-a.png"));
}

// While other pictures hold the memory a picture's work needs, its worker waits: it goes on when
// the memory is given back, and a stop of the batch ends the wait with a report.
TEST_F(ImageEffectsTest, APictureWaitsForMemoryThatOtherPicturesHold) {
  Save("a.png", SyntheticPicture(40, 30), iffPng);
  Save("g.bmp", Glyph(16), iffBmp);
  // The budget is shared by every worker of the process, so a ticket taken here blocks the batch's
  // pictures.
  TPictureMemoryBudget& budget = PictureMemoryBudget();
  // Starts a one-worker batch without waiting for it to end, then polls every millisecond until a
  // worker waits on the budget or kTestPatience runs out. The test goes on only once the picture
  // is blocked.
  const auto startWaiting = [&](const QString& APattern, const QStringList& AEffects) {
    TBatchSettings settings = Settings({}, 1);
    settings.Combinations.append(
        EffectsOn(APattern, AEffects, "PicturesMake=1\r\nPicturesWidth=20\r\n"));
    std::unique_ptr<TTestEngine> engine = Start(settings);
    const auto deadline = std::chrono::steady_clock::now() + kTestPatience;
    while (budget.Waiting() == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(budget.Waiting(), 1);
    return engine;
  };
  // Holds all but 1000 of the budget, which leaves too little for either picture below, so each
  // one must wait.
  std::optional<TPictureMemoryBudget::TTicket> others(budget.Take(budget.Total() - 1000, nullptr));

  std::unique_ptr<TTestEngine> engine = startWaiting("*.png", {});
  // While the ticket is held, no copy may exist yet.
  EXPECT_FALSE(QFile::exists(Root + "thumb-a.png"));
  // Giving the ticket back lets the waiting worker take its memory and finish.
  others.reset();
  engine->WaitFor();
  EXPECT_EQ(Load("thumb-a.png").size(), QSize(20, 15));
  EXPECT_TRUE(Log().isEmpty()) << Log().join("\n").toStdString();

  // emplace fills the optional again, so the stopped run also finds the budget held.
  others.emplace(budget.Take(budget.Total() - 1000, nullptr));
  // The first engine is released before the second starts.
  engine.reset();
  engine = startWaiting("*.bmp", {"CONVERT_TO_DISABLED"});
  // Terminate while the worker waits. The wait must end with a report, not a hang.
  engine->Terminate();
  engine->WaitFor();
  // After the stop, no worker is left waiting on the budget.
  EXPECT_EQ(budget.Waiting(), 0);
  ASSERT_EQ(Log().size(), 1);
  EXPECT_TRUE(Log()[0].contains("Could not load \"" + Root +
                                "g.bmp\": The batch was stopped while the picture waited for "
                                "memory"))
      << Log()[0].toStdString();
  // The glyph is unchanged, because its work never began.
  EXPECT_EQ(ReadBytes(Root + "g.bmp"), BmpEncode(Glyph(16)));
}

// A width or height below zero is unset and follows the aspect ratio. A zero side gives 1, as the
// {0, 0} case shows.
struct SizeCase {
  int Width, Height;
  QSize Expected;
};

TEST(PictureCopySizeTest, FollowsTheSetSidesAndTheAspectRatio) {
  const QSize image(400, 300);
  // Traced cases: (-1, 2) gives width 400·2/300 ≈ 2.67, so 3. (1, -1) gives height 0.75, so 1. (3,
  // -1) gives 2.25, so 2. (-1, 1000) gives 1333.3, so 1333, which shows that enlarging is allowed.
  // (50, 50) keeps no ratio.
  const SizeCase cases[] = {{-1, -1, {400, 300}}, {100, -1, {100, 75}}, {-1, 150, {200, 150}},
                            {50, 50, {50, 50}},   {-1, 2, {3, 2}},      {1, -1, {1, 1}},
                            {0, 0, {1, 1}},       {3, -1, {3, 2}},      {-1, 1000, {1333, 1000}}};
  for (const SizeCase& c : cases)
    EXPECT_EQ(PictureCopySize(image, c.Width, c.Height), c.Expected) << c.Width << "," << c.Height;
  EXPECT_EQ(PictureCopySize({5, 2}, 2, -1), QSize(2, 1));   // 0.8 rounds to 1
  EXPECT_EQ(PictureCopySize({4, 10}, 1, -1), QSize(1, 2));  // 2.5 rounds to even
}

TEST(PictureCopyPathTest, PrefixesTheNameUnlessItIsThere) {
  EXPECT_EQ(PictureCopyPath("/w/a.jpg", "thumb-", ""), "/w/thumb-a.jpg");
  EXPECT_EQ(PictureCopyPath("/w/thumb-a.jpg", "thumb-", ""), "/w/thumb-a.jpg");
  // The prefix is compared with case, so "Thumb-" does not count and a second prefix is added.
  EXPECT_EQ(PictureCopyPath("/w/Thumb-a.jpg", "thumb-", ""), "/w/thumb-Thumb-a.jpg");
  EXPECT_EQ(PictureCopyPath("/w/p.png", "thumb-", ".jpg"), "/w/thumb-p.jpg");
  // With an empty prefix, only the extension changes.
  EXPECT_EQ(PictureCopyPath("/w/p.png", "", ".gif"), "/w/p.gif");
  // The extension is taken from the file name alone, so the dot in "w.x" is left alone and "p",
  // which has no extension, gains ".gif".
  EXPECT_EQ(PictureCopyPath("/w.x/p", "t", ".gif"), "/w.x/tp.gif");
}

}  // namespace
