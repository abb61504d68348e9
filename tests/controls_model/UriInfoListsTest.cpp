// Tests of the address lists: order by address, each address once, link counts and the buffers
// that go with their records.

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "controls/model/UriInfo.h"
#include "controls/model/UriInfoLists.h"

namespace {

TEST(UriInfoLists, HoldEachAddressOnceInAddressOrder) {
  std::array<TkqUriInfo*, 3> addresses;
  // The addresses live on the heap, so the lists are ordered by real, distinct pointer values.
  // They are deleted at the end.
  for (TkqUriInfo*& address : addresses) address = new TkqUriInfo(true, false, nullptr);
  TkqUriInfo_Core_List core;
  TkqUriInfo_DoneToBy_List doneToBy;
  // The addresses are added out of order and addresses[0] twice. Both lists should end up ordered
  // by pointer and merge the duplicate into one record.
  for (TkqUriInfo* address : {addresses[2], addresses[0], addresses[1], addresses[0]}) {
    core.AddRef(address);
    doneToBy.AddLinks(address, 2);
  }
  // addresses[0] is saved before the sort reorders the array.
  TkqUriInfo* const twice = addresses[0];
  std::sort(addresses.begin(), addresses.end(), std::less<TkqUriInfo*>());
  ASSERT_EQ(core.Count(), 3);
  ASSERT_EQ(doneToBy.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(core.Ref(i), addresses[i]);
    EXPECT_EQ(doneToBy.Ref(i), addresses[i]);
    EXPECT_EQ(core.IndexOfRef(addresses[i]), i);
  }
  // The two AddLinks calls of 2 for the duplicate sum to 4. The total is 4 + 2 + 2 = 8.
  EXPECT_EQ(doneToBy.Item(doneToBy.IndexOfRef(twice)).LinkCount, 4);
  EXPECT_EQ(doneToBy.TotalLinkCount(), 8);

  EXPECT_TRUE(core.RemoveRef(addresses[1]));
  // A second removal finds nothing and returns false. The entries after the removed one shift
  // down, so addresses[2] moves from index 2 to 1.
  EXPECT_FALSE(core.RemoveRef(addresses[1]));
  EXPECT_EQ(core.IndexOfRef(addresses[1]), -1);
  EXPECT_EQ(core.IndexOfRef(addresses[2]), 1);
  for (TkqUriInfo* address : addresses) delete address;
}

TEST(UriInfoLists, LinkCountsStopAtTheirLimitAndBuffersGoWithTheirRecords) {
  TkqUriInfo address(true, false, nullptr);
  TkqUriInfo other(true, false, nullptr);
  TkqUriInfo_DoneToBy_List list;
  list.AddLinks(&address, 0xFFF0);
  // 0xFFF0 + 0x20 = 0x10010 does not fit in 16 bits, so the count stops at 0xFFFF.
  list.AddLinks(&address, 0x20);
  EXPECT_EQ(list.Item(0).LinkCount, 0xFFFF);
  list.SetBuffer(0, "first");
  list.SetBuffer(0, "second");  // the first is freed
  // AddLinks returns the index of the record, so SetBuffer can use it directly. The order of
  // &address and &other is not known, hence the IndexOfRef lookup below.
  list.SetBuffer(list.AddLinks(&other, 1), "other");
  const QByteArray* buffer = list.Item(list.IndexOfRef(&address)).Buffer;
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(*buffer, "second");
  EXPECT_TRUE(list.RemoveRef(&address));  // frees "second"; "other" goes with the list
  // After the removal only other's record is left, at index 0.
  EXPECT_EQ(*list.Item(0).Buffer, "other");
}

}  // namespace
