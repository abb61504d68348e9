// TkqCollectionItemEx and TkqCollection: copying items, the name lookup, swapping and the
// change reports. Not locked: one thread at a time.

#include "foundation/CollectionEx.h"

#include "foundation/StringPrimitives.h"
#include "rtl/SysUtils.h"

// Copies only FData and FNameID; FData is a plain pointer, so afterwards both items point at the
// same data object. A source of any other type goes on to TCollectionItem::Assign.
void TkqCollectionItemEx::Assign(const TPersistent* ASource) {
  if (const auto* source = dynamic_cast<const TkqCollectionItemEx*>(ASource)) {
    FData = source->FData;
    FNameID = source->FNameID;
    return;
  }
  TCollectionItem::Assign(ASource);
}

// A linear scan that trims and lower-cases both sides on every call: " Doc " finds an item named
// "doc". Items that are not TkqCollectionItemEx are skipped, and the result is null when nothing
// matches.
TkqCollectionItemEx* TkqCollection::GetItemByNameID(const QString& ANameID) const {
  const QString wanted = XpalLowerCase(Trim(ANameID));
  for (int i = 0; i < Count(); ++i) {
    auto* item = dynamic_cast<TkqCollectionItemEx*>(Items(i));
    if (item && XpalLowerCase(Trim(item->NameID())) == wanted) return item;
  }
  return nullptr;
}

void TkqCollection::SwapItemsIdx(int AIdx1, int AIdx2) {
  if (AIdx1 == AIdx2 || AIdx1 < 0 || AIdx2 < 0 || AIdx1 >= Count() || AIdx2 >= Count()) return;
  const int lo = qMin(AIdx1, AIdx2);
  const int hi = qMax(AIdx1, AIdx2);
  // Read before the first move, because after it Items(lo) is the item just moved there. For
  // [a,b,c,d] and indices 1 and 3, the moves give [a,d,b,c] and then [a,d,c,b].
  TCollectionItem* low = Items(lo);
  Items(hi)->SetIndex(lo);
  low->SetIndex(hi);
}

void TkqCollection::Update(TCollectionItem* AItem) {
  // The base class runs first; then OnUpdate gets the changed item as sender.
  TCollection::Update(AItem);
  if (FOnUpdate) FOnUpdate(AItem);
}

void TkqCollection::Notify(TCollectionItem* AItem, TCollectionNotification AAction) {
  TCollection::Notify(AItem, AAction);
  // Here the sender is the collection itself, not the item added or removed.
  if (FOnUpdate) FOnUpdate(this);
}
