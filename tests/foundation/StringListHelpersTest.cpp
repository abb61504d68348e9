// Tests of the string list helpers (lookup, inserts, removing duplicates, empty entries and
// ranges, freeing objects) and of TkqMultiStringLists.

#include <gtest/gtest.h>

#include <limits>

#include "foundation/StringListHelpers.h"
#include "foundation/StringPrimitives.h"

namespace {

// As the first bound, kWhole means from the first item, and as the second it means up to the last.
// Bounds are 0-based and inclusive.
constexpr int kWhole = std::numeric_limits<int>::min();

// Counts its own destructions.
class Tracked : public TObject {
 public:
  // The counter is owned by the test and must outlive this object, since the destructor increments
  // it so the test can count frees.
  explicit Tracked(int* ADestroyed) : destroyed_(ADestroyed) {}
  ~Tracked() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

QStringList Items(const TStringList& AList) {
  return AList.ToQStringList();
}

// Returns an owned list, so the tests can also call the StrListDeleteRange overload that takes the
// pointer itself.
std::unique_ptr<TStringList> ListOf(const QStringList& AItems) {
  auto list = std::make_unique<TStringList>();
  list->AddStrings(AItems);
  return list;
}

// Matching follows the list's CaseSensitive setting and is case-insensitive by default. After
// sorting, the index refers to the sorted order.
TEST(StringListHelpers, IndexOfFastSortedAndUnsorted) {
  TStringList list;
  EXPECT_EQ(StrListIndexOfFast(list, QStringLiteral("a")), -1);
  list.AddStrings(QStringList{"pear", "Apple", "fig"});
  EXPECT_EQ(StrListIndexOfFast(list, QStringLiteral("apple")), 1);  // not case-sensitive
  EXPECT_EQ(StrListIndexOfFast(list, QStringLiteral("kiwi")), -1);
  list.SetCaseSensitive(true);
  EXPECT_EQ(StrListIndexOfFast(list, QStringLiteral("apple")), -1);
  list.SetCaseSensitive(false);
  list.SetSorted(true);
  EXPECT_EQ(Items(list), (QStringList{"Apple", "fig", "pear"}));
  EXPECT_EQ(StrListIndexOfFast(list, QStringLiteral("PEAR")), 2);
  EXPECT_EQ(StrListIndexOfFast(list, QStringLiteral("grape")), -1);
}

// Inserting at index 1 keeps the list sorted and attaches the object, and the owning list frees
// that object on Clear.
TEST(StringListHelpers, InsertItemAlsoIntoASortedList) {
  TStringList list;
  list.AddStrings(QStringList{"a", "c"});
  list.SetSorted(true);
  int destroyed = 0;
  list.SetOwnsObjects(true);
  StrListInsertItem(list, 1, QStringLiteral("b"), new Tracked(&destroyed));
  EXPECT_EQ(Items(list), (QStringList{"a", "b", "c"}));
  EXPECT_TRUE(list.Sorted());
  EXPECT_EQ(StrListIndexOfFast(list, QStringLiteral("b")), 1);
  EXPECT_NE(list.Objects(1), nullptr);
  list.Clear();
  EXPECT_EQ(destroyed, 1);
}

// The first spelling of each case-insensitive group stays. In Unicode mode "Ä" and "ä" are also
// duplicates.
TEST(StringListHelpers, RemoveDupsCIKeepsFirstOccurrences) {
  auto list = ListOf({"A", "b", "a", "B", "\u00C4", "\u00E4", "c"});
  StrListRemoveDupsCI(*list);
  EXPECT_EQ(Items(*list), (QStringList{"A", "b", "\u00C4", "c"}));

  XpalStrMode = strmAscii;  // ASCII folding leaves the umlauts apart
  list = ListOf({"\u00C4", "\u00E4", "X", "x"});
  StrListRemoveDupsCI(*list);
  // The mode is restored before the check, so a failure here cannot leave later tests in ASCII
  // mode.
  XpalStrMode = strmUnicode;
  EXPECT_EQ(Items(*list), (QStringList{"\u00C4", "\u00E4", "X"}));
}

// With trimming, entries of only spaces or tabs also go, but U+00A0 does not count as blank. Kept
// entries keep their spaces.
TEST(StringListHelpers, RemoveEmptyWithAndWithoutTrimTest) {
  const QStringList items{"", " a ", " ", "\t", "b", "", "\u00A0"};
  auto list = ListOf(items);
  StrListRemoveEmpty(*list, false);
  EXPECT_EQ(Items(*list), (QStringList{" a ", " ", "\t", "b", "\u00A0"}));
  list = ListOf(items);
  StrListRemoveEmpty(*list, true);
  EXPECT_EQ(Items(*list), (QStringList{" a ", "b", "\u00A0"}));  // kept items untrimmed
}

TEST(StringListHelpers, DeleteRangeBoundsAndCounts) {
  auto list = ListOf({"0", "1", "2", "3", "4"});
  // Each call returns how many items it removed. (1, 2) removes "1" and "2", and a reversed range
  // such as (1, 0) removes nothing.
  EXPECT_EQ(StrListDeleteRange(*list, false, 1, 2), 2);
  EXPECT_EQ(Items(*list), (QStringList{"0", "3", "4"}));
  EXPECT_EQ(StrListDeleteRange(*list, false, kWhole, 0), 1);
  EXPECT_EQ(Items(*list), (QStringList{"3", "4"}));
  EXPECT_EQ(StrListDeleteRange(*list, false, 1, kWhole), 1);
  EXPECT_EQ(Items(*list), (QStringList{"3"}));
  EXPECT_EQ(StrListDeleteRange(*list, false, 1, 0), 0);

  list = ListOf({"a", "b", "c"});
  // With the pointer overload, the third argument decides whether the list itself is deleted and
  // the pointer nulled. This happens even when no item is removed, and a null list returns 0.
  EXPECT_EQ(StrListDeleteRange(list, false, false, kWhole, kWhole), 3);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(StrListDeleteRange(list, false, true, kWhole, kWhole), 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(StrListDeleteRange(list, false, true, kWhole, kWhole), 0);
}

TEST(StringListHelpers, DeleteRangeFreesObjectsOnlyWhenAsked) {
  int destroyed = 0;
  Tracked kept(&destroyed);
  auto list = std::make_unique<TStringList>();
  list->AddObject(QStringLiteral("a"), &kept);
  list->AddObject(QStringLiteral("b"), new Tracked(&destroyed));
  list->AddObject(QStringLiteral("c"), new Tracked(&destroyed));
  // The second argument frees the objects of removed items only. "a" is outside the range, so its
  // stack object is never deleted.
  EXPECT_EQ(StrListDeleteRange(list, true, true, 1, kWhole), 2);
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(list, nullptr);

  // A list that owns its objects frees each exactly once.
  auto owning = std::make_unique<TStringList>(true);
  owning->AddObject(QStringLiteral("x"), new Tracked(&destroyed));
  // The object is counted once, not twice, although the list owns it and freeing was requested.
  EXPECT_EQ(StrListDeleteRange(*owning, true, kWhole, kWhole), 1);
  EXPECT_EQ(destroyed, 3);
}

// The arguments are the list count and the strings per list. -1 keeps that dimension, and any
// other negative number means 0. Changing the string count affects only lists created afterwards:
// list 0 keeps 3 entries while StrCnt says 5. Shrinking keeps the first lists and their contents.
TEST(TkqMultiStringLists, SetSizesKeepsExistingLists) {
  TkqMultiStringLists lists;
  EXPECT_TRUE(lists.Lists().isEmpty());
  lists.SetSizes(2, 3);
  ASSERT_EQ(lists.Lists().size(), 2);
  for (TStringList* list : lists.Lists()) EXPECT_EQ(Items(*list), (QStringList{"", "", ""}));
  lists.Lists()[0]->Put(0, QStringLiteral("kept"));

  lists.SetSizes(-1, 5);
  EXPECT_EQ(lists.ListCnt(), 2);
  EXPECT_EQ(lists.StrCnt(), 5);
  EXPECT_EQ(lists.Lists()[0]->Count(), 3);
  EXPECT_EQ(lists.Lists()[0]->Strings(0), QStringLiteral("kept"));

  lists.SetSizes(3, -1);
  ASSERT_EQ(lists.Lists().size(), 3);
  EXPECT_EQ(lists.Lists()[2]->Count(), 5);
  EXPECT_EQ(lists.Lists()[0]->Strings(0), QStringLiteral("kept"));

  lists.SetSizes(1, -7);
  EXPECT_EQ(lists.ListCnt(), 1);
  EXPECT_EQ(lists.StrCnt(), 0);
  EXPECT_EQ(lists.Lists()[0]->Strings(0), QStringLiteral("kept"));
  lists.SetSizes(-5, -1);
  EXPECT_TRUE(lists.Lists().isEmpty());
}

// MergeLists throws away the earlier merged contents and appends every list in order, duplicates
// included. With no lists, the merged list ends empty.
TEST(TkqMultiStringLists, MergeListsConcatenatesInOrder) {
  TkqMultiStringLists lists;
  lists.SetSizes(2, 0);
  lists.Lists()[0]->AddStrings(QStringList{"a", "b"});
  lists.Lists()[1]->AddStrings(QStringList{"a", "c"});
  lists.Merged().Add(QStringLiteral("stale"));
  lists.MergeLists();
  EXPECT_EQ(Items(lists.Merged()), (QStringList{"a", "b", "a", "c"}));
  lists.SetSizes(0, -1);
  lists.MergeLists();
  EXPECT_EQ(lists.Merged().Count(), 0);
}

}  // namespace
