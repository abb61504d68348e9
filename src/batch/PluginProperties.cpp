// The plug-in properties, the grid's row rules and the readers of property streams.

#include "batch/PluginProperties.h"

#include "batch/PluginInfoTexts.h"
#include "foundation/Errors.h"
#include "foundation/StreamValues.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

// ---- TPluginProperty -----------------------------------------------------------------------

TPluginProperty::TPluginProperty(const QString& APropName, TVisualPropType AVisualPropType,
                                 quint32 AReadyServices, const QString& AShownName,
                                 const QString& AHint, const QString& AHelp)
    : FPropName(APropName),
      FVisualPropType(AVisualPropType),
      FInitStreamData(std::make_unique<TMemoryStream>()),
      FReadyServices(AReadyServices),
      FShownName(AShownName),
      FHint(AHint),
      FHelp(AHelp) {}

TPluginProperty::~TPluginProperty() = default;

std::unique_ptr<TStringList> TPluginPropertyGrid::GetRealValues(TStringList& AValuesList,
                                                                int ACellsInRow,
                                                                bool ARetKeyValStrs) const {
  // A column count below 1 returns an empty list; otherwise the step of from would be zero or
  // negative.
  auto result = std::make_unique<TStringList>();
  if (ACellsInRow < 1) return result;
  // Rows are stepped by ACellsInRow: with 7 values and 3 per row the ranges are 0-2, 3-5 and 6 on
  // its own.
  for (int from = 0; from < AValuesList.Count(); from += ACellsInRow) {
    const int to = qMin(from + ACellsInRow, AValuesList.Count());
    if (!IsRowKept(AValuesList, from, to)) continue;
    for (int i = from; i < to; ++i)
      result->Add(ARetKeyValStrs ? QString::number(i) + u'=' + AValuesList[i] : AValuesList[i]);
  }
  return result;
}

bool TPluginPropertyGrid::IsRowKept(TStringList& AValuesList, int AFrom, int ATo) const {
  bool trimmed = false;
  bool keptByFilledCell = false;  // else dropped by an empty cell
  // Two modes: a row is kept when any cell is filled (the all-empty levels), or dropped when any
  // cell is empty (the has-empty levels). The trimming levels fall through to share them.
  switch (FPropGridIgnoreRowsLevel) {
    case pgirlAllRowCellsEmptyWhenTrimmed:
      trimmed = true;
      [[fallthrough]];
    case pgirlAllRowCellsEmpty:
      keptByFilledCell = true;
      break;
    case pgirlRowHasEmptyCellsWhenTrimmed:
      trimmed = true;
      [[fallthrough]];
    case pgirlRowHasEmptyCells:
      keptByFilledCell = false;
      break;
    default:
      // pgirlNever and any other level keep every row and leave its cells untouched.
      return true;
  }
  for (int i = AFrom; i < ATo; ++i) {
    // The trimmed value is written back into AValuesList, and only up to the deciding cell, so the
    // cells after it stay untrimmed.
    if (trimmed) AValuesList.Put(i, Trim(AValuesList[i]));
    const bool empty = AValuesList[i].isEmpty();
    if (keptByFilledCell && !empty) return true;
    if (!keptByFilledCell && empty) return false;
  }
  // Reaching here means no cell decided. In keep-by-filled mode every cell was empty, so the row
  // is dropped; in the other mode none was empty, so it is kept.
  return !keptByFilledCell;
}

QString GridIgnoreRowsToText(const TPluginPropertyGrid& AProperty) {
  const auto text = [](const char* AKey) { return PluginInfoText(QString::fromLatin1(AKey)); };
  QString condition;
  switch (AProperty.PropGridIgnoreRowsLevel()) {
    case pgirlAllRowCellsEmpty:
      condition = text("RowAllCellsEmpty");
      break;
    case pgirlAllRowCellsEmptyWhenTrimmed:
      condition = text("RowAllCellsEmpty") + u' ' + text("WhenWhiteSpaceTrimmed");
      break;
    case pgirlRowHasEmptyCells:
      condition = text("RowAnyCellsEmpty");
      break;
    case pgirlRowHasEmptyCellsWhenTrimmed:
      condition = text("RowAnyCellsEmpty") + u' ' + text("WhenWhiteSpaceTrimmed");
      break;
    default:
      condition = text("Never");
  }
  // CR LF separates the heading from the condition.
  return text("ConditionsRowIgnore") + QStringLiteral("\r\n") + condition + u'.';
}

std::unique_ptr<TPluginProperty> CreatePluginProperty(const QString& APropName,
                                                      TVisualPropType AVisualPropType,
                                                      quint32 AReadyServices,
                                                      const QString& AShownName,
                                                      const QString& AHint, const QString& AHelp) {
  // Only vptGrid gets the subclass holding the ignore-rows level; every other kind gets the plain
  // TPluginProperty.
  if (AVisualPropType == vptGrid)
    return std::make_unique<TPluginPropertyGrid>(APropName, AVisualPropType, AReadyServices,
                                                 AShownName, AHint, AHelp);
  return std::make_unique<TPluginProperty>(APropName, AVisualPropType, AReadyServices, AShownName,
                                           AHint, AHelp);
}

QString inpSLC_VisualPropTypeToStr(TVisualPropType AVisualPropType) {
  static const char* const Texts[] = {"ErrorOccured", "ChoiceSingle", "ChoiceMultiple", "TextBoxes",
                                      "Grid",         "File",         "Custom"};
  // Texts is indexed by the enum value, so its order must follow TVisualPropType up to vptCustom.
  if (AVisualPropType > vptCustom)
    throw Exception(
        QStringLiteral("\"inpSLC_VisualPropTypeToStr\" conversion does not seem to "
                       "fit with \"TVisualPropAllTypes\" as expected"));
  return QString::fromLatin1(Texts[AVisualPropType]);
}

int StreamReadItemCount(TStream& AStream) {
  const int count = StreamReadInt32(AStream);
  // The bytes left serve as an upper bound, so damaged data with a huge count fails here before
  // any item is read.
  const qint64 left = AStream.Size() - AStream.Position();
  if (count < 0 || count > left)
    throw EReadError(
        QStringLiteral("Stream holds an item count of %1 with %2 bytes left").arg(count).arg(left));
  return count;
}

TGridPickListSpec ParseGridPickListSpec(const QString& AText) {
  // at(0) needs a non-empty AText.
  const QChar sep = AText.at(0);
  const qsizetype end = AText.indexOf(sep, 1);
  // ",abc" gives the separator ",", an empty default and the items "abc".
  if (end < 0) return {sep, QString(), AText.mid(1)};
  return {sep, AText.mid(1, end - 1), AText.mid(end + 1)};
}

void CheckGridCellRow(int ARow, int AColumnCount) {
  // 1 << 20 is 1048576 cells.
  constexpr qint64 kGridMaxCells = 1 << 20;
  // Computed in 64 bits so a large row cannot overflow. Row 1048575 with 1 column gives 1048576,
  // which passes; with 2 columns it gives 2097152, which raises.
  if ((qint64(ARow) + 1) * AColumnCount > kGridMaxCells)
    throw EReadError(QStringLiteral("Grid data holds a row index of %1 for %2 columns")
                         .arg(ARow)
                         .arg(AColumnCount));
}

void StreamReadGridCells(TStream& AStream, int AColumnCount,
                         const std::function<void(int AColumn, int ARow, QString& AValue)>& AUse) {
  const int count = StreamReadItemCount(AStream);
  for (int i = 0; i < count; ++i) {
    const int column = StreamReadInt32(AStream);
    const int row = StreamReadInt32(AStream);
    QString value = StreamReadStrUtf8(AStream);
    // A cell outside the columns is still read in full before it is skipped, so the stream stays
    // in step. The row has no upper limit here.
    if (column >= 0 && column < AColumnCount && row >= 0) AUse(column, row, value);
  }
}
