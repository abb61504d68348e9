#pragma once

// The about box's data grid without its view: two read-only "Key"/"Value" columns saved as
// HTML, the facts as rows, the extra rows of the creation data, and the ellipsis button that
// opens a folder row's folder. Main thread only; the grid is the caller's.

#include <QStringList>

#include "framework/AboutData.h"

class TkqStringGrid;

// The grid's columns and settings, as the window makes it.
void SetUpAboutDataGrid(TkqStringGrid& AGrid);

// Replaces the data rows with ARows under the "Key"/"Value" row, then appends ALines (trimmed)
// through the grid's initial cells in append mode: the lines are joined and split at
// ASeparator, so a line starts a row of its own only when the one before ends with it. The
// value cells of ARows' folders, and only those, get the ellipsis button.
void FillAboutDataGrid(TkqStringGrid& AGrid, const TkqAboutDataRows& ARows,
                       const QStringList* ALines, const QString& ASeparator);
