// Tests of TkqListVirtual: growth steps, sorted adds under each duplicates policy, bisection,
// counts, inserts and sorting, on records told apart by a tag.

#include <gtest/gtest.h>

#include <QList>
#include <algorithm>
#include <array>
#include <numeric>
#include <random>

#include "foundation/Errors.h"
#include "foundation/ListVirtual.h"
#include "foundation/PointerList.h"

namespace {

// key orders the records; tag only tells equal keys apart.
struct KeyedRecord {
  int key;
  int tag;
};

// Records ordered by key alone, so that equal keys can be told apart by their tag.
class KeyedRecords : public TkqListVirtual {
 public:
  // Each record is held as sizeof(KeyedRecord) bytes. Add passes the address of a local, and the
  // keys read back later show the list keeps its own bytes.
  KeyedRecords() : TkqListVirtual(sizeof(KeyedRecord)) {}
  ~KeyedRecords() override { Clear(); }
  int Add(int AKey, int ATag = 0) {
    const KeyedRecord record{AKey, ATag};
    return TkqListVirtual::Add(&record);
  }
  // Get gives the record's place in the list's block, so the reference points into the list
  // itself.
  const KeyedRecord& At(int AIndex) const { return *static_cast<const KeyedRecord*>(Get(AIndex)); }
  QList<int> Keys() const {
    QList<int> keys;
    for (int i = 0; i < Count(); ++i) keys << At(i).key;
    return keys;
  }
  // The probe carries only the key, since Compare_Item ignores the tag. On a miss the index is the
  // insertion point.
  bool Find(int AKey, int& AIndex) const {
    const KeyedRecord record{AKey, 0};
    return Find_Item(&record, AIndex);
  }
  // Notes which index each delete reached, in order, so tests can check what SetCount removes.
  void Delete(int AIndex) override {
    deleted << AIndex;
    TkqListVirtual::Delete(AIndex);
  }
  QList<int> deleted;

 protected:
  // The result is negative, zero or positive as the record's key is below, equal to or above the
  // other's; records equal in key compare equal whatever their tags.
  int Compare_Item(const void* AItem, const void* ACompare) const override {
    return static_cast<const KeyedRecord*>(AItem)->key -
           static_cast<const KeyedRecord*>(ACompare)->key;
  }
};

template <class List, class AddOne>
QList<int> CapacitiesWhileAdding(List& AList, const AddOne& AAddOne) {
  QList<int> capacities;
  for (int i = 0; i < 1000; ++i) {
    AAddOne(AList, i);
    if (capacities.isEmpty() || capacities.last() != AList.Capacity())
      capacities << AList.Capacity();
  }
  return capacities;
}

// Each step follows from the one before: +4 up to 12, +16 up to 76, then a quarter of the
// capacity, as in 76 + 19 = 95 and 868 + 217 = 1085.
const QList<int> kCapacitySteps = {4,   8,   12,  28,  44,  60,  76,  95,  118, 147,
                                   183, 228, 285, 356, 445, 556, 695, 868, 1085};

}  // namespace

TEST(TkqListVirtual, GrowsInTheListSteps) {
  // The record list and the pointer list grow the same way; targets gives 1000 distinct addresses
  // to add.
  KeyedRecords records;
  EXPECT_EQ(CapacitiesWhileAdding(records, [](KeyedRecords& l, int i) { l.Add(i); }),
            kCapacitySteps);
  TkqList list;
  std::array<char, 1000> targets{};
  EXPECT_EQ(CapacitiesWhileAdding(list, [&](TkqList& l, int i) { l.Add(&targets[i]); }),
            kCapacitySteps);
}

TEST(TkqListVirtual, SortedAddFollowsTheDuplicatesPolicy) {
  for (const TDuplicates policy : {dupIgnore, dupAccept, dupError}) {
    KeyedRecords records;
    records.SetSorted(true);
    records.SetDuplicates(policy);
    // 30 goes to 0, 10 goes before it to 0, and 20 goes between them to 1; the policies differ
    // only on the second 20.
    EXPECT_EQ(records.Add(30, 1), 0);
    EXPECT_EQ(records.Add(10, 1), 0);
    EXPECT_EQ(records.Add(20, 1), 1);
    // dupError raises and leaves the list as it was; dupIgnore returns the existing record's index
    // and keeps its tag 1.
    if (policy == dupError) {
      EXPECT_THROW(records.Add(20, 2), EkqParamOutOfValidRangeError);
      EXPECT_EQ(records.Keys(), (QList<int>{10, 20, 30}));
    } else if (policy == dupIgnore) {
      EXPECT_EQ(records.Add(20, 2), 1);
      EXPECT_EQ(records.Keys(), (QList<int>{10, 20, 30}));
      EXPECT_EQ(records.At(1).tag, 1);
    } else {
      EXPECT_EQ(records.Add(20, 2), 1);  // before the equal record found
      EXPECT_EQ(records.Keys(), (QList<int>{10, 20, 20, 30}));
      EXPECT_EQ(records.At(1).tag, 2);
    }
  }
}

TEST(TkqListVirtual, BisectionGivesTheMatchOrTheInsertionPoint) {
  KeyedRecords records;
  int index = -1;
  // An empty list finds nothing and gives 0 as the insertion point.
  EXPECT_FALSE(records.Find(5, index));
  EXPECT_EQ(index, 0);
  for (int key : {10, 20, 30}) records.Add(key);
  const struct {
    int key;
    bool found;
    int index;
  } cases[] = {{5, false, 0},  {10, true, 0}, {20, true, 1},
               {25, false, 2}, {30, true, 2}, {35, false, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(records.Find(c.key, index), c.found) << c.key;
    EXPECT_EQ(index, c.index) << c.key;
  }
  for (int i = 0; i < 6; ++i) records.Insert(1, &records.At(1));  // seven records of key 20
  // Nine records, indices 0 to 8, so the bisection's middle probe is 4.
  EXPECT_TRUE(records.Find(20, index));
  EXPECT_EQ(index, 4);  // the first probe, in the middle, matched: not the first record of 20
  const KeyedRecord key20{20, 0};
  const KeyedRecord key25{25, 0};
  EXPECT_EQ(records.SmartSearch_Item(&key20), 1);  // unsorted: the first equal record
  records.SetSorted(true);
  EXPECT_EQ(records.SmartSearch_Item(&key20), index);  // sorted: the probe that matched
  EXPECT_EQ(records.SmartSearch_Item(&key25), -1);
}

TEST(TkqListVirtual, CountZeroFillsNewRecordsAndDeletesFromTheEnd) {
  KeyedRecords records;
  for (int key : {1, 2, 3, 4, 5}) records.Add(key, key);
  records.SetCount(3);
  EXPECT_EQ(records.deleted, (QList<int>{4, 3}));
  records.SetCount(5);  // the block still holds the old records 3 and 4
  EXPECT_EQ(records.Keys(), (QList<int>{1, 2, 3, 0, 0}));
  EXPECT_EQ(records.At(4).tag, 0);
  records.deleted.clear();
  records.SetCount(2);
  // Going down to 2 also deletes the two zero-filled records, again from the end.
  EXPECT_EQ(records.deleted, (QList<int>{4, 3, 2}));
  records.Clear();
  EXPECT_EQ(records.Count(), 0);
  // Clear also gives back the block, leaving a capacity of 0.
  EXPECT_EQ(records.Capacity(), 0);
}

TEST(TkqListVirtual, InsertTakesAValueFromInsideTheBlock) {
  KeyedRecords records;
  for (int key : {1, 2, 3, 4}) records.Add(key);
  ASSERT_EQ(records.Capacity(), records.Count());  // the insert has to grow the block
  // The value points into the block that the insert has to replace; the expected keys show the
  // record with key 4 was taken before it moved.
  records.Insert(0, &records.At(3));
  EXPECT_EQ(records.Keys(), (QList<int>{4, 1, 2, 3, 4}));
  // GetIdxByValPtr turns a pointer into the block back into its index.
  EXPECT_EQ(records.GetIdxByValPtr(&records.At(3)), 3);
}

TEST(TkqListVirtual, SortingOrdersByTheComparer) {
  // A fixed seed gives the same 300 keys each run; with keys below 50, many repeat.
  std::mt19937 random(7);
  std::vector<int> keys(300);
  for (int& key : keys) key = int(random() % 50);
  KeyedRecords records;
  for (int key : keys) records.Add(key);
  // Switching to sorted orders the records already held. Only keys are compared, so the order of
  // equal ones is not checked.
  records.SetSorted(true);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(records.Keys(), QList<int>(keys.begin(), keys.end()));
}
