// The combo box with columns and its item delegate.

#include "controls/ComboBox.h"

#include <QAbstractItemView>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// Its bounding height, not any item's, is the text height handed to MeasureColumns, so that height
// does not change with the items.
const QString kMeasureText =
    QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

// Draws an item's columns; items that cannot be selected are grey.
class TDelegate : public QStyledItemDelegate {
 public:
  // The combo box is the parent and deletes the delegate, so FCombo outlives every paint call.
  explicit TDelegate(TkqComboBox& ACombo) : QStyledItemDelegate(&ACombo), FCombo(ACombo) {}

  void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
             const QModelIndex& AIndex) const override {
    const int row = AIndex.row();
    const TkqComboBoxModel& model = FCombo.Model();
    // An unselectable row gets the grey background and the highlighted text colour whether or not
    // it is selected.
    const bool selectable = model.GetItemCanSelect(row);
    const bool focused = AOption.state & QStyle::State_Selected;
    const QPalette& palette = AOption.palette;
    const QColor grey(128, 128, 128);
    const QColor background = !selectable ? grey
                              : focused   ? palette.color(QPalette::Highlight)
                                          : palette.color(QPalette::Base);
    const QColor text = !selectable || focused ? palette.color(QPalette::HighlightedText)
                                               : palette.color(QPalette::Text);
    const QRect rect = AOption.rect;
    APainter->save();
    APainter->fillRect(rect, background);
    APainter->setFont(FCombo.font());
    const TkqCollectionComboBoxRecords& records = model.ItemsEx();
    // A row past the last record, or an ImageIndex outside Images, draws no image.
    const int image = row < records.Count() ? records.GetItem(row)->ImageIndex() : -1;
    if (image >= 0 && image < FCombo.Images().size()) {
      QIcon icon(FCombo.Images()[image]);
      // The image is drawn at its own size, 2 px right and 1 px down from the row's corner, and
      // dimmed when the row cannot be selected.
      icon.paint(APainter, QRect(rect.topLeft() + QPoint(2, 1), FCombo.Images()[image].size()),
                 Qt::AlignCenter, selectable ? QIcon::Normal : QIcon::Disabled);
    }
    // DrawnColumns gets every item string, not just this row's.
    const QStringList items = FCombo.ItemStrings();
    // The text band is centred in the row: a row 20 px high with a drawn text height of 14 starts
    // the band 3 px below its top.
    const int top = rect.top() + (rect.height() - model.MaxDrawnTextHeight()) / 2;
    for (const TkqComboDrawnColumn& column :
         model.DrawnColumns(row, items, false, rect.left(), rect.right())) {
      const QRect area(column.Left, top, column.Right - column.Left, model.MaxDrawnTextHeight());
      const Qt::Alignment align = column.Alignment == taRightJustify ? Qt::AlignRight
                                  : column.Alignment == taCenter     ? Qt::AlignHCenter
                                                                     : Qt::AlignLeft;
      APainter->setPen(text);
      APainter->drawText(area, align | Qt::AlignVCenter | Qt::TextSingleLine, column.Text);
      // A negative LineX means no separator line after this column.
      if (column.LineX >= 0) {
        APainter->setPen(palette.color(QPalette::Shadow));
        APainter->drawLine(column.LineX, rect.top(), column.LineX, rect.bottom());
      }
    }
    if (row < records.Count() && records.GetItem(row)->DrawTopBorder()) {
      // On a selected, selectable row the border takes the text colour so it shows against the
      // highlight.
      APainter->setPen(focused && selectable ? palette.color(QPalette::HighlightedText)
                                             : palette.color(QPalette::Shadow));
      APainter->drawLine(rect.topLeft(), rect.topRight());
    }
    APainter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    QSize size = QStyledItemDelegate::sizeHint(AOption, AIndex);
    // Only the first image's height counts, as all images are taken to be one size.
    const int imageHeight = FCombo.Images().isEmpty() ? 0 : FCombo.Images()[0].height();
    const int height =
        TkqComboBoxModel::ItemHeights(FCombo.fontMetrics().height(), imageHeight, false).List;
    // The width stays the base delegate's; only the height comes from ItemHeights.
    return {size.width(), height};
  }

 private:
  TkqComboBox& FCombo;
};

}  // namespace

TkqComboBox::TkqComboBox(QWidget* AParent) : QComboBox(AParent) {
  setEditable(true);
  // NoInsert keeps Enter from adding the typed text as a new item.
  setInsertPolicy(QComboBox::NoInsert);
  setItemDelegate(new TDelegate(*this));
  // clear() empties the edit text, so it is saved first and put back after the new items are
  // added.
  FModel.OnItemsTransfer = [this](const QStringList& AItems) {
    const QString text = currentText();
    clear();
    addItems(AItems);
    setEditText(text);
  };
  // The main column text is kept current both when the selection moves and when the text is
  // edited.
  connect(this, &QComboBox::currentIndexChanged, this,
          [this](int AIndex) { FModel.MaintainColumnText(AIndex, currentText(), ItemStrings()); });
  connect(this, &QComboBox::editTextChanged, this, [this](const QString& AText) {
    FModel.MaintainColumnText(currentIndex(), AText, ItemStrings());
    if (FAutoMaintainItemIndex) MaintainItemIndex(AText);
  });
}

QStringList TkqComboBox::ItemStrings() const {
  QStringList items;
  for (int i = 0; i < count(); ++i) items.append(itemText(i));
  return items;
}

void TkqComboBox::SetItemsAutoManage(TkqComboBoxItemsManage AValue) {
  FModel.SetItemsAutoManage(AValue);
  FModel.ItemsExTransfer(AValue);
}

void TkqComboBox::SetAutoMaintainItemIndex(bool AValue) {
  FAutoMaintainItemIndex = AValue;
  // The completer is dropped so typed text is not completed inline; setting the value back to
  // false does not restore it.
  if (AValue) setCompleter(nullptr);
}

void TkqComboBox::SetImages(const QList<QPixmap>& AImages) {
  FImages = AImages;
  // The columns start 4 px after the image width: with 16 px images, at 20.
  FModel.TextStartAtX = FImages.isEmpty() ? 4 : FImages[0].width() + 4;
  update();
}

void TkqComboBox::MeasureColumns() {
  const QFontMetrics metrics = fontMetrics();
  FModel.MeasureColumns(
      ItemStrings(), [&metrics](const QString& AText) { return metrics.horizontalAdvance(AText); },
      metrics.boundingRect(kMeasureText).height());
}

int TkqComboBox::DropDownListWidth() {
  // The columns are measured first, so the width follows the current items.
  MeasureColumns();
  return FModel.DropDownListWidth(count(), maxVisibleItems(),
                                  view()->verticalScrollBar()->sizeHint().width(), width());
}

void TkqComboBox::showPopup() {
  if (OnDropDown) OnDropDown();
  // The index before dropping down is kept, so hidePopup can tell whether the selection changed.
  FItemIndexOldCloseUp = currentIndex();
  const int listWidth = DropDownListWidth();
  // A width of 0 or less sets no minimum, so the list keeps the control's width.
  view()->setMinimumWidth(listWidth > 0 ? listWidth : 0);
  QComboBox::showPopup();
}

void TkqComboBox::hidePopup() {
  QComboBox::hidePopup();
  // OnCloseUpChange fires only on a changed index, and the index is stored again for the next
  // close.
  if (currentIndex() != FItemIndexOldCloseUp && OnCloseUpChange) OnCloseUpChange();
  FItemIndexOldCloseUp = currentIndex();
}

void TkqComboBox::MaintainItemIndex(const QString& AText) {
  // setCurrentIndex and setEditText below raise editTextChanged, which calls this method again, so
  // the flag stops that nested call.
  if (FMaintainItemIndexActive) return;
  FMaintainItemIndexActive = true;
  const int found = TkqComboBoxModel::FindItemIndex(ItemStrings(), AText);
  if (found != currentIndex()) {
    QLineEdit* edit = lineEdit();
    const int caret = edit->cursorPosition();
    // Changing the index writes the item's text into the edit, so the typed text and the caret
    // position are put back after it.
    setCurrentIndex(found);
    setEditText(AText);
    edit->setCursorPosition(caret);
  }
  FMaintainItemIndexActive = false;
}
