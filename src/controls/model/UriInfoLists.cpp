// The address lists of the URI data model: sorted records compared by their reference.

#include "controls/model/UriInfoLists.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Records are packed to 1 byte, so the leading pointer may be unaligned; copying it out with
// memcpy avoids an unaligned pointer read.
TkqUriInfo* RefAt(const void* ARecord) {
  TkqUriInfo* ref;
  // NOLINTNEXTLINE(bugprone-sizeof-expression): a record is the pointer, packed
  std::memcpy(&ref, ARecord, sizeof ref);
  return ref;
}

}  // namespace

TkqUriInfo_Shared_List::TkqUriInfo_Shared_List(int AItemSize) : TkqListVirtual(AItemSize) {
  // With duplicates ignored and the list sorted, adding a reference that is already held adds no
  // second record.
  SetDuplicates(dupIgnore);
  SetSorted(true);
}

TkqUriInfo* TkqUriInfo_Shared_List::Ref(int AIndex) const {
  return RefAt(Get(AIndex));
}

int TkqUriInfo_Shared_List::IndexOfRef(const TkqUriInfo* ARef) const {
  // The key is the address of a local pointer, not a full record. This works for both record sizes
  // because Compare_Item reads only the leading pointer.
  return SmartSearch_Item(&ARef);
}

bool TkqUriInfo_Shared_List::RemoveRef(const TkqUriInfo* ARef) {
  const int index = IndexOfRef(ARef);
  if (index < 0) return false;
  Delete(index);
  return true;
}

int TkqUriInfo_Shared_List::Compare_Item(const void* AItem, const void* ACompare) const {
  const TkqUriInfo* item = RefAt(AItem);
  const TkqUriInfo* compare = RefAt(ACompare);
  if (item == compare) return 0;
  // std::less gives a total order even for pointers into unrelated objects. The order follows
  // memory addresses, so it can differ from run to run.
  return std::less<const TkqUriInfo*>()(item, compare) ? -1 : 1;
}

// NOLINTNEXTLINE(bugprone-sizeof-expression): the list's records are pointers
TkqUriInfo_Core_List::TkqUriInfo_Core_List() : TkqUriInfo_Shared_List(sizeof(TkqUriInfo*)) {}

int TkqUriInfo_Core_List::AddRef(TkqUriInfo* ARef) {
  return Add(&ARef);
}

TkqUriInfo_DoneToBy_List::TkqUriInfo_DoneToBy_List()
    : TkqUriInfo_Shared_List(sizeof(TkqUriInfo_DoneToBy_Item)) {}

TkqUriInfo_DoneToBy_List::~TkqUriInfo_DoneToBy_List() {
  Clear();
}

int TkqUriInfo_DoneToBy_List::AddLinks(TkqUriInfo* ARef, quint16 ALinkCount) {
  const int index = IndexOfRef(ARef);
  if (index < 0) {
    const TkqUriInfo_DoneToBy_Item item{ARef, ALinkCount, nullptr};
    return Add(&item);
  }
  TkqUriInfo_DoneToBy_Item item = Item(index);
  // The sum is taken in int so it cannot wrap: 65000 plus 1000 stops at 65535.
  item.LinkCount = quint16(std::min(int(item.LinkCount) + ALinkCount, 0xFFFF));
  // Item returned a copy, so the changed record must be written back into the list's storage.
  std::memcpy(Get(index), &item, sizeof item);
  return index;
}

TkqUriInfo_DoneToBy_Item TkqUriInfo_DoneToBy_List::Item(int AIndex) const {
  TkqUriInfo_DoneToBy_Item item;
  std::memcpy(&item, Get(AIndex), sizeof item);
  return item;
}

void TkqUriInfo_DoneToBy_List::SetBuffer(int AIndex, const QByteArray& AData) {
  TkqUriInfo_DoneToBy_Item item = Item(AIndex);
  delete item.Buffer;
  item.Buffer = new QByteArray(AData);
  std::memcpy(Get(AIndex), &item, sizeof item);
}

qint64 TkqUriInfo_DoneToBy_List::TotalLinkCount() const {
  qint64 total = 0;
  for (int i = 0; i < Count(); ++i) total += Item(i).LinkCount;
  return total;
}

void TkqUriInfo_DoneToBy_List::Delete(int AIndex) {
  // The buffer pointer is read before the base deletes the record's bytes; deleting a null buffer
  // does nothing.
  delete Item(AIndex).Buffer;
  TkqUriInfo_Shared_List::Delete(AIndex);
}
