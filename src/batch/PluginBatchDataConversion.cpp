// The batch data conversions of each property kind, and the context of the conversion under way.
// One conversion at a time.

#include "batch/PluginBatchDataConversion.h"

#include <QList>
#include <optional>

#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "foundation/Errors.h"
#include "foundation/StreamValues.h"
#include "rtl/StringList.h"

TPluginStoredLibInfo* CurBatchPluginLib = nullptr;
QString CurBatchPropName;

namespace {

void CopyRest(TMemoryStream& AFrom, TMemoryStream& ATo) {
  const qint64 rest = AFrom.Size() - AFrom.Position();
  if (rest > 0) ATo.CopyFrom(AFrom, rest);
}

// ---- Single choice ----

// Reads one choice item (id, caption, selected flag); the id if it is selected.
std::optional<QByteArray> ReadChosenID(TMemoryStream& AFrom) {
  const QByteArray id = StreamReadStrARaw(AFrom);
  StreamReadStrUtf8Plain(AFrom);  // caption
  if (StreamReadByte(AFrom) == 0) return std::nullopt;
  return id;
}

void ChoiceSingleFromInit(TMemoryStream& AFrom, TMemoryStream& ATo) {
  const int count = StreamReadItemCount(AFrom);
  for (int i = 0; i < count; ++i) {
    if (const auto id = ReadChosenID(AFrom)) {
      StreamWriteStrA(ATo, *id);
      return;
    }
  }
  StreamWriteStrA(ATo, QByteArray());
}

// ---- Multiple choice ----

void ChoiceMultipleFromInit(TMemoryStream& AFrom, TMemoryStream& ATo) {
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

void TextBoxesFromPerst(TMemoryStream& AFrom, TMemoryStream& ATo) {
  const int count = StreamReadItemCount(AFrom);
  StreamWriteInt32(ATo, count);
  for (int i = 0; i < count; ++i) {
    StreamWriteStrA(ATo, StreamReadStrARaw(AFrom));
    StreamWriteStrUtf8Bom(ATo, StreamReadStrUtf8Raw(AFrom));
  }
}

void TextBoxesFromInit(TMemoryStream& AFrom, TMemoryStream& ATo) {
  const int count = StreamReadItemCount(AFrom);
  StreamWriteInt32(ATo, count);
  for (int i = 0; i < count; ++i) {
    StreamWriteStrA(ATo, StreamReadStrARaw(AFrom));
    StreamReadStrUtf8Plain(AFrom);  // caption
    StreamWriteStrUtf8Bom(ATo, StreamReadStrUtf8Raw(AFrom));
  }
}

// ---- File ----

void FileFromInit(TMemoryStream& AFrom, TMemoryStream& ATo) {
  StreamWriteStrUtf8Bom(ATo, StreamReadStrUtf8Raw(AFrom));  // the flags that follow stay behind
}

// ---- Grid ----

struct TGridColumn {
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
    const qint64 cells = (qint64(ARow) + 1) * FColumnCount;
    if (cells > FCells.size()) FCells.resize(cells);
    FCells[ARow * FColumnCount + AColumn] = AValue;
  }
  QString& At(int AColumn, int ARow) { return FCells[ARow * FColumnCount + AColumn]; }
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

TPluginPropertyGrid& CurBatchGridProperty() {
  if (!CurBatchPluginLib) throw EkqPointerRefNotAssigned(QStringLiteral("CurBatchPluginLib"));
  return *static_cast<TPluginPropertyGrid*>(CurBatchPluginLib->GetPropertyByNameAndValType(
      CurBatchPropName, vptGrid, true, QStringLiteral("Grid batch data could not be converted")));
}

void GridToBatch(TMemoryStream& AFrom, TMemoryStream& ATo, bool AFromInit) {
  const QList<TGridColumn> columns = ReadGridColumns(AFrom, AFromInit);
  const int columnCount = int(columns.size());
  TGridTable table = ReadGridCells(AFrom, columnCount);
  if (AFromInit && table.RowCount() > 0)
    for (int column = 0; column < columnCount; ++column) {
      QString& cell = table.At(column, 0);
      if ((columns[column].Flags & gcfPickListFromDefault) && !cell.isEmpty())
        cell = ParseGridPickListSpec(cell).Default;
    }
  std::unique_ptr<TStringList> cells = table.Flattened();
  const std::unique_ptr<TStringList> kept =
      CurBatchGridProperty().GetRealValues(*cells, columnCount, false);
  StreamWriteInt32(ATo, kept->Count());
  for (int i = 0; i < kept->Count(); ++i) {
    StreamWriteStrA(ATo, columns[i % columnCount].ID);
    StreamWriteInt32(ATo, i % columnCount);
    StreamWriteInt32(ATo, i / columnCount);
    StreamWriteStrUtf8Bom(ATo, (*kept)[i].toUtf8());
  }
}

void GridFromPerst(TMemoryStream& AFrom, TMemoryStream& ATo) {
  GridToBatch(AFrom, ATo, false);
}

void GridFromInit(TMemoryStream& AFrom, TMemoryStream& ATo) {
  GridToBatch(AFrom, ATo, true);
}

const TPluginBatchDataConversion ChoiceSingle = {CopyRest, ChoiceSingleFromInit};
const TPluginBatchDataConversion ChoiceMultiple = {CopyRest, ChoiceMultipleFromInit};
const TPluginBatchDataConversion TextBoxes = {TextBoxesFromPerst, TextBoxesFromInit};
const TPluginBatchDataConversion Grid = {GridFromPerst, GridFromInit};
const TPluginBatchDataConversion File = {CopyRest, FileFromInit};

// Sets the conversion context for the life of the object.
class TConversionContext {
 public:
  TConversionContext(TPluginStoredLibInfo& ALib, const QString& APropName) {
    CurBatchPluginLib = &ALib;
    CurBatchPropName = APropName;
  }
  ~TConversionContext() { PluginBatchDataConversion_Finalize(); }
  TConversionContext(const TConversionContext&) = delete;
  TConversionContext& operator=(const TConversionContext&) = delete;
};

void Convert(TPluginBatchDataConvert AConvert, TMemoryStream& AFrom, TMemoryStream& ATo) {
  AFrom.SetPosition(0);
  AConvert(AFrom, ATo);
  AFrom.SetPosition(0);
}

}  // namespace

const TPluginBatchDataConversion& GetPluginBatchDataConversion(TVisualPropType AVisualPropType) {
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
  TConversionContext context(APluginStoredLibInfo, APropName);
  auto result = std::make_unique<TMemoryStream>();
  if (APerstStream && APerstStream->Size() > 0) {
    Convert(AConversion.ToBatchFromPerstData, *APerstStream, *result);
  } else {
    TMemoryStream* init = APluginStoredLibInfo.GetPluginInitData(APropName);
    if (init->Size() > 0) Convert(AConversion.ToBatchFromInitData, *init, *result);
  }
  result->SetPosition(0);
  return result;
}

void PluginBatchDataConversion_Finalize() {
  CurBatchPluginLib = nullptr;
  CurBatchPropName.clear();
}
