// The combo box's columns, records, measures and column positions.

#include "controls/model/ComboBoxModel.h"

#include <cmath>
#include <utility>

#include "foundation/StringHelpers.h"
#include "rtl/SysUtils.h"

// The column's own fields are copied only from another column; any other source leaves them as
// they were.
void TkqCollectionComboBoxColumn::Assign(const TPersistent* ASource) {
  TkqCollectionItemEx::Assign(ASource);
  if (const auto* source = dynamic_cast<const TkqCollectionComboBoxColumn*>(ASource)) {
    FWidth = source->FWidth;
    Alignment = source->Alignment;
    DrawWhenSelected = source->DrawWhenSelected;
    DrawWhenListed = source->DrawWhenListed;
  }
}

// The factory builds every item as a column, which the static_casts in Add and GetItem rely on.
TkqCollectionComboBoxColumns::TkqCollectionComboBoxColumns()
    : TkqCollection([](TCollection* c) { return new TkqCollectionComboBoxColumn(c); }) {}

TkqCollectionComboBoxColumn* TkqCollectionComboBoxColumns::Add() {
  return static_cast<TkqCollectionComboBoxColumn*>(TCollection::Add());
}

TkqCollectionComboBoxColumn* TkqCollectionComboBoxColumns::GetItem(int AIndex) const {
  return static_cast<TkqCollectionComboBoxColumn*>(Items(AIndex));
}

bool TkqCollectionComboBoxColumns::More_DrawWhen_Cond_Columns(int AStartColIdx, int AEndColIdx,
                                                              bool ASelected, bool AListed) const {
  // Checks columns AStartColIdx to AEndColIdx inclusive, clamped to 0 and Count; true when any of
  // them is drawn in the asked case.
  for (int i = std::max(AStartColIdx, 0); i <= AEndColIdx && i < Count(); ++i) {
    const TkqCollectionComboBoxColumn* column = GetItem(i);
    if ((ASelected && column->DrawWhenSelected) || (AListed && column->DrawWhenListed)) return true;
  }
  return false;
}

// Each setter stores its value and reports a change even when the value is the same; AddRecordEx
// brackets several of them in one update.
void TkqCollectionComboBoxRecord::SetImageIndex(int AValue) {
  FImageIndex = AValue;
  Changed(false);
}

void TkqCollectionComboBoxRecord::SetColumnsStr(const QString& AValue) {
  FColumnsStr = AValue;
  Changed(false);
}

void TkqCollectionComboBoxRecord::SetIndentWidth(int AValue) {
  FIndentWidth = AValue;
  Changed(false);
}

void TkqCollectionComboBoxRecord::SetCanSelect(bool AValue) {
  FCanSelect = AValue;
  Changed(false);
}

void TkqCollectionComboBoxRecord::SetDrawTopBorder(bool AValue) {
  FDrawTopBorder = AValue;
  Changed(false);
}

// The fields are copied directly rather than through the setters, so one Changed reports them all.
void TkqCollectionComboBoxRecord::Assign(const TPersistent* ASource) {
  TkqCollectionItemEx::Assign(ASource);
  if (const auto* source = dynamic_cast<const TkqCollectionComboBoxRecord*>(ASource)) {
    FImageIndex = source->FImageIndex;
    FColumnsStr = source->FColumnsStr;
    FIndentWidth = source->FIndentWidth;
    FCanSelect = source->FCanSelect;
    FDrawTopBorder = source->FDrawTopBorder;
    Changed(false);
  }
}

TkqCollectionComboBoxRecords::TkqCollectionComboBoxRecords()
    : TkqCollection([](TCollection* c) { return new TkqCollectionComboBoxRecord(c); }) {}

TkqCollectionComboBoxRecord* TkqCollectionComboBoxRecords::Add() {
  // The insertion runs inside the record's constructor: announce the record once it is built.
  BeginUpdate();
  auto* record = static_cast<TkqCollectionComboBoxRecord*>(TCollection::Add());
  EndUpdate();
  return record;
}

void TkqCollectionComboBoxRecords::Notify(TCollectionItem* AItem, TCollectionNotification AAction) {
  // Skips the update event: a record is added or removed while it is constructed or destroyed,
  // and the change that follows the insertion or removal reports it.
  TCollection::Notify(AItem, AAction);  // NOLINT(bugprone-parent-virtual-call): as said above
}

TkqCollectionComboBoxRecord* TkqCollectionComboBoxRecords::GetItem(int AIndex) const {
  return static_cast<TkqCollectionComboBoxRecord*>(Items(AIndex));
}

TkqCollectionComboBoxRecord* TkqCollectionComboBoxRecords::AddRecord(const QString& AColumnsStr) {
  // Defaults: no image (-1), no indent, selectable.
  return AddRecordEx(AColumnsStr, -1, 0, true);
}

TkqCollectionComboBoxRecord* TkqCollectionComboBoxRecords::AddRecordEx(const QString& AColumnsStr,
                                                                       int AImageIndex,
                                                                       int AIndentWidth,
                                                                       bool ACanSelect) {
  // The bracket holds back the reports of Add and the four setters until the record carries all
  // its values.
  BeginUpdate();
  TkqCollectionComboBoxRecord* record = Add();
  record->SetColumnsStr(AColumnsStr);
  record->SetImageIndex(AImageIndex);
  record->SetIndentWidth(AIndentWidth);
  record->SetCanSelect(ACanSelect);
  EndUpdate();
  return record;
}

TkqComboBoxModel::TkqComboBoxModel() {
  // Each update of the records rebuilds the plain item list as FItemsAutoManage says, through
  // ItemsExTransfer and OnItemsTransfer.
  FItemsEx.SetOnUpdate([this](TObject*) { ItemsExTransfer(FItemsAutoManage); });
}

// Consumes ASeparatedColumns: returns the next column and leaves the rest, a set handler deciding
// the split. With no separator left, the whole remainder is this column and ASeparatedColumns
// becomes empty, so later columns come back empty.
QString TkqComboBoxModel::GetNextColumnText(int AColumn, QString& ASeparatedColumns) const {
  if (OnGetNextColumnStr) return OnGetNextColumnStr(AColumn, ASeparatedColumns);
  if (!FColumnSeparator.isEmpty() && ASeparatedColumns.contains(FColumnSeparator))
    return StrCutToken(FColumnSeparator, ASeparatedColumns);
  return std::exchange(ASeparatedColumns, QString());
}

QString TkqComboBoxModel::GetSpecColumnText(int AColumn, const QString& ASeparatedColumns) const {
  QString rest = ASeparatedColumns;
  QString column;
  // Reads columns 0 to AColumn in turn on a copy, so a handler sees each index in order; a
  // negative AColumn gives an empty text.
  for (int i = 0; i <= AColumn; ++i) column = GetNextColumnText(i, rest);
  return column;
}

QString TkqComboBoxModel::GetMainColumnText(const QString& ASeparatedColumns) const {
  return GetSpecColumnText(MainColumn, ASeparatedColumns);
}

QString TkqComboBoxModel::SetSpecColumnText(int AColumn, const QString& ASeparatedColumns,
                                            const QString& AValue) const {
  // Splits by FColumnSeparator alone; OnGetNextColumnStr plays no part here.
  return StrReplaceField(ASeparatedColumns, AColumn, FColumnSeparator, AValue);
}

QString TkqComboBoxModel::GetItemStr(int AIdx, const QStringList& AItems) const {
  if (AIdx < 0) return QString();
  QString text;
  // A record's columns win unless ItemsExIgnoreStrs; an empty ColumnsStr falls back to the plain
  // item at the same index.
  if (!ItemsExIgnoreStrs && AIdx < FItemsEx.Count()) text = FItemsEx.GetItem(AIdx)->ColumnsStr();
  if (text.isEmpty() && AIdx < AItems.size()) text = AItems[AIdx];
  return text;
}

void TkqComboBoxModel::SetItemStr(int AIdx, const QString& AStr, QStringList& AItems) {
  if (AIdx < 0) return;
  // Writes to the record when one exists at AIdx, else to the plain list, never to both; an index
  // past both is ignored.
  if (!ItemsExIgnoreStrs && AIdx < FItemsEx.Count())
    FItemsEx.GetItem(AIdx)->SetColumnsStr(AStr);
  else if (AIdx < AItems.size())
    AItems[AIdx] = AStr;
}

bool TkqComboBoxModel::GetItemCanSelect(int AIdx) const {
  // Indices without a record, negatives included, count as selectable.
  return AIdx < 0 || AIdx >= FItemsEx.Count() || FItemsEx.GetItem(AIdx)->CanSelect();
}

int TkqComboBoxModel::GetItemIndentWidth(int AIdx) const {
  return AIdx < 0 || AIdx >= FItemsEx.Count() ? 0 : FItemsEx.GetItem(AIdx)->IndentWidth();
}

int TkqComboBoxModel::FindIndentedChildItemWithText(const QString& AText, int AFromIdx,
                                                    const QStringList& AItems) const {
  // A child exists only when the next item is indented deeper than AFromIdx; later items at
  // exactly that indent are then compared with AText, case and all. AFromIdx -1 compares item 0
  // with indent 0.
  const int childIndent = GetItemIndentWidth(AFromIdx + 1);
  if (childIndent <= GetItemIndentWidth(AFromIdx)) return -1;
  // Counts over the longer of the plain list and the records, since GetItemStr reads either.
  const int count = std::max(int(AItems.size()), FItemsEx.Count());
  for (int i = AFromIdx + 1; i < count; ++i) {
    if (GetItemIndentWidth(i) == childIndent && GetItemStr(i, AItems) == AText) return i;
  }
  return -1;
}

bool TkqComboBoxModel::ItemsExTransferEx(TkqComboBoxItemsManage AManage,
                                         QStringList& AOutStrings) const {
  // cbimNone leaves AOutStrings untouched and reports false; the other modes give one entry per
  // record: empty, its main column, or its full string.
  if (AManage == cbimNone) return false;
  AOutStrings.clear();
  for (int i = 0; i < FItemsEx.Count(); ++i) {
    const QString& columns = FItemsEx.GetItem(i)->ColumnsStr();
    AOutStrings.append(AManage == cbimEmpty        ? QString()
                       : AManage == cbimMainColumn ? GetMainColumnText(columns)
                                                   : columns);
  }
  return true;
}

void TkqComboBoxModel::ItemsExTransfer(TkqComboBoxItemsManage AManage) {
  QStringList items;
  // The handler runs only when a transfer was made.
  if (ItemsExTransferEx(AManage, items) && OnItemsTransfer) OnItemsTransfer(items);
}

void TkqComboBoxModel::MaintainColumnText(int AItemIndex, const QString& AEditText,
                                          const QStringList& AItems) {
  // Without a chosen item the edit text itself is the main column's text.
  FMainColumnText = AItemIndex < 0 ? AEditText : GetMainColumnText(GetItemStr(AItemIndex, AItems));
}

int TkqComboBoxModel::FindItemIndex(const QStringList& AItems, const QString& AText) {
  for (int i = 0; i < AItems.size(); ++i) {
    // The first item SameText matches wins; -1 when none does.
    if (SameText(AItems[i], AText)) return i;
  }
  return -1;
}

void TkqComboBoxModel::MeasureColumns(const QStringList& AItems,
                                      const std::function<int(const QString&)>& ATextWidth,
                                      int ATextHeight) {
  // The height is set anew each time, while FMaxItemsTextWidth only rises, keeping widths from
  // earlier calls.
  FMaxDrawnTextHeight = ATextHeight;
  for (int index = 0; index < AItems.size(); ++index) {
    QString rest = GetItemStr(index, AItems);
    const int indent = GetItemIndentWidth(index);
    for (int i = 0; i < FColumns.Count(); ++i)
      FColumns.GetItem(i)->GrowWidth(ATextWidth(GetNextColumnText(i, rest)) + indent);
    // The whole entry, separators included, is kept for a list that shows no column.
    FMaxItemsTextWidth = std::max(FMaxItemsTextWidth, ATextWidth(AItems[index]));
  }
}

TkqComboItemHeights TkqComboBoxModel::ItemHeights(int AFontHeight, int AImageHeight,
                                                  bool AOwnerDrawVariableDropDown) {
  const int fontHeight = std::abs(AFontHeight);
  // The sign of AFontHeight is ignored. E.g. 13: 13 * 1.25 = 16.25 rounds to 16, max(16, 16) + 2 =
  // 18; an image 20 high makes the list height 22.
  const int text = std::max(int(std::nearbyint(fontHeight * 1.25)), fontHeight + 3) + 2;
  const int list = std::max(text, AImageHeight > 0 ? AImageHeight + 2 : 0);
  // The first height ignores the image when AOwnerDrawVariableDropDown; the second always allows
  // for it.
  return {AOwnerDrawVariableDropDown ? text : list, list};
}

int TkqComboBoxModel::DropDownListWidth(int AItemCount, int ADropDownCount, int AScrollBarWidth,
                                        int AControlWidth) const {
  // 0 means no width is set for the list; only cbddwAutoLargerOnly computes one.
  if (DropDownWidth != cbddwAutoLargerOnly) return 0;
  int sum = 0;
  int listed = 0;
  for (int i = 0; i < FColumns.Count(); ++i) {
    if (!FColumns.GetItem(i)->DrawWhenListed) continue;
    sum += FColumns.GetItem(i)->Width();
    ++listed;
  }
  // With no listed column, the widest item text stands in as one column.
  if (listed == 0 && AItemCount > 0) {
    sum = FMaxItemsTextWidth;
    listed = 1;
  }
  // 11 per gap between listed columns. E.g. widths 40 and 60 with TextStartAtX 4: 100 + 11 + 4 + 8
  // = 123, plus the scroll bar when more items than ADropDownCount; 0 when the control is already
  // that wide.
  int width = sum + std::max(listed - 1, 0) * 11 + TextStartAtX + 8;
  if (AItemCount > ADropDownCount) width += AScrollBarWidth;
  return AControlWidth < width ? width : 0;
}

QList<TkqComboDrawnColumn> TkqComboBoxModel::DrawnColumns(int AIndex, const QStringList& AItems,
                                                          bool AEditPart, int ARectLeft,
                                                          int ARectRight) const {
  QList<TkqComboDrawnColumn> drawn;
  QString rest = GetItemStr(AIndex, AItems);
  int x = TextStartAtX + GetItemIndentWidth(AIndex);
  const int count = std::max(FColumns.Count(), 1);  // a single default column without any
  for (int i = 0; i < count; ++i) {
    const TkqCollectionComboBoxColumn* column =
        i < FColumns.Count() ? FColumns.GetItem(i) : nullptr;
    // The text is taken before the skip, so a hidden column still consumes its part and later
    // columns keep their index.
    const QString text = GetNextColumnText(i, rest);
    if (column && !(AEditPart ? column->DrawWhenSelected : column->DrawWhenListed)) continue;
    const bool last = i == count - 1;
    // A column spans from x to the rect's right, the last stopping 5 short of it; LineX -1 means
    // no divider. A skipped column moves x not at all.
    TkqComboDrawnColumn out{text, ARectLeft + x, last ? ARectRight - 5 : ARectRight,
                            column ? column->Alignment : taLeftJustify, -1};
    // A divider, and an advance, only when some later column is drawn in this case. E.g. rect left
    // 0, TextStartAtX 4, width 40: text at 4, line at 49, next text at 55.
    if (!last && FColumns.More_DrawWhen_Cond_Columns(i + 1, count - 1, AEditPart, !AEditPart)) {
      x += (column ? column->Width() : 0) + 5;
      out.LineX = ARectLeft + x;
      x += 6;
    }
    drawn.append(out);
  }
  return drawn;
}
