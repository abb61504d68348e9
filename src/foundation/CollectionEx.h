#pragma once

// TkqCollectionItemEx and TkqCollection: collection items with a name identifier and data, and
// a collection that reports its changes. Not locked; the collection owns its items.

#include <QString>

#include "rtl/Classes.h"
#include "rtl/Collection.h"

// An item with a name identifier and a free data pointer (not owned).
class TkqCollectionItemEx : public TCollectionItem {
 public:
  explicit TkqCollectionItemEx(TCollection* ACollection) : TCollectionItem(ACollection) {}

  void* Data() const { return FData; }
  void SetData(void* AValue) { FData = AValue; }
  const QString& NameID() const { return FNameID; }
  void SetNameID(const QString& AValue) { FNameID = AValue; }
  // Copies Data and NameID from another TkqCollectionItemEx; other sources raise.
  void Assign(const TPersistent* ASource) override;

 private:
  void* FData = nullptr;
  QString FNameID;
};

// A collection that reports its owner and calls OnUpdate after every change: with the
// changed item as sender (nil when the whole collection changed), and with the collection
// itself after an item was added or before one is removed.
class TkqCollection : public TCollection {
 public:
  explicit TkqCollection(ItemFactory AFactory) : TCollection(std::move(AFactory)) {}

  TPersistent* GetOwner() const override { return FOwner; }
  void SetOwner(TPersistent* AOwner) { FOwner = AOwner; }
  const TNotifyEvent& OnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(TNotifyEvent AValue) { FOnUpdate = std::move(AValue); }

  // The first item whose trimmed, lower-cased NameID equals ANameID trimmed and lower-cased.
  TkqCollectionItemEx* GetItemByNameID(const QString& ANameID) const;
  // Exchanges two items; nothing happens for equal indices or one out of range.
  void SwapItemsIdx(int AIdx1, int AIdx2);

 protected:
  void Update(TCollectionItem* AItem) override;
  void Notify(TCollectionItem* AItem, TCollectionNotification AAction) override;

 private:
  TPersistent* FOwner = nullptr;
  TNotifyEvent FOnUpdate;
};
