// Tests of the translation editor's files: the tabs and names of a language, reading by the
// "UTF8_" name first, saving with a signature, a save that fails, and Sync. Fixture: a temporary
// translation folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/TranslationFiles.h"
#include "testutil/Files.h"
#include "testutil/OwnFileEntries.h"

namespace {

class TranslationFilesTest : public testing::Test {
 protected:
  // The folder path ends in a slash, so relative names such as "fr-fr/program.ini" append to it
  // directly; every test passes this as the translation folder.
  QString Trans() const { return dir_.path() + QStringLiteral("/trans/"); }
  void Write(const QString& ARelPath, const QByteArray& ABytes) const {
    // The language folder, e.g. "fr-fr", must exist before the write, because a fresh temporary
    // directory holds nothing.
    QDir().mkpath(QFileInfo(Trans() + ARelPath).path());
    WriteBytes(Trans() + ARelPath, ABytes);
  }
  QTemporaryDir dir_;
};

TEST_F(TranslationFilesTest, TabsLanguagesAndUtf8Names) {
  // A language has three tabs in the order program, shared, general, each under its UTF8_ name.
  EXPECT_EQ(
      TransLanguageTabs("de-de"),
      QStringList({"de-de/UTF8_program.ini", "de-de/UTF8_shared.ini", "de-de/UTF8_general.ini"}));
  EXPECT_EQ(TransTabLanguage("de-de/UTF8_program.ini"), "de-de");
  // A tab name with no folder part yields an empty language.
  EXPECT_EQ(TransTabLanguage("UTF8_program.ini"), "");
  EXPECT_EQ(TransUtf8FilePath("/t/", "de-de/program.ini"), "/t/de-de/UTF8_program.ini");
  // Only the file name part gets the prefix, and a name already starting with "utf8_" in lower
  // case is returned unchanged, so the prefix is matched without regard to case.
  EXPECT_EQ(TransUtf8FilePath("/t/", "de-de/utf8_program.ini"), "/t/de-de/utf8_program.ini");
}

TEST_F(TranslationFilesTest, ReadingPrefersTheUtf8FileAndNormalisesLineBreaks) {
  // Neither the named file nor its UTF8_ file exists yet, so the result is an empty string.
  EXPECT_EQ(TransReadFile(Trans(), "fr-fr/UTF8_program.ini"), "");
  // Only the file as named, in UTF-16 with signature.
  Write("fr-fr/program.ini", QByteArray("\xFF\xFE[\0A\0]\0\n\0", 10));
  // The trailing line break of the file does not appear in the result.
  EXPECT_EQ(TransReadFile(Trans(), "fr-fr/program.ini"), "[A]");
  // The UTF-8 file wins; a file that is not UTF-8 is read in the code page.
  Write("fr-fr/UTF8_program.ini", "\xEF\xBB\xBF\n[B]\nk=\xC3\xA9t\xC3\xA9\n\n");
  // The signature, the blank line before [B] and the trailing empty lines are dropped, while the
  // inner \n comes back as \r\n.
  EXPECT_EQ(TransReadFile(Trans(), "fr-fr/program.ini"),
            QString::fromUtf8("[B]\r\nk=\xC3\xA9t\xC3\xA9"));
  // The lone \r at the end is dropped like any trailing line break.
  Write("fr-fr/UTF8_shared.ini", "k=\xE9t\xE9\r");
  EXPECT_EQ(TransReadFile(Trans(), "fr-fr/UTF8_shared.ini"),
            QString::fromUtf8("k=\xC3\xA9t\xC3\xA9"));
}

TEST_F(TranslationFilesTest, SavingWritesUtf8WithSignatureUnderTheUtf8Name) {
  // ASSERT because the next checks read the file this call writes.
  ASSERT_TRUE(
      TransSaveFile(Trans(), "xx-yy/program.ini", QString::fromUtf8("[S]\nk=\xE6\x97\xA5\n")));
  // Saving adds the signature and turns every \n into \r\n, the last one included, whereas reading
  // drops trailing breaks.
  EXPECT_EQ(ReadBytes(Trans() + "xx-yy/UTF8_program.ini"), "\xEF\xBB\xBF[S]\r\nk=\xE6\x97\xA5\r\n");
  // The plain name is never written, only its UTF8_ form.
  EXPECT_FALSE(QFile::exists(Trans() + "xx-yy/program.ini"));
  // A write that fails is reported (a file name taken by a folder fails for root too).
  QDir().mkpath(Trans() + "dir-dd/UTF8_program.ini");
  // A folder occupies the target name, so the file cannot be opened for writing and the call
  // returns false.
  EXPECT_FALSE(TransSaveFile(Trans(), "dir-dd/program.ini", "k=v"));
}

// The editor saves a translation only as a regular file and reads one only from a regular file
// of a bounded size.
class TranslationFilesEntryTest : public TranslationFilesTest,
                                  public testing::WithParamInterface<TOwnFileEntry> {};

class TranslationFilesWriteTest : public TranslationFilesEntryTest {};

TEST_P(TranslationFilesWriteTest, SavingPutsARegularFileUnderTheName) {
  // The parameter decides what stands at the UTF8_ name before saving, with the second folder
  // lying beside the translation folder rather than inside it.
  const TOwnFileEntryAt entry(GetParam(), Trans() + "xx-yy/UTF8_program.ini",
                              dir_.path() + "/outside/");
  ASSERT_TRUE(entry.Made());
  ASSERT_TRUE(TransSaveFile(Trans(), "xx-yy/program.ini", "[S]\nk=v\n"));
  EXPECT_TRUE(entry.WrittenAsOwnFile());
  EXPECT_EQ(ReadBytes(entry.Path()), "\xEF\xBB\xBF[S]\r\nk=v\r\n");
}

INSTANTIATE_TEST_SUITE_P(Kinds, TranslationFilesWriteTest, testing::ValuesIn(kWriterMeets));

class TranslationFilesReadTest : public TranslationFilesEntryTest {};

TEST_P(TranslationFilesReadTest, ReadingTakesNothingFromWhatIsNoRegularFileOrTooLarge) {
  // The entry carries valid contents, so an empty read can only come from the kind of entry.
  const TOwnFileEntryAt entry(GetParam(), Trans() + "xx-yy/UTF8_program.ini",
                              dir_.path() + "/outside/", "[S]\r\nk=v\r\n");
  ASSERT_TRUE(entry.Made());
  EXPECT_EQ(TransReadFile(Trans(), "xx-yy/program.ini"), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, TranslationFilesReadTest, testing::ValuesIn(kReaderMeetsAtItsName));

TEST_F(TranslationFilesTest, SyncKeepsTheNativeStructureWithTheTranslatedValues) {
  const QString native = QStringLiteral(
      "; Native file\r\n"
      "[MetaData]\r\n"
      "Lingua_ID=en-us\r\n"
      "Author_Name=Kestrune Software\r\n"
      "\r\n"
      "[__Res__Module]\r\n"
      "Missing__Value=Only in English\r\n"
      "Question__Value=Open {Name}?\r\n"
      "Question__Template=__curly\r\n"
      "[__FrontMain]\r\n"
      "btnClose=Close\r\n"
      "lblTitle=Title\r\n");
  const QString edited = QStringLiteral(
      "[MetaData]\r\n"
      "Lingua_ID=de-de\r\n"
      "Author_Name=Jana\r\n"
      "[__Res__Module]\r\n"
      "Question__Value={Name} öffnen?\r\n"
      "Question__Template=__other\r\n"
      "Obsolete__Value=gone\r\n"
      "[__FrontMain]\r\n"
      "btnClose=Schließen\r\n");
  // The result keeps the native file's comment, blank line and key order and takes values from the
  // edited text. Keys missing from it, Missing__Value and lblTitle, become empty, and
  // Obsolete__Value, found only in the edited text, is left out. Question__Template keeps the
  // native __curly, and the last line has no closing break.
  EXPECT_EQ(TransSync(native, edited), QStringLiteral("; Native file\r\n"
                                                      "[MetaData]\r\n"
                                                      "Lingua_ID=de-de\r\n"
                                                      "Author_Name=Jana\r\n"
                                                      "\r\n"
                                                      "[__Res__Module]\r\n"
                                                      "Missing__Value=\r\n"
                                                      "Question__Value={Name} öffnen?\r\n"
                                                      "Question__Template=__curly\r\n"
                                                      "[__FrontMain]\r\n"
                                                      "btnClose=Schließen\r\n"
                                                      "lblTitle="));
  // An empty native file gives an empty result whatever the edited text holds.
  EXPECT_EQ(TransSync(QString(), edited), "");
}

}  // namespace
