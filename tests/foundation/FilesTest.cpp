// Tests of the file helpers: encoding detection, loaders and savers, copies, backups, folder
// copies, file facts and unique names. Fixture: a temporary folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <iostream>
#include <iterator>
#include <random>

#include "foundation/Errors.h"
#include "foundation/Files.h"
#include "rtl/RegularFiles.h"
#include "testutil/CopyModes.h"
#include "testutil/Files.h"
#include "testutil/LiteralBytes.h"
#include "testutil/OwnFileEntries.h"

namespace {

class Files : public ::testing::Test {
 protected:
  QString Path(const QString& relative) const { return dir_.filePath(relative); }
  QString Folder() const { return dir_.path() + u'/'; }

  QTemporaryDir dir_;
};

QByteArray Utf16Le(const QString& text) {
  QByteArray bytes;
  for (QChar c : text) bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
  return bytes;
}

// The text of a literal whose bytes are read the same in Latin-1 and the code page, NULs
// included.
template <qsizetype N>
QString Latin1Text(const char (&text)[N]) {
  return QString::fromLatin1(Bytes(text));
}

QByteArray Utf16Be(const QString& text) {
  QByteArray bytes;
  for (QChar c : text) bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
  return bytes;
}

void SetModified(const QString& path, const QDateTime& time) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

}  // namespace

// ---- Encoding detection ---------------------------------------------------------------------

TEST_F(Files, FileLoadTextDetectsTheEncoding) {
  const QString cyrillic = QStringLiteral("Привет, мир! Это тестовый файл.");
  const QString greek = QStringLiteral("Καλημέρα κόσμε, αυτό είναι ένα αρχείο.");
  const QString chinese = QStringLiteral("中华人民共和国是世界上人口最多的国家之一。");
  const QString japanese = QStringLiteral("日本語のテキストファイルです。");
  const QString french = QStringLiteral("Le café était très bon, mais l'addition était élevée !");
  const QString german = QStringLiteral("Grüße aus München! Die Straße ist schön.");
  const QString spanish = QStringLiteral("El niño de España comió piñata con jalapeños.");
  // Even lengths where it matters: odd ones cannot be UTF-16 at all. Text in the code page holds
  // no NUL or other control byte, so it is never taken for UTF-16 without a signature, however
  // short; UTF-16 is taken on such bytes only.
  struct Case {
    const char* name;
    QByteArray bytes;
    QString text;
    TkqTextEncoding encoding;
  };
  const Case cases[] = {
      {"ascii odd", "abc", QStringLiteral("abc"), teUtf8},
      {"ascii even", "abcd\r\n", QStringLiteral("abcd\r\n"), teUtf8},
      {"utf-8", QStringLiteral("café 中文").toUtf8(), QStringLiteral("café 中文"), teUtf8},
      {"utf-8 cyrillic even", cyrillic.toUtf8(), cyrillic, teUtf8},
      {"utf-8 signature", "\xEF\xBB\xBFhi\xC3\xA9", QStringLiteral("hié"), teUtf8Bom},
      {"cp1252 byte", "\xE9", QStringLiteral("é"), teCodePage},
      {"cp1252 two",
       "\xE9"
       "a",
       QStringLiteral("éa"), teCodePage},
      {"cp1252 french", french.toLatin1(), french, teCodePage},
      {"cp1252 german", german.toLatin1(), german, teCodePage},
      {"cp1252 euro", "5 \x80 \x93q\x94!", QStringLiteral("5 € “q”!"), teCodePage},
      {"cp1252 niño", "ni\xF1o", QStringLiteral("niño"), teCodePage},
      {"cp1252 España",
       "Espa\xF1"
       "a",
       QStringLiteral("España"), teCodePage},
      {"cp1252 Noël", "No\xEBl", QStringLiteral("Noël"), teCodePage},
      {"cp1252 über",
       "\xFC"
       "ber",
       QStringLiteral("über"), teCodePage},
      {"cp1252 two words",
       "Espa\xF1"
       "a \xFC"
       "ber\r\n",
       QStringLiteral("España über\r\n"), teCodePage},
      {"cp1252 spanish", spanish.toLatin1(), spanish, teCodePage},
      // CJK whose bytes hold no NUL or other control byte is code-page text just as well.
      {"utf-16 cjk without a control byte", Utf16Le(QStringLiteral("日本語")),
       QStringLiteral("åe,gžŠ"), teCodePage},
      {"utf-16 cjk without a control byte, longer", Utf16Le(QStringLiteral("日本語日本語日本語")),
       QStringLiteral("åe,gžŠåe,gžŠåe,gžŠ"), teCodePage},
      {"utf-16 latin", Utf16Le(QStringLiteral("/home/u/Notes.txt\r\n")),
       QStringLiteral("/home/u/Notes.txt\r\n"), teUtf16Le},
      {"utf-16 niño", Utf16Le(QStringLiteral("niño")), QStringLiteral("niño"), teUtf16Le},
      {"utf-16 España", Utf16Le(QStringLiteral("España")), QStringLiteral("España"), teUtf16Le},
      {"utf-16 Noël", Utf16Le(QStringLiteral("Noël")), QStringLiteral("Noël"), teUtf16Le},
      {"utf-16 über", Utf16Le(QStringLiteral("über")), QStringLiteral("über"), teUtf16Le},
      {"utf-16 one letter", Utf16Le(QStringLiteral("x")), QStringLiteral("x"), teUtf16Le},
      {"utf-16 spanish", Utf16Le(spanish), spanish, teUtf16Le},
      {"utf-16 german", Utf16Le(german), german, teUtf16Le},
      {"utf-16 cyrillic word", Utf16Le(QStringLiteral("Привет")), QStringLiteral("Привет"),
       teUtf16Le},
      {"utf-16 cyrillic", Utf16Le(cyrillic), cyrillic, teUtf16Le},
      // Greek's high byte 03 is no text byte: every unit weighs for UTF-16 by itself, with or
      // without one alphabet (the rows of Devanagari and Malayalam below show that rule).
      {"utf-16 greek word", Utf16Le(QStringLiteral("Αθήνα")), QStringLiteral("Αθήνα"), teUtf16Le},
      {"utf-16 greek", Utf16Le(greek), greek, teUtf16Le},
      {"utf-16 cjk quoted", Utf16Le(QStringLiteral("他说“好”")), QStringLiteral("他说“好”"),
       teUtf16Le},
      {"utf-16 chinese", Utf16Le(chinese), chinese, teUtf16Le},
      {"utf-16 japanese", Utf16Le(japanese), japanese, teUtf16Le},
      {"utf-16 surrogates", Utf16Le(QStringLiteral("a\U0001F600b")), QStringLiteral("a\U0001F600b"),
       teUtf16Le},
      {"utf-16 euro", Utf16Le(QStringLiteral("a€")), QStringLiteral("a€"), teUtf16Le},
      {"utf-16 symbols and letters", Utf16Le(QStringLiteral("x→Ω≈∞")), QStringLiteral("x→Ω≈∞"),
       teUtf16Le},
      {"utf-16 emoji alone", Utf16Le(QStringLiteral("\U0001F600")), QStringLiteral("\U0001F600"),
       teUtf16Le},
      {"utf-16 emoji line", Utf16Le(QStringLiteral("\U0001F44D\U0001F3FD\r\n")),
       QStringLiteral("\U0001F44D\U0001F3FD\r\n"), teUtf16Le},
      {"utf-16 latin and cjk", Utf16Le(QStringLiteral("Tokyo 東京")), QStringLiteral("Tokyo 東京"),
       teUtf16Le},
      {"utf-16 cyrillic and cjk", Utf16Le(QStringLiteral("привет — 你好\r\n")),
       QStringLiteral("привет — 你好\r\n"), teUtf16Le},
      {"utf-16 kana", Utf16Le(QStringLiteral("ひらがな※\n")), QStringLiteral("ひらがな※\n"),
       teUtf16Le},
      {"utf-16 cjk, a control far in",
       Utf16Le(QStringLiteral("路口路口路口路口丁字路口路口路口路口")),
       QStringLiteral("路口路口路口路口丁字路口路口路口路口"), teUtf16Le},
      // A line break or blank outweighs a pair or two of ASCII bytes beside it.
      {"utf-16 cjk line", Utf16Le(QStringLiteral("你好\r\n")), QStringLiteral("你好\r\n"),
       teUtf16Le},
      {"utf-16 kana line", Utf16Le(QStringLiteral("すし\n")), QStringLiteral("すし\n"), teUtf16Le},
      {"utf-16 kana, a tab", Utf16Le(QStringLiteral("すし\tねこ")), QStringLiteral("すし\tねこ"),
       teUtf16Le},
      {"utf-16 kana, an ideographic space", Utf16Le(QStringLiteral("すし\u3000ねこ")),
       QStringLiteral("すし\u3000ねこ"), teUtf16Le},
      {"utf-16 latin, a space", Utf16Le(QStringLiteral("ab cd")), QStringLiteral("ab cd"),
       teUtf16Le},
      // One word of an alphabet whose high byte is escape: 13 1B 2E 1B 36 1B.
      {"utf-16 balinese word", Utf16Le(QStringLiteral("ᬓᬮᬶ")), QStringLiteral("ᬓᬮᬶ"), teUtf16Le},
      // Devanagari's high byte is a tab: its units are pairs of text bytes that 8-bit text makes.
      {"utf-16 devanagari, a blank", Utf16Le(QStringLiteral("नमस्ते दुनिया")),
       QStringLiteral("नमस्ते दुनिया"), teUtf16Le},
      // So are Gurmukhi's and Malayalam's line feed and carriage return: one alphabet shows it.
      {"utf-16 devanagari word", Utf16Le(QStringLiteral("किताब")), QStringLiteral("किताब"),
       teUtf16Le},
      {"utf-16 devanagari short word", Utf16Le(QStringLiteral("घर")), QStringLiteral("घर"),
       teUtf16Le},
      {"utf-16 gurmukhi, a blank", Utf16Le(QStringLiteral("ਪੰਜਾਬੀ ਕਿਤਾਬ")),
       QStringLiteral("ਪੰਜਾਬੀ ਕਿਤਾਬ"), teUtf16Le},
      {"utf-16 malayalam, a blank", Utf16Le(QStringLiteral("മലയാളം പുസ്തകം")),
       QStringLiteral("മലയാളം പുസ്തകം"), teUtf16Le},
      // 35 75 11 81: no 8-bit reading fits (0x81 is no Windows-1252 byte), UTF-16 does.
      {"utf-16 cjk that no 8-bit reading fits", Utf16Le(QStringLiteral("电脑")),
       QStringLiteral("电脑"), teUtf16Le},
      // Joined by punctuation, every other byte but the separators' ASCII ("m0S0;\0D0l0"), or
      // CJK beside a few Latin letters or digits.
      {"utf-16 kana joined by a semicolon", Utf16Le(QStringLiteral("ねこ;いぬ")),
       QStringLiteral("ねこ;いぬ"), teUtf16Le},
      {"utf-16 kana joined by a comma", Utf16Le(QStringLiteral("すし,ねこ")),
       QStringLiteral("すし,ねこ"), teUtf16Le},
      {"utf-16 cjk joined by a comma", Utf16Le(QStringLiteral("東京,大阪")),
       QStringLiteral("東京,大阪"), teUtf16Le},
      // Ideographs whose bytes are pairs of lower-case letters: 71 67 AC 4E 2C 00 0A 4E 77 6D.
      {"utf-16 cjk of letter pairs joined by a comma", Utf16Le(QStringLiteral("東京,上海")),
       QStringLiteral("東京,上海"), teUtf16Le},
      {"utf-16 cjk of letter pairs joined by a semicolon", Utf16Le(QStringLiteral("東京;漢字")),
       QStringLiteral("東京;漢字"), teUtf16Le},
      {"utf-16 cjk of letter pairs joined by bars", Utf16Le(QStringLiteral("台北|上海|東京")),
       QStringLiteral("台北|上海|東京"), teUtf16Le},
      {"utf-16 cjk and latin joined by full-width commas",
       Utf16Le(QStringLiteral("北京，bob，上海")), QStringLiteral("北京，bob，上海"), teUtf16Le},
      {"utf-16 cjk and a digit", Utf16Le(QStringLiteral("第1章")), QStringLiteral("第1章"),
       teUtf16Le},
      {"utf-16 symbols and a greek letter", Utf16Le(QStringLiteral("Ω≈∞")), QStringLiteral("Ω≈∞"),
       teUtf16Le},
      // CJK units whose bytes are controls 8-bit text holds but in part (tab, line feed, vertical
      // tab, carriage return, 0x1A, escape), sixteen bytes and more.
      {"utf-16 cjk units of controls", Utf16Le(QStringLiteral("三上下不帚丛说三上下")),
       QStringLiteral("三上下不帚丛说三上下"), teUtf16Le},
      // Not UTF-16: what is no well-formed UTF-16 text, NUL or not, and 8-bit data with control
      // separators and no NUL, however its bytes pair up (0x1F and 0x1E are the unit and record
      // separators).
      {"unpaired high surrogate", Bytes("a\0=\330"), Latin1Text("a\0=\330"), teCodePage},
      {"unpaired high surrogate inside", Bytes("a\0=\330b\0"), Latin1Text("a\0=\330b\0"),
       teCodePage},
      {"unpaired low surrogate", Bytes("\0\336a\0"), Latin1Text("\0\336a\0"), teCodePage},
      {"a nul unit", Bytes("ab\0\0"), Latin1Text("ab\0\0"), teUtf8},
      {"a control unit", Bytes("a\0\001\0"), Latin1Text("a\0\001\0"), teUtf8},
      // A UTF-8 signature decides before any UTF-16 test: EF BB BF 4E 0A 00 is "믯亿\n" too.
      {"utf-8 signature, a nul unit", Bytes("\357\273\277x\0\0"), Latin1Text("x\0\0"), teUtf8Bom},
      {"utf-8 signature, a line feed unit", Utf16Le(QStringLiteral("믯亿\n")), Latin1Text("N\n\0"),
       teUtf8Bom},
      {"ascii with separators", Bytes("bob\037alice\036"), Latin1Text("bob\037alice\036"), teUtf8},
      {"ascii with separators shifted", Bytes("xbob\037alice\036x"),
       Latin1Text("xbob\037alice\036x"), teUtf8},
      {"ascii fields of one letter", Bytes("a\037b\036"), Latin1Text("a\037b\036"), teUtf8},
      {"ascii fields of one digit", Bytes("1\0372\0373\037"), Latin1Text("1\0372\0373\037"),
       teUtf8},
      // Lines of one letter or digit, each unit on the line feed's page, and a NUL.
      {"ascii lines of one letter, a nul", Bytes("a\nb\nc\n\0\n"), Latin1Text("a\nb\nc\n\0\n"),
       teUtf8},
      {"ascii lines of one digit, a nul", Bytes("5\n8\n\n\0"), Latin1Text("5\n8\n\n\0"), teUtf8},
      {"ascii with start of heading", Bytes("\001NW["), Latin1Text("\001NW["), teUtf8},
      {"ascii with colour escapes", Bytes("\033[1mbold\033[0m!\n"),
       Latin1Text("\033[1mbold\033[0m!\n"), teUtf8},
      {"utf-8 with separators", QStringLiteral("café\037thé\036").toUtf8(),
       QStringLiteral("café\037thé\036"), teUtf8},
      // A stray NUL leaves 8-bit text 8-bit, though its units are text ("污捩e歯", "祸a换").
      {"ascii with a nul in a low byte", Bytes("ab\0c"), Latin1Text("ab\0c"), teUtf8},
      {"ascii with a nul in a high byte", Bytes("a\0bc"), Latin1Text("a\0bc"), teUtf8},
      {"ascii text with a nul", Bytes("hello\0world!"), Latin1Text("hello\0world!"), teUtf8},
      {"ascii word with a nul", Bytes("alice\0ok"), Latin1Text("alice\0ok"), teUtf8},
      {"ascii, a nul after a letter", Bytes("xya\0bc"), Latin1Text("xya\0bc"), teUtf8},
      {"ascii, a nul after the last line feed", Bytes("total 12\n\0"), Latin1Text("total 12\n\0"),
       teUtf8},
      {"ascii, a nul after the last line break", Bytes("name: Bob\r\n\0"),
       Latin1Text("name: Bob\r\n\0"), teUtf8},
      {"utf-8 with a trailing nul", QStringLiteral("Grüße alice").toUtf8() + '\0',
       QStringLiteral("Grüße alice") + QChar(0), teUtf8},
      {"cp1252 with a trailing nul", Bytes("ni\361o!\0"), Latin1Text("ni\361o!\0"), teCodePage},
      {"cp1252 with a nul", Bytes("ni\361o\0x"), Latin1Text("ni\361o\0x"), teCodePage},
      // Windows-1252 letters in words, a NUL after a blank.
      {"cp1252 with a nul after a tab", Bytes("w\0orld-1\2262\t\0\223ok\224"),
       QStringLiteral("w\0orld-1–2\t\0“ok”"), teCodePage},
      {"cp1252 with nuls after blanks and a letter",
       Bytes("cr\350m\0e | S\343o\tParis \0| sm\366r\0g\345s"),
       QStringLiteral("crèm\0e | São\tParis \0| smör\0gås"), teCodePage},
      // Padded with NULs: a NUL unit is no text, UTF-16 text padded so included.
      {"ascii padded with a nul", Bytes("abc\0"), Latin1Text("abc\0"), teUtf8},
      {"ascii padded with nuls", Bytes("abcdef\0\0\0\0"), Latin1Text("abcdef\0\0\0\0"), teUtf8},
      {"utf-16 padded with nuls", Utf16Le(QStringLiteral("ab")) + Bytes("\0\0"),
       Latin1Text("a\0b\0\0\0"), teUtf8},
      // What stays ambiguous: a short 8-bit text whose NUL makes a line break or an ideographic
      // space of it, beside one pair of ASCII letters: "扡\n" is as good a text.
      {"ascii, a nul after a line feed", Bytes("ab\n\0"), QStringLiteral("扡\n"), teUtf16Le},
      {"ascii, a nul before a zero", Bytes("ab\0\060"), QStringLiteral("扡\u3000"), teUtf16Le},
      {"utf-16le signature", "\xFF\xFE" + Utf16Le(QStringLiteral("Ok ü")), QStringLiteral("Ok ü"),
       teUtf16LeBom},
      {"utf-16le signature only", "\xFF\xFE", QString(), teUtf16LeBom},
      {"utf-16be signature", "\xFE\xFF" + Utf16Be(QStringLiteral("Ok 中")), QStringLiteral("Ok 中"),
       teUtf16BeBom},
      {"empty", QByteArray(), QString(), teUtf8},
      {"utf-8 with a nul", QByteArray("a\0b\xC3\xA9", 5), QString::fromUtf8("a\0bé", 5), teUtf8},
  };
  for (const Case& c : cases) {
    const QString path = Path(QStringLiteral("t.txt"));
    WriteBytes(path, c.bytes);
    TkqTextEncoding encoding = teCodePage;
    EXPECT_EQ(FileLoadText(path), c.text) << c.name;
    EXPECT_EQ(FileLoadTextAndEncoding(path, encoding), c.text) << c.name;
    EXPECT_EQ(encoding, c.encoding) << c.name;
  }
}

TEST_F(Files, OwnUtf16OutputReadsBack) {
  const QString path = Path(QStringLiteral("out.txt"));
  for (const QString& text :
       {QStringLiteral("C:/x\r\n/data/Ünïcode.txt\r\n"),
        QStringLiteral("Привет, мир: /home/user/файл.txt"), QStringLiteral("大韓민국 서울"),
        QStringLiteral("中文路径\r\n"), QStringLiteral("x")}) {
    ASSERT_TRUE(FileSaveStrW(path, text));
    EXPECT_EQ(ReadBytes(path), Utf16Le(text));
    EXPECT_EQ(FileLoadText(path), text);
  }
}

// Random texts of 1 to 12 units of one script or of several and a line break or blank somewhere,
// as FileSaveStrW writes them: each reads back as UTF-16, as written. Seeded, so a failure
// repeats.
TEST_F(Files, ShortUtf16TextsWithALineBreakOrBlankReadBack) {
  struct Script {
    char32_t First, Last;
  };
  const Script scripts[] = {
      {0x3041, 0x3096},    // hiragana
      {0x30A1, 0x30FA},    // katakana
      {0x4E00, 0x9FFF},    // CJK ideographs
      {0xAC00, 0xD7A3},    // Hangul syllables
      {0x0400, 0x04FF},    // Cyrillic
      {0x0384, 0x03CE},    // Greek
      {0x0020, 0x00FF},    // Latin-1 (its C1 controls too)
      {0x2000, 0x2BFF},    // punctuation and symbols
      {0x1F300, 0x1FAFF},  // emoji, two units each
  };
  const QString separators[] = {"\n", "\r\n", "\t", " ", "\u3000"};
  constexpr int kScripts = std::size(scripts), kEmoji = kScripts - 1;
  constexpr int kTexts = 10000;
  std::mt19937 random(1113);
  const auto below = [&random](int ACount) { return int(random() % unsigned(ACount)); };
  const QString path = Path(QStringLiteral("own.txt"));
  QStringList failed;
  for (int n = 0; n < kTexts; ++n) {
    const int units = 1 + below(12);
    const int only = below(kScripts + 1);  // kScripts: a script for each character
    QString text;
    while (text.size() < units) {
      int pick = only < kScripts ? only : below(kScripts);
      if (pick == kEmoji && text.size() + 1 == units) pick = below(kEmoji);  // one unit left
      const Script& script = scripts[pick];
      const char32_t c = script.First + char32_t(below(int(script.Last - script.First) + 1));
      text += QString::fromUcs4(&c, 1);
    }
    qsizetype at = below(int(text.size()) + 1);
    if (at < text.size() && text[at].isLowSurrogate()) --at;  // not inside a pair
    text.insert(at, separators[below(std::size(separators))]);
    TkqTextEncoding encoding = teUtf8;
    QFile::remove(path);  // a new file, not one cut short: that may wait for the disk
    ASSERT_TRUE(FileSaveStrW(path, text));
    if (FileLoadTextAndEncoding(path, encoding) != text || encoding != teUtf16Le ||
        FileLoadText(path) != text)
      failed << QString::fromLatin1(ReadBytes(path).toHex(' '));
  }
  std::cout << kTexts << " random texts written and read\n";
  EXPECT_TRUE(failed.isEmpty())
      << failed.size() << " of " << kTexts << " read otherwise, as\n"
      << failed.first(std::min<qsizetype>(failed.size(), 10)).join('\n').toStdString();
}

TEST_F(Files, FileLoadTextFallsBackOnlyWhenNothingFits) {
  const QString path = Path(QStringLiteral("b.bin"));
  WriteBytes(path, "a\x81z");  // 0x81 is undefined in the code page
  int calls = 0;
  const auto fallback = [&calls](QString& result, const QString&, TFileStreamMode) {
    ++calls;
    result = QStringLiteral("fallback");
  };
  EXPECT_EQ(FileLoadText(path, fallback), QStringLiteral("fallback"));
  EXPECT_EQ(FileLoadText(path), QStringLiteral("a\u0081z"));  // lenient decoding instead
  WriteBytes(path, "abc");
  EXPECT_EQ(FileLoadText(path, fallback), QStringLiteral("abc"));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(FileLoadText(Path(QStringLiteral("missing")), fallback), QString());
  EXPECT_EQ(calls, 1);
}

TEST_F(Files, FileReadAllTellsAFileThatCannotBeRead) {
  QByteArray bytes = "stale";
  const QByteArray content = QByteArray("\0\xFFz", 3).repeated(30000);
  WriteBytes(Path(QStringLiteral("a.bin")), content);
  EXPECT_TRUE(FileReadAll(Path(QStringLiteral("a.bin")), bytes));
  EXPECT_EQ(bytes, content);
  WriteBytes(Path(QStringLiteral("empty")), QByteArray());
  EXPECT_TRUE(FileReadAll(Path(QStringLiteral("empty")), bytes));
  EXPECT_TRUE(bytes.isEmpty());
  EXPECT_FALSE(FileReadAll(Path(QStringLiteral("missing")), bytes));
  EXPECT_FALSE(FileReadAll(Folder(), bytes));
  EXPECT_TRUE(bytes.isEmpty());
}

TEST_F(Files, AReplacingSaveKeepsPermissionsAndFollowsLinks) {
  const QString file = Path(QStringLiteral("kept.txt"));
  WriteBytes(file, "old");
  const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
  ASSERT_TRUE(QFile::setPermissions(file, mode));
  EXPECT_TRUE(FileSaveReplacing(file, "new", false));
  EXPECT_EQ(ReadBytes(file), "new");
  EXPECT_EQ(QFile::permissions(file) & 0x7077, mode);  // owner, group, others

  const QString link = Path(QStringLiteral("link.txt"));
  ASSERT_TRUE(QFile::link(file, link));
  EXPECT_TRUE(FileSaveReplacing(link, "through the link"));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(ReadBytes(file), "through the link");

  EXPECT_TRUE(FileSaveReplacing(Path(QStringLiteral("new.txt")), QByteArray()));
  EXPECT_TRUE(QFileInfo(Path(QStringLiteral("new.txt"))).isFile());
  EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::System).size(), 3);
}

// The new file goes beside the old one under a longer name, which a folder entry cannot have
// here, so the save fails whoever runs it.
TEST_F(Files, AFailedReplacingSaveLeavesTheFileAndNothingElse) {
  const QString file = Path(QString(250, u'n'));
  WriteBytes(file, "old");
  EXPECT_FALSE(FileSaveReplacing(file, "new"));
  EXPECT_FALSE(FileSaveReplacing(Path(QStringLiteral("missing/new.txt")), "new"));
  EXPECT_EQ(ReadBytes(file), "old");
  EXPECT_EQ(QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(Files, SavingInTheEncodingReadKeepsIt) {
  const QString path = Path(QStringLiteral("k.txt"));
  const QString text = QStringLiteral("Straße, café\r\n");
  for (TkqTextEncoding encoding :
       {teUtf8, teUtf8Bom, teUtf16Le, teUtf16LeBom, teUtf16BeBom, teCodePage}) {
    ASSERT_TRUE(FileSaveTextInEncoding(path, text, encoding));
    TkqTextEncoding read = teUtf8;
    EXPECT_EQ(FileLoadTextAndEncoding(path, read), text) << encoding;
    EXPECT_EQ(read, encoding);
  }
  EXPECT_EQ(ReadBytes(path), QByteArray("Stra\xDF"
                                        "e, caf\xE9\r\n"));
}

// ---- Loaders and savers ---------------------------------------------------------------------

TEST_F(Files, RawLoadersAndSavers) {
  const QString path = Path(QStringLiteral("r.txt"));
  WriteBytes(path,
             "\xEF\xBB\xBF"
             "A\xC3\xA9");
  EXPECT_EQ(FileLoadStrARaw(path), QByteArray("\xEF\xBB\xBF"
                                              "A\xC3\xA9"));
  EXPECT_EQ(FileLoadStrUtf8(path), QByteArray("A\xC3\xA9"));
  EXPECT_EQ(FileLoadStrUtf8Text(path), QStringLiteral("Aé"));
  EXPECT_EQ(FileLoadStrAnsi(path), QStringLiteral("ï»¿AÃ©"));
  WriteBytes(path, QByteArray("A\0B\0C", 5));
  EXPECT_EQ(FileLoadStrW(path), QStringLiteral("AB"));  // the odd byte is dropped
  EXPECT_EQ(FileLoadStrARaw(Path(QStringLiteral("none"))), QByteArray());
  EXPECT_EQ(FileStreamOpen(Path(QStringLiteral("none")), fmOpenRead), nullptr);
  EXPECT_EQ(FileStreamOpen(dir_.path(), fmOpenRead), nullptr);

  ASSERT_TRUE(FileSaveStrA(path, "abc", fmCreate, true));
  EXPECT_EQ(ReadBytes(path), QByteArray("\xEF\xBB\xBF"
                                        "abc"));
  ASSERT_TRUE(FileSaveStrA(path,
                           "\xEF\xBB\xBF"
                           "abc",
                           fmCreate, true));
  EXPECT_EQ(ReadBytes(path), QByteArray("\xEF\xBB\xBF"
                                        "abc"));
  ASSERT_TRUE(FileSaveStrUtf8(path, QStringLiteral("é")));
  EXPECT_EQ(ReadBytes(path), QByteArray("\xC3\xA9"));
  ASSERT_TRUE(FileSaveStrW(path, QString()));
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(ReadBytes(path), QByteArray());

  EXPECT_FALSE(FileSaveStrW(Path(QStringLiteral("no/dir/x.txt")), QStringLiteral("x")));
  EXPECT_FALSE(FileSaveStrA(Path(QStringLiteral("new.txt")), "x", fmOpenWrite));
  EXPECT_FALSE(FileSaveStrA(dir_.path(), "x"));

  const QString list = Path(QStringLiteral("list.txt"));
  ASSERT_TRUE(FileSurroundText(list, QString(), QStringLiteral("a;")));
  ASSERT_TRUE(FileSurroundText(list, QStringLiteral("<"), QStringLiteral("b;")));
  EXPECT_EQ(FileLoadStrW(list), QStringLiteral("<a;b;"));
}

// ---- Copies and backups ---------------------------------------------------------------------

TEST_F(Files, FileCopyStream) {
  const QString source = Path(QStringLiteral("s.bin")), dest = Path(QStringLiteral("d.bin"));
  EXPECT_TRUE(FileCopyStream(Path(QStringLiteral("missing")), dest));
  EXPECT_FALSE(QFile::exists(dest));

  QByteArray big(700000, '\0');
  for (int i = 0; i < big.size(); ++i) big[i] = char(i * 7);
  WriteBytes(source, big);
  WriteBytes(dest, QByteArray(800000, 'z'));
  EXPECT_TRUE(FileCopyStream(source, dest));
  EXPECT_EQ(ReadBytes(dest), big);
  EXPECT_TRUE(FileCopyStream(source, source));  // never truncates its own source
  EXPECT_EQ(ReadBytes(source), big);
  EXPECT_FALSE(FileCopyStream(source, Path(QStringLiteral("no/dir/d.bin"))));
}

// A copy, such as the about box's copies of the options and the program log, takes nothing
// from what is no regular file: a pipe or a device is never opened.
class FileCopyFromEntryTest : public Files, public testing::WithParamInterface<TOwnFileEntry> {};

TEST_P(FileCopyFromEntryTest, CopiesNothingFromWhatIsNoRegularFile) {
  const TOwnFileEntryAt entry(GetParam(), Path("options.ini"), Path("outside/"));
  ASSERT_TRUE(entry.Made());
  EXPECT_FALSE(FileCopyStream(entry.Path(), Path("copy.ini")));
  EXPECT_FALSE(QFileInfo::exists(Path("copy.ini")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileCopyFromEntryTest,
                         testing::Values(TOwnFileEntry::LinkToDevice, TOwnFileEntry::Pipe,
                                         TOwnFileEntry::Device));

// A copy into the data folder (its demos, a restored backup) puts a regular file under the
// name and never writes through what stands there.
class FileCopyToEntryTest : public Files, public testing::WithParamInterface<TOwnFileEntry> {};

TEST_P(FileCopyToEntryTest, PutsARegularFileInItsPlace) {
  const TOwnFileEntryAt entry(GetParam(), Path("demos/a.tvx"), Path("outside/"));
  ASSERT_TRUE(entry.Made());
  WriteBytes(Path("a.tvx"), "demo");
  EXPECT_TRUE(FileCopyStream(Path("a.tvx"), entry.Path()));
  EXPECT_TRUE(entry.WrittenAsOwnFile());
  EXPECT_EQ(ReadBytes(entry.Path()), QByteArray("demo"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileCopyToEntryTest, testing::ValuesIn(kWriterMeets));

TEST(FileNames, BackupNames) {
  EXPECT_EQ(FileBackupName(QStringLiteral("/c/options.ini")), QStringLiteral("/c/options.~ini"));
  EXPECT_EQ(FileBackupName(QStringLiteral("/c/README")), QStringLiteral("/c/README.~"));
  EXPECT_EQ(FileBackupName(QStringLiteral("/c.d/a.b.tvx")), QStringLiteral("/c.d/a.b.~tvx"));
  EXPECT_EQ(FileBackupName(QStringLiteral("p.tvx")), QStringLiteral("p.~tvx"));
  EXPECT_EQ(ExtNoLeadingDot(QStringLiteral(".ini")), QStringLiteral("ini"));
  EXPECT_EQ(ExtNoLeadingDot(QStringLiteral("ini")), QStringLiteral("ini"));
}

TEST_F(Files, BackupAndRestore) {
  const QString path = Path(QStringLiteral("p.tvx")), backup = Path(QStringLiteral("p.~tvx"));
  EXPECT_TRUE(FileBackupMake(path, true));  // nothing to back up
  EXPECT_FALSE(QFile::exists(backup));
  EXPECT_FALSE(FileRestoreBackup(path));

  WriteBytes(backup, "older backup");
  WriteBytes(path, "version 1");
  EXPECT_TRUE(FileBackupMake(path, false));
  EXPECT_EQ(ReadBytes(backup), QByteArray("version 1"));
  EXPECT_TRUE(QFile::exists(path));

  EXPECT_TRUE(FileBackupMake(path, true));
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(ReadBytes(backup), QByteArray("version 1"));

  WriteBytes(path, "a failed save, longer than the backup");
  EXPECT_TRUE(FileRestoreBackup(path));
  EXPECT_EQ(ReadBytes(path), QByteArray("version 1"));
  EXPECT_EQ(ReadBytes(backup), QByteArray("version 1"));
}

// A backup that making anew would not change is kept; one that differs from a new file in
// permissions or kind is made anew, even when it holds the same bytes.
TEST_F(Files, ABackupIsKeptOnlyWhenMakingItAnewChangesNothing) {
  const QString path = Path(QStringLiteral("options.ini"));
  const QString backup = Path(QStringLiteral("options.~ini"));
  const QString linked = Path(QStringLiteral("elsewhere.ini"));
  WriteBytes(path, "same");
  ASSERT_TRUE(FileBackupMake(path, false));
  const QFileDevice::Permissions fresh = QFileInfo(backup).permissions();
  const QDateTime past = QDateTime::currentDateTime().addDays(-2);
  {
    QFile file(backup);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) &&
                file.setFileTime(past, QFileDevice::FileModificationTime));
  }
  ASSERT_TRUE(FileBackupMake(path, false));
  EXPECT_EQ(QFileInfo(backup).lastModified().toSecsSinceEpoch(), past.toSecsSinceEpoch());

  ASSERT_TRUE(QFile::setPermissions(backup, QFileDevice::ReadOwner));
  ASSERT_TRUE(FileBackupMake(path, false));
  EXPECT_EQ(QFileInfo(backup).permissions(), fresh);
  EXPECT_EQ(ReadBytes(backup), QByteArray("same"));

  ASSERT_TRUE(QFile::remove(backup));
  WriteBytes(linked, "same");
  ASSERT_TRUE(QFile::link(linked, backup));
  ASSERT_TRUE(FileBackupMake(path, false));
  EXPECT_FALSE(QFileInfo(backup).isSymLink());
  EXPECT_EQ(ReadBytes(backup), QByteArray("same"));
}

// A backup, and a copy under a free name, take their file's permission bits less the umask: they
// keep its execute bits and are open to no one it keeps out. A copy over a file keeps that file's.
TEST_F(Files, ABackupOrACopyTakesItsFilesPermissionsLessTheUmask) {
  const QString backup = Path("p.~txt"), copy = Path("copy.txt"), kept = Path("kept.txt");
  for (const mode_t mask : kCopyUmasks) {
    const TScopedUmask umask(mask);
    SCOPED_TRACE(umask.Shown());
    for (const TCopyModeCase& row : kCopyModes) {
      const QString path = Path("p.txt");
      ASSERT_TRUE(QFile::remove(path) || !QFile::exists(path));  // may be read-only
      WriteBytes(path, row.Name);
      ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), row.Original), 0);
      ASSERT_TRUE(QFile::remove(copy) || !QFile::exists(copy));
      WriteBytes(kept, "older");
      ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0640), 0);
      ASSERT_TRUE(FileBackupMake(path, false));
      ASSERT_TRUE(FileCopyStream(path, copy) && FileCopyStream(path, kept));
      EXPECT_EQ(ModeOf(backup), int(row.Under(mask))) << row.Name;
      EXPECT_EQ(ModeOf(copy), int(row.Under(mask))) << row.Name;
      EXPECT_EQ(ModeOf(kept), 0640) << row.Name;
      for (const QString& made : {backup, copy, kept}) EXPECT_EQ(ReadBytes(made), row.Name);
    }
  }
}

TEST_F(Files, AFailedBackupKeepsTheOriginal) {
  const QString path = Path(QStringLiteral("options.ini"));
  WriteBytes(path, "precious");
  // The backup name is taken by a folder that cannot be replaced.
  ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("options.~ini/inside"))));
  EXPECT_FALSE(FileBackupMake(path, true));
  EXPECT_EQ(ReadBytes(path), QByteArray("precious"));
  EXPECT_FALSE(FileRestoreBackup(path));
  EXPECT_EQ(ReadBytes(path), QByteArray("precious"));
}

TEST_F(Files, FolderCopyTreeModes) {
  const QString source = Path(QStringLiteral("src")), dest = Path(QStringLiteral("dst"));
  const QDateTime older = QDateTime::currentDateTime().addDays(-2);
  const QDateTime newer = older.addDays(1);
  auto prepare = [&](const QDateTime& sourceTime, const QDateTime& destTime) {
    WriteBytes(source + QStringLiteral("/a.txt"), "source");
    SetModified(source + QStringLiteral("/a.txt"), sourceTime);
    WriteBytes(dest + QStringLiteral("/a.txt"), "changed copy");
    SetModified(dest + QStringLiteral("/a.txt"), destTime);
  };
  ASSERT_TRUE(QDir().mkpath(source + QStringLiteral("/sub/empty")));
  ASSERT_TRUE(QDir().mkpath(dest));
  WriteBytes(source + QStringLiteral("/sub/b.txt"), "b");
  WriteBytes(source + QStringLiteral("/.hidden"), "h");

  prepare(newer, older);
  FolderCopyTree(source, dest, fcmMissingOnly);
  EXPECT_EQ(ReadBytes(dest + QStringLiteral("/a.txt")), QByteArray("changed copy"));
  EXPECT_EQ(ReadBytes(dest + QStringLiteral("/sub/b.txt")), QByteArray("b"));
  EXPECT_EQ(ReadBytes(dest + QStringLiteral("/.hidden")), QByteArray("h"));
  EXPECT_TRUE(QDir(dest + QStringLiteral("/sub/empty")).exists());

  prepare(older, newer);
  FolderCopyTree(source + u'/', dest + u'/', fcmMissingOrNewer);
  EXPECT_EQ(ReadBytes(dest + QStringLiteral("/a.txt")), QByteArray("changed copy"));
  prepare(newer, older);
  FolderCopyTree(source, dest, fcmMissingOrNewer);
  EXPECT_EQ(ReadBytes(dest + QStringLiteral("/a.txt")), QByteArray("source"));

  prepare(older, newer);
  FolderCopyTree(source, dest, fcmOverwriteAll);
  EXPECT_EQ(ReadBytes(dest + QStringLiteral("/a.txt")), QByteArray("source"));

  const QString fresh = Path(QStringLiteral("new/deep/dst"));
  FolderCopyTree(source, fresh, fcmMissingOnly);
  EXPECT_EQ(ReadBytes(fresh + QStringLiteral("/sub/b.txt")), QByteArray("b"));
  FolderCopyTree(Path(QStringLiteral("none")), Path(QStringLiteral("made")), fcmMissingOnly);
  EXPECT_TRUE(QDir(Path(QStringLiteral("made"))).exists());
}

// ---- Facts ----------------------------------------------------------------------------------

TEST_F(Files, FileSizeGetAboveFourGiB) {
  const QString path = Path(QStringLiteral("sparse.bin"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize((qint64(5) << 30) + 3));  // sparse: no disk space taken
  }
  EXPECT_EQ(FileSizeGet(path), (qint64(5) << 30) + 3);
  EXPECT_EQ(FileSizeGet(Path(QStringLiteral("missing"))), 0);
}

TEST_F(Files, FileTimeGetPacksTwoSecondSteps) {
  const QString path = Path(QStringLiteral("t.txt"));
  WriteBytes(path, "x");
  const QDateTime local(QDate(2024, 3, 5), QTime(14, 7, 9, 500));
  SetModified(path, local);
  // 2024-03-05 is day 45356 of the day count; 09.5 seconds pack to 08.
  EXPECT_DOUBLE_EQ(FileTimeGet(path, false), 45356 + (14 * 3600 + 7 * 60 + 8) / 86400.0);
  EXPECT_NEAR(FileTimeGet(path, true) - FileTimeGet(path, false), -local.offsetFromUtc() / 86400.0,
              1e-9);
  EXPECT_GT(FileTimeGet(dir_.path(), false), 0);

  SetModified(path, QDateTime(QDate(1979, 12, 31), QTime(23, 59, 59)));
  EXPECT_EQ(FileTimeGet(path, false), 0);
  SetModified(path, QDateTime(QDate(2108, 1, 1), QTime(0, 0, 1)));
  EXPECT_EQ(FileTimeGet(path, false), 0);
  EXPECT_EQ(FileTimeGet(Path(QStringLiteral("missing")), false), 0);
}

TEST_F(Files, FileMoveRefusesToReplace) {
  WriteBytes(Path(QStringLiteral("a")), "a");
  WriteBytes(Path(QStringLiteral("b")), "b");
  EXPECT_FALSE(FileMove(Path(QStringLiteral("a")), Path(QStringLiteral("b"))));
  EXPECT_EQ(ReadBytes(Path(QStringLiteral("b"))), QByteArray("b"));
  EXPECT_TRUE(FileMove(Path(QStringLiteral("a")), Path(QStringLiteral("c"))));
  EXPECT_EQ(ReadBytes(Path(QStringLiteral("c"))), QByteArray("a"));
  ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("d1/x"))));
  EXPECT_TRUE(FileMove(Path(QStringLiteral("d1")), Path(QStringLiteral("d2"))));
  EXPECT_TRUE(QDir(Path(QStringLiteral("d2/x"))).exists());
  EXPECT_FALSE(FileMove(Path(QStringLiteral("none")), Path(QStringLiteral("e"))));
}

TEST_F(Files, FileUniqueName) {
  WriteBytes(Path(QStringLiteral("prop1.val")), "");
  WriteBytes(Path(QStringLiteral("2prop.val")), "");
  WriteBytes(Path(QStringLiteral("dir1")), "");  // a file also blocks a folder name
  int counter = 1;
  EXPECT_EQ(FileUniqueName(Folder(), QStringLiteral("prop.val"), &counter, false, kqUniqueKindFile,
                           kqUniquePlaceSuffix),
            QStringLiteral("prop2.val"));
  EXPECT_EQ(counter, 2);
  EXPECT_EQ(FileUniqueName(Folder(), QStringLiteral("prop.val"), nullptr, true, kqUniqueKindFile,
                           kqUniquePlacePrefix),
            Folder() + QStringLiteral("1prop.val"));
  counter = 2;
  EXPECT_EQ(FileUniqueName(Folder(), QStringLiteral("prop.val"), &counter, false, kqUniqueKindFile,
                           kqUniquePlacePrefix),
            QStringLiteral("3prop.val"));
  EXPECT_EQ(FileUniqueName(Folder(), QStringLiteral("prop1.val"), nullptr, false, kqUniqueKindFile,
                           kqUniquePlaceNone),
            QStringLiteral("prop1.val"));
  EXPECT_EQ(FileUniqueName(Folder(), QStringLiteral("dir/"), nullptr, false, kqUniqueKindFolder,
                           kqUniquePlaceSuffix),
            QStringLiteral("dir2/"));
  EXPECT_EQ(FileUniqueName(Folder(), QStringLiteral("a.b"), nullptr, false, kqUniqueKindFolder,
                           kqUniquePlaceSuffix),
            QStringLiteral("a.b1"));
  EXPECT_THROW(FileUniqueName(Folder(), QStringLiteral("x"), nullptr, false, 2, kqUniquePlaceNone),
               EkqParamOutOfValidRangeError);
}
