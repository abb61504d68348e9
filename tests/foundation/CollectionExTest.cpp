// Tests of TkqCollection and TkqCollectionItemEx: lookup by name identifier, swapping, update
// notices and assignment.

#include <gtest/gtest.h>

#include "foundation/CollectionEx.h"
#include "rtl/Exception.h"

namespace {

// The factory lambda makes every item a TkqCollectionItemEx, which is what lets Add and NameIDs
// cast the base class's items statically.
class NamedItems : public TkqCollection {
 public:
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
  // Sets an item to the index it already has, which counts as no move.
  void Touch(int AIndex) { Items(AIndex)->SetIndex(AIndex); }
};

}  // namespace

// Lookup trims outer blanks, tab included, and ignores case beyond ASCII (ü against Ü), but inner
// blanks count, so "müllerid" finds nothing; of two matching items the earlier one is returned,
// and an empty name finds nothing.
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

// Swapping 0 with 2 or 2 with 0 gives the same order; an index swapped with itself, or one out of
// range (5, -1), leaves A, B, C in place.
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

// Adding or deleting an item sends the collection and then nullptr, for the whole collection; a
// real move sends only nullptr.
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
  items.Items(1)->SetIndex(0);
  EXPECT_EQ(senders, (QList<TObject*>{&items, nullptr, nullptr}));
  senders.clear();
  delete a;
  EXPECT_EQ(senders, (QList<TObject*>{&items, nullptr}));
  EXPECT_EQ(items.GetOwner(), nullptr);
  NamedItems owned;
  owned.SetOwner(&items);
  EXPECT_EQ(owned.GetOwner(), &items);
}

// Assign copies the Data pointer itself, so b points at the same payload; a source that is not an
// item, here the collection, raises EConvertError.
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
