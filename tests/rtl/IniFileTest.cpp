// Tests of TMemIniFile: loading, numbers and booleans, write order and writing the file as UTF-8.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "rtl/Exception.h"
#include "rtl/IniFile.h"
#include "testutil/Files.h"
#include "testutil/OwnFileEntries.h"

namespace {

// Reads the whole ini back through GetStrings as a plain list, so a test can compare the exact
// layout, including the empty line that follows each section.
QStringList Lines(const TMemIniFile& ini) {
  TStringList lines;
  ini.GetStrings(lines);
  return lines.ToQStringList();
}

// Loads the ini from text without a file: SetText splits the text at its line breaks, and
// SetStrings parses those lines.
void FromText(TMemIniFile& ini, const QString& text) {
  TStringList lines;
  lines.SetText(text);
  ini.SetStrings(lines);
}

}  // namespace

TEST(TMemIniFile, LoadTrimsDropsCommentsAndKeepsValuesAsWritten) {
  TMemIniFile ini;
  // Spaces around section names, keys and values are trimmed. Lines starting with ";" and the
  // blank line are dropped. "orphan=1" stands before any section and is not kept. "noequals" has
  // no "=" and still stays in its section.
  FromText(ini, QStringLiteral("  ; comment\r\n"
                               "orphan=1\r\n"
                               " [ Main ] \r\n"
                               "  Name =  a \"quoted\" value  \r\n"
                               "\r\n"
                               "noequals\r\n"
                               ";k=v\r\n"
                               "Empty=\r\n"));
  // The inner spaces and quotes of a value are kept as written, and the section ends with an empty
  // line.
  EXPECT_EQ(Lines(ini),
            (QStringList{"[Main]", "Name=a \"quoted\" value", "noequals", "Empty=", ""}));
  // Both the section and the key are found whatever their case.
  EXPECT_EQ(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("name"), QString()),
            QStringLiteral("a \"quoted\" value"));
  // ";k=v" was a comment, so no key "k" exists and the default comes back.
  EXPECT_EQ(ini.ReadString(QStringLiteral("main"), QStringLiteral("k"), QStringLiteral("def")),
            QStringLiteral("def"));
  // A key written with nothing after "=" still exists.
  EXPECT_TRUE(ini.ValueExists(QStringLiteral("main"), QStringLiteral("EMPTY")));
}

TEST(TMemIniFile, NumbersAndBooleans) {
  TMemIniFile ini;
  FromText(ini, QStringLiteral("[s]\r\nhex=0x1F\r\ndollar=$10\r\nneg=-7\r\nbad=12a\r\nt=True\r\nf="
                               "false\r\nn=2\r\nz=0\r\n"));
  const QString s = QStringLiteral("s");
  // "0x" and "$" both mark hex, so 0x1F gives 31 and $10 gives 16.
  EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("hex"), 0), 31);
  EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("dollar"), 0), 16);
  EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("neg"), 0), -7);
  // "12a" is not wholly a number, so the default 5 comes back rather than 12.
  EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("bad"), 5), 5);
  // A Boolean is a number; words are no Booleans and give the default.
  for (const bool def : {false, true}) {
    EXPECT_EQ(ini.ReadBool(s, QStringLiteral("t"), def), def);
    EXPECT_EQ(ini.ReadBool(s, QStringLiteral("f"), def), def);
    EXPECT_EQ(ini.ReadBool(s, QStringLiteral("bad"), def), def);
    EXPECT_EQ(ini.ReadBool(s, QStringLiteral("missing"), def), def);
    // Any nonzero number, such as 2 or -7, reads as true whatever the default is, and only 0 reads
    // as false.
    EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("n"), def));
    EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("neg"), def));
    EXPECT_FALSE(ini.ReadBool(s, QStringLiteral("z"), def));
  }
  // WriteBool stores false as "0", and WriteInteger stores signed decimal text, which ReadString
  // shows unchanged.
  ini.WriteBool(s, QStringLiteral("t"), false);
  ini.WriteInteger(s, QStringLiteral("num"), -3);
  EXPECT_EQ(ini.ReadString(s, QStringLiteral("t"), QString()), QStringLiteral("0"));
  EXPECT_EQ(ini.ReadString(s, QStringLiteral("num"), QString()), QStringLiteral("-3"));
}

TEST(TMemIniFile, WritesKeepInsertionOrderAndEditsInPlace) {
  TMemIniFile ini;
  ini.WriteString(QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("1"));
  ini.WriteString(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2"));
  // "b" matches the existing section "B", so "z" is added under it and no new section is made.
  ini.WriteString(QStringLiteral("b"), QStringLiteral("z"), QStringLiteral("3"));
  // Writing "X" finds the line "x" and rewrites it in place as "X=4", with the key spelled as
  // written this time. The section keeps its first spelling "[B]".
  ini.WriteString(QStringLiteral("B"), QStringLiteral("X"), QStringLiteral("4"));
  EXPECT_EQ(Lines(ini), (QStringList{"[B]", "X=4", "z=3", "", "[A]", "y=2", ""}));

  TStringList keys;
  // ReadSection gives the keys in file order. The list is reused below, and ReadSectionValues
  // replaces its contents with name=value lines.
  ini.ReadSection(QStringLiteral("b"), keys);
  EXPECT_EQ(keys.ToQStringList(), (QStringList{"X", "z"}));
  ini.ReadSectionValues(QStringLiteral("B"), keys);
  EXPECT_EQ(keys.ToQStringList(), (QStringList{"X=4", "z=3"}));
  // "x" matches "X", and erasing "a" removes "[A]" together with its trailing empty line.
  ini.DeleteKey(QStringLiteral("B"), QStringLiteral("x"));
  ini.EraseSection(QStringLiteral("a"));
  EXPECT_EQ(Lines(ini), (QStringList{"[B]", "z=3", ""}));
}

// A file may name a section or a key twice: the first one is read and written, also after lines
// or sections before it were removed.
TEST(TMemIniFile, TheFirstOfEqualNamesCountsAfterRemovals) {
  TMemIniFile ini;
  // There are two sections that differ only in case ("S" and "s"), and two keys in the first that
  // differ only in case ("b" and "B").
  FromText(ini, QStringLiteral("[S]\r\na=1\r\nb=2\r\nB=3\r\n[s]\r\nb=4\r\n[T]\r\nt=1\r\n"));
  const auto read = [&](const char* ASection, const char* AKey) {
    return ini.ReadString(QString::fromLatin1(ASection), QString::fromLatin1(AKey), "-");
  };
  // Both lookups take the first match: section "[S]", then its "b=2" ahead of "B=3".
  EXPECT_EQ(read("s", "B"), "2");
  // Removing "a" shifts the lines of "[S]", yet "b" still resolves to the first matching line.
  ini.DeleteKey(QStringLiteral("S"), QStringLiteral("a"));
  EXPECT_EQ(read("S", "b"), "2");
  ini.DeleteKey(QStringLiteral("s"), QStringLiteral("b"));
  // With "b=2" gone, the next match in the same section is "B=3".
  EXPECT_EQ(read("S", "b"), "3");
  // The write lands on the first match, "B=3", and rewrites it as "b=5". The "b=4" in the second
  // section is left alone.
  ini.WriteString(QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("5"));
  EXPECT_EQ(Lines(ini), (QStringList{"[S]", "b=5", "", "[s]", "b=4", "", "[T]", "t=1", ""}));
  ini.EraseSection(QStringLiteral("S"));
  // Once the first "[S]" is erased, "[s]" is the first match, so "b" now reads 4.
  EXPECT_EQ(read("S", "b"), "4");
  EXPECT_EQ(read("t", "T"), "1");
  ini.EraseSection(QStringLiteral("s"));
  EXPECT_FALSE(ini.SectionExists(QStringLiteral("S")));
  EXPECT_EQ(read("T", "t"), "1");
}

// Names match regardless of case, beyond ASCII too, and only letters have a case.
TEST(TMemIniFile, NamesMatchWithoutRegardToCase) {
  TMemIniFile ini;
  // The section and key hold non-ASCII letters. "@" and "[" are chosen because each differs from
  // "`" and "{" only by the bit that separates ASCII upper- and lower-case letters.
  FromText(ini, QStringLiteral("[Grüße]\r\nÄpfel=1\r\nx@=2\r\nZ[=3\r\n"));
  const struct {
    QString Section, Key, Value;
  } cases[] = {
      {"GRÜSSE", "äpfel", "-"}, {"grÜße", "äPFEL", "1"}, {"GRÜßE", "X@", "2"},
      {"grüße", "X`", "-"},     {"Grüße", "z[", "3"},    {"Grüße", "z{", "-"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ini.ReadString(c.Section, c.Key, "-"), c.Value)
        << c.Section.toStdString() << " " << c.Key.toStdString();
}

TEST(TMemIniFile, UpdateFileWritesUtf8AndReadsBack) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("o.ini"));
  {
    // The path does not exist yet; the constructor raises nothing, and UpdateFile creates the
    // file.
    TMemIniFile ini(path);
    ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("\u00e9\u4e2d"));
    ini.UpdateFile();
  }
  // The file is UTF-8 with no byte order mark. Every line ends in CR LF, and the section is
  // followed by an empty line.
  EXPECT_EQ(ReadBytes(path), QByteArray("[S]\r\nk=\xC3\xA9\xE4\xB8\xAD\r\n\r\n"));
  TMemIniFile back(path);
  EXPECT_EQ(back.ReadString(QStringLiteral("s"), QStringLiteral("K"), QString()),
            QStringLiteral("\u00e9\u4e2d"));

  // The file starts with a UTF-8 byte order mark, which is not read as part of the section name.
  WriteBytes(path, QByteArray("\xEF\xBB\xBF[S]\r\nk=caf\xC3\xA9\r\n"));
  TMemIniFile bom(path);
  EXPECT_EQ(bom.ReadString(QStringLiteral("S"), QStringLiteral("k"), QString()),
            QStringLiteral("caf\u00e9"));
  bom.UpdateFile();
  // Rewriting a file that had a byte order mark keeps the mark.
  EXPECT_TRUE(ReadBytes(path).startsWith("\xEF\xBB\xBF[S]"));

  // The folder is missing. Construction and writes in memory succeed, and only UpdateFile raises
  // EFCreateError.
  TMemIniFile nowhere(dir.filePath(QStringLiteral("no/dir/x.ini")));
  nowhere.WriteString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
  EXPECT_THROW(nowhere.UpdateFile(), EFCreateError);
}

namespace {

// The documents of the options, the window places and the translations are written only as
// regular files and read only from regular files.
class TMemIniFileEntryTest : public testing::TestWithParam<TOwnFileEntry> {
 protected:
  // Each parameterized run gets a fresh folder that holds the entry under test and its "outside/"
  // target.
  QTemporaryDir Dir;
};

class TMemIniFileWriteTest : public TMemIniFileEntryTest {};

TEST_P(TMemIniFileWriteTest, UpdateFilePutsARegularFileUnderTheName) {
  // Puts an entry of the parameter's kind under the name "options.ini", with "outside/" as the
  // place it may point to.
  const TOwnFileEntryAt entry(GetParam(), Dir.filePath("options.ini"), Dir.filePath("outside/"));
  ASSERT_TRUE(entry.Made());
  TMemIniFile ini;
  // Gives the empty ini the entry's path, so that UpdateFile writes there.
  ini.Rename(entry.Path(), false);
  ini.WriteString("FormFront", "Left", "10");
  ini.UpdateFile();
  // Whatever stood under the name, it is now a regular file written by the ini, and reading it
  // back gives the value.
  EXPECT_TRUE(entry.WrittenAsOwnFile());
  EXPECT_EQ(TMemIniFile(entry.Path()).ReadString("FormFront", "Left", ""), "10");
}

INSTANTIATE_TEST_SUITE_P(Kinds, TMemIniFileWriteTest, testing::ValuesIn(kWriterMeets));

class TMemIniFileReadTest : public TMemIniFileEntryTest {};

TEST_P(TMemIniFileReadTest, LoadsNothingFromWhatIsNoRegularFileOrTooLarge) {
  const TOwnFileEntryAt entry(GetParam(), Dir.filePath("options.ini"), Dir.filePath("outside/"));
  ASSERT_TRUE(entry.Made());
  // Loading raises nothing for these entries. The ini simply comes out empty, with no sections.
  const TMemIniFile ini(entry.Path());
  TStringList sections;
  ini.ReadSections(sections);
  EXPECT_EQ(sections.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TMemIniFileReadTest, testing::ValuesIn(kReaderMeets));

}  // namespace
