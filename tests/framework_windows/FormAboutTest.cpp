// Tests of the about box: the heading, the data grid with the program's extra row, saving it,
// printing it onto paper that the test reads back, collecting it with the settings and the log
// into an empty folder, the logs page with its colouring up to a size, and the page kept between
// openings. Fixture: WindowsTest with pickers and print dialogs answered by the test.

#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "WindowsTestEnv.h"
#include "controls/StringGridView.h"
#include "framework/windows/FilePickers.h"
#include "framework/windows/FormAbout.h"
#include "framework/windows/FrameworkWindows.h"
#include "localization/FrameworkTexts.h"
#include "testutil/Env.h"
#include "testutil/PrintDialogs.h"
#include "testutil/Printouts.h"
#include "testutil/ScriptedPresenter.h"
#include "testutil/TextFormats.h"

namespace {

// Pickers that answer with the test's choice and record what they were asked.
struct TPickerAnswers : TkqFilePickers {
  // Registering in the constructor and clearing in the destructor ties these answers to the
  // fixture's lifetime. Every picker call the about box makes while the fixture exists reaches
  // this object, and none after it goes.
  TPickerAnswers() { FilePickers_Register(this); }
  ~TPickerAnswers() override { FilePickers_Register(nullptr); }
  // Records the caption and, only when one is given, the starting folder, then returns Answer. An
  // empty Answer stands for a cancelled picker, which the collect test's first click relies on.
  QString SelectDirectory(QWidget*, const QString& ACaption, bool,
                          const QString& AInitialDir) override {
    Asked << "folder:" + ACaption + (AInitialDir.isEmpty() ? QString() : " in " + AInitialDir);
    return Answer;
  }
  // The about box never opens a file in these tests, so this answers as cancelled and records
  // nothing.
  QString OpenFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  // Joins filter, default extension and starting folder with single spaces, for example "save:HTML
  // file (*.html)|*.html .html " followed by the temporary folder. The save test compares that
  // text whole.
  QString SaveFile(QWidget*, const QString& AFilter, const QString& ADefaultExt,
                   const QString& AInitialDir) override {
    Asked << "save:" + AFilter + " " + ADefaultExt + " " + AInitialDir;
    return Answer;
  }
  // Both the folder and the save pickers return this; tests set it before the click that asks.
  QString Answer;
  QStringList Asked;
};

// The page the grid saves, its rows given as key and value.
QByteArray GridPage(const char* ATitle, const QList<std::pair<QString, QString>>& ARows) {
  // The page uses CRLF line ends and has none after the closing html tag, so the comparison with
  // the written file is byte-exact. The title is the saved file's base name: "data" for data.html,
  // "facts" for facts.html.
  QByteArray page =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>\r\n"
      "  <head>\r\n"
      "    <meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n"
      "    <meta http-equiv=\"Content-Style-Type\" content=\"text/css\">\r\n"
      "    <meta name=\"Generator\" content=\"Kestrune TkqStringGrid - "
      "https://www.kestrune.example\">\r\n"
      "    <title>" +
      QByteArray(ATitle) +
      "</title>\r\n  </head>\r\n  <body>\r\n"
      "    <table width=\"100%\" border=\"1\" cellspacing=\"2\" cellpadding=\"2\" "
      "summary=\"Data\">\r\n"
      "      <tr>\r\n        <th align=\"center\">Key</th>\r\n"
      "        <th align=\"center\">Value</th>\r\n      </tr>\r\n";
  // Adds one table row per pair, UTF-8 encoded, in ARows's order. The Key/Value heading row comes
  // from the fixed text above, not from ARows.
  for (const auto& [key, value] : ARows)
    page += "      <tr>\r\n        <td align=\"left\">" + key.toUtf8() +
            "</td>\r\n        <td align=\"left\">" + value.toUtf8() + "</td>\r\n      </tr>\r\n";
  return page + "    </table>\r\n  </body>\r\n</html>";
}

// The fixture registers the framework's windows, loads the English framework texts and gives the
// about box its init data before any test opens it.
class FormAboutTest : public WindowsTest {
 protected:
  FormAboutTest() {
    RegisterFrameworkWindows(windows_);
    Config_Language_Framework(*language_.Core(), kqAppDirTrans, "en-us",
                              module_.FrameworkTextData());
    // The init data is a separator plus the extra lines. With "," the line "Plugin interface
    // version,1.0.4T" becomes the key and value of the grid's last row, as ExpectedRows shows.
    windows_.FormAbout_InitData() = {",", &extra_};
  }

  // Each call creates the box through the windows registry and returns it. After a close the
  // registry's pointer is null, so tests call Open again to get a new box.
  TkqFormAbout& Open() {
    windows_.CreateFormAbout_AfterAppRun();
    return *static_cast<TkqFormAbout*>(windows_.FormAbout());
  }

  // Expects the form to hold a view named "sgData" and returns that view's grid.
  static TkqStringGrid& DataGrid(TkqFormAbout& AForm) {
    return AForm.findChild<TkqStringGridView*>("sgData")->Grid();
  }

  // The rows the data grid should hold; the system's and the memory's texts as the grid shows
  // them.
  static QList<std::pair<QString, QString>> ExpectedRows(const TkqStringGrid& AGrid) {
    // Rows 2 to 4 are read back from the grid itself because the system and memory texts differ by
    // machine; the heading test checks them separately by prefix and content. The list follows the
    // grid's rows from row 1, below the caption row 0.
    return {{"Application identification", "Tarvex 3.2.3"},
            {"Operating system platform", AGrid.Cells(1, 2)},
            {"Computer physical memory", AGrid.Cells(1, 3)},
            {"Computer virtual memory", AGrid.Cells(1, 4)},
            {"Application main directory", kqAppPath},
            {"Application user data directory", kqAppDirData},
            {"Plugin interface version", "1.0.4T"}};
  }

  // The init data keeps this list's address, so it lives as long as the fixture.
  const QStringList extra_{"Plugin interface version,1.0.4T"};
  // Constructing this member registers it, so the box's pickers are the test's from the start.
  TPickerAnswers pickers_;
};

TEST_F(FormAboutTest, HeadingAndDataRowsDescribeTheProgram) {
  TkqFormAbout& form = Open();
  EXPECT_EQ(form.findChild<QLabel*>("LabelSum")->text(), "Tarvex 3.2.3");
  EXPECT_EQ(form.findChild<QLabel*>("LabelDis")->text(), "Distributed by Kestrune Software");
  EXPECT_EQ(form.findChild<QLabel*>("LabelCop")->text(), "Copyright 2009-2026 Kestrune Software");
  TkqStringGrid& grid = DataGrid(form);
  const auto rows = ExpectedRows(grid);
  // Row 0 holds the column captions, so the row count is one more than the data rows; the next
  // check reads those captions as "Key" and "Value" joined.
  ASSERT_EQ(grid.RowCount(), rows.size() + 1);
  EXPECT_EQ(grid.Cells(0, 0) + grid.Cells(1, 0), "KeyValue");
  for (int i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(grid.Cells(0, i + 1), rows[i].first);
    EXPECT_EQ(grid.Cells(1, i + 1), rows[i].second);
  }
  EXPECT_TRUE(grid.Cells(1, 2).startsWith("Linux"));
  // Rows 3 and 4 are the physical and virtual memory rows, whose text includes the free amount.
  for (int row : {3, 4}) EXPECT_TRUE(grid.Cells(1, row).contains(" MB (Free: ")) << row;
  // Only the two folder rows' values have a button.
  for (int row = 1; row < grid.RowCount(); ++row)
    EXPECT_EQ(grid.GetEditStyle(1, row) == esEllipsis, row == 5 || row == 6) << row;
  EXPECT_TRUE(
      form.findChild<QPlainTextEdit*>("reCredits")->toPlainText().startsWith("Created by:"));
}

TEST_F(FormAboutTest, TheLogoIsTheProgramsIconAndEscOrCloseEndTheBox) {
  TkqFormAbout& form = Open();
  EXPECT_FALSE(form.findChild<QLabel*>("imgLogo")->pixmap().isNull());
  // Escape goes to the credits box, a child of the form, and still ends the box. ProcessMessages
  // lets the deferred close and deletion run before the pointer is checked.
  QTest::keyClick(form.findChild<QPlainTextEdit*>("reCredits"), Qt::Key_Escape);
  ProcessMessages();
  EXPECT_EQ(windows_.FormAbout(), nullptr);

  // A new box, opened after the first was freed, ends the same way through its Close button.
  QTest::mouseClick(Open().findChild<QPushButton*>("btnClose"), Qt::LeftButton);
  ProcessMessages();
  EXPECT_EQ(windows_.FormAbout(), nullptr);
}

TEST_F(FormAboutTest, TheTitleBarOffersTheSystemMenuMaximiseAndCloseOnly) {
  const Qt::WindowFlags flags = Open().windowFlags();
  // testFlags passes only when all three hints are set at once.
  EXPECT_TRUE(flags.testFlags(Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                              Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
}

TEST_F(FormAboutTest, CollectingWritesTheDataAndCopiesTheSettingsAndTheLog) {
  // The settings file and the log are put where the box collects from, before it opens.
  WriteBytes(kqAppDirConfig + "options.ini", "[ProgramOptions.General]\n");
  QDir().mkpath(kqAppDirLogs + "misc");
  WriteBytes(kqAppDirLogs + "misc/program.log", "started\n");
  TkqFormAbout& form = Open();
  QTemporaryDir out;
  // Cancelled: nothing is written.
  form.findChild<QPushButton*>("btnCollectData")->click();
  // Answer is still empty here, so the picker reports a cancel and the output folder stays empty.
  EXPECT_TRUE(QDir(out.path()).isEmpty());
  // The folder comes without its closing "/".
  pickers_.Answer = out.path();
  form.findChild<QPushButton*>("btnCollectData")->click();
  // Both clicks asked with the same caption; there is no " in " part because no starting folder
  // was passed.
  EXPECT_EQ(pickers_.Asked, QStringList(2, "folder:Select output directory"));
  EXPECT_EQ(ReadBytes(out.filePath("data.html")), GridPage("data", ExpectedRows(DataGrid(form))));
  EXPECT_EQ(ReadBytes(out.filePath("options.ini")), "[ProgramOptions.General]\n");
  EXPECT_EQ(ReadBytes(out.filePath("program.log")), "started\n");
  // The program folder's vuq.ini comes along.
  EXPECT_EQ(ReadBytes(out.filePath("vuq.ini")), ReadBytes(kqAppPath + "vuq.ini"));
}

// The saved page's title comes from the chosen file name, "facts".
TEST_F(FormAboutTest, SavingAsksInTheTemporaryFolderAndWritesTheGridAsHtml) {
  TkqFormAbout& form = Open();
  QTemporaryDir out;
  pickers_.Answer = out.filePath("facts.html");
  // Marking the grid changed lets the last check show that a successful save clears the flag.
  DataGrid(form).SetGridChanged(true);
  form.findChild<QPushButton*>("btnSave")->click();
  // The picker starts in the temporary folder, and the default extension carries its dot.
  EXPECT_EQ(pickers_.Asked, QStringList{"save:HTML file (*.html)|*.html .html " + kqAppDirTemp});
  EXPECT_EQ(ReadBytes(out.filePath("facts.html")), GridPage("facts", ExpectedRows(DataGrid(form))));
  EXPECT_FALSE(DataGrid(form).GridChanged());
}

// Print puts the data on paper in the window's letter size, inside the cells, under the captions
// the window shows, at a printer's common resolutions; Cancel in the print dialog prints nothing.
TEST_F(FormAboutTest, PrintPutsTheDataOnPaperInTheWindowsLetterSize) {
  TkqFormAbout& form = Open();
  // Printing depends on the window being shown, so the test waits until it is exposed.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  auto* view = form.findChild<TkqStringGridView*>("sgData");
  auto* print = form.findChild<QPushButton*>("btnPrint");
  TestPrintDialogs dialogs;
  // Each pass prints to the PDF that the dialog names. Removing the file after its checks lets the
  // cancelled pass show that no new file appears.
  for (const int dpi : {300, 1200}) {
    SCOPED_TRACE(dpi);
    dialogs.Resolution = dpi;
    QTest::mouseClick(print, Qt::LeftButton);
    // Text size is compared in points, not pixels, because the paper's resolution differs from the
    // screen's.
    const double points = QFontInfo(view->font()).pointSizeF();
    ExpectGridOnPaper(dialogs.PdfPath, *view, DefaultPrinter(), points);
    ExpectTextsOnPaper(dialogs.PdfPath, {{"Key Value", points}});  // the captions shown
    ASSERT_TRUE(QFile::remove(dialogs.PdfPath));
  }
  dialogs.Answer = false;
  QTest::mouseClick(print, Qt::LeftButton);
  // Three dialogs were shown: two printed passes and the cancelled one.
  EXPECT_EQ(dialogs.Asked, 3);
  EXPECT_FALSE(QFile::exists(dialogs.PdfPath));
}

TEST_F(FormAboutTest, AFailedSaveSaysSoAndKeepsTheGridChanged) {
  ScriptedPresenter presenter;
  // The presenter is registered only around the click, so the failure message is captured instead
  // of shown.
  MessageDlgPresenter_Register(&presenter);
  TkqFormAbout& form = Open();
  QTemporaryDir out;
  // The "missing" subfolder is never created, so writing the file fails.
  pickers_.Answer = out.filePath("missing/facts.html");
  DataGrid(form).SetGridChanged(true);
  form.findChild<QPushButton*>("btnSave")->click();
  MessageDlgPresenter_Register(nullptr);
  EXPECT_EQ(presenter.messages,
            QStringList{"The file \"" + pickers_.Answer + "\" could not be saved."});
  EXPECT_TRUE(DataGrid(form).GridChanged());
}

TEST_F(FormAboutTest, AFolderRowsButtonOpensItsFolderWithTheDesktop) {
  // The desktop's opener records what it is asked to open.
  QTemporaryDir bin;
  const QString opened = bin.filePath("opened.txt");
  // A script with the desktop opener's name appends its first argument to opened.txt. Making its
  // folder the whole PATH lets the box's call to the opener find it.
  WriteBytes(bin.filePath("xdg-open"),
             "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened.toUtf8() + "'\n");
  // Owner read and execute are enough for the shell to run the script.
  QFile(bin.filePath("xdg-open")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  const ScopedEnv path("PATH", bin.path().toUtf8());
  TkqFormAbout& form = Open();
  auto* view = form.findChild<TkqStringGridView*>("sgData");
  // The user data folder's value (grid row 6, under the heading row).
  view->setCurrentIndex(view->model()->index(5, 1));
  // Editing the cell creates its editor, and only then can the button named "btnCell" be found.
  view->edit(view->currentIndex());
  auto* button = view->findChild<QToolButton*>("btnCell");
  ASSERT_TRUE(button);
  button->click();
  // The opener runs as its own process, so the test waits up to five seconds for the line end the
  // script writes last.
  EXPECT_TRUE(QTest::qWaitFor([&] { return ReadBytes(opened).endsWith('\n'); }, 5000));
  // Cleaning both paths drops trailing slashes, and trimming drops the script's newline.
  EXPECT_EQ(QDir::cleanPath(QString::fromUtf8(ReadBytes(opened)).trimmed()),
            QDir::cleanPath(kqAppDirData));
}

TEST_F(FormAboutTest, LogsShowTheProgramLogAndTheActivePageIsKept) {
  QDir().mkpath(kqAppDirData + "logs/misc");
  // The log is shown exactly as written, with no added colouring text.
  WriteBytes(kqAppDirData + "logs/misc/program.log", "2026-12-14 10:00:00 started\n");
  TkqFormAbout& form = Open();
  EXPECT_EQ(form.findChild<QPlainTextEdit*>("reLogs")->toPlainText(),
            "2026-12-14 10:00:00 started\n");
  auto* pages = form.findChild<QTabWidget*>("pgcAbout");
  EXPECT_EQ(pages->currentIndex(), 0);
  // Choosing a page other than the first and then reopening shows that the box keeps the page
  // between openings.
  pages->setCurrentIndex(2);
  form.close();
  ProcessMessages();
  EXPECT_EQ(windows_.FormAbout(), nullptr);
  EXPECT_EQ(Open().findChild<QTabWidget*>("pgcAbout")->currentIndex(), 2);
}

TEST_F(FormAboutTest, LabelLinesStandOutInTheCreditsAndInLogsBelowTheSizeLimit) {
  const auto isLabel = [](const QTextCharFormat& AFormat) {
    // A label line is pure blue and bold.
    return AFormat.foreground().color() == QColor(0, 0, 255) && AFormat.fontWeight() == QFont::Bold;
  };
  QDir().mkpath(kqAppDirData + "logs/misc");
  // The limit is 262144 characters.
  for (const int size : {1000, 262143, 262144, 300000}) {
    // Each log is "Started:\n" (9 characters), size minus 10 x's and a newline, so its text is
    // exactly size characters. For 1000: 9 + 990 + 1 = 1000.
    WriteBytes(kqAppDirData + "logs/misc/program.log",
               "Started:\n" + QByteArray(size - 10, 'x') + '\n');
    TkqFormAbout& form = Open();
    QCoreApplication::processEvents();
    const auto& credits = *form.findChild<QPlainTextEdit*>("reCredits");
    ASSERT_TRUE(credits.toPlainText().startsWith("Created by:\n"));
    // Position 0 lies in "Created by:", which is shown as a label. "Created by:\n" is 12
    // characters, so position 12 is the first plain character, with no foreground brush.
    EXPECT_TRUE(isLabel(FormatAt(credits, 0)));
    EXPECT_FALSE(FormatAt(credits, 12).hasProperty(QTextFormat::ForegroundBrush));
    const auto& logs = *form.findChild<QPlainTextEdit*>("reLogs");
    ASSERT_EQ(logs.toPlainText().size(), size);
    // Colouring applies only below the limit: 262143 is coloured, while 262144 and 300000 are not.
    EXPECT_EQ(isLabel(FormatAt(logs, 0)), size < 262144) << size;
    // Position 10 is past the "Started:\n" line, in the plain x's.
    EXPECT_FALSE(FormatAt(logs, 10).hasProperty(QTextFormat::ForegroundBrush));
    // Closing each box before the next Open makes every pass a new box that reads the new log.
    form.close();
    ProcessMessages();
  }
}

}  // namespace
