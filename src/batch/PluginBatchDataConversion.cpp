// The batch data conversions of each property kind.

#include "batch/PluginBatchDataConversion.h"

#include <QList>
#include <optional>

#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "foundation/Errors.h"
#include "foundation/StreamValues.h"
#include "foundation/StringHelpers.h"
#include "rtl/Exception.h"
#include "rtl/StringList.h"

namespace {

// The persisted-data conversion of the single-choice, multiple-choice and file kinds: that data is
// passed on unchanged. Through Convert the source starts at position 0, so the whole stream is
// appended to ATo; an empty stream appends nothing.
void CopyRest(TMemoryStream& AFrom, TMemoryStream& ATo, const TPluginBatchDataProperty&) {
  const qint64 rest = AFrom.Size() - AFrom.Position();
  if (rest > 0) ATo.CopyFrom(AFrom, rest);
}

// ---- Single choice ----

// Reads one choice item (id, caption, selected flag); the id if it is selected.
std::optional<QByteArray> ReadChosenID(TMemoryStream& AFrom) {
  // An item is laid out as an 8-bit id, a UTF-8 caption and one selected byte. The caption is read
  // only to step past it, and any non-zero byte counts as selected.
  const QByteArray id = StreamReadStrARaw(AFrom);
  StreamReadStrUtf8Plain(AFrom);  // caption
  if (StreamReadByte(AFrom) == 0) return std::nullopt;
  return id;
}

// The first selected choice; every choice is read, so that defaults short of their count fail.
void ChoiceSingleFromInit(TMemoryStream& AFrom, TMemoryStream& ATo,
                          const TPluginBatchDataProperty&) {
  // Only the first selected id is kept; later selected items are still read. For items A (0), B
  // (1) and C (1), "B" is written. With none selected, an empty id is written.
  std::optional<QByteArray> chosen;
  const int count = StreamReadItemCount(AFrom);
  for (int i = 0; i < count; ++i) {
    const auto id = ReadChosenID(AFrom);
    if (!chosen) chosen = id;
  }
  StreamWriteStrA(ATo, chosen.value_or(QByteArray()));
}

// ---- Multiple choice ----

void ChoiceMultipleFromInit(TMemoryStream& AFrom, TMemoryStream& ATo,
                            const TPluginBatchDataProperty&) {
  // A count of 0 goes first, and its position is kept so it can be patched once the loop knows how
  // many items were selected. If none were, the 0 stays. Otherwise the position returns to the
  // end, so later appends follow the ids. For 3 items with 2 selected, the result is 2 followed by
  // the two ids.
  const qint64 countAt = ATo.Position();
  StreamWriteInt32(ATo, 0);
  int chosen = 0;
  const int count = StreamReadItemCount(AFrom);
  for (int i = 0; i < count; ++i) {
    if (const auto id = ReadChosenID(AFrom)) {
      StreamWriteStrA(ATo, *id);
      ++chosen;
    }
  }
  if (chosen == 0) return;
  const qint64 end = ATo.Position();
  ATo.SetPosition(countAt);
  StreamWriteInt32(ATo, chosen);
  ATo.SetPosition(end);
}

// ---- Text boxes ----

void TextBoxesFromPerst(TMemoryStream& AFrom, TMemoryStream& ATo, const TPluginBatchDataProperty&) {
  // Persisted layout: a count, then an 8-bit id and a UTF-8 value per box. The value is written
  // back with a byte order mark.
  const int count = StreamReadItemCount(AFrom);
  StreamWriteInt32(ATo, count);
  for (int i = 0; i < count; ++i) {
    StreamWriteStrA(ATo, StreamReadStrARaw(AFrom));
    StreamWriteStrUtf8Bom(ATo, StreamReadStrUtf8Raw(AFrom));
  }
}

// The init layout also holds a caption between each box's id and its default value. The caption is
// dropped, so the output has the same shape as the persisted conversion's.
void TextBoxesFromInit(TMemoryStream& AFrom, TMemoryStream& ATo, const TPluginBatchDataProperty&) {
  const int count = StreamReadItemCount(AFrom);
  StreamWriteInt32(ATo, count);
  for (int i = 0; i < count; ++i) {
    StreamWriteStrA(ATo, StreamReadStrARaw(AFrom));
    StreamReadStrUtf8Plain(AFrom);  // caption
    StreamWriteStrUtf8Bom(ATo, StreamReadStrUtf8Raw(AFrom));
  }
}

// ---- File ----

void FileFromInit(TMemoryStream& AFrom, TMemoryStream& ATo, const TPluginBatchDataProperty&) {
  StreamWriteStrUtf8Bom(ATo, StreamReadStrUtf8Raw(AFrom));  // the flags that follow stay behind
}

// ---- Grid ----

struct TGridColumn {
  // Flags are read only from init data. For persisted data they stay 0.
  QByteArray ID;
  int Flags = 0;
};

// A table of cells, columns fixed, rows growing to the highest row given.
class TGridTable {
 public:
  explicit TGridTable(int AColumnCount) : FColumnCount(AColumnCount) {}

  // AColumn lies in the table; the rows grow to ARow.
  void Put(int AColumn, int ARow, const QString& AValue) {
    CheckGridCellRow(ARow, FColumnCount);
    // The size is computed in 64 bits before it is compared. With 3 columns, Put(1, 2) grows the
    // table to 9 cells and writes index 7. The table never shrinks, and cells that no Put reached
    // stay empty strings.
    const qint64 cells = (qint64(ARow) + 1) * FColumnCount;
    if (cells > FCells.size()) FCells.resize(cells);
    FCells[ARow * FColumnCount + AColumn] = AValue;
  }
  QString& At(int AColumn, int ARow) { return FCells[ARow * FColumnCount + AColumn]; }
  // A table with no columns has no rows, which avoids dividing by zero.
  int RowCount() const { return FColumnCount > 0 ? int(FCells.size() / FColumnCount) : 0; }
  // The cells row by row.
  std::unique_ptr<TStringList> Flattened() const {
    auto list = std::make_unique<TStringList>();
    for (const QString& cell : FCells) list->Add(cell);
    return list;
  }

 private:
  int FColumnCount;
  QList<QString> FCells;
};

// The list is sized from the stream's count and then filled in place. Init data also holds a
// caption, a width and the flags for each column; only the flags are kept.
QList<TGridColumn> ReadGridColumns(TMemoryStream& AFrom, bool AFromInit) {
  QList<TGridColumn> columns(StreamReadItemCount(AFrom));
  for (TGridColumn& column : columns) {
    column.ID = StreamReadStrARaw(AFrom);
    if (!AFromInit) continue;
    StreamReadStrUtf8Plain(AFrom);  // caption
    StreamReadStrARaw(AFrom);       // width
    column.Flags = StreamReadInt32(AFrom);
  }
  return columns;
}

TGridTable ReadGridCells(TMemoryStream& AFrom, int AColumnCount) {
  TGridTable table(AColumnCount);
  StreamReadGridCells(AFrom, AColumnCount, [&](int AColumn, int ARow, QString& AValue) {
    table.Put(AColumn, ARow, AValue);
  });
  return table;
}

// The static_cast relies on the lookup by name having been made for the vptGrid kind. A failed
// lookup raises with the message given here.
TPluginPropertyGrid& GridProperty(const TPluginBatchDataProperty& AProperty) {
  return *static_cast<TPluginPropertyGrid*>(AProperty.Lib.Properties().GetPropertyByNameAndValType(
      AProperty.PropName, vptGrid, true, QStringLiteral("Grid batch data could not be converted")));
}

void GridToBatch(TMemoryStream& AFrom, TMemoryStream& ATo,
                 const TPluginBatchDataProperty& AProperty, bool AFromInit) {
  const QList<TGridColumn> columns = ReadGridColumns(AFrom, AFromInit);
  const int columnCount = int(columns.size());
  TGridTable table = ReadGridCells(AFrom, columnCount);
  // Only in init data, and only in row 0: a non-empty cell of a column flagged
  // gcfPickListFromDefault holds a pick-list spec, and it is replaced by that spec's default.
  if (AFromInit && table.RowCount() > 0)
    for (int column = 0; column < columnCount; ++column) {
      QString& cell = table.At(column, 0);
      if ((columns[column].Flags & gcfPickListFromDefault) && !cell.isEmpty())
        cell = ParseGridPickListSpec(cell).Default;
    }
  std::unique_ptr<TStringList> cells = table.Flattened();
  // GetRealValues gets the flattened cells with the column count. Each cell it returns is written
  // with its column's id, its column index, its row index and its UTF-8 value. With 2 columns,
  // kept cell 3 is written as column 1, row 1.
  const std::unique_ptr<TStringList> kept =
      GridProperty(AProperty).GetRealValues(*cells, columnCount, false);
  StreamWriteInt32(ATo, kept->Count());
  for (int i = 0; i < kept->Count(); ++i) {
    StreamWriteStrA(ATo, columns[i % columnCount].ID);
    StreamWriteInt32(ATo, i % columnCount);
    StreamWriteInt32(ATo, i / columnCount);
    StreamWriteStrUtf8Bom(ATo, (*kept)[i].toUtf8());
  }
}

void GridFromPerst(TMemoryStream& AFrom, TMemoryStream& ATo,
                   const TPluginBatchDataProperty& AProperty) {
  GridToBatch(AFrom, ATo, AProperty, false);
}

void GridFromInit(TMemoryStream& AFrom, TMemoryStream& ATo,
                  const TPluginBatchDataProperty& AProperty) {
  GridToBatch(AFrom, ATo, AProperty, true);
}

// Each entry pairs the persisted-data conversion with the init-data conversion, in that order.
const TPluginBatchDataConversion ChoiceSingle = {CopyRest, ChoiceSingleFromInit};
const TPluginBatchDataConversion ChoiceMultiple = {CopyRest, ChoiceMultipleFromInit};
const TPluginBatchDataConversion TextBoxes = {TextBoxesFromPerst, TextBoxesFromInit};
const TPluginBatchDataConversion Grid = {GridFromPerst, GridFromInit};
const TPluginBatchDataConversion File = {CopyRest, FileFromInit};

// The source is rewound before the conversion so it is read from its start, and rewound afterwards
// so the caller can read it again. The output is appended at ATo's own position.
void Convert(TPluginBatchDataConvert AConvert, TMemoryStream& AFrom, TMemoryStream& ATo,
             const TPluginBatchDataProperty& AProperty) {
  AFrom.SetPosition(0);
  AConvert(AFrom, ATo, AProperty);
  AFrom.SetPosition(0);
}

}  // namespace

const TPluginBatchDataConversion& GetPluginBatchDataConversion(TVisualPropType AVisualPropType) {
  // Kinds that no case covers, vptCustom among them, leave the switch and raise.
  switch (AVisualPropType) {
    case vtpChoiceSingle:
      return ChoiceSingle;
    case vtpChoiceMultiple:
      return ChoiceMultiple;
    case vptTextBoxes:
      return TextBoxes;
    case vptGrid:
      return Grid;
    case vptFile:
      return File;
  }
  throw Exception(QStringLiteral(
      "\"GetPluginPropFrameClass\" failed to find correct descendant of \"TFrameCommonClass\""));
}

std::unique_ptr<TMemoryStream> CreatePluginBatchDataStream(
    const TPluginBatchDataConversion& AConversion, TPluginStoredLibInfo& APluginStoredLibInfo,
    const QString& APropName, TMemoryStream* APerstStream) {
  const TPluginBatchDataProperty property{APluginStoredLibInfo, APropName};
  auto result = std::make_unique<TMemoryStream>();
  // Persisted data wins only when it is given and not empty. Otherwise the init stream is used,
  // and when that is empty too the result stays empty.
  if (APerstStream && APerstStream->Size() > 0) {
    Convert(AConversion.ToBatchFromPerstData, *APerstStream, *result, property);
  } else {
    TMemoryStream* init = APluginStoredLibInfo.Properties().GetPluginInitData(APropName);
    if (init->Size() > 0) Convert(AConversion.ToBatchFromInitData, *init, *result, property);
  }
  result->SetPosition(0);
  return result;
}

std::unique_ptr<TMemoryStream> CreateCombinationBatchDataStream(TPluginStoredLibInfo& ALib,
                                                                const QString& AFilter,
                                                                const QString& APropName,
                                                                TMemoryStream* APerstStream) {
  try {
    // Both a missing property and a kind without a conversion raise Exception. The catch rethrows
    // it, of its own class, with a message naming the property, the plug-in and the filter.
    const TPluginProperty& property =
        ALib.Properties().Find(APropName, QStringLiteral("Batch data could not be converted"));
    return CreatePluginBatchDataStream(GetPluginBatchDataConversion(property.VisualPropType()),
                                       ALib, APropName, APerstStream);
  } catch (const Exception& E) {
    std::rethrow_exception(E.CopyWithMessage(
        QStringLiteral("The data of the property \"%1\" of the plugin \"%2\" in the "
                       "combination with the filter \"%3\" cannot be read: %4")
            .arg(StrEscapeControlChars(APropName), StrEscapeControlChars(ALib.PluginPathName()),
                 StrEscapeControlChars(AFilter), ExceptionText(E))));
  }
}

void CheckPluginDefaults(TPluginStoredLibInfo& ALib) {
  // Each property other than vptCustom is converted with no persisted data, so its init stream is
  // what is read. The result is dropped; only a raised error matters.
  for (const auto& property : ALib.Properties()) {
    if (property->VisualPropType() == vptCustom) continue;
    const QString& name = property->PropName();
    try {
      CreatePluginBatchDataStream(GetPluginBatchDataConversion(property->VisualPropType()), ALib,
                                  name, nullptr);
    } catch (const Exception& E) {
      std::rethrow_exception(
          E.CopyWithMessage(QStringLiteral("The defaults of the property \"%1\" cannot be read "
                                           "back: %2")
                                .arg(StrEscapeControlChars(name), ExceptionText(E))));
    }
  }
}
