// Tests of TkqThreadStringList: sorted and plain modes, freeing objects on removal, and threads
// adding and finding their own entries at once.

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "batch/ThreadStringList.h"
#include "foundation/StringBuilder.h"
#include "testutil/QtPrint.h"

namespace {

// Counts its own destruction.
class TCounted : public TObject {
 public:
  // Holds a reference to the test's counter, which must outlive the object.
  explicit TCounted(int& ADestroyed) : FDestroyed(ADestroyed) {}
  ~TCounted() override { ++FDestroyed; }

 private:
  int& FDestroyed;
};

TEST(ThreadStringListTest, UniqueSortedModeKeepsOrderAndRefusesDuplicates) {
  // true selects the sorted, unique mode, in which names compare without case.
  TkqThreadStringList list(true);
  TkqString a(QStringLiteral("a"));
  EXPECT_TRUE(list.LockedAdd(QStringLiteral("m_Files"), &a));
  EXPECT_TRUE(list.LockedAdd(QStringLiteral("c_Files"), nullptr));
  EXPECT_TRUE(list.LockedAdd(QStringLiteral("x_Files"), nullptr));
  // "M_FILES" matches "m_Files" without regard to case, so it counts as a duplicate and raises.
  EXPECT_THROW(list.LockedAdd(QStringLiteral("M_FILES"), nullptr), EStringListError);

  EXPECT_EQ(list.Strings()->Text(), QStringLiteral("c_Files\r\nm_Files\r\nx_Files\r\n"));
  // Keeps the list locked to the end of the test while NormalRetrieve and Objects read it.
  std::lock_guard guard(list);
  // The list is sorted to c, m, x, so the "m" entry sits at index 1 and keeps its object.
  EXPECT_EQ(list.NormalRetrieve(QStringLiteral("M_files")), 1);
  EXPECT_EQ(list.Strings()->Objects(1), &a);
  // Absent strings that sort between, before and after the ones present.
  EXPECT_EQ(list.NormalRetrieve(QStringLiteral("d")), -1);
  EXPECT_EQ(list.NormalRetrieve(QStringLiteral("a")), -1);
  EXPECT_EQ(list.NormalRetrieve(QStringLiteral("z")), -1);
}

TEST(ThreadStringListTest, PlainModeKeepsInsertionOrderAndDuplicates) {
  TkqThreadStringList list(false);
  list.LockedAdd(QStringLiteral("b"), nullptr);
  list.LockedAdd(QStringLiteral("a"), nullptr);
  list.LockedAdd(QStringLiteral("b"), nullptr);
  EXPECT_EQ(list.Strings()->Text(), QStringLiteral("b\r\na\r\nb\r\n"));
  // In plain mode the first match is found, without regard to case: "A" finds "a" at index 1.
  EXPECT_EQ(list.NormalRetrieve(QStringLiteral("A")), 1);
}

TEST(ThreadStringListTest, LockedRemoveFreesTheObjectOnlyWhenAsked) {
  int destroyed = 0;
  TCounted kept(destroyed);
  TkqThreadStringList list(true);
  list.LockedAdd(QStringLiteral("kept"), &kept);
  list.LockedAdd(QStringLiteral("freed"), new TCounted(destroyed));

  // An absent name returns false and changes nothing.
  EXPECT_FALSE(list.LockedRemove(QStringLiteral("absent"), true));
  EXPECT_EQ(list.Strings()->Count(), 2);
  EXPECT_TRUE(list.LockedRemove(QStringLiteral("freed"), true));
  EXPECT_EQ(destroyed, 1);
  // kept lives on the stack, so its removal must pass false and leave it undestroyed.
  EXPECT_TRUE(list.LockedRemove(QStringLiteral("kept"), false));
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(list.Strings()->Count(), 0);
}

TEST(ThreadStringListTest, ThreadsRegisterAndFindTheirOwnEntries) {
  TkqThreadStringList list(true);
  constexpr int kThreads = 8;
  // No thread looks up its entry until all eight have added theirs, so each lookup runs against a
  // full list while other threads may already be removing.
  std::latch registered(kThreads);
  // -2 marks a thread that never stored a result.
  std::vector<int> found(kThreads, -2);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      const QString key = QString::number(t) + QStringLiteral("_Files");
      list.LockedAdd(key, new TkqString(key));
      registered.arrive_and_wait();
      // The lock spans the lookup and the object read, so another thread's removal cannot shift
      // the index between them.
      list.Lock();
      const int index = list.NormalRetrieve(key);
      found[t] = static_cast<TkqString*>(list.Strings()->Objects(index))->ValueStr == key;
      list.Unlock();
      list.LockedRemove(key, true);
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(found, std::vector<int>(kThreads, 1));
  // Each thread removed and freed its own entry.
  EXPECT_EQ(list.Strings()->Count(), 0);
}

}  // namespace
