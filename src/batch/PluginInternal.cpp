// The built-in plug-in base, and the registry of the built-in classes.

#include "batch/PluginInternal.h"

// Null until LUkqSLC_pluginInternal_Initialize runs, and null again after
// LUkqSLC_pluginInternal_Finalize.
TCollectionInternalPluginTypes* InternalPluginTypes = nullptr;

void TPluginInternal::TraceMessage(const QString& AMessage) {
  TPluginSharedComm::TraceMessage(AMessage);
}

// The base copies first. The plug-in class is copied only from another
// TCollectionInternalPluginType; any other source leaves FPluginClass as it was.
void TCollectionInternalPluginType::Assign(const TPersistent* ASource) {
  TkqCollectionItemEx::Assign(ASource);
  if (const auto* source = dynamic_cast<const TCollectionInternalPluginType*>(ASource))
    FPluginClass = source->FPluginClass;
}

// The factory makes the collection create TCollectionInternalPluginType items, which the
// static_casts in Add, GetItemByNameID and GetItem rely on.
TCollectionInternalPluginTypes::TCollectionInternalPluginTypes(TPersistent* AOwner)
    : TkqCollection([](TCollection* ACollection) -> TCollectionItem* {
        return new TCollectionInternalPluginType(ACollection);
      }) {
  SetOwner(AOwner);
}

TCollectionInternalPluginType* TCollectionInternalPluginTypes::Add() {
  return static_cast<TCollectionInternalPluginType*>(TkqCollection::Add());
}

TCollectionInternalPluginType* TCollectionInternalPluginTypes::AddOwn(
    TPluginInternalClass APluginClass, const QString& ANameID) {
  TCollectionInternalPluginType* item = Add();
  item->SetPluginClass(APluginClass);
  item->SetNameID(ANameID);
  return item;
}

TCollectionInternalPluginType* TCollectionInternalPluginTypes::GetItemByNameID(
    const QString& ANameID) const {
  return static_cast<TCollectionInternalPluginType*>(TkqCollection::GetItemByNameID(ANameID));
}

TCollectionInternalPluginType* TCollectionInternalPluginTypes::GetItem(int Index) const {
  return static_cast<TCollectionInternalPluginType*>(Items(Index));
}

void TCollectionInternalPluginTypes::SetItem(int Index,
                                             const TCollectionInternalPluginType* Value) {
  // Copies Value into the item already at Index through Assign rather than replacing the item.
  GetItem(Index)->Assign(Value);
}

void LUkqSLC_pluginInternal_Initialize() {
  InternalPluginTypes = new TCollectionInternalPluginTypes(nullptr);
}

void LUkqSLC_pluginInternal_Finalize() {
  // Deleting the registry frees its items. Nulling the pointer keeps later code from reaching
  // freed memory.
  delete InternalPluginTypes;
  InternalPluginTypes = nullptr;
}
