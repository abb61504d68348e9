#pragma once

// The conversions of property data into the batch data a plug-in is given, one per property kind.
// Plain functions of their arguments: any thread, as long as the plug-in record is not changed
// meanwhile. The caller owns the streams; the result is the caller's.

#include <brindle/plugin.h>

#include <QString>
#include <memory>

#include "rtl/Streams.h"

class TPluginStoredLibInfo;

// Turns a property's persisted data (what the user stored) or, when there is none, its init data
// (the plug-in's defaults) into the batch data pushed into the plug-in before a batch (layouts in
// PluginProperties.h). Every conversion reads and appends at the streams' positions and raises
// EReadError for a stream that ends early or holds a count larger than what is left. The editors
// of the property kinds convert through the same table.

// The property whose data is converted (the grid conversion reads its ignore-rows level).
struct TPluginBatchDataProperty {
  TPluginStoredLibInfo& Lib;
  const QString& PropName;
};

using TPluginBatchDataConvert = void (*)(TMemoryStream& AFrom, TMemoryStream& ATo,
                                         const TPluginBatchDataProperty& AProperty);

struct TPluginBatchDataConversion {
  TPluginBatchDataConvert ToBatchFromPerstData;
  TPluginBatchDataConvert ToBatchFromInitData;
};

// The conversion of a property kind. vptCustom and vptErrorOccured have none: they, and unknown
// kinds, raise Exception.
const TPluginBatchDataConversion& GetPluginBatchDataConversion(TVisualPropType AVisualPropType);

// The batch data of APluginStoredLibInfo's property APropName, converted with AConversion: from
// APerstStream when it is given and not empty, else from the property's init stream, else empty.
// Both source streams are rewound afterwards; the result is at position 0.
std::unique_ptr<TMemoryStream> CreatePluginBatchDataStream(
    const TPluginBatchDataConversion& AConversion, TPluginStoredLibInfo& APluginStoredLibInfo,
    const QString& APropName, TMemoryStream* APerstStream);

// The batch data of ALib's property APropName in its combination with the filter AFilter, with
// the conversion of the property's kind (CreatePluginBatchDataStream). An Exception raised on the
// way goes on, of its own class, with a message that names the property, the plug-in and the
// filter.
std::unique_ptr<TMemoryStream> CreateCombinationBatchDataStream(TPluginStoredLibInfo& ALib,
                                                                const QString& AFilter,
                                                                const QString& APropName,
                                                                TMemoryStream* APerstStream);

// Makes sure that the defaults ALib wrote read back: each declared property's init stream
// converts as a batch without stored data converts it. The error of a property that fails goes
// on, of its own class, with a message that names it; vptCustom properties have no data.
void CheckPluginDefaults(TPluginStoredLibInfo& ALib);
