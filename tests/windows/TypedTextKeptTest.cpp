// What is typed into a property editor is what the project holds, before the control is left:
// for each control (a one-line, multi-line, pick-list and password cell, a text box, a file
// property's text) and each command that saves, runs, leaves or reads the project (Ctrl+S, Save
// As, F5, closing the window, Ctrl+N, Export, Open Text Editor, Insert File Path), given by keys
// and the mouse as a user gives it, checked in the saved file, the batch's output or the dialog.
// The title shows "*" while the text is still being typed; Esc drops a cell's edit. Fixture: the
// echo plug-in's project in the main window (EchoProjectFixture.h).

#include <gtest/gtest.h>

#include "foundation/Conversions.h"
#include "foundation/Files.h"
#include "testutil/CaseName.h"
#include "testutil/QtPrint.h"
#include "windows/EchoProjectFixture.h"

namespace {

using CaseNames::PrintTo;

struct TControl {
  const char* Name;
  const char* Tab;  // the property's tab
  TKind Kind;
  int Col;           // a cell's column
  const char* Old;   // the text before
  const char* Kept;  // the text after typing "typed" (over a cell, at the end of the others)
  const char* Echo;  // the echo plug-in's name for the value
  bool OffersTextEditor;
};

const TControl kControls[] = {
    {"OneLineCell", "Grid", TKind::Cell, 0, "line", "typed", "Grid/LINE", true},
    {"MultiLineCell", "Grid", TKind::Cell, 1, "lines", "typed", "Grid/LINES", true},
    {"PickList", "Grid", TKind::Cell, 2, "one", "typed", "Grid/PICK", true},
    {"PasswordCell", "Grid", TKind::Cell, 3, "secret", "typed", "Grid/SECRET", false},
    {"TextBox", "Boxes", TKind::Box, -1, "first", "firsttyped", "Boxes/FIRST", true},
    {"FileText", "File", TKind::File, -1, "", "typed", "File", false},
};

// The commands, closing the window last.
enum class TCommand {
  Save,
  SaveAs,
  Start,
  Export,
  OpenTextEditor,
  InsertFilePath,
  Escape,
  NewProject,
  Close
};
const std::pair<TCommand, const char*> kCommands[] = {
    {TCommand::Save, "Save"},
    {TCommand::SaveAs, "SaveAs"},
    {TCommand::Start, "Start"},
    {TCommand::Export, "Export"},
    {TCommand::OpenTextEditor, "OpenTextEditor"},
    {TCommand::InsertFilePath, "InsertFilePath"},
    {TCommand::Escape, "Escape"},
    {TCommand::NewProject, "NewProject"},
    {TCommand::Close, "Close"},
};

const QString kPicked = QStringLiteral("/picked/file.txt");
const QString kFromDialog = QStringLiteral("fromdialog");

class TypedTextKeptTest : public EchoProjectTest, public testing::WithParamInterface<TControl> {
 protected:
  const TControl& Control() const { return GetParam(); }
  QModelIndex Cell() const { return EchoProjectTest::Cell(Control().Col); }

  // A new project with the echo plug-in's combination, saved as AProject; the control clicked
  // and "typed" typed into it, which leaves a cell in edit.
  void TypeIntoTheControl(const QString& AProject) {
    NewEchoProject(AProject, Control().Tab);
    if (HasFatalFailure()) return;
    ClickInto(Control().Kind, Control().Col);
    for (const QChar c : QStringLiteral("typed")) QTest::keyClicks(QApplication::focusWidget(), c);
    if (Control().Kind == TKind::Cell) {
      ASSERT_TRUE(GridView()->indexWidget(Cell()));
    }
    EXPECT_TRUE(Title().contains(u'*')) << Title().toStdString();
  }

  // The value the echo plug-in wrote into the batch's work copy.
  QString Echoed() {
    const QString echo =
        QString::fromUtf8(ReadBytes(module_.Project().Settings().WorkDir + "f0.txt"));
    const QString key = QString::fromLatin1(Control().Echo) + u'=';
    for (const QString& line : echo.split(u'\n'))
      if (line.startsWith(key)) return line.mid(key.size());
    return QStringLiteral("(none in \"%1\")").arg(echo);
  }

  void Give(TCommand ACommand, const QString& AProject);
};

void TypedTextKeptTest::Give(TCommand ACommand, const QString& AProject) {
  const TControl& control = Control();
  const QString kept = QString::fromLatin1(control.Kept);
  messages_.Messages.clear();
  switch (ACommand) {
    case TCommand::Save:
      Press(Qt::Key_S, Qt::ControlModifier);
      EXPECT_TRUE(SavedHolds(AProject, kept));
      EXPECT_FALSE(Title().contains(u'*'));
      break;
    case TCommand::SaveAs: {
      const QString other = dir_.filePath("Other.tvx");
      pickers_.Answers << other;
      ChooseMenuItemByKeys(Qt::Key_F, "Save Project As..");
      EXPECT_TRUE(SavedHolds(other, kept));
      break;
    }
    case TCommand::Start:
      Press(Qt::Key_F5);
      EXPECT_EQ(module_.BatchControl().PageView().Status, "Done");
      EXPECT_EQ(Echoed(), kept);
      break;
    case TCommand::Export: {
      if (control.Kind == TKind::Box) {
        EXPECT_FALSE(Enabled("ALI_File_ExportData"));
        break;
      }
      const QString file = dir_.filePath(control.Kind == TKind::Cell ? "rows.xml" : "text.txt");
      pickers_.Answers << file;
      ASSERT_TRUE(Enabled("ALI_File_ExportData"));
      ClickToolButton("tbFile", "ALI_File_ExportData");
      EXPECT_TRUE(FileLoadText(file).contains(kept)) << FileLoadText(file).toStdString();
      break;
    }
    case TCommand::OpenTextEditor: {
      if (!control.OffersTextEditor) {
        EXPECT_FALSE(Enabled("ALI_Tools_Services_OpenTextEditor"));
        break;
      }
      ASSERT_TRUE(Enabled("ALI_Tools_Services_OpenTextEditor"));
      StrEditorAnswerer answer(kFromDialog, true);
      ClickToolButton("tbTools", "ALI_Tools_Services_OpenTextEditor");
      EXPECT_EQ(answer.Texts, QStringList{kept});
      // The window manager makes the window active again as the dialog goes.
      QApplication::setActiveWindow(&Front());
      ASSERT_TRUE(QTest::qWaitForWindowActive(&Front()));
      Press(Qt::Key_S, Qt::ControlModifier);
      EXPECT_TRUE(SavedHolds(AProject, kFromDialog));
      break;
    }
    case TCommand::InsertFilePath: {
      ASSERT_TRUE(Enabled("ALI_Tools_Services_InsertFilePath"));
      pickers_.Answers << kPicked;
      ClickToolButton("tbTools", "ALI_Tools_Services_InsertFilePath");
      // A box takes the path in place of its text. A cell's open edit shows it and ends with it.
      const QString expected = control.Kind == TKind::Box ? kPicked : kept + kPicked;
      if (control.Kind == TKind::Cell) Press(Qt::Key_Tab);
      Press(Qt::Key_S, Qt::ControlModifier);
      EXPECT_TRUE(SavedHolds(AProject, expected));
      break;
    }
    case TCommand::Escape: {
      Press(Qt::Key_Escape);
      Press(Qt::Key_S, Qt::ControlModifier);
      const bool drops = control.Kind == TKind::Cell;
      EXPECT_EQ(SavedHolds(AProject, kept), !drops);
      if (drops) {
        EXPECT_EQ(GridView()->model()->data(Cell(), Qt::EditRole).toString(), control.Old);
      }
      break;
    }
    case TCommand::NewProject:
      messages_.Answers << mrYes;
      Press(Qt::Key_N, Qt::ControlModifier);
      EXPECT_EQ(messages_.Messages.join(u'|'), SaveQuestion(AProject));
      EXPECT_TRUE(SavedHolds(AProject, kept));
      EXPECT_EQ(Project().Combinations().Count(), 0);
      break;
    case TCommand::Close: {
      const QPointer<TFormFront> front(&Front());
      messages_.Answers << mrYes;
      ChooseMenuItemByKeys(Qt::Key_F, "Exit");
      ProcessMessages();
      EXPECT_EQ(messages_.Messages.join(u'|'), SaveQuestion(AProject));
      EXPECT_TRUE(SavedHolds(AProject, kept));
      EXPECT_TRUE(front.isNull());
      break;
    }
  }
}

TEST_P(TypedTextKeptTest, EveryCommandSeesTheTypedText) {
  ShowActive();
  WriteInputFiles(1);
  for (const auto& [command, name] : kCommands) {
    SCOPED_TRACE(name);
    const QString project = dir_.filePath(QString::fromLatin1(name) + ".tvx");
    TypeIntoTheControl(project);
    if (HasFatalFailure()) return;
    Give(command, project);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Controls, TypedTextKeptTest, testing::ValuesIn(kControls), TCaseName());

}  // namespace
