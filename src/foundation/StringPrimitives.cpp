// The string primitives and their module state (string mode, code page, space characters),
// which start-up sets and everything else only reads.

#include "foundation/StringPrimitives.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>
#include <algorithm>
#include <bit>

#include "rtl/CodePage.h"

// These assertions pin the values of these enumerators, so inserting or removing an enumerator
// before them stops the build.
static_assert(csMacintosh == 37);
static_assert(kqVideo_XMsWmv == 55 && mtAudio_XMidi == 72);
static_assert(lcUkrainian == 26);

TkqxStrMode XpalStrMode = strmUnicode;
int XpalAnsiCodePage = SystemCodePage();
TkqDynCharArray XpalSpaceWideChars;

namespace {

// Only the four enumerated modes count as known; any larger value makes the mode-dependent
// routines return 0, nullptr or an empty string.
bool ModeKnown() {
  return XpalStrMode <= strmUnicode;
}
bool ModeCountsChars() {
  return XpalStrMode == strmMultiByte || XpalStrMode == strmUnicode;
}

// The two Unit overloads let each template read a code unit from either a char16_t or a QChar
// cursor.
char16_t Unit(const char16_t* P) {
  return *P;
}
char16_t Unit(const QChar* P) {
  return P->unicode();
}

// True for both halves of a pair, high and low.
bool IsSurrogate(char16_t U) {
  return U >= 0xD800 && U <= 0xDFFF;
}

// The boundary before index I of AText falls between the two halves of a surrogate pair.
bool SplitsPair(QStringView AText, qsizetype I) {
  return I > 0 && I < AText.size() && AText[I - 1].isHighSurrogate() && AText[I].isLowSurrogate();
}

bool SplitsNoPair(QStringView AText, qsizetype AStart, qsizetype ALength) {
  // A match must neither start nor end between a high and a low surrogate.
  return !SplitsPair(AText, AStart) && !SplitsPair(AText, AStart + ALength);
}

// Forward search in AStr[AOffset-1 .. ALimit); ACharsOnly skips matches that split a pair.
int PosExImpl(const QString& ASub, const QString& AStr, int AOffset, int ALimit, bool ACharsOnly) {
  // An empty needle gives 0, not found, rather than a match at the offset.
  if (ASub.isEmpty()) return 0;
  // Example: AStr "abcdef" with ALimit 4 searches only "abcd", so a match must end by position 4.
  const qsizetype limit = ALimit <= 0 || ALimit > AStr.size() ? AStr.size() : ALimit;
  const QStringView window = QStringView(AStr).left(limit);
  // The 1-based offset becomes a 0-based index; searching again from at + 1 lets a match rejected
  // for splitting a pair be followed by a later one.
  for (qsizetype at = window.indexOf(ASub, std::max(AOffset, 1) - 1); at >= 0;
       at = window.indexOf(ASub, at + 1)) {
    if (!ACharsOnly || SplitsNoPair(AStr, at, ASub.size())) return static_cast<int>(at) + 1;
  }
  return 0;
}

// Backward search for a match inside AStr[ALow-1 .. AEnd); ACharsOnly as for PosExImpl.
int PosRevImpl(const QString& ASub, const QString& AStr, int AEnd, int ALow, bool ACharsOnly) {
  // AEnd below 1 leaves no room for any match.
  if (ASub.isEmpty() || AEnd < 1) return 0;
  const qsizetype low = std::max(ALow, 1) - 1;
  const QStringView window = QStringView(AStr).left(std::min<qsizetype>(AEnd, AStr.size()));
  // This also keeps the start index window.size() - ASub.size() non-negative.
  if (window.size() < ASub.size()) return 0;
  // An explicit start: Qt 6.4 reads one character past a view for a one-character needle.
  for (qsizetype at = window.lastIndexOf(ASub, window.size() - ASub.size()); at >= low;
       at = window.lastIndexOf(ASub, at - 1)) {
    if (!ACharsOnly || SplitsNoPair(AStr, at, ASub.size())) return static_cast<int>(at) + 1;
    // Stops here because lastIndexOf with a start of -1 would count from the end of the view and
    // search it again.
    if (at == 0) break;
  }
  return 0;
}

template <typename Ch>
int CharNextSizeImpl(const Ch*& P) {
  if (!ModeKnown()) return 0;
  // In the character modes any surrogate unit advances two units unless the next unit is the
  // terminating NUL, so a lone surrogate at the end still steps by one.
  const int step = ModeCountsChars() && IsSurrogate(Unit(P)) && Unit(P + 1) != 0 ? 2 : 1;
  P += step;
  return step;
}

template <typename Ch>
bool CharNextSafeImpl(const Ch*& P) {
  // Checked before moving, so a null cursor or one at the NUL is never advanced.
  if (P == nullptr || Unit(P) == 0) return false;
  return CharNextSizeImpl(P) > 0;
}

template <typename Ch>
bool CharPtrEqualImpl(const Ch* P1, const Ch* P2) {
  if (Unit(P1) != Unit(P2)) return false;
  // The second unit is compared only when the first is a high surrogate in a character mode;
  // otherwise one unit decides.
  const bool pairStart = ModeCountsChars() && QChar::isHighSurrogate(Unit(P1));
  return !pairStart || Unit(P1 + 1) == Unit(P2 + 1);
}

template <typename Ch>
QString FromRange(const Ch* AFirst, const Ch* ALast) {
  if (AFirst == nullptr || ALast == nullptr || ALast < AFirst) return QString();
  // Both ends are included: AFirst == ALast gives a one-unit string.
  QString result(ALast - AFirst + 1, Qt::Uninitialized);
  std::transform(AFirst, ALast + 1, result.begin(), [](Ch C) { return QChar(C); });
  return result;
}

const char* DataOrNull(const QByteArray& A) {
  return A.isEmpty() ? nullptr : A.constData();
}

}  // namespace

// --- Module state

void XpalUnitInit() {
  XpalSpaceWideChars = {u' ', u'\t', u'\n', u'\r'};
}

void XpalModeInit() {
  XpalStrMode = strmUnicode;
  // Mode first, then the code page is read again from the system.
  XpalCacheAnsiCodePage();
}

void XpalCacheAnsiCodePage() {
  XpalAnsiCodePage = SystemCodePage();
}

void UkqSysStrXPAL_Initialize() {
  // Space characters first, then the mode and code page.
  XpalUnitInit();
  XpalModeInit();
}

void UkqSysStrXPAL_Finalize() {
  // Only the space list is cleared; the mode and cached code page keep their values.
  XpalSpaceWideChars.clear();
}

// --- Mode-dependent primitives

int XpalPos(const QString& ASub, const QString& AStr) {
  if (!ModeKnown()) return 0;
  // strmMultiByte and strmUnicode use AnsiPos, strmAscii and strmAnsi use Pos.
  return ModeCountsChars() ? AnsiPos(ASub, AStr) : Pos(ASub, AStr);
}

int XpalPosEx(const QString& ASub, const QString& AStr, int AOffset, int ALimit) {
  if (!ModeKnown()) return 0;
  return ModeCountsChars() ? XpalPosExChars(ASub, AStr, AOffset, ALimit)
                           : XpalPosExUnits(ASub, AStr, AOffset, ALimit);
}

int XpalPosExUnits(const QString& ASub, const QString& AStr, int AOffset, int ALimit) {
  return PosExImpl(ASub, AStr, AOffset, ALimit, false);
}

int XpalPosExChars(const QString& ASub, const QString& AStr, int AOffset, int ALimit) {
  return PosExImpl(ASub, AStr, AOffset, ALimit, true);
}

int XpalPosRev(const QString& ASub, const QString& AStr, int AEnd, int ALow) {
  if (!ModeKnown()) return 0;
  return ModeCountsChars() ? XpalPosRevChars(ASub, AStr, AEnd, ALow)
                           : XpalPosRevUnits(ASub, AStr, AEnd, ALow);
}

int XpalPosRevUnits(const QString& ASub, const QString& AStr, int AEnd, int ALow) {
  return PosRevImpl(ASub, AStr, AEnd, ALow, false);
}

int XpalPosRevChars(const QString& ASub, const QString& AStr, int AEnd, int ALow) {
  return PosRevImpl(ASub, AStr, AEnd, ALow, true);
}

QString XpalLowerCase(const QString& AStr) {
  if (!ModeKnown()) return QString();
  // Only strmAscii uses LowerCase; strmAnsi shares the Ansi case mapping with the character modes.
  return XpalStrMode == strmAscii ? LowerCase(AStr) : AnsiLowerCase(AStr);
}

QString XpalLowerCaseFileName(const QString& AStr) {
  if (!ModeKnown()) return QString();
  return XpalStrMode == strmAscii ? LowerCase(AStr) : AnsiLowerCaseFileName(AStr);
}

int XpalCompare(const QString& A, const QString& B) {
  if (!ModeKnown()) return 0;
  return XpalStrMode == strmAscii ? CompareStr(A, B) : AnsiCompareStr(A, B);
}

QString XpalReplace(const QString& AText, const QString& AFrom, const QString& ATo,
                    TReplaceFlags AFlags) {
  if (!ModeKnown()) return QString();
  return StringReplace(AText, AFrom, ATo, AFlags);
}

int XpalLength(const QString& AStr) {
  if (!ModeKnown()) return 0;
  // In strmAscii and strmAnsi the length is the unit count.
  if (!ModeCountsChars()) return static_cast<int>(AStr.size());
  int count = 0;
  for (qsizetype i = 0; i < AStr.size(); ++count) {
    // Example: "a", a surrogate pair, "b" is four units; i goes 0, 1, 3, 4, so the result is 3. A
    // surrogate in the last unit counts as one character.
    i += IsSurrogate(AStr[i].unicode()) && i + 1 < AStr.size() ? 2 : 1;
  }
  return count;
}

const QChar* XpalLastCharPtr(const QString& AStr) {
  if (!ModeKnown() || AStr.isEmpty()) return nullptr;
  const qsizetype last = AStr.size() - 1;
  // Every mode except strmAscii steps back onto the high surrogate when the string ends with a
  // pair.
  const bool pairEnd = XpalStrMode != strmAscii && SplitsPair(AStr, last);
  return AStr.constData() + (pairEnd ? last - 1 : last);
}

QChar XpalLastChar(const QString& AStr) {
  const QChar* last = XpalLastCharPtr(AStr);
  return last != nullptr ? *last : QChar(0);
}

int XpalCharNextSize(const char16_t*& P) {
  return CharNextSizeImpl(P);
}
int XpalCharNextSize(const QChar*& P) {
  return CharNextSizeImpl(P);
}
bool XpalCharNext(const char16_t*& P) {
  return CharNextSizeImpl(P) > 0;
}
bool XpalCharNext(const QChar*& P) {
  return CharNextSizeImpl(P) > 0;
}
bool XpalCharNextSafe(const char16_t*& P) {
  return CharNextSafeImpl(P);
}
bool XpalCharNextSafe(const QChar*& P) {
  return CharNextSafeImpl(P);
}

int XpalPtrToPos(const char16_t* AStart, const char16_t* P) {
  // Adding 1 makes the pointer difference a 1-based position; P == AStart gives 1.
  return ModeKnown() ? static_cast<int>(P - AStart) + 1 : 0;
}

int XpalPtrToPos(const QString& AStr, const QChar* P) {
  return ModeKnown() ? static_cast<int>(P - AStr.constData()) + 1 : 0;
}

bool CharPtrEqual(const char16_t* P1, const char16_t* P2) {
  return CharPtrEqualImpl(P1, P2);
}
bool CharPtrEqual(const QChar* P1, const QChar* P2) {
  return CharPtrEqualImpl(P1, P2);
}

// --- Mode-free helpers

QString XpalCopyFrom(const QString& AStr, int AIndex) {
  // MaxInt as the count takes everything from AIndex to the end.
  return Copy(AStr, AIndex, MaxInt);
}

QString XpalCopyRange(const QString& AStr, int AFrom, int ATo) {
  // Computed in 64 bits so that a far-apart pair such as ATo = MaxInt and AFrom = -5 cannot
  // overflow int; AFrom 3 and ATo 5 gives a count of 3.
  const qint64 count = qint64(ATo) - AFrom + 1;
  return Copy(AStr, AFrom, static_cast<int>(std::min<qint64>(count, MaxInt)));
}

QString StrFromPCharRange(const char16_t* AFirst, const char16_t* ALast) {
  return FromRange(AFirst, ALast);
}

QString StrFromPCharRange(const QChar* AFirst, const QChar* ALast) {
  return FromRange(AFirst, ALast);
}

int XpalByteSize(const QString& AStr) {
  // Two bytes for each UTF-16 code unit, surrogate halves included.
  return static_cast<int>(2 * AStr.size());
}

void XpalSetLengthBytes(QString& S, int ABytes) {
  // An odd byte count drops the last byte: 5 bytes give 2 units.
  XpalSetLength(S, ABytes / 2);
}

void XpalSetLength(QString& S, int ACount) {
  // A negative count empties the string; growing pads with NUL units.
  S.resize(std::max(ACount, 0), QChar(0));
}

const QChar* XpalStrPtr(const QString& AStr) {
  return AStr.isEmpty() ? nullptr : AStr.constData();
}

const char* XpalByteData(const QString& AStr) {
  return reinterpret_cast<const char*>(XpalStrPtr(AStr));
}

const char* Utf8StrData(const QByteArray& A) {
  return DataOrNull(A);
}
const char* AnsiStrData(const QByteArray& A) {
  return DataOrNull(A);
}
const QChar* WideStrData(const QString& W) {
  return XpalStrPtr(W);
}
int AnsiLength(const QByteArray& A) {
  return static_cast<int>(A.size());
}
int AnsiByteSize(const QByteArray& A) {
  return static_cast<int>(A.size());
}
void WideSetLengthBytes(QString& W, int ABytes) {
  XpalSetLengthBytes(W, ABytes);
}
bool CharIsSurrogate(QChar AChar) {
  return AChar.isSurrogate();
}

bool SysCodePageIsWestern() {
  const int codePage = SystemCodePage();
  // The system code page is read on each call, not the value cached at start-up.
  return codePage == 850 || codePage == 858 || codePage == 1252;
}

bool SysCodePageIsLatin1() {
  return SysCodePageIsWestern();
}

int XpalGetAnsiCodePage() {
  return XpalAnsiCodePage;
}

// --- Conversions

QByteArray StrToUtf8(const QString& AStr) {
  return AStr.toUtf8();
}
QByteArray StrToUtf8ViaWide(const QString& AStr) {
  // StrToWide returns its argument, so this gives the same bytes as StrToUtf8.
  return StrToUtf8(StrToWide(AStr));
}

QByteArray WideToUtf8Str(const QString& AWide) {
  QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
  // The encoder is stateless, so a high surrogate at the end of AWide is reported as an error
  // instead of being held for a later call.
  QByteArray result = encoder.encode(AWide);
  if (encoder.hasError()) throw EEncodingError(QStringLiteral("Broken surrogate pair in text"));
  return result;
}

QByteArray StrToAnsi(const QString& AStr) {
  return StrToCodePage(AStr);
}
QString AnsiToStr(const QByteArray& AAnsi) {
  return CodePageToStr(AAnsi);
}
QString WideToStr(const QString& AWide) {
  return AWide;
}
QString StrToWide(const QString& AStr) {
  return AStr;
}

QString AnsiToWideCodePage(const QByteArray& AAnsi, int ACodePage) {
  // 0 selects the code page cached at start-up; a code page not listed below gives an empty
  // string.
  switch (ACodePage == 0 ? XpalAnsiCodePage : ACodePage) {
    case 1252:
      return CodePageToStr(AAnsi);
    case 28591:
      return QString::fromLatin1(AAnsi);
    case 65001:
      return QString::fromUtf8(AAnsi);
    default:
      return QString();
  }
}

QByteArray AnsiToUtf8Str(const QByteArray& AAnsi) {
  return StrToUtf8(AnsiToWideCodePage(AAnsi, XpalAnsiCodePage));
}

// ASCII is passed eight bytes at a time, up to the first byte that is not.
bool BytesAreUtf8(QByteArrayView ABytes) {
  const auto* at = reinterpret_cast<const uchar*>(ABytes.data());
  const uchar* const end = at + ABytes.size();
  while (at < end) {
    if (end - at >= 8) {
      // The little-endian load puts byte 0 in the lowest bits, and the mask keeps only each byte's
      // top bit.
      const quint64 tops = qFromLittleEndian<quint64>(at) & 0x8080808080808080ull;
      // Example: bytes "ab" then 0xC3 give bit 23 set, 23 / 8 = 2, so the cursor moves onto the
      // 0xC3; all ASCII gives countr_zero 64 and a step of 8.
      at += std::countr_zero(tops) / 8;  // eight when all are ASCII
      if (tops == 0) continue;
    }
    const uchar lead = *at;
    // With fewer than eight bytes left, ASCII bytes are passed one at a time here.
    if (lead < 0x80) {
      ++at;
      continue;
    }
    // The sequence's length and the range of its second byte (Unicode's well-formed table).
    int length = 3;
    uchar low = 0x80, high = 0xBF;
    // Leads 0xE1..0xEC, 0xEE and 0xEF keep the defaults: three bytes with a second byte in
    // 0x80..0xBF.
    if (lead >= 0xC2 && lead <= 0xDF)
      length = 2;
    else if (lead == 0xE0)
      low = 0xA0;
    else if (lead == 0xED)
      high = 0x9F;
    else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else if (lead < 0xE1 || lead > 0xEF)
      return false;
    // The length check comes first, so at[1] is never read past the end.
    if (end - at < length || at[1] < low || at[1] > high) return false;
    for (int k = 2; k < length; ++k)
      if ((at[k] & 0xC0) != 0x80) return false;
    at += length;
  }
  return true;
}

QString Utf8OrAnsiToWideStr(const QByteArray& ABytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless |
                                                   QStringConverter::Flag::ConvertInitialBom);
  const QString text = decoder.decode(ABytes);
  // Any decoding error sends the whole input through the cached system code page; an empty input
  // decodes to an empty string.
  return decoder.hasError() ? AnsiToWideCodePage(ABytes, XpalAnsiCodePage) : text;
}

QString Utf8OrAnsiToStr(const QByteArray& ABytes) {
  return Utf8OrAnsiToWideStr(ABytes);
}
QByteArray AnsiAsRawBytes(const QByteArray& AAnsi) {
  return AAnsi;
}
char16_t CharToWideChar(QChar AChar) {
  return AChar.unicode();
}

// --- Byte-order marks

int BomDetect(const void* ABuf, int ALen) {
  uchar b[4] = {0, 0, 0, 0};
  // A null buffer or a negative length leaves all four bytes 0, which matches no mark and gives 0.
  if (ABuf != nullptr) std::copy_n(static_cast<const uchar*>(ABuf), std::clamp(ALen, 0, 4), b);
  if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return 1;
  // The four-byte UTF-32 LE mark is tested before the two-byte UTF-16 LE mark it begins with,
  // otherwise it would be reported as 3.
  if (b[0] == 0xFF && b[1] == 0xFE && b[2] == 0x00 && b[3] == 0x00) return 5;
  if (b[0] == 0x00 && b[1] == 0x00 && b[2] == 0xFE && b[3] == 0xFF) return 4;
  if (b[0] == 0xFF && b[1] == 0xFE) return 3;
  if (b[0] == 0xFE && b[1] == 0xFF) return 2;
  return 0;
}

int BomDetect(const QByteArray& ABytes) {
  return BomDetect(ABytes.constData(), static_cast<int>(ABytes.size()));
}

bool AnsiHasUtf8Bom(const QByteArray& A) {
  // BomDetect reads only the first four bytes, so a long array costs no more to test.
  return !A.isEmpty() && BomDetect(A) == 1;
}

QByteArray StrStripUtf8Bom(const QByteArray& A) {
  return A.startsWith(kqUtf8Bom) ? A.mid(kqUtf8Bom.size()) : A;
}

QByteArray StrAddUtf8Bom(const QByteArray& A) {
  // An existing mark is not doubled.
  return A.startsWith(kqUtf8Bom) ? A : kqUtf8Bom + A;
}

// --- ASCII character classes

bool CharAsAscii(QChar AChar, uchar& AByte) {
  // The low byte is stored even for non-ASCII: U+0141 stores 0x41 and returns false.
  AByte = static_cast<uchar>(AChar.unicode() & 0xFF);
  return AChar.unicode() < 0x80;
}

bool AnsiCharIsSpace(uchar AByte) {
  // Code 0 is not a space; every control code from 1 up to the space character is.
  return AByte >= 1 && AByte <= 32;
}

bool CharIsSpaceAscii(QChar AChar) {
  return AChar.unicode() >= 1 && AChar.unicode() <= 0x20;
}

bool CharIsDigitAscii(QChar AChar) {
  return AChar.unicode() >= '0' && AChar.unicode() <= '9';
}

bool CharIsLetterAscii(QChar AChar) {
  const char16_t u = AChar.unicode();
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool CharIsAlnumAscii(QChar AChar) {
  return CharIsLetterAscii(AChar) || CharIsDigitAscii(AChar);
}
