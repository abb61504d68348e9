// Tests of the integer array helpers: adding in free slots and packed sizes.

#include <gtest/gtest.h>

#include "foundation/IntArrays.h"

TEST(IntArrFreeSlots, AddFillsTheFreeTailAndGrowsByTheListStep) {
  TkqDynIntegerArray arr;
  IntArrAddInFreeSlot(arr, 7);
  EXPECT_EQ(arr, (TkqDynIntegerArray{7, -1, -1, -1}));
  IntArrAddInFreeSlot(arr, -2);
  EXPECT_EQ(arr, (TkqDynIntegerArray{7, -1, -1, -1}));
  for (int v : {0, 5, 6}) IntArrAddInFreeSlot(arr, v);
  IntArrAddInFreeSlot(arr, 9);  // full: 4 more entries
  EXPECT_EQ(arr, (TkqDynIntegerArray{7, 0, 5, 6, 9, -1, -1, -1}));
  arr = {1, -1, 2, -1, -1};  // a free entry before a used one stays free
  IntArrAddInFreeSlot(arr, 3);
  EXPECT_EQ(arr, (TkqDynIntegerArray{1, -1, 2, 3, -1}));
  IntArrTrimFree(arr);
  EXPECT_EQ(arr, (TkqDynIntegerArray{1, -1, 2, 3}));
  TkqDynIntegerArray twelve(12, 1);
  IntArrAddInFreeSlot(twelve, 2);
  EXPECT_EQ(twelve.size(), 28);
  EXPECT_EQ(twelve[12], 2);
  EXPECT_EQ(twelve[27], -1);
}

TEST(IntArrFreeSlots, PackedArrSize) {
  const quint8 block[] = {3, 200, 0};
  EXPECT_EQ(PackedArrSize(block), 602);
  const quint8 empty[] = {0, 16};
  EXPECT_EQ(PackedArrSize(empty), 2);
}
