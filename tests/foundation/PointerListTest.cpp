// Tests of TkqList: sorted adds of distinct pointers, edits, sorts, the string and cardinal
// lists and insertion sort of a range.

#include <gtest/gtest.h>

#include <QList>
#include <algorithm>
#include <array>
#include <numeric>
#include <random>

#include "foundation/Errors.h"
#include "foundation/PointerList.h"

namespace {

// Tests a list of untyped pointers that keeps them in insertion order, or, once sorting is on, in
// address order or in an order a subclass defines through three compare hooks. EntryList supplies
// those hooks for Entry records, so that the string and cardinal search families and the protected
// insertion sort can be tried. Sorted adds are checked under each duplicate mode.
struct Entry {
  QString name;
  quint32 id;
};

// Pointers to entries, ordered by id; names follow the same order in the fixtures below.
class EntryList : public TkqList {
 public:
  using TkqList::InsertionSort_Internal;

 protected:
  // Comparing two entries comes down to comparing the first with the second's id, so sorting this
  // list orders it by id.
  int Compare_Item(const void* AItem, const void* ACompare) const override {
    return Compare_Car(AItem, static_cast<const Entry*>(ACompare)->id);
  }
  int Compare_Str(const void* AItem, const QString& ACompare) const override {
    return static_cast<const Entry*>(AItem)->name.compare(ACompare);
  }
  int Compare_Car(const void* AItem, quint32 ACompare) const override {
    const quint32 id = static_cast<const Entry*>(AItem)->id;
    // Chooses -1, 0 or 1 rather than subtracting, because a difference of two quint32 ids wraps:
    // 10 - 20 would come out as a large positive value.
    return id < ACompare ? -1 : id > ACompare ? 1 : 0;
  }
};

}  // namespace

TEST(TkqList, SortedAddKeepsDistinctPointersInAddressOrder) {
  std::array<char, 4> targets{};
  TkqList list;
  list.SetSorted(true);
  // targets[2] goes in first at 0. targets[0] has the lower address, so it also lands at 0 and
  // pushes targets[2] to 1.
  EXPECT_EQ(list.Add(&targets[2]), 0);
  EXPECT_EQ(list.Add(&targets[0]), 0);
  EXPECT_EQ(list.Add(&targets[2]), 1);  // dupIgnore: the same index again
  EXPECT_EQ(list.Count(), 2);
  list.SetDuplicates(dupError);
  // Under dupError the duplicate throws, and the count stays at 2.
  EXPECT_THROW(list.Add(&targets[0]), EkqParamOutOfValidRangeError);
  EXPECT_EQ(list.Count(), 2);
  list.SetDuplicates(dupAccept);
  // Under dupAccept the second copy goes in at index 0, ahead of the equal one already held.
  EXPECT_EQ(list.Add(&targets[0]), 0);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(0), &targets[0]);
  EXPECT_EQ(list.Items(1), &targets[0]);
  EXPECT_EQ(list.Items(2), &targets[2]);
  int index = -1;
  // A failed find still reports where the item would go. targets[3] lies above all three held
  // addresses, so the index is 3, the count.
  EXPECT_FALSE(list.Find_Item(&targets[3], index));
  EXPECT_EQ(index, 3);
}

TEST(TkqList, EditsAndSorts) {
  std::array<char, 200> targets{};
  std::vector<void*> pointers;
  for (char& c : targets) pointers.push_back(&c);
  // The fixed seed makes the shuffled, unsorted order the same on every run.
  std::shuffle(pointers.begin(), pointers.end(), std::mt19937(3));
  TkqList list;
  for (void* p : pointers) list.Add(p);
  list.Delete(0);
  list.Insert(0, &targets[5]);
  list.Replace(1, &targets[6]);
  EXPECT_EQ(list.Items(0), &targets[5]);
  EXPECT_EQ(list.Items(1), &targets[6]);
  EXPECT_EQ(list.IndexOf_Item(&targets[6]), 1);
  // Turning sorting on reorders the items already held. targets[5] and targets[6] may now be held
  // twice, so equal neighbours are allowed. std::less gives a total order even for unrelated
  // pointers.
  list.SetSorted(true);
  for (int i = 1; i < list.Count(); ++i)
    EXPECT_TRUE(std::less<void*>()(list.Items(i - 1), list.Items(i)) ||
                list.Items(i - 1) == list.Items(i));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  // Clear releases the storage as well, so the capacity also drops to 0.
  EXPECT_EQ(list.Capacity(), 0);
}

TEST(TkqList, StringAndCardinalFamilies) {
  // delta (id 40) comes before gamma (id 30) here, so sorting by id has something to reorder.
  const Entry entries[] = {{"alpha", 10}, {"beta", 20}, {"delta", 40}, {"gamma", 30}};
  EntryList list;
  for (const Entry& e : entries) list.Add(const_cast<Entry*>(&e));
  // Unsorted: linear searches.
  EXPECT_EQ(list.SmartSearch_Str(QStringLiteral("delta")), 2);
  // While the list is unsorted, id 30 is found by a scan at its insertion position, 3.
  EXPECT_EQ(list.SmartSearch_Car(30), 3);
  EXPECT_EQ(list.IndexOf_Str(QStringLiteral("omega")), -1);
  // Sorted by id, which is also the order of the names.
  list.SetSorted(true);
  int index = -1;
  EXPECT_TRUE(list.Find_Str(QStringLiteral("gamma"), index));
  EXPECT_EQ(index, 2);
  // A miss leaves index at the insertion point the binary search ends on: "charlie" falls after
  // "beta" at 1, so 2.
  EXPECT_FALSE(list.Find_Str(QStringLiteral("charlie"), index));
  EXPECT_EQ(index, 2);
  // After the sort the ids run 10, 20, 30, 40, so id 40 sits at 3.
  EXPECT_TRUE(list.Find_Car(40, index));
  EXPECT_EQ(index, 3);
  // Unlike Find_Car, a SmartSearch miss gives -1 rather than an insertion point: 25 lies between
  // 20 and 30.
  EXPECT_EQ(list.SmartSearch_Car(25), -1);
  EXPECT_EQ(list.SmartSearch_Str(QStringLiteral("beta")), 1);
  EXPECT_EQ(list.ExportContentToStr(), QString());
}

TEST(TkqList, InsertionSortSortsARange) {
  const quint32 ids[] = {9, 8, 7, 6, 5, 4, 3, 2};
  std::vector<Entry> entries;
  for (quint32 id : ids) entries.push_back({QString(), id});
  EntryList list;
  for (Entry& e : entries) list.Add(&e);
  // Both ends are inclusive. Positions 2 to 6 hold 7, 6, 5, 4, 3 and become 3 to 7, while 9, 8
  // before them and 2 after them stay put.
  list.InsertionSort_Internal(2, 6);
  QList<quint32> order;
  for (int i = 0; i < list.Count(); ++i) order << static_cast<Entry*>(list.Items(i))->id;
  EXPECT_EQ(order, (QList<quint32>{9, 8, 3, 4, 5, 6, 7, 2}));
}
