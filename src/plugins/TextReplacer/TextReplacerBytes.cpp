// TTextReplacerBytes: the rows turned to bytes, the checks that send a file to the text path, and
// the replacement of each row's matches from one buffer into the next. Any thread.

#include "plugins/TextReplacer/TextReplacerBytes.h"

#include <string.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>

#include "foundation/Files.h"
#include "foundation/StringPrimitives.h"
#include "rtl/SysUtils.h"

namespace {

// A buffer larger than this goes back after its file.
constexpr qsizetype kKeptBufferBytes = 4 << 20;

bool IsAscii(const QString& AText) {
  return std::all_of(AText.begin(), AText.end(),
                     [](QChar AUnit) { return AUnit.unicode() < 0x80; });
}

char AsciiLower(char AByte) {
  return AByte >= 'A' && AByte <= 'Z' ? char(AByte + ('a' - 'A')) : AByte;
}

// The UTF-8 bytes of each character beyond ASCII whose lower case, as the text path takes it
// (AnsiLowerCase), is ASCII. Found once, from the whole of Unicode.
const std::vector<QByteArray>& AsciiLowerCaseOutsiders() {
  static const std::vector<QByteArray> outsiders = [] {
    QString all;
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c)
      if (c < 0xD800 || c > 0xDFFF) all.append(QString::fromUcs4(&c, 1));
    const QString lower = AnsiLowerCase(all);  // the same units for each character
    std::vector<QByteArray> found;
    for (qsizetype i = 0; i < all.size(); ++i) {
      const bool pair = all[i].isHighSurrogate();
      if (!pair && lower[i].unicode() < 0x80) found.push_back(QString(all[i]).toUtf8());
      i += pair ? 1 : 0;
    }
    return found;
  }();
  return outsiders;
}

// The first ANeedle at or after AFrom in AHaystack; -1 when none. Sixteen places are tested at a
// time for the needle's first and last byte, and only where both stand is it compared whole.
qsizetype FindBytes(QByteArrayView AHaystack, qsizetype AFrom, QByteArrayView ANeedle) {
  const char* haystack = AHaystack.data();
  const char* needle = ANeedle.data();
  const qsizetype size = AHaystack.size();
  const qsizetype length = ANeedle.size();
  qsizetype at = AFrom;
#ifdef __SSE2__
  const __m128i first = _mm_set1_epi8(needle[0]);
  const __m128i last = _mm_set1_epi8(needle[length - 1]);
  for (; at + length - 1 + 16 <= size; at += 16) {
    const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(haystack + at));
    const __m128i ends =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(haystack + at + length - 1));
    unsigned both = unsigned(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last))));
    for (; both != 0; both &= both - 1) {
      const qsizetype candidate = at + std::countr_zero(both);
      if (memcmp(haystack + candidate, needle, size_t(length)) == 0) return candidate;
    }
  }
#endif
  for (; at + length <= size; ++at)
    if (haystack[at] == needle[0] && memcmp(haystack + at, needle, size_t(length)) == 0) return at;
  return -1;
}

}  // namespace

void TTextReplacerBuffers::Trim() {
  for (QByteArray* buffer : {&File, &Out, &Between, &Lowered})
    if (buffer->capacity() > kKeptBufferBytes) buffer->clear();
  if (Matches.capacity() > size_t(kKeptBufferBytes) / sizeof(qsizetype))
    std::vector<qsizetype>().swap(Matches);
}

TTextReplacerBytes::TTextReplacerBytes(const QList<bool>& ACaseSensitive, const QStringList& AMatch,
                                       const QStringList& AReplace, qsizetype ACount) {
  for (qsizetype i = 0; i < ACount; ++i) {
    if (!IsAscii(AMatch[i]) || !IsAscii(AReplace[i])) {
      FUsable = false;
      FRows.clear();
      return;
    }
    if (AMatch[i].isEmpty()) continue;  // replaces nothing, as on the text path
    QByteArray match = AMatch[i].toLatin1();
    if (!ACaseSensitive[i]) std::transform(match.begin(), match.end(), match.begin(), AsciiLower);
    FRows.push_back({match, AReplace[i].toLatin1(), ACaseSensitive[i]});
    FIgnoresCase = FIgnoresCase || !ACaseSensitive[i];
  }
}

TTextReplacerBytes::TResult TTextReplacerBytes::Apply(TTextReplacerBuffers& ABuffers) const {
  const QByteArrayView file(ABuffers.File);
  // The text path's own rule decides the encoding. Behind a signature the bytes may still be no
  // UTF-8: the text path reads them in the code page.
  TkqTextEncoding encoding = teUtf8;
  if (!TextEncodingOfBytes(file, encoding) || (encoding != teUtf8 && encoding != teUtf8Bom))
    return NotUtf8;
  const QByteArrayView body = encoding == teUtf8Bom ? file.sliced(3) : file;
  if (encoding == teUtf8Bom && !BytesAreUtf8(body)) return NotUtf8;
  if (FIgnoresCase)
    for (const QByteArray& outsider : AsciiLowerCaseOutsiders())
      if (FindBytes(body, 0, outsider) >= 0) return NotUtf8;
  // The rows go from one buffer to the other; a signature holds no ASCII byte to match.
  QByteArrayView current = file;
  QByteArray* target = &ABuffers.Out;
  QByteArray* spare = &ABuffers.Between;
  bool replaced = false;
  for (const TRow& row : FRows) {
    if (!ReplaceRow(current, row, ABuffers, *target)) continue;
    current = *target;
    std::swap(target, spare);
    replaced = true;
  }
  if (!replaced) return Unchanged;
  if (current.data() != ABuffers.Out.constData()) ABuffers.Out.swap(ABuffers.Between);
  return current == file ? Unchanged : Changed;
}

bool TTextReplacerBytes::ReplaceRow(QByteArrayView AIn, const TRow& ARow,
                                    TTextReplacerBuffers& ABuffers, QByteArray& AOut) {
  QByteArrayView haystack = AIn;
  if (!ARow.CaseSensitive) {
    ABuffers.Lowered.resize(AIn.size());
    std::transform(AIn.begin(), AIn.end(), ABuffers.Lowered.begin(), AsciiLower);
    haystack = ABuffers.Lowered;
  }
  std::vector<qsizetype>& matches = ABuffers.Matches;
  matches.clear();
  for (qsizetype at = FindBytes(haystack, 0, ARow.Match); at >= 0;
       at = FindBytes(haystack, at + ARow.Match.size(), ARow.Match))
    matches.push_back(at);
  if (matches.empty()) return false;
  // The new bytes made in one piece: the bytes between the matches and a Replace for each.
  AOut.resize(AIn.size() + qsizetype(matches.size()) * (ARow.Replace.size() - ARow.Match.size()));
  char* out = AOut.data();
  qsizetype copied = 0;
  for (const qsizetype at : matches) {
    out = std::copy(AIn.begin() + copied, AIn.begin() + at, out);
    out = std::copy(ARow.Replace.begin(), ARow.Replace.end(), out);
    copied = at + ARow.Match.size();
  }
  std::copy(AIn.begin() + copied, AIn.end(), out);
  return true;
}
