// Translations through the program's windows: a translation as the translation editor's New and
// Sync leave it, chosen in the Lingua menu; a language folder spelt with capitals; the
// translation editor's commands and the plug-in information page in another language; and the
// native files the program writes holding every text the windows ask for. Fixture: the main
// window's (FormFrontFixture.h).

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "controls/RichEdit.h"
#include "controls/Tabset.h"
#include "foundation/AppGlobals.h"
#include "foundation/IniHelpers.h"
#include "framework/windows/FormAbout.h"
#include "framework/windows/FrameworkWindows.h"
#include "framework/windows/LanguageCompositeAll.h"
#include "framework/windows/TranslationEditor.h"
#include "localization/LanguageController.h"
#include "rtl/IniFile.h"
#include "windows/FormFrontFixture.h"

namespace {

class TranslationsTest : public FormFrontTest {
 protected:
  ~TranslationsTest() override {
    for (const QString& folder : QDir(kqAppDirTrans).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      if (folder != kqlgLanIDNative) QDir(kqAppDirTrans + folder).removeRecursively();
  }

  // Opens the Lingua menu as a user does (it lists the folders as they are now) and chooses
  // the entry captioned ACaption.
  void ChooseLanguage(const QString& ACaption) {
    auto* lingua = Front().findChild<QMenu*>("MI_Lingua");
    lingua->popup(Front().mapToGlobal(QPoint(0, 0)));
    QAction* chosen = nullptr;
    for (QAction* entry : lingua->actions())
      if (entry->text() == ACaption) chosen = entry;
    lingua->hide();
    ASSERT_TRUE(chosen) << ACaption.toStdString();
    chosen->trigger();
  }
  QStringList MenuTitles() const {
    QStringList titles;
    for (QAction* menu : Front().menuBar()->actions()) titles << menu->text();
    return titles;
  }
  TkqFormAbout& OpenAbout() {
    RegisterFrameworkWindows(windows_);
    Action("ALI_Help_About")->trigger();
    return *qobject_cast<TkqFormAbout*>(windows_.FormAbout());
  }
  static void WriteTranslation(const QString& AFolder, const QString& AFile, const char* AText) {
    ProgramFolder::WriteFileMakingFolders(kqAppDirTrans + AFolder + u'/' + AFile, AText);
  }
};

// New, then Sync and Save of each file give a translation whose every value is empty: chosen,
// it shows the English texts, and the description typed into it names it in the menu.
TEST_F(TranslationsTest, ATranslationAsSyncLeavesItKeepsTheEnglishTexts) {
  ShowActive();
  const QStringList english = MenuTitles();
  const QString caption = Front().findChild<QLabel*>("lblInputDir")->text();
  TkqTranslationEditor& editor = *OpenAbout().TranslationEditor();
  pickers_.Answers << kqAppDirTrans + "de-de";
  editor.findChild<QAction*>("ALI_File_New")->trigger();
  ASSERT_EQ(editor.NewTabs()->count(), 3);
  for (int tab = 0; tab < 3; ++tab) {
    editor.NewTabs()->setCurrentIndex(tab);
    editor.findChild<QAction*>("ALI_Edit_Sync")->trigger();
    if (tab == 0)
      editor.NewEditor()->setPlainText(
          editor.NewEditor()->toPlainText().replace("Lingua_Desc=\n", "Lingua_Desc=Deutsch\n"));
    editor.findChild<QAction*>("ALI_File_Save")->trigger();
  }
  const QByteArray program = ReadBytes(kqAppDirTrans + "de-de/UTF8_program.ini");
  ASSERT_TRUE(program.contains("\r\nALI_File_NewProject.Caption=\r\n")) << program.left(400).data();
  ASSERT_TRUE(program.contains("\r\nMI_File.Caption=\r\n"));

  ChooseLanguage("de-de (Deutsch)");
  EXPECT_EQ(module_.ProgramOptions().LanguageCulture(), "de-de");
  EXPECT_EQ(MenuTitles(), english);
  EXPECT_EQ(Action("ALI_File_NewProject")->text(), "New Project");
  EXPECT_EQ(Front().findChild<QPushButton*>("btnScanStart")->text(), "Start");
  EXPECT_EQ(Pages().tabText(0), "Project info");
  EXPECT_EQ(Front().findChild<QLabel*>("lblInputDir")->text(), caption);
  EXPECT_EQ(editor.findChild<QAction*>("ALI_File_New")->text(), "New");
  // The editor still shows the empty values for the translator.
  editor.NewTabs()->setCurrentIndex(0);
  EXPECT_TRUE(editor.NewEditor()->toPlainText().contains("\nALI_File_NewProject.Caption=\n"));
}

// A folder spelt "de-DE" is the folder read when it is chosen.
TEST_F(TranslationsTest, ALanguageFolderWithCapitalsIsRead) {
  WriteTranslation("de-DE", "UTF8_program.ini",
                   "[MetaData]\r\nLingua_ID=de-DE\r\nLingua_Desc=Deutsch\r\n"
                   "[StrsGui____Actions__FrontMain]\r\nALI_Project_StartBatch.Caption=Los\r\n"
                   "[StrsGui____Controls__FrontMain]\r\ntsMainProjectInfo.Caption=Projekt\r\n");
  ShowActive();
  ChooseLanguage("de-DE (Deutsch)");
  EXPECT_EQ(Action("ALI_Project_StartBatch")->text(), "Los");
  EXPECT_EQ(Front().findChild<QPushButton*>("btnScanStart")->text(), "Los");
  EXPECT_EQ(Pages().tabText(0), "Projekt");
  EXPECT_EQ(Action("ALI_File_NewProject")->text(), "New Project");
  auto* lingua = Front().findChild<QMenu*>("MI_Lingua");
  ASSERT_FALSE(lingua->actions().isEmpty());
  EXPECT_EQ(lingua->actions()[0]->text(), "de-DE (Deutsch)");
  EXPECT_TRUE(lingua->actions()[0]->isChecked());
}

// The translation editor's commands, on its tool bar too, and the words of the plug-in
// information page come from the chosen language.
TEST_F(TranslationsTest, TheEditorsCommandsAndThePluginPageAreTranslated) {
  WriteTranslation("de-de", "UTF8_shared.ini",
                   "[StrsGui____Actions__About]\r\nALI_File_New.Caption=Neu\r\n"
                   "ALI_File_New.Hint=Eine neue Sprache\r\nALI_Edit_Sync.Caption=Abgleichen\r\n"
                   "[StrsGui____Controls__About]\r\ntsTranslation.Caption=Übersetzung\r\n");
  WriteTranslation("de-de", "UTF8_program.ini",
                   "[StrsRes__MixedText__FrontMain]\r\n"
                   "PluginCategoryFileProcessing__Value=Dateiverarbeitung\r\n"
                   "ReleaseStateStable__Value=Stabil\r\n");
  ShowActive();
  ChooseLanguage("de-de");
  AddCombination("*.*", "Internal/TextReplacer/");
  OpenEditor(0, "Information");
  EXPECT_EQ(Front().findChild<QLabel*>("lblCaV")->text(), "Dateiverarbeitung");
  EXPECT_TRUE(Front().findChild<QLabel*>("lblRSV")->text().startsWith("Stabil"))
      << Front().findChild<QLabel*>("lblRSV")->text().toStdString();

  TkqFormAbout& about = OpenAbout();
  TkqTranslationEditor& editor = *about.TranslationEditor();
  EXPECT_EQ(editor.findChild<QAction*>("ALI_File_New")->text(), "Neu");
  EXPECT_EQ(editor.findChild<QAction*>("ALI_File_New")->statusTip(), "Eine neue Sprache");
  QStringList buttons;
  for (QToolButton* button :
       editor.findChild<QToolBar*>("tbTranslation")->findChildren<QToolButton*>())
    buttons << button->text();
  EXPECT_TRUE(buttons.contains("Abgleichen")) << buttons.join(", ").toStdString();
  EXPECT_EQ(editor.findChild<QAction*>("ALI_File_Open")->text(), "Open");
  auto* pages = about.findChild<QTabWidget*>("pgcAbout");
  EXPECT_EQ(pages->tabText(pages->indexOf(&editor)), u"Übersetzung"_qs);
  // The native tabs name files and stay as they are.
  EXPECT_EQ(editor.NativeTabs()->tabText(0), "en-us/UTF8_program.ini");
}

// Every text the windows ask the store for is in the native files the program wrote: the main
// window and its pages in another language, every framework window, each built-in plug-in's
// information and property pages, and a batch.
TEST_F(TranslationsTest, TheNativeFilesHoldEveryTextTheWindowsAskFor) {
  using TLookup = std::tuple<QString, QString, QString>;  // file, section, key
  std::set<TLookup> asked;
  TkqlgLanguageController& store = *windows_.LanguageComposite().Core();
  store.SetOnLookup([&asked](const QString& AFile, const QString& ASection, const QString& AKey,
                             const QString& ADefault) {
    // An empty GUI text is never registered: the control keeps it.
    if (!ASection.startsWith("StrsGui") || !ADefault.isEmpty())
      asked.insert({AFile, ASection, AKey});
  });
  struct TStop {
    TkqlgLanguageController& Store;
    ~TStop() { Store.SetOnLookup(nullptr); }
  } stop{store};

  ShowActive();
  RegisterFrameworkWindows(windows_);
  QDir().mkpath(kqAppDirTrans + "xx");
  ChooseLanguage("xx");
  AddCombination("*.*", "Internal/NoOp/");
  WriteInputFiles(2);
  RunBatch();
  ShowActive();
  auto* plugins = Front().findChild<QComboBox*>("cbAddPlugin");
  ASSERT_GT(plugins->count(), 10);
  for (int i = 0; i < plugins->count(); ++i) AddCombination("*.*", plugins->itemText(i));
  auto* tabs = Front().findChild<QTabBar*>("tbPluginProps");
  for (int i = 0; i < List().topLevelItemCount(); ++i) {
    List().setCurrentItem(List().topLevelItem(i));
    for (int tab = 0; tab < tabs->count(); ++tab) tabs->setCurrentIndex(tab);
  }
  for (const char* window : {"ALI_Help_About", "ALI_Help_TipsTricks", "ALI_Help_CheckUpdates",
                             "ALI_Help_Help", "ALI_Tools_Options"})
    Action(window)->trigger();

  std::map<QString, std::unique_ptr<TMemIniFile>> reference;
  for (const QString& file : {kqlgTransIDProgram, kqlgTransIDShared, kqlgTransIDGeneral}) {
    reference[file] = std::make_unique<TMemIniFile>();
    IniFromText(*reference[file],
                QString::fromUtf8(ReadBytes(kqAppDirTrans + kqlgLanIDNative + u'/' + file)));
  }
  QStringList missing;
  QSet<QString> filesAsked;
  for (const auto& [file, section, key] : asked) {
    filesAsked.insert(file);
    const auto document = reference.find(file);
    if (document == reference.end() || !document->second->ValueExists(section, key))
      missing << file + " [" + section + "] " + key;
  }
  missing.sort();
  // The drive reached every file, the plug-in pages and the about box's commands.
  EXPECT_EQ(filesAsked.size(), 3);
  EXPECT_TRUE(asked.count({kqlgTransIDProgram, "StrsRes__MixedText__FrontMain",
                           "PluginCategoryFileProcessing__Value"}));
  EXPECT_TRUE(
      asked.count({kqlgTransIDShared, "StrsGui____Actions__About", "ALI_Edit_Sync.Caption"}));
  EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
}

}  // namespace
