#pragma once

// TPluginInternal, the base of the built-in plug-ins, and InternalPluginTypes, the registry of
// their classes. The registry is filled at start-up and freed at the end (main thread), only read
// in between, and owns its items. A built-in is called in the threads a shared object is.

#include <QString>
#include <memory>

#include "batch/PluginSharedDeclarations.h"
#include "foundation/CollectionEx.h"

// The base of every built-in plug-in. A built-in overrides the protocol operations it needs.
class TPluginInternal : public TPluginSharedComm {
 public:
  QString ClassName() const override { return QStringLiteral("TPluginInternal"); }
  void TraceMessage(const QString& AMessage) override;
};

// A built-in plug-in class: makes a new object of it.
using TPluginInternalClass = std::unique_ptr<TPluginInternal> (*)();

// The class of T, for registration: AddOwn(PluginInternalClass<TPluginInternal_NoOp>, "NoOp").
template <typename T>
std::unique_ptr<TPluginInternal> PluginInternalClass() {
  return std::make_unique<T>();
}

// One registered built-in: its class, and its plug-in name as NameID.
class TCollectionInternalPluginType : public TkqCollectionItemEx {
 public:
  explicit TCollectionInternalPluginType(TCollection* AOwner) : TkqCollectionItemEx(AOwner) {}

  TPluginInternalClass PluginClass() const { return FPluginClass; }
  void SetPluginClass(TPluginInternalClass AValue) { FPluginClass = AValue; }
  // NameID and Data as the base copies them, then PluginClass from another registered built-in.
  void Assign(const TPersistent* ASource) override;

 private:
  TPluginInternalClass FPluginClass = nullptr;
};

// The registry of built-in plug-ins, in registration order.
class TCollectionInternalPluginTypes : public TkqCollection {
 public:
  explicit TCollectionInternalPluginTypes(TPersistent* AOwner);

  TCollectionInternalPluginType* Add();
  // Appends APluginClass under ANameID; a name registered before is not checked for.
  TCollectionInternalPluginType* AddOwn(TPluginInternalClass APluginClass, const QString& ANameID);
  // The first item whose NameID equals ANameID, both trimmed and lower-cased; nullptr when none.
  TCollectionInternalPluginType* GetItemByNameID(const QString& ANameID) const;
  TCollectionInternalPluginType* GetItem(int Index) const;
  void SetItem(int Index, const TCollectionInternalPluginType* Value);
};

// The program's registry: created by LUkqSLC_pluginInternal_Initialize, before any built-in
// registers, and freed by LUkqSLC_pluginInternal_Finalize, after they are gone.
extern TCollectionInternalPluginTypes* InternalPluginTypes;

void LUkqSLC_pluginInternal_Initialize();
void LUkqSLC_pluginInternal_Finalize();
