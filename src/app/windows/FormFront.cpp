// TFormFront: building the window, its actions and menus, the project operations, the batch
// control's window half and the actions' states.

#include "app/windows/FormFront.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/BatchControl.h"
#include "app/FrontMainTexts.h"
#include "app/ModuleShared.h"
#include "app/Project.h"
#include "app/ProjectsList.h"
#include "app/pages/FrameBatchSetupRoot.h"
#include "app/pages/FrameLogsRoot.h"
#include "app/pages/FrameProgramSetupGeneral.h"
#include "app/pages/FrameProgramSetupPlugins.h"
#include "app/pages/FrameProjectSetupRoot.h"
#include "app/windows/ModuleSharedWindows.h"
#include "controls/ControlRoutines.h"
#include "controls/EditActions.h"
#include "controls/Menus.h"
#include "controls/Printing.h"
#include "controls/SearchReplace.h"
#include "controls/StatusBar.h"
#include "controls/TextPorts.h"
#include "foundation/AppGlobals.h"
#include "foundation/DesktopServices.h"
#include "framework/windows/FilePickers.h"
#include "framework/windows/LanguageAssistantActions.h"
#include "framework/windows/LanguageAssistantMenus.h"
#include "framework/windows/LanguageCompositeAll.h"
#include "localization/LanguageController.h"
#include "localization/MessageDialogs.h"
#include "rtl/Exception.h"

namespace {

const QString kSection = QStringLiteral("__FrontMain");
constexpr int kIdleMilliSecs = 150;
constexpr int kCaretPanelWidth = 80;

// The web pages the Help actions open, below the maker's web site.
const QString kWebPageSDK = QStringLiteral("products/tarvex/developer-sdk.php");
const QString kWebPageShare = QStringLiteral("share-tarvex");
const QString kWebPageForums = QStringLiteral("forums/");

QString StoredPath(const QString& APath) {
  return APath.isEmpty() ? QString() : QFileInfo(APath).absoluteFilePath();
}

// A grid's cell editor: find and replace leave it alone.
bool IsGridCellEditor(const QWidget* AControl) {
  for (const QWidget* w = AControl; w; w = w->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(w)) return true;
  return false;
}

}  // namespace

struct TFormFront::TActionSpec {
  const char* Name;
  const char* Caption;
  const char* Hint = nullptr;
  QKeySequence Shortcut = {};
  QStyle::StandardPixmap Icon = QStyle::SP_CustomBase;
};

TFormFront::TFormFront() = default;

TFormFront::~TFormFront() {
  FIdleTimer.stop();
  Module().OnProjectLoaded = nullptr;
  Module().SetFrontProjectCommands(nullptr);
  Module().Project().OnAskProjectPath = nullptr;
  qApp->removeEventFilter(this);
}

TModuleShared& TFormFront::Module() const {
  return static_cast<TModuleShared&>(DataModule());
}

// ---- Building -------------------------------------------------------------------------------

void TFormFront::BuildForm() {
  setObjectName(QStringLiteral("FormFront"));
  resize(826, 544);
  setMinimumSize(320, 330);
  BuildActions();
  BuildMenus();
  BuildToolBars();

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 0);
  layout->addWidget(BuildBatchButtons());
  FpgMain = new QTabWidget(central);
  FpgMain->setObjectName(QStringLiteral("pgMain"));
  layout->addWidget(FpgMain, 1);
  setCentralWidget(central);
  BuildPages();

  FstbInfo = new TkqStatusBar(this);
  FstbInfo->setObjectName(QStringLiteral("stbInfo"));
  FstbInfo->AddPanel(-1);
  FstbInfo->AddPanel(100);
  FstbInfo->SetAutoHint(true);
  FstbInfo->SetAutoHintInterval(0);
  FstbInfo->SetAutoHintPanelIndex(1);
  FstbInfo->SetAutoHintPanelSizeMax(true);
  FstbInfo->Panel(0)->setAlignment(Qt::AlignCenter);
  setStatusBar(FstbInfo);

  FSearchReplace = new TkqSearchReplace(*this, [this] { return SearchTarget(); });
}

QAction* TFormFront::MakeAction(QList<QAction*>& AList, const TActionSpec& ASpec) {
  auto* action = new QAction(QString::fromUtf8(ASpec.Caption), this);
  action->setObjectName(QString::fromLatin1(ASpec.Name));
  const QString hint = QString::fromUtf8(ASpec.Hint ? ASpec.Hint : ASpec.Caption);
  action->setToolTip(hint);
  action->setStatusTip(hint);
  action->setShortcut(ASpec.Shortcut);
  if (ASpec.Icon != QStyle::SP_CustomBase) action->setIcon(style()->standardIcon(ASpec.Icon));
  AList.append(action);
  return action;
}

void TFormFront::BuildActions() {
  using K = QKeySequence;
  const auto on = [this](QAction* AAction, auto ASlot) {
    connect(AAction, &QAction::triggered, this, ASlot);
  };
  on(MakeAction(FActionListFile,
                {"ALI_File_NewProject", "New Project", nullptr, K::New, QStyle::SP_FileIcon}),
     &TFormFront::ALI_File_NewProjectExecute);
  on(MakeAction(FActionListFile, {"ALI_File_OpenProject", "Open Project..", nullptr, K::Open,
                                  QStyle::SP_DialogOpenButton}),
     &TFormFront::ALI_File_OpenProjectExecute);
  on(MakeAction(FActionListFile, {"ALI_File_SaveProject", "Save Project", nullptr, K::Save,
                                  QStyle::SP_DialogSaveButton}),
     &TFormFront::ALI_File_SaveProjectExecute);
  on(MakeAction(FActionListFile, {"ALI_File_SaveProjectAs", "Save Project As.."}),
     &TFormFront::ALI_File_SaveProjectAsExecute);
  on(MakeAction(FActionListFile, {"ALI_File_PrinterSetup", "Printer Setup..."}),
     &TFormFront::ALI_File_PrinterSetupExecute);
  on(MakeAction(FActionListFile, {"ALI_File_Print",
                                  "Print...",
                                  "Print content in active frame",
                                  {},
                                  QStyle::SP_FileDialogDetailedView}),
     &TFormFront::ALI_File_PrintExecute);
  MakeAction(FActionListFile, {"ALI_File_ImportData",
                               "Import",
                               "Import data into selected control",
                               {},
                               QStyle::SP_ArrowDown});
  MakeAction(FActionListFile, {"ALI_File_ExportData",
                               "Export",
                               "Export data from selected control",
                               {},
                               QStyle::SP_ArrowUp});
  on(MakeAction(FActionListFile, {"ALI_File_Exit", "Exit"}), &QWidget::close);

  const auto edit = [&](const TActionSpec& ASpec, void (*AOperation)(QWidget*)) {
    connect(MakeAction(FActionListEdit, ASpec), &QAction::triggered, this,
            [this, AOperation] { EditAction(AOperation); });
  };
  edit({"ALI_Edit_Cut", "Cut", "Cut selected text", K::Cut}, EditActionCut);
  edit({"ALI_Edit_Copy", "Copy", "Copy selected text", K::Copy}, EditActionCopy);
  edit({"ALI_Edit_Paste", "Paste", "Paste text from clipboard", K::Paste}, EditActionPaste);
  edit({"ALI_Edit_Delete", "Delete", "Delete selected text", K(Qt::CTRL | Qt::Key_Delete)},
       EditActionDelete);
  edit({"ALI_Edit_SelectAll", "Select All", "Select all text in active control", K::SelectAll},
       EditActionSelectAll);
  edit({"ALI_Edit_Undo", "Undo", "Undo last change", K::Undo}, EditActionUndo);
  connect(
      MakeAction(FActionListEdit, {"ALI_Edit_Search_FindOpen", "Search...", "Find text", K::Find}),
      &QAction::triggered, this, [this] { FSearchReplace->FindOpen(); });
  connect(MakeAction(FActionListEdit,
                     {"ALI_Edit_Search_FindNext", "Find Next", nullptr, K(Qt::Key_F3)}),
          &QAction::triggered, this, [this] { FSearchReplace->FindNext(); });
  connect(MakeAction(FActionListEdit, {"ALI_Edit_Search_ReplaceOpen", "Replace...", "Replace text",
                                       K(Qt::CTRL | Qt::Key_R)}),
          &QAction::triggered, this, [this] { FSearchReplace->ReplaceOpen(); });
  QAction* wrap = MakeAction(FActionListEdit, {"ALI_Edit_Document_WordWrap", "Toggle Word Wrap"});
  wrap->setCheckable(true);
  on(wrap, &TFormFront::ALI_View_Document_WordWrapExecute);

  const TActionSpec table[] = {
      {"ALI_Table_AddRow", "Add New", "Add item", K(Qt::CTRL | Qt::ALT | Qt::Key_R),
       QStyle::SP_FileDialogNewFolder},
      {"ALI_Table_InsertRow", "Insert New", "Insert item", K(Qt::CTRL | Qt::ALT | Qt::Key_I),
       QStyle::SP_FileDialogStart},
      {"ALI_Table_DeleteRow", "Delete Selected", "Delete item", K(Qt::CTRL | Qt::ALT | Qt::Key_E),
       QStyle::SP_TrashIcon},
      {"ALI_Table_SwapRowUp", "Swap Selected Up", "Swap selected item with above",
       K(Qt::CTRL | Qt::ALT | Qt::Key_U), QStyle::SP_ArrowUp},
      {"ALI_Table_SwapRowDown", "Swap Selected Down", "Swap selected item with underneath",
       K(Qt::CTRL | Qt::ALT | Qt::Key_D), QStyle::SP_ArrowDown},
  };
  for (const TActionSpec& spec : table) MakeAction(FActionListTable, spec);

  on(MakeAction(FActionListProject,
                {"ALI_Project_StartBatch", "Start",
                 "Start batch - you will be unable to start new projects while it is processing",
                 K(Qt::Key_F5), QStyle::SP_MediaPlay}),
     &TFormFront::StartBatch);
  on(MakeAction(FActionListProject,
                {"ALI_Project_InterruptBatch", "Stop",
                 "Stop further spawning of new threads and wait for the rest to stop",
                 K(Qt::Key_F8), QStyle::SP_MediaStop}),
     &TFormFront::InterruptBatch);

  on(MakeAction(FActionListTools, {"ALI_Tools_Options", "Options"}),
     &TFormFront::ALI_Tools_OptionsExecute);
  on(MakeAction(FActionListTools, {"ALI_Tools_Services_OpenTextEditor", "Open Text Editor",
                                   "Open a multiline text editor"}),
     [this] { PageAction(&TFrameCommon::ServiceRequest_OpenTextEditor); });
  on(MakeAction(FActionListTools, {"ALI_Tools_Services_InsertFilePath", "Insert File Path",
                                   "Select a file path and insert it into text field"}),
     [this] { PageAction(&TFrameCommon::ServiceRequest_InsertFilePath); });
  on(MakeAction(FActionListTools, {"ALI_Tools_ReloadPlugins", "Reload Plugins"}),
     &TFormFront::ALI_Tools_ReloadPluginsExecute);

  QAction* readme =
      MakeAction(FActionListHelp, {"ALI_Help_Readme", "Readme...", "View the readme file"});
  readme->setVisible(false);
  connect(readme, &QAction::triggered, this,
          [] { OpenWithShell(kqAppPath + QStringLiteral("readme.txt")); });
  on(MakeAction(FActionListHelp, {"ALI_Help_Help", "Help...", "View the online help", K(Qt::Key_F1),
                                  QStyle::SP_DialogHelpButton}),
     [this] { Windows().CreateFormCheckHelp_AfterAppRun(); });
  on(MakeAction(FActionListHelp, {"ALI_Help_TipsTricks", "Tips...", "View tips"}),
     [this] { Windows().CreateFormTipOfDay_AfterAppRun(); });
  on(MakeAction(FActionListHelp, {"ALI_Help_CheckUpdates", "Updates...", "Check for updates"}),
     [this] { Windows().CreateFormCheckUpdates_AfterAppRun(); });
  on(MakeAction(FActionListHelp, {"ALI_Help_SDK", "Developer SDK"}),
     [this] { OpenWebPage(kWebPageSDK); });
  on(MakeAction(FActionListHelp, {"ALI_Help_SendFeedback", "Send feedback"}),
     [] { OpenWithShell(TkqDataModuleGenericStruct::GetFeedbackURL()); });
  on(MakeAction(FActionListHelp,
                {"ALI_Help_VisitWebsite", "Visit website", nullptr, {}, QStyle::SP_DriveNetIcon}),
     [this] { OpenWebPage(QString()); });
  on(MakeAction(FActionListHelp,
                {"ALI_Help_VisitSocial",
                 "Like and share",
                 "Like and share Tarvex on social websites such as Facebook, Google+ and Twitter",
                 {},
                 QStyle::SP_DialogYesButton}),
     [this] { OpenWebPage(kWebPageShare); });
  on(MakeAction(FActionListHelp, {"ALI_Help_VisitForums", "Support forums"}),
     [this] { OpenWebPage(kWebPageForums); });
  on(MakeAction(FActionListHelp, {"ALI_Help_About", "About..."}),
     [this] { Windows().CreateFormAbout_AfterAppRun(); });

  for (QAction* action : AllActionLists()) addAction(action);
}

QList<QAction*> TFormFront::AllActionLists() const {
  return FActionListFile + FActionListEdit + FActionListTable + FActionListProject +
         FActionListTools + FActionListHelp;
}

void TFormFront::BuildMenus() {
  const auto find = [this](const char* AName) {
    return findChild<QAction*>(QString::fromLatin1(AName));
  };
  const auto menu = [this](const char* AName, const char* ACaption) {
    QMenu* result = menuBar()->addMenu(QString::fromUtf8(ACaption));
    result->setObjectName(QString::fromLatin1(AName));
    result->menuAction()->setObjectName(QString::fromLatin1(AName));
    return result;
  };
  const auto fill = [&find](QMenu* AMenu, std::initializer_list<const char*> ANames) {
    for (const char* name : ANames)
      if (name)
        AMenu->addAction(find(name));
      else
        AMenu->addSeparator();
  };

  QMenu* file = menu("MI_File", "&File");
  fill(file, {"ALI_File_NewProject", "ALI_File_OpenProject"});
  FMI_File_Reopen = file->addMenu(QStringLiteral("Reopen"));
  FMI_File_Reopen->setObjectName(QStringLiteral("MI_File_Reopen"));
  FMI_File_Reopen->menuAction()->setObjectName(QStringLiteral("MI_File_Reopen"));
  fill(file, {nullptr, "ALI_File_SaveProject", "ALI_File_SaveProjectAs", nullptr,
              "ALI_File_PrinterSetup", "ALI_File_Print", nullptr, "ALI_File_ImportData",
              "ALI_File_ExportData", nullptr, "ALI_File_Exit"});
  fill(
      menu("MI_Edit", "&Edit"),
      {"ALI_Edit_Cut", "ALI_Edit_Copy", "ALI_Edit_Paste", "ALI_Edit_Delete", "ALI_Edit_SelectAll",
       nullptr, "ALI_Edit_Undo", nullptr, "ALI_Edit_Search_FindOpen", "ALI_Edit_Search_ReplaceOpen",
       "ALI_Edit_Search_FindNext", nullptr, "ALI_Edit_Document_WordWrap"});
  fill(menu("MI_Table", "&Table"),
       {"ALI_Table_AddRow", "ALI_Table_InsertRow", "ALI_Table_DeleteRow", nullptr,
        "ALI_Table_SwapRowUp", "ALI_Table_SwapRowDown"});
  fill(menu("MI_Tools", "T&ools"),
       {"ALI_Tools_Options", nullptr, "ALI_Tools_Services_OpenTextEditor",
        "ALI_Tools_Services_InsertFilePath", nullptr, "ALI_Tools_ReloadPlugins"});
  FMI_Lingua = menu("MI_Lingua", "&Lingua");
  fill(menu("MI_Help", "&Help"),
       {"ALI_Help_Readme", "ALI_Help_Help", "ALI_Help_TipsTricks", "ALI_Help_CheckUpdates", nullptr,
        "ALI_Help_SDK", nullptr, "ALI_Help_SendFeedback", "ALI_Help_VisitWebsite",
        "ALI_Help_VisitSocial", "ALI_Help_VisitForums", "ALI_Help_About"});
}

void TFormFront::BuildToolBars() {
  const auto bar = [this](const char* AName, const char* ACaption,
                          std::initializer_list<const char*> ANames) {
    QToolBar* toolBar = addToolBar(QString::fromUtf8(ACaption));
    toolBar->setObjectName(QString::fromLatin1(AName));
    toolBar->setIconSize(QSize(16, 16));
    for (const char* name : ANames)
      if (name)
        toolBar->addAction(findChild<QAction*>(QString::fromLatin1(name)));
      else
        toolBar->addSeparator();
  };
  bar("tbFile", "File",
      {"ALI_File_NewProject", "ALI_File_OpenProject", "ALI_File_SaveProject", nullptr,
       "ALI_File_Print", nullptr, "ALI_File_ImportData", "ALI_File_ExportData"});
  bar("tbEdit", "Edit",
      {"ALI_Edit_Cut", "ALI_Edit_Copy", "ALI_Edit_Paste", nullptr, "ALI_Edit_Undo", nullptr,
       "ALI_Edit_Search_FindOpen", "ALI_Edit_Search_ReplaceOpen"});
  addToolBarBreak();
  bar("tbTable", "Table",
      {"ALI_Table_AddRow", "ALI_Table_InsertRow", "ALI_Table_DeleteRow", nullptr,
       "ALI_Table_SwapRowUp", "ALI_Table_SwapRowDown"});
  bar("tbTools", "Tools",
      {"ALI_Tools_Services_InsertFilePath", "ALI_Tools_Services_OpenTextEditor"});
  bar("tbHelp", "Help",
      {"ALI_Help_Help", nullptr, "ALI_Help_VisitWebsite", "ALI_Help_VisitSocial"});
}

QWidget* TFormFront::BuildBatchButtons() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pnlBatchButtons"));
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  const auto button = [this, panel, layout](const char* AName, const char* AAction) {
    QAction* action = findChild<QAction*>(QString::fromLatin1(AAction));
    auto* result = new QPushButton(action->icon(), action->text(), panel);
    result->setObjectName(QString::fromLatin1(AName));
    result->setToolTip(action->toolTip());
    result->setStatusTip(action->statusTip());
    connect(result, &QPushButton::clicked, action, &QAction::trigger);
    layout->addWidget(result);
    return result;
  };
  FbtnScanStart = button("btnScanStart", "ALI_Project_StartBatch");
  FbtnScanStart->setDefault(true);
  FbtnScanStop = button("btnScanStop", "ALI_Project_InterruptBatch");
  layout->addStretch();
  return panel;
}

QScrollArea* TFormFront::AddPageTab(const QString& AName, const QString& ACaption, bool AFill) {
  auto* scroll = new QScrollArea(FpgMain);
  scroll->setObjectName(AName);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  if (AFill) {
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  FpgMain->addTab(scroll, ACaption);
  return scroll;
}

void TFormFront::BuildPages() {
  QScrollArea* info =
      AddPageTab(QStringLiteral("tsMainProjectInfo"), QStringLiteral("Project info"));
  QScrollArea* settings =
      AddPageTab(QStringLiteral("tsMainProjetSettings"), QStringLiteral("Project settings"));
  QScrollArea* modules =
      AddPageTab(QStringLiteral("tsMainProjectModules"), QStringLiteral("Project modules"), true);
  QScrollArea* progress =
      AddPageTab(QStringLiteral("tsMainProgress"), QStringLiteral("Batch progress"));
  QScrollArea* logs = AddPageTab(QStringLiteral("tsMainLogs"), QStringLiteral("Batch logs"), true);
  FPages = QList<TFrameCommon*>(FpgMain->count(), nullptr);
  HostPage(progress, new TFrameBatchSetupRoot(Module()));
  HostPage(logs, new TFrameLogsRoot(kqAppDirLogs));
  HostPage(info, new TFrameProjectSetupRoot(Module().ProgramOptions()));
  HostPage(settings, new TFrameProgramSetupGeneral(Module()));
  FFrameProgramSetupPlugins = new TFrameProgramSetupPlugins(Module());
  HostPage(modules, FFrameProgramSetupPlugins);
  // Page changes wait while a batch runs, however they are asked for (mouse, keyboard); a page
  // shown again shows the project as it is now.
  connect(FpgMain, &QTabWidget::currentChanged, this, [this](int AIndex) {
    if (IsBatchActive() && AIndex != FPageIndex) {
      const QSignalBlocker blocker(FpgMain);
      FpgMain->setCurrentIndex(FPageIndex);
      return;
    }
    FPageIndex = AIndex;
    if (TFrameCommon* page = SelectedFrame()) page->SoonShowFrame();
    OwnConfigActionsGUI(false);
  });

  const QList<QAction*> pageActions = {
      FFrameProgramSetupPlugins->ALI_AddItem(), FFrameProgramSetupPlugins->ALI_InsertItem(),
      FFrameProgramSetupPlugins->ALI_DeleteItem(), FFrameProgramSetupPlugins->ALI_SwapItemUp(),
      FFrameProgramSetupPlugins->ALI_SwapItemDown()};
  for (int i = 0; i < FActionListTable.size(); ++i)
    connect(FActionListTable[i], &QAction::triggered, this,
            [this, action = pageActions[i]] { TableAction(action); });
  FFrameProgramSetupPlugins->SetPopupAddActions(FActionListTable);
}

void TFormFront::HostPage(QScrollArea* ATab, TFrameCommon* APage) {
  FPages[FpgMain->indexOf(ATab)] = APage;
  auto* panel = new QWidget;
  ATab->setWidget(panel);
  FrameStartUp(*APage, *panel);
  connect(APage, &TFrameCommon::Changed, this,
          [this] { Module().Project().SetHasProjectChanged(true); });
}

TFrameCommon* TFormFront::SelectedFrame() const {
  return FPages.value(FpgMain->currentIndex());
}

void TFormFront::PageAction(bool (TFrameCommon::*AOperation)()) {
  if (TFrameCommon* page = SelectedFrame()) (page->*AOperation)();
}

void TFormFront::TableAction(QAction* APageAction) {
  if (FpgMain->currentWidget() == FpgMain->widget(2)) {
    FFrameProgramSetupPlugins->ConfigActions();
    APageAction->trigger();
  }
  OwnConfigActionsGUI(false);
}

void TFormFront::FormCreate() {
  connect(&FIdleTimer, &QTimer::timeout, this, [this] { OwnConfigActionsGUI(true); });
  FIdleTimer.start(kIdleMilliSecs);
  qApp->installEventFilter(this);
  FpgMain->setCurrentIndex(0);
  Module().Project().OnAskProjectPath = [this] { return AskProjectSavePath(); };
  Module().OnProjectLoaded = [this] { ShowProject(); };
  Module().SetFrontProjectCommands(this);
  FillLinguaMenu();
  ShowProject();
  OwnConfigActionsGUI(false);
}

bool TFormFront::eventFilter(QObject* AWatched, QEvent* AEvent) {
  const QEvent::Type type = AEvent->type();
  if (type == QEvent::FocusIn || type == QEvent::FocusOut) OwnConfigActionsGUI(false);
  return TkqFormFrontBase::eventFilter(AWatched, AEvent);
}

// ---- Project --------------------------------------------------------------------------------

bool TFormFront::ExitProject(bool ADataOnly) {
  FFrameProgramSetupPlugins->StoreEditorData();
  return Module().Project().ExitProject(ADataOnly);
}

bool TFormFront::LoadProject(const QString& AFilePathName, bool AMakeNewProject) {
  // The open editor writes into its combination, which the load frees.
  FFrameProgramSetupPlugins->ReleaseEditedPlugin();
  try {
    Module().LoadProject(AFilePathName, AMakeNewProject);
    return true;
  } catch (const Exception& E) {
    // The project is a new one now; the error is said.
    Module().HandleErrorException(this, E);
    return false;
  }
}

void TFormFront::ShowProject() {
  FFrameProgramSetupPlugins->ShowCombinations();
  if (TFrameCommon* page = SelectedFrame()) page->SoonShowFrame();
  UpdateReopenProjects(true);
  OwnCaptionUpdate();
}

void TFormFront::UpdateReopenProjects(bool ACheckCurrent) {
  const QString current = Module().ProgramOptions().ProjectCurrentFilePath();
  if (ACheckCurrent && !current.isEmpty()) ProjectsListAdd(current);
  const TStringList* list = ProjectsListStrings();
  FillReopenMenu(*FMI_File_Reopen, list ? list->ToQStringList() : QStringList(), true, current,
                 [this](int AIndex) { MI_File_ReopenClick(AIndex); });
  FReopenOffersItems = FMI_File_Reopen->isEnabled();
}

void TFormFront::FillLinguaMenu() {
  FillLanguageMenu(*FMI_Lingua, kqAppDirTrans, LanguageComposite().Core()->LanID_Primary(),
                   [this](const QString& AId) { MI_Lingua_Select_ChoiceClick(AId); });
}

void TFormFront::MI_Lingua_Select_ChoiceClick(const QString& ALanguageId) {
  Windows().LanguageCulture_ChooseNew(ALanguageId, false);
  FillLinguaMenu();
}

void TFormFront::ALI_File_NewProjectExecute() {
  if (ExitProject(false)) LoadProject(QString(), true);
}

void TFormFront::ALI_File_OpenProjectExecute() {
  const QString previous = Module().ProgramOptions().ProjectCurrentFilePath();
  if (!ExitProject(false)) return;
  const QString chosen = PickProjectFile(false);
  if (!chosen.isEmpty())
    LoadProject(chosen, false);
  else
    LoadProject(previous, previous.isEmpty());
}

void TFormFront::MI_File_ReopenClick(int AIndex) {
  const QString path = ProjectsListGet(AIndex);
  if (ExitProject(false)) LoadProject(path, false);
}

void TFormFront::ALI_File_SaveProjectExecute() {
  FFrameProgramSetupPlugins->StoreEditorData();
  Module().Project().SaveProjectAction();
  UpdateReopenProjects(true);
  OwnCaptionUpdate();
}

void TFormFront::ALI_File_SaveProjectAsExecute() {
  const QString chosen = PickProjectFile(true);
  if (chosen.isEmpty()) return;
  FFrameProgramSetupPlugins->StoreEditorData();
  Module().Project().SaveProjectAsAction(chosen);
  UpdateReopenProjects(true);
  OwnCaptionUpdate();
}

QString TFormFront::AskProjectSavePath() {
  return PickProjectFile(true);
}

QString TFormFront::PickProjectFile(bool ASave) {
  const QString type =
      FrontMainMixedText(*LanguageComposite().Core(), FrontMainText::DialogFileTypeProjectFilesSL);
  const QString filter = QStringLiteral("Tarvex %1 (*.%2)|*.%2").arg(type, kqProjectFileExt);
  return StoredPath(ASave
                        ? FilePickers().SaveFile(this, filter, kqProjectFileExt, kqAppDirProjects)
                        : FilePickers().OpenFile(this, filter, kqProjectFileExt, kqAppDirProjects));
}

// ---- Printing -------------------------------------------------------------------------------

void TFormFront::ALI_File_PrinterSetupExecute() {
  QPageSetupDialog dialog(&DefaultPrinter(), this);
  dialog.exec();
}

void TFormFront::ALI_File_PrintExecute() {
  QWidget* control = FLogicActiveControlRef;
  QPrintDialog dialog(&DefaultPrinter(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  if (auto* text = qobject_cast<QTextEdit*>(control))
    text->print(&DefaultPrinter());
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
    PrintStringList(plain->toPlainText().split(u'\n'), plain->font(), DefaultPrinter());
  else
    PageAction(&TFrameCommon::Frame_Print);
}

// ---- Batch ----------------------------------------------------------------------------------

bool TFormFront::IsBatchActive() const {
  return Module().BatchStatusHas(bsWrapperActive);
}

bool TFormFront::StartBatch() {
  if (IsBatchActive()) return false;
  FFrameProgramSetupPlugins->StoreEditorData();
  FpgMain->setCurrentWidget(findChild<QWidget*>(QStringLiteral("tsMainProgress")));
  OwnConfigActionsGUI(false);
  const bool started = Module().BatchControl().ALI_Project_StartBatchExecute();
  FFrameProgramSetupPlugins->SetupEditedPluginAfterBatch();
  OwnConfigActionsGUI(false);
  if (Module().BatchStatusHas(bsUserShutDownApp)) close();
  return started;
}

void TFormFront::InterruptBatch() {
  if (!IsBatchActive()) return;
  Module().BatchControl().InterruptBatch();
  OwnConfigActionsGUI(false);
}

void TFormFront::closeEvent(QCloseEvent* AEvent) {
  if (IsBatchActive()) {
    AEvent->ignore();
    const QString question =
        FrontMainMessageText(*LanguageComposite().Core(), FrontMainText::InterruptBatchExit);
    if (MessageDlgTranslated(question, mtConfirmation, mbOK | mbCancel, 0) != mrOk) return;
    Module().ChangeBatchStatus({bsUserShutDownApp}, {});
    InterruptBatch();
    return;
  }
  Module().ChangeBatchStatus({}, {bsUserShutDownApp});
  if (!ExitProject(false)) {
    AEvent->ignore();
    return;
  }
  if (isMinimized()) showNormal();
  FIdleTimer.stop();
  AEvent->accept();
}

// ---- Tools ----------------------------------------------------------------------------------

void TFormFront::ALI_Tools_OptionsExecute() {
  static_cast<TModuleSharedWindows&>(Windows()).CreateFormOptions();
}

void TFormFront::ALI_Tools_ReloadPluginsExecute() {
  if (!ExitProject(false)) return;
  FFrameProgramSetupPlugins->ReleasePlugins();
  Module().ReloadPlugins();
  FFrameProgramSetupPlugins->FillPluginChoices();
  LoadProject(QString(), true);
}

void TFormFront::OpenWebPage(const QString& APath) {
  OpenWithShell(TkqDataModuleGenericStruct::GetRootURL_Slashed() + APath);
}

// ---- Edit -----------------------------------------------------------------------------------

void TFormFront::EditAction(void (*AOperation)(QWidget*)) {
  QWidget* control = FLogicActiveControlRef;
  if (!control || !EditStateOf(control).IsEdit) return;
  AOperation(control);
  if (!isActiveWindow()) control->setFocus();
}

void TFormFront::ALI_View_Document_WordWrapExecute() {
  QWidget* control = FLogicActiveControlRef;
  if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
    const bool wrap = plain->lineWrapMode() == QPlainTextEdit::NoWrap;
    plain->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    plain->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  } else if (auto* text = qobject_cast<QTextEdit*>(control)) {
    const bool wrap = text->lineWrapMode() == QTextEdit::NoWrap;
    text->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    text->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  } else {
    return;
  }
  control->setFocus();
}

// ---- Search and replace -------------------------------------------------------------------

std::unique_ptr<TkqTextPort> TFormFront::SearchTarget() const {
  QWidget* control = FLogicActiveControlRef;
  return control && !IsGridCellEditor(control) ? TextPortFor(control) : nullptr;
}

// ---- Action states --------------------------------------------------------------------------

QWidget* TFormFront::ActiveEditControl() const {
  if (!isActiveWindow()) return nullptr;
  QWidget* focus = QApplication::focusWidget();
  return focus && isAncestorOf(focus) ? focus : nullptr;
}

void TFormFront::UpdateCaretPanel(QWidget* AControl) {
  QString text;
  if (auto* plain = qobject_cast<QPlainTextEdit*>(AControl)) {
    const QPoint caret = GetCaretLineCol(true, *plain);
    text = QStringLiteral(" %1 : %2 ").arg(caret.x()).arg(caret.y());
  }
  if (text == FCaretText) return;
  FCaretText = text;
  FstbInfo->SetPanelWidth(0, text.isEmpty() ? -1 : kCaretPanelWidth);
  FstbInfo->SetPanelText(0, text);
}

void TFormFront::OwnConfigActionsGUI(bool AFromOnIdle) {
  if (FConfigActionsRunning) return;
  FConfigActionsRunning = true;
  QWidget* control = ActiveEditControl();
  if (control || isActiveWindow()) FLogicActiveControlRef = control;
  if (TFrameCommon* page = SelectedFrame()) page->ConfigActions();
  const TkqEditState edit = EditStateOf(control);
  if (AFromOnIdle) UpdateCaretPanel(edit.IsMemo ? control : nullptr);

  const auto set = [this](const char* AName, bool AEnabled) {
    if (QAction* action = findChild<QAction*>(QString::fromLatin1(AName)))
      action->setEnabled(AEnabled);
  };
  for (const QList<QAction*>* list :
       {&FActionListFile, &FActionListEdit, &FActionListProject, &FActionListTools})
    for (QAction* action : *list) action->setEnabled(false);
  for (const char* name :
       {"ALI_File_NewProject", "ALI_File_OpenProject", "ALI_File_SaveProject",
        "ALI_File_SaveProjectAs", "ALI_File_PrinterSetup", "ALI_File_Exit", "ALI_Tools_Options"})
    set(name, true);

  const TBatchStatusSet status = Module().BatchStatus();
  const bool batchActive = status.Contains(bsWrapperActive);
  const bool onModules = FpgMain->currentWidget() == FpgMain->widget(2);
  if (!batchActive) {
    set("ALI_Tools_ReloadPlugins", true);
    if (TFrameCommon* page = SelectedFrame()) {
      set("ALI_File_Print", page->Can_Frame_Print() || edit.IsMemo);
      set("ALI_Tools_Services_InsertFilePath", page->Can_ServiceRequest_InsertFilePath());
      set("ALI_Tools_Services_OpenTextEditor", page->Can_ServiceRequest_OpenTextEditor());
      set("ALI_File_ImportData", page->CanImport());
      set("ALI_File_ExportData", page->CanExport());
    }
    if (edit.IsEdit) {
      const bool searchable = edit.HasText && !IsGridCellEditor(control);
      for (const char* name :
           {"ALI_Edit_SelectAll", "ALI_Edit_Search_FindOpen", "ALI_Edit_Search_FindNext"})
        set(name, searchable);
      set("ALI_Edit_Copy", edit.HasSel);
      if (!edit.ReadOnly) {
        set("ALI_Edit_Search_ReplaceOpen", searchable);
        set("ALI_Edit_Cut", edit.HasSel);
        set("ALI_Edit_Delete", edit.HasSel);
        set("ALI_Edit_Paste", !QApplication::clipboard()->text().isEmpty());
        set("ALI_Edit_Undo", edit.CanUndo);
      }
    }
    const bool logsViewer = FpgMain->currentIndex() == 4 && control &&
                            control->objectName() == QStringLiteral("memLogs");
    if (edit.IsMemo && (!edit.ReadOnly || logsViewer)) {
      set("ALI_Edit_Document_WordWrap", true);
      findChild<QAction*>(QStringLiteral("ALI_Edit_Document_WordWrap"))->setChecked(edit.Wraps);
    }
  }
  const QList<bool> tableStates = FFrameProgramSetupPlugins->ActionStates();
  for (int i = 0; i < FActionListTable.size(); ++i)
    FActionListTable[i]->setEnabled(!batchActive && onModules && tableStates.value(i));
  set("ALI_Project_StartBatch", !batchActive);
  set("ALI_Project_InterruptBatch", batchActive && !status.Contains(bsIsInterrupted));
  FbtnScanStart->setEnabled(!batchActive);
  FbtnScanStop->setEnabled(batchActive && !status.Contains(bsIsInterrupted));
  FMI_File_Reopen->setEnabled(!batchActive && FReopenOffersItems);
  FMI_File_Reopen->menuAction()->setEnabled(!batchActive && FReopenOffersItems);
  if (status.Contains(bsIsInterrupted) != (QApplication::overrideCursor() != nullptr)) {
    if (status.Contains(bsIsInterrupted))
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  }
  FConfigActionsRunning = false;
}

// ---- Caption and texts ----------------------------------------------------------------------

void TFormFront::OwnCaptionUpdate() {
  const QString path = FpgMain ? Module().ProgramOptions().ProjectCurrentFilePath() : QString();
  setWindowTitle(GenericCaption() + QStringLiteral(" - ") +
                 (path.isEmpty() ? QStringLiteral("new project") : QFileInfo(path).fileName()));
}

void TFormFront::UpdateVisuals() {
  TkqFormFrontBase::UpdateVisuals();
  OwnCaptionUpdate();
}

void TFormFront::LanguageCulture_SetNativeOnce_GUI() {
  TkqlgLanguageCompositeAll& language = LanguageComposite();
  language.Actions()->Save_Trans_ActionList(kqlgTransIDProgram, kSection, AllActionLists());
  language.Menus()->Save_Trans_Menu(kqlgTransIDProgram, kSection, menuBar(), false);
}

void TFormFront::LanguageCulture_LoadCurrent_GUI() {
  TkqlgLanguageCompositeAll& language = LanguageComposite();
  language.Actions()->Load_Trans_ActionList(kqlgTransIDProgram, kSection, AllActionLists());
  language.Menus()->Load_Trans_Menu(kqlgTransIDProgram, kSection, menuBar(), false);
}
