// Tests of HandOutIndex: the steps against the stretches built as lists and taken in turn,
// every index once, and list order where there is one stretch to take.

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "batch/HandOutOrder.h"

namespace {

std::vector<int> HandOut(int ACount, int AStretches) {
  std::vector<int> order;
  for (int step = 0; step < ACount; ++step) order.push_back(HandOutIndex(step, ACount, AStretches));
  return order;
}

// The stretches as lists of indexes, the first ACount mod AStretches one longer.
std::vector<std::vector<int>> Stretches(int ACount, int AStretches) {
  std::vector<std::vector<int>> stretches(AStretches);
  int next = 0;
  for (int s = 0; s < AStretches; ++s) {
    const int length = ACount / AStretches + (s < ACount % AStretches ? 1 : 0);
    for (int i = 0; i < length; ++i) stretches[s].push_back(next++);
  }
  return stretches;
}

// The order the long way: one entry of each stretch in turn, passing over the used-up ones.
std::vector<int> TakenInTurn(const std::vector<std::vector<int>>& AStretches, int ACount) {
  std::vector<int> order;
  for (size_t round = 0; order.size() < size_t(ACount); ++round)
    for (const std::vector<int>& stretch : AStretches)
      if (round < stretch.size()) order.push_back(stretch[round]);
  return order;
}

TEST(HandOutOrderTest, TakesOneEntryOfEachStretchInTurn) {
  EXPECT_EQ(HandOut(10, 3), (std::vector<int>{0, 4, 7, 1, 5, 8, 2, 6, 9, 3}));
  EXPECT_EQ(HandOut(7, 2), (std::vector<int>{0, 4, 1, 5, 2, 6, 3}));
  EXPECT_EQ(HandOut(9, 3), (std::vector<int>{0, 3, 6, 1, 4, 7, 2, 5, 8}));
}

TEST(HandOutOrderTest, HandsOutEveryIndexOnceWithConsecutiveStepsInOtherStretches) {
  const struct {
    int Count, Stretches;
  } rows[] = {{0, 1},  {0, 8},   {1, 8},   {2, 2},     {7, 8},      {8, 8},      {9, 8},
              {17, 4}, {100, 7}, {101, 8}, {10101, 8}, {10101, 81}, {1000003, 8}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.Count << " entries, " << row.Stretches << " stretches");
    const std::vector<std::vector<int>> stretches = Stretches(row.Count, row.Stretches);
    const std::vector<int> order = HandOut(row.Count, row.Stretches);
    ASSERT_EQ(order, TakenInTurn(stretches, row.Count));

    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> every(row.Count);
    std::iota(every.begin(), every.end(), 0);
    EXPECT_EQ(sorted, every);

    std::vector<int> stretchOf(row.Count);
    for (size_t s = 0; s < stretches.size(); ++s)
      for (int index : stretches[s]) stretchOf[index] = int(s);
    for (size_t step = 1; step < order.size(); ++step)
      ASSERT_NE(stretchOf[order[step - 1]], stretchOf[order[step]]) << "step " << step;
  }
}

TEST(HandOutOrderTest, OneStretchOrFewerEntriesThanStretchesIsListOrder) {
  const struct { int Count, Stretches; } rows[] = {{12, 1}, {12, 0}, {12, -3}, {5, 8}, {1, 1}};
  for (const auto& row : rows) {
    std::vector<int> listOrder(row.Count);
    std::iota(listOrder.begin(), listOrder.end(), 0);
    EXPECT_EQ(HandOut(row.Count, row.Stretches), listOrder)
        << row.Count << " entries, " << row.Stretches << " stretches";
  }
}

}  // namespace
