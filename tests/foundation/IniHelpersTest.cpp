// Tests of the ini helpers: escapes, numbered key lists, lenient values, tidy layout, reading
// file text and merging stored values into a template.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/IniHelpers.h"
#include "rtl/IniFile.h"
#include "rtl/StringList.h"
#include "testutil/Files.h"

namespace {

// Section name for most tests; a lookup with "s" also finds it, as section and key names match
// without regard to case.
const QString S = QStringLiteral("S");

// Gives the ini's whole contents as lines through GetStrings; an empty list shows that nothing was
// loaded into it.
QStringList Lines(const TMemIniFile& ini) {
  TStringList lines;
  ini.GetStrings(lines);
  return lines.ToQStringList();
}

}  // namespace

// ---- Escapes --------------------------------------------------------------------------------

TEST(IniHelpers, EncodeAndDecodeEveryEscape) {
  // Each case is checked both ways, so for these texts decoding undoes encoding exactly.
  struct Case {
    QString text, stored;
  };
  // Only a CR LF pair becomes <NL>; a lone CR or LF, or LF before CR, gets its code, as does NUL.
  // Only the first character is protected when it is a space or tab. &, < and > become entities,
  // so a text that already looks like an escape comes back unchanged.
  const Case cases[] = {
      {QStringLiteral("a&b<c>"), QStringLiteral("a&amp;b&lt;c&gt;")},
      {QStringLiteral("x\r\ny"), QStringLiteral("x<NL>y")},
      {QStringLiteral("x\ry\nz"), QStringLiteral("x<#13>y<#10>z")},
      {QStringLiteral("\n\r"), QStringLiteral("<#10><#13>")},
      {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("a<#0>b")},
      {QStringLiteral(" lead"), QStringLiteral("<#32>lead")},
      {QStringLiteral("\t lead"), QStringLiteral("<#9> lead")},
      {QStringLiteral("a b\tc "), QStringLiteral("a b\tc ")},  // only the first one is protected
      {QStringLiteral("<NL>"), QStringLiteral("&lt;NL&gt;")},
      {QStringLiteral("&lt;"), QStringLiteral("&amp;lt;")},
      {QStringLiteral("&amp;<#9>"), QStringLiteral("&amp;amp;&lt;#9&gt;")},
      {QString(), QString()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IniEncodeValue(c.text), c.stored);
    EXPECT_EQ(IniDecodeValue(c.stored), c.text);
  }
  // Decoding also takes forms the encoder never writes: codes in a row, and a code at the end.
  EXPECT_EQ(IniDecodeValue(QStringLiteral("<#32><#32>x<#9>")), QStringLiteral("  x\t"));
}

TEST(IniHelpers, EscapedValuesSurviveTheFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("t.ini"));
  // Every escape meets the file at once: leading space, tags, ampersand, each kind of line break,
  // a tab, text that looks like escapes, and a final NUL.
  const QString text = QStringLiteral(" <b>R&D</b>\r\nline 2\rline 3\nend\t<NL>&gt;") + QChar(0);
  {
    // The inner scope ends this writer before a second object reads the saved file.
    TMemIniFile ini(path);
    IniWriteEscaped(ini, S, QStringLiteral("k"), text);
    ini.UpdateFile();
  }
  TMemIniFile back(path);
  EXPECT_EQ(IniReadEscaped(back, S, QStringLiteral("k"), QString()), text);
  // A missing key gives its default, decoded as well: "&lt;" becomes "<" and "<NL>" becomes CR LF.
  EXPECT_EQ(IniReadEscaped(back, S, QStringLiteral("missing"), QStringLiteral("a&lt;<NL>")),
            QStringLiteral("a<\r\n"));
}

// ---- Lists and values -----------------------------------------------------------------------

TEST(IniHelpers, NumberedKeyLists) {
  TMemIniFile ini;
  // Section G has no key 3, so reading G stops after key 2.
  IniFromText(ini, QStringLiteral(
                       "[L]\r\n1=a\r\n2=b\r\n3=c\r\n4=d\r\n5=e\r\n[G]\r\n1=x\r\n2=y\r\n4=z\r\n"));
  TStringList list;
  list.AddStrings(QStringList{QStringLiteral("old")});
  // With the first flag false, the values read are added after what the list held; with it true,
  // they replace it.
  IniReadStringList(ini, QStringLiteral("G"), list, false, false);
  EXPECT_EQ(list.ToQStringList(), (QStringList{"old", "x", "y"}));  // key 4 is past the gap
  IniReadStringList(ini, QStringLiteral("G"), list, true, false);
  EXPECT_EQ(list.ToQStringList(), (QStringList{"x", "y"}));
  // A missing section leaves the list as it is unless the last flag is set, and then it is
  // emptied.
  IniReadStringList(ini, QStringLiteral("none"), list, true, false);
  EXPECT_EQ(list.Count(), 2);
  IniReadStringList(ini, QStringLiteral("none"), list, false, true);
  EXPECT_EQ(list.Count(), 0);

  list.AddStrings(QStringList{QStringLiteral("p"), QStringLiteral(" q ")});
  // Writing two values rewrites keys 1 and 2 only. Keys 3 to 5 stay, so reading back gives p, " q
  // ", then c, d, e, and the spaces of " q " survive.
  IniWriteStringList(ini, QStringLiteral("L"), list);
  TStringList back;
  IniReadStringList(ini, QStringLiteral("L"), back, true, true);
  EXPECT_EQ(back.ToQStringList(), (QStringList{"p", " q ", "c", "d", "e"}));
}

TEST(IniHelpers, ValueExistsAndLenientBooleans) {
  TMemIniFile ini;
  IniFromText(ini, QStringLiteral(
                       "[S]\r\nYes= yes \r\nTwo=2\r\nNeg=-1\r\nEmpty=\r\nWord=abc\r\nF=false\r\n"));
  // A key with an empty value still exists; the same key asked for in another section does not
  // count.
  EXPECT_TRUE(IniValueExists(ini, QStringLiteral("s"), QStringLiteral("EMPTY")));
  EXPECT_FALSE(IniValueExists(ini, S, QStringLiteral("none")));
  EXPECT_FALSE(IniValueExists(ini, QStringLiteral("T"), QStringLiteral("Yes")));

  // A missing or empty value gives the default. " yes " counts as true despite its spaces, and so
  // does 2, while -1, a word and "false" all give false whatever the default.
  EXPECT_TRUE(IniReadBool(ini, S, QStringLiteral("missing"), true));
  EXPECT_FALSE(IniReadBool(ini, S, QStringLiteral("missing"), false));
  EXPECT_TRUE(IniReadBool(ini, S, QStringLiteral("Empty"), true));
  EXPECT_TRUE(IniReadBool(ini, S, QStringLiteral("Yes"), false));
  EXPECT_TRUE(IniReadBool(ini, S, QStringLiteral("Two"), false));
  EXPECT_FALSE(IniReadBool(ini, S, QStringLiteral("Neg"), true));
  EXPECT_FALSE(IniReadBool(ini, S, QStringLiteral("Word"), true));
  EXPECT_FALSE(IniReadBool(ini, S, QStringLiteral("F"), true));
}

// ---- Layout and text ------------------------------------------------------------------------

TEST(IniHelpers, TidyLeavesOneBlankLineBeforeEachSection) {
  TStringList lines;
  lines.AddStrings(QStringList{"[A]", "", "  ", "k=1", "[B]", "", "  [C]", "m=2", ""});
  // Blank and whitespace-only lines after [A] go, and one empty line is put before [B]. The one
  // before "  [C]" is kept along with the header's indent, and the empty line at the end goes.
  IniTidyLines(lines);
  EXPECT_EQ(lines.ToQStringList(), (QStringList{"[A]", "k=1", "", "[B]", "", "  [C]", "m=2"}));

  TStringList first;
  first.AddStrings(QStringList{"", "[A]", "x=1"});
  // An empty line at the very top does not stand for the one before the first section: another is
  // added, giving two.
  IniTidyLines(first);
  EXPECT_EQ(first.ToQStringList(), (QStringList{"", "", "[A]", "x=1"}));

  TMemIniFile ini;
  IniFromText(ini, QStringLiteral("[A]\r\n\r\n\r\nk=1\r\n[B]\r\nm=2\r\n"));
  IniTidy(ini);
  // IniToText ends the text with an empty line after the last value, which the line list above did
  // not keep.
  EXPECT_EQ(IniToText(ini), QStringLiteral("[A]\r\nk=1\r\n\r\n[B]\r\nm=2\r\n\r\n"));
}

TEST(IniHelpers, ReadFileTextTakesUtf8ElseTheCodePage) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("o.ini"));
  // The stale text shows that each call sets the output, even to empty.
  QString text = QStringLiteral("stale");

  // A file that does not exist still gives an ini and empty text.
  std::unique_ptr<TMemIniFile> ini = IniReadFileText(text, path, true);
  ASSERT_TRUE(ini);
  EXPECT_TRUE(text.isEmpty());

  WriteBytes(path, "[S]\r\nk=caf\xC3\xA9\r\n");
  ini = IniReadFileText(text, path, true);
  EXPECT_EQ(text, QStringLiteral("[S]\r\nk=café\r\n"));
  // The ini returned here holds no lines and no file name: the file's text comes back only through
  // the output argument.
  EXPECT_TRUE(Lines(*ini).isEmpty());
  EXPECT_TRUE(ini->FileName().isEmpty());
  // With the flag false the text is left empty although the file exists.
  IniReadFileText(text, path, false);
  EXPECT_TRUE(text.isEmpty());

  // A UTF-8 byte order mark is dropped, so the first header still reads as [S].
  WriteBytes(path, "\xEF\xBB\xBF[S]\r\nk=\xE2\x82\xAC\r\n");
  EXPECT_EQ(IniLoadFile(path, true)->ReadString(S, QStringLiteral("k"), QString()),
            QStringLiteral("€"));

  // Bytes that are not valid UTF-8 are read in the code page instead; the test expects 0xE9 as é
  // and 0x80 as €.
  WriteBytes(path, "\xE9");
  IniReadFileText(text, path, true);
  EXPECT_EQ(text, QStringLiteral("é"));
  WriteBytes(path, "[S]\r\nk=caf\xE9 \x80\r\n");
  EXPECT_EQ(IniLoadFile(path, true)->ReadString(S, QStringLiteral("k"), QString()),
            QStringLiteral("café €"));
  // With the flag false, IniLoadFile gives an ini with nothing in it.
  EXPECT_TRUE(Lines(*IniLoadFile(path, false)).isEmpty());
}

TEST(IniHelpers, MergeKeepsTheTemplateAndTakesStoredValues) {
  const QString templateText = QStringLiteral(
      "; settings\r\n"
      "[s]\r\n"
      "a=1\r\n"
      "  b = 2\r\n"
      "\r\n"
      "bare line\r\n"
      "[t]\r\n"
      "a=keep\r\n");
  const QString stored = QStringLiteral("[S]\r\nA=10\r\nd=4\r\n[t]\r\nb=x\r\n");
  // The template's lines, order and comment stay, and [s] takes the values of stored [S], so A=10
  // goes to a. "  b = 2" is written trimmed and keeps its 2. Stored d and [t] b, which the
  // template lacks, are dropped. A line without = comes out as "=bare line".
  EXPECT_EQ(
      IniMergeText(templateText, stored),
      QStringLiteral("; settings\r\n[s]\r\na=10\r\nb=2\r\n\r\n=bare line\r\n[t]\r\na=keep\r\n"));
  // A header without its closing bracket stays as text, k keeps v, and the last line gets its line
  // end.
  EXPECT_EQ(IniMergeText(QStringLiteral("[x\r\nk=v"), QStringLiteral("[S]\r\nk=w")),
            QStringLiteral("[x\r\nk=v\r\n"));
}
