// Tests of the about box: the heading, the data rows with the program's extra row and the folder
// buttons, the collection into an empty folder, the logs page with its colouring up to a size,
// and the page kept between openings. Fixture: WindowsTest.

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include "WindowsTestEnv.h"
#include "framework/windows/FilePickers.h"
#include "framework/windows/FormAbout.h"
#include "framework/windows/FrameworkWindows.h"
#include "localization/FrameworkTexts.h"
#include "testutil/TextFormats.h"

namespace {

class FormAboutTest : public WindowsTest {
 protected:
  FormAboutTest() {
    RegisterFrameworkWindows(windows_);
    Config_Language_Framework(*language_.Core(), kqAppDirTrans, "en-us",
                              module_.FrameworkTextData());
    windows_.FormAbout_InitData() = {",", &extra_};
  }

  TkqFormAbout& Open() {
    windows_.CreateFormAbout_AfterAppRun();
    return *static_cast<TkqFormAbout*>(windows_.FormAbout());
  }

  const QStringList extra_{"Plugin interface version,1.0.4T"};
};

TEST_F(FormAboutTest, HeadingAndDataRowsDescribeTheProgram) {
  TkqFormAbout& form = Open();
  EXPECT_EQ(form.findChild<QLabel*>("LabelSum")->text(), "Tarvex 3.2.3");
  EXPECT_EQ(form.findChild<QLabel*>("LabelDis")->text(), "Distributed by Kestrune Software");
  EXPECT_EQ(form.findChild<QLabel*>("LabelCop")->text(), "Copyright 2009-2026 Kestrune Software");
  const auto* grid = form.findChild<QTableWidget*>("sgData");
  ASSERT_EQ(grid->rowCount(), 7);
  const auto cell = [grid](int ARow, int ACol) { return grid->item(ARow, ACol)->text(); };
  EXPECT_EQ(cell(0, 0), "Application identification");
  EXPECT_EQ(cell(0, 1), "Tarvex 3.2.3");
  EXPECT_EQ(cell(4, 1), kqAppPath);
  EXPECT_EQ(cell(5, 1), kqAppDirData);
  EXPECT_EQ(cell(6, 0), "Plugin interface version");
  EXPECT_EQ(cell(6, 1), "1.0.4T");
  // Only the two folder rows have a button.
  for (int row = 0; row < grid->rowCount(); ++row)
    EXPECT_EQ(grid->cellWidget(row, 1) != nullptr, row == 4 || row == 5) << row;
  EXPECT_TRUE(
      form.findChild<QPlainTextEdit*>("reCredits")->toPlainText().startsWith("Created by:"));
}

TEST_F(FormAboutTest, CollectingWritesTheDataAndCopiesTheSettingsAndTheLog) {
  WriteBytes(kqAppDirConfig + "options.ini", "[ProgramOptions.General]\n");
  QDir().mkpath(kqAppDirLogs + "misc");
  WriteBytes(kqAppDirLogs + "misc/program.log", "started\n");
  TkqFormAbout& form = Open();
  QTemporaryDir out;
  // The folder a person would pick.
  struct Picker : TkqFilePickers {
    QString Folder, Caption;
    QString SelectDirectory(QWidget*, const QString& ACaption, bool) override {
      Caption = ACaption;
      return Folder;
    }
    QString OpenFile(QWidget*, const QString&, const QString&, const QString&) override {
      return {};
    }
    QString SaveFile(QWidget*, const QString&, const QString&, const QString&) override {
      return {};
    }
  } picker;
  picker.Folder = out.path();
  FilePickers_Register(&picker);
  form.findChild<QPushButton*>("btnCollectData")->click();
  FilePickers_Register(nullptr);
  EXPECT_EQ(picker.Caption, "Select output directory");
  EXPECT_EQ(QString::fromUtf8(ReadBytes(out.filePath("data.html"))),
            AboutDataHtml(form.DataRows()));
  EXPECT_EQ(ReadBytes(out.filePath("options.ini")), "[ProgramOptions.General]\n");
  EXPECT_EQ(ReadBytes(out.filePath("program.log")), "started\n");
  // The program folder's vuq.ini comes along.
  EXPECT_EQ(ReadBytes(out.filePath("vuq.ini")), ReadBytes(kqAppPath + "vuq.ini"));
}

TEST_F(FormAboutTest, LogsShowTheProgramLogAndTheActivePageIsKept) {
  QDir().mkpath(kqAppDirData + "logs/misc");
  WriteBytes(kqAppDirData + "logs/misc/program.log", "2026-12-14 10:00:00 started\n");
  TkqFormAbout& form = Open();
  EXPECT_EQ(form.findChild<QPlainTextEdit*>("reLogs")->toPlainText(),
            "2026-12-14 10:00:00 started\n");
  auto* pages = form.findChild<QTabWidget*>("pgcAbout");
  EXPECT_EQ(pages->currentIndex(), 0);
  pages->setCurrentIndex(2);
  form.close();
  ProcessMessages();
  EXPECT_EQ(windows_.FormAbout(), nullptr);
  EXPECT_EQ(Open().findChild<QTabWidget*>("pgcAbout")->currentIndex(), 2);
}

TEST_F(FormAboutTest, LabelLinesStandOutInTheCreditsAndInLogsBelowTheSizeLimit) {
  const auto isLabel = [](const QTextCharFormat& AFormat) {
    return AFormat.foreground().color() == QColor(0, 0, 255) && AFormat.fontWeight() == QFont::Bold;
  };
  QDir().mkpath(kqAppDirData + "logs/misc");
  // The limit is 262144 characters.
  for (const int size : {1000, 262143, 262144, 300000}) {
    WriteBytes(kqAppDirData + "logs/misc/program.log",
               "Started:\n" + QByteArray(size - 10, 'x') + '\n');
    TkqFormAbout& form = Open();
    QCoreApplication::processEvents();
    const auto& credits = *form.findChild<QPlainTextEdit*>("reCredits");
    ASSERT_TRUE(credits.toPlainText().startsWith("Created by:\n"));
    EXPECT_TRUE(isLabel(FormatAt(credits, 0)));
    EXPECT_FALSE(FormatAt(credits, 12).hasProperty(QTextFormat::ForegroundBrush));
    const auto& logs = *form.findChild<QPlainTextEdit*>("reLogs");
    ASSERT_EQ(logs.toPlainText().size(), size);
    EXPECT_EQ(isLabel(FormatAt(logs, 0)), size < 262144) << size;
    EXPECT_FALSE(FormatAt(logs, 10).hasProperty(QTextFormat::ForegroundBrush));
    form.close();
    ProcessMessages();
  }
}

}  // namespace
