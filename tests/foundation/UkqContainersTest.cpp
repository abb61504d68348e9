/*
 * Tests the container library: TkqListVirtual of fixed-size records copied into its block, TkqList
 * of pointers, TkqCollection of named items, the free-slot helpers for integer arrays, and the
 * shared-string store that cuts texts into reused segments. The test subclasses supply the
 * comparers that searching and sorting go through. KeyedRecords compares by key only, so a tag
 * tells equal records apart, and EntryList compares Entry pointers by id, name or a number.
 * Capacities, insertion points and segment indices are checked against exact numbers, so the
 * growth steps, the bisection probe order and the index numbering are all pinned down.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <thread>

#include "foundation/Errors.h"
#include "foundation/UkqContainers.h"

namespace {

struct KeyedRecord {
  int key;
  int tag;
};

// Records ordered by key alone, so that equal keys can be told apart by their tag.
class KeyedRecords : public TkqListVirtual {
 public:
  KeyedRecords() : TkqListVirtual(sizeof(KeyedRecord)) {}
  ~KeyedRecords() override { Clear(); }
  // Copies the record from the stack into the list, so the local may go away. The result is the
  // index it landed at, which in a sorted list is its insertion point.
  int Add(int AKey, int ATag = 0) {
    const KeyedRecord record{AKey, ATag};
    return TkqListVirtual::Add(&record);
  }
  const KeyedRecord& At(int AIndex) const { return *static_cast<const KeyedRecord*>(Get(AIndex)); }
  QList<int> Keys() const {
    QList<int> keys;
    for (int i = 0; i < Count(); ++i) keys << At(i).key;
    return keys;
  }
  // Only the key of the probe record matters to Compare_Item. AIndex gets the match, or the
  // insertion point when nothing matches.
  bool Find(int AKey, int& AIndex) const {
    const KeyedRecord record{AKey, 0};
    return Find_Item(&record, AIndex);
  }
  // Logs each index deleted, so tests can see the order in which SetCount removes records.
  void Delete(int AIndex) override {
    deleted << AIndex;
    TkqListVirtual::Delete(AIndex);
  }
  QList<int> deleted;

 protected:
  // Returns the difference of the keys, so the sign gives the order and the tag plays no part. For
  // example, 20 against 30 gives -10.
  int Compare_Item(const void* AItem, const void* ACompare) const override {
    return static_cast<const KeyedRecord*>(AItem)->key -
           static_cast<const KeyedRecord*>(ACompare)->key;
  }
};

struct Entry {
  QString name;
  quint32 id;
};

// Pointers to entries, ordered by id; names follow the same order in the fixtures below.
class EntryList : public TkqList {
 public:
  using TkqList::InsertionSort_Internal;

 protected:
  // Item comparison goes through Compare_Car with the other entry's id, so sorting and searching
  // by id agree. Compare_Str compares names only.
  int Compare_Item(const void* AItem, const void* ACompare) const override {
    return Compare_Car(AItem, static_cast<const Entry*>(ACompare)->id);
  }
  int Compare_Str(const void* AItem, const QString& ACompare) const override {
    return static_cast<const Entry*>(AItem)->name.compare(ACompare);
  }
  int Compare_Car(const void* AItem, quint32 ACompare) const override {
    const quint32 id = static_cast<const Entry*>(AItem)->id;
    return id < ACompare ? -1 : id > ACompare ? 1 : 0;
  }
};

// Adds 1000 items and notes the capacity each time it changes, giving the list of growth steps.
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

// The capacity goes from 4 to 8 and 12 by fours, then by 16 up to 76, then by a quarter of the
// current capacity, rounded down. For example, 76 + 19 = 95 and 95 + 23 = 118.
const QList<int> kCapacitySteps = {4,   8,   12,  28,  44,  60,  76,  95,  118, 147,
                                   183, 228, 285, 356, 445, 556, 695, 868, 1085};

}  // namespace

// The record list and the pointer list must both pass through the same steps, each starting empty.
TEST(TkqListVirtual, GrowsInTheListSteps) {
  KeyedRecords records;
  EXPECT_EQ(CapacitiesWhileAdding(records, [](KeyedRecords& l, int i) { l.Add(i); }),
            kCapacitySteps);
  TkqList list;
  std::array<char, 1000> targets{};
  EXPECT_EQ(CapacitiesWhileAdding(list, [&](TkqList& l, int i) { l.Add(&targets[i]); }),
            kCapacitySteps);
}

// Adding 30, 10 and 20 to a sorted list puts 10 at 0, before 30, and 20 at 1, between them. A
// second 20, tagged 2, then shows each policy. dupError throws and adds nothing. dupIgnore returns
// the index of the 20 already there and keeps tag 1. dupAccept inserts the new 20 at index 1,
// ahead of the old one.
TEST(TkqListVirtual, SortedAddFollowsTheDuplicatesPolicy) {
  for (const TDuplicates policy : {dupIgnore, dupAccept, dupError}) {
    KeyedRecords records;
    records.SetSorted(true);
    records.SetDuplicates(policy);
    EXPECT_EQ(records.Add(30, 1), 0);
    EXPECT_EQ(records.Add(10, 1), 0);
    EXPECT_EQ(records.Add(20, 1), 1);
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
  // On an empty list, Find fails and gives 0 as the insertion point.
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
  // Inserting a pointer into the list's own block six times yields keys 10, seven 20s and 30.
  for (int i = 0; i < 6; ++i) records.Insert(1, &records.At(1));  // seven records of key 20
  // With nine records, the first probe is the middle one, index 4, which already holds a 20.
  EXPECT_TRUE(records.Find(20, index));
  EXPECT_EQ(index, 4);  // the first probe, in the middle, matched: not the first record of 20
  const KeyedRecord key20{20, 0};
  const KeyedRecord key25{25, 0};
  EXPECT_EQ(records.SmartSearch_Item(&key20), 1);  // unsorted: the first equal record
  records.SetSorted(true);
  EXPECT_EQ(records.SmartSearch_Item(&key20), index);  // sorted: the probe that matched
  EXPECT_EQ(records.SmartSearch_Item(&key25), -1);
}

// Shrinking from five to three deletes from the end, index 4 and then 3. Growing back to five
// zero-fills the two new records, so both key and tag read 0. Shrinking again from five to two
// deletes 4, 3 and 2.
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
  EXPECT_EQ(records.deleted, (QList<int>{4, 3, 2}));
  records.Clear();
  EXPECT_EQ(records.Count(), 0);
  EXPECT_EQ(records.Capacity(), 0);
}

// The list is full, so Insert has to grow the block while the value passed points into the old
// block. The key 4 showing up at index 0 proves the value was read in time.
TEST(TkqListVirtual, InsertTakesAValueFromInsideTheBlock) {
  KeyedRecords records;
  for (int key : {1, 2, 3, 4}) records.Add(key);
  ASSERT_EQ(records.Capacity(), records.Count());  // the insert has to grow the block
  records.Insert(0, &records.At(3));
  EXPECT_EQ(records.Keys(), (QList<int>{4, 1, 2, 3, 4}));
  // GetIdxByValPtr turns a pointer into the block back into an index. After the shift, the record
  // at 3 is found at 3.
  EXPECT_EQ(records.GetIdxByValPtr(&records.At(3)), 3);
}

// 300 keys drawn from 0 to 49 give many duplicates. Turning Sorted on sorts the records already
// there into the same key order as std::sort.
TEST(TkqListVirtual, SortingOrdersByTheComparer) {
  std::mt19937 random(7);
  std::vector<int> keys(300);
  for (int& key : keys) key = int(random() % 50);
  KeyedRecords records;
  for (int key : keys) records.Add(key);
  records.SetSorted(true);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(records.Keys(), QList<int>(keys.begin(), keys.end()));
}

// Pointers into one array compare by address, so targets[0] goes before targets[2].
TEST(TkqList, SortedAddKeepsDistinctPointersInAddressOrder) {
  std::array<char, 4> targets{};
  TkqList list;
  list.SetSorted(true);
  EXPECT_EQ(list.Add(&targets[2]), 0);
  EXPECT_EQ(list.Add(&targets[0]), 0);
  EXPECT_EQ(list.Add(&targets[2]), 1);  // dupIgnore: the same index again
  EXPECT_EQ(list.Count(), 2);
  list.SetDuplicates(dupError);
  EXPECT_THROW(list.Add(&targets[0]), EkqParamOutOfValidRangeError);
  EXPECT_EQ(list.Count(), 2);
  list.SetDuplicates(dupAccept);
  EXPECT_EQ(list.Add(&targets[0]), 0);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(0), &targets[0]);
  EXPECT_EQ(list.Items(1), &targets[0]);
  EXPECT_EQ(list.Items(2), &targets[2]);
  int index = -1;
  EXPECT_FALSE(list.Find_Item(&targets[3], index));
  // targets[3] lies above every item, so its insertion point is the end, 3.
  EXPECT_EQ(index, 3);
}

// 200 shuffled pointers are loaded and edited. After Sorted is set, no item may be greater than
// the next under std::less, which gives a total order on pointers.
TEST(TkqList, EditsAndSorts) {
  std::array<char, 200> targets{};
  std::vector<void*> pointers;
  for (char& c : targets) pointers.push_back(&c);
  std::shuffle(pointers.begin(), pointers.end(), std::mt19937(3));
  TkqList list;
  for (void* p : pointers) list.Add(p);
  list.Delete(0);
  list.Insert(0, &targets[5]);
  list.Replace(1, &targets[6]);
  EXPECT_EQ(list.Items(0), &targets[5]);
  EXPECT_EQ(list.Items(1), &targets[6]);
  EXPECT_EQ(list.IndexOf_Item(&targets[6]), 1);
  list.SetSorted(true);
  for (int i = 1; i < list.Count(); ++i)
    EXPECT_TRUE(std::less<void*>()(list.Items(i - 1), list.Items(i)) ||
                list.Items(i - 1) == list.Items(i));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
}

TEST(TkqList, StringAndCardinalFamilies) {
  const Entry entries[] = {{"alpha", 10}, {"beta", 20}, {"delta", 40}, {"gamma", 30}};
  EntryList list;
  for (const Entry& e : entries) list.Add(const_cast<Entry*>(&e));
  // Unsorted: linear searches.
  EXPECT_EQ(list.SmartSearch_Str(QStringLiteral("delta")), 2);
  EXPECT_EQ(list.SmartSearch_Car(30), 3);
  EXPECT_EQ(list.IndexOf_Str(QStringLiteral("omega")), -1);
  // Sorted by id, which is also the order of the names.
  list.SetSorted(true);
  int index = -1;
  EXPECT_TRUE(list.Find_Str(QStringLiteral("gamma"), index));
  EXPECT_EQ(index, 2);
  // The bisection settles on index 2, the place gamma holds in id order.
  EXPECT_FALSE(list.Find_Str(QStringLiteral("charlie"), index));
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(list.Find_Car(40, index));
  EXPECT_EQ(index, 3);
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
  // Both ends of the range count, so indices 2 to 6, holding ids 7 down to 3, become 3 to 7, while
  // 9, 8 and 2 outside the range stay put.
  list.InsertionSort_Internal(2, 6);
  QList<quint32> order;
  for (int i = 0; i < list.Count(); ++i) order << static_cast<Entry*>(list.Items(i))->id;
  EXPECT_EQ(order, (QList<quint32>{9, 8, 3, 4, 5, 6, 7, 2}));
}

namespace {

class NamedItems : public TkqCollection {
 public:
  // The factory makes each new item a TkqCollectionItemEx, which is why Add and NameIDs can
  // static_cast.
  NamedItems() : TkqCollection([](TCollection* c) { return new TkqCollectionItemEx(c); }) {}
  TkqCollectionItemEx* Add(const QString& ANameID) {
    auto* item = static_cast<TkqCollectionItemEx*>(TkqCollection::Add());
    item->SetNameID(ANameID);
    return item;
  }
  QStringList NameIDs() const {
    QStringList names;
    for (int i = 0; i < Count(); ++i)
      names << static_cast<TkqCollectionItemEx*>(Items(i))->NameID();
    return names;
  }
  // Sets an item to the index it already has, to show that a move to the same place sends no
  // update.
  void Touch(int AIndex) { Items(AIndex)->SetIndex(AIndex); }
};

}  // namespace

// Lookup trims the ends and ignores case, ü against Ü included, but inner blanks count, so
// müllerid does not match. Of two matches, the item added first is returned, and an empty name
// finds nothing.
TEST(TkqCollection, GetItemByNameIDIgnoresBlanksAndCase) {
  NamedItems items;
  items.Add(QStringLiteral("first"));
  TkqCollectionItemEx* second = items.Add(QStringLiteral("  m\u00FCller id\t"));
  items.Add(QStringLiteral("M\u00FCller ID"));  // the first match wins
  EXPECT_EQ(items.GetItemByNameID(QStringLiteral(" M\u00DCLLER Id ")), second);
  EXPECT_EQ(items.GetItemByNameID(QStringLiteral("FIRST")), items.Items(0));
  EXPECT_EQ(items.GetItemByNameID(QStringLiteral("m\u00FCllerid")), nullptr);
  EXPECT_EQ(items.GetItemByNameID(QString()), nullptr);
}

// Swapping first and last, in either order, exchanges them. Equal indices, or an index out of
// range such as 5 or -1, leave the order as it was.
TEST(TkqCollection, SwapItemsIdx) {
  const struct {
    int a, b;
    QStringList result;
  } cases[] = {
      {0, 2, {"C", "B", "A"}}, {2, 0, {"C", "B", "A"}}, {0, 1, {"B", "A", "C"}},
      {1, 1, {"A", "B", "C"}}, {1, 5, {"A", "B", "C"}}, {-1, 0, {"A", "B", "C"}},
  };
  for (const auto& c : cases) {
    NamedItems items;
    for (const char* name : {"A", "B", "C"}) items.Add(QString::fromLatin1(name));
    items.SwapItemsIdx(c.a, c.b);
    EXPECT_EQ(items.NameIDs(), c.result) << c.a << " " << c.b;
  }
}

TEST(TkqCollection, OnUpdateReportsItemsAndTheCollection) {
  NamedItems items;
  QList<TObject*> senders;
  items.SetOnUpdate([&](TObject* sender) { senders << sender; });
  TkqCollectionItemEx* a = items.Add(QStringLiteral("a"));
  // Added: Notify with the collection, then Update for the whole collection.
  EXPECT_EQ(senders, (QList<TObject*>{&items, nullptr}));
  senders.clear();
  items.Add(QStringLiteral("b"));
  items.Touch(1);  // no move: nothing happens
  // Moving item 1 to index 0 adds one more null Update after the two reports of the second Add.
  items.Items(1)->SetIndex(0);
  EXPECT_EQ(senders, (QList<TObject*>{&items, nullptr, nullptr}));
  senders.clear();
  // Deleting an item reports the collection and then a null Update, as adding does.
  delete a;
  EXPECT_EQ(senders, (QList<TObject*>{&items, nullptr}));
  EXPECT_EQ(items.GetOwner(), nullptr);
  NamedItems owned;
  owned.SetOwner(&items);
  EXPECT_EQ(owned.GetOwner(), &items);
}

// Assign from another item copies its name and data pointer. Assigning from a collection instead
// of an item throws EConvertError.
TEST(TkqCollectionItemEx, AssignCopiesDataAndNameID) {
  NamedItems items;
  TkqCollectionItemEx* a = items.Add(QStringLiteral("a"));
  TkqCollectionItemEx* b = items.Add(QStringLiteral("b"));
  int payload = 0;
  a->SetData(&payload);
  b->Assign(a);
  EXPECT_EQ(b->NameID(), QStringLiteral("a"));
  EXPECT_EQ(b->Data(), &payload);
  EXPECT_THROW(b->Assign(&items), EConvertError);
}

// -1 marks a free entry. The first add to an empty array makes four entries and fills entry 0, and
// a negative value is not stored. A new value goes into the free tail after the last used entry,
// so in {1,-1,2,-1,-1} the 3 lands at index 3 and the hole at 1 stays. Twelve entries grow by 16
// to 28, as in the list steps.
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
  // The expected sizes fit two leading bytes plus the first byte times the second: 2 + 3 × 200 =
  // 602, and 2 + 0 × 16 = 2.
  EXPECT_EQ(PackedArrSize(block), 602);
  const quint8 empty[] = {0, 16};
  EXPECT_EQ(PackedArrSize(empty), 2);
}

TEST(TkqSharedStringsOptmizer, CutsTextsIntoSharedSegments) {
  TkqSharedStringsOptmizer_Core store;
  TkqDynIntegerArray first;
  store.GetAsIndices(QStringLiteral("http://a.b/c?d#e&f\\:g"), first);
  QStringList segments;
  for (int i = 0; i < first.size(); ++i) segments << store.GetAsStrFromIdxToIdx(first, i, i);
  // Each segment ends after a run of separator characters, such as "//" after the colon or the
  // backslash and colon together.
  EXPECT_EQ(segments, (QStringList{"http://", "a.b/", "c?", "d#", "e&", "f\\:", "g"}));
  EXPECT_EQ(store.GetAsStr(first), QStringLiteral("http://a.b/c?d#e&f\\:g"));

  TkqDynIntegerArray second(10, 99);  // old entries are reused as free slots
  store.GetAsIndices(QStringLiteral("http://x/c?"), second);
  ASSERT_EQ(second.size(), 3);
  EXPECT_EQ(second[0], first[0]);
  EXPECT_EQ(second[2], first[2]);
  EXPECT_EQ(QSet<int>(first.begin(), first.end()).size(), 7);
  EXPECT_FALSE(first.contains(second[1]));

  EXPECT_EQ(store.GetAsStrFromIdx(first, 5), QStringLiteral("f\\:g"));
  EXPECT_EQ(store.GetAsStrToIdx(first, 1), QStringLiteral("http://a.b/"));
  // A range from 3 to 2 is empty, while -4 to 40 is held to the whole text.
  EXPECT_EQ(store.GetAsStrFromIdxToIdx(first, 3, 2), QString());
  EXPECT_EQ(store.GetAsStrFromIdxToIdx(first, -4, 40), store.GetAsStr(first));
  TkqDynIntegerArray empty;
  store.GetAsIndices(QString(), empty);
  EXPECT_TRUE(empty.isEmpty());
  // 8 names no stored segment, so reading it throws.
  EXPECT_THROW(store.GetAsStr(TkqDynIntegerArray{8}), EkqParamOutOfValidRangeError);
}

TEST(TkqSharedStringsOptmizer, ClearAndMoveTheStorage) {
  TkqSharedStringsOptmizer_Core source;
  TkqSharedStringsOptmizer_Core dest;
  TkqDynIntegerArray indices;
  dest.GetAsIndices(QStringLiteral("old/"), indices);
  source.GetAsIndices(QStringLiteral("a/b/c"), indices);
  // Moves the segments of source into dest, replacing what dest held. Indices made by source then
  // read back in dest but throw in source.
  source.AssignMoveDataStorage(dest);
  EXPECT_EQ(dest.GetAsStr(indices), QStringLiteral("a/b/c"));
  EXPECT_THROW(source.GetAsStr(indices), EkqParamOutOfValidRangeError);
  TkqDynIntegerArray again;
  dest.GetAsIndices(QStringLiteral("b/a/"), again);
  // b/ and a/ are stored already, so the new text reuses their indices in its own order.
  EXPECT_EQ(again, (TkqDynIntegerArray{indices[1], indices[0]}));
  dest.Clear(false);
  EXPECT_THROW(dest.GetAsStr(indices), EkqParamOutOfValidRangeError);
  dest.GetAsIndices(QStringLiteral("z"), again);
  // After Clear the store starts over, and the first new segment gets index 0.
  EXPECT_EQ(again, (TkqDynIntegerArray{0}));
}

TEST(TkqSharedStringsOptmizer, ThreadsShareOneStore) {
  TkqSharedStringsOptmizer_Core store;
  QStringList texts;
  for (int i = 0; i < 60; ++i)
    texts << QStringLiteral("/home/u%1/docs/%2/file%3.txt").arg(i % 5).arg(i % 7).arg(i);
  std::vector<std::thread> threads;
  std::array<bool, 4> roundTrips{};
  // Four threads each cut 1200 texts into the one store, in different orders, and every round trip
  // must give the text back.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      bool ok = true;
      TkqDynIntegerArray indices;
      for (int round = 0; round < 20; ++round)
        for (int i = 0; i < texts.size(); ++i) {
          const QString& text = texts[(i * (t + 1) + round) % texts.size()];
          store.GetAsIndices(text, indices);
          ok = ok && store.GetAsStr(indices) == text;
        }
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
  // A largest index of 74 alongside 75 distinct indices means indices run from 0 without gaps, so
  // no segment was given a second index while the threads raced.
  EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), seen.size() - 1);
}
