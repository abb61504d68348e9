// Tests of TCollection: items that know their index and move, and notices once per batch of
// changes.

#include <gtest/gtest.h>

#include "rtl/Collection.h"
#include "rtl/Exception.h"

namespace {

// Touch reports a change to this one item, which reaches the collection as an Update with the
// item.
class Named : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  QString name;
  void Touch() { Changed(false); }
};

// The factory passed to TCollection makes every added item a Named. Update and Notify write each
// call into events, so the tests can compare the order of calls.
class Recording : public TCollection {
 public:
  Recording() : TCollection([](TCollection* c) { return new Named(c); }) {}
  ~Recording() override { Clear(); }
  Named* Add(const QString& name) {
    auto* item = static_cast<Named*>(TCollection::Add());
    item->name = name;
    return item;
  }
  QStringList Names() const {
    QStringList names;
    for (int i = 0; i < Count(); ++i) names << static_cast<Named*>(Items(i))->name;
    return names;
  }
  QStringList events;

 protected:
  // A null item means the whole collection changed; otherwise only that item changed.
  void Update(TCollectionItem* item) override {
    events << (item ? QStringLiteral("update item") : QStringLiteral("update all"));
  }
  void Notify(TCollectionItem*, TCollectionNotification action) override {
    events << (action == cnAdded ? QStringLiteral("added") : QStringLiteral("deleting"));
  }
};

}  // namespace

TEST(TCollection, ItemsKnowTheirIndexAndMove) {
  Recording c;
  Named* a = c.Add(QStringLiteral("a"));
  c.Add(QStringLiteral("b"));
  Named* x = c.Add(QStringLiteral("c"));
  EXPECT_EQ(x->Index(), 2);
  x->SetIndex(0);
  EXPECT_EQ(c.Names(), (QStringList{"c", "a", "b"}));
  EXPECT_EQ(a->Index(), 1);
  EXPECT_EQ(c.FindItemID(x->ID()), x);
  // After the move the order is c, a, b, so index 1 is "a".
  c.Delete(1);
  EXPECT_EQ(c.Names(), (QStringList{"c", "b"}));
  // Destroying the item object takes it out of its collection, with no call on the collection.
  delete x;  // an item removes itself
  EXPECT_EQ(c.Names(), (QStringList{"b"}));
  // Only one item is left, so index 3 is out of range.
  EXPECT_THROW(c.Items(3), EListError);
}

TEST(TCollection, NotifiesAndUpdatesOncePerBatchOfChanges) {
  Recording c;
  c.Add(QStringLiteral("a"))->Touch();
  // Adding notifies "added" and then updates the whole collection; Touch updates only its item.
  EXPECT_EQ(c.events, (QStringList{"added", "update all", "update item"}));
  c.events.clear();
  c.BeginUpdate();
  c.Add(QStringLiteral("b"));
  c.Delete(0);
  // Between BeginUpdate and EndUpdate, each add and delete is still notified at once, but the
  // single "update all" waits for EndUpdate.
  c.EndUpdate();
  EXPECT_EQ(c.events, (QStringList{"added", "deleting", "update all"}));
}
