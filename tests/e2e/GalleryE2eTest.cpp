// End-to-end test of the picture built-ins: the real program makes thumbnails of the pictures of
// a small tree and writes index pages with a gallery of them, with its shipped default settings.
// Fixture: E2eTest, a temporary home folder.

#include <QBuffer>
#include <QImage>

#include "E2eSupport.h"

namespace {

// Draws a solid picture of the given size and encodes it in AFormat through Qt's image writers; a
// failed save marks the test failed but does not stop it.
QByteArray PictureFile(int AWidth, int AHeight, const char* AFormat) {
  QImage image(AWidth, AHeight, QImage::Format_RGB32);
  image.fill(QColor(30, 120, 200));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, AFormat));
  return bytes;
}

// Reads the bytes as UTF-16 in the host's byte order, size / 2 units, so an odd last byte is
// dropped.
QString Utf16Text(const QByteArray& ABytes) {
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(ABytes.constData()),
                            ABytes.size() / 2);
}

// Both pictures get thumbnails from the same options, and the listing combinations write index
// pages; notes.txt matches no picture mask and is only copied.
TEST_F(E2eTest, MakesThumbnailsAndIndexPagesWithAGallery) {
  const QString input = Data("temp/input/"), work = Data("temp/work/");
  WriteTree(input, "a.png", PictureFile(300, 200, "PNG"));
  WriteTree(input, "sub/b.bmp", PictureFile(90, 60, "BMP"));
  WriteTree(input, "notes.txt", "notes");
  const QByteArray thumbnails = U8("[GalleryOptions]\r\nPicturesMake=1\r\nPicturesWidth=60\r\n");
  const QByteArray gallery = U8("[GalleryOptions]\r\nThumbsList=1\r\n");
  const QByteArray conf = Hex(CombinationList(
      {Combination("*.png", "kestrune_ImageEffects", {{"AdvancedFeatures", thumbnails}}),
       Combination("*.bmp", "kestrune_ImageEffects", {{"AdvancedFeatures", thumbnails}}),
       Combination(":", "kestrune_ListDirInHtml", {{"AdvancedSetup", gallery}}),
       Combination("/", "kestrune_ListDirInHtml", {{"AdvancedSetup", gallery}})}));
  const QString project =
      WriteProject("gallery.tvx",
                   "InputDirPath=?($AppDirData)?temp/input/\r\nWorkDirPath=?($AppDirData)?temp/"
                   "work/\r\nOnlyCopyHandledPaths=0\r\nDeleteWorkDirFiles=1\r\n"
                   "InputDirIsWorkDir=0\r\nIncludeSubDirs=4\r\nModulesConf=" +
                       conf + "\r\n");
  const RunResult result = Run({":" + project, "-hide"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output.data() << ProgramLog().toStdString();

  // Each thumbnail lies beside its picture, named "thumb-" plus the picture's name, and each
  // folder gets its own index.htm.
  EXPECT_EQ(Tree(work), QStringList({"a.png", "index.htm", "notes.txt", "sub/", "sub/b.bmp",
                                     "sub/index.htm", "sub/thumb-b.bmp", "thumb-a.png"}));
  // PicturesWidth=60 fixes the width and keeps the aspect: 300x200 becomes 60x40, and 90x60 also
  // becomes 60x40.
  EXPECT_EQ(QImage(work + "thumb-a.png").size(), QSize(60, 40));
  EXPECT_EQ(QImage(work + "sub/thumb-b.bmp").size(), QSize(60, 40));
  const QByteArray page = ReadBytes(work + "index.htm");
  // The page starts with the FF FE byte order mark, so it is UTF-16 little-endian; the mark is cut
  // off before decoding.
  ASSERT_TRUE(page.startsWith("\xFF\xFE"));
  const QString text = Utf16Text(page.sliced(2));
  EXPECT_TRUE(text.contains("<td><a href=\"notes.txt\">notes.txt</a></td>")) << text.toStdString();
  // Only the head of the gallery entry is fixed: a link to the full picture holding the 60x40
  // thumbnail, with the alt text checked up to "(".
  EXPECT_TRUE(
      text.contains("<a onclick=\"window.open('a.png','CtrlWindow','width=340,height=240,"
                    "resizable=yes,scrollbars=yes,status=yes');return false;\" "
                    "href=\"a.png\" target=\"_blank\"><img src=\"thumb-a.png\" "
                    "width=\"60\" height=\"40\" border=\"0\" alt=\"a.png ("))
      << text.toStdString();
  EXPECT_TRUE(Utf16Text(ReadBytes(work + "sub/index.htm")).contains("<img src=\"thumb-b.bmp\""));
  const QStringList logs = BatchLogs();
  ASSERT_EQ(logs.size(), 1);
  const QString log = QString::fromUtf8(ReadBytes(Data("logs/batches/") + logs[0]));
  // No line of the batch log may hold "Error", so thumbnails and pages alike ran cleanly.
  EXPECT_FALSE(log.contains("Error")) << log.toStdString();
}

// The thumbnails reach the combinations after the one that made them: the path lister lists
// them beside their pictures.
TEST_F(E2eTest, ThumbnailsReachTheLaterCombinations) {
  // The list file lies outside the input and work folders, so it is never copied or handed on.
  const QString input = Data("temp/input/"), list = Data("temp/list.txt");
  WriteTree(input, "a.png", PictureFile(300, 200, "PNG"));
  WriteTree(input, "sub/b.jpg", PictureFile(90, 60, "JPEG"));
  const QByteArray thumbnails = U8("[GalleryOptions]\r\nPicturesMake=1\r\nPicturesWidth=60\r\n");
  // A count followed by that many option names; the edits below are a count followed by that many
  // name and value pairs.
  const QByteArray options = Int32(3) + S8("CLEAR_OUTPUT_FILE_CONTENT") +
                             S8("WRITE_PATHS_RELATIVE") + S8("WRITE_PATHS_SORTED");
  const QByteArray edits =
      Int32(2) + S8("OUTPUT_FILE_PATH") + U8(list) + S8("SEP_STR") + U8(QStringLiteral(","));
  // ADelete is true, so the work folder is emptied before the copy.
  const QString project = WriteFoldersProject(
      "thumbs.tvx",
      {Combination("*.*", "kestrune_ImageEffects", {{"AdvancedFeatures", thumbnails}}),
       Combination("*.*", "kestrune_ListPaths",
                   {{"SelectOptions", options}, {"EditOptions", edits}})},
      {}, true);
  const RunResult result = Run({":" + project, "-hide"});
  ASSERT_EQ(result.ExitCode, 0) << result.Output.data() << BatchLog().toStdString();
  // Both thumbnails appear in the list, each right after its picture, which shows that the lister
  // saw what the earlier combination made.
  EXPECT_EQ(Utf16Text(ReadBytes(list)), "sub/b.jpg,sub/thumb-b.jpg,a.png,thumb-a.png");
}

}  // namespace
