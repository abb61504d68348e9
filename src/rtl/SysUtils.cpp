// String, number and file-name routines, without the process locale. No state.

#include "rtl/SysUtils.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "rtl/Exception.h"

namespace {

// Every code unit up to U+0020 counts, so tabs, CR, LF and other control characters are trimmed
// along with spaces.
bool IsTrimmed(QChar C) {
  return C.unicode() <= 0x20;
}

// --- Integers

// The value of an ASCII digit in ABase (10 or 16), or -1.
int DigitValue(QChar C, int ABase) {
  const char16_t u = C.unicode();
  // Letters count only in base 16, so "1A" read as decimal fails at "A".
  if (u >= '0' && u <= '9') return u - '0';
  if (ABase == 16 && u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (ABase == 16 && u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

// Reads T from S as described in the header; false for anything else.
template <typename T>
bool TryReadInteger(const QString& S, T& AValue) {
  using U = std::make_unsigned_t<T>;
  const QString text = Trim(S);
  qsizetype i = 0;
  // The sign is taken before the "$" or "0x" prefix, so "-$10" reads as -16 and "$-10" fails.
  const bool negative = i < text.size() && text[i] == u'-';
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;

  int base = 10;
  if (text.mid(i, 1) == u"$") {
    base = 16;
    i += 1;
  } else if (text.mid(i, 2).compare(u"0x", Qt::CaseInsensitive) == 0) {
    base = 16;
    i += 2;
  }
  // Text that is empty, or that holds only a sign or a prefix such as "-" or "0x", is refused
  // here.
  if (i == text.size()) return false;

  // Decimal values must fit the signed range; hexadecimal ones may use every bit.
  const U max = base == 16 ? std::numeric_limits<U>::max()
                           : static_cast<U>(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
  U value = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) return false;
    // The next step is tested before it is taken, so value never wraps. For an int in decimal, max
    // is 2147483647, and "2147483648" fails at value 214748364 with digit 8, since (2147483647 -
    // 8) / 10 is 214748363. A leading "-" raises max by one, which lets "-2147483648" through.
    if (value > (max - static_cast<U>(digit)) / static_cast<U>(base)) return false;
    value = value * static_cast<U>(base) + static_cast<U>(digit);
  }
  // Negation is done in the unsigned type, so a magnitude of 2147483648 becomes the bit pattern of
  // the int minimum with no signed overflow, and "-$1" becomes all bits set.
  if (negative) value = U(0) - value;
  AValue = static_cast<T>(value);
  return true;
}

[[noreturn]] void RaiseInvalidInteger(const QString& S) {
  throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(S));
}

// --- Floating point

// A number in scientific form: D1.D2D3... x 10^exponent.
struct DecimalDigits {
  bool negative = false;
  QString digits;  // without trailing zeros; empty for zero
  int exponent = 0;
};

DecimalDigits ToDecimalDigits(double AValue) {
  // Fifteen significant digits means one digit before the point and 14 after it, rounded by
  // to_chars. 0.1 gives "1.00000000000000e-01": digits "1", exponent -1. Both zeros leave digits
  // empty. The longest form, with sign and a three-digit exponent, fits in 22 bytes.
  constexpr int kSignificant = 15;
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, AValue,
                                 std::chars_format::scientific, kSignificant - 1)
                       .ptr;
  // buffer holds "[-]d.dddddddddddddde[+-]xx".
  const QString text = QString::fromLatin1(buffer, end - buffer);
  DecimalDigits result;
  result.negative = text.startsWith(u'-');
  const qsizetype e = text.indexOf(u'e');
  result.digits = text.mid(result.negative ? 1 : 0, e - (result.negative ? 1 : 0));
  result.digits.remove(u'.');
  while (result.digits.endsWith(u'0')) result.digits.chop(1);
  result.exponent = text.mid(e + 1).toInt();
  return result;
}

QString FixedNotation(const DecimalDigits& D) {
  // A negative exponent e puts -e - 1 zeros after "0.": 0.0001234 has digits "1234" and exponent
  // -4, giving "0.0001234".
  if (D.exponent < 0) return QStringLiteral("0.") + QString(-D.exponent - 1, u'0') + D.digits;
  const qsizetype intLength = D.exponent + 1;
  // Digits shorter than the integer part are padded: "15" with exponent 3 gives "1500", and "314"
  // with exponent 0 gives "3.14".
  const QString intPart = D.digits.left(intLength).leftJustified(intLength, u'0');
  const QString fraction = D.digits.mid(intLength);
  return fraction.isEmpty() ? intPart : intPart + u'.' + fraction;
}

QString ScientificNotation(const DecimalDigits& D) {
  QString mantissa = D.digits.left(1);
  if (D.digits.size() > 1) mantissa += u'.' + D.digits.mid(1);
  // The exponent has no plus sign and no padding: 1.5e-7 gives "1.5E-7", and 1e15 gives "1E15".
  return mantissa + u'E' + QString::number(D.exponent);
}

// [sign] digits [. digits] [E [sign] digits], at least one mantissa digit.
bool IsFloatSyntax(QStringView T) {
  qsizetype i = 0;
  auto digitsAt = [&T, &i]() {
    const qsizetype start = i;
    while (i < T.size() && T[i] >= u'0' && T[i] <= u'9') ++i;
    return i - start;
  };
  // Either side of the dot may supply the mantissa digit, so ".5" and "5." pass while ".", "e5"
  // and "1e" fail. Because the whole text must be consumed, "inf", "nan" and hexadecimal forms
  // never reach from_chars.
  if (i < T.size() && (T[i] == u'+' || T[i] == u'-')) ++i;
  qsizetype mantissaDigits = digitsAt();
  if (i < T.size() && T[i] == u'.') {
    ++i;
    mantissaDigits += digitsAt();
  }
  if (mantissaDigits == 0) return false;
  if (i < T.size() && (T[i] == u'e' || T[i] == u'E')) {
    ++i;
    if (i < T.size() && (T[i] == u'+' || T[i] == u'-')) ++i;
    if (digitsAt() == 0) return false;
  }
  return i == T.size();
}

// --- Case and comparison

char32_t LowerCodePoint(char32_t C) {
  // Unicode's simple lower case of U+0130 is "i"; Qt's table only has its two-unit full mapping.
  if (C == 0x130) return u'i';
  return QChar::toLower(C);
}

// Code-point order of two UTF-16 units at the first difference.
int CodePointOrderKey(char16_t U) {
  // Surrogates D800-DFFF come before E000-FFFF in code-unit order, although they encode code
  // points above U+FFFF. Keys leave units below D800 as they are, move E000-FFFF down by 0x800 to
  // D800-F7FF, and move surrogates up by 0x2000 to F800-FFFF, so a pair sorts after every BMP
  // unit.
  if (U < 0xD800) return U;
  return U >= 0xE000 ? U - 0x800 : U + 0x2000;
}

int CompareCodePoints(QStringView A, QStringView B) {
  const qsizetype common = std::min(A.size(), B.size());
  for (qsizetype i = 0; i < common; ++i) {
    if (A[i] != B[i]) return CodePointOrderKey(A[i].unicode()) - CodePointOrderKey(B[i].unicode());
  }
  // With an equal common prefix, the shorter string sorts first, and the result is -1, 0 or 1.
  return (A.size() > B.size()) - (A.size() < B.size());
}

QString MapAscii(const QString& S, char16_t AFrom, char16_t ATo, int ADelta) {
  QString result = S;
  for (QChar& c : result) {
    // This is a plain code-unit range test, so only the letters from AFrom to ATo change, and
    // every other unit is kept.
    if (c.unicode() >= AFrom && c.unicode() <= ATo) c = QChar(c.unicode() + ADelta);
  }
  return result;
}

qsizetype LastDelimiter(const QString& AFileName) {
  // Only "/" splits. The result is -1 when there is none, so the callers' +1 gives 0:
  // ExtractFilePath("a.txt") is "", and ExtractFileName gives the whole text.
  return AFileName.lastIndexOf(u'/');
}

}  // namespace

// --- Trimming

QString Trim(const QString& S) {
  // Text made only of trimmable units gives "".
  return TrimLeft(TrimRight(S));
}

QString TrimLeft(const QString& S) {
  qsizetype i = 0;
  while (i < S.size() && IsTrimmed(S[i])) ++i;
  return S.mid(i);
}

QString TrimRight(const QString& S) {
  qsizetype n = S.size();
  while (n > 0 && IsTrimmed(S[n - 1])) --n;
  return S.left(n);
}

// --- Integers

QString IntToStr(int AValue) {
  return QString::number(AValue);
}
QString IntToStr(qint64 AValue) {
  return QString::number(AValue);
}

int StrToInt(const QString& S) {
  int value = 0;
  if (!TryStrToInt(S, value)) RaiseInvalidInteger(S);
  return value;
}

int StrToIntDef(const QString& S, int ADefault) {
  int value = 0;
  return TryStrToInt(S, value) ? value : ADefault;
}

bool TryStrToInt(const QString& S, int& AValue) {
  return TryReadInteger(S, AValue);
}

qint64 StrToInt64(const QString& S) {
  qint64 value = 0;
  if (!TryStrToInt64(S, value)) RaiseInvalidInteger(S);
  return value;
}

qint64 StrToInt64Def(const QString& S, qint64 ADefault) {
  qint64 value = 0;
  return TryStrToInt64(S, value) ? value : ADefault;
}

bool TryStrToInt64(const QString& S, qint64& AValue) {
  return TryReadInteger(S, AValue);
}

// --- Floating point

QString FloatToStr(double AValue) {
  // NaN and the infinities are handled first, because they have no digits or exponent to split.
  if (std::isnan(AValue)) return QStringLiteral("NAN");
  if (std::isinf(AValue)) return AValue > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  const DecimalDigits d = ToDecimalDigits(AValue);
  // Empty digits mean zero, which covers -0.0 too, so it is written "0" with no sign.
  if (d.digits.isEmpty()) return QStringLiteral("0");
  const QString text =
      d.exponent >= -4 && d.exponent < 15 ? FixedNotation(d) : ScientificNotation(d);
  return d.negative ? u'-' + text : text;
}

QString FormatFloat(const QString& AFormat, double AValue) {
  const auto isPicture = [](QChar c) { return c == u'0' || c == u'#' || c == u'.' || c == u','; };
  qsizetype first = 0;
  while (first < AFormat.size() && !isPicture(AFormat[first])) ++first;
  qsizetype after = AFormat.size();
  while (after > first && !isPicture(AFormat[after - 1])) --after;
  const QString picture = AFormat.mid(first, after - first);
  const qsizetype dot = picture.indexOf(u'.');
  const QString intPart = dot < 0 ? picture : picture.left(dot);
  const QString fracPart = dot < 0 ? QString() : picture.mid(dot + 1);
  const int minInt = int(intPart.count(u'0'));
  const int minFrac = int(fracPart.count(u'0'));
  // "#,##0.0#" gives minInt 1, minFrac 1 and maxFrac 2.
  const int maxFrac = minFrac + int(fracPart.count(u'#'));

  const double scale = std::pow(10.0, maxFrac);
  // The magnitude is scaled to maxFrac decimals and rounded with halves away from zero. 1234.5
  // with maxFrac 2 gives 123450, and 0.125 with "0.00" gives 12.5, rounded to 13.
  const double rounded = std::round(std::fabs(AValue) * scale);
  QString digits = QString::number(rounded, 'f', 0);
  // Short digit strings are padded so at least one integer digit remains: 13 with maxFrac 2
  // becomes "013", split into "0" and "13".
  if (digits.size() <= maxFrac) digits = QString(maxFrac - digits.size() + 1, u'0') + digits;
  QString whole = digits.left(digits.size() - maxFrac);
  QString frac = digits.right(maxFrac);
  while (frac.size() > minFrac && frac.endsWith(u'0')) frac.chop(1);
  // Without a "0" in the integer part, a lone zero is dropped: "#.00" with 0.5 gives ".50".
  if (whole == u"0" && minInt == 0) whole.clear();
  if (whole.size() < minInt) whole = QString(minInt - whole.size(), u'0') + whole;
  if (intPart.contains(u',')) {
    // Commas go in every three digits from the right: "1234567" becomes "1,234,567".
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u',');
  }
  QString number = frac.isEmpty() ? whole : whole + u'.' + frac;
  // The minus sign appears only when the rounded magnitude is not zero, so -0.001 with "0.00"
  // gives "0.00".
  if (AValue < 0 && rounded != 0) number.prepend(u'-');
  return AFormat.left(first) + number + AFormat.mid(after);
}

double StrToFloat(const QString& S) {
  double value = 0;
  if (!TryStrToFloat(S, value)) {
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(S));
  }
  return value;
}

double StrToFloatDef(const QString& S, double ADefault) {
  double value = 0;
  return TryStrToFloat(S, value) ? value : ADefault;
}

bool TryStrToFloat(const QString& S, double& AValue) {
  const QString text = Trim(S);
  if (!IsFloatSyntax(text)) return false;
  // from_chars takes no "+"; the syntax check leaves only ASCII.
  const QByteArray ascii = (text.startsWith(u'+') ? text.mid(1) : text).toLatin1();
  double value = 0;
  const auto [end, error] = std::from_chars(ascii.begin(), ascii.end(), value);
  // Values out of range such as "1e999" fail here with an error code, as does any parse that stops
  // early.
  if (error != std::errc() || end != ascii.end()) return false;
  AValue = value;
  return true;
}

// --- Case

QString UpperCase(const QString& S) {
  return MapAscii(S, u'a', u'z', 'A' - 'a');
}
QString LowerCase(const QString& S) {
  return MapAscii(S, u'A', u'Z', 'a' - 'A');
}

QString AnsiLowerCase(const QString& S) {
  QString result = S;
  const qsizetype n = result.size();
  QChar* d = result.data();
  for (qsizetype i = 0; i < n; ++i) {
    // A valid pair is lowered as one code point but written back only when its lower case is also
    // a pair. A lone surrogate takes the other branch.
    if (d[i].isHighSurrogate() && i + 1 < n && d[i + 1].isLowSurrogate()) {
      const char32_t lower = LowerCodePoint(QChar::surrogateToUcs4(d[i], d[i + 1]));
      if (QChar::requiresSurrogates(lower)) {
        d[i] = QChar(QChar::highSurrogate(lower));
        d[i + 1] = QChar(QChar::lowSurrogate(lower));
      }
      ++i;
    } else {
      const char32_t lower = LowerCodePoint(d[i].unicode());
      // A BMP result is written back only if it still takes one unit, so the length never changes.
      if (!QChar::requiresSurrogates(lower)) d[i] = QChar(static_cast<char16_t>(lower));
    }
  }
  return result;
}

QString AnsiLowerCaseFileName(const QString& S) {
  return AnsiLowerCase(S);
}

// --- Comparison

int CompareStr(const QString& S1, const QString& S2) {
  return QString::compare(S1, S2);
}

int AnsiCompareStr(const QString& S1, const QString& S2) {
  const int folded = CompareText(S1, S2);
  // Folded order comes first and code points break ties. "a" against "B" is negative from folding;
  // "A" against "a" ties on folding, then 'A' < 'a' puts "A" first.
  return folded != 0 ? folded : CompareCodePoints(S1, S2);
}

int CompareText(const QString& S1, const QString& S2) {
  return CompareCodePoints(AnsiLowerCase(S1), AnsiLowerCase(S2));
}

bool SameText(const QString& S1, const QString& S2) {
  // The size test is a shortcut: AnsiLowerCase keeps lengths, so strings of different sizes can
  // never compare equal.
  return S1.size() == S2.size() && AnsiLowerCase(S1) == AnsiLowerCase(S2);
}

// --- Substrings

int Pos(const QString& ASubStr, const QString& S) {
  if (ASubStr.isEmpty()) return 0;
  // indexOf's -1 becomes 0, and a match at the start becomes 1.
  return static_cast<int>(S.indexOf(ASubStr)) + 1;
}

int AnsiPos(const QString& ASubStr, const QString& S) {
  return Pos(ASubStr, S);
}

QString Copy(const QString& S, int AIndex, int ACount) {
  // Copy("abc", 2, 10) starts at offset 1, and mid clips the count at the end, giving "bc".
  const qsizetype start = std::max(AIndex, 1) - 1;
  if (ACount < 1 || start >= S.size()) return QString();
  return S.mid(start, ACount);
}

QString StringOfChar(QChar AChar, int ACount) {
  return QString(std::max(ACount, 0), AChar);
}

QString QuotedStr(const QString& S) {
  QString inner = S;
  // Each quote is doubled inside the copy: it's becomes 'it''s'.
  return u'\'' + inner.replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString StringReplace(const QString& S, const QString& AOldPattern, const QString& ANewPattern,
                      TReplaceFlags AFlags) {
  if (AOldPattern.isEmpty()) return S;
  const bool ignoreCase = AFlags.testFlag(rfIgnoreCase);
  // Searching lowered copies while copying from S works because AnsiLowerCase keeps every
  // position. Matches therefore map back to S, and text outside them keeps its case.
  const QString haystack = ignoreCase ? AnsiLowerCase(S) : S;
  const QString needle = ignoreCase ? AnsiLowerCase(AOldPattern) : AOldPattern;

  QString result;
  qsizetype from = 0;
  for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, from)) {
    result += QStringView(S).mid(from, at - from);
    result += ANewPattern;
    // The search resumes after each match, so matches never overlap: "aaa" with "aa" replaced by
    // "b" under rfReplaceAll gives "ba".
    from = at + needle.size();
    if (!AFlags.testFlag(rfReplaceAll)) break;
  }
  result += QStringView(S).mid(from);
  return result;
}

// --- File names

QString IncludeTrailingPathDelimiter(const QString& S) {
  return S.endsWith(u'/') ? S : S + u'/';
}

QString ExcludeTrailingPathDelimiter(const QString& S) {
  return S.endsWith(u'/') ? S.chopped(1) : S;
}

QString ExtractFilePath(const QString& AFileName) {
  return AFileName.left(LastDelimiter(AFileName) + 1);
}

QString ExtractFileName(const QString& AFileName) {
  return AFileName.mid(LastDelimiter(AFileName) + 1);
}

QString ExtractFileExt(const QString& AFileName) {
  const qsizetype dot = AFileName.lastIndexOf(u'.');
  // The dot must lie after the last "/": "dir.d/file" gives "", while "a/.b" gives ".b".
  return dot > LastDelimiter(AFileName) ? AFileName.mid(dot) : QString();
}

QString ChangeFileExt(const QString& AFileName, const QString& AExtension) {
  const qsizetype dot = AFileName.lastIndexOf(u'.');
  // The cut is at the name's dot, or at the end when there is none, and AExtension is appended as
  // given: ("a/b.txt", ".ini") gives "a/b.ini".
  const qsizetype end = dot > LastDelimiter(AFileName) ? dot : AFileName.size();
  return AFileName.left(end) + AExtension;
}
