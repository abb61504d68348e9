// Tests of the integer helpers: nearest-value lookups, truncating and checked division,
// clamping and hashes.

#include <gtest/gtest.h>

#include <limits>

#include "foundation/Errors.h"
#include "foundation/IntMath.h"

namespace {

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

TEST(IntMath, ArrIndexOfNearestModes) {
  struct Case {
    TkqDynIntegerArray values;
    int mode, target, index;
  };
  // The cases show the modes: 0 is the largest value below the target, 1 the largest at or below
  // it, 2 an equal value, 3 the smallest at or above, and 4 the smallest above. The array need not
  // be sorted, ties give the first index, and any other mode or an empty array gives -1.
  const Case cases[] = {
      {{10, 20, 30}, 0, 25, 1},
      {{10, 20, 30}, 0, 20, 0},
      {{10, 20, 30}, 0, 10, -1},
      {{10, 20, 30}, 1, 25, 1},
      {{10, 20, 30}, 1, 20, 1},
      {{10, 20, 30}, 1, 5, -1},
      {{10, 20, 30}, 2, 25, -1},
      {{10, 20, 30}, 2, 30, 2},
      {{10, 20, 30}, 3, 25, 2},
      {{10, 20, 30}, 3, 10, 0},
      {{10, 20, 30}, 3, 31, -1},
      {{10, 20, 20}, 4, 15, 1},
      {{10, 20, 30}, 4, 30, -1},
      {{30, 10, 20}, 0, 25, 2},
      {{20, 20, 5}, 0, 25, 0},
      {{7, 3, 7}, 1, 7, 0},
      {{10, 20, 30}, 5, 25, -1},
      {{10, 20, 30}, -1, 25, -1},
      {{}, 1, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArrIndexOfNearest(c.values, c.mode, c.target), c.index)
        << "mode " << c.mode << " target " << c.target;
  }
}

TEST(IntMath, DivisionsTruncateTowardZero) {
  // (100 - 31) / 2 = 34.5 gives 34, and its negative gives -34, not -35. kMax and kMin, 2^32 - 1
  // apart, still give kMax, so the difference is not taken in int.
  EXPECT_EQ(CenterOffset(100, 31), 34);
  EXPECT_EQ(CenterOffset(31, 100), -34);
  EXPECT_EQ(CenterOffset(kMax, kMin), kMax);
  // 82 = 100 - 5 - 5 - (3 - 1) × 4: both margins, and a gap between each pair of items.
  EXPECT_EQ(FitItemSize(100, 3, 5, 5, 4), 27);  // 82 div 3
  // One item has no gap, so 10 stays 10. Below, (5 - 5 - 5 - 1 × 0) / 2 = -2.5 truncates to -2.
  EXPECT_EQ(FitItemSize(10, 1, 0, 0, 99), 10);
  EXPECT_EQ(FitItemSize(5, 2, 5, 5, 0), -2);
  // 7 × 3 / 2 = 10.5 gives 10, and -10.5 gives -10.
  EXPECT_EQ(MulDivTrunc(7, 3, 2), 10);
  EXPECT_EQ(MulDivTrunc(-7, 3, 2), -10);
  EXPECT_EQ(MulDivTrunc(100000, 100000, 1000000), 10000);  // the product needs 64 bits
}

TEST(IntMath, ZeroDivisorsAndOverflowRaise) {
  // A zero count or divisor raises the one-parameter error; a result that does not fit in int
  // raises the other.
  EXPECT_THROW(FitItemSize(100, 0, 0, 0, 0), EkqParamOutOfValidRangeError);
  EXPECT_THROW(MulDivTrunc(1, 1, 0), EkqParamOutOfValidRangeError);
  EXPECT_THROW(MulDivTrunc(kMax, 2, 1), EkqParamsOutOfValidRangeError);
  EXPECT_THROW(MulDivTrunc(kMin, -1, 1), EkqParamsOutOfValidRangeError);
  EXPECT_THROW(FitItemSize(kMax, 1, kMin, 0, 0), EkqParamsOutOfValidRangeError);
}

TEST(IntMath, ClampIntLetsTheLowerBoundWin) {
  // The arguments run value, upper, lower. When the bounds cross, as 3 and 7 do, the lower one is
  // returned.
  EXPECT_EQ(ClampInt(5, 10, 0), 5);
  EXPECT_EQ(ClampInt(15, 10, 0), 10);
  EXPECT_EQ(ClampInt(-5, 10, 0), 0);
  EXPECT_EQ(ClampInt(5, 3, 7), 7);
}

TEST(IntMath, HashBufWordXor) {
  const uchar bytes[] = {0x01, 0x02, 0x03, 0x04, 0x10, 0x20, 0x30};
  // An empty or null buffer hashes to 0; four bytes make one little-endian word.
  EXPECT_EQ(HashBufWordXor(bytes, 0, 1000), 0);
  EXPECT_EQ(HashBufWordXor(nullptr, 0, 1000), 0);
  EXPECT_EQ(HashBufWordXor(bytes, 4, 0x7FFFFFFF), 0x04030201);
  // Tails: the last byte goes to the highest byte of the word.
  EXPECT_EQ(HashBufWordXor(bytes, 1, 0x7FFFFFFF), 0x01000000);
  EXPECT_EQ(HashBufWordXor(bytes, 2, 0x7FFFFFFF), 0x02010000);
  EXPECT_EQ(HashBufWordXor(bytes, 3, 0x7FFFFFFF), 0x03020100);
  const quint32 full = 0x04030201u ^ 0x30201000u;
  // With seven bytes, the full word 0x04030201 is XORed with the tail 10 20 30 placed as
  // 0x30201000, then taken modulo. A zero or negative modulus gives 0.
  EXPECT_EQ(HashBufWordXor(bytes, 7, 0x7FFFFFFF), int(full % 0x7FFFFFFFu));
  EXPECT_EQ(HashBufWordXor(bytes, 7, 1000), int(full % 1000u));
  EXPECT_EQ(HashBufWordXor(bytes, 7, 0), 0);
  EXPECT_EQ(HashBufWordXor(bytes, 7, -5), 0);
  // Unsigned: a word with the top bit set does not give a negative result.
  const uchar high[] = {0xFF, 0xFF, 0xFF, 0xFF};
  // 0xFFFFFFFF % 10 = 5.
  EXPECT_EQ(HashBufWordXor(high, 4, 10), int(0xFFFFFFFFu % 10));
}

TEST(IntMath, HashValueModFoldsTheLowWord) {
  EXPECT_EQ(HashValueMod(0x12345678, 1), 0);
  EXPECT_EQ(HashValueMod(0x12345678, 0), 0);
  // b0=78 b1=56 b2=34 b3=12: b0 = 78^56^34 = 1A, b2 = 34^12 = 26, b3 = 12^1A = 08.
  EXPECT_EQ(HashValueMod(0x12345678, 0x7FFFFFFF), 0x0826561A);
  EXPECT_EQ(HashValueMod(0xABCD000012345678ull, 0x7FFFFFFF), 0x0826561A);  // high bits unused
  // Here b0 = 00^00^00 = 00, b2 = 00^FF = FF and b3 = FF^00 = FF, so the word is 0xFFFF0000 before
  // the modulo.
  EXPECT_EQ(HashValueMod(0xFF000000, 7), int(0xFFFF0000u % 7));
}

}  // namespace
