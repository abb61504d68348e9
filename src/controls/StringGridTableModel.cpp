// TkqStringGridTableModel: cells, masks, alignments and colours for the view. Main thread only.

#include "controls/StringGridTableModel.h"

#include <QGuiApplication>
#include <QPalette>

#include "controls/model/StringGrid.h"

namespace {

// Every value other than right or centre, taLeftJustify included, gives left alignment, and every
// case is centred vertically.
Qt::Alignment ToQt(TAlignment AAlignment) {
  switch (AAlignment) {
    case taRightJustify:
      return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case taLeftJustify:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

TkqStringGridTableModel::TkqStringGridTableModel(TkqStringGrid& AGrid, QObject* AParent)
    : QAbstractTableModel(AParent), FGrid(AGrid) {
  FGrid.OnLayoutChanged = [this] {
    // A layout change is passed on as a full reset, so views read every row and column again.
    beginResetModel();
    endResetModel();
  };
  FGrid.OnCellChanged = [this](int ACol, int ARow) {
    // With fixed rows, grid row 0 is the header. For example, grid row 3 becomes model row 2.
    if (ARow < HeaderRows()) {
      emit headerDataChanged(Qt::Horizontal, ACol, ACol);
      return;
    }
    const QModelIndex cell = index(ModelRow(ARow), ACol);
    emit dataChanged(cell, cell);
  };
}

TkqStringGridTableModel::~TkqStringGridTableModel() {
  // Cleared so that the grid, which outlives the model, never calls into a destroyed model.
  FGrid.OnLayoutChanged = nullptr;
  FGrid.OnCellChanged = nullptr;
}

int TkqStringGridTableModel::HeaderRows() const {
  // Only one header row, however many rows are fixed. Further fixed rows show as items that cannot
  // be edited.
  return FGrid.FixedRows() > 0 ? 1 : 0;
}

bool TkqStringGridTableModel::IsCellEditable(int ACol, int AGridRow) const {
  return ACol >= FGrid.FixedCols() && AGridRow >= FGrid.FixedRows() && !FGrid.ReadOnlyCellsGUI();
}

int TkqStringGridTableModel::rowCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : FGrid.RowCount() - HeaderRows();
}

int TkqStringGridTableModel::columnCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : FGrid.ColCount();
}

QVariant TkqStringGridTableModel::data(const QModelIndex& AIndex, int ARole) const {
  if (!AIndex.isValid()) return {};
  const int col = AIndex.column();
  const int row = GridRow(AIndex.row());
  // Covers fixed columns and any fixed rows below the header.
  const bool fixed = col < FGrid.FixedCols() || row < FGrid.FixedRows();
  const TkqCollectionGridColumn& column = FGrid.Column(col);
  const QPalette palette = QGuiApplication::palette();
  switch (ARole) {
    case Qt::DisplayRole: {
      const QString text = FGrid.Cells(col, row);
      if (!fixed && !column.ValuePasswordChar.isNull())
        return QString(text.size(), column.ValuePasswordChar);
      return text;
    }
    case Qt::EditRole:
      return FGrid.Cells(col, row);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(
          ToQt(fixed ? column.FixedAlignmentHorz : column.ValueAlignmentHorz));
    // The desktop's colours: fixed cells as buttons, every other row of a grid on the alternate
    // base; a read-only cell reads like any other (it is not disabled).
    case Qt::BackgroundRole:
      if (fixed) return palette.button();
      // Counts from the first non-fixed row: that row keeps the base colour, and the one after it
      // takes the alternate colour.
      if (FGrid.DrawMode == gdmGrid && (row - FGrid.FixedRows()) % 2 == 1)
        return palette.alternateBase();
      return {};
    case Qt::ForegroundRole:
      if (fixed) return palette.buttonText();
      return {};
    default:
      return {};
  }
}

bool TkqStringGridTableModel::setData(const QModelIndex& AIndex, const QVariant& AValue,
                                      int ARole) {
  if (!AIndex.isValid() || ARole != Qt::EditRole) return false;
  // A refused write leaves the cell as it was, so a read-only column's editor changes nothing.
  if (FGrid.Column(AIndex.column()).IsReadOnly) return false;
  FGrid.SetCellValueExAtIndices(AIndex.column(), GridRow(AIndex.row()), AValue.toString());
  return true;
}

Qt::ItemFlags TkqStringGridTableModel::flags(const QModelIndex& AIndex) const {
  if (!AIndex.isValid()) return Qt::NoItemFlags;
  const int row = GridRow(AIndex.row());
  if (AIndex.column() < FGrid.FixedCols() || row < FGrid.FixedRows()) return Qt::ItemIsEnabled;
  Qt::ItemFlags flags = Qt::ItemIsEnabled;
  // In read-only GUI mode no cell is selectable, so the view's moveCursor keeps the current cell
  // where it is.
  if (!FGrid.ReadOnlyCellsGUI()) flags |= Qt::ItemIsSelectable;
  if (IsCellEditable(AIndex.column(), row)) flags |= Qt::ItemIsEditable;
  return flags;
}

QVariant TkqStringGridTableModel::headerData(int ASection, Qt::Orientation AOrientation,
                                             int ARole) const {
  if (AOrientation != Qt::Horizontal || HeaderRows() == 0) return {};
  // The caption is the cell in grid row 0 of the section's column.
  if (ARole == Qt::DisplayRole) return FGrid.Cells(ASection, 0);
  // A caption wraps at its words in the height its row gives it.
  if (ARole == Qt::TextAlignmentRole)
    return QVariant::fromValue(ToQt(FGrid.Column(ASection).FixedAlignmentHorz) |
                               Qt::Alignment(Qt::TextWordWrap));
  return {};
}
