#pragma once

// TkqComboBox: the combo box with columns: each item string holds columns split by a
// separator, drawn side by side in the list with thin lines between them; the list drops down
// wide enough for them. Items may come from records (ItemsEx). Main thread only; the combo box
// owns its model and delegate.

#include <QComboBox>
#include <QPixmap>
#include <functional>

#include "controls/model/ComboBoxModel.h"

class TkqComboBox : public QComboBox {
 public:
  explicit TkqComboBox(QWidget* AParent = nullptr);

  TkqComboBoxModel& Model() { return FModel; }
  const TkqComboBoxModel& Model() const { return FModel; }

  QStringList ItemStrings() const;
  // The main column of the selected item, or the edit text when none is selected.
  const QString& MainColumnText() const { return FModel.MainColumnText(); }
  // Rebuilds the items from the records by the managing mode.
  void SetItemsAutoManage(TkqComboBoxItemsManage AValue);
  // Typed text selects the item equal to it (the caret stays); this replaces the inline
  // completion of typed text.
  bool AutoMaintainItemIndex() const { return FAutoMaintainItemIndex; }
  void SetAutoMaintainItemIndex(bool AValue);
  // The selection changed while the list was down.
  std::function<void()> OnCloseUpChange;
  // The list is about to drop down.
  std::function<void()> OnDropDown;

  // The images the records' ImageIndex refers to (all of one size); the columns start after
  // them.
  const QList<QPixmap>& Images() const { return FImages; }
  void SetImages(const QList<QPixmap>& AImages);

  // Measures every column over all items.
  void MeasureColumns();
  // Where the list's width comes from; 0 leaves it at the control's width.
  int DropDownListWidth();

  void showPopup() override;
  void hidePopup() override;

 private:
  void MaintainItemIndex(const QString& AText);

  TkqComboBoxModel FModel;
  QList<QPixmap> FImages;
  bool FAutoMaintainItemIndex = false;
  int FItemIndexOldCloseUp = -1;
  bool FMaintainItemIndexActive = false;
};
