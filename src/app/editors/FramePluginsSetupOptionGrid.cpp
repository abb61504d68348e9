// TFramePluginsSetupOptionGrid: the grid view bound to a grid property's data, its files, its
// services and the plug-in's row verification.

#include "app/editors/FramePluginsSetupOptionGrid.h"

#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QVBoxLayout>
#include <algorithm>

#include "app/FrontMainTexts.h"
#include "app/ProgramFolders.h"
#include "app/PropGrid.h"
#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "controls/ControlRoutines.h"
#include "controls/Printing.h"
#include "controls/StringGridTableModel.h"
#include "controls/StringGridView.h"
#include "framework/windows/FilePickers.h"
#include "localization/MessageDialogs.h"
#include "rtl/StringList.h"

// Empty unless set from outside; DoInitData calls it only when it is set, and otherwise passes an
// empty list of pick-list items.
std::function<QStringList()> GridFilterPatternItems;

namespace {

// Caption and pattern pairs separated by "|"; importing offers only the XML and CSV/TXT extensions
// that GridFileFormat accepts when AExport is false.
const QString kImportFilter =
    QStringLiteral("XML file (*.xml)|*.xml|CSV file (*.csv;*.txt)|*.csv;*.txt");
// Export also offers HTML, which GridFileFormat accepts only when AExport is true.
const QString kExportFilter =
    kImportFilter + QStringLiteral("|HTML file (*.htm;*.html)|*.htm;*.html");
constexpr int kDefaultRowHeight = 18;

// The editor whose rows the plug-in's error reports are about: the one made last.
TFramePluginsSetupOptionGrid* CurrentGridEditor = nullptr;

// The grid's file type and options for a file, by its extension; AExport adds HTML. False for
// another extension (the grid's own settings stay).
bool GridFileFormat(const QString& APath, bool AExport, TGridFileType& AType,
                    TGridFileOptions& AOptions) {
  // The suffix is taken after the last dot and lowercased, so "Rows.CSV" matches "csv" and
  // "a.b.xml" matches "xml".
  const QString ext = QFileInfo(APath).suffix().toLower();
  // CSV and TXT files are both read and written as CSV; setting the options to 0 drops any option
  // bits the grid had.
  if (ext == u"csv" || ext == u"txt") {
    AType = gftCSV;
    AOptions = 0;
  } else if (ext == u"xml") {
    AType = gftXML;
    AOptions = 0;
  } else if (AExport && (ext == u"htm" || ext == u"html")) {
    AType = gftHTML;
    // HTML keeps the grid's other option bits and adds gfoSaveFixedCells, so the fixed header row
    // is written with the data.
    AOptions |= gfoSaveFixedCells;
  } else {
    // AType and AOptions are left untouched, so the caller's values stay in force.
    return false;
  }
  return true;
}

// Runs AFileOperation with the grid's file type and options set for APath, then puts them back.
template <typename Operation>
auto WithFileFormat(TkqStringGrid& AGrid, const QString& APath, bool AExport,
                    Operation&& AFileOperation) {
  // The grid's settings are saved before GridFileFormat overwrites them.
  const TGridFileType type = AGrid.FileType;
  const TGridFileOptions options = AGrid.FileOptions;
  // The result is ignored: for an unknown extension the grid's current type is used, which is XML
  // as the constructor sets it.
  GridFileFormat(APath, AExport, AGrid.FileType, AGrid.FileOptions);
  // The destructor of this local runs after AFileOperation returns or throws, so the grid's
  // settings are restored in both cases.
  struct Restore {
    TkqStringGrid& Grid;
    TGridFileType Type;
    TGridFileOptions Options;
    ~Restore() {
      Grid.FileType = Type;
      Grid.FileOptions = Options;
    }
  } restore{AGrid, type, options};
  // The operation's result is built before restore is destroyed, and it reaches the caller
  // unchanged.
  return AFileOperation();
}

}  // namespace

TFramePluginsSetupOptionGrid::TFramePluginsSetupOptionGrid() {
  FTrySupportService_InsertFilePath = true;
  FTrySupportService_OpenTextEditor = true;
  // The newest editor becomes the target of the static error callback; QueryCloseFrame sets this
  // again before it verifies.
  CurrentGridEditor = this;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FsgValues = new TkqStringGridView(this);
  FsgValues->setObjectName(QStringLiteral("sgValues"));
  // Columns fill the width, unless their captions need more.
  FsgValues->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  layout->addWidget(FsgValues);
  TkqStringGrid& grid = Grid();
  grid.InitDoSpec();
  grid.SetFixedCols(0);
  // One fixed row holds the column captions; ExeHandleEditPropGridErrorMsg adds FixedRows to a
  // data row index to reach the grid row.
  grid.SetFixedRows(1);
  // Two rows in all: the caption row and one empty data row.
  grid.SetRowCount(2);
  grid.SetDefaultRowHeight(kDefaultRowHeight);
  grid.DrawMode = gdmGrid;
  grid.FileType = gftXML;
  grid.FileOptions = 0;
  grid.RowEmptyDefaultLevel = gcrelAllRowCellsEmpty;
  grid.AutoAddRows = true;
  grid.AutoResizeRows = true;
  grid.InitRowCellsStrSep = QStringLiteral(",");
  grid.FinitDoSpec();
  // Whatever marks the grid changed (an edit, a row command, a service, an import) is a change
  // of the property; the program's own filling of the grid is not.
  grid.OnGridChanged = [this] { emit Changed(); };
}

// The pointer is cleared only when it still names this editor, so a later editor's registration is
// kept.
TFramePluginsSetupOptionGrid::~TFramePluginsSetupOptionGrid() {
  if (CurrentGridEditor == this) CurrentGridEditor = nullptr;
}

TkqStringGrid& TFramePluginsSetupOptionGrid::Grid() const {
  return FsgValues->Grid();
}

void TFramePluginsSetupOptionGrid::DoInitData(TMemoryStream& AStream, const QString& APropName,
                                              TPluginStoredLibInfo* ACurPSLI) {
  TFrameCommonPlugin::DoInitData(AStream, APropName, ACurPSLI);
  // The flag is true only while LoadInitData runs and is reset right after it.
  FIsInitStreamUsed = true;
  TPropGrid data(Grid());
  data.LoadInitData(AStream, GridFilterPatternItems ? GridFilterPatternItems() : QStringList());
  FIsInitStreamUsed = false;
  // Read from the temporary data object before it goes out of scope.
  FHasPasswordColumn = data.HasPasswordColumn();
  // Only columns flagged gcfPickFolder or gcfPickFile get a button handler; other columns keep
  // their own.
  for (int c = 0; c < Grid().ColCount(); ++c) {
    TkqCollectionGridColumn& column = Grid().Column(c);
    // The picker runs from the event loop, not inside the click: its own loop may end the edit
    // whose button was clicked.
    if (column.UserFlags & (gcfPickFolder | gcfPickFile))
      column.OnButtonClick = [this](TObject*) {
        QMetaObject::invokeMethod(this,
                                  &TFramePluginsSetupOptionGrid::OwnButtonGridSelectDirFileClick,
                                  Qt::QueuedConnection);
      };
  }
  FsgValues->ResizeCols();
}

void TFramePluginsSetupOptionGrid::SavePerstStreamData_Memory(TMemoryStream& AMemoryStream) {
  // No copy of the data is held: a fresh TPropGrid over the grid is used for each save and each
  // load.
  TPropGrid(Grid()).SavePerstData(AMemoryStream);
}

void TFramePluginsSetupOptionGrid::LoadPerstStreamData_Memory(TMemoryStream& AMemoryStream) {
  TPropGrid(Grid()).LoadPerstData(AMemoryStream);
}

void TFramePluginsSetupOptionGrid::PrepareFrame() {
  FsgValues->ResizeRows(-1);
}

bool TFramePluginsSetupOptionGrid::QueryCloseFrame() {
  // Both are reset so that a result from an earlier close attempt cannot carry over.
  FVerifyAccepted = true;
  FVerifyRow = -1;
  // With no plug-in there is nothing to verify, so the close is accepted.
  if (!F_PropPlugin_CurPSLI) return true;
  // Set again here so the static callback reaches this editor, even if another editor was made
  // after it.
  CurrentGridEditor = this;
  TkqStringGrid& grid = Grid();
  const int columns = grid.ColCount();
  TStringList cells;
  // The cells are collected as one flat list; the loop below finds a cell's row by dividing its
  // index by the column count.
  for (int i = 0; i < grid.GetCellCount(true); ++i) cells.Add(grid.GetCellValue(i, true));
  const auto& property = static_cast<const TPluginPropertyGrid&>(
      *F_PropPlugin_CurPSLI->Properties().GetPropertyByName(F_PropShared_PropName));
  // Each kept entry has the form "index=value". For example, with 3 columns the entry "7=abc"
  // belongs to row 7 / 3 = 2 and sends "abc".
  const std::unique_ptr<TStringList> kept = property.GetRealValues(cells, columns, true);
  WithPluginLoaded([&](TPluginStoredLibInfo& APlugin) {
    int position = 0;
    // The loop stops as soon as the callback sets FVerifyAccepted to false, so the rows after a
    // refused row are not sent.
    for (int i = 0; i < kept->Count() && FVerifyAccepted; ++i) {
      const QString entry = (*kept)[i];
      // Only the first "=" splits the entry, so a value may itself contain "=".
      const qsizetype equals = entry.indexOf(u'=');
      // position counts the entries of the current row; the first entry of each group opens a new
      // row and sets the row index that error reports use.
      if (++position == 1) {
        FVerifyRow = entry.left(equals).toInt() / columns;
        APlugin.NP_PrepareVerifyGridRow(F_PropShared_PropName);
      }
      APlugin.NP_AddVerifyPropGridValue(F_PropShared_PropName, entry.mid(equals + 1));
      // After columns values, the row is closed. The plug-in may then call
      // ExeHandleEditPropGridErrorMsg, and the count starts again.
      if (position == columns) {
        APlugin.NP_EndVerifyGridRow(F_PropShared_PropName, &ExeHandleEditPropGridErrorMsg);
        position = 0;
      }
    }
  });
  return FVerifyAccepted;
}

void TFramePluginsSetupOptionGrid::ExeHandleEditPropGridErrorMsg(int32_t AFieldInRowIndex,
                                                                 const char16_t* AErrorMsg,
                                                                 const char16_t* AAdviceMsg) {
  GuardedVerifyCallback([&] {
    // The callback is static, so the editor is found through CurrentGridEditor; it is null once
    // that editor is destroyed.
    TFramePluginsSetupOptionGrid* editor = CurrentGridEditor;
    if (!editor) return;
    TkqStringGrid& grid = editor->Grid();
    // FVerifyRow counts data rows only. For example, data row 2 with 1 fixed row selects grid row
    // 3, in the column the plug-in names.
    grid.SetCurrent(AFieldInRowIndex, editor->FVerifyRow + grid.FixedRows());
    editor->FVerifyAccepted = false;
    MessageDlgTranslated(VerifyErrorText(AErrorMsg, QStringLiteral("\r\n"), AAdviceMsg), mtError,
                         mbOK, 0);
  });
}

void TFramePluginsSetupOptionGrid::DoImport() {
  // The file dialog runs its own event loop, which may destroy the frame; the guard is checked
  // after it returns.
  const QPointer<TFramePluginsSetupOptionGrid> self(this);
  const QString path =
      FilePickers().OpenFile(this, kImportFilter, QStringLiteral("xml"), kqAppDirReuseGrid);
  if (!self || path.isEmpty()) return;
  // A file load leaves the grid unchanged; what the user imports is a change.
  if (WithFileFormat(Grid(), path, false, [&] { return Grid().LoadFromFile(path); }))
    Grid().SetGridChanged(true);
  // The rows are resized whether or not the load succeeded.
  FsgValues->ResizeRows(-1);
}

void TFramePluginsSetupOptionGrid::DoExport() {
  const QPointer<TFramePluginsSetupOptionGrid> self(this);
  const QString path =
      FilePickers().SaveFile(this, kExportFilter, QStringLiteral("xml"), kqAppDirReuseGrid);
  if (!self || path.isEmpty()) return;
  // An unknown extension is written in the grid's current file type.
  if (!WithFileFormat(Grid(), path, true, [&] { return Grid().SaveToFile(path, false); }))
    ShowExportFailed(path);
}

void TFramePluginsSetupOptionGrid::AddRow() {
  FsgValues->EndEdit();
  TkqStringGrid& grid = Grid();
  // The new row never goes above the first data row. With no current row (Row() = -1) or the
  // caption row current, it becomes row 1; with row 3 current, it becomes row 4.
  const int row = std::max(grid.Row() + 1, grid.FixedRows());
  grid.InsertRow(row, false);
  // With no current column, column 0 is used.
  grid.SetCurrent(std::max(grid.Col(), 0), row);
  RowsEdited();
}

void TFramePluginsSetupOptionGrid::InsertRow() {
  FsgValues->EndEdit();
  TkqStringGrid& grid = Grid();
  if (!grid.CanInsertRow(grid.Row(), true)) return;
  grid.InsertRow(grid.Row(), false);
  RowsEdited();
}

void TFramePluginsSetupOptionGrid::DeleteRow() {
  FsgValues->EndEdit();
  TkqStringGrid& grid = Grid();
  if (!grid.CanDeleteRow(grid.Row(), true, true)) return;
  grid.DeleteRow(grid.Row());
  RowsEdited();
}

void TFramePluginsSetupOptionGrid::MoveRow(int ADelta) {
  FsgValues->EndEdit();
  TkqStringGrid& grid = Grid();
  const int row = grid.Row();
  // ADelta is -1 to move up and +1 to move down, the same targets that RowChecks tests.
  if (!grid.CanMoveRow(row, row + ADelta, true)) return;
  grid.MoveRow(row, row + ADelta);
  // The current cell follows the moved row.
  grid.SetCurrent(grid.Col(), row + ADelta);
  RowsEdited();
}

void TFramePluginsSetupOptionGrid::RowsEdited() {
  ShowCellInScrollAreas(*FsgValues, FsgValues->currentIndex());
}

TFrontGridChecks TFramePluginsSetupOptionGrid::RowChecks() const {
  const TkqStringGrid& grid = Grid();
  const int row = grid.Row();
  // The order of the flags is: read-only, can insert, can delete, can move up, can move down.
  return {grid.ReadOnlyCellsGUI(), grid.CanInsertRow(row, true), grid.CanDeleteRow(row, true, true),
          grid.CanMoveRow(row, row - 1, true), grid.CanMoveRow(row, row + 1, true)};
}

bool TFramePluginsSetupOptionGrid::GridHasFocus() const {
  return FsgValues->HasFocusWithin();
}

bool TFramePluginsSetupOptionGrid::GridHolds(const QWidget* AControl) const {
  return FsgValues->Holds(AControl);
}

bool TFramePluginsSetupOptionGrid::HasCurrentDataCell() const {
  const TkqStringGrid& grid = Grid();
  // A data cell needs a column and a row below the caption rows.
  return grid.Col() >= 0 && grid.Row() >= grid.FixedRows();
}

QPersistentModelIndex TFramePluginsSetupOptionGrid::CurrentDataCell() const {
  if (!HasCurrentDataCell()) return {};
  const TkqStringGridTableModel& model = FsgValues->TableModel();
  // Model rows and grid rows are numbered differently; ModelRow maps one way here, and GridRow
  // maps back in CellText and SetCellText.
  return model.index(model.ModelRow(Grid().Row()), Grid().Col());
}

QString TFramePluginsSetupOptionGrid::CellText(const QPersistentModelIndex& ACell) const {
  return ACell.isValid()
             ? Grid().Cells(ACell.column(), FsgValues->TableModel().GridRow(ACell.row()))
             : QString();
}

bool TFramePluginsSetupOptionGrid::SetCellText(const QPersistentModelIndex& ACell,
                                               const QString& AText) {
  if (!ACell.isValid()) return false;
  // Written as typing writes, so the grid is marked changed.
  Grid().SetCellValueExAtIndices(ACell.column(), FsgValues->TableModel().GridRow(ACell.row()),
                                 AText);
  return true;
}

// The picker's own event loop may take the frame or the cell's row along: the cell is held by
// its index, the frame by a guard.
bool TFramePluginsSetupOptionGrid::ServiceRequest_InsertFilePath() {
  // The base class decides first whether the service is allowed at all.
  if (!TFrameCommonPlugin::ServiceRequest_InsertFilePath() || !HasCurrentDataCell()) return false;
  const QPointer<TFramePluginsSetupOptionGrid> self(this);
  // The index is taken before the picker opens; if its row goes away meanwhile, it becomes invalid
  // and SetCellText writes nothing.
  const QPersistentModelIndex cell = CurrentDataCell();
  const QString path = PickInsertFilePath();
  // The path is appended only if the frame still exists and a path was picked; the cell's old text
  // stays in front of it.
  return self && !path.isEmpty() && SetCellText(cell, CellText(cell) + path);
}

bool TFramePluginsSetupOptionGrid::Can_ServiceRequest_OpenTextEditor() const {
  return TFrameCommonPlugin::Can_ServiceRequest_OpenTextEditor() && HasCurrentDataCell() &&
         !(Grid().Column(Grid().Col()).UserFlags & (gcfReadOnly | gcfPassword));
}

bool TFramePluginsSetupOptionGrid::ServiceRequest_OpenTextEditor() {
  if (!Can_ServiceRequest_OpenTextEditor()) return false;
  const QPointer<TFramePluginsSetupOptionGrid> self(this);
  const QPersistentModelIndex cell = CurrentDataCell();
  QString text = CellText(cell);
  // The dialog edits text in place; the frame is checked only after the dialog returns, because
  // its loop may destroy the frame.
  return EditInStrEditorDialog(FrontMainText::SimpleTextCaptionEditCell, text) && self &&
         SetCellText(cell, text);
}

bool TFramePluginsSetupOptionGrid::Frame_Print() {
  return FsgValues->PrintGridInDoc(DefaultPrinter());
}

void TFramePluginsSetupOptionGrid::OwnButtonGridSelectDirFileClick() {
  if (!HasCurrentDataCell()) return;
  // The flags belong to the current cell's column.
  const quint32 flags = Grid().Column(Grid().Col()).UserFlags;
  if (flags & gcfPickFolder) {
    const QPointer<TFramePluginsSetupOptionGrid> self(this);
    const QPersistentModelIndex cell = CurrentDataCell();
    const QString folder =
        FilePickers().SelectDirectory(this, QString(), (flags & gcfPickFile) != 0, QString());
    // A picked folder replaces the cell's text, while the file branch below appends to it.
    if (self && !folder.isEmpty()) SetCellText(cell, folder);
  } else if (flags & gcfPickFile) {
    ServiceRequest_InsertFilePath();
  }
}
