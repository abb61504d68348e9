#pragma once

// TCombinationList: the open project's filter/module combinations and their stored form. Not
// locked: main thread only. The list owns its combinations and their streams, not the patterns or
// plug-in records they name.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <map>
#include <memory>
#include <vector>

#include "app/PatternMetaList.h"
#include "batch/BatchSettings.h"
#include "rtl/Streams.h"

class TPluginStoredLibInfo;

// A property's persisted data in one combination: its name and the editor's stream.
struct TPropDataPerst {
  QString PropName;
  std::unique_ptr<TMemoryStream> Data;
};

// One filter/module combination. The pattern and the plug-in are not owned.
struct TPatternInstanceData {
  TPatternMeta* PatternMetaRef = nullptr;
  TPluginStoredLibInfo* PluginLibRef = nullptr;
  // One entry per property the plug-in declared when the combination was made, in order.
  std::vector<TPropDataPerst> PropDataPerstList;

  // The stream of APropName; nullptr when the combination has none.
  TMemoryStream* FindPropData(const QString& APropName) const;
};

// A stored combination that loading left out, as it cannot run: no plug-in has its identifier
// (not installed here, or left out at start-up), or its plug-in does not work on the filter's
// kind of path.
struct TLeftOutCombination {
  QString Pattern;
  QString StrID;
  bool PluginFound = false;

  // One sentence naming the filter, the plug-in and why, control characters written out.
  QString Description() const;
};

// The project's ordered filter/module combinations, and their binary form:
//   Int32 N; N x (U8 pattern; Byte HasPlugin; when 1: U8 StrID; Int32 P;
//                 P x (U8 property name; Int32 S; S bytes))
// (little-endian; U8 is the UTF-8 counted string with its signature). A project file holds it
// as hex text. The list works on the patterns of a pattern list it does not own.
class TCombinationList {
 public:
  explicit TCombinationList(TPatternMetaList& APatterns) : FPatterns(APatterns) {}

  TPatternMetaList& Patterns() const { return FPatterns; }
  int Count() const { return int(FItems.size()); }
  TPatternInstanceData& Item(int AIndex) const;

  // Whether every category bit of the pattern is one the plug-in works on.
  static bool CanCombine(const TPatternMeta& APattern, const TPluginStoredLibInfo& APlugin);
  // A new combination with one empty stream per property of APlugin, appended, or inserted at
  // AInsertIndex (0 .. Count).
  TPatternInstanceData& AddCombinationItem(TPatternMeta& APattern, TPluginStoredLibInfo& APlugin,
                                           int AInsertIndex = -1);
  void Delete(int AIndex);
  void Exchange(int AIndex1, int AIndex2);
  void Clear();
  // Exchanges the combinations of two lists on the same pattern list.
  void Swap(TCombinationList& AOther);

  // Writes the list at the stream's position.
  void SaveToStream(TStream& AStream) const;
  // Replaces the list by the stream's combinations, from its position. Keeps a combination
  // only when a discovered plug-in has its StrID and works on its pattern, and its pattern
  // holds no control character; other ones are skipped, those with a plug-in that cannot run
  // noted in LeftOut() and in the program log. Raises EReadError for a stream
  // that ends early or holds a count that is negative or larger than what is left, and the
  // not-found error of a property name that the plug-in does not declare; the list is then empty.
  void LoadFromStream(TStream& AStream);
  QString SaveToHexStr() const;
  // Raises EConvertError for text that is not hex text (the list is then empty), else as
  // LoadFromStream.
  void LoadFromHexStr(const QString& AHexStr);

  // The combinations as a batch run takes them.
  QList<TBatchCombinationSettings> BatchCombinations() const;
  // The stored combinations the last load left out, in stored order; emptied with the list.
  const QList<TLeftOutCombination>& LeftOut() const { return FLeftOut; }

 private:
  void ReadCombination(TStream& AStream);
  // nullptr for a damaged pattern (one holding control characters), which is logged.
  TPatternMeta* ReadPattern(TStream& AStream);
  void NoteLeftOut(const TLeftOutCombination& ACombination);

  TPatternMetaList& FPatterns;
  std::vector<std::unique_ptr<TPatternInstanceData>> FItems;
  QList<TLeftOutCombination> FLeftOut;
};
