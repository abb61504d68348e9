// Tests of the memory helpers: zeroing, strings of one character, and collecting and joining
// pointer arrays.

#include <gtest/gtest.h>

#include "foundation/MemHelpers.h"

namespace {

// The buffer holds seven bytes with its terminator. Zeroing three bytes from offset 1 must leave
// "a" and "ef" as they were, and a null pointer with a count of zero must pass without touching
// memory.
TEST(MemHelpers, MemZeroClearsExactlyTheCount) {
  char buffer[] = "abcdef";
  MemZero(buffer + 1, 3);
  EXPECT_EQ(QByteArray(buffer, 6), QByteArray("a\0\0\0ef", 6));
  MemZero(nullptr, 0);
}

// A count of zero or below gives an empty string, and a count of 3 gives three copies of a
// character outside ASCII.
TEST(MemHelpers, MemStrOfChar) {
  EXPECT_EQ(MemStrOfChar(3, u'\x00E9'), QStringLiteral("\x00E9\x00E9\x00E9"));
  EXPECT_TRUE(MemStrOfChar(0, u'x').isEmpty());
  EXPECT_TRUE(MemStrOfChar(-2, u'x').isEmpty());
}

// Collecting drops every null, while joining keeps nulls. So {&a, &b} joined with {&c, nullptr}
// still ends with the null, and joining onto an empty array gives the second array unchanged.
TEST(MemHelpers, CollectDropsNullsAndConcatKeepsOrder) {
  int a = 0, b = 0, c = 0;
  const TkqDynPointerArray collected = PtrArrCollect({&a, nullptr, &b, nullptr});
  EXPECT_EQ(collected, (TkqDynPointerArray{&a, &b}));
  EXPECT_TRUE(PtrArrCollect({nullptr}).isEmpty());
  EXPECT_EQ(PtrArrConcat(collected, {&c, nullptr}), (TkqDynPointerArray{&a, &b, &c, nullptr}));
  EXPECT_EQ(PtrArrConcat({}, collected), collected);
}

}  // namespace
