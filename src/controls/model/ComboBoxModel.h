#pragma once

// TkqComboBoxModel: the widget-free half of the multi-column combo box: columns cut from item
// strings, item records, the main column's text, and the measures and column positions the
// widget draws with. Main thread only, like the combo box; the model owns its collections.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "foundation/CollectionEx.h"
#include "rtl/Classes.h"

enum TkqComboBoxDropDownWidth : quint8 { cbddwNoDifference, cbddwAutoLargerOnly };
enum TkqComboBoxItemsManage : quint8 { cbimNone, cbimEmpty, cbimMainColumn, cbimAllColumns };

// Answers GetNextColumnText in place of the separator; may shorten ASeparatedColumns.
using TkqGetNextColumnStr = std::function<QString(int AColumn, QString& ASeparatedColumns)>;

// One column: how it is drawn, and the widest text measured in it (indentation included).
class TkqCollectionComboBoxColumn : public TkqCollectionItemEx {
 public:
  explicit TkqCollectionComboBoxColumn(TCollection* ACollection)
      : TkqCollectionItemEx(ACollection) {}

  int Width() const { return FWidth; }
  void GrowWidth(int AWidth) { FWidth = std::max(FWidth, AWidth); }
  TAlignment Alignment = taLeftJustify;
  bool DrawWhenSelected = true;  // in the edit part of the closed box
  bool DrawWhenListed = true;    // in the drop-down list

  void Assign(const TPersistent* ASource) override;

 private:
  int FWidth = 0;
};

class TkqCollectionComboBoxColumns : public TkqCollection {
 public:
  TkqCollectionComboBoxColumns();
  TkqCollectionComboBoxColumn* Add();
  TkqCollectionComboBoxColumn* GetItem(int AIndex) const;
  // Some column from AStartColIdx to AEndColIdx is drawn in the part asked about.
  bool More_DrawWhen_Cond_Columns(int AStartColIdx, int AEndColIdx, bool ASelected,
                                  bool AListed) const;
};

// One item as a record; every change reports to the records' OnUpdate.
class TkqCollectionComboBoxRecord : public TkqCollectionItemEx {
 public:
  explicit TkqCollectionComboBoxRecord(TCollection* ACollection)
      : TkqCollectionItemEx(ACollection) {}

  int ImageIndex() const { return FImageIndex; }
  const QString& ColumnsStr() const { return FColumnsStr; }
  int IndentWidth() const { return FIndentWidth; }
  bool CanSelect() const { return FCanSelect; }
  bool DrawTopBorder() const { return FDrawTopBorder; }
  void SetImageIndex(int AValue);
  void SetColumnsStr(const QString& AValue);
  void SetIndentWidth(int AValue);
  void SetCanSelect(bool AValue);
  void SetDrawTopBorder(bool AValue);

  void Assign(const TPersistent* ASource) override;

 private:
  int FImageIndex = -1;
  QString FColumnsStr;
  int FIndentWidth = 0;
  bool FCanSelect = true;
  bool FDrawTopBorder = false;
};

class TkqCollectionComboBoxRecords : public TkqCollection {
 public:
  TkqCollectionComboBoxRecords();
  TkqCollectionComboBoxRecord* Add();
  TkqCollectionComboBoxRecord* GetItem(int AIndex) const;
  TkqCollectionComboBoxRecord* AddRecord(const QString& AColumnsStr);
  TkqCollectionComboBoxRecord* AddRecordEx(const QString& AColumnsStr, int AImageIndex,
                                           int AIndentWidth, bool ACanSelect);

 protected:
  // Records are announced by the change after their insertion or removal, never half-built.
  void Notify(TCollectionItem* AItem, TCollectionNotification AAction) override;
};

// The item heights of the edit part and of the list.
struct TkqComboItemHeights {
  int Edit = 0;
  int List = 0;
  bool operator==(const TkqComboItemHeights&) const = default;
};

// A column as drawn in one item: its text, where it starts, its right edge, its alignment, and
// the x of the separator line after it (-1: none).
struct TkqComboDrawnColumn {
  QString Text;
  int Left = 0;
  int Right = 0;
  TAlignment Alignment = taLeftJustify;
  int LineX = -1;
  bool operator==(const TkqComboDrawnColumn&) const = default;
};

class TkqComboBoxModel {
 public:
  TkqComboBoxModel();

  // --- Settings ---
  const QString& ColumnSeparator() const { return FColumnSeparator; }
  void SetColumnSeparator(const QString& AValue) { FColumnSeparator = AValue; }
  int ColumnSeparatorLen() const { return int(FColumnSeparator.size()); }
  int MainColumn = 0;
  TkqComboBoxDropDownWidth DropDownWidth = cbddwAutoLargerOnly;
  TkqComboBoxItemsManage ItemsAutoManage() const { return FItemsAutoManage; }
  void SetItemsAutoManage(TkqComboBoxItemsManage AValue) { FItemsAutoManage = AValue; }
  bool ItemsExIgnoreStrs = false;
  TkqGetNextColumnStr OnGetNextColumnStr;
  // Receives the item strings whenever the records rebuild them (not for cbimNone).
  std::function<void(const QStringList& AItems)> OnItemsTransfer;
  // Where the first column starts: 4, or the image width + 4 with images.
  int TextStartAtX = 4;

  TkqCollectionComboBoxColumns& Columns() { return FColumns; }
  const TkqCollectionComboBoxColumns& Columns() const { return FColumns; }
  TkqCollectionComboBoxRecords& ItemsEx() { return FItemsEx; }
  const TkqCollectionComboBoxRecords& ItemsEx() const { return FItemsEx; }

  // --- Column texts ---
  // The text before the first separator, ASeparatedColumns keeping what follows it; without a
  // separator the whole text, ASeparatedColumns emptied. OnGetNextColumnStr answers alone when
  // set.
  QString GetNextColumnText(int AColumn, QString& ASeparatedColumns) const;
  // Column AColumn of a separated text; empty for AColumn < 0 or past the last column.
  QString GetSpecColumnText(int AColumn, const QString& ASeparatedColumns) const;
  QString GetMainColumnText(const QString& ASeparatedColumns) const;
  // The text with column AColumn (the last one when past it) replaced by AValue.
  QString SetSpecColumnText(int AColumn, const QString& ASeparatedColumns,
                            const QString& AValue) const;

  // --- Items (AItems: the control's item strings; any index is tolerated) ---
  // The record's ColumnsStr (unless ItemsExIgnoreStrs), else or when that is empty AItems[AIdx].
  QString GetItemStr(int AIdx, const QStringList& AItems) const;
  // Stores AStr in record AIdx (unless ItemsExIgnoreStrs), else in AItems.
  void SetItemStr(int AIdx, const QString& AStr, QStringList& AItems);
  bool GetItemCanSelect(int AIdx) const;
  int GetItemIndentWidth(int AIdx) const;
  // -1 unless the item after AFromIdx is indented deeper than AFromIdx; then the first later
  // item at that next item's indentation whose string equals AText, or -1.
  int FindIndentedChildItemWithText(const QString& AText, int AFromIdx,
                                    const QStringList& AItems) const;
  // False for cbimNone; otherwise AOutStrings gets one line per record by AManage.
  bool ItemsExTransferEx(TkqComboBoxItemsManage AManage, QStringList& AOutStrings) const;
  // ItemsExTransferEx into OnItemsTransfer.
  void ItemsExTransfer(TkqComboBoxItemsManage AManage);

  // --- Selection ---
  const QString& MainColumnText() const { return FMainColumnText; }
  // The edit text when no item is selected, else the selected item's main column.
  void MaintainColumnText(int AItemIndex, const QString& AEditText, const QStringList& AItems);
  // The index of the first item equal to AText ignoring case; -1 when none.
  static int FindItemIndex(const QStringList& AItems, const QString& AText);

  // --- Measures ---
  // The widest column texts (plus indentation) over all items, the widest whole item and the
  // tallest text; widths only grow. ATextWidth measures in the control's font.
  void MeasureColumns(const QStringList& AItems,
                      const std::function<int(const QString&)>& ATextWidth, int ATextHeight);
  int MaxItemsTextWidth() const { return FMaxItemsTextWidth; }
  int MaxDrawnTextHeight() const { return FMaxDrawnTextHeight; }
  // |font height| AFontHeight, AImageHeight 0 without images; AOwnerDrawVariableDropDown for
  // the variable-height drop-down style.
  static TkqComboItemHeights ItemHeights(int AFontHeight, int AImageHeight,
                                         bool AOwnerDrawVariableDropDown);
  // The width the list should drop down with (0: leave it), for a control AControlWidth wide.
  int DropDownListWidth(int AItemCount, int ADropDownCount, int AScrollBarWidth,
                        int AControlWidth) const;
  // The columns of item AIndex as drawn between ARectLeft and ARectRight, in the edit part or
  // in the list; a column not drawn there takes no room.
  QList<TkqComboDrawnColumn> DrawnColumns(int AIndex, const QStringList& AItems, bool AEditPart,
                                          int ARectLeft, int ARectRight) const;

 private:
  QString FColumnSeparator = QStringLiteral(",");
  TkqComboBoxItemsManage FItemsAutoManage = cbimNone;
  QString FMainColumnText;
  int FMaxItemsTextWidth = 0;
  int FMaxDrawnTextHeight = 0;
  TkqCollectionComboBoxColumns FColumns;
  TkqCollectionComboBoxRecords FItemsEx;
};
