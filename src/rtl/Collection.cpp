// Collection items joining and leaving their collection, moves, update batches and change
// reports. Not locked.

#include "rtl/Collection.h"

#include "rtl/Exception.h"

// InsertItem gives the item the next id and appends it, so a new item always starts last.
TCollectionItem::TCollectionItem(TCollection* collection) : collection_(collection) {
  if (collection_) collection_->InsertItem(this);
}

// RemoveItem clears collection_, so the item is detached once this runs.
TCollectionItem::~TCollectionItem() {
  if (collection_) collection_->RemoveItem(this);
}

// Found by a linear search; -1 for an item that belongs to no collection.
int TCollectionItem::Index() const {
  return collection_ ? collection_->items_.indexOf(this) : -1;
}

void TCollectionItem::SetIndex(int value) {
  const int current = Index();
  // MoveItem clamps the target: with 3 items, SetIndex(10) moves the item to index 2.
  if (current >= 0 && value != current) collection_->MoveItem(current, value);
}

QString TCollectionItem::DisplayName() const {
  return QString();
}

// Reports nothing while the collection is inside an update batch.
void TCollectionItem::Changed(bool allItems) {
  if (collection_ && collection_->update_count_ == 0)
    collection_->Update(allItems ? nullptr : this);
}

TCollection::TCollection(ItemFactory factory) : factory_(std::move(factory)) {}

TCollection::~TCollection() {
  // Raising the count without ever lowering it keeps the deletions below from calling Update
  // during teardown.
  ++update_count_;
  while (!items_.isEmpty()) delete items_.last();
}

TCollectionItem* TCollection::Add() {
  return factory_(this);
}

TCollectionItem* TCollection::Insert(int index) {
  // Add appends, so the new item is then moved from the end to index.
  TCollectionItem* item = Add();
  item->SetIndex(index);
  return item;
}

void TCollection::Delete(int index) {
  delete Items(index);
}

void TCollection::Clear() {
  if (items_.isEmpty()) return;
  // Batching turns the many removals into one Update at EndUpdate.
  BeginUpdate();
  while (!items_.isEmpty()) delete items_.last();
  EndUpdate();
}

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return items_[index];
}

TCollectionItem* TCollection::FindItemID(int id) const {
  for (TCollectionItem* item : items_)
    if (item->id_ == id) return item;
  return nullptr;
}

void TCollection::EndUpdate() {
  // Only the outermost EndUpdate reports the change.
  if (--update_count_ == 0) Changed();
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::Changed() {
  if (update_count_ == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* item) {
  // Ids come from a counter and are not reused after deletion, so FindItemID finds at most one
  // item.
  item->id_ = next_id_++;
  items_.append(item);
  Notify(item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
  // The notification comes first, while the item is still in the list.
  Notify(item, cnDeleting);
  items_.removeOne(item);
  item->collection_ = nullptr;
  Changed();
}

void TCollection::MoveItem(int from, int to) {
  items_.move(from, qBound(0, to, Count() - 1));
  Changed();
}
