// Tests of TkqSharedStringsOptmizer: texts cut into shared segments, clearing and moving the
// store, and threads sharing one store.

#include <gtest/gtest.h>

#include <QSet>
#include <thread>

#include "foundation/Errors.h"
#include "foundation/SharedStrings.h"

TEST(TkqSharedStringsOptmizer, CutsTextsIntoSharedSegments) {
  TkqSharedStringsOptmizer_Core store;
  TkqDynIntegerArray first;
  store.GetAsIndices(QStringLiteral("http://a.b/c?d#e&f\\:g"), first);
  QStringList segments;
  // Passing the same index as both bounds returns the one segment at that position, so this loop
  // rebuilds the cut text piece by piece.
  for (int i = 0; i < first.size(); ++i) segments << store.GetAsStrFromIdxToIdx(first, i, i);
  EXPECT_EQ(segments, (QStringList{"http://", "a.b/", "c?", "d#", "e&", "f\\:", "g"}));
  EXPECT_EQ(store.GetAsStr(first), QStringLiteral("http://a.b/c?d#e&f\\:g"));

  TkqDynIntegerArray second(10, 99);  // old entries are reused as free slots
  store.GetAsIndices(QStringLiteral("http://x/c?"), second);
  // The call replaces what the array held rather than adding to it: ten entries of 99 go in and
  // three indices come out.
  ASSERT_EQ(second.size(), 3);
  EXPECT_EQ(second[0], first[0]);
  EXPECT_EQ(second[2], first[2]);
  // The seven segments of the first text are all different, so seven distinct indices.
  EXPECT_EQ(QSet<int>(first.begin(), first.end()).size(), 7);
  EXPECT_FALSE(first.contains(second[1]));

  EXPECT_EQ(store.GetAsStrFromIdx(first, 5), QStringLiteral("f\\:g"));
  EXPECT_EQ(store.GetAsStrToIdx(first, 1), QStringLiteral("http://a.b/"));
  // A start after the end gives empty text, and bounds beyond the array are clamped to it, so
  // -4..40 gives the whole text.
  EXPECT_EQ(store.GetAsStrFromIdxToIdx(first, 3, 2), QString());
  EXPECT_EQ(store.GetAsStrFromIdxToIdx(first, -4, 40), store.GetAsStr(first));
  TkqDynIntegerArray empty;
  store.GetAsIndices(QString(), empty);
  EXPECT_TRUE(empty.isEmpty());
  // An index the store holds no segment for raises an error instead of returning text.
  EXPECT_THROW(store.GetAsStr(TkqDynIntegerArray{8}), EkqParamOutOfValidRangeError);
}

TEST(TkqSharedStringsOptmizer, ClearAndMoveTheStorage) {
  TkqSharedStringsOptmizer_Core source;
  TkqSharedStringsOptmizer_Core dest;
  TkqDynIntegerArray indices;
  dest.GetAsIndices(QStringLiteral("old/"), indices);
  // indices is refilled here, so after this line it holds source's three indices for "a/", "b/"
  // and "c", not dest's "old/".
  source.GetAsIndices(QStringLiteral("a/b/c"), indices);
  // The move replaces dest's own segments with source's and leaves source holding none, which is
  // why source can no longer read the same indices.
  source.AssignMoveDataStorage(dest);
  EXPECT_EQ(dest.GetAsStr(indices), QStringLiteral("a/b/c"));
  EXPECT_THROW(source.GetAsStr(indices), EkqParamOutOfValidRangeError);
  TkqDynIntegerArray again;
  dest.GetAsIndices(QStringLiteral("b/a/"), again);
  // After the move dest still finds the segments it took over, so "b/a/" maps to the existing
  // indices in swapped order.
  EXPECT_EQ(again, (TkqDynIntegerArray{indices[1], indices[0]}));
  dest.Clear(false);
  EXPECT_THROW(dest.GetAsStr(indices), EkqParamOutOfValidRangeError);
  dest.GetAsIndices(QStringLiteral("z"), again);
  // Once cleared, numbering starts again at zero.
  EXPECT_EQ(again, (TkqDynIntegerArray{0}));
}

TEST(TkqSharedStringsOptmizer, ThreadsShareOneStore) {
  TkqSharedStringsOptmizer_Core store;
  QStringList texts;
  for (int i = 0; i < 60; ++i)
    texts << QStringLiteral("/home/u%1/docs/%2/file%3.txt").arg(i % 5).arg(i % 7).arg(i);
  std::vector<std::thread> threads;
  std::array<bool, 4> roundTrips{};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      bool ok = true;
      TkqDynIntegerArray indices;
      for (int round = 0; round < 20; ++round)
        for (int i = 0; i < texts.size(); ++i) {
          // Each thread steps through the texts with its own stride (t + 1) and starts one further
          // each round, so the threads add and look up the same segments in different orders at
          // the same time.
          const QString& text = texts[(i * (t + 1) + round) % texts.size()];
          store.GetAsIndices(text, indices);
          ok = ok && store.GetAsStr(indices) == text;
        }
      // Each thread writes only its own element, and the join below comes before any read.
      roundTrips[t] = ok;
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(roundTrips, (std::array<bool, 4>{true, true, true, true}));
  // Every distinct segment was stored once: "/", "home/", 5 users, "docs/", 7 folders, 60 files.
  QSet<int> seen;
  for (const QString& text : texts) {
    TkqDynIntegerArray indices;
    store.GetAsIndices(text, indices);
    seen.unite(QSet<int>(indices.begin(), indices.end()));
  }
  EXPECT_EQ(seen.size(), 1 + 1 + 5 + 1 + 7 + 60);
  // The largest of the 74 indices is 73, so the store numbered its segments without leaving gaps.
  EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), seen.size() - 1);
}
