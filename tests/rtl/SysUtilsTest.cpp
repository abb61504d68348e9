// Tests of the system utilities: trimming, integers and floats to and from text, case,
// comparing, substrings and file names.

#include <gtest/gtest.h>

#include <cmath>

#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

namespace {

// Builds a QString straight from UTF-16 code units, one QChar per unit, so a test can include a
// NUL or a lone surrogate that a string literal would not carry; the size is exactly the number of
// units given.
QString Units(std::initializer_list<char16_t> AUnits) {
  return QString(reinterpret_cast<const QChar*>(AUnits.begin()), AUnits.size());
}

// These cases show which characters count as trimmable at an end: every code unit up to and
// including the space (tab, CR, LF, 0x01, 0x1F, NUL). U+00A0 lies above that range and stays, and
// nothing between the first and last kept characters is touched.
TEST(SysUtilsTrim, RemovesControlsAndSpacesButKeepsNoBreakSpace) {
  const QString padded = QStringLiteral("\t\r\n \x01x y\x1F \x00A0");
  // The trailing no-break space halts the right-hand trim, so the 0x1F and the space before it
  // survive; TrimRight below removes a 0x1F when it is the last unit.
  EXPECT_EQ(Trim(padded), QStringLiteral("x y\x1F \x00A0"));
  EXPECT_EQ(TrimLeft(padded), QStringLiteral("x y\x1F \x00A0"));
  EXPECT_EQ(TrimRight(QStringLiteral(" a \x1F")), QStringLiteral(" a"));
  EXPECT_EQ(Trim(Units({0, 'a', 0})), QStringLiteral("a"));
  // A string made only of trimmable units comes back empty.
  EXPECT_EQ(Trim(QStringLiteral(" \t ")), QString());
}

// One row of a conversion table. The value is checked only when valid is true, and qint64 lets the
// 32-bit and 64-bit tables share this struct.
struct IntCase {
  const char* text;
  bool valid;
  qint64 value;
};

// The rows cover the decimal limits, hex with a "$", "0x" or "0X" prefix, and a sign placed before
// the prefix. Hex accepts any 32-bit pattern and wraps, so "$FFFFFFFF" reads as -1, while decimal
// 2147483648 and 33-bit "$100000000" are rejected; a non-ASCII digit also fails.
TEST(SysUtilsIntegers, ReadsInt32Table) {
  const IntCase cases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"+42", true, 42},
      {"-42", true, -42},
      {"  17\t", true, 17},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483648LL},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"$1F", true, 31},
      {"0x1f", true, 31},
      {"0X1F", true, 31},
      {"-$10", true, -16},
      {"$FFFFFFFF", true, -1},
      {"$100000000", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"-", false, 0},
      {"abc", false, 0},
      {"12a", false, 0},
      {"1 2", false, 0},
      {"1.0", false, 0},
      {"--1", false, 0},
      {"$G", false, 0},
      {"\xD9\xA3", false, 0},  // ARABIC-INDIC DIGIT THREE
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.text);
    const QString text = QString::fromUtf8(c.text);
    // The 12345 sentinel shows that a failed TryStrToInt leaves its output untouched.
    int value = 12345;
    EXPECT_EQ(TryStrToInt(text, value), c.valid);
    if (c.valid) {
      EXPECT_EQ(value, c.value);
      EXPECT_EQ(StrToInt(text), c.value);
    } else {
      EXPECT_EQ(value, 12345);
      EXPECT_EQ(StrToIntDef(text, -7), -7);
      // For invalid text, all three entry points must agree: the Try form returns false, the Def
      // form returns its default and the plain form throws EConvertError.
      EXPECT_THROW(StrToInt(text), EConvertError);
    }
  }
}

// The 64-bit counterpart: 2147483648 is now in range, sixteen hex F digits wrap to -1, and a
// negated 0x value surrounded by spaces reads as minus the maximum.
TEST(SysUtilsIntegers, ReadsInt64Table) {
  const IntCase cases[] = {
      {"9223372036854775807", true, std::numeric_limits<qint64>::max()},
      {"-9223372036854775808", true, std::numeric_limits<qint64>::min()},
      {"9223372036854775808", false, 0},
      {"2147483648", true, 2147483648LL},
      {"$FFFFFFFFFFFFFFFF", true, -1},
      {"$10000000000000000", false, 0},
      {" -0x7FFFFFFFFFFFFFFF ", true, -std::numeric_limits<qint64>::max()},
      {"x", false, 0},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.text);
    const QString text = QString::fromUtf8(c.text);
    qint64 value = 0;
    EXPECT_EQ(TryStrToInt64(text, value), c.valid);
    if (c.valid) {
      EXPECT_EQ(value, c.value);
      EXPECT_EQ(StrToInt64(text), c.value);
    } else {
      EXPECT_EQ(StrToInt64Def(text, -7), -7);
      EXPECT_THROW(StrToInt64(text), EConvertError);
    }
  }
}

TEST(SysUtilsIntegers, ErrorMessageQuotesTheText) {
  try {
    StrToInt(QStringLiteral("abc"));
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    // The message wraps the rejected text in single quotes.
    EXPECT_EQ(e.Message(), QStringLiteral("'abc' is not a valid integer value"));
  }
}

TEST(SysUtilsIntegers, WritesDecimal) {
  // Written as -2147483647 - 1 so that the argument stays an int holding the minimum, rather than
  // the negation of a wider literal.
  EXPECT_EQ(IntToStr(-2147483647 - 1), QStringLiteral("-2147483648"));
  EXPECT_EQ(IntToStr(std::numeric_limits<qint64>::max()), QStringLiteral("9223372036854775807"));
}

TEST(SysUtilsFloats, WritesFifteenSignificantDigits) {
  const std::pair<double, const char*> cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.0, "1"},
      {-2.5, "-2.5"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3.0, "0.333333333333333"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1.5e20, "1.5E20"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {-1.25e-7, "-1.25E-7"},
      {100.0, "100"},
      {HUGE_VAL, "INF"},
      {-HUGE_VAL, "-INF"},
      {std::nan(""), "NAN"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(FloatToStr(value), QString::fromLatin1(text)) << text;
  }
}

// Parsing accepts a bare leading or trailing dot and surrounding spaces. It rejects a comma, an
// "inf" or "nan" word, hex, a space after the sign, and 1e400, which overflows a double.
TEST(SysUtilsFloats, ReadsWithDotAsDecimalSeparator) {
  const std::pair<const char*, double> valid[] = {
      {"1.5", 1.5}, {" -2.25 ", -2.25}, {"+3", 3},         {".5", 0.5},
      {"5.", 5},    {"1e3", 1000},      {"1.5E-2", 0.015}, {"2e+2", 200},
  };
  for (const auto& [text, value] : valid) {
    EXPECT_DOUBLE_EQ(StrToFloat(QString::fromLatin1(text)), value) << text;
  }
  for (const char* text :
       {"", "1,5", "abc", "1e", "e5", ".", "1.5.2", "inf", "nan", "0x10", "1e400", "- 1"}) {
    // As with the integers, the sentinel 7 shows a failed parse leaves the output alone.
    double value = 7;
    EXPECT_FALSE(TryStrToFloat(QString::fromLatin1(text), value)) << text;
    EXPECT_EQ(value, 7) << text;
    EXPECT_EQ(StrToFloatDef(QString::fromLatin1(text), -1), -1) << text;
    EXPECT_THROW(StrToFloat(QString::fromLatin1(text)), EConvertError) << text;
  }
}

TEST(SysUtilsFloats, RoundTripsShortestForms) {
  for (double v : {0.5, 1234.5678, -98765.4321, 3.14159265358979, 6.02214076e23}) {
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so 15 written digits suffice to read
    // back 3.14159265358979, which has exactly 15.
    EXPECT_DOUBLE_EQ(StrToFloat(FloatToStr(v)), v) << v;
  }
}

// UpperCase and LowerCase map only A-Z and a-z, so U+00E4 and U+00C4 pass through unchanged.
TEST(SysUtilsCase, AsciiCaseLeavesOtherLettersAlone) {
  EXPECT_EQ(UpperCase(QStringLiteral("abz\x00E4")), QStringLiteral("ABZ\x00E4"));
  EXPECT_EQ(LowerCase(QStringLiteral("ABZ\x00C4")), QStringLiteral("abz\x00C4"));
}

// AnsiLowerCase maps each position to exactly one result, so the length never changes. U+0130
// becomes a plain i, not i plus a combining dot. Every sigma becomes σ, including a word-final
// one. A surrogate pair becomes its lowercase pair, and a lone high surrogate is left as it is.
TEST(SysUtilsCase, AnsiLowerCaseKeepsEveryPosition) {
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("\x00C4\x0042"), QStringLiteral("\x00E4\x0062")},
      {QStringLiteral("\x0130x"), QStringLiteral("ix")},     // dotted capital I
      {QStringLiteral("\x1E9E"), QStringLiteral("\x00DF")},  // capital sharp s
      {QStringLiteral("\x03A3\x039F\x03A3"), QStringLiteral("\x03C3\x03BF\x03C3")},
      {QString::fromUcs4(U"A\U00010400B"), QString::fromUcs4(U"a\U00010428b")},
      {Units({0xD801, 'A'}), Units({0xD801, 'a'})},  // broken pair kept
  };
  for (const auto& [in, out] : cases) {
    const QString lower = AnsiLowerCase(in);
    EXPECT_EQ(lower, out);
    EXPECT_EQ(lower.size(), in.size());
    EXPECT_EQ(AnsiLowerCaseFileName(in), out);
  }
}

// SameText and CompareText fold case across Unicode, supplementary letters included. CompareStr is
// ordinal ('Z' 0x5A is below 'a' 0x61), whereas AnsiCompareStr puts Zeta after alpha and tells a
// from A.
TEST(SysUtilsCompare, CaseInsensitiveAndOrdered) {
  EXPECT_TRUE(SameText(QStringLiteral("\x00C4pfel"), QStringLiteral("\x00E4PFEL")));
  EXPECT_TRUE(SameText(QString::fromUcs4(U"\U00010400"), QString::fromUcs4(U"\U00010428")));
  EXPECT_FALSE(SameText(QStringLiteral("a"), QStringLiteral("ab")));
  EXPECT_EQ(CompareText(QStringLiteral("ABC"), QStringLiteral("abc")), 0);
  EXPECT_LT(CompareText(QStringLiteral("apple"), QStringLiteral("Banana")), 0);

  EXPECT_LT(CompareStr(QStringLiteral("Zeta"), QStringLiteral("alpha")), 0);
  EXPECT_GT(AnsiCompareStr(QStringLiteral("Zeta"), QStringLiteral("alpha")), 0);
  EXPECT_NE(AnsiCompareStr(QStringLiteral("a"), QStringLiteral("A")), 0);
  EXPECT_EQ(AnsiCompareStr(QStringLiteral("a"), QStringLiteral("a")), 0);
  // A supplementary character sorts after every BMP character.
  EXPECT_GT(AnsiCompareStr(QString::fromUcs4(U"\U0001F600"), QStringLiteral("\xFF5E")), 0);
}

// Pos gives the 1-based start of the first match, or 0 for no match or an empty pattern; AnsiPos
// matches case.
TEST(SysUtilsSubstrings, PosAndCopyAreOneBased) {
  EXPECT_EQ(Pos(QStringLiteral("b"), QStringLiteral("abcb")), 2);
  EXPECT_EQ(Pos(QStringLiteral("x"), QStringLiteral("abc")), 0);
  EXPECT_EQ(Pos(QString(), QStringLiteral("abc")), 0);
  EXPECT_EQ(AnsiPos(QStringLiteral("B"), QStringLiteral("abcb")), 0);

  EXPECT_EQ(Copy(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
  // A start below 1 is moved to 1 without shortening the count, giving "ab". A count past the end
  // is cut, and a start beyond the length or a negative count gives an empty string.
  EXPECT_EQ(Copy(QStringLiteral("abcdef"), -5, 2), QStringLiteral("ab"));
  EXPECT_EQ(Copy(QStringLiteral("abcdef"), 5, MaxInt), QStringLiteral("ef"));
  EXPECT_EQ(Copy(QStringLiteral("abcdef"), 7, 1), QString());
  EXPECT_EQ(Copy(QStringLiteral("abcdef"), 2, -1), QString());

  EXPECT_EQ(StringOfChar(u'-', 3), QStringLiteral("---"));
  EXPECT_EQ(StringOfChar(u'-', -1), QString());
  EXPECT_EQ(QuotedStr(QStringLiteral("it's")), QStringLiteral("'it''s'"));
}

// Without rfReplaceAll only the first match changes. Without rfIgnoreCase the "X" is passed over,
// so the lowercase x at position 4 is replaced. An empty pattern leaves the text unchanged.
TEST(SysUtilsSubstrings, StringReplaceFlags) {
  const QString text = QStringLiteral("aXbxc");
  EXPECT_EQ(StringReplace(text, QStringLiteral("x"), QStringLiteral("--"), {}),
            QStringLiteral("aXb--c"));
  EXPECT_EQ(StringReplace(text, QStringLiteral("x"), QStringLiteral("-"), rfIgnoreCase),
            QStringLiteral("a-bxc"));
  EXPECT_EQ(StringReplace(text, QStringLiteral("x"), QString(), rfReplaceAll | rfIgnoreCase),
            QStringLiteral("abc"));
  EXPECT_EQ(StringReplace(text, QString(), QStringLiteral("-"), rfReplaceAll), text);
  // Replacing with a text that contains the pattern does not loop.
  EXPECT_EQ(
      StringReplace(QStringLiteral("aa"), QStringLiteral("a"), QStringLiteral("aa"), rfReplaceAll),
      QStringLiteral("aaaa"));
  // Case-insensitive positions hold in the original even around a dotted capital I.
  EXPECT_EQ(StringReplace(QStringLiteral("a\x0130X-ix"), QStringLiteral("IX"), QStringLiteral("_"),
                          rfReplaceAll | rfIgnoreCase),
            QStringLiteral("a_-_"));
}

// Only '/' separates folders: a backslash and a colon are ordinary name characters. ExtractFileExt
// looks for the last dot within the name alone, so the ".d" of the folder never counts and
// ".tar.gz" yields ".gz".
TEST(SysUtilsFileNames, UseSlashOnly) {
  EXPECT_EQ(IncludeTrailingPathDelimiter(QStringLiteral("/a/b")), QStringLiteral("/a/b/"));
  EXPECT_EQ(IncludeTrailingPathDelimiter(QStringLiteral("/a/b/")), QStringLiteral("/a/b/"));
  // An empty path gains a lone "/".
  EXPECT_EQ(IncludeTrailingPathDelimiter(QString()), QStringLiteral("/"));
  EXPECT_EQ(ExcludeTrailingPathDelimiter(QStringLiteral("/a/b/")), QStringLiteral("/a/b"));
  EXPECT_EQ(ExcludeTrailingPathDelimiter(QStringLiteral("/a\\")), QStringLiteral("/a\\"));

  const QString path = QStringLiteral("/x.d/a\\b:c.tar.gz");
  EXPECT_EQ(ExtractFilePath(path), QStringLiteral("/x.d/"));
  EXPECT_EQ(ExtractFileName(path), QStringLiteral("a\\b:c.tar.gz"));
  EXPECT_EQ(ExtractFileExt(path), QStringLiteral(".gz"));
  EXPECT_EQ(ChangeFileExt(path, QStringLiteral(".bak")), QStringLiteral("/x.d/a\\b:c.tar.bak"));

  EXPECT_EQ(ExtractFilePath(QStringLiteral("name")), QString());
  EXPECT_EQ(ExtractFileExt(QStringLiteral("/x.d/name")), QString());
  EXPECT_EQ(ChangeFileExt(QStringLiteral("/x.d/name"), QStringLiteral(".txt")),
            QStringLiteral("/x.d/name.txt"));
  // An empty new extension removes the old one; a name without an extension has the new one
  // appended.
  EXPECT_EQ(ChangeFileExt(QStringLiteral("a.txt"), QString()), QStringLiteral("a"));
}

}  // namespace

// The format cases show: '0' forces a digit, '#' is optional (".5" loses its leading zero), ','
// turns on thousands grouping, and other characters such as brackets are copied as they are.
// Halves round away from zero (2.5 to 3, -1.25 to -1.3), and a value that rounds to zero drops its
// minus sign.
TEST(SysUtils, FormatFloat) {
  struct Case {
    const char* format;
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {"0.00", 3.14159, "3.14"},
      {"0.0", 2, "2.0"},
      {"0", 2.5, "3"},
      {"0.##", 1.5, "1.5"},
      {"#,##0.0#", 1234.5, "1,234.5"},
      {"#.##", 0.5, ".5"},
      {"0.0000", -0.00004, "0.0000"},
      {"0.0", -1.25, "-1.3"},
      {"[0.0]", 7, "[7.0]"},
      {"000", 7, "007"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(FormatFloat(c.format, c.value), c.expected);
  }
}
