// Integer helpers with 64-bit intermediates and range checks. No state.

#include "foundation/IntMath.h"

#include <algorithm>
#include <limits>

#include "foundation/Errors.h"

namespace {

int ToInt32Checked(qint64 AValue) {
  if (AValue < std::numeric_limits<int>::min() || AValue > std::numeric_limits<int>::max()) {
    throw EkqParamsOutOfValidRangeError(QStringLiteral("Result %1 is out of range").arg(AValue));
  }
  return static_cast<int>(AValue);
}

void RequireNonZeroDivisor(int ADivisor, const char* AName) {
  if (ADivisor == 0) {
    throw EkqParamOutOfValidRangeError(
        QStringLiteral("%1 must not be 0").arg(QLatin1String(AName)));
  }
}

// Whether ACandidate is a better pick than ABest (-1: none yet) on one side of ATarget.
bool IsCloserBelow(const TkqDynIntegerArray& AValues, int ABest, int ACandidate, int ATarget) {
  // The candidate must be strictly below the target and strictly above the best so far, so a later
  // equal value never replaces the first.
  return AValues[ACandidate] < ATarget && (ABest < 0 || AValues[ACandidate] > AValues[ABest]);
}

bool IsCloserAbove(const TkqDynIntegerArray& AValues, int ABest, int ACandidate, int ATarget) {
  return AValues[ACandidate] > ATarget && (ABest < 0 || AValues[ACandidate] < AValues[ABest]);
}

}  // namespace

int ArrIndexOfNearest(const TkqDynIntegerArray& AValues, int AMode, int ATarget) {
  if (AMode < 0 || AMode > 4) return -1;
  // Mode 2 sets only acceptEqual, so with no equal element neither tracker is used and -1 comes
  // back.
  const bool acceptEqual = AMode >= 1 && AMode <= 3;
  const bool acceptBelow = AMode <= 1;
  const bool acceptAbove = AMode >= 3;
  int below = -1;
  int above = -1;
  // Both nearest candidates are tracked in one pass whatever the mode, and the flags pick one at
  // the end. Example: values 5, 9, 12 with target 10 give 1 in mode 0 and 2 in mode 4.
  for (int i = 0; i < AValues.size(); ++i) {
    if (acceptEqual && AValues[i] == ATarget) return i;
    if (IsCloserBelow(AValues, below, i, ATarget)) below = i;
    if (IsCloserAbove(AValues, above, i, ATarget)) above = i;
  }
  if (acceptBelow) return below;
  return acceptAbove ? above : -1;
}

int CenterOffset(int AOuter, int AInner) {
  // Example: (10 - 15) / 2 gives -2.
  return static_cast<int>((qint64(AOuter) - AInner) / 2);  // always fits
}

int FitItemSize(int ATotal, int ACount, int AMarginA, int AMarginB, int AGap) {
  RequireNonZeroDivisor(ACount, "ACount");
  // Example: total 100, three items, margins 5 and 5, gap 10: room is 100 - 10 - 20 = 70, and the
  // size is 70 / 3 = 23.
  const qint64 room = qint64(ATotal) - AMarginA - AMarginB - qint64(AGap) * (qint64(ACount) - 1);
  return ToInt32Checked(room / ACount);
}

int MulDivTrunc(int AValue, int AMul, int ADiv) {
  RequireNonZeroDivisor(ADiv, "ADiv");
  // Example: 100000 * 100000 / 10 gives 1000000000, though the product alone exceeds Int32.
  return ToInt32Checked(qint64(AValue) * AMul / ADiv);
}

int ClampInt(int AValue, int AMax, int AMin) {
  return std::max(std::min(AValue, AMax), AMin);
}

int HashBufWordXor(const void* ABuffer, int ALength, int AModulo) {
  Q_ASSERT(ALength >= 0 && (ABuffer != nullptr || ALength == 0));
  if (ABuffer == nullptr || ALength <= 0) return 0;
  const auto* bytes = static_cast<const uchar*>(ABuffer);
  quint32 hash = 0;
  // Example: bytes 01 02 03 04 05 06 give the word 0x04030201 and the tail 0x06050000, which XOR
  // to 0x02060201.
  const int whole = ALength / 4 * 4;
  for (int i = 0; i < whole; i += 4) {
    hash ^= quint32(bytes[i]) | quint32(bytes[i + 1]) << 8 | quint32(bytes[i + 2]) << 16 |
            quint32(bytes[i + 3]) << 24;
  }
  // The remaining bytes fill the last word from its top: the last byte is the highest.
  quint32 tail = 0;
  for (int i = ALength - 1, shift = 24; i >= whole; --i, shift -= 8) {
    tail |= quint32(bytes[i]) << shift;
  }
  hash ^= tail;
  // An AModulo of 1 or below gives 0.
  return static_cast<int>(hash % quint32(std::max(AModulo, 1)));
}

int HashValueMod(quint64 AValue, int AModulo) {
  if (AModulo < 2) return 0;
  quint8 b0 = AValue & 0xFF;
  const quint8 b1 = (AValue >> 8) & 0xFF;
  quint8 b2 = (AValue >> 16) & 0xFF;
  quint8 b3 = (AValue >> 24) & 0xFF;
  // b3 is folded with the already changed b0, so it takes all four bytes: 0x04030201 folds to
  // 0x04070200.
  b0 ^= b1 ^ b2;
  b2 ^= b3;
  b3 ^= b0;
  const quint32 folded = quint32(b0) | quint32(b1) << 8 | quint32(b2) << 16 | quint32(b3) << 24;
  return static_cast<int>(folded % quint32(AModulo));
}
