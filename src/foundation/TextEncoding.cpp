// The encoding rule FileLoadText states in Files.h: a signature first, then UTF-16 little-endian
// weighed unit by unit against 8-bit text, then strict UTF-8 and the strict code page.
#include "foundation/TextEncoding.h"

#include <QChar>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <optional>

#include "foundation/StringPrimitives.h"

namespace {

// BomDetect results.
constexpr int kBomUtf8 = 1, kBomUtf16Be = 2, kBomUtf16Le = 3, kBomUtf32Le = 5;

// What a unit weighs towards UTF-16 (above 0) or 8-bit text (below 0); the table above
// FileLoadText gives the units of each weight.
constexpr int kSureUtf16 = 6, kLeansUtf16 = 1, kLeans8Bit = -1, kLetterPair = -2, kSure8Bit = -4;

// Strict system code page: none of the five bytes that Windows-1252 leaves undefined.
bool FitsCodePage(QByteArrayView ABytes) {
  return std::none_of(ABytes.begin(), ABytes.end(), [](char AByte) {
    const uchar byte = uchar(AByte);
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
  });
}

// Control units that UTF-16 text holds: tab, line feed, vertical tab, form feed, carriage
// return, the end-of-file mark and escape.
bool IsTextControlUnit(char16_t AUnit) {
  return (AUnit >= 0x09 && AUnit <= 0x0D) || AUnit == 0x1A || AUnit == 0x1B;
}

// NUL and the control bytes but tab, line feed and carriage return: what plain 8-bit text does
// not hold.
bool IsNulOrControlByte(uchar AByte) {
  return AByte < 0x20 && AByte != 0x09 && AByte != 0x0A && AByte != 0x0D;
}

// Whether a byte of ABytes IsNulOrControlByte; sixteen bytes at a time where SSE2 is there.
bool HoldsNulOrControlByte(QByteArrayView ABytes) {
  const auto* at = reinterpret_cast<const uchar*>(ABytes.data());
  const uchar* const end = at + ABytes.size();
#ifdef __SSE2__
  const auto equal = [](__m128i ABytes, char AByte) {
    return _mm_cmpeq_epi8(ABytes, _mm_set1_epi8(AByte));
  };
  for (; end - at >= 16; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // Up to 0x1F (unsigned: the minimum is the byte itself), and no tab or line break.
    const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1F)), bytes);
    const __m128i breaks =
        _mm_or_si128(_mm_or_si128(equal(bytes, 0x09), equal(bytes, 0x0A)), equal(bytes, 0x0D));
    if (_mm_movemask_epi8(_mm_andnot_si128(breaks, low)) != 0) return true;
  }
#endif
  return std::any_of(at, end, IsNulOrControlByte);
}

// The bytes of 8-bit text when two of them make a unit: printable ASCII, tab, line feed,
// carriage return and the separators 0x1C..0x1F of data files.
bool IsTextByte(uchar AByte) {
  return (AByte >= 0x1C && AByte < 0x7F) || AByte == 0x09 || AByte == 0x0A || AByte == 0x0D;
}

bool IsAsciiLowerByte(uchar AByte) {
  return AByte >= 'a' && AByte <= 'z';
}

bool IsBlankOrBreakUnit(char16_t AUnit) {
  return AUnit == 0x09 || AUnit == 0x0A || AUnit == 0x0D || AUnit == 0x20;
}

// Kana, CJK punctuation and full-width forms: texts hold them in numbers, 8-bit text hardly.
bool IsKanaOrFullWidthUnit(char16_t AUnit) {
  return (AUnit >= 0x3000 && AUnit <= 0x301F) || (AUnit >= 0x3041 && AUnit <= 0x30FF) ||
         (AUnit >= 0xFF00 && AUnit <= 0xFFEF);
}

// Where two text bytes land in real UTF-16 text: Han ideographs, symbols and Devanagari (whose
// high byte is a tab), when assigned and no format character.
bool IsTextPairInText(char16_t AUnit) {
  if ((AUnit < 0x4E00 || AUnit > 0x9FFF) && (AUnit < 0x2000 || AUnit > 0x2BFF) &&
      (AUnit < 0x0900 || AUnit > 0x097F))
    return false;
  const QChar::Category category = QChar::category(char32_t(AUnit));
  return category != QChar::Other_NotAssigned && category != QChar::Other_Format;
}

// Assigned Han ideographs, kana, CJK punctuation, full-width forms and Hangul syllables: what
// UTF-16 text joined by ASCII punctuation holds beside it.
bool IsEastAsianUnit(char16_t AUnit) {
  if (IsKanaOrFullWidthUnit(AUnit) || (AUnit >= 0xAC00 && AUnit <= 0xD7A3)) return true;
  return AUnit >= 0x4E00 && AUnit <= 0x9FFF &&
         QChar::category(char32_t(AUnit)) != QChar::Other_NotAssigned;
}

bool IsAsciiPunctuationUnit(char16_t AUnit) {
  return (AUnit >= 0x21 && AUnit <= 0x2F) || (AUnit >= 0x3A && AUnit <= 0x40) ||
         (AUnit >= 0x5B && AUnit <= 0x60) || (AUnit >= 0x7B && AUnit <= 0x7E);
}

// ASCII punctuation joining two East Asian units ("東京,上海"), found unit by unit: it weighs
// as a blank does, whatever pairs of letters the units beside it are made of.
class TPunctuationJoints {
 public:
  int Feed(char16_t AUnit) {
    const bool eastAsian = IsEastAsianUnit(AUnit);
    const int weight = FState == sPunctuation && eastAsian ? kSureUtf16 : 0;
    FState = eastAsian                                               ? sEastAsian
             : FState == sEastAsian && IsAsciiPunctuationUnit(AUnit) ? sPunctuation
                                                                     : sOther;
    return weight;
  }

 private:
  enum { sOther, sEastAsian, sPunctuation } FState = sOther;
};

// Private use, compatibility ideographs and presentation forms, where a Windows-1252 letter
// such as "é" in the high byte lands.
bool IsPrivateOrCompatibilityUnit(char16_t AUnit) {
  return AUnit >= 0xE000 && AUnit <= 0xFDFF;
}

// A unit's byte of 0x7F or more, which weighs by the whole text's bytes (the table's "+1").
enum THighByte { hbNone, hbBesideLetter, hbOther };

// What the unit of the bytes ALow, AHigh weighs, AHighByte aside.
int UnitWeight(uchar ALow, uchar AHigh, THighByte& AHighByte) {
  AHighByte = hbNone;
  const char16_t unit = char16_t(ALow | AHigh << 8);
  if (AHigh == 0) return IsBlankOrBreakUnit(unit) ? kSureUtf16 : kLeansUtf16;
  if (IsKanaOrFullWidthUnit(unit)) return kSureUtf16;
  // Two text bytes, or a stray NUL before one, as 8-bit text makes them.
  if ((ALow == 0 || IsTextByte(ALow)) && IsTextByte(AHigh)) {
    if (IsAsciiLowerByte(ALow) && IsAsciiLowerByte(AHigh)) return kLetterPair;  // a Han ideograph
    // A space as the low byte is a word break of 8-bit text, not the byte of an ideograph.
    return ALow != ' ' && IsTextPairInText(unit) ? 0 : kSure8Bit;
  }
  if (AHigh < 0x20 && !IsTextByte(AHigh)) return kLeansUtf16;  // an alphabet: Greek, Cyrillic...
  if (ALow < 0x20 && !IsTextByte(ALow)) return 0;
  if (IsPrivateOrCompatibilityUnit(unit)) return kSure8Bit;
  // "ñ" in "niño" is F1 6F, U+6FF1: a Windows-1252 letter beside a letter shows no UTF-16.
  AHighByte = IsAsciiLowerByte(ALow) || IsAsciiLowerByte(AHigh) ? hbBesideLetter : hbOther;
  return 0;
}

// Strict UTF-8 of the bytes other than NULs, fed one at a time.
class TUtf8WithoutNuls {
 public:
  void Feed(uchar AByte) {
    if (AByte == 0 || !FValid) return;
    if (FNeeded > 0) {
      FValid = AByte >= FLowest && AByte <= FHighest;
      FLowest = 0x80;
      FHighest = 0xBF;
      --FNeeded;
    } else if (AByte >= 0xC2 && AByte <= 0xDF) {
      FNeeded = 1;
    } else if (AByte >= 0xE0 && AByte <= 0xEF) {
      FNeeded = 2;  // neither overlong nor a surrogate
      FLowest = AByte == 0xE0 ? 0xA0 : 0x80;
      FHighest = AByte == 0xED ? 0x9F : 0xBF;
    } else if (AByte >= 0xF0 && AByte <= 0xF4) {
      FNeeded = 3;  // neither overlong nor above U+10FFFF
      FLowest = AByte == 0xF0 ? 0x90 : 0x80;
      FHighest = AByte == 0xF4 ? 0x8F : 0xBF;
    } else {
      FValid = AByte < 0x80;
    }
  }
  bool Valid() const { return FValid && FNeeded == 0; }

 private:
  bool FValid = true;
  int FNeeded = 0;
  uchar FLowest = 0x80, FHighest = 0xBF;
};

// One alphabet's page, U+0300..U+1BFF, that every unit but zero-extended ones lies on, each
// assigned: a word or sentence of Greek, Cyrillic, Devanagari, Gurmukhi, Malayalam... (the last
// ones' high bytes are a tab or a line break, so their units weigh as pairs of text bytes). Two
// units at least lie on it, more than twice as many as are zero-extended.
class TOneAlphabet {
 public:
  void Feed(char16_t AUnit) {
    const uchar page = uchar(AUnit >> 8);
    if (page == 0) {
      ++FZeroExtended;
      return;
    }
    if (FOnPage++ == 0) FPage = page;
    FHolds = FHolds && page == FPage && page >= 0x03 && page <= 0x1B &&
             QChar::category(char32_t(AUnit)) != QChar::Other_NotAssigned;
  }
  bool Holds() const { return FHolds && FOnPage >= 2 && FOnPage > 2 * FZeroExtended; }

 private:
  uchar FPage = 0;
  bool FHolds = true;
  qint64 FOnPage = 0, FZeroExtended = 0;
};

// What ABytes show when read as UTF-16 little-endian without signature: none when, read so, they
// are no text; else above 0 for UTF-16, as the rule FileLoadText states weighs it (one alphabet
// weighing as much as it needs). One pass.
std::optional<qint64> Utf16LeWeight(QByteArrayView ABytes) {
  if (ABytes.isEmpty() || ABytes.size() % 2 != 0) return std::nullopt;
  const auto* data = reinterpret_cast<const uchar*>(ABytes.data());
  TUtf8WithoutNuls utf8;
  qint64 score = 0, highBytes = 0, highBytesApart = 0;
  TPunctuationJoints joints;
  TOneAlphabet alphabet;
  bool expectLow = false;
  for (qsizetype i = 0; i < ABytes.size(); i += 2) {
    const uchar low = data[i], high = data[i + 1];
    const char16_t unit = char16_t(low | high << 8);
    if ((unit < 0x20 && !IsTextControlUnit(unit)) || expectLow != QChar::isLowSurrogate(unit))
      return std::nullopt;
    expectLow = QChar::isHighSurrogate(unit);
    utf8.Feed(low);
    utf8.Feed(high);
    alphabet.Feed(unit);
    THighByte highByte = hbNone;
    score += UnitWeight(low, high, highByte) + joints.Feed(unit);
    highBytes += highByte != hbNone;
    highBytesApart += highByte == hbOther;
  }
  if (expectLow) return std::nullopt;
  score += utf8.Valid() ? highBytes * kLeans8Bit : highBytesApart * kLeansUtf16;
  return alphabet.Holds() ? std::max<qint64>(score, 1) : score;
}

// UTF-16 little-endian without signature where 8-bit text may be read: the bytes hold a NUL or a
// control byte that 8-bit text does not, and weigh for UTF-16.
bool LooksLikeUtf16Le(QByteArrayView ABytes) {
  if (!HoldsNulOrControlByte(ABytes)) return false;
  const std::optional<qint64> weight = Utf16LeWeight(ABytes);
  return weight && *weight > 0;
}

// UTF-16 little-endian without signature where no 8-bit reading fits: text when read so, with
// no weight against it.
bool IsOnlyUtf16LeReading(QByteArrayView ABytes) {
  const std::optional<qint64> weight = Utf16LeWeight(ABytes);
  return weight && *weight >= 0;
}

}  // namespace

bool TextEncodingOfBytes(QByteArrayView ABytes, TkqTextEncoding& AEncoding) {
  AEncoding = teUtf8;
  if (ABytes.isEmpty()) return true;
  const int bom = BomDetect(ABytes.data(), int(std::min<qsizetype>(ABytes.size(), 4)));
  if (bom == kBomUtf8)
    AEncoding = teUtf8Bom;
  else if (bom == kBomUtf16Le || (bom == kBomUtf32Le && ABytes.size() == 2))
    AEncoding = teUtf16LeBom;
  else if (bom == kBomUtf16Be)
    AEncoding = teUtf16BeBom;
  else if (LooksLikeUtf16Le(ABytes))
    AEncoding = teUtf16Le;
  else if (!BytesAreUtf8(ABytes)) {
    if (FitsCodePage(ABytes))
      AEncoding = teCodePage;
    else if (IsOnlyUtf16LeReading(ABytes))
      AEncoding = teUtf16Le;
    else
      return false;
  }
  return true;
}
