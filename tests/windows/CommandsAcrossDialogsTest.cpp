// Commands that ask the user first (a picker, a question, the print, string editor or options
// dialog, the find and replace dialogs) while the control they act on may go: the test answers
// each dialog and meanwhile the dialog takes the focus from the window (a cell's edit ends), the
// edited cell's row is deleted, or the property editor is closed; a command without a dialog
// meets the same while its menu is open. For each control (a grid cell in edit, a text box, a file
// property's text), each command and each way of giving it (the menu with the mouse, keys, the
// tool bar), the program lives and the command acts on what is left. Fixture: the echo plug-in's
// project in the main window (EchoProjectFixture.h).

#include <gtest/gtest.h>

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QToolButton>
#include <optional>
#include <string>
#include <vector>

#include "app/editors/FramePluginsSetupOptionGrid.h"
#include "app/pages/FrameProgramSetupPlugins.h"
#include "app/windows/FormOptions.h"
#include "controls/FindReplaceDialog.h"
#include "controls/StringGridView.h"
#include "controls/model/StringGrid.h"
#include "foundation/Files.h"
#include "testutil/CaseName.h"
#include "testutil/PrintDialogs.h"
#include "testutil/QtPrint.h"
#include "windows/EchoProjectFixture.h"

// Named: the unity build joins this file's anonymous namespace with its neighbours'.
namespace CommandsAcrossDialogs {

using CaseNames::PrintTo;

enum class TControl { Cell, Box, Text };
// What happens while the command's dialog is open: the dialog takes the focus from the window,
// or the control goes (its row deleted, the property editor closed).
enum class TMeanwhile { FocusTaken, Gone };

struct TState {
  const char* Name;
  TControl Control;
  TMeanwhile Meanwhile;
};

const TState kStates[] = {
    {"CellInEdit", TControl::Cell, TMeanwhile::FocusTaken},
    {"TextBox", TControl::Box, TMeanwhile::FocusTaken},
    {"FileText", TControl::Text, TMeanwhile::FocusTaken},
    {"RowDeleted", TControl::Cell, TMeanwhile::Gone},
    {"BoxEditorClosed", TControl::Box, TMeanwhile::Gone},
    {"TextEditorClosed", TControl::Text, TMeanwhile::Gone},
};

enum class TCommand {
  Print,
  Import,
  Export,
  InsertFilePath,
  OpenTextEditor,
  CellButton,
  Search,
  Replace,
  NewProject,
  OpenProject,
  Reopen,
  Exit,
  Options,
  WordWrap,
  Cut,
  Copy,
  Paste,
  Delete,
  SelectAll,
  Undo
};

// The controls that offer a command.
constexpr unsigned kCell = 1, kBox = 2, kText = 4, kAll = kCell | kBox | kText;

struct TCommandSpec {
  TCommand Command;
  const char* Name;
  const char* Action;  // null: the "..." button of a cell's editor
  const char* Menu;    // the menu that holds it, opened by keys with Alt+MenuKey
  Qt::Key MenuKey;
  const char* Item;     // its caption there (a submenu's: its first item is chosen)
  bool ByShortcut;      // keys give its shortcut rather than the menu
  const char* ToolBar;  // the tool bar that has its button; null: none
  bool HasDialog;       // it asks the user before it acts
  unsigned OfferedBy;
};

const TCommandSpec kCommands[] = {
    {TCommand::Print, "Print", "ALI_File_Print", "MI_File", Qt::Key_F, "Print...", false, "tbFile",
     true, kCell | kText},
    {TCommand::Import, "Import", "ALI_File_ImportData", "MI_File", Qt::Key_F, "Import", false,
     "tbFile", true, kCell | kText},
    {TCommand::Export, "Export", "ALI_File_ExportData", "MI_File", Qt::Key_F, "Export", false,
     "tbFile", true, kCell | kText},
    {TCommand::InsertFilePath, "InsertFilePath", "ALI_Tools_Services_InsertFilePath", "MI_Tools",
     Qt::Key_O, "Insert File Path", false, "tbTools", true, kAll},
    {TCommand::OpenTextEditor, "OpenTextEditor", "ALI_Tools_Services_OpenTextEditor", "MI_Tools",
     Qt::Key_O, "Open Text Editor", false, "tbTools", true, kCell | kBox},
    {TCommand::CellButton, "CellButton", nullptr, nullptr, Qt::Key_unknown, nullptr, false, nullptr,
     true, kCell},
    {TCommand::Search, "Search", "ALI_Edit_Search_FindOpen", "MI_Edit", Qt::Key_E, "Search...",
     true, "tbEdit", true, kBox | kText},
    {TCommand::Replace, "Replace", "ALI_Edit_Search_ReplaceOpen", "MI_Edit", Qt::Key_E,
     "Replace...", true, "tbEdit", true, kBox | kText},
    {TCommand::NewProject, "NewProject", "ALI_File_NewProject", "MI_File", Qt::Key_F, "New Project",
     true, "tbFile", true, kAll},
    {TCommand::OpenProject, "OpenProject", "ALI_File_OpenProject", "MI_File", Qt::Key_F,
     "Open Project..", true, "tbFile", true, kAll},
    {TCommand::Reopen, "Reopen", "MI_File_Reopen", "MI_File", Qt::Key_F, "Reopen", false, nullptr,
     true, kAll},
    {TCommand::Exit, "Exit", "ALI_File_Exit", "MI_File", Qt::Key_F, "Exit", false, nullptr, true,
     kAll},
    {TCommand::Options, "Options", "ALI_Tools_Options", "MI_Tools", Qt::Key_O, "Options", false,
     nullptr, true, kAll},
    {TCommand::WordWrap, "WordWrap", "ALI_Edit_Document_WordWrap", "MI_Edit", Qt::Key_E,
     "Toggle Word Wrap", false, nullptr, false, kCell | kText},
    {TCommand::Cut, "Cut", "ALI_Edit_Cut", "MI_Edit", Qt::Key_E, "Cut", true, "tbEdit", false,
     kAll},
    {TCommand::Copy, "Copy", "ALI_Edit_Copy", "MI_Edit", Qt::Key_E, "Copy", true, "tbEdit", false,
     kAll},
    {TCommand::Paste, "Paste", "ALI_Edit_Paste", "MI_Edit", Qt::Key_E, "Paste", true, "tbEdit",
     false, kAll},
    {TCommand::Delete, "Delete", "ALI_Edit_Delete", "MI_Edit", Qt::Key_E, "Delete", true, nullptr,
     false, kAll},
    {TCommand::SelectAll, "SelectAll", "ALI_Edit_SelectAll", "MI_Edit", Qt::Key_E, "Select All",
     true, nullptr, false, kBox | kText},
    {TCommand::Undo, "Undo", "ALI_Edit_Undo", "MI_Edit", Qt::Key_E, "Undo", true, "tbEdit", false,
     kAll},
};

enum class TWay { Mouse, Keys, ToolBar };
const std::pair<TWay, const char*> kWays[] = {
    {TWay::Mouse, "Mouse"}, {TWay::Keys, "Keys"}, {TWay::ToolBar, "ToolBar"}};

struct TCase {
  std::string Name;
  const TState* State;
  const TCommandSpec* Command;
  TWay Way;
  bool Offered;  // else the case checks that the command is greyed
};

// One case per state, command and way. A command the control does not offer is checked once
// (greyed); the cell's "..." button is clicked; a command without a dialog meets a control that
// goes only while its menu is open.
std::vector<TCase> Cases() {
  std::vector<TCase> cases;
  for (const TState& state : kStates)
    for (const TCommandSpec& command : kCommands) {
      const bool gone = state.Meanwhile == TMeanwhile::Gone;
      const unsigned control = 1u << unsigned(state.Control);
      if (command.Command == TCommand::CellButton && control != kCell) continue;
      const std::string prefix = std::string(state.Name) + '_' + command.Name + '_';
      if (!(command.OfferedBy & control)) {
        if (!gone) cases.push_back({prefix + "Greyed", &state, &command, TWay::Mouse, false});
        continue;
      }
      for (const auto& [way, name] : kWays) {
        const bool opensMenu =
            way == TWay::Mouse || (way == TWay::Keys && !command.ByShortcut && command.Menu);
        if ((way == TWay::ToolBar && !command.ToolBar) ||
            (command.Command == TCommand::CellButton && way != TWay::Mouse) ||
            (gone && !command.HasDialog && !opensMenu))
          continue;
        cases.push_back({prefix + name, &state, &command, way, true});
      }
    }
  return cases;
}

const QString kPicked = QStringLiteral("/picked/file.txt");
const QString kFromDialog = QStringLiteral("fromdialog");
const QString kClip = QStringLiteral("clip");

class CommandsAcrossDialogsTest : public EchoProjectTest,
                                  public testing::WithParamInterface<TCase> {
 protected:
  CommandsAcrossDialogsTest() {
    printDialogs_.PdfPath = dir_.filePath("printed.pdf");
    printDialogs_.OnOpen = [this] { AnsweredAtOnce(); };
  }

  TControl Control() const { return GetParam().State->Control; }
  bool Gone() const { return GetParam().State->Meanwhile == TMeanwhile::Gone; }
  const TCommandSpec& Command() const { return *GetParam().Command; }
  TCommand Is() const { return Command().Command; }
  QString ProjectPath() const { return dir_.filePath("Project.tvx"); }
  QString ExportPath() const {
    return dir_.filePath(Control() == TControl::Cell ? "rows.xml" : "text.txt");
  }

  // The property tab of the control, and a cell's column: the echo plug-in's multi-line column,
  // or the file column of the program runner, whose editor has the "..." button.
  QString Tab() const {
    switch (Control()) {
      case TControl::Cell:
        return Is() == TCommand::CellButton ? QStringLiteral("Run Other List")
                                            : QStringLiteral("Grid");
      case TControl::Box:
        return QStringLiteral("Boxes");
      case TControl::Text:
        break;
    }
    return QStringLiteral("File");
  }
  int Column() const { return Is() == TCommand::CellButton ? 0 : 1; }

  // The editor of the cell being edited (the second data row's); null when none is open.
  QWidget* CellEditor() const {
    TkqStringGridView* view = GridView();
    return view ? view->indexWidget(Cell(Column(), 1)) : nullptr;
  }
  QLineEdit* Box() const { return Front().findChild<QLineEdit*>("ppnFIRST"); }
  QPlainTextEdit* Text() const { return Front().findChild<QPlainTextEdit*>("memFile"); }

  // What was typed into the control: over a cell's text, at the end of the others.
  QString Typed() const { return Control() == TControl::Box ? "firstabc" : "abc"; }
  // What the control shows with AEdited in place of its text: a cell's grid row by row.
  QString Shown(const QString& AEdited) const {
    return Control() == TControl::Cell ? QStringLiteral("r1|%1|r3").arg(AEdited) : AEdited;
  }
  // What the control shows after a command that made AEdited of its text: a control gone
  // meanwhile shows what it held as it went, without its row.
  QString Expected(const QString& AEdited) const {
    if (!Gone()) return Shown(AEdited);
    return Control() == TControl::Cell ? QStringLiteral("r1|r3") : Typed();
  }

  // What the property editor shows of the control now, opened again when it has closed.
  QString Value() {
    ProcessMessages();
    auto* tabs = Front().findChild<QTabBar*>("tbPluginProps");
    if (!Front().FrameProgramSetupPlugins()->PluginFrame() || !tabs ||
        tabs->tabText(tabs->currentIndex()) != Tab())
      OpenEditor(0, Tab());
    switch (Control()) {
      case TControl::Cell: {
        if (!GridEditor()) return QStringLiteral("(no grid)");
        const TkqStringGrid& grid = GridEditor()->Grid();
        QStringList rows;
        for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) rows << grid.Cells(Column(), r);
        return rows.join(u'|');
      }
      case TControl::Box:
        return Box() ? Box()->text() : QStringLiteral("(no box)");
      case TControl::Text:
        break;
    }
    return Text() ? Text()->toPlainText() : QStringLiteral("(no text)");
  }
  QString SelectedText() const {
    if (Control() == TControl::Box) return Box()->selectedText();
    return Text()->textCursor().selectedText();
  }

  // A project with the echo plug-in's combination (the program runner's for the "..." button)
  // saved, its property editor open and "abc" typed into the control; a cell in the second of
  // three rows, which leaves it in edit. The text to cut, copy, paste over or delete is chosen;
  // the caret stays after the text to replace, which Replace All finds all the same.
  void Arrange() {
    ShowActive();
    front_ = &Front();
    QApplication::clipboard()->setText(kClip);
    AddCombination("*.*", Is() == TCommand::CellButton ? "RunOther" : "Echo");
    pickers_.Answers << ProjectPath();
    Action("ALI_File_SaveProjectAs")->trigger();
    OpenEditor(0, Tab());
    if (HasFatalFailure()) return;
    switch (Control()) {
      case TControl::Cell: {
        TkqStringGrid& grid = GridEditor()->Grid();
        grid.SetRowCount(grid.FixedRows() + 3);
        for (int r = 0; r < 3; ++r)
          grid.SetCells(Column(), grid.FixedRows() + r, QStringLiteral("r%1").arg(r + 1));
        ProcessMessages();
        TkqStringGridView& view = *GridView();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          view.visualRect(Cell(Column(), 1)).center());
        Type(QStringLiteral("abc"));
        ASSERT_TRUE(CellEditor());
        break;
      }
      case TControl::Box:
        QTest::mouseClick(Box(), Qt::LeftButton);
        Press(Qt::Key_End);
        Type(QStringLiteral("abc"));
        break;
      case TControl::Text:
        QTest::mouseClick(Text()->viewport(), Qt::LeftButton);
        Press(Qt::Key_End, Qt::ControlModifier);
        Type(QStringLiteral("abc"));
        break;
    }
    if (Is() == TCommand::Cut || Is() == TCommand::Copy || Is() == TCommand::Paste ||
        Is() == TCommand::Delete)
      Press(Qt::Key_Home, Qt::ShiftModifier);
    if (auto* wrapping = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()))
      wrapBefore_ = wrapping->lineWrapMode();
    ASSERT_EQ(Value(), Shown(Typed()));
    Front().OwnConfigActionsGUI(false);
  }

  // What happens while the dialog is open, once: a cell's row is deleted or the property editor
  // closed; or only the focus taken, which ends a cell's edit.
  void Meanwhile() {
    if (std::exchange(meanwhileRan_, true)) return;
    if (!Gone()) {
      // A dialog takes the focus, and a cell's edit ends with it; the edit with a "..." button
      // stays, its focus in the line within.
      if (Control() == TControl::Cell && Command().HasDialog && Is() != TCommand::CellButton) {
        EXPECT_FALSE(CellEditor()) << "the dialog did not take the focus";
      }
      return;
    }
    if (Control() == TControl::Cell)
      GridEditor()->DeleteRow();
    else
      Front().findChild<QTabBar*>("tbPluginProps")->setCurrentIndex(0);
    ProcessMessages();
  }
  // A dialog the test answers at once: while it is open, a window of its own is the active one,
  // as a dialog's is, and the meanwhile happens.
  void AnsweredAtOnce() {
    QWidget dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ProcessMessages();
    Meanwhile();
  }

  // Gives the command the case's way and answers its dialogs: the pickers, questions and print
  // dialogs at once, the string editor, the options window and the find and replace dialogs as
  // they open.
  void Give();
  void GiveByWay();
  void SearchInDialog(const char* ADialog, const char* AButton);
  // The command's effect, the control as it is left.
  void Check();
  void CheckSaved();

  TestPrintDialogs printDialogs_;
  QPointer<TFormFront> front_;
  bool meanwhileRan_ = false;
  QPlainTextEdit::LineWrapMode wrapBefore_ = QPlainTextEdit::NoWrap;
};

void CommandsAcrossDialogsTest::GiveByWay() {
  const TCommandSpec& command = Command();
  const auto whileOpen = [this] {
    if (!Command().HasDialog) Meanwhile();
  };
  switch (GetParam().Way) {
    case TWay::Mouse:
      if (Is() == TCommand::CellButton) {
        ASSERT_TRUE(CellEditor());
        auto* button = CellEditor()->findChild<QToolButton*>("btnCell");
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
      } else {
        ChooseMenuItemByMouse(command.Menu, command.Item, whileOpen);
      }
      break;
    case TWay::Keys:
      if (command.ByShortcut)
        QTest::keySequence(QApplication::focusWidget(), Action(command.Action)->shortcut());
      else
        ChooseMenuItemByKeys(command.MenuKey, command.Item, whileOpen);
      break;
    case TWay::ToolBar:
      ClickToolButton(command.ToolBar, command.Action);
      break;
  }
  ProcessMessages();
}

void CommandsAcrossDialogsTest::SearchInDialog(const char* ADialog, const char* AButton) {
  auto* dialog = Front().findChild<TkqFindReplaceDialog*>(ADialog);
  ASSERT_TRUE(dialog && dialog->isVisible()) << ADialog;
  dialog->findChild<QLineEdit*>("edtFind")->setText(QStringLiteral("abc"));
  if (auto* replace = dialog->findChild<QLineEdit*>("edtReplace"))
    replace->setText(QStringLiteral("xyz"));
  QTest::mouseClick(dialog->findChild<QPushButton*>(AButton), Qt::LeftButton);
  ProcessMessages();
}

void CommandsAcrossDialogsTest::Give() {
  const QPointer<TFormFront> front(&Front());
  messages_.Messages.clear();
  pickers_.OnAsked = [this] { AnsweredAtOnce(); };
  messages_.OnAsked = [this] { AnsweredAtOnce(); };
  std::optional<StrEditorAnswerer> editor;
  switch (Is()) {
    case TCommand::Import: {
      const QString file = dir_.filePath(Control() == TControl::Cell ? "rows.csv" : "text.txt");
      ProgramFolder::WriteFileMakingFolders(
          file, Control() == TControl::Cell ? ",i1\r\n,i2\r\n" : "imported");
      pickers_.Answers << file;
      break;
    }
    case TCommand::Export:
      pickers_.Answers << ExportPath();
      break;
    case TCommand::InsertFilePath:
    case TCommand::CellButton:
      pickers_.Answers << kPicked;
      break;
    case TCommand::OpenTextEditor:
      editor.emplace(kFromDialog, true);
      editor->OnOpen = [this] {
        ProcessMessages();
        Meanwhile();
      };
      break;
    case TCommand::OpenProject:
      pickers_.Answers << ProjectPath();
      messages_.Answers << mrYes;
      break;
    case TCommand::Search:
    case TCommand::Replace:
    case TCommand::NewProject:
    case TCommand::Reopen:
    case TCommand::Exit:
      messages_.Answers << mrYes;
      break;
    default:
      break;
  }
  GiveByWay();
  if (HasFatalFailure()) return;
  if (Is() == TCommand::Options) {
    // The options window stays open beside the main window until OK.
    auto* options = qobject_cast<TFormOptions*>(windows_.FormOptions());
    ASSERT_TRUE(options && options->isVisible());
    Meanwhile();
    QTest::mouseClick(options->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    ProcessMessages();
  }
  if (Is() == TCommand::Search) SearchInDialog("FindDialogFront", "btnFindNext");
  if (Is() == TCommand::Replace) SearchInDialog("ReplaceDialogFront", "btnReplaceAll");
  // The window manager makes the window active again as the dialogs go.
  if (front) {
    QApplication::setActiveWindow(front);
    ProcessMessages();
  }
}

// The project file holds what the control showed when it was saved, and nothing of a row
// deleted before.
void CommandsAcrossDialogsTest::CheckSaved() {
  for (const QString& part : Expected(Typed()).split(u'|'))
    EXPECT_TRUE(SavedHolds(ProjectPath(), part)) << part.toStdString();
  if (Gone() && Control() == TControl::Cell) {
    EXPECT_FALSE(SavedHolds(ProjectPath(), QStringLiteral("r2")));
    EXPECT_FALSE(SavedHolds(ProjectPath(), Typed()));
  }
}

void CommandsAcrossDialogsTest::Check() {
  const bool cell = Control() == TControl::Cell;
  const QString clipboard = QApplication::clipboard()->text();
  switch (Is()) {
    case TCommand::Print: {
      // A control gone, the page prints: the grid; the file property's information page, nothing.
      const bool printed = !(Gone() && Control() == TControl::Text);
      EXPECT_EQ(ReadBytes(printDialogs_.PdfPath).startsWith("%PDF"), printed);
      EXPECT_EQ(Value(), Expected(Typed()));
      break;
    }
    case TCommand::Import:
      EXPECT_EQ(Value(), cell ? QStringLiteral("i1|i2") : Expected(QStringLiteral("imported")));
      break;
    case TCommand::Export: {
      const QFileInfo file(ExportPath());
      if (!cell && Gone()) {
        EXPECT_FALSE(file.exists());
      } else {
        const QString text = FileLoadText(file.filePath());
        for (const QString& part : Expected(Typed()).split(u'|'))
          EXPECT_TRUE(text.contains(part)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("r2"))) << text.toStdString();
      }
      EXPECT_EQ(Value(), Expected(Typed()));
      break;
    }
    case TCommand::InsertFilePath:
      // A box takes the path in place of its text.
      EXPECT_EQ(Value(), Expected(Control() == TControl::Box ? kPicked : Typed() + kPicked));
      break;
    case TCommand::OpenTextEditor:
      EXPECT_EQ(Value(), Expected(kFromDialog));
      break;
    case TCommand::CellButton:
      EXPECT_EQ(Value(), Expected(Typed() + kPicked));
      break;
    case TCommand::Search:
      EXPECT_EQ(Value(), Expected(Typed()));
      if (!Gone()) {
        EXPECT_EQ(SelectedText(), QStringLiteral("abc"));
      }
      break;
    case TCommand::Replace: {
      EXPECT_EQ(Value(), Expected(Control() == TControl::Box ? "firstxyz" : "xyz"));
      // The count is reported unless the control went while the question was open.
      QStringList asked = {QStringLiteral("Replace \"abc\" with \"xyz\"?")};
      if (!Gone()) asked << QStringLiteral("Replaced \"abc\" with \"xyz\" 1 places!");
      EXPECT_EQ(messages_.Messages, asked);
      break;
    }
    case TCommand::NewProject:
      CheckSaved();
      EXPECT_EQ(Project().Combinations().Count(), 0);
      break;
    case TCommand::OpenProject:
    case TCommand::Reopen:
      CheckSaved();
      EXPECT_EQ(module_.ProgramOptions().ProjectCurrentFilePath(), ProjectPath());
      EXPECT_EQ(Value(), Expected(Typed()));
      break;
    case TCommand::Exit:
      CheckSaved();
      EXPECT_TRUE(front_.isNull());
      break;
    case TCommand::Options:
      EXPECT_EQ(Value(), Expected(Typed()));
      break;
    case TCommand::WordWrap:
      if (!Gone()) {
        auto* wrapped = qobject_cast<QPlainTextEdit*>(cell ? CellEditor() : Text());
        ASSERT_TRUE(wrapped);
        EXPECT_NE(wrapped->lineWrapMode(), wrapBefore_);
      }
      EXPECT_EQ(Value(), Expected(Typed()));
      break;
    case TCommand::Cut:
      EXPECT_EQ(Value(), Expected(QString()));
      EXPECT_EQ(clipboard, Gone() ? kClip : Typed());
      break;
    case TCommand::Copy:
      EXPECT_EQ(Value(), Expected(Typed()));
      EXPECT_EQ(clipboard, Gone() ? kClip : Typed());
      break;
    case TCommand::Paste:
      EXPECT_EQ(Value(), Expected(kClip));
      break;
    case TCommand::Delete:
      EXPECT_EQ(Value(), Expected(QString()));
      EXPECT_EQ(clipboard, kClip);
      break;
    case TCommand::SelectAll:
      EXPECT_EQ(Value(), Expected(Typed()));
      if (!Gone()) {
        EXPECT_EQ(SelectedText(), Typed());
      }
      break;
    case TCommand::Undo:
      // A line undoes what was typed; the text its last key.
      EXPECT_EQ(Value(), Expected(cell ? "r2" : Control() == TControl::Box ? "first" : "ab"));
      break;
  }
}

TEST_P(CommandsAcrossDialogsTest, TheProgramLivesAndActsOnWhatIsLeft) {
  Arrange();
  if (HasFatalFailure()) return;
  if (!GetParam().Offered) {
    EXPECT_FALSE(Action(Command().Action)->isEnabled());
    return;
  }
  if (Command().Action) {
    ASSERT_TRUE(Action(Command().Action)->isEnabled());
  }
  Give();
  if (HasFatalFailure()) return;
  // The dialog was asked (a command without one: its menu opened).
  EXPECT_EQ(meanwhileRan_, Command().HasDialog || GetParam().Way == TWay::Mouse ||
                               (GetParam().Way == TWay::Keys && !Command().ByShortcut));
  Check();
}

INSTANTIATE_TEST_SUITE_P(States, CommandsAcrossDialogsTest, testing::ValuesIn(Cases()),
                         TCaseName());

}  // namespace CommandsAcrossDialogs
