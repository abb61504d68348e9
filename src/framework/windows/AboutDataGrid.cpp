// The about box's data grid: its settings, its rows and the folder rows' button.

#include "framework/windows/AboutDataGrid.h"

#include "controls/model/StringGrid.h"
#include "foundation/DesktopServices.h"

namespace {

// Index of the value column; column 0 holds the keys. Only cells of this column ever get the
// folder button.
constexpr int kValueCol = 1;

}  // namespace

void SetUpAboutDataGrid(TkqStringGrid& AGrid) {
  AGrid.InitDoSpec();
  AGrid.SetColCount(2);
  AGrid.SetFixedCols(0);
  AGrid.SetFixedRows(1);
  AGrid.SetDefaultRowHeight(18);
  AGrid.DrawMode = gdmGrid;
  AGrid.FileType = gftHTML;
  AGrid.AutoResizeRows = true;
  AGrid.InitRowCellsStrSep = QStringLiteral(",");
  // Each column's start width in pixels with its AutoWidth rule as text: 150 for the keys, 685 for
  // the values.
  const std::pair<int, const char*> widths[] = {{150, "150+"}, {685, "100%"}};
  for (int c = 0; c < 2; ++c) {
    AGrid.SetColWidths(c, widths[c].first);
    AGrid.Column(c).AutoWidth = QString::fromLatin1(widths[c].second);
    AGrid.Column(c).IsReadOnly = true;
  }
  // The current cell holds a folder: the desktop opens it.
  AGrid.Column(kValueCol).OnButtonClick = [&AGrid](TObject*) {
    // Reads the current cell when the button is clicked. Only folder rows' value cells show the
    // button, so this is that folder's path.
    OpenWithShell(AGrid.Cells(AGrid.Col(), AGrid.Row()));
  };
  AGrid.FinitDoSpec();
}

void FillAboutDataGrid(TkqStringGrid& AGrid, const TkqAboutDataRows& ARows,
                       const QStringList* ALines, const QString& ASeparator) {
  AGrid.InitDoSpec();
  AGrid.CleanEditRows(true);
  AGrid.AddRowEx({QStringLiteral("Key"), QStringLiteral("Value")}, 0);
  QList<int> folderRows;
  for (int i = 0; i < ARows.size(); ++i) {
    // Data rows start below the fixed rows. With the one header row, ARows[0] lands in row 1 and
    // ARows[2] in row 3.
    const int row = AGrid.FixedRows() + i;
    AGrid.AddRowEx({ARows[i].Key, ARows[i].Value}, row);
    if (ARows[i].IsFolder) folderRows << row;
  }
  // folderRows is captured by value, so the handler keeps this fill's rows until the next fill
  // replaces it.
  AGrid.OnGetEditStyle = [folderRows](TkqStringGrid&, int ACol, int ARow, TEditStyle& AStyle) {
    if (ACol == kValueCol && folderRows.contains(ARow)) AStyle = esEllipsis;
  };
  // A null ALines, or lines that are all blank, leave nothing to append.
  const QString extra = ALines ? ALines->join(u'\n').trimmed() : QString();
  if (!extra.isEmpty()) {
    AGrid.InitRowCellsStrSep = ASeparator;
    AGrid.InitRowCellsAppendMode = true;
    AGrid.SetInitRowCellsStrList(extra.split(u'\n'));
  }
  AGrid.FinitDoSpec();
}
