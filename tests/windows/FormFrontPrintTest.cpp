// File > Print... as a user gives it, checked on the paper: the text replacer's grid of rows and
// its file property's text, printed into a PDF file at a printer's common resolutions, come out in
// the window's letter size, the grid's texts inside their cells; Cancel in the print dialog prints
// nothing. Fixture: the main window's (FormFrontFixture.h) with print dialogs the test answers.

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QToolBar>

#include "controls/Printing.h"
#include "controls/StringGridView.h"
#include "testutil/PrintDialogs.h"
#include "testutil/Printouts.h"
#include "windows/FormFrontFixture.h"

namespace {

enum class TPrinted { Grid, Text };

class FormFrontPrintTest : public FormFrontTest {
 protected:
  TkqStringGridView* GridView() const { return Front().findChild<TkqStringGridView*>("sgValues"); }
  QPlainTextEdit* Text() const { return Front().findChild<QPlainTextEdit*>("memFile"); }

  // The text replacer's rows or its file text, filled and focused by a click, as a user prints
  // them.
  void Arrange(TPrinted AWhat) {
    ShowActive();
    AddCombination("*.txt", "Internal/TextReplacer/");
    if (AWhat == TPrinted::Grid) {
      OpenEditor(0, "Simple");
      TkqStringGridView* view = GridView();
      ASSERT_TRUE(view);
      view->Grid().SetCells(1, 1, "colour");
      view->Grid().SetCells(2, 1, "color");
      view->Grid().AddRow();
      view->Grid().SetCells(1, 2, "Grey cat");
      view->Grid().SetCells(2, 2, "Gray cat");
      const QModelIndex cell = view->model()->index(0, 1);
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    } else {
      OpenEditor(0, "Advanced Setup");
      ASSERT_TRUE(Text());
      Text()->setPlainText("[Options]\nFirst line of text\nSecond line");
      QTest::mouseClick(Text()->viewport(), Qt::LeftButton);
    }
  }

  TestPrintDialogs dialogs_;
};

TEST_F(FormFrontPrintTest, TheGridAndTheTextReachThePaperInTheWindowsLetterSize) {
  for (const TPrinted what : {TPrinted::Grid, TPrinted::Text})
    for (const int dpi : {300, 1200}) {
      SCOPED_TRACE(testing::Message() << (what == TPrinted::Grid ? "grid" : "text") << dpi);
      Arrange(what);
      if (HasFatalFailure()) return;
      dialogs_.Resolution = dpi;
      ChooseMenuItemByMouse("MI_File", "Print...");
      ASSERT_EQ(dialogs_.Asked, 1);
      dialogs_.Asked = 0;
      if (what == TPrinted::Grid) {
        ExpectGridOnPaper(dialogs_.PdfPath, *GridView(), DefaultPrinter(),
                          QFontInfo(GridView()->font()).pointSizeF());
      } else {
        // The window's font is 13 pixels high: 9.75 points at 96 pixels an inch.
        const double points = QFontInfo(Text()->font()).pixelSize() * 72.0 / Text()->logicalDpiY();
        QList<std::pair<QString, double>> lines;
        for (const QString& line : Text()->toPlainText().split(u'\n')) lines.append({line, points});
        ExpectTextsOnPaper(dialogs_.PdfPath, lines);
      }
      QFile::remove(dialogs_.PdfPath);
      Project().SetHasProjectChanged(false);
      Action("ALI_File_NewProject")->trigger();
    }
}

TEST_F(FormFrontPrintTest, CancelInThePrintDialogPrintsNothing) {
  dialogs_.Answer = false;
  for (const TPrinted what : {TPrinted::Grid, TPrinted::Text}) {
    Arrange(what);
    if (HasFatalFailure()) return;
    ChooseMenuItemByMouse("MI_File", "Print...");
    auto* bar = Front().findChild<QToolBar*>("tbFile");
    ASSERT_TRUE(bar);
    QTest::mouseClick(bar->widgetForAction(Action("ALI_File_Print")), Qt::LeftButton);
    EXPECT_EQ(dialogs_.Asked, 2);
    dialogs_.Asked = 0;
    EXPECT_FALSE(QFile::exists(dialogs_.PdfPath));
    Project().SetHasProjectChanged(false);
    Action("ALI_File_NewProject")->trigger();
  }
}

}  // namespace
