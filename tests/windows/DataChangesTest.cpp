// Every way a property's data changes is a change of the project: Import into a grid (2 rows and
// 5,000) or a file's text, the string editor, Insert File Path, a cell's "..." picker, each Table
// command and Down past the last row, Paste and Undo in a cell's edit, a text box and a file's
// text, Replace All in a text box. Each way, given after a save as a user gives it (a key, a
// tool-bar button, a click) with the focus where the user's would be, changes the data, shows "*"
// in the title, makes Ctrl+N ask about the project, and answered Yes the saved file holds the new
// data. Fixture: the echo plug-in's project in the main window (EchoProjectFixture.h).

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QToolButton>

#include "testutil/CaseName.h"
#include "testutil/QtPrint.h"
#include "windows/EchoProjectFixture.h"

namespace {

using CaseNames::PrintTo;

// What the user does once the project is saved, and what was done before the save.
enum class TAct {
  Import,
  TextEditor,
  InsertFilePath,
  FolderPicker,
  AddNew,
  InsertNew,
  DeleteSelected,
  SwapUp,
  SwapDown,
  DownPastTheLastRow,
  Paste,
  ReplaceAll,
  Undo
};
enum class TSetup { None, SecondRow, Typed };

struct TWay {
  const char* Name;
  const char* Tab;  // the property's tab
  TKind Kind;
  int Col;  // a cell's column
  TSetup Setup;
  TAct Act;
  int ImportedRows = 0;  // a grid's import
};

constexpr int kFolder = 4;  // the grid's folder column

const TWay kWays[] = {
    {"ImportIntoGrid", "Grid", TKind::Cell, 0, TSetup::None, TAct::Import, 2},
    {"Import5000RowsIntoGrid", "Grid", TKind::Cell, 0, TSetup::None, TAct::Import, 5000},
    {"TextEditorOnCell", "Grid", TKind::Cell, 0, TSetup::None, TAct::TextEditor},
    {"InsertFilePathIntoCell", "Grid", TKind::Cell, 0, TSetup::None, TAct::InsertFilePath},
    {"FolderPickerInCell", "Grid", TKind::Cell, kFolder, TSetup::None, TAct::FolderPicker},
    {"AddNew", "Grid", TKind::Cell, 0, TSetup::None, TAct::AddNew},
    {"InsertNew", "Grid", TKind::Cell, 0, TSetup::None, TAct::InsertNew},
    {"DeleteSelected", "Grid", TKind::Cell, 0, TSetup::SecondRow, TAct::DeleteSelected},
    {"DeleteTheOnlyRow", "Grid", TKind::Cell, 0, TSetup::None, TAct::DeleteSelected},
    {"SwapUp", "Grid", TKind::Cell, 0, TSetup::SecondRow, TAct::SwapUp},
    {"SwapDown", "Grid", TKind::Cell, 0, TSetup::SecondRow, TAct::SwapDown},
    {"DownPastTheLastRow", "Grid", TKind::Cell, 0, TSetup::None, TAct::DownPastTheLastRow},
    {"PasteIntoCellEdit", "Grid", TKind::Cell, 0, TSetup::None, TAct::Paste},
    {"UndoInCellEdit", "Grid", TKind::Cell, 0, TSetup::Typed, TAct::Undo},
    {"TextEditorOnBox", "Boxes", TKind::Box, -1, TSetup::None, TAct::TextEditor},
    {"InsertFilePathIntoBox", "Boxes", TKind::Box, -1, TSetup::None, TAct::InsertFilePath},
    {"PasteIntoBox", "Boxes", TKind::Box, -1, TSetup::None, TAct::Paste},
    {"ReplaceAllInBox", "Boxes", TKind::Box, -1, TSetup::None, TAct::ReplaceAll},
    {"UndoInBox", "Boxes", TKind::Box, -1, TSetup::Typed, TAct::Undo},
    {"ImportIntoFileText", "File", TKind::File, -1, TSetup::None, TAct::Import},
    {"InsertFilePathIntoFileText", "File", TKind::File, -1, TSetup::None, TAct::InsertFilePath},
    {"PasteIntoFileText", "File", TKind::File, -1, TSetup::None, TAct::Paste},
    {"UndoInFileText", "File", TKind::File, -1, TSetup::Typed, TAct::Undo},
};

class DataChangesTest : public EchoProjectTest, public testing::WithParamInterface<TWay> {
 protected:
  const TWay& Way() const { return GetParam(); }

  // What the open editor would store now.
  QByteArray EditorData() const {
    TMemoryStream data;
    Editor()->SavePerstStreamData_Memory(data);
    return data.Bytes();
  }
  // A CSV file of ARows rows for the grid, and a text file.
  QString GridFile(int ARows) {
    QByteArray csv;
    for (int r = 0; r < ARows; ++r)
      csv += QStringLiteral("l%1,m%1,two,s%1,/f%1/\r\n").arg(r).toUtf8();
    const QString path = dir_.filePath("rows.csv");
    ProgramFolder::WriteFileMakingFolders(path, csv);
    return path;
  }
  QString TextFile() {
    const QString path = dir_.filePath("text.txt");
    ProgramFolder::WriteFileMakingFolders(path, "imported text");
    return path;
  }

  void Prepare(TSetup ASetup);
  void Act(TAct AAct);
};

void DataChangesTest::Prepare(TSetup ASetup) {
  switch (ASetup) {
    case TSetup::None:
      break;
    case TSetup::SecondRow:
      Action("ALI_Table_AddRow")->trigger();
      QTest::mouseClick(GridView()->viewport(), Qt::LeftButton, {},
                        GridView()->visualRect(Cell(Way().Col)).center());
      break;
    case TSetup::Typed:
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
      break;
  }
}

void DataChangesTest::Act(TAct AAct) {
  switch (AAct) {
    case TAct::Import:
      pickers_.Answers << (Way().Kind == TKind::File ? TextFile() : GridFile(Way().ImportedRows));
      ASSERT_TRUE(Enabled("ALI_File_ImportData"));
      ClickToolButton("tbFile", "ALI_File_ImportData");
      break;
    case TAct::TextEditor: {
      ASSERT_TRUE(Enabled("ALI_Tools_Services_OpenTextEditor"));
      StrEditorAnswerer answer(QStringLiteral("fromdialog"), true);
      ClickToolButton("tbTools", "ALI_Tools_Services_OpenTextEditor");
      ASSERT_EQ(answer.Texts.size(), 1);
      // The window manager makes the window active again as the dialog goes.
      QApplication::setActiveWindow(&Front());
      ASSERT_TRUE(QTest::qWaitForWindowActive(&Front()));
      break;
    }
    case TAct::InsertFilePath:
      ASSERT_TRUE(Enabled("ALI_Tools_Services_InsertFilePath"));
      pickers_.Answers << QStringLiteral("/picked/file.txt");
      ClickToolButton("tbTools", "ALI_Tools_Services_InsertFilePath");
      break;
    case TAct::FolderPicker: {
      Press(Qt::Key_F2);
      auto* button = GridView()->viewport()->findChild<QToolButton*>("btnCell");
      ASSERT_TRUE(button);
      pickers_.Answers << QStringLiteral("/picked/folder/");
      QTest::mouseClick(button, Qt::LeftButton);
      ProcessMessages();  // the picker opens from the event loop, after the click
      ASSERT_TRUE(pickers_.Asked.last().startsWith(u"dir:"));
      break;
    }
    case TAct::AddNew:
      Press(Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
      break;
    case TAct::InsertNew:
      ClickToolButton("tbTable", "ALI_Table_InsertRow");
      break;
    case TAct::DeleteSelected:
      ASSERT_TRUE(Enabled("ALI_Table_DeleteRow"));
      Press(Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
      break;
    case TAct::SwapUp:
      Press(Qt::Key_Down);
      ASSERT_TRUE(Enabled("ALI_Table_SwapRowUp"));
      ClickToolButton("tbTable", "ALI_Table_SwapRowUp");
      break;
    case TAct::SwapDown:
      ASSERT_TRUE(Enabled("ALI_Table_SwapRowDown"));
      Press(Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
      break;
    case TAct::DownPastTheLastRow:
      Press(Qt::Key_Down);
      break;
    case TAct::Paste:
      QApplication::clipboard()->setText(QStringLiteral("pasted"));
      if (Way().Kind == TKind::Cell) Press(Qt::Key_F2);
      Press(Qt::Key_V, Qt::ControlModifier);
      break;
    case TAct::ReplaceAll: {
      Press(Qt::Key_Home);  // the search runs down from the caret
      Press(Qt::Key_R, Qt::ControlModifier);
      auto* replace = Front().findChild<QDialog*>("ReplaceDialogFront");
      ASSERT_TRUE(replace && replace->isVisible());
      replace->findChild<QLineEdit*>("edtFind")->setText(QStringLiteral("first"));
      replace->findChild<QLineEdit*>("edtReplace")->setText(QStringLiteral("replaced"));
      messages_.Answers << mrAll;
      QTest::mouseClick(replace->findChild<QPushButton*>("btnReplaceAll"), Qt::LeftButton);
      QTest::keyClick(replace, Qt::Key_Escape);
      QApplication::setActiveWindow(&Front());
      ASSERT_TRUE(QTest::qWaitForWindowActive(&Front()));
      break;
    }
    case TAct::Undo:
      Press(Qt::Key_Z, Qt::ControlModifier);
      break;
  }
}

TEST_P(DataChangesTest, IsAChangeOfTheProject) {
  ShowActive();
  const QString project = dir_.filePath("Changes.tvx");
  NewEchoProject(project, Way().Tab);
  ASSERT_FALSE(HasFatalFailure());
  ClickInto(Way().Kind, Way().Col);
  ASSERT_FALSE(HasFatalFailure());
  Prepare(Way().Setup);
  Press(Qt::Key_S, Qt::ControlModifier);
  ASSERT_FALSE(Title().contains(u'*')) << Title().toStdString();
  const QByteArray before = EditorData();

  Act(Way().Act);
  ASSERT_FALSE(HasFatalFailure());
  const QByteArray after = EditorData();
  ASSERT_NE(after, before) << "the data did not change";
  EXPECT_TRUE(Title().contains(u'*')) << Title().toStdString();

  messages_.Messages.clear();
  messages_.Answers = {mrYes};
  Press(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(messages_.Messages.join(u'|'), SaveQuestion(project));
  EXPECT_TRUE(SavedData(project).contains(after));
  EXPECT_EQ(Project().Combinations().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, DataChangesTest, testing::ValuesIn(kWays), TCaseName());

}  // namespace
