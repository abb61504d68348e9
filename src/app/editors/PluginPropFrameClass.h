#pragma once

// The property editors by property kind: how to make the editor of a kind and how its data turns
// into batch data. Editors are made in the main thread; the conversions run in any one thread at
// a time (the engine's during a batch).

#include <brindle/plugin.h>

#include <QString>
#include <memory>

#include "batch/PluginBatchDataConversion.h"

class QWidget;
class TFrameCommonPlugin;
class TMemoryStream;
class TPluginStoredLibInfo;

// The "class" of a property kind's editor. Its conversions are the engine's own, so an editor and
// a batch read stored data identically.
struct TFrameCommonPluginClass {
  TFrameCommonPlugin* (*Create)();  // a new editor without parent, owned by the caller
  const TPluginBatchDataConversion& Conversion;

  void ToBatchFromPerstData(TMemoryStream& AFrom, TMemoryStream& ATo,
                            const TPluginBatchDataProperty& AProperty) const {
    Conversion.ToBatchFromPerstData(AFrom, ATo, AProperty);
  }
  void ToBatchFromInitData(TMemoryStream& AFrom, TMemoryStream& ATo,
                           const TPluginBatchDataProperty& AProperty) const {
    Conversion.ToBatchFromInitData(AFrom, ATo, AProperty);
  }
  // The batch data of a property, from APerstStream when it holds data, else from its init
  // data; a new stream at position 0.
  std::unique_ptr<TMemoryStream> CreatePluginBatchDataStream(
      TPluginStoredLibInfo& APluginStoredLibInfo, const QString& APropName,
      TMemoryStream* APerstStream) const {
    return ::CreatePluginBatchDataStream(Conversion, APluginStoredLibInfo, APropName, APerstStream);
  }
};

// The editor of a property kind; vptCustom, vptErrorOccured and unknown kinds raise Exception
// "\"GetPluginPropFrameClass\" failed to find correct descendant of \"TFrameCommonClass\"".
const TFrameCommonPluginClass& GetPluginPropFrameClass(TVisualPropType AVisualPropType);

// Opens the editor of APlugin's property APropName in AParent (which owns it): made by its
// kind's class, given the property's init data when there is any, then the persisted data when
// APerstStream holds any, then started up (FrameStartUp).
TFrameCommonPlugin* OpenPluginPropFrame(TPluginStoredLibInfo& APlugin, const QString& APropName,
                                        TMemoryStream* APerstStream, QWidget& AParent);
// What leaving an editor stores: APerstStream emptied, then the editor's persisted data.
void StorePluginPropFrame(TFrameCommonPlugin& AFrame, TMemoryStream& APerstStream);
