// Tests of the GUI text assistants: a window of every control kind saved as native texts into a
// translation file, the file changed into another language and loaded into a second instance;
// the native language leaves texts alone, missing keys and empty texts fall back to the native
// texts, broken shortcuts are removed, and the reading order. Fixture: a store in a temporary
// folder.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/ButtonControl.h"
#include "controls/Panel.h"
#include "controls/Tabset.h"
#include "framework/windows/LanguageAssistantActions.h"
#include "framework/windows/LanguageAssistantApplication.h"
#include "framework/windows/LanguageAssistantControls.h"
#include "framework/windows/LanguageAssistantMenus.h"
#include "framework/windows/LanguageCompositeAll.h"
#include "localization/LanguageAssistant.h"
#include "localization/LanguageController.h"
#include "testutil/Files.h"
#include "testutil/QtPrint.h"

namespace {

// Translation file name used for both saving and loading; Path places it under each language's
// folder.
const QString kFile = QStringLiteral("UTF8_program.ini");
// Section suffix: each assistant puts its own prefix in front of it, so the controls section
// becomes "[StrsGui____Controls__Small]".
const QString kSection = QStringLiteral("__Small");

// Creates the parent folder first, because a folder such as "de" exists only once a test writes
// into it, then writes the text as UTF-8.
void WriteText(const QString& APath, const QString& AText) {
  QDir().mkpath(QFileInfo(APath).path());
  WriteBytes(APath, AText.toUtf8());
}

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression; the assistants key the texts by these names.
template <typename TWidget>
TWidget* Named(TWidget* AWidget, const char* AName) {
  AWidget->setObjectName(QString::fromUtf8(AName));
  return AWidget;
}

// A small window with one control of every kind the assistants know.
class SmallWindow : public QMainWindow {
 public:
  // Builds one control of each kind with a known native text. The one left without an object name
  // is expected to be skipped by the saver, so its text never reaches the file.
  SmallWindow() {
    setObjectName("FormSmall");
    setWindowTitle("Small window");
    setToolTip("The small window");
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    label = Named(new QLabel("Input folder", central), "lblInput");
    button = Named(new QPushButton("&Start", central), "btnStart");
    button->setToolTip("Start the batch");
    check = Named(new TkqCheckBox(central), "chkTips");
    check->setText("Show tips");
    panel = Named(new TkqPanel(central), "pnlHeading");
    panel->SetCaption("Help and tips");
    group = Named(new QGroupBox("Order", central), "rgOrder");
    // The radio buttons get no names; they are saved as rgOrder.Columns[0..2] in the order they
    // are created in the group.
    for (const char* item : {"Name", "Size", "Date"}) new QRadioButton(item, group);
    tabs = Named(new QTabWidget(central), "pgMain");
    tabs->addTab(Named(new QWidget, "tsInfo"), "Project info");
    tabs->addTab(Named(new QWidget, "tsLogs"), "Batch logs");
    tabset = Named(new TkqTabset(central), "tbsLanguages");
    tabset->addTab("English");
    tabset->addTab("German");
    tree = Named(new QTreeWidget(central), "lvModules");
    tree->setHeaderLabels({"Filter", "Module"});
    edit = Named(new QLineEdit(central), "edtPath");
    edit->setToolTip("The input folder");
    combo = Named(new QComboBox(central), "cbxModules");
    combo->setToolTip("Choose a module");
    unnamed = new QLabel("Not translated", central);
    for (QWidget* w : std::initializer_list<QWidget*>{label, button, check, panel, group, tabs,
                                                      tabset, tree, edit, combo, unnamed})
      layout->addWidget(w);
    setCentralWidget(central);

    // The action is not in any menu, so it reaches the actions assistant only through the list
    // passed in Save and Load; the menu entries are found through menuBar().
    exitAction = Named(new QAction("Exit", this), "ALI_File_Exit");
    exitAction->setStatusTip("Leave the program");
    exitAction->setShortcut(QKeySequence("Ctrl+Q"));
    fileMenu = Named(menuBar()->addMenu("&File"), "MI_File");
    openItem = Named(fileMenu->addAction("Open..."), "MI_File_Open");
    openItem->setShortcut(QKeySequence("Ctrl+O"));
    // The separator gets no key: the expected Menus section goes straight from MI_File_Open to
    // MI_File_Reopen.
    fileMenu->addSeparator();
    recent = Named(fileMenu->addMenu("Reopen"), "MI_File_Reopen");
    Named(recent->addAction("Clear list"), "MI_File_Reopen_Clear");
  }

  // Saves actions, then menus, then controls, each into its own section of the same file. The
  // expected file text lists keys in this order.
  void Save(const TkqlgLanguageCompositeAll& ALanguage) {
    ALanguage.Actions()->Save_Trans_ActionList(kFile, kSection, {exitAction});
    ALanguage.Menus()->Save_Trans_Menu(kFile, kSection, menuBar(), true);
    ALanguage.Controls()->Save_Trans_Controls(kFile, kSection, this);
  }
  // Mirrors Save with the same file, section, objects and menu flag, so keys written from one
  // instance are found for another.
  void Load(const TkqlgLanguageCompositeAll& ALanguage) {
    ALanguage.Actions()->Load_Trans_ActionList(kFile, kSection, {exitAction});
    ALanguage.Menus()->Load_Trans_Menu(kFile, kSection, menuBar(), true);
    ALanguage.Controls()->Load_Trans_Controls(kFile, kSection, this);
  }

  // Gives the group's radio button texts in findChildren order, which here is the order they were
  // created in.
  QStringList RadioTexts() const {
    QStringList texts;
    for (const QRadioButton* item : group->findChildren<QRadioButton*>()) texts << item->text();
    return texts;
  }

  QLabel* label;
  QPushButton* button;
  TkqCheckBox* check;
  TkqPanel* panel;
  QGroupBox* group;
  QTabWidget* tabs;
  TkqTabset* tabset;
  QTreeWidget* tree;
  QLineEdit* edit;
  QComboBox* combo;
  QLabel* unnamed;
  QAction* exitAction;
  QMenu* fileMenu;
  QAction* openItem;
  QMenu* recent;
};

class LanguageAssistantsTest : public testing::Test {
 protected:
  // Points the store at a temporary folder. The rules skip the translation back end for the native
  // language and ignore empty GUI texts, and both behaviours are tested below.
  LanguageAssistantsTest() {
    core_.Config_WorkRoot(dir_.path() + "/trans");
    core_.Config_WorkRules(lgrTryAvoidTransBackendIfNative | lgrIgnoreEmptyGUIStrs);
  }

  // For example, Path("de") gives <temp>/trans/de/UTF8_program.ini.
  QString Path(const QString& ALanID) const {
    return dir_.path() + "/trans/" + ALanID + "/" + kFile;
  }

  // Registers the window's native texts and writes them to the native file; its text.
  QString SaveNative(SmallWindow& AWindow) {
    AWindow.Save(all_);
    // The native file is read only after a full flush, because saving alone is expected to leave
    // the texts in the cache.
    core_.FlushCacheFull();
    return QString::fromUtf8(ReadBytes(Path("en-us")));
  }

  QTemporaryDir dir_;
  TkqlgLanguageComposite composite_;
  // The reference points into composite_, so composite_ must be declared before it; all_ is built
  // on composite_ in the same way.
  TkqlgLanguageController& core_ = *composite_.Core();
  TkqlgLanguageCompositeAll all_{composite_};
};

TEST_F(LanguageAssistantsTest, AWindowsTextsGoIntoAFileAndAChangedFileComesBack) {
  SmallWindow native;
  const QString text = SaveNative(native);
  // Sections by assistant, keys by name and property, in the order handled ("&" stored as
  // "&amp;").
  for (const char* expected :
       {"[StrsGui____Actions__Small]\r\nALI_File_Exit.Caption=Exit\r\n"
        "ALI_File_Exit.Hint=Leave the program\r\nALI_File_Exit.ShortCut=Ctrl+Q\r\n",
        "[StrsGui____Menus__Small]\r\nMI_File.Caption=&amp;File\r\nMI_File_Open.Caption=Open...\r\n"
        "MI_File_Open.ShortCut=Ctrl+O\r\nMI_File_Reopen.Caption=Reopen\r\n"
        "MI_File_Reopen_Clear.Caption=Clear list\r\n",
        "[StrsGui____Controls__Small]\r\nFormSmall.Caption=Small window\r\n"
        "FormSmall.Hint=The small window\r\nlblInput.Caption=Input folder\r\n"
        "btnStart.Caption=&amp;Start\r\nbtnStart.Hint=Start the batch\r\nchkTips.Caption=Show "
        "tips\r\n"
        "pnlHeading.Caption=Help and tips\r\nrgOrder.Caption=Order\r\nrgOrder.Columns[0]=Name\r\n"
        "rgOrder.Columns[1]=Size\r\nrgOrder.Columns[2]=Date\r\ntsInfo.Caption=Project info\r\n"
        "tsLogs.Caption=Batch logs\r\ntbsLanguages.Tabs[0]=English\r\n"
        "tbsLanguages.Tabs[1]=German\r\nlvModules.Columns[0]=Filter\r\n"
        "lvModules.Columns[1]=Module\r\nedtPath.Hint=The input folder\r\n"
        "cbxModules.Hint=Choose a module\r\n"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n---\n"
                                                            << text.toStdString();
  // The label without a name has no key, so its text is missing from the file.
  EXPECT_FALSE(text.contains("Not translated"));

  // The file turned into German: every value marked, one shortcut changed, one broken.
  QString german;
  // Each key=value line gets "DE " after the first '='. For example, "lblInput.Caption=Input
  // folder" becomes "lblInput.Caption=DE Input folder"; section headers and lines starting with
  // "Lingua" stay as they are. Lines are rejoined with "\n" alone.
  for (const QString& line : text.split("\r\n")) {
    const int eq = line.indexOf('=');
    german += (eq < 0 || line.startsWith("Lingua") ? line
                                                   : line.left(eq + 1) + "DE " + line.mid(eq + 1)) +
              "\n";
  }
  // The exit shortcut gets a different valid key, which must load. The Open shortcut gets text
  // that names no key, which must clear it.
  german.replace("ALI_File_Exit.ShortCut=DE Ctrl+Q", "ALI_File_Exit.ShortCut=Ctrl+X");
  german.replace("MI_File_Open.ShortCut=DE Ctrl+O", "MI_File_Open.ShortCut=Nonsense");
  WriteText(Path("de"), german);
  // With "de" as the primary language, the next Load reads the German file.
  core_.Config_Language_Primary("de", false);

  // A fresh instance, so every checked value has to come from the German file.
  SmallWindow other;
  other.Load(all_);
  EXPECT_EQ(other.windowTitle(), "DE Small window");
  EXPECT_EQ(other.toolTip(), "DE The small window");
  EXPECT_EQ(other.label->text(), "DE Input folder");
  EXPECT_EQ(other.button->text(), "DE &Start");
  EXPECT_EQ(other.button->toolTip(), "DE Start the batch");
  // The one saved hint is expected to set both the tool tip and the status tip.
  EXPECT_EQ(other.button->statusTip(), "DE Start the batch");
  EXPECT_EQ(other.check->text(), "DE Show tips");
  EXPECT_EQ(other.panel->Caption(), "DE Help and tips");
  EXPECT_EQ(other.group->title(), "DE Order");
  EXPECT_EQ(other.RadioTexts(), QStringList({"DE Name", "DE Size", "DE Date"}));
  EXPECT_EQ(other.tabs->tabText(0), "DE Project info");
  EXPECT_EQ(other.tabs->tabText(1), "DE Batch logs");
  EXPECT_EQ(other.tabset->tabText(1), "DE German");
  EXPECT_EQ(other.tree->headerItem()->text(1), "DE Module");
  EXPECT_EQ(other.edit->toolTip(), "DE The input folder");
  EXPECT_EQ(other.combo->toolTip(), "DE Choose a module");
  EXPECT_EQ(other.unnamed->text(), "Not translated");
  EXPECT_EQ(other.exitAction->text(), "DE Exit");
  EXPECT_EQ(other.exitAction->statusTip(), "DE Leave the program");
  EXPECT_EQ(other.exitAction->shortcut(), QKeySequence("Ctrl+X"));
  EXPECT_EQ(other.fileMenu->title(), "DE &File");
  EXPECT_EQ(other.recent->menuAction()->text(), "DE Reopen");
  // The shortcut whose text names no key is cleared rather than falling back to Ctrl+O.
  EXPECT_TRUE(other.openItem->shortcut().isEmpty());
}

TEST_F(LanguageAssistantsTest, TheNativeLanguageLeavesTextsAloneWithoutReadingAFile) {
  SmallWindow native;
  SaveNative(native);
  // The native file is overwritten and the cache reset, yet the label keeps the text set in code:
  // in the native language Load takes nothing from the file.
  WriteBytes(Path("en-us"), "[StrsGui____Controls__Small]\nlblInput.Caption=From the file\n");
  core_.ResetCacheFull();
  SmallWindow other;
  other.label->setText("Changed in code");
  other.Load(all_);
  EXPECT_EQ(other.label->text(), "Changed in code");
  EXPECT_EQ(other.exitAction->shortcut(), QKeySequence("Ctrl+Q"));
}

TEST_F(LanguageAssistantsTest, AKeyMissingFromTheTranslationShowsTheNativeText) {
  SmallWindow native;
  // The native texts are registered without being flushed to disk; the fallbacks checked below
  // come from this registration.
  native.Save(all_);
  WriteText(Path("de"),
            "[StrsGui____Controls__Small]\nbtnStart.Caption=&amp;Los\nchkTips.Caption=\n"
            "[StrsGui____Actions__Small]\nALI_File_Exit.ShortCut=\n"
            "[StrsGui____Menus__Small]\nMI_File_Open.ShortCut=keine\n");
  core_.Config_Language_Primary("de", false);
  SmallWindow other;
  other.label->setText("Changed in code");
  other.check->setText("Changed in code");
  other.Load(all_);
  EXPECT_EQ(other.button->text(), "&Los");
  // The German file has no label key, so the native "Input folder" replaces the text set in code.
  EXPECT_EQ(other.label->text(), "Input folder");
  // An empty text is not translated yet: the native one shows, a shortcut too.
  EXPECT_EQ(other.check->text(), "Show tips");
  EXPECT_EQ(other.exitAction->shortcut(), QKeySequence("Ctrl+Q"));
  // A shortcut that names no key removes it.
  EXPECT_TRUE(other.openItem->shortcut().isEmpty());
}

TEST_F(LanguageAssistantsTest, StoredStringsAndTheReadingOrder) {
  // A stored string with its name and native value, saved under the key "<name>.Str" in its own
  // section.
  TkqlgStoredString stored("strGreeting", "Hello");
  composite_.StoredRes()->Save_Trans_String(kFile, kSection, &stored);
  // The application's reading direction is saved as a word; with the default layout it is
  // LeftToRight.
  all_.Application()->Save_Trans_BiDiMode(kFile, kSection);
  core_.FlushCacheFull();
  const QString text = QString::fromUtf8(ReadBytes(Path("en-us")));
  EXPECT_TRUE(text.contains("[StrsGui______StoredRes__Small]\r\nstrGreeting.Str=Hello\r\n"));
  EXPECT_TRUE(
      text.contains("[StrsGui____Application__Small]\r\nApplication.BiDiMode=LeftToRight\r\n"));

  // Each case gives a word for the Arabic file and the direction it must produce. Both
  // right-to-left words give RightToLeft, while "rtl" and an empty value leave LeftToRight.
  const struct {
    const char* Word;
    Qt::LayoutDirection Expected;
  } cases[] = {{"RightToLeft", Qt::RightToLeft},
               {"RightToLeftReadingOnly", Qt::RightToLeft},
               {"rtl", Qt::LeftToRight},
               {"", Qt::LeftToRight}};
  core_.Config_Language_Primary("ar", false);
  for (const auto& c : cases) {
    WriteText(Path("ar"), QString("[StrsGui____Application__Small]\nApplication.BiDiMode=") +
                              c.Word +
                              "\n[StrsGui______StoredRes__Small]\nstrGreeting.Str=Marhaba\n");
    // The cache is reset on each pass, so the rewritten file is read again instead of the previous
    // case's value.
    core_.ResetCacheFull();
    all_.Application()->Load_Trans_BiDiMode(kFile, kSection);
    EXPECT_EQ(QGuiApplication::layoutDirection(), c.Expected) << c.Word;
  }
  // The layout direction applies to the whole application, so it is set back before later tests
  // run.
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  composite_.StoredRes()->Load_Trans_String(kFile, kSection, &stored);
  EXPECT_EQ(stored.Str(), "Marhaba");
}

}  // namespace
