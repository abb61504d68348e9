// Tests of the encoding rule: short bytes near the balance of its weights, and many random texts
// both ways: 8-bit texts with stray NULs stay 8-bit, and UTF-16 texts of real words joined by
// blanks, line breaks or punctuation, saved as an Export saves them and read as an Import reads
// them, come back as written. Each kind of random text is counted and held to the bound on its
// own, with a seed of its own, so a failure repeats.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <iostream>
#include <random>

#include "foundation/Files.h"
#include "foundation/TextEncoding.h"
#include "rtl/CodePage.h"
#include "testutil/LiteralBytes.h"

namespace {

const QStringList kAsciiWords = {"alice", "bob",    "total",  "name",   "file",   "data",  "Wien",
                                 "hello", "world",  "music",  "river",  "green",  "house", "table",
                                 "fjord", "value",  "north",  "apple",  "stone",  "light", "paper",
                                 "Paris", "summer", "garden", "window", "letter", "report"};
const QStringList kLatinWords = {"café",     "niño",    "España", "über",   "Straße",
                                 "Noël",     "résumé",  "garçon", "Zürich", "naïve",
                                 "piñata",   "smörgås", "déjà",   "crème",  "façade",
                                 "Ångström", "São",     "Kraków", "Málaga", "Köln"};
const QStringList kCyrillicWords = {"привет", "мир",   "Москва", "книга", "вода",   "город",
                                    "школа",  "друг",  "день",   "ночь",  "работа", "дом",
                                    "язык",   "время", "жизнь",  "слово", "Київ",   "хлеб"};
const QStringList kGreekWords = {"Αθήνα", "καλημέρα", "κόσμος",  "νερό",   "σπίτι",
                                 "φίλος", "ήλιος",    "θάλασσα", "βιβλίο", "δρόμος",
                                 "γάτα",  "σκύλος",   "χρόνος",  "λόγος",  "Ελλάδα"};
const QStringList kHanWords = {"北京", "上海", "東京",   "大阪", "中国", "日本", "你好", "谢谢",
                               "朋友", "学校", "老师",   "学生", "电脑", "手机", "时间", "今天",
                               "明天", "天气", "工作",   "问题", "世界", "文化", "经济", "历史",
                               "音乐", "电影", "图书馆", "飞机", "火车", "医院", "銀行", "会社",
                               "新聞", "電話", "大学",   "山",   "水",   "人",   "猫",   "犬"};
const QStringList kKanaWords = {"ねこ",       "いぬ",     "すし",     "さくら",   "ありがとう",
                                "こんにちは", "ひらがな", "カタカナ", "テレビ",   "コーヒー",
                                "パン",       "ラーメン", "トマト",   "みず",     "やま",
                                "かわ",       "ともだち", "がっこう", "でんしゃ", "ホテル",
                                "タクシー",   "おちゃ"};
const QStringList kHangulWords = {"서울",   "한국",   "사랑", "감사", "친구", "학교",
                                  "선생님", "컴퓨터", "음악", "영화", "시간", "오늘",
                                  "내일",   "사람",   "나라", "물",   "밥",   "부산"};
// Windows-1252 has these beside the Latin letters: €, curly quotes, dashes, the ellipsis.
const QStringList kCodePageWords = kLatinWords + QStringList{"5 €", "“ok”", "it’s", "1–2", "so…"};

class TRandomTexts {
 public:
  explicit TRandomTexts(unsigned ASeed) : FRandom(ASeed) {}
  int Below(int ACount) { return int(FRandom() % unsigned(ACount)); }
  const QString& Pick(const QStringList& AList) { return AList[Below(int(AList.size()))]; }

 private:
  std::mt19937 FRandom;
};

QString Shown(const QString& AText) {
  QString shown = AText;
  return shown.replace(QChar(0), QStringLiteral("\\0"))
      .replace(u'\n', QStringLiteral("\\n"))
      .replace(u'\r', QStringLiteral("\\r"));
}

constexpr int kTextsOfAKind = 2000;

// Makes kTextsOfAKind texts of one kind with ATry, which makes one into AText and says whether
// it read back as written; prints the count and expects at most one in a hundred misread.
void ExpectOfAKindReadBack(const char* AKind, const std::function<bool(QString& AText)>& ATry) {
  int misread = 0;
  QStringList examples;
  for (int n = 0; n < kTextsOfAKind; ++n) {
    QString text;
    if (ATry(text)) continue;
    ++misread;
    if (examples.size() < 10) examples << Shown(text);
  }
  std::cout << AKind << ": " << kTextsOfAKind - misread << " of " << kTextsOfAKind
            << " read back\n";
  EXPECT_LE(misread * 100, kTextsOfAKind) << AKind << ": " << misread << " misread, such as\n"
                                          << examples.join('\n').toStdString();
}

}  // namespace

// Bytes that read as 8-bit text though, read as UTF-16, they are assigned characters, each for
// the one condition named beside it.
TEST(TextEncoding, BytesOnTheEdgeOfTheRuleReadAsEightBit) {
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      // "x丠": a space as the low byte is 8-bit text's word break, not an ideograph's byte.
      {"a space as an ideograph's low byte", Bytes("x\0 N")},
      // "क": one unit on an alphabet's page is too few to show the alphabet.
      {"one unit of an alphabet", Bytes("\x15\t")},
      // "कਕ": two alphabets' pages are no one alphabet.
      {"units of two alphabets", Bytes("\x15\t\x15\n")},
      // "ᱡᱢᱣ": fields of one letter joined by file separators, on the first page past the
      // alphabets'.
      {"fields joined by file separators", Bytes("a\x1C"
                                                 "b\x1C"
                                                 "c\x1C")},
  };
  for (const Case& c : cases) {
    TkqTextEncoding encoding = teUtf16Le;
    EXPECT_TRUE(TextEncodingOfBytes(c.bytes, encoding)) << c.name;
    EXPECT_EQ(encoding, teUtf8) << c.name;
  }
}

// ASCII, UTF-8 and Windows-1252 lines of two to eight words and numbers with one to three NULs
// anywhere between their characters, of an even length in bytes as UTF-16 is: each reads as the
// 8-bit text it is, but for at most one in a hundred of each kind.
TEST(TextEncoding, EightBitTextsWithStrayNulsStayEightBit) {
  enum { kAscii, kUtf8, kCodePage };
  const char* const kinds[] = {"ASCII", "UTF-8", "Windows-1252"};
  const QStringList separators = {" ", ", ", "\n",  "\r\n", "\t", ": ",
                                  "=", "; ", " | ", ". ",   "-",  "/"};
  const QList<const QStringList*> utf8Words = {&kLatinWords, &kCyrillicWords, &kGreekWords,
                                               &kHanWords,   &kKanaWords,     &kHangulWords};
  for (int encoding = kAscii; encoding <= kCodePage; ++encoding) {
    TRandomTexts random(1252 + encoding);
    ExpectOfAKindReadBack(kinds[encoding], [&](QString& AText) {
      QByteArray bytes;
      do {
        AText.clear();
        for (int words = 2 + random.Below(7), i = 0; i < words; ++i) {
          if (i > 0) AText += random.Pick(separators);
          const int kind = random.Below(10);
          if (kind < 2)
            AText += QString::number(random.Below(kind == 0 ? 100 : 100000));
          else if (encoding == kAscii || kind < 5)
            AText += random.Pick(kAsciiWords);
          else if (encoding == kCodePage)
            AText += random.Pick(kCodePageWords);
          else
            AText += random.Pick(*utf8Words[random.Below(int(utf8Words.size()))]);
        }
        if (random.Below(3) == 0) AText += random.Below(2) == 0 ? "\n" : "\r\n";
        for (int nuls = 1 + random.Below(3); nuls > 0; --nuls)
          AText.insert(random.Below(int(AText.size()) + 1), QChar(0));
        bytes = encoding == kCodePage ? StrToCodePage(AText) : AText.toUtf8();
      } while (bytes.size() % 2 != 0);
      TkqTextEncoding read = teUtf8;
      return TextFromBytes(bytes, read) == AText;
    });
  }
}

// Texts of two words and more, four characters at least, of one script or of several, joined by
// a blank, a line break or punctuation (each puts a NUL or a byte that is no printable ASCII into
// the bytes): FileSaveStrW writes them as an Export does, FileLoadFileText reads them as an Import
// does, and each comes back as written, but for at most one in a hundred of each kind.
TEST(TextEncoding, Utf16TextsOfWordsReadBackAsWritten) {
  const QStringList separators = {"\n", "\r\n", "\t", " ", "\u3000", ",", ";", "|", "、", "，"};
  const QList<const QStringList*> scripts = {&kAsciiWords, &kLatinWords, &kCyrillicWords,
                                             &kGreekWords, &kHanWords,   &kKanaWords,
                                             &kHangulWords};
  const char* const kinds[] = {"ASCII", "Latin", "Cyrillic", "Greek",
                               "Han",   "kana",  "Hangul",   "mixed"};
  const int mixed = int(scripts.size());
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("export.txt"));
  for (int kind = 0; kind <= mixed; ++kind) {
    TRandomTexts random(1200 + kind);
    ExpectOfAKindReadBack(kinds[kind], [&](QString& AText) {
      const QString& separator = random.Pick(separators);
      for (int words = 0; words < 2 || AText.size() < 4; ++words) {
        if (words > 0) AText += separator;
        AText += random.Pick(*scripts[kind == mixed ? random.Below(mixed) : kind]);
      }
      QFile::remove(path);  // a new file, not one cut short: that may wait for the disk
      TkqFileText file;
      return FileSaveStrW(path, AText) && FileLoadFileText(path, file) &&
             file.Encoding == teUtf16Le && file.Text == AText;
    });
  }
}
