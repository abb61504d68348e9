#pragma once

// TkqStringGridTableModel, the item-model face of a TkqStringGrid for a table view: grid row 0
// of a grid with fixed rows is the horizontal header, every other row and column is an item.
// Main thread only; the grid is not owned and must outlive the model, whose change reports it
// takes over.

#include <QAbstractTableModel>

class TkqStringGrid;

class TkqStringGridTableModel : public QAbstractTableModel {
 public:
  explicit TkqStringGridTableModel(TkqStringGrid& AGrid, QObject* AParent = nullptr);
  ~TkqStringGridTableModel() override;

  TkqStringGrid& Grid() const { return FGrid; }
  // Grid rows shown as items start here (1 when row 0 is the header).
  int HeaderRows() const;
  int GridRow(int AModelRow) const { return AModelRow + HeaderRows(); }
  int ModelRow(int AGridRow) const { return AGridRow - HeaderRows(); }
  // Fixed cells and every cell in read-only GUI mode cannot be edited; a read-only column opens
  // a read-only editor (for its button) and keeps its text.
  bool IsCellEditable(int ACol, int AGridRow) const;

  int rowCount(const QModelIndex& AParent = {}) const override;
  int columnCount(const QModelIndex& AParent = {}) const override;
  // Display: the text, masked in password columns; edit: the text as it is.
  QVariant data(const QModelIndex& AIndex, int ARole) const override;
  // An edit that changes a cell's text marks the grid changed.
  bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) override;
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override;
  QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;

 private:
  TkqStringGrid& FGrid;
};
