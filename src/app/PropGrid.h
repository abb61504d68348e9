#pragma once

// TPropGrid: a grid property's data in a string grid: the columns and defaults of the init data,
// the cells of the persisted data, and the persisted data written back. No widget; main thread
// only; the grid belongs to the caller.

#include <QString>
#include <QStringList>

class TStream;
class TkqStringGrid;

// The grid has one header row (the captions) and no fixed column; data row r of the streams is
// grid row r + 1. The columns' UserFlags hold the plug-in's gcf* flags.
class TPropGrid {
 public:
  explicit TPropGrid(TkqStringGrid& AGrid) : FGrid(AGrid) {}

  // Init data: the columns (identifier, caption, width, flags, each column set up by its flags)
  // and the default cells; a pick-list column's first default cell gives its list and default.
  // AFilterPatterns are the items of gcfPickListFilterPatterns columns.
  void LoadInitData(TStream& AStream, const QStringList& AFilterPatterns);
  // Persisted data: cells go to the column of the same identifier (trimmed, any case); cells of
  // an unknown identifier are dropped. A value outside its column's pick list becomes the first
  // item; line breaks are removed unless the column keeps them. A row index past the bound of
  // stored grids raises EReadError.
  void LoadPerstData(TStream& AStream);
  // The identifiers, then every data cell row by row (line breaks removed unless kept).
  void SavePerstData(TStream& AStream) const;

  bool HasPasswordColumn() const { return FHasPasswordColumn; }

 private:
  void ApplyColumnFlags(int AColumn, quint32 AFlags, const QStringList& AFilterPatterns);
  // The cells at the stream's position into the columns ATargets (-1: skip the cell).
  void ReadCells(TStream& AStream, const QList<int>& ATargets, bool AFromInit);
  // AValue as column AColumn stores it.
  QString StoredValue(int AColumn, const QString& AValue) const;

  TkqStringGrid& FGrid;
  bool FHasPasswordColumn = false;
};
