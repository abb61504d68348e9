// The grid property editor: over real plug-ins the round trip into a batch, the plug-ins' row
// verification, import and export, paths and the text editor in cells; cells of every kind typed
// over. Its data without the editor: tests/app/PropGridTest.cpp.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "app/editors/FramePluginsSetupOptionGrid.h"
#include "app/editors/PluginPropFrameClass.h"
#include "app/pages/FrameProgramSetupPlugins.h"
#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "controls/StringGridView.h"
#include "controls/model/StringGrid.h"
#include "testutil/StreamBytes.h"
#include "windows/AppWindowsTestEnv.h"
#include "windows/PropertyEditorFixture.h"

namespace {

class GridPropertyEditorTest : public PropertyEditorFixture<TFramePluginsSetupOptionGrid> {
 protected:
  GridPropertyEditorTest() : PropertyEditorFixture(500, 300) {}
  void Open(const char* AStrID, const QString& AProp, const QByteArray& AStored) {
    plugin_ = FindPluginByStrID(AStrID);
    PropertyEditorFixture::Open(AProp, AStored);
  }

  QTemporaryDir dir_;
};

TEST_F(GridPropertyEditorTest, StoredRowsRoundTripIntoTheSameBatch) {
  const QByteArray stored =
      GridPersisted({"CASE_SENSITIVE", "MATCH", "REPLACE"},
                    {{"True", "a\r\nb", "c"}, {"False", "d", "e"}, {"", "", ""}});
  Open("kestrune_TextReplacer", "Simple", stored);
  EXPECT_EQ(editor_->Grid().Cells(1, 1), "a\r\nb");
  EXPECT_EQ(Store(), stored);
  EXPECT_EQ(Batch("Simple", Store()), Batch("Simple", stored));
  // The empty last row is no row of the batch.
  EXPECT_EQ(Batch("Simple", stored).left(4), Int32(6));

  Open("brindle_example_noop", "Grid", QByteArray());
  EXPECT_EQ(editor_->Grid().Cells(0, 1), "*.txt");
  EXPECT_EQ(editor_->Grid().Column(1).ValueCommaSepList, "True,False");
}

TEST_F(GridPropertyEditorTest, VerificationSelectsTheRefusedCell) {
  Open("kestrune_TextReplacer", "Simple",
       GridPersisted(
           {"CASE_SENSITIVE", "MATCH", "REPLACE"},
           {{"True", "a", "b"}, {"", "", ""}, {"False", "same", "same"}, {"True", "x", "x"}}));
  EXPECT_FALSE(editor_->QueryCloseFrame());
  EXPECT_EQ(messages_.Messages,
            QStringList{"Value is wrong.\r\nYou can not have same string in both \"Match\" and "
                        "\"Replace\" fields."});
  EXPECT_EQ(editor_->Grid().Col(), 2);
  EXPECT_EQ(editor_->Grid().Row(), 3);  // the third data row: the empty one is skipped

  messages_.Messages.clear();
  Open("kestrune_RunOther", "RunOtherList",
       GridPersisted({"APP_RUN_PATH", "PARAMETERS"},
                     {{"/bin/sh", "-c"}, {dir_.path() + "/none", "x"}}));
  EXPECT_FALSE(editor_->QueryCloseFrame());
  EXPECT_EQ(messages_.Messages,
            QStringList{"The application to run does not exist.\r\nChoose a correct path for a "
                        "file (application) to run."});
  EXPECT_EQ(editor_->Grid().Col(), 0);
  EXPECT_EQ(editor_->Grid().Row(), 2);

  Open("kestrune_RunOther", "RunOtherList",
       GridPersisted({"APP_RUN_PATH", "PARAMETERS"}, {{"/bin/sh", ""}}));
  messages_.Messages.clear();
  EXPECT_TRUE(editor_->QueryCloseFrame());
  EXPECT_TRUE(messages_.Messages.isEmpty());
}

TEST_F(GridPropertyEditorTest, ExportAndImportByExtension) {
  const QByteArray stored = GridPersisted({"CASE_SENSITIVE", "MATCH", "REPLACE"},
                                          {{"True", "<a> & \"b\"", "c\r\nd"}, {"False", "x", "y"}});
  Open("kestrune_TextReplacer", "Simple", stored);
  const QString xml = dir_.path() + "/rows.xml";
  pickers_.Answers = {xml};
  editor_->DoExport();
  QFile golden(QStringLiteral(BRINDLE_TEST_DATA_DIR "/TextReplacerSimple.xml"));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  EXPECT_EQ(ReadBytes(xml), golden.readAll());
  EXPECT_EQ(editor_->Grid().FileType, gftXML);

  Open("kestrune_TextReplacer", "Simple", QByteArray());
  pickers_.Answers = {xml};
  editor_->DoImport();
  EXPECT_EQ(Store(), stored);

  // Upper-case .TXT reads CSV; .html writes the table with its header row.
  const QString csv = dir_.path() + "/rows.TXT";
  WriteBytes(csv, "True,one,two\r\n");
  pickers_.Answers = {csv};
  editor_->DoImport();
  EXPECT_EQ(editor_->Grid().Cells(1, 1), "one");
  const QString html = dir_.path() + "/rows.html";
  pickers_.Answers = {html};
  editor_->DoExport();
  EXPECT_TRUE(QString::fromUtf8(ReadBytes(html)).contains("Case Sensitive"));
  EXPECT_EQ(pickers_.Asked.last(),
            "save:XML file (*.xml)|*.xml|CSV file (*.csv;*.txt)|*.csv;*.txt|HTML file "
            "(*.htm;*.html)|*.htm;*.html");
}

TEST_F(GridPropertyEditorTest, ExportThatCannotBeWrittenIsSaid) {
  Open("kestrune_TextReplacer", "Simple", QByteArray());
  const QString path = dir_.path() + "/missing/folder/rows.xml";
  pickers_.Answers = {path};
  editor_->DoExport();
  EXPECT_EQ(messages_.Messages, QStringList{"The file \"" + path + "\" could not be written."});
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(GridPropertyEditorTest, PathsGoIntoTheCurrentCell) {
  Open("kestrune_RunOther", "RunOtherList",
       GridPersisted({"APP_RUN_PATH", "PARAMETERS"}, {{"", "-v "}}));
  TkqStringGrid& grid = editor_->Grid();
  grid.SetCurrent(1, 1);
  pickers_.Answers = {"/data/a.txt"};
  EXPECT_TRUE(editor_->ServiceRequest_InsertFilePath());
  EXPECT_EQ(grid.Cells(1, 1), "-v /data/a.txt");
  // The file column's button inserts a picked file.
  grid.SetCurrent(0, 1);
  pickers_.Answers = {"/usr/bin/env"};
  editor_->OwnButtonGridSelectDirFileClick();
  EXPECT_EQ(grid.Cells(0, 1), "/usr/bin/env");
  EXPECT_TRUE(grid.Column(0).OnButtonClick);
  EXPECT_FALSE(grid.Column(1).OnButtonClick);
}

// A grid editor without a plug-in over AInit, as the modules page opens it.
std::unique_ptr<TFramePluginsSetupOptionGrid> GridEditor(const QByteArray& AInit, QWidget& AHost) {
  auto editor = std::make_unique<TFramePluginsSetupOptionGrid>();
  TMemoryStream init(AInit);
  editor->DoInitData(init, "Rows", nullptr);
  FrameStartUp(*editor, AHost);
  return editor;
}

TEST_F(GridPropertyEditorTest, FilterPatternColumnsOfferTheModulesPagesFilters) {
  const auto* front = qobject_cast<TFormFront*>(windows_.FormFront());
  ASSERT_TRUE(front);
  const auto* filters =
      front->FrameProgramSetupPlugins()->findChild<QComboBox*>("cbAddPredefinedPattern");
  QStringList items;
  for (int i = 0; i < filters->count(); ++i) items << filters->itemText(i);
  ASSERT_TRUE(items.contains("*.*"));
  const auto editor = GridEditor(GridInit({{"F", "Filter", "", gcfPickListFilterPatterns}}), host_);
  EXPECT_EQ(editor->Grid().Column(0).ValueCommaSepList, items.join(','));
}

TEST_F(GridPropertyEditorTest, TheTextEditorEditsTheCurrentCellButNoSecretOrReadOnlyOne) {
  const auto editor = GridEditor(GridInit({{"TEXT", "Text", "", 0},
                                           {"SECRET", "Secret", "", gcfPassword},
                                           {"FIXED", "Fixed", "", gcfReadOnly}},
                                          {{"plain", "hidden", "fixed"}}),
                                 host_);
  TkqStringGrid& grid = editor->Grid();
  grid.SetCurrent(0, 1);
  {
    StrEditorAnswerer answer("changed", false);
    EXPECT_FALSE(editor->ServiceRequest_OpenTextEditor());
    EXPECT_EQ(answer.Titles, QStringList{"Edit Cell"});
  }
  EXPECT_EQ(grid.Cells(0, 1), "plain");
  StrEditorAnswerer answer("changed\tcell", true);
  EXPECT_TRUE(editor->Can_ServiceRequest_OpenTextEditor());
  EXPECT_TRUE(editor->ServiceRequest_OpenTextEditor());
  EXPECT_EQ(grid.Cells(0, 1), "changed\tcell");
  for (int column : {1, 2}) {
    grid.SetCurrent(column, 1);
    ASSERT_EQ(grid.Col(), column);
    EXPECT_FALSE(editor->Can_ServiceRequest_OpenTextEditor()) << column;
    EXPECT_FALSE(editor->ServiceRequest_OpenTextEditor()) << column;
  }
  EXPECT_EQ(answer.Titles.size(), 1);
  EXPECT_EQ(grid.Cells(1, 1), "hidden");
  // A plug-in that does not offer the service for its property.
  Open("kestrune_FtpUploader", "FtpServersUploadList", QByteArray());
  editor_->Grid().SetCurrent(0, 1);
  EXPECT_FALSE(editor_->Can_ServiceRequest_OpenTextEditor());
}

// The only row, empty, typed into: the row commands see the text while the edit is open. Delete
// clears the row; Down on the row with text adds one below, whose cell then takes what is typed.
TEST_F(GridPropertyEditorTest, RowCommandsFollowTheTextBeingTyped) {
  const auto editor = GridEditor(GridInit({{"TEXT", "Text", "", 0}}), host_);
  QApplication::setActiveWindow(&host_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host_));
  auto* view = editor->findChild<TkqStringGridView*>("sgValues");
  TkqStringGrid& grid = editor->Grid();
  const auto typeIntoRow = [&](int ARow, const QString& AText) {
    const QModelIndex cell = view->model()->index(ARow, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    for (const QChar c : AText) QTest::keyClicks(QApplication::focusWidget(), c);
    ASSERT_TRUE(view->indexWidget(cell));
  };
  EXPECT_FALSE(editor->RowChecks().CanDelete);
  typeIntoRow(0, "a");
  EXPECT_TRUE(editor->RowChecks().CanDelete);
  editor->DeleteRow();
  EXPECT_EQ(grid.Cells(0, 1), "");
  EXPECT_FALSE(editor->RowChecks().CanDelete);

  typeIntoRow(0, "b");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Row(), 2);
  typeIntoRow(1, "c");
  EXPECT_EQ(grid.Cells(0, 1), "b");
  EXPECT_EQ(grid.Cells(0, 2), "c");
}

// Typing over a filled cell stores what was typed, in every kind of column; F2, Enter and a double
// click open the edit on the whole value with the caret at its end, so what is typed then goes
// after it; Esc drops an edit. Keys go where a user's go, to the focused control.
TEST_F(GridPropertyEditorTest, TypingOverACellStoresExactlyWhatWasTyped) {
  struct Case {
    const char* Kind;
    int Flags;
    QString Value;
    QString Typed;  // over the selected cell
    QString More;   // typed after each way of opening the edit
    // Stored after typing over the cell, then after F2, Enter and a double click with More.
    QStringList Stored;
  };
  const Case cases[] = {
      {"line", 0, "xyz", "zzz", "+", {"zzz", "zzz+", "zzz++", "zzz+++"}},
      {"multi-line", gcfMultiLine, "abc", "Q", "+", {"Q", "Q+", "Q++", "Q+++"}},
      {"password", gcfPassword, "secret", "pw", "+", {"pw", "pw+", "pw++", "pw+++"}},
      {"pick list", gcfPickListFromDefault, "passive", "xy", "+", {"xy", "xy+", "xy++", "xy+++"}},
      {"folder", gcfPickFolder, "/old/", "/new/", "x", {"/new/", "/new/x", "/new/xx", "/new/xxx"}},
      {"True/False", gcfPickListBoolean, "True", " ", " ", {"False", "True", "False", "True"}},
      {"read-only", gcfReadOnly, "fixed", "zz", "+", QStringList(4, "fixed")},
      {"read-only folder", gcfReadOnly | gcfPickFolder, "/srv/", "zz", "+",
       QStringList(4, "/srv/")},
  };
  QList<InitColumn> columns;
  for (const Case& test : cases) columns.append({test.Kind, test.Kind, "90", test.Flags});
  const auto editor =
      GridEditor(GridInit(columns, {{"", "", "", ",auto,auto,passive,active"}}), host_);
  QApplication::setActiveWindow(&host_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host_));
  auto* view = editor->findChild<TkqStringGridView*>("sgValues");
  TkqStringGrid& grid = editor->Grid();
  // A key pressed and released, each where the focus then is, and what the event loop does with
  // it next (an edit ends a moment later).
  const auto press = [](auto AKey) {
    QTest::keyPress(QApplication::focusWidget(), AKey);
    QTest::keyRelease(QApplication::focusWidget(), AKey);
    QCoreApplication::processEvents();
  };
  const auto type = [press](const QString& AKeys) {
    for (const QChar key : AKeys) press(key.toLatin1());
  };
  const auto cellCentre = [view](int ACol) {
    view->scrollTo(view->model()->index(0, ACol));
    return view->visualRect(view->model()->index(0, ACol)).center();
  };
  const std::function<void(int)> opens[] = {
      [&](int) { press(Qt::Key_F2); }, [&](int) { press(Qt::Key_Return); },
      [&](int ACol) {
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCentre(ACol));
      }};
  for (int col = 0; col < int(std::size(cases)); ++col) {
    const Case& test = cases[col];
    SCOPED_TRACE(test.Kind);
    grid.SetCells(col, 1, test.Value);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(col));
    ASSERT_TRUE(view->hasFocus());
    ASSERT_EQ(grid.Col(), col);
    type(test.Typed);
    press(Qt::Key_Return);
    EXPECT_EQ(grid.Cells(col, 1), test.Stored[0]);
    for (int way = 0; way < 3; ++way) {
      ASSERT_TRUE(view->hasFocus()) << way;
      opens[way](col);
      EXPECT_FALSE(view->hasFocus()) << way << ": no edit opened";
      type(test.More);
      press(Qt::Key_Return);
      EXPECT_EQ(grid.Cells(col, 1), test.Stored[way + 1]) << way;
    }
    type(test.Typed);
    press(Qt::Key_Escape);
    EXPECT_EQ(grid.Cells(col, 1), test.Stored.last());
    EXPECT_TRUE(view->hasFocus());
  }
}

}  // namespace
