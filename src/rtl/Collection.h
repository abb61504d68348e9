#pragma once

// TCollection and TCollectionItem: an owning, ordered list of items that register themselves
// and report changes. Not locked: one thread at a time.

#include <QList>
#include <QString>
#include <functional>

#include "rtl/Classes.h"

class TCollection;

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

// An item of a collection. It adds itself to its collection when created and removes itself
// when destroyed; the collection owns it.
class TCollectionItem : public TPersistent {
 public:
  explicit TCollectionItem(TCollection* collection);
  ~TCollectionItem() override;

  TCollection* Collection() const { return collection_; }
  int Index() const;
  // Moves the item to another place in its collection.
  void SetIndex(int value);
  int ID() const { return id_; }
  virtual QString DisplayName() const;

 protected:
  // Tells the collection that this item (or, with allItems, the whole collection) changed.
  void Changed(bool allItems);

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
  int id_ = 0;
};

// An owning, ordered list of items made by one item factory.
class TCollection : public TPersistent {
 public:
  using ItemFactory = std::function<TCollectionItem*(TCollection* collection)>;
  explicit TCollection(ItemFactory factory);
  ~TCollection() override;

  TCollectionItem* Add();
  TCollectionItem* Insert(int index);
  void Delete(int index);
  void Clear();
  int Count() const { return int(items_.size()); }
  TCollectionItem* Items(int index) const;
  TCollectionItem* FindItemID(int id) const;
  // Changes inside BeginUpdate/EndUpdate reach Update once, at the end.
  void BeginUpdate() { ++update_count_; }
  void EndUpdate();
  virtual TPersistent* GetOwner() const { return nullptr; }

 protected:
  // Called after a change: item is the changed item, or nil when the whole collection changed.
  virtual void Update(TCollectionItem* item);
  // Called after an item was added and before one is removed.
  virtual void Notify(TCollectionItem* item, TCollectionNotification action);
  void Changed();

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* item);
  void RemoveItem(TCollectionItem* item);
  void MoveItem(int from, int to);

  ItemFactory factory_;
  QList<TCollectionItem*> items_;
  int next_id_ = 0;
  int update_count_ = 0;
};
