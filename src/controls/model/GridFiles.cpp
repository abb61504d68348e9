// The grid's files: binary stream, CSV/SSV/TSV, its own XML and an HTML table (written only).
// Main thread only, like the grid.

#include <QFileInfo>
#include <QtEndian>

#include "controls/model/HtmlEntityTables.h"
#include "controls/model/SgmlDocUtilities.h"
#include "controls/model/StringGrid.h"
#include "foundation/Conversions.h"
#include "foundation/Csv.h"
#include "foundation/Errors.h"
#include "foundation/Files.h"
#include "foundation/StringHelpers.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"

namespace {

const QString kqGridMakerUrl = QStringLiteral("https://www.kestrune.example");
const QString kqGridMakerHost = QStringLiteral("www.kestrune.example");
const QString kqCrLf = QStringLiteral("\r\n");

// The name written into the XML generator block and the HTML Generator meta tag: a fixed prefix
// followed by the grid's class name.
QString GeneratorName() {
  return QStringLiteral("Kestrune ") + TkqStringGrid::kqClassName;
}

// --- Binary -------------------------------------------------------------------------------------

void WriteInt(TStream& AStream, qint32 AValue) {
  // Every integer of the binary format is 4 bytes in little-endian order, whatever the host's
  // order; TBinaryReader::Int reads it back the same way.
  const qint32 le = qToLittleEndian(AValue);
  AStream.WriteBuffer(&le, 4);
}

// Reads the stream of a damaged file without trusting it: every count is checked against the
// bytes that are left before anything is allocated.
class TBinaryReader {
 public:
  explicit TBinaryReader(TStream& AStream) : FStream(AStream) {}

  qint32 Int() {
    qint32 value = 0;
    FStream.ReadBuffer(&value, 4);
    return qFromLittleEndian(value);
  }
  quint8 Byte() {
    quint8 value = 0;
    FStream.ReadBuffer(&value, 1);
    return value;
  }
  // The bytes left from the current position; Cell and LoadFromStream check every count against it
  // before they allocate anything.
  qint64 Left() { return FStream.Size() - FStream.Position(); }
  // A cell is a 4-byte byte count followed by that many bytes of UTF-16 little-endian units. The
  // count must be even, non-negative and no larger than what is left; for example, 6 gives 3
  // characters.
  QString Cell() {
    const qint32 bytes = Int();
    if (bytes < 0 || bytes % 2 != 0 || bytes > Left()) Fail("a cell's byte count is wrong");
    // The buffer is left uninitialized because ReadBuffer overwrites all bytes / 2 units straight
    // after it, and the count has already been checked.
    QString text(bytes / 2, Qt::Uninitialized);
    FStream.ReadBuffer(text.data(), bytes);
    // Turns each unit from little-endian into host order; on a little-endian host this changes
    // nothing.
    for (QChar& c : text) c = QChar(qFromLittleEndian(c.unicode()));
    return text;
  }
  // All damage ends in an EReadError whose message starts with a fixed prefix, so a caller can
  // catch a single type.
  [[noreturn]] static void Fail(const QString& AWhat) {
    throw EReadError(QStringLiteral("Damaged grid stream: ") + AWhat);
  }

 private:
  TStream& FStream;
};

// --- Text
// -----------------------------------------------------------------------------------------

QString XmlEscape(const QString& AText) {
  // Replaces the core entity characters with their entity names in one StrReplaceMulti pass, for
  // use in element text and id attributes.
  return StrReplaceMulti(AText, kqEntityCoreChars, kqEntityCoreNames, rfReplaceAll);
}

// taLeftJustify and any value not listed fall through to "left".
QString AlignName(TAlignment AAlignment) {
  switch (AAlignment) {
    case taRightJustify:
      return QStringLiteral("right");
    case taCenter:
      return QStringLiteral("center");
    case taLeftJustify:
      break;
  }
  return QStringLiteral("left");
}

// The value of AName="..." in a start tag, or empty.
QString AttributeValue(QStringView ATag, const QString& AName) {
  // Searches ignoring case for the first AName=" in the tag and reads up to the next double quote;
  // a value in single quotes or without quotes reads as empty. Example: <col id="a1"> with "id"
  // gives "a1".
  const QString key = AName + QStringLiteral("=\"");
  const qsizetype start = ATag.indexOf(key, 0, Qt::CaseInsensitive);
  if (start < 0) return QString();
  const qsizetype from = start + key.size();
  const qsizetype end = ATag.indexOf(u'"', from);
  return end < 0 ? QString() : ATag.sliced(from, end - from).toString();
}

// Reads tagged elements one after the other from a text, ignoring case: each read moves past
// the end tag it found; a missing element reads as empty and moves nothing.
class TTagCursor {
 public:
  // Holds a view, not a copy: the viewed text must outlive the cursor. In LoadFromXMLStr every
  // view points into AXMLStr.
  explicit TTagCursor(QStringView AText) : FText(AText) {}

  // The content of the next <AName>...</AName>.
  QStringView Element(const QString& AName) {
    // Stays empty when Next finds nothing, so a missing element reads as an empty string and the
    // cursor does not move.
    QStringView tag;
    QStringView content;
    Next(u'<' + AName + u'>', QString(), QStringLiteral("</") + AName + u'>', tag, content);
    return content;
  }
  // The next <col ...>...</col>: its start tag and content; False when none is left.
  bool Col(QStringView& AStartTag, QStringView& AContent) {
    // The start tag is "<col" up to the next ">", so attributes such as id or data fall inside
    // AStartTag.
    return Next(QStringLiteral("<col"), QStringLiteral(">"), QStringLiteral("</col>"), AStartTag,
                AContent);
  }

 private:
  // Searches from FPos for AStart1, then for AStart2 (if given) after it, then for AEnd after
  // that. FPos moves past AEnd only when all of them are found. Example: in <col
  // data="ab">x</col>, AStartTag is <col data="ab"> and AContent is x.
  bool Next(const QString& AStart1, const QString& AStart2, const QString& AEnd,
            QStringView& AStartTag, QStringView& AContent) {
    const qsizetype start = FText.indexOf(AStart1, FPos, Qt::CaseInsensitive);
    if (start < 0) return false;
    qsizetype inner = start + AStart1.size();
    if (!AStart2.isEmpty()) {
      const qsizetype close = FText.indexOf(AStart2, inner, Qt::CaseInsensitive);
      if (close < 0) return false;
      inner = close + AStart2.size();
    }
    const qsizetype end = FText.indexOf(AEnd, inner, Qt::CaseInsensitive);
    if (end < 0) return false;
    AStartTag = FText.sliced(start, inner - start);
    AContent = FText.sliced(inner, end - inner);
    FPos = end + AEnd.size();
    return true;
  }

  QStringView FText;
  qsizetype FPos = 0;
};

// The text between the start tag of grid and its last end tag; empty without both.
QStringView GridContent(const QString& AText) {
  // Takes the first "<grid", the first '>' after it, and the last "</grid>". A missing piece, or
  // an end tag placed before the '>', gives an empty view.
  const qsizetype start = AText.indexOf(QStringLiteral("<grid"), 0, Qt::CaseInsensitive);
  if (start < 0) return {};
  const qsizetype inner = AText.indexOf(u'>', start);
  const qsizetype end = AText.lastIndexOf(QStringLiteral("</grid>"), -1, Qt::CaseInsensitive);
  if (inner < 0 || end <= inner) return {};
  return QStringView(AText).sliced(inner + 1, end - inner - 1);
}

// The page declares ISO-8859-1: characters beyond ASCII go as numeric references.
QString HtmlText(const QString& AText) {
  // First replaces the export entity characters with their names, then writes each code point of
  // 0x80 or above as a decimal reference. Working on UCS-4 keeps a surrogate pair as one
  // reference: é becomes &#233;, U+1F600 becomes &#128512;.
  const QString escaped =
      StrReplaceMulti(AText, kqEntityHtmlExportChars, kqEntityHtmlExportNames, rfReplaceAll);
  QString out;
  for (const char32_t ch : escaped.toUcs4())
    out += ch < 0x80 ? QString(QChar(ch)) : QStringLiteral("&#%1;").arg(quint32(ch));
  return out;
}

// Surrounding spaces are ignored. An empty text, a non-number or an out-of-range number gives
// ADefault.
int IntOr(QStringView AText, int ADefault) {
  bool ok = false;
  const int value = AText.trimmed().toInt(&ok);
  return ok ? value : ADefault;
}

}  // namespace

// --- Loading frame ----------------------------------------------------------------------------

void TkqStringGrid::BeginFileLoad(bool AFixedInfo, int AFixedCols, int AFixedRows, int ADataCols,
                                  int ADataRows, bool ASetColCount, int& AFirstCol,
                                  int& AFirstRow) {
  // InitDoSpec here and FinitDoSpec in EndFileLoad bracket the cell writes of every loader. With
  // AFixedInfo the file's fixed counts apply and writes start at 0,0 after the fixed rows are
  // cleaned; otherwise writes start just past the grid's own fixed part.
  InitDoSpec();
  if (AFixedInfo) {
    SetFixedCols(AFixedCols);
    SetFixedRows(AFixedRows);
    AFirstCol = AFirstRow = 0;
    for (int r = 0; r < FFixedRows; ++r) CleanRow(r);
  } else {
    AFirstCol = FFixedCols;
    AFirstRow = FFixedRows;
  }
  CleanEditRows(true);
  // The grid keeps a data row and a data column whatever the file says.
  SetRowCount(FFixedRows + qMax(ADataRows, 1));
  // The XML loader passes ASetColCount false, so it keeps the current column count.
  if (ASetColCount) SetColCount(FFixedCols + qMax(ADataCols, 1));
}

void TkqStringGrid::EndFileLoad() {
  // What the load cleared and filled is no change.
  SetGridChanged(false);
  FinitDoSpec();
}

// --- Files
// ----------------------------------------------------------------------------------------

bool TkqStringGrid::LoadFromFile(const QString& AFileName) {
  // Returns false only when the path is not a file; read and parse errors come back as exceptions.
  if (!QFileInfo(AFileName).isFile()) return false;
  switch (FileType) {
    case gftBin: {
      TFileStream stream(AFileName, fmOpenRead);
      LoadFromStream(stream);
      break;
    }
    case gftHTML:
      // HTML is written but never read, so asking to load it throws.
      throw EkqValueOutOfValidRangeError(QString());
    case gftXML:
      LoadFromXMLStr(FileLoadText(AFileName));
      break;
    case gftCSV:
    case gftSSV:
    case gftTSV:
      LoadFromCSVStr(FileLoadText(AFileName));
      break;
  }
  return true;
}

bool TkqStringGrid::SaveToFile(const QString& AFileName, bool AResetGridChangedToFalse) {
  bool ok = false;
  switch (FileType) {
    case gftBin:
      // Only stream errors are turned into a false result; any other exception reaches the caller.
      try {
        TFileStream stream(AFileName, fmCreate);
        SaveToStream(stream);
        ok = true;
      } catch (const EStreamError&) {
      }
      break;
    case gftCSV:
      ok = FileSaveStrUtf8(AFileName, SaveToCSVStr(QStringLiteral(",")));
      break;
    case gftSSV:
      ok = FileSaveStrUtf8(AFileName, SaveToCSVStr(QStringLiteral(";")));
      break;
    case gftTSV:
      ok = FileSaveStrUtf8(AFileName, SaveToCSVStr(QStringLiteral("\t")));
      break;
    case gftHTML:
      // The page title is the file name without its folder and extension: ".../report.html" gives
      // "report".
      ok = FileSaveStrUtf8(AFileName, SaveToHTMLStr(ChangeFileExt(ExtractFileName(AFileName), {})));
      break;
    case gftXML:
      ok = FileSaveStrUtf8(AFileName, SaveToXMLStr());
      break;
  }
  if (ok && AResetGridChangedToFalse) SetGridChanged(false);
  return ok;
}

// --- Binary -------------------------------------------------------------------------------------

void TkqStringGrid::SaveToStream(TStream& AStream) const {
  WriteBinary(AStream, FileOptions & gfoSaveFixedCells);
}

// Layout: int 4 (the size of an integer), int 1 (the size of the flag), the fixed-info flag byte,
// then the fixed rows and columns when the flag is set, then the row and column counts of the
// written block, then the cells row by row. Without fixed info, a grid of 3 rows with 1 fixed row,
// and 2 columns with 0 fixed, writes 2 × 2 cells.
void TkqStringGrid::WriteBinary(TStream& AStream, bool AFixedInfo) const {
  // Writing always starts at the beginning of the stream, and LoadFromStream also reads from
  // position 0.
  AStream.SetPosition(0);
  WriteInt(AStream, 4);
  WriteInt(AStream, 1);
  const quint8 fixedInfo = AFixedInfo ? 1 : 0;
  AStream.WriteBuffer(&fixedInfo, 1);
  if (AFixedInfo) {
    WriteInt(AStream, FFixedRows);
    WriteInt(AStream, FFixedCols);
  }
  const int firstRow = AFixedInfo ? 0 : FFixedRows;
  const int firstCol = AFixedInfo ? 0 : FFixedCols;
  WriteInt(AStream, FRowCount - firstRow);
  WriteInt(AStream, FColCount - firstCol);
  for (int r = firstRow; r < FRowCount; ++r) {
    for (int c = firstCol; c < FColCount; ++c) {
      const QString& text = FCells[qsizetype(r) * FColCount + c];
      // The count is in bytes, two per UTF-16 unit: "ab" is written as 4.
      WriteInt(AStream, qint32(text.size() * 2));
      for (QChar ch : text) {
        const quint16 unit = qToLittleEndian(ch.unicode());
        AStream.WriteBuffer(&unit, 2);
      }
    }
  }
}

// Every cell is read and checked into a list before the grid is touched, so a damaged stream
// throws and leaves the grid as it was.
void TkqStringGrid::LoadFromStream(TStream& AStream) {
  AStream.SetPosition(0);
  TBinaryReader in(AStream);
  if (in.Int() != 4) TBinaryReader::Fail(QStringLiteral("integer size is not 4"));
  if (in.Int() != 1) TBinaryReader::Fail(QStringLiteral("fixed-info size is not 1"));
  // Any flag byte other than 1 counts as no fixed info. The grid's current fixed counts then
  // apply, and the counts in the file cover only data.
  const bool fixedInfo = in.Byte() == 1;
  const int fixedRows = fixedInfo ? qMax(in.Int(), 0) : FFixedRows;
  const int fixedCols = fixedInfo ? qMax(in.Int(), 0) : FFixedCols;
  int rows = qMax(in.Int(), 0);
  int cols = qMax(in.Int(), 0);
  // Example: 5 rows and 0 columns becomes 0 and 0; BeginFileLoad still keeps one data row and one
  // data column.
  if (rows == 0 || cols == 0) rows = cols = 0;  // no cells: the other count means nothing
  if (fixedInfo && (fixedRows > rows || fixedCols > cols))
    TBinaryReader::Fail(QStringLiteral("more fixed rows or columns than rows or columns"));
  // Every cell takes at least its 4-byte count.
  if (qint64(rows) * cols > in.Left() / 4)
    TBinaryReader::Fail(QStringLiteral("more cells than the stream holds"));
  QList<QString> cells;
  cells.reserve(qsizetype(rows) * cols);
  // The check above means no more than Left() / 4 cells are reserved, and each one is checked
  // again by Cell.
  for (qint64 i = 0; i < qint64(rows) * cols; ++i) cells.append(in.Cell());

  // With fixed info the stored counts include the fixed part: 3 rows with 1 fixed row leaves 2
  // data rows.
  const int dataRows = fixedInfo ? rows - fixedRows : rows;
  const int dataCols = fixedInfo ? cols - fixedCols : cols;
  int firstCol = 0;
  int firstRow = 0;
  BeginFileLoad(fixedInfo, fixedCols, fixedRows, dataCols, dataRows, true, firstCol, firstRow);
  int i = 0;
  // All rows × cols cells are placed from firstRow and firstCol: from 0,0 with fixed info,
  // otherwise just past the grid's fixed part.
  for (int r = firstRow; r < firstRow + rows; ++r) {
    for (int c = firstCol; c < firstCol + cols; ++c) SetCells(c, r, cells[i++]);
  }
  EndFileLoad();
}

// --- CSV
// ------------------------------------------------------------------------------------------

QString TkqStringGrid::SaveToCSVStr(const QString& ASep) const {
  // Indexes of the visible columns, fixed ones included; the fixed rows are written through all of
  // them.
  QList<int> visible;
  for (int c = 0; c < FColCount; ++c) {
    if (Column(c).Visible) visible.append(c);
  }
  TkqDynTypeStringStringArray fixed;
  for (int r = 0; r < FFixedRows; ++r) {
    TkqDynStringArray row;
    for (int c : visible) row.append(Trim(Cells(c, r)));
    fixed.append(row);
  }
  TkqDynTypeStringStringArray data;
  for (int r = FFixedRows; r < FRowCount; ++r) {
    // Each data row has as many entries as there are visible columns in total; the visible data
    // columns fill it from the first entry on.
    TkqDynStringArray row(visible.size());
    int k = 0;
    for (int c = FFixedCols; c < FColCount; ++c) {
      if (Column(c).Visible) row[k++] = Trim(Cells(c, r));
    }
    data.append(row);
  }
  QString dataText = TableToCSVStr(data, ASep, true);
  if (fixed.isEmpty()) return dataText;
  // With fixed rows, their block comes first, then a CRLF, then the data block; without fixed rows
  // only the data is written.
  return TableToCSVStr(fixed, ASep, true) + kqCrLf + dataText;
}

void TkqStringGrid::LoadFromCSVStr(const QString& ACSVStr) {
  TkqDynTypeStringStringArray rows = CSVStrToTable(ACSVStr);
  // A text with no lines leaves the grid untouched, without starting a load.
  if (rows.isEmpty()) return;
  bool headerDropped = false;
  // A first line whose every value appears among the captions in row 0 is taken as a header and
  // dropped. Example: captions Name, Age and a line "Age,Name". An empty first line is dropped as
  // well.
  if (FFixedRows > 0) {
    QStringList captions;
    for (int c = 0; c < FColCount; ++c) captions.append(Cells(c, 0));
    const TkqDynStringArray& first = rows.first();
    if (std::all_of(first.begin(), first.end(),
                    [&](const QString& cell) { return captions.contains(cell); })) {
      rows.removeFirst();
      headerDropped = true;
    }
  }
  // The column count comes from the first line left after the header check.
  const int cells = rows.isEmpty() ? 0 : int(rows.first().size());
  int firstCol = 0;
  int firstRow = 0;
  // The file is read as holding fixed cells only with gfoLoadFixedCells and no dropped header; the
  // grid's fixed counts are then taken out of the file's counts. For example, 4 values with 1
  // fixed column leave 3 data columns.
  if ((FileOptions & gfoLoadFixedCells) && !headerDropped)
    BeginFileLoad(true, FFixedCols, FFixedRows, cells - FFixedCols, int(rows.size()) - FFixedRows,
                  true, firstCol, firstRow);
  else
    BeginFileLoad(false, 0, 0, cells, int(rows.size()), true, firstCol, firstRow);
  for (int i = 0; i < rows.size(); ++i) {
    for (int j = 0; j < rows[i].size(); ++j) {
      // Value j goes to the column GetColIdxFromVisibleIdx gives for j; a value with no such
      // column (-1) is dropped.
      const int col = GetColIdxFromVisibleIdx(j);
      if (col >= 0) SetCells(col, firstRow + i, rows[i][j]);
    }
  }
  EndFileLoad();
}

// --- XML
// ------------------------------------------------------------------------------------------

QString TkqStringGrid::SaveToXMLStr() {
  const bool fixedInfo = FileOptions & gfoSaveFixedCells;
  const int firstRow = fixedInfo ? 0 : FFixedRows;
  const int firstCol = fixedInfo ? 0 : FFixedCols;
  QString x;
  // Each line starts with a CRLF, so the text ends without a line break.
  const auto line = [&](int AIndent, const QString& AText) {
    x += kqCrLf + QString(AIndent, u' ') + AText;
  };
  const auto element = [&](int AIndent, const QString& AName, const QString& AText) {
    line(AIndent, u'<' + AName + u'>' + AText + QStringLiteral("</") + AName + u'>');
  };
  x = QStringLiteral("<?xml version=\"1.0\" ?>");
  line(0, QStringLiteral("<grid>"));
  line(2, QStringLiteral("<createdata>"));
  line(4, QStringLiteral("<generator>"));
  element(6, QStringLiteral("name"), GeneratorName());
  element(6, QStringLiteral("version"), QStringLiteral("2012-01"));
  element(6, QStringLiteral("url"), kqGridMakerHost);
  line(4, QStringLiteral("</generator>"));
  line(2, QStringLiteral("</createdata>"));
  line(2, QStringLiteral("<metadata>"));
  element(4, QStringLiteral("fixedinfo"), BoolToStr_TrueFalse(fixedInfo));
  if (fixedInfo) {
    element(4, QStringLiteral("fixedrows"), QString::number(FFixedRows));
    element(4, QStringLiteral("fixedcols"), QString::number(FFixedCols));
  }
  element(4, QStringLiteral("rowcount"), QString::number(FRowCount - firstRow));
  element(4, QStringLiteral("colcount"), QString::number(FColCount - firstCol));
  line(4, QStringLiteral("<cols>"));
  for (int c = firstCol; c < FColCount; ++c)
    line(6, QStringLiteral("<col id=\"%1\"></col>").arg(XmlEscape(Column(c).NameID())));
  line(4, QStringLiteral("</cols>"));
  line(2, QStringLiteral("</metadata>"));
  line(2, QStringLiteral("<rows>"));
  for (int r = firstRow; r < FRowCount; ++r) {
    line(4, QStringLiteral("<row>"));
    for (int c = firstCol; c < FColCount; ++c) {
      TMemoryStream data;
      QString text = Cells(c, r);
      // OnSaveCell may change the text and fill the stream; the stream goes into the data
      // attribute as hex. Without a handler the attribute is empty.
      if (OnSaveCell) OnSaveCell(*this, c, r, data, text);
      line(6, QStringLiteral("<col data=\"%1\">%2</col>")
                  .arg(OnSaveCell ? MemStreamToHexStr(data) : QString(), XmlEscape(text)));
    }
    line(4, QStringLiteral("</row>"));
  }
  line(2, QStringLiteral("</rows>"));
  line(0, QStringLiteral("</grid>"));
  return x;
}

// Metadata is read in the order SaveToXMLStr writes it: fixedinfo, fixedrows, fixedcols, rowcount,
// colcount, cols, then rows. Each search continues past the element found before it.
void TkqStringGrid::LoadFromXMLStr(const QString& AXMLStr) {
  TTagCursor grid(GridContent(AXMLStr));
  const bool fixedInfo = StrToBoolLenient(grid.Element(QStringLiteral("fixedinfo")).toString());
  int fixedRows = FFixedRows;
  int fixedCols = FFixedCols;
  if (fixedInfo) {
    fixedRows = IntOr(grid.Element(QStringLiteral("fixedrows")), 0);
    fixedCols = IntOr(grid.Element(QStringLiteral("fixedcols")), 0);
  }
  // A missing or unreadable rowcount reads as 1, and a negative one as 0. colcount only limits how
  // many ids are read.
  const int rowCount = qMax(IntOr(grid.Element(QStringLiteral("rowcount")), 1), 0);
  const int colCount = IntOr(grid.Element(QStringLiteral("colcount")), 1);

  // Ids: at most as many as there are col elements.
  QStringList ids;
  TTagCursor cols(grid.Element(QStringLiteral("cols")));
  QStringView tag;
  QStringView content;
  while (ids.size() < colCount && cols.Col(tag, content))
    ids.append(TkqSgmlDocUtilities::PatchInText_Entities_FromNamesToChars(
        AttributeValue(tag, QStringLiteral("id"))));
  // If any id is non-empty, cells go to the columns with that NameID; otherwise they go by
  // position.
  const bool byId =
      std::any_of(ids.begin(), ids.end(), [](const QString& id) { return !id.isEmpty(); });

  // The counts bounded by what the text holds: no more rows than row elements, fixed counts
  // within the grid.
  const QStringView rowsText = grid.Element(QStringLiteral("rows"));
  // Counts the "</row>" end tags, so a file that states more rows than it holds cannot grow the
  // grid beyond them.
  const int rowsPresent = int(rowsText.count(QStringLiteral("</row>"), Qt::CaseInsensitive));
  fixedRows = qBound(0, fixedRows, rowsPresent);
  // Fixed columns stay below the current column count, so at least one data column is left.
  fixedCols = qBound(0, fixedCols, FColCount - 1);
  // Example: rowcount 10, 1 fixed row and 4 row elements gives min(9, 3) = 3 data rows. With no
  // row elements the upper bound is still 1.
  const int dataRows = qBound(0, fixedInfo ? rowCount - fixedRows : rowCount,
                              qMax(rowsPresent - (fixedInfo ? fixedRows : 0), 1));

  int firstCol = 0;
  int firstRow = 0;
  BeginFileLoad(fixedInfo, fixedCols, fixedRows, 0, dataRows, false, firstCol, firstRow);
  // By id, as many col elements are read per row as there are ids; by position, every column from
  // firstCol to the end.
  const int colsToRead = byId ? int(ids.size()) : FColCount - firstCol;
  TTagCursor rows(rowsText);
  // FRowCount now holds the bounded count. A row with no element reads as empty and its cells keep
  // what BeginFileLoad left.
  for (int r = firstRow; r < FRowCount; ++r) {
    TTagCursor row(rows.Element(QStringLiteral("row")));
    for (int k = 0; k < colsToRead && row.Col(tag, content); ++k) {
      QString text = TkqSgmlDocUtilities::PatchInText_Entities_FromNamesToChars(content.toString());
      int col = firstCol + k;
      if (byId) {
        const TkqCollectionGridColumn* column = FColumns.GetItemByNameID(ids[k]);
        // An unknown id gives column -1. The handler still sees that cell, but nothing is written
        // to the grid.
        col = column ? column->Index() : -1;
      }
      int targetRow = r;
      if (OnLoadCell) {
        std::unique_ptr<TMemoryStream> data;
        try {
          // Hex in the data attribute that cannot be read becomes an empty stream instead of an
          // error.
          data = HexStrToStream(AttributeValue(tag, QStringLiteral("data")));
        } catch (const EConvertError&) {
          data = std::make_unique<TMemoryStream>();
        }
        OnLoadCell(*this, col, targetRow, byId ? ids[k] : QString(), *data, text);
      }
      if (col >= 0) SetCells(col, targetRow, text);
    }
  }
  EndFileLoad();
}

// --- HTML
// -----------------------------------------------------------------------------------------

QString TkqStringGrid::SaveToHTMLStr(const QString& ATitle) {
  const bool fixedCells = FileOptions & gfoSaveFixedCells;
  const auto cellText = [](const QString& AText) {
    const QString out = HtmlText(AText);
    // An empty cell is written as a non-breaking space, so the cell is not left empty.
    return out.isEmpty() ? QStringLiteral("&nbsp;") : out;
  };
  QString h =
      QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>");
  const auto line = [&](int AIndent, const QString& AText) {
    h += kqCrLf + QString(AIndent, u' ') + AText;
  };
  line(2, QStringLiteral("<head>"));
  line(4, QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                         "charset=iso-8859-1\">"));
  line(4, QStringLiteral("<meta http-equiv=\"Content-Style-Type\" content=\"text/css\">"));
  line(4, QStringLiteral("<meta name=\"Generator\" content=\"%1 - %2\">")
              .arg(GeneratorName(), kqGridMakerUrl));
  line(4, QStringLiteral("<title>%1</title>").arg(HtmlText(ATitle)));
  line(2, QStringLiteral("</head>"));
  line(2, QStringLiteral("<body>"));
  line(4, QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"2\" cellpadding=\"2\" "
                         "summary=\"Data\">"));
  // Every row is visited, fixed ones as th cells; fixed rows are skipped without
  // gfoSaveFixedCells. Columns are filtered only by visibility.
  for (int r = 0; r < FRowCount; ++r) {
    line(6, QStringLiteral("<tr>"));
    const bool fixedRow = r < FFixedRows;
    for (int c = 0; c < FColCount; ++c) {
      TMemoryStream unused;
      QString text = Cells(c, r);
      // The handler runs for every cell, including hidden and skipped ones, before the checks
      // below; its stream is thrown away.
      if (OnSaveCell) OnSaveCell(*this, c, r, unused, text);
      const TkqCollectionGridColumn& column = Column(c);
      if (!column.Visible || (fixedRow && !fixedCells)) continue;
      // Password columns are masked, as on screen and in print.
      if (!fixedRow && !column.ValuePasswordChar.isNull())
        text = QString(text.size(), column.ValuePasswordChar);
      const QString cell = fixedRow ? QStringLiteral("th") : QStringLiteral("td");
      const TAlignment align = fixedRow ? column.FixedAlignmentHorz : column.ValueAlignmentHorz;
      line(8,
           QStringLiteral("<%1 align=\"%2\">%3</%1>").arg(cell, AlignName(align), cellText(text)));
    }
    line(6, QStringLiteral("</tr>"));
  }
  line(4, QStringLiteral("</table>"));
  line(2, QStringLiteral("</body>"));
  line(0, QStringLiteral("</html>"));
  return h;
}
