// TCombinationList: editing the combinations, and their binary and hex-text form read with every
// count checked against what is left of the stream.

#include "app/CombinationList.h"

#include <algorithm>

#include "batch/PluginList.h"
#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "foundation/AppGlobals.h"
#include "foundation/Conversions.h"
#include "foundation/Logging.h"
#include "foundation/StreamValues.h"
#include "foundation/StringHelpers.h"
#include "rtl/Exception.h"
#include "rtl/StringList.h"

namespace {

// The fewest bytes a stored combination and a stored property take: an empty counted string
// and the HasPlugin byte; an empty counted string and the data count.
constexpr qint64 kMinCombinationBytes = 4 + 1;
constexpr qint64 kMinPropertyBytes = 4 + 4;

// The bytes between the stream's position and its end, which ReadCount measures each count
// against.
qint64 BytesLeft(TStream& AStream) {
  return AStream.Size() - AStream.Position();
}

// A count read from the stream, checked against what is left of it: each counted item takes at
// least AMinItemBytes.
int ReadCount(TStream& AStream, qint64 AMinItemBytes, const char* AWhat) {
  // The position is taken before the count is read, so the error names the byte where the bad
  // count starts.
  const qint64 at = AStream.Position();
  const int count = StreamReadInt32(AStream);
  // The product is formed in qint64, so a count near the int maximum cannot overflow. For example,
  // 3 combinations need at least 15 bytes, so with 10 bytes left this raises before any item is
  // read.
  if (count < 0 || qint64(count) * AMinItemBytes > BytesLeft(AStream))
    throw EReadError(QStringLiteral("Combination list: the %1 count %2 at byte %3 does not fit "
                                    "the %4 bytes left")
                         .arg(QLatin1String(AWhat))
                         .arg(count)
                         .arg(at)
                         .arg(BytesLeft(AStream)));
  return count;
}

void WriteStrUtf8(TStream& AStream, const QString& AText) {
  StreamWriteStrUtf8Bom(AStream, AText.toUtf8());
}

}  // namespace

// ---- Combinations ---------------------------------------------------------------------------

QString TLeftOutCombination::Description() const {
  // Control characters in the pattern and the ID are escaped before they are quoted. PluginFound
  // picks the reason: true means the plugin exists but cannot combine, false means it was not
  // found.
  return QStringLiteral(
             "The combination of the filter \"%1\" with the plugin \"%2\" was left out: %3.")
      .arg(StrEscapeControlChars(Pattern), StrEscapeControlChars(StrID),
           PluginFound ? QStringLiteral("the plugin does not work on the paths the filter matches")
                       : QStringLiteral("no such plugin is installed, or it was left out when the "
                                        "program started"));
}

// A linear search by property name. It gives null when the item holds no stream under that name.
TMemoryStream* TPatternInstanceData::FindPropData(const QString& APropName) const {
  for (const TPropDataPerst& prop : PropDataPerstList)
    if (prop.PropName == APropName) return prop.Data.get();
  return nullptr;
}

// Delete and Exchange call this only for its bounds check, so a bad index raises EListError before
// the vector is touched.
TPatternInstanceData& TCombinationList::Item(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count())
    throw EListError(QStringLiteral("Combination index out of bounds (%1)").arg(AIndex));
  return *FItems[size_t(AIndex)];
}

// Every category bit the pattern needs must be among the plugin's. For example, pattern 0b011 with
// plugin 0b001 gives 0b001, which is not 0b011, so the result is false.
bool TCombinationList::CanCombine(const TPatternMeta& APattern,
                                  const TPluginStoredLibInfo& APlugin) {
  return (APattern.CanWorkCategory & APlugin.PluginInfoCopy().CanWorkCategory) ==
         APattern.CanWorkCategory;
}

// The item gets one empty stream for each of the plugin's properties, in the plugin's order.
TPatternInstanceData& TCombinationList::AddCombinationItem(TPatternMeta& APattern,
                                                           TPluginStoredLibInfo& APlugin,
                                                           int AInsertIndex) {
  auto item = std::make_unique<TPatternInstanceData>();
  item->PatternMetaRef = &APattern;
  item->PluginLibRef = &APlugin;
  for (const auto& property : APlugin.Properties())
    item->PropDataPerstList.push_back({property->PropName(), std::make_unique<TMemoryStream>()});
  // Any negative index appends, and an index equal to Count appends too. A larger index raises,
  // and the new item is then discarded.
  const int index = AInsertIndex < 0 ? Count() : AInsertIndex;
  if (index > Count())
    throw EListError(QStringLiteral("Combination index out of bounds (%1)").arg(index));
  return **FItems.insert(FItems.begin() + index, std::move(item));
}

void TCombinationList::Delete(int AIndex) {
  Item(AIndex);
  FItems.erase(FItems.begin() + AIndex);
}

void TCombinationList::Exchange(int AIndex1, int AIndex2) {
  Item(AIndex1);
  Item(AIndex2);
  std::swap(FItems[size_t(AIndex1)], FItems[size_t(AIndex2)]);
}

// Also empties the left-out list, so a reload starts with no stale notes.
void TCombinationList::Clear() {
  FItems.clear();
  FLeftOut.clear();
}

void TCombinationList::Swap(TCombinationList& AOther) {
  FItems.swap(AOther.FItems);
  FLeftOut.swap(AOther.FLeftOut);
}

// ---- Stream ---------------------------------------------------------------------------------

void TCombinationList::SaveToStream(TStream& AStream) const {
  // The layout is: an Int32 count, then for each item its pattern, a HasPlugin byte and, with a
  // plugin, its StrID, an Int32 property count and, per property, its name, an Int32 size and the
  // bytes.
  StreamWriteInt32(AStream, Count());
  for (const auto& item : FItems) {
    WriteStrUtf8(AStream, item->PatternMetaRef->PatType);
    const TPluginStoredLibInfo* plugin = item->PluginLibRef;
    StreamWriteByte(AStream, plugin ? 1 : 0);
    if (!plugin) continue;
    WriteStrUtf8(AStream, plugin->PluginInfoCopy().StrID);
    StreamWriteInt32(AStream, int(plugin->Properties().size()));
    // Properties follow the plugin's current list. A property that has no stream in the item is
    // written with size 0.
    for (const auto& property : plugin->Properties()) {
      WriteStrUtf8(AStream, property->PropName());
      const TMemoryStream* data = item->FindPropData(property->PropName());
      const qint64 size = data ? data->Bytes().size() : 0;
      // The size is narrowed to int, the width ReadCount reads back.
      StreamWriteInt32(AStream, int(size));
      if (size > 0) AStream.WriteBuffer(data->Memory(), size);
    }
  }
}

void TCombinationList::LoadFromStream(TStream& AStream) {
  Clear();
  // An empty stream gives an empty list without raising.
  if (BytesLeft(AStream) == 0) return;
  try {
    const int count = ReadCount(AStream, kMinCombinationBytes, "combination");
    for (int i = 0; i < count; ++i) ReadCombination(AStream);
  } catch (...) {
    Clear();
    throw;
  }
}

// A pattern that holds control characters yields null, but ReadCombination still consumes the rest
// of its record, so the stream stays in step. A leading "/" picks the folder category.
TPatternMeta* TCombinationList::ReadPattern(TStream& AStream) {
  const QString text = StreamReadStrUtf8(AStream);
  if (StrHasControlChars(text)) {
    if (kqLoggingProgram)
      kqLoggingProgram->Log(nullptr, nullptr, QStringLiteral("EReadError"),
                            QStringLiteral("Combination list: a filter pattern holding control "
                                           "characters was dropped."));
    return nullptr;
  }
  return FPatterns.AddPatternMeta(
      text, patUser, text.startsWith(u'/') ? kqPatCategoryFolders : kqPatCategoryFiles, -1);
}

// The whole record is read even when the combination is dropped, so the records after it stay
// aligned.
void TCombinationList::ReadCombination(TStream& AStream) {
  TPatternMeta* pattern = ReadPattern(AStream);
  // A 0 HasPlugin byte ends the record: nothing is added and nothing is noted as left out.
  if (StreamReadByte(AStream) == 0) return;
  const QString strID = StreamReadStrUtf8(AStream);
  TPluginStoredLibInfo* plugin = FindPluginByStrID(strID);
  const bool runs = pattern && plugin && CanCombine(*pattern, *plugin);
  TPatternInstanceData* item = runs ? &AddCombinationItem(*pattern, *plugin) : nullptr;
  // A combination is noted as left out only when its pattern was kept. A dropped pattern was
  // already logged by ReadPattern.
  if (pattern && !runs) NoteLeftOut({pattern->PatType, strID, plugin != nullptr});
  const int propCount = ReadCount(AStream, kMinPropertyBytes, "property");
  for (int i = 0; i < propCount; ++i) {
    const QString name = StreamReadStrUtf8(AStream);
    if (plugin) plugin->Properties().GetPropertyByName(name);
    // A minimum of 1 byte per unit keeps size within the bytes left, so the copy or the seek
    // cannot run past the end.
    const int size = ReadCount(AStream, 1, "property data");
    TMemoryStream* data = item ? item->FindPropData(name) : nullptr;
    // Data is copied only into a stream the item already has under that name. Unknown names and
    // dropped items are skipped by seeking past their bytes.
    if (size > 0 && data) {
      data->Clear();
      data->CopyFrom(AStream, size);
      // The position is rewound so that the stream's readers start at its first byte.
      data->SetPosition(0);
    } else {
      AStream.Seek(size, soCurrent);
    }
  }
}

void TCombinationList::NoteLeftOut(const TLeftOutCombination& ACombination) {
  FLeftOut.append(ACombination);
  if (kqLoggingProgram)
    kqLoggingProgram->Log(nullptr, nullptr, QStringLiteral("CombinationLeftOut"),
                          ACombination.Description());
}

QString TCombinationList::SaveToHexStr() const {
  TMemoryStream stream;
  SaveToStream(stream);
  return MemStreamToHexStr(stream);
}

void TCombinationList::LoadFromHexStr(const QString& AHexStr) {
  // Clearing comes first, so a hex string that fails to convert leaves an empty list.
  Clear();
  const std::unique_ptr<TMemoryStream> stream = HexStrToStream(AHexStr);
  LoadFromStream(*stream);
}

// Each combination carries the item's pattern text, its plugin pointer and a copy of every
// property's bytes, in the item's order.
QList<TBatchCombinationSettings> TCombinationList::BatchCombinations() const {
  QList<TBatchCombinationSettings> result;
  for (const auto& item : FItems) {
    TBatchCombinationSettings combination;
    combination.Pattern = item->PatternMetaRef->PatType;
    combination.Plugin = item->PluginLibRef;
    for (const TPropDataPerst& prop : item->PropDataPerstList)
      combination.PropData.append({prop.PropName, prop.Data->Bytes()});
    result.append(combination);
  }
  return result;
}
