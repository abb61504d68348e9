// Tests of the string grid view offscreen: each in-place editor writes its cell, Down at the end
// adds a row only after a filled one, masks, focus passing, and printing into a PDF: a tall row
// on a page of its own, the letters at the window's size inside their cells at every resolution.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "controls/StringGridDelegate.h"
#include "controls/StringGridTableModel.h"
#include "controls/StringGridView.h"
#include "testutil/Files.h"
#include "testutil/PdfPages.h"
#include "testutil/Printouts.h"
#include "testutil/QtPrint.h"

namespace {

// A grid of every column kind: line, pick list, True/False, multi-line, password, button.
class StringGridViewTest : public testing::Test {
 protected:
  StringGridViewTest() {
    TkqStringGrid& grid = view_.Grid();
    grid.SetFixedCols(0);
    grid.SetColCount(6);
    grid.SetRowCount(2);
    const char* captions[] = {"Line", "Pick", "Check", "Lines", "Password", "Folder"};
    for (int c = 0; c < 6; ++c) {
      grid.Column(c).ColCaption = captions[c];
      grid.Column(c).AutoWidth = "80";
    }
    grid.Column(1).ValueCommaSepList = "red,green,blue";
    grid.Column(2).ValueCommaSepList = "True,False";
    grid.Column(3).MultiLine = true;
    grid.Column(4).ValuePasswordChar = u'*';
    grid.Column(5).OnButtonClick = [this](TObject*) { ++clicks_; };
    grid.UpdateColCaptions();
    view_.resize(600, 200);
    view_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view_));
  }

  QModelIndex Cell(int ACol, int AGridRow) {
    const TkqStringGridTableModel& model = view_.TableModel();
    return model.index(model.ModelRow(AGridRow), ACol);
  }

  // Opens the editor of a data cell of row 1 and returns it as T.
  template <class T>
  T* Edit(int ACol) {
    view_.setCurrentIndex(Cell(ACol, 1));
    view_.edit(Cell(ACol, 1));
    T* editor = view_.viewport()->findChild<T*>();
    EXPECT_TRUE(editor) << ACol;
    return editor;
  }
  // Moving on commits the open editor.
  void Leave() { view_.setCurrentIndex(Cell(0, 1)); }

  TkqStringGridView view_;
  int clicks_ = 0;
};

TEST_F(StringGridViewTest, EachEditorWritesItsCell) {
  TkqStringGrid& grid = view_.Grid();
  EXPECT_EQ(TkqStringGridDelegate::EditorKind(grid, 0, 1), TkqGridEditorKind::Line);

  QComboBox* combo = Edit<QComboBox>(1);
  ASSERT_TRUE(combo);
  EXPECT_EQ(combo->count(), 3);
  combo->setCurrentIndex(2);
  Leave();
  EXPECT_EQ(grid.Cells(1, 1), "blue");
  EXPECT_TRUE(grid.GridChanged());

  QCheckBox* check = Edit<QCheckBox>(2);
  ASSERT_TRUE(check);
  check->setChecked(true);
  Leave();
  EXPECT_EQ(grid.Cells(2, 1), "True");

  QPlainTextEdit* lines = Edit<QPlainTextEdit>(3);
  ASSERT_TRUE(lines);
  lines->setPlainText("one\ntwo");
  Leave();
  EXPECT_EQ(grid.Cells(3, 1), "one\ntwo");

  QLineEdit* password = Edit<QLineEdit>(4);
  ASSERT_TRUE(password);
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  password->setText("secret");
  Leave();
  EXPECT_EQ(grid.Cells(4, 1), "secret");
  EXPECT_EQ(Cell(4, 1).data().toString(), "******");

  QToolButton* button = Edit<QToolButton>(5);
  ASSERT_TRUE(button);
  button->click();
  EXPECT_EQ(clicks_, 1);
  view_.viewport()->findChild<QLineEdit*>("edtCell")->setText("/home/");
  Leave();
  EXPECT_EQ(grid.Cells(5, 1), "/home/");
}

// While an edit is open its cell holds what the editor shows, typed anywhere in the text; a change
// of the cell from elsewhere shows in the editor, the caret after it; Esc brings back the text of
// the edit's start.
TEST_F(StringGridViewTest, AnOpenEditWritesItsCellAsItChanges) {
  TkqStringGrid& grid = view_.Grid();
  for (const int col : {0, 1, 3, 4, 5}) {
    SCOPED_TRACE(col);
    grid.SetCells(col, 1, "abc");
    grid.SetGridChanged(false);
    view_.setCurrentIndex(Cell(col, 1));
    view_.edit(Cell(col, 1));
    QWidget* editor = view_.indexWidget(Cell(col, 1));
    ASSERT_TRUE(editor);
    QWidget* keys = editor->focusProxy() ? editor->focusProxy() : editor;
    QTest::keyClick(keys, Qt::Key_Home);
    QTest::keyClicks(keys, "xy");
    EXPECT_EQ(grid.Cells(col, 1), "xyabc");
    EXPECT_TRUE(grid.GridChanged());
    grid.SetCells(col, 1, "from elsewhere");
    EXPECT_EQ(TkqStringGridDelegate::EditorText(*editor), "from elsewhere");
    // The next key goes to the caret, at the end of the new text: it does not replace it.
    QTest::keyClicks(keys, "!");
    EXPECT_EQ(grid.Cells(col, 1), "from elsewhere!");
    const QPointer<QWidget> closed(editor);
    QTest::keyClick(keys, Qt::Key_Escape);
    EXPECT_EQ(grid.Cells(col, 1), "abc");
    EXPECT_FALSE(view_.indexWidget(Cell(col, 1)));
    // A closed editor, not yet deleted, writes nothing more.
    if (auto* line = qobject_cast<QLineEdit*>(closed.data())) line->setText("late");
    EXPECT_EQ(grid.Cells(col, 1), "abc");
  }
  // A check writes its cell as it is clicked, and only then: a cell left unclicked keeps its text
  // as it was written and is unchanged.
  for (const char* text : {"true", ""}) {
    grid.SetCells(2, 1, text);
    grid.SetGridChanged(false);
    ASSERT_TRUE(Edit<QCheckBox>(2));
    Leave();
    EXPECT_EQ(grid.Cells(2, 1), text);
    EXPECT_FALSE(grid.GridChanged()) << text;
  }
  view_.edit(Cell(2, 1));
  auto* check = qobject_cast<QCheckBox*>(view_.indexWidget(Cell(2, 1)));
  ASSERT_TRUE(check);
  check->click();
  EXPECT_EQ(grid.Cells(2, 1), "True");
}

TEST_F(StringGridViewTest, InAMultiLineCellTabMovesOnAndEnterEndsTheEdit) {
  TkqStringGrid& grid = view_.Grid();
  grid.Column(4).ValuePasswordChar = QChar();
  grid.Column(4).MultiLine = true;
  view_.setFocus();
  auto* editor = Edit<QPlainTextEdit>(3);
  ASSERT_TRUE(editor);
  QTest::keyClicks(editor, "foo");
  const QPointer<QPlainTextEdit> closed(editor);
  QTest::keyClick(editor, Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }));
  EXPECT_EQ(grid.Cells(3, 1), "foo");
  EXPECT_EQ(view_.currentIndex(), Cell(4, 1));
  // The next cell's edit is open; Shift+Enter breaks the line, Enter ends the edit.
  auto* next = view_.viewport()->findChild<QPlainTextEdit*>();
  ASSERT_TRUE(next);
  QTest::keyClicks(next, "bar");
  QTest::keyClick(next, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(next, "x");
  QTest::keyClick(next, Qt::Key_Return);
  EXPECT_EQ(grid.Cells(4, 1), "bar\nx");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !view_.viewport()->findChild<QPlainTextEdit*>(); }));
  // Shift+Tab goes back.
  editor = Edit<QPlainTextEdit>(4);
  ASSERT_TRUE(editor);
  QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(view_.currentIndex(), Cell(3, 1));
  EXPECT_EQ(grid.Cells(4, 1), "bar\nx");
}

TEST_F(StringGridViewTest, ReadOnlyColumnsKeepTheirText) {
  TkqStringGrid& grid = view_.Grid();
  grid.Column(0).IsReadOnly = true;
  grid.SetCells(0, 1, "kept");
  QLineEdit* line = Edit<QLineEdit>(0);
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->isReadOnly());
  EXPECT_FALSE(view_.TableModel().setData(Cell(0, 1), "changed", Qt::EditRole));
  EXPECT_EQ(grid.Cells(0, 1), "kept");
  EXPECT_FALSE(grid.GridChanged());
  EXPECT_EQ(view_.TableModel().headerData(3, Qt::Horizontal, Qt::DisplayRole), "Lines");

  grid.SetReadOnlyCellsGUI(true);
  EXPECT_FALSE(view_.TableModel().flags(Cell(1, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(view_.currentIndex().isValid());
  grid.SetReadOnlyCellsGUI(false);
  EXPECT_EQ(view_.currentIndex(), Cell(0, 1));
}

// The cells take the desktop's colours: a read-only cell's text is the palette's text colour,
// not the grey of a disabled one, and every other row of a grid lies on the alternate base.
TEST_F(StringGridViewTest, CellsTakeTheDesktopsColours) {
  TkqStringGrid& grid = view_.Grid();
  grid.Column(0).IsReadOnly = true;
  grid.DrawMode = gdmGrid;
  grid.SetRowCount(3);
  const TkqStringGridTableModel& model = view_.TableModel();
  const QPalette palette = QGuiApplication::palette();
  for (int row : {1, 2}) {
    const QVariant text = model.data(Cell(0, row), Qt::ForegroundRole);
    EXPECT_TRUE(!text.isValid() || text.value<QBrush>() == palette.text()) << row;
  }
  EXPECT_FALSE(model.data(Cell(1, 1), Qt::BackgroundRole).isValid());
  EXPECT_EQ(model.data(Cell(1, 2), Qt::BackgroundRole).value<QBrush>(), palette.alternateBase());
}

TEST_F(StringGridViewTest, TheOwnerCanChooseTheEditStylePerCell) {
  TkqStringGrid& grid = view_.Grid();
  grid.SetRowCount(3);
  grid.Column(0).OnButtonClick = [this](TObject*) { ++clicks_; };
  grid.OnGetEditStyle = [](TkqStringGrid&, int, int ARow, TEditStyle& AStyle) {
    if (ARow == 2) AStyle = esEllipsis;
  };
  EXPECT_EQ(TkqStringGridDelegate::EditorKind(grid, 0, 1), TkqGridEditorKind::Line);
  EXPECT_EQ(TkqStringGridDelegate::EditorKind(grid, 1, 1), TkqGridEditorKind::Line);
  EXPECT_EQ(TkqStringGridDelegate::EditorKind(grid, 0, 2), TkqGridEditorKind::Button);
  view_.setCurrentIndex(Cell(0, 2));
  view_.edit(Cell(0, 2));
  QToolButton* button = view_.viewport()->findChild<QToolButton*>();
  ASSERT_TRUE(button);
  button->click();
  EXPECT_EQ(clicks_, 1);
}

TEST_F(StringGridViewTest, DownOnTheLastRowAddsARowOnlyAfterAFilledOne) {
  TkqStringGrid& grid = view_.Grid();
  grid.AutoAddRows = true;
  grid.Column(1).ValueDefault = "green";
  view_.setFocus();
  view_.setCurrentIndex(Cell(0, 1));
  QTest::keyClick(&view_, Qt::Key_Down);
  EXPECT_EQ(grid.RowCount(), 2);

  grid.SetCells(0, 1, "filled");
  QTest::keyClick(&view_, Qt::Key_Down);
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Cells(1, 2), "green");
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(view_.currentIndex(), Cell(0, 2));
  EXPECT_EQ(view_.TableModel().rowCount(), 2);
}

TEST_F(StringGridViewTest, TabSkipsHiddenColumns) {
  TkqStringGrid& grid = view_.Grid();
  grid.SetRowCount(3);
  grid.Column(5).Visible = false;
  view_.ResizeCols();
  EXPECT_TRUE(view_.isColumnHidden(5));
  std::vector<std::pair<int, int>> seen;
  grid.OnAfterSelectCell = [&](int ACol, int ARow) { seen.emplace_back(ACol, ARow); };
  view_.setFocus();
  view_.setCurrentIndex(Cell(4, 1));
  QTest::keyClick(&view_, Qt::Key_Tab);
  QTest::keyClick(&view_, Qt::Key_Right);
  QTest::keyClick(&view_, Qt::Key_Backtab);
  QTest::keyClick(&view_, Qt::Key_Backtab);
  const std::vector<std::pair<int, int>> expected = {{4, 1}, {0, 2}, {1, 2}, {0, 2}, {4, 1}};
  EXPECT_EQ(seen, expected);
}

TEST_F(StringGridViewTest, NewColumnsTakeTheirWidthRules) {
  TkqStringGrid& grid = view_.Grid();
  grid.Column(6).AutoWidth = "33";
  grid.SetColCount(7);
  EXPECT_EQ(view_.columnWidth(6), 33);
  EXPECT_EQ(view_.columnWidth(0), 80);
}

TEST_F(StringGridViewTest, DeletingTheOnlyRowShowsItCleared) {
  TkqStringGrid& grid = view_.Grid();
  grid.SetCells(0, 1, "x");
  grid.DeleteRow(1);
  EXPECT_EQ(view_.TableModel().rowCount(), 1);
  EXPECT_EQ(Cell(0, 1).data().toString(), "");
}

TEST_F(StringGridViewTest, FocusIsPassedOnWhenAsked) {
  auto* other = new QLineEdit(&view_);
  other->show();
  view_.SetAlwaysPassFocusTo(other);
  view_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view_));
  view_.clearFocus();
  view_.setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(other->hasFocus());
}

TEST_F(StringGridViewTest, PrintsATallRowOnAPageOfItsOwn) {
  TkqStringGrid& grid = view_.Grid();
  grid.SetRowCount(4);
  grid.SetCells(0, 1, "first");
  grid.SetCells(3, 2, QStringList(200, "line").join('\n'));
  grid.SetCells(0, 3, "last");
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("grid.pdf"));
  ASSERT_TRUE(view_.PrintGridInDoc(printer));
  EXPECT_EQ(PdfPageCount(dir.filePath("grid.pdf")), 3);
}

// What reaches the paper, read back from the PDF file, at a printer's common resolutions.
TEST_F(StringGridViewTest, PrintsTheWindowsLetterSizeInsideEachCell) {
  TkqStringGrid& grid = view_.Grid();
  grid.SetRowCount(3);
  grid.SetCells(0, 1, "Lorem ipsum");
  grid.SetCells(1, 1, "green");
  grid.SetCells(3, 1, "two\nlines");
  grid.SetCells(5, 1, "/home/user/Documents/");
  grid.SetCells(0, 2, "dolor");
  grid.SetCells(3, 2, "sit amet");
  QTemporaryDir dir;
  for (const int dpi : {300, 600, 1200}) {
    SCOPED_TRACE(dpi);
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(dpi);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("grid%1.pdf").arg(dpi));
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(view_.PrintGridInDoc(printer));
    ExpectGridOnPaper(pdf, view_, printer, QFontInfo(view_.font()).pointSizeF());
  }
}

}  // namespace
