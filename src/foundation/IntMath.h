#pragma once

// Integer helpers: nearest-value search, layout arithmetic, clamps and hashes. Safe from any
// thread. Division truncates toward zero; intermediate results are exact, and a result outside
// the Int32 range raises EkqParamsOutOfValidRangeError.

#include <QtGlobal>

#include "foundation/CommonTypes.h"

// Index of the element AMode chooses, scanning from index 0; -1 when none:
// 0 the largest value below ATarget; 1 an equal one, else as 0; 2 an equal one only;
// 3 an equal one, else as 4; 4 the smallest value above ATarget. The first equal element
// wins at once; among equal best values the first one is kept. Other modes give -1.
int ArrIndexOfNearest(const TkqDynIntegerArray& AValues, int AMode, int ATarget);

// (AOuter - AInner) div 2: the offset that centres an inner extent in an outer one.
int CenterOffset(int AOuter, int AInner);

// (ATotal - AMarginA - AMarginB - AGap * (ACount - 1)) div ACount; ACount 0 raises
// EkqParamOutOfValidRangeError.
int FitItemSize(int ATotal, int ACount, int AMarginA, int AMarginB, int AGap);

// AValue * AMul div ADiv with a 64-bit product; ADiv 0 raises EkqParamOutOfValidRangeError.
int MulDivTrunc(int AValue, int AMul, int ADiv);

// max(min(AValue, AMax), AMin): AMin wins when the bounds are crossed.
int ClampInt(int AValue, int AMax, int AMin);

// XOR of the buffer's little-endian 32-bit words (a last partial word holds the remaining
// bytes in its highest bytes), unsigned modulo AModulo (below 1 counts as 1); 0 when empty.
int HashBufWordXor(const void* ABuffer, int ALength, int AModulo);

// The low 32 bits of AValue, bytes folded, unsigned modulo AModulo; 0 when AModulo < 2.
// Spreads object addresses over a few locks.
int HashValueMod(quint64 AValue, int AModulo);
