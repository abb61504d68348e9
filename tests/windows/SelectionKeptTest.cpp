// A text chosen backwards (End, then Shift+Home) outlives the Edit menu opened by keys as it
// outlives the one opened with the mouse, in a text box, a cell's edit, a pick-list cell's edit
// and the modules page's filter box (editable combo boxes). The menu offers Copy by keys as it
// does with the mouse, for every edit control (a cell's editor, a pick list's too); chosen by
// keys, Copy copies the text. The filter box is no edit control and the menu offers it nothing:
// its own Ctrl+C copies the text once the menu is closed by keys. The control keeps the focus,
// the text chosen and the caret at its start. Fixture: the echo plug-in's project in the main
// window (EchoProjectFixture.h).

#include <gtest/gtest.h>

#include <QClipboard>
#include <utility>

#include "testutil/CaseName.h"
#include "windows/EchoProjectFixture.h"

namespace SelectionKept {

using CaseNames::PrintTo;

struct TControl {
  const char* Name;
  const char* Tab;  // the echo property's tab
  TKind Kind;       // a cell (its edit opened with F2) or the text box, when Box is null
  int Col;          // a cell's column
  const char* Box;  // a box of the modules page, clicked; null: the property's control
  const char* Text;
  bool EditControl;  // the Edit menu offers it its commands
};

const TControl kControls[] = {
    {"TextBox", "Boxes", TKind::Box, -1, nullptr, "first", true},
    {"OneLineCell", "Grid", TKind::Cell, 0, nullptr, "line", true},
    {"PickListCell", "Grid", TKind::Cell, 2, nullptr, "one", true},
    {"FilterBox", "Grid", TKind::Box, -1, "cbAddPredefinedPattern", "*.*", false},
};

class SelectionKeptTest : public EchoProjectTest, public testing::WithParamInterface<TControl> {
 protected:
  // The focus put in the control as a user puts it there, its text chosen backwards; the line
  // edit that shows it (a combo box's own).
  QLineEdit* ChooseBackwards() {
    const TControl& control = GetParam();
    if (control.Box) {
      QTest::mouseClick(Front().findChild<QComboBox*>(control.Box)->lineEdit(), Qt::LeftButton);
    } else {
      ClickInto(control.Kind, control.Col);
      if (control.Kind == TKind::Cell) Press(Qt::Key_F2);
    }
    Press(Qt::Key_End);
    Press(Qt::Key_Home, Qt::ShiftModifier);
    QWidget* focus = QApplication::focusWidget();
    auto* combo = qobject_cast<QComboBox*>(focus);
    return combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(focus);
  }
};

TEST_P(SelectionKeptTest, TheEditMenuByKeysLeavesATextChosenBackwardsToCopy) {
  const QString text = QString::fromLatin1(GetParam().Text);
  ShowActive();
  NewEchoProject(dir_.filePath("Kept.tvx"), GetParam().Tab);
  QLineEdit* edit = ChooseBackwards();
  ASSERT_TRUE(edit);
  QWidget* control = QApplication::focusWidget();
  const auto chosen = [edit] { return std::pair(edit->selectedText(), edit->cursorPosition()); };
  const std::pair asChosen(text, 0);
  ASSERT_EQ(chosen(), asChosen);
  QMenu& menu = *Front().findChild<QMenu*>("MI_Edit");
  // As the window's idle update leaves it while the menu is open.
  const auto copyOffered = [this] {
    Front().OwnConfigActionsGUI(true);
    return Action("ALI_Edit_Copy")->isEnabled();
  };

  // Opened and closed with the mouse.
  QMenuBar& bar = *Front().menuBar();
  const QPoint title = bar.actionGeometry(menu.menuAction()).center();
  QTest::mouseClick(&bar, Qt::LeftButton, {}, title);
  ASSERT_EQ(QApplication::activePopupWidget(), &menu);
  const bool offered = copyOffered();
  ASSERT_EQ(offered, GetParam().EditControl);
  QTest::mouseClick(&bar, Qt::LeftButton, {}, title);
  ASSERT_EQ(QApplication::focusWidget(), control);
  ASSERT_EQ(chosen(), asChosen);

  QApplication::clipboard()->setText("clip");
  Press(Qt::Key_E, Qt::AltModifier);
  QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::activePopupWidget(), &menu);
  ASSERT_EQ(copyOffered(), offered);
  if (offered) {
    MoveDownTo(menu, "Copy");
    QTest::keyClick(&menu, Qt::Key_Return);
  } else {
    QTest::keyClick(&menu, Qt::Key_Escape);
    Press(Qt::Key_Escape);  // the menu bar's
    ASSERT_EQ(QApplication::focusWidget(), control);
    Press(Qt::Key_C, Qt::ControlModifier);
  }
  EXPECT_EQ(QApplication::clipboard()->text(), text);
  EXPECT_EQ(QApplication::focusWidget(), control);
  EXPECT_EQ(chosen(), asChosen);
}

INSTANTIATE_TEST_SUITE_P(Controls, SelectionKeptTest, testing::ValuesIn(kControls), TCaseName());

}  // namespace SelectionKept
