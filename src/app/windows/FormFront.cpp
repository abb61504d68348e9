// TFormFront: building the window, its actions and menus, the project operations, the batch
// control's window half and the actions' states.

#include "app/windows/FormFront.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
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
#include "controls/StyleIcons.h"
#include "controls/TextPorts.h"
#include "foundation/AppGlobals.h"
#include "foundation/DesktopServices.h"
#include "framework/windows/ExternalBrowser.h"
#include "framework/windows/FilePickers.h"
#include "framework/windows/LanguageAssistantActions.h"
#include "framework/windows/LanguageAssistantControls.h"
#include "framework/windows/LanguageAssistantMenus.h"
#include "framework/windows/LanguageCompositeAll.h"
#include "localization/LanguageController.h"
#include "localization/MessageDialogs.h"

namespace {

// The section under which this window's action, menu and control texts are saved and loaded,
// always together with kqlgTransIDProgram.
const QString kSection = QStringLiteral("__FrontMain");
// The FIdleTimer interval. Each timeout calls OwnConfigActionsGUI(true), so action states and the
// caret panel are refreshed even when no focus event arrives.
constexpr int kIdleMilliSecs = 150;
// Status panel 0 takes this width while it shows a caret position. When it shows nothing, its
// width goes back to -1.
constexpr int kCaretPanelWidth = 80;

// The web pages the Help actions open, below the maker's web site.
const QString kWebPageSDK = QStringLiteral("products/tarvex/developer-sdk.php");
// These are relative paths that OpenWebPage appends to the slashed root address, so they carry no
// leading slash.
const QString kWebPageShare = QStringLiteral("share-tarvex");
const QString kWebPageForums = QStringLiteral("forums/");

// An empty path, as a cancelled picker returns, stays empty so callers can test isEmpty. Any other
// path is made absolute against the current directory.
QString StoredPath(const QString& APath) {
  return APath.isEmpty() ? QString() : QFileInfo(APath).absoluteFilePath();
}

// A grid's cell editor: find and replace leave it alone.
bool IsGridCellEditor(const QWidget* AControl) {
  // Walks from the control up through its parents. Any item view on the way makes it count, so an
  // editor inside a table's delegate is a cell editor. A null control gives false.
  for (const QWidget* w = AControl; w; w = w->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(w)) return true;
  return false;
}

// Whether AWidget is AWindow's menu bar or one of the menus opened from it or from a control of
// AWindow's: a menu is a window of its own, its parent what opened it.
bool IsMenuOf(const QWidget* AWidget, const QWidget& AWindow) {
  // Only a menu bar or a menu can qualify, so any other widget, including null, is rejected here.
  if (!qobject_cast<const QMenuBar*>(AWidget) && !qobject_cast<const QMenu*>(AWidget)) return false;
  const QWidget* opener = AWidget;
  while (qobject_cast<const QMenu*>(opener)) opener = opener->parentWidget();
  // A menu bar is its own opener. For a menu, the chain of menus is climbed to the first non-menu
  // parent. For example, a submenu of File leads to the File menu, then to this window's menu bar.
  // A menu with no parent ends at null and gives false.
  return opener && (opener == &AWindow || AWindow.isAncestorOf(opener));
}

}  // namespace

// Describes one action. A null Hint means the Caption is used as the hint, and SP_CustomBase means
// no icon.
struct TFormFront::TActionSpec {
  const char* Name;
  const char* Caption;
  const char* Hint = nullptr;
  QKeySequence Shortcut = {};
  QStyle::StandardPixmap Icon = QStyle::SP_CustomBase;
};

TFormFront::TFormFront() = default;

// Stops the idle timer and clears every callback FormCreate set, so the module and the project
// cannot call into a window being destroyed. It also removes the application-wide event filter.
TFormFront::~TFormFront() {
  FIdleTimer.stop();
  Module().OnProjectLoaded = nullptr;
  Module().SetFrontProjectCommands(nullptr);
  Module().Project().OnAskProjectPath = nullptr;
  Module().Project().OnBeforeSave = nullptr;
  qApp->removeEventFilter(this);
}

// The shared data module, cast without a check. It must really be a TModuleShared.
TModuleShared& TFormFront::Module() const {
  return static_cast<TModuleShared&>(DataModule());
}

// ---- Building -------------------------------------------------------------------------------

void TFormFront::BuildForm() {
  setObjectName(QStringLiteral("FormFront"));
  resize(826, 544);
  setMinimumSize(320, 330);
  // Actions come first because the menus, the tool bars, the batch buttons and BuildPages all look
  // them up through Action or HelpAction.
  BuildActions();
  BuildMenus();
  BuildToolBars();

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 0);
  layout->addWidget(BuildBatchButtons());
  // OwnCaptionUpdate and UpdateModifiedMark test FpgMain for null, so calling them before this
  // line is harmless.
  FpgMain = new QTabWidget(central);
  FpgMain->setObjectName(QStringLiteral("pgMain"));
  layout->addWidget(FpgMain, 1);
  setCentralWidget(central);
  BuildPages();

  // Panel 0 is the caret panel that UpdateCaretPanel fills. Its text is centred.
  FstbInfo = AddStatusBar(QStringLiteral("stbInfo"), {-1, 100}, 1, 0);
  FstbInfo->Panel(0)->setAlignment(Qt::AlignCenter);

  // The target is asked for anew on each search through SearchTarget, so find and replace follow
  // whichever control was last active.
  FSearchReplace = new TkqSearchReplace(*this, [this] { return SearchTarget(); });
}

// The caption is read as UTF-8 and the name as Latin-1. Adding the action to the window as well as
// to its list keeps its shortcut working even where it is in no visible menu. The list is what
// translation saves and loads.
QAction* TFormFront::MakeAction(QList<QAction*>& AList, const TActionSpec& ASpec) {
  auto* action = new QAction(QString::fromUtf8(ASpec.Caption), this);
  action->setObjectName(QString::fromLatin1(ASpec.Name));
  const QString hint = QString::fromUtf8(ASpec.Hint ? ASpec.Hint : ASpec.Caption);
  action->setToolTip(hint);
  action->setStatusTip(hint);
  action->setShortcut(ASpec.Shortcut);
  if (ASpec.Icon != QStyle::SP_CustomBase) action->setIcon(StyleStandardIcon(*style(), ASpec.Icon));
  AList.append(action);
  addAction(action);
  return action;
}

QAction* TFormFront::AddAction(QList<QAction*>& AList, TFrontAction ASlot,
                               const TActionSpec& ASpec) {
  // Stores the action in the FActions slot given by its enum value. ApplyActionStates walks
  // FActions by index and skips any slot left null.
  return FActions[std::size_t(ASlot)] = MakeAction(AList, ASpec);
}

QAction* TFormFront::AddHelpAction(THelp ASlot, const TActionSpec& ASpec) {
  // Help actions have their own array indexed by THelp and always go into FActionListHelp.
  return FHelpActions[std::size_t(ASlot)] = MakeAction(FActionListHelp, ASpec);
}

void TFormFront::BuildActions() {
  using K = QKeySequence;
  using A = TFrontAction;
  // Connects triggered to either a member function or a lambda, with this as the context. The
  // connection ends when the window is destroyed.
  const auto on = [this](QAction* AAction, auto ASlot) {
    connect(AAction, &QAction::triggered, this, ASlot);
  };
  // Each entry creates the action, files it in its list and slot, and connects it in one
  // statement.
  on(AddAction(FActionListFile, A::FileNewProject,
               {"ALI_File_NewProject", "New Project", nullptr, K::New, QStyle::SP_FileIcon}),
     &TFormFront::ALI_File_NewProjectExecute);
  on(AddAction(
         FActionListFile, A::FileOpenProject,
         {"ALI_File_OpenProject", "Open Project..", nullptr, K::Open, QStyle::SP_DialogOpenButton}),
     &TFormFront::ALI_File_OpenProjectExecute);
  on(AddAction(
         FActionListFile, A::FileSaveProject,
         {"ALI_File_SaveProject", "Save Project", nullptr, K::Save, QStyle::SP_DialogSaveButton}),
     &TFormFront::ALI_File_SaveProjectExecute);
  on(AddAction(FActionListFile, A::FileSaveProjectAs,
               {"ALI_File_SaveProjectAs", "Save Project As.."}),
     &TFormFront::ALI_File_SaveProjectAsExecute);
  on(AddAction(FActionListFile, A::FilePrinterSetup, {"ALI_File_PrinterSetup", "Printer Setup..."}),
     &TFormFront::ALI_File_PrinterSetupExecute);
  on(AddAction(FActionListFile, A::FilePrint,
               {"ALI_File_Print",
                "Print...",
                "Print content in active frame",
                {},
                QStyle::SP_FileDialogDetailedView}),
     &TFormFront::ALI_File_PrintExecute);
  // Import and Export act on the selected page's frame through PageAction. With no hosted page
  // selected, they do nothing.
  on(AddAction(FActionListFile, A::FileImportData,
               {"ALI_File_ImportData",
                "Import",
                "Import data into selected control",
                {},
                QStyle::SP_ArrowDown}),
     [this] { PageAction(&TFrameCommon::DoImport); });
  on(AddAction(FActionListFile, A::FileExportData,
               {"ALI_File_ExportData",
                "Export",
                "Export data from selected control",
                {},
                QStyle::SP_ArrowUp}),
     [this] { PageAction(&TFrameCommon::DoExport); });
  // Exit just closes the window, so closeEvent's batch question and unsaved-work checks apply to
  // it as they do to the title-bar button.
  on(AddAction(FActionListFile, A::FileExit, {"ALI_File_Exit", "Exit"}), &QWidget::close);

  // Each edit action runs a plain function on the active control through EditAction, which checks
  // the control first.
  const auto edit = [&](A ASlot, const TActionSpec& ASpec, void (*AOperation)(QWidget*)) {
    on(AddAction(FActionListEdit, ASlot, ASpec), [this, AOperation] { EditAction(AOperation); });
  };
  edit(A::EditCut, {"ALI_Edit_Cut", "Cut", "Cut selected text", K::Cut}, EditActionCut);
  edit(A::EditCopy, {"ALI_Edit_Copy", "Copy", "Copy selected text", K::Copy}, EditActionCopy);
  edit(A::EditPaste, {"ALI_Edit_Paste", "Paste", "Paste text from clipboard", K::Paste},
       EditActionPaste);
  edit(A::EditDelete,
       {"ALI_Edit_Delete", "Delete", "Delete selected text", K(Qt::CTRL | Qt::Key_Delete)},
       EditActionDelete);
  edit(A::EditSelectAll,
       {"ALI_Edit_SelectAll", "Select All", "Select all text in active control", K::SelectAll},
       EditActionSelectAll);
  edit(A::EditUndo, {"ALI_Edit_Undo", "Undo", "Undo last change", K::Undo}, EditActionUndo);
  on(AddAction(FActionListEdit, A::EditFindOpen,
               {"ALI_Edit_Search_FindOpen", "Search...", "Find text", K::Find}),
     [this] { FSearchReplace->FindOpen(); });
  on(AddAction(FActionListEdit, A::EditFindNext,
               {"ALI_Edit_Search_FindNext", "Find Next", nullptr, K(Qt::Key_F3)}),
     [this] { FSearchReplace->FindNext(); });
  on(AddAction(
         FActionListEdit, A::EditReplaceOpen,
         {"ALI_Edit_Search_ReplaceOpen", "Replace...", "Replace text", K(Qt::CTRL | Qt::Key_R)}),
     [this] { FSearchReplace->ReplaceOpen(); });
  // Word wrap is checkable. ApplyActionStates sets its check from WordWrapChecked, so the check
  // follows the active control rather than the last click.
  QAction* wrap = AddAction(FActionListEdit, A::EditWordWrap,
                            {"ALI_Edit_Document_WordWrap", "Toggle Word Wrap"});
  wrap->setCheckable(true);
  on(wrap, &TFormFront::ALI_View_Document_WordWrapExecute);

  // The table actions get no triggered connection here. BuildPages connects them, once the plugins
  // page exists, to that page's own actions.
  AddAction(FActionListTable, A::TableAddRow,
            {"ALI_Table_AddRow", "Add New", "Add item", K(Qt::CTRL | Qt::ALT | Qt::Key_R),
             QStyle::SP_FileDialogNewFolder});
  AddAction(FActionListTable, A::TableInsertRow,
            {"ALI_Table_InsertRow", "Insert New", "Insert item", K(Qt::CTRL | Qt::ALT | Qt::Key_I),
             QStyle::SP_FileDialogStart});
  AddAction(FActionListTable, A::TableDeleteRow,
            {"ALI_Table_DeleteRow", "Delete Selected", "Delete item",
             K(Qt::CTRL | Qt::ALT | Qt::Key_E), QStyle::SP_TrashIcon});
  AddAction(FActionListTable, A::TableSwapRowUp,
            {"ALI_Table_SwapRowUp", "Swap Selected Up", "Swap selected item with above",
             K(Qt::CTRL | Qt::ALT | Qt::Key_U), QStyle::SP_ArrowUp});
  AddAction(FActionListTable, A::TableSwapRowDown,
            {"ALI_Table_SwapRowDown", "Swap Selected Down", "Swap selected item with underneath",
             K(Qt::CTRL | Qt::ALT | Qt::Key_D), QStyle::SP_ArrowDown});

  // Start passes AUserStarted as true, so the text boxes are verified as well.
  on(AddAction(FActionListProject, A::ProjectStartBatch,
               {"ALI_Project_StartBatch", "Start",
                "Start batch - you will be unable to start new projects while it is processing",
                K(Qt::Key_F5), QStyle::SP_MediaPlay}),
     &TFormFront::ALI_Project_StartBatchExecute);
  on(AddAction(FActionListProject, A::ProjectInterruptBatch,
               {"ALI_Project_InterruptBatch", "Stop",
                "Stop further spawning of new threads and wait for the rest to stop", K(Qt::Key_F8),
                QStyle::SP_MediaStop}),
     &TFormFront::InterruptBatch);

  on(AddAction(FActionListTools, A::ToolsOptions, {"ALI_Tools_Options", "Options"}),
     &TFormFront::ALI_Tools_OptionsExecute);
  on(AddAction(
         FActionListTools, A::ToolsOpenTextEditor,
         {"ALI_Tools_Services_OpenTextEditor", "Open Text Editor", "Open a multiline text editor"}),
     [this] { PageAction(&TFrameCommon::ServiceRequest_OpenTextEditor); });
  on(AddAction(FActionListTools, A::ToolsInsertFilePath,
               {"ALI_Tools_Services_InsertFilePath", "Insert File Path",
                "Select a file path and insert it into text field"}),
     [this] { PageAction(&TFrameCommon::ServiceRequest_InsertFilePath); });
  on(AddAction(FActionListTools, A::ToolsReloadPlugins,
               {"ALI_Tools_ReloadPlugins", "Reload Plugins"}),
     &TFormFront::ALI_Tools_ReloadPluginsExecute);

  // Readme stays hidden but still sits in the help list and menu, so its texts are still
  // translated. It opens readme.txt from the program's folder through the shell.
  QAction* readme =
      AddHelpAction(THelp::Readme, {"ALI_Help_Readme", "Readme...", "View the readme file"});
  readme->setVisible(false);
  on(readme, [] { OpenWithShell(kqAppPath + QStringLiteral("readme.txt")); });
  on(AddHelpAction(THelp::Help, {"ALI_Help_Help", "Help...", "View the online help", K(Qt::Key_F1),
                                 QStyle::SP_DialogHelpButton}),
     [this] { Windows().CreateFormCheckHelp_AfterAppRun(); });
  on(AddHelpAction(THelp::TipsTricks, {"ALI_Help_TipsTricks", "Tips...", "View tips"}),
     [this] { Windows().CreateFormTipOfDay_AfterAppRun(); });
  on(AddHelpAction(THelp::CheckUpdates,
                   {"ALI_Help_CheckUpdates", "Updates...", "Check for updates"}),
     [this] { Windows().CreateFormCheckUpdates_AfterAppRun(); });
  on(AddHelpAction(THelp::SDK, {"ALI_Help_SDK", "Developer SDK"}),
     [this] { OpenWebPage(kWebPageSDK); });
  on(AddHelpAction(THelp::SendFeedback, {"ALI_Help_SendFeedback", "Send feedback"}),
     [] { OpenExternalAddress(TkqDataModuleGenericStruct::GetFeedbackURL()); });
  on(AddHelpAction(
         THelp::VisitWebsite,
         {"ALI_Help_VisitWebsite", "Visit website", nullptr, {}, QStyle::SP_DriveNetIcon}),
     [this] { OpenWebPage(QString()); });
  on(AddHelpAction(THelp::VisitSocial,
                   {"ALI_Help_VisitSocial",
                    "Like and share",
                    "Like and share Tarvex on social websites such as Facebook, Google+ and "
                    "Twitter",
                    {},
                    QStyle::SP_DialogYesButton}),
     [this] { OpenWebPage(kWebPageShare); });
  on(AddHelpAction(THelp::VisitForums, {"ALI_Help_VisitForums", "Support forums"}),
     [this] { OpenWebPage(kWebPageForums); });
  on(AddHelpAction(THelp::About, {"ALI_Help_About", "About..."}),
     [this] { Windows().CreateFormAbout_AfterAppRun(); });
}

// Every action MakeAction creates is in exactly one of these six lists, so this covers all of them
// for translation.
QList<QAction*> TFormFront::AllActionLists() const {
  return FActionListFile + FActionListEdit + FActionListTable + FActionListProject +
         FActionListTools + FActionListHelp;
}

namespace {

// Adds AActions to AWidget (a menu or a tool bar) in order; nullptr stands for a separator.
template <typename Widget>
void AddActions(Widget* AWidget, std::initializer_list<QAction*> AActions) {
  // Adds the entries in order, with each nullptr becoming a separator.
  for (QAction* action : AActions)
    if (action)
      AWidget->addAction(action);
    else
      AWidget->addSeparator();
}

}  // namespace

void TFormFront::BuildMenus() {
  using A = TFrontAction;
  // Gives the same name to the menu and to its menu action in the menu bar.
  const auto menu = [this](const char* AName, const char* ACaption) {
    QMenu* result = menuBar()->addMenu(QString::fromUtf8(ACaption));
    result->setObjectName(QString::fromLatin1(AName));
    result->menuAction()->setObjectName(QString::fromLatin1(AName));
    return result;
  };

  QMenu* file = menu("MI_File", "&File");
  AddActions(file, {Action(A::FileNewProject), Action(A::FileOpenProject)});
  // The Reopen submenu is filled by UpdateReopenProjects. Its enabled state comes from the
  // FileReopen state in ApplyActionStates.
  FMI_File_Reopen = file->addMenu(QStringLiteral("Reopen"));
  FMI_File_Reopen->setObjectName(QStringLiteral("MI_File_Reopen"));
  FMI_File_Reopen->menuAction()->setObjectName(QStringLiteral("MI_File_Reopen"));
  AddActions(file,
             {nullptr, Action(A::FileSaveProject), Action(A::FileSaveProjectAs), nullptr,
              Action(A::FilePrinterSetup), Action(A::FilePrint), nullptr, Action(A::FileImportData),
              Action(A::FileExportData), nullptr, Action(A::FileExit)});
  AddActions(
      menu("MI_Edit", "&Edit"),
      {Action(A::EditCut), Action(A::EditCopy), Action(A::EditPaste), Action(A::EditDelete),
       Action(A::EditSelectAll), nullptr, Action(A::EditUndo), nullptr, Action(A::EditFindOpen),
       Action(A::EditReplaceOpen), Action(A::EditFindNext), nullptr, Action(A::EditWordWrap)});
  AddActions(menu("MI_Table", "&Table"),
             {Action(A::TableAddRow), Action(A::TableInsertRow), Action(A::TableDeleteRow), nullptr,
              Action(A::TableSwapRowUp), Action(A::TableSwapRowDown)});
  AddActions(menu("MI_Tools", "T&ools"),
             {Action(A::ToolsOptions), nullptr, Action(A::ToolsOpenTextEditor),
              Action(A::ToolsInsertFilePath), nullptr, Action(A::ToolsReloadPlugins)});
  // The Lingua menu is left empty here. FillLinguaMenu fills it in FormCreate and again each time
  // it is about to show.
  FMI_Lingua = menu("MI_Lingua", "&Lingua");
  AddActions(
      menu("MI_Help", "&Help"),
      {HelpAction(THelp::Readme), HelpAction(THelp::Help), HelpAction(THelp::TipsTricks),
       HelpAction(THelp::CheckUpdates), nullptr, HelpAction(THelp::SDK), nullptr,
       HelpAction(THelp::SendFeedback), HelpAction(THelp::VisitWebsite),
       HelpAction(THelp::VisitSocial), HelpAction(THelp::VisitForums), HelpAction(THelp::About)});
  // A menu takes the focus when its items are moved through by keys, and Qt hands it the focus
  // again as soon as it next opens, with the mouse too: each opens as the first time did, the
  // focus left where it is until its items are moved through by keys.
  for (QMenu* each : menuBar()->findChildren<QMenu*>())
    connect(each, &QMenu::aboutToShow, each, [each] { each->clearFocus(); });
}

void TFormFront::BuildToolBars() {
  using A = TFrontAction;
  const auto bar = [this](const char* AName, const char* ACaption,
                          std::initializer_list<QAction*> AActions) {
    QToolBar* toolBar = addToolBar(QString::fromUtf8(ACaption));
    toolBar->setObjectName(QString::fromLatin1(AName));
    // All tool bars use 16 by 16 icons.
    toolBar->setIconSize(QSize(16, 16));
    AddActions(toolBar, AActions);
  };
  bar("tbFile", "File",
      {Action(A::FileNewProject), Action(A::FileOpenProject), Action(A::FileSaveProject), nullptr,
       Action(A::FilePrint), nullptr, Action(A::FileImportData), Action(A::FileExportData)});
  bar("tbEdit", "Edit",
      {Action(A::EditCut), Action(A::EditCopy), Action(A::EditPaste), nullptr, Action(A::EditUndo),
       nullptr, Action(A::EditFindOpen), Action(A::EditReplaceOpen)});
  // The break starts a second tool bar row: File and Edit sit in the first, and Table, Tools and
  // Help in the second.
  addToolBarBreak();
  bar("tbTable", "Table",
      {Action(A::TableAddRow), Action(A::TableInsertRow), Action(A::TableDeleteRow), nullptr,
       Action(A::TableSwapRowUp), Action(A::TableSwapRowDown)});
  bar("tbTools", "Tools", {Action(A::ToolsInsertFilePath), Action(A::ToolsOpenTextEditor)});
  bar("tbHelp", "Help",
      {HelpAction(THelp::Help), nullptr, HelpAction(THelp::VisitWebsite),
       HelpAction(THelp::VisitSocial)});
}

// The buttons mirror two actions. Clicks trigger the action, but enabled state is not taken from
// it, which is why ApplyActionStates sets it on the buttons directly.
QWidget* TFormFront::BuildBatchButtons() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pnlBatchButtons"));
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  const auto button = [panel, layout](const char* AName, QAction* AAction) {
    auto* result = new QPushButton(AAction->icon(), QString(), panel);
    result->setObjectName(QString::fromLatin1(AName));
    // The button shows its action's texts, translated ones too.
    const auto follow = [result, AAction] {
      result->setText(AAction->text());
      result->setToolTip(AAction->toolTip());
      result->setStatusTip(AAction->statusTip());
    };
    follow();
    // Texts are copied again on every change of the action, so a translation loaded later reaches
    // the buttons too.
    connect(AAction, &QAction::changed, result, follow);
    connect(result, &QPushButton::clicked, AAction, &QAction::trigger);
    layout->addWidget(result);
    return result;
  };
  FbtnScanStart = button("btnScanStart", Action(TFrontAction::ProjectStartBatch));
  // Start is made the panel's default button.
  FbtnScanStart->setDefault(true);
  FbtnScanStop = button("btnScanStop", Action(TFrontAction::ProjectInterruptBatch));
  layout->addStretch();
  return panel;
}

QScrollArea* TFormFront::AddPageTab(const QString& AName, const QString& ACaption) {
  auto* scroll = new QScrollArea(FpgMain);
  scroll->setObjectName(AName);
  scroll->setFrameShape(QFrame::NoFrame);
  // The page fills the box; in a window smaller than the page the box's scroll bars reach the
  // rest (the box follows the focus, so the way back must be in sight).
  scroll->setWidgetResizable(true);
  // The page's controls take the focus, never the box around them (a click on a control that
  // takes none would leave it there, out of every page's reach).
  scroll->setFocusPolicy(Qt::NoFocus);
  FpgMain->addTab(scroll, ACaption);
  return scroll;
}

// Tabs are added in display order, but frames are hosted in a different one. The hosting order is
// the order of FPageTabs, which SelectedTab searches and translation loading walks.
void TFormFront::BuildPages() {
  FtsMainProjectInfo =
      AddPageTab(QStringLiteral("tsMainProjectInfo"), QStringLiteral("Project info"));
  FtsMainProjetSettings =
      AddPageTab(QStringLiteral("tsMainProjetSettings"), QStringLiteral("Project settings"));
  FtsMainProjectModules =
      AddPageTab(QStringLiteral("tsMainProjectModules"), QStringLiteral("Project modules"));
  FtsMainProgress = AddPageTab(QStringLiteral("tsMainProgress"), QStringLiteral("Batch progress"));
  FtsMainLogs = AddPageTab(QStringLiteral("tsMainLogs"), QStringLiteral("Batch logs"));
  // Each frame gets only what it uses: the module, the logs folder or the program options.
  FFrameBatchSetupRoot = new TFrameBatchSetupRoot(Module());
  HostPage(FtsMainProgress, TFrontPage::Progress, FFrameBatchSetupRoot);
  FFrameLogsRoot = new TFrameLogsRoot(kqAppDirLogs);
  HostPage(FtsMainLogs, TFrontPage::Logs, FFrameLogsRoot);
  FFrameProgramSetupRoot = new TFrameProjectSetupRoot(Module().ProgramOptions());
  HostPage(FtsMainProjectInfo, TFrontPage::ProjectInfo, FFrameProgramSetupRoot);
  FFrameProgramSetupGeneral = new TFrameProgramSetupGeneral(Module());
  HostPage(FtsMainProjetSettings, TFrontPage::ProjectSettings, FFrameProgramSetupGeneral);
  FFrameProgramSetupPlugins = new TFrameProgramSetupPlugins(Module());
  HostPage(FtsMainProjectModules, TFrontPage::ProjectModules, FFrameProgramSetupPlugins);
  // FShownTab records the last page change that was accepted, so the handler below can switch back
  // to it.
  FShownTab = FpgMain->currentWidget();
  // Page changes wait while a batch runs, however they are asked for (mouse, keyboard); a page
  // shown again shows the project as it is now.
  connect(FpgMain, &QTabWidget::currentChanged, this, [this] {
    // While a batch runs, any other page is refused and the shown one restored. The blocker keeps
    // that switch back from re-entering this handler.
    if (IsBatchActive() && FpgMain->currentWidget() != FShownTab) {
      const QSignalBlocker blocker(FpgMain);
      FpgMain->setCurrentWidget(FShownTab);
      return;
    }
    FShownTab = FpgMain->currentWidget();
    // The newly shown page is asked to show itself soon, and the window's actions are then
    // refreshed for it.
    if (TFrameCommon* page = SelectedFrame()) page->SoonShowFrame();
    OwnConfigActionsGUI(false);
  });

  using A = TFrontAction;
  // Pairs each window table action with the plugins page's own action that it forwards to.
  const std::pair<A, QAction*> pageActions[] = {
      {A::TableAddRow, FFrameProgramSetupPlugins->ALI_AddItem()},
      {A::TableInsertRow, FFrameProgramSetupPlugins->ALI_InsertItem()},
      {A::TableDeleteRow, FFrameProgramSetupPlugins->ALI_DeleteItem()},
      {A::TableSwapRowUp, FFrameProgramSetupPlugins->ALI_SwapItemUp()},
      {A::TableSwapRowDown, FFrameProgramSetupPlugins->ALI_SwapItemDown()}};
  for (const auto& [table, page] : pageActions)
    connect(Action(table), &QAction::triggered, this,
            [this, action = page] { TableAction(action); });
  // The window's table actions are handed to the plugins page as well.
  FFrameProgramSetupPlugins->SetPopupAddActions(FActionListTable);
}

// Records the tab, its kind and its frame first, then gives the tab a fresh panel for FrameStartUp
// to fill. Any Changed signal from the frame marks the project changed and updates the title's
// mark.
void TFormFront::HostPage(QScrollArea* ATab, TFrontPage AKind, TFrameCommon* APage) {
  FPageTabs.append({ATab, AKind, APage});
  auto* panel = new QWidget;
  ATab->setWidget(panel);
  FrameStartUp(*APage, *panel);
  connect(APage, &TFrameCommon::Changed, this, [this] {
    Module().Project().SetHasProjectChanged(true);
    UpdateModifiedMark();
  });
}

// Searches FPageTabs for the current tab, giving nullptr when the tab hosts no frame.
const TFormFront::TPageTab* TFormFront::SelectedTab() const {
  for (const TPageTab& tab : FPageTabs)
    if (tab.Tab == FpgMain->currentWidget()) return &tab;
  return nullptr;
}

TFrontPage TFormFront::SelectedPage() const {
  const TPageTab* tab = SelectedTab();
  return tab ? tab->Kind : TFrontPage::None;
}

TFrameCommon* TFormFront::SelectedFrame() const {
  const TPageTab* tab = SelectedTab();
  return tab ? tab->Page : nullptr;
}

// The operation's result is ignored, so frame operations with any return type can be used.
template <typename Result>
void TFormFront::PageAction(Result (TFrameCommon::*AOperation)()) {
  if (TFrameCommon* page = SelectedFrame()) (page->*AOperation)();
}

// Forwards only while the modules page is on show. A disabled QAction ignores trigger, and the
// page's ConfigActions runs first so its actions stand as they are now.
void TFormFront::TableAction(QAction* APageAction) {
  if (SelectedPage() == TFrontPage::ProjectModules) {
    FFrameProgramSetupPlugins->ConfigActions();
    APageAction->trigger();
  }
  // Window states are refreshed whether or not anything was forwarded.
  OwnConfigActionsGUI(false);
}

void TFormFront::FormCreate() {
  // Each idle tick refreshes the states with AFromOnIdle true, which also updates the caret panel.
  connect(&FIdleTimer, &QTimer::timeout, this, [this] { OwnConfigActionsGUI(true); });
  FIdleTimer.start(kIdleMilliSecs);
  // An application-wide filter sees focus changes in every widget, including menus and other
  // windows.
  qApp->installEventFilter(this);
  // Opening on the project info page also sets FShownTab through the currentChanged handler.
  FpgMain->setCurrentWidget(FtsMainProjectInfo);
  // A save that needs a path asks through the same picker as Save As. The destructor clears this
  // callback.
  Module().Project().OnAskProjectPath = [this] { return AskProjectSavePath(); };
  // A save takes the open editor's data as it is then, after any question or picker before it.
  Module().Project().OnBeforeSave = [this] { FFrameProgramSetupPlugins->StoreEditorData(); };
  Module().OnProjectLoaded = [this] { ShowProject(); };
  // Registers this window with the module. The destructor passes nullptr again.
  Module().SetFrontProjectCommands(this);
  FillLinguaMenu();
  // A translation made meanwhile (the about box's New) is offered as soon as the menu opens.
  connect(FMI_Lingua, &QMenu::aboutToShow, this, &TFormFront::FillLinguaMenu);
  // The project already loaded is shown once here, and later ones through OnProjectLoaded.
  ShowProject();
  OwnConfigActionsGUI(false);
}

// On any focus gain or loss anywhere, the menu bar selection is told and the action states are
// refreshed. The event always goes on to the base class and is never swallowed.
bool TFormFront::eventFilter(QObject* AWatched, QEvent* AEvent) {
  const QEvent::Type type = AEvent->type();
  if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
    FMenuBarSelection.FocusEvent(AWatched, *static_cast<const QFocusEvent*>(AEvent));
    OwnConfigActionsGUI(false);
  }
  return TkqFormFrontBase::eventFilter(AWatched, AEvent);
}

// ---- Project --------------------------------------------------------------------------------

bool TFormFront::ExitProject(bool ADataOnly) {
  // The open editor's data is stored first, so the project's exit, with any save question or save,
  // sees it.
  FFrameProgramSetupPlugins->StoreEditorData();
  return Module().Project().ExitProject(ADataOnly);
}

bool TFormFront::LoadProject(const QString& AFilePathName, bool AMakeNewProject) {
  // The open editor writes into its combination, which the load frees.
  FFrameProgramSetupPlugins->ReleaseEditedPlugin();
  return Module().TryLoadProject(AFilePathName, AMakeNewProject, this);
}

// Shows the combinations, lets the selected page show the project soon, refreshes the reopen list
// with the current path added, and refreshes the caption.
void TFormFront::ShowProject() {
  FFrameProgramSetupPlugins->ShowCombinations();
  if (TFrameCommon* page = SelectedFrame()) page->SoonShowFrame();
  UpdateReopenProjects(true);
  OwnCaptionUpdate();
}

void TFormFront::UpdateReopenProjects(bool ACheckCurrent) {
  const QString current = Module().ProgramOptions().ProjectCurrentFilePath();
  // A new, unsaved project has an empty path and so is not added.
  if (ACheckCurrent && !current.isEmpty()) ProjectsListAdd(current);
  const TStringList* list = ProjectsListStrings();
  // The open project too: a saved project is there at once, as in any recent-files menu.
  FillReopenMenu(*FMI_File_Reopen, list ? list->ToQStringList() : QStringList(), true, QString(),
                 [this](int AIndex) { MI_File_ReopenClick(AIndex); });
  // The fill decides whether the menu is enabled, and that result is cached for ActionInput.
  FReopenOffersItems = FMI_File_Reopen->isEnabled();
}

void TFormFront::FillLinguaMenu() {
  FillLanguageMenu(*FMI_Lingua, kqAppDirTrans, LanguageComposite().Core()->LanID_Primary(),
                   [this](const QString& AId) { MI_Lingua_Select_ChoiceClick(AId); });
}

void TFormFront::MI_Lingua_Select_ChoiceClick(const QString& ALanguageId) {
  // The menu is refilled afterwards so that it matches the newly chosen language.
  Windows().LanguageCulture_ChooseNew(ALanguageId, false);
  FillLinguaMenu();
}

void TFormFront::ALI_File_NewProjectExecute() {
  // An empty path with AMakeNewProject true loads a new project, but only if exiting the current
  // one was not refused.
  if (ExitProject(false)) LoadProject(QString(), true);
}

// The file is chosen first: a cancelled dialog leaves the open project as it is, unsaved edits
// included; the save question comes once there is a project to open instead.
void TFormFront::ALI_File_OpenProjectExecute() {
  const QString chosen = PickProjectFile(false);
  if (!chosen.isEmpty() && ExitProject(false)) LoadProject(chosen, false);
}

void TFormFront::MI_File_ReopenClick(int AIndex) {
  // The index is turned into a path before ExitProject runs.
  const QString path = ProjectsListGet(AIndex);
  if (ExitProject(false)) LoadProject(path, false);
}

void TFormFront::ALI_File_SaveProjectExecute() {
  // The save may give the project a new path, so the reopen list and the caption are refreshed
  // afterwards. An untitled project asks for its path through OnAskProjectPath.
  Module().Project().SaveProjectAction();
  UpdateReopenProjects(true);
  OwnCaptionUpdate();
}

void TFormFront::ALI_File_SaveProjectAsExecute() {
  const QString chosen = PickProjectFile(true);
  // A cancelled picker saves nothing.
  if (chosen.isEmpty()) return;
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
  // Builds a filter in the form description (*.ext)|*.ext. %2 is used twice, and the description
  // comes from the translated text.
  const QString filter = QStringLiteral("Tarvex %1 (*.%2)|*.%2").arg(type, kqProjectFileExt);
  // Both pickers start in the projects folder. StoredPath turns the result into an absolute path
  // or keeps it empty.
  return StoredPath(ASave
                        ? FilePickers().SaveFile(this, filter, kqProjectFileExt, kqAppDirProjects)
                        : FilePickers().OpenFile(this, filter, kqProjectFileExt, kqAppDirProjects));
}

// ---- Printing -------------------------------------------------------------------------------

void TFormFront::ALI_File_PrinterSetupExecute() {
  PrintDialogs().PageSetup(this, DefaultPrinter());
}

// The dialog's own event loop may end the control (a cell's edit closes as the dialog takes the
// focus): it is looked at again afterwards. Without it, and for a cell's editor, the page prints.
void TFormFront::ALI_File_PrintExecute() {
  // The QPointer becomes null if the control is destroyed while the dialog runs.
  const QPointer<QWidget> active = FLogicActiveControlRef;
  if (!PrintDialogs().Print(this, DefaultPrinter())) return;
  // With no control left, or a cell's editor, control is null and the page prints instead.
  QWidget* control = active && !IsGridCellEditor(active) ? active.data() : nullptr;
  // Rich text prints its document, and plain text prints as lines split at newlines. Anything else
  // falls to the selected frame's Frame_Print.
  if (auto* text = qobject_cast<QTextEdit*>(control))
    PrintTextDocument(*text->document(), *text, DefaultPrinter());
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
    PrintStringList(plain->toPlainText().split(u'\n'), plain->font(), *plain, DefaultPrinter());
  else
    PageAction(&TFrameCommon::Frame_Print);
}

// ---- Batch ----------------------------------------------------------------------------------

bool TFormFront::IsBatchActive() const {
  // A batch counts as active exactly while the wrapper-active flag is in the module's batch
  // status.
  return Module().BatchStatusHas(bsWrapperActive);
}

// A batch started this way skips the text-box check that a user start makes.
bool TFormFront::StartBatch() {
  return RunProjectBatch(false);
}

// Refuses while a batch runs. The open editor's data is stored before checking so the checks see
// current values. On a failed check, the settings page is shown and nothing runs.
bool TFormFront::RunProjectBatch(bool AUserStarted) {
  if (IsBatchActive()) return false;
  FFrameProgramSetupPlugins->StoreEditorData();
  TBatchControl& control = Module().BatchControl();
  if (!control.ValidateBeforeBatch()) {
    // The folders as the checks left them, where the user mends them.
    FpgMain->setCurrentWidget(FtsMainProjetSettings);
    FFrameProgramSetupGeneral->SoonShowFrame();
    OwnCaptionUpdate();
    return false;
  }
  if (AUserStarted && !control.VerifyTextBoxes()) return false;
  // The page is switched before the run, since the currentChanged handler refuses page changes
  // once the batch is active.
  FpgMain->setCurrentWidget(FtsMainProgress);
  OwnConfigActionsGUI(false);
  // RunBatch returns once the batch is over. A close agreed to meanwhile, which sets
  // bsUserShutDownApp, is carried out just after.
  const bool ran = control.RunBatch();
  FFrameProgramSetupPlugins->SetupEditedPluginAfterBatch();
  OwnConfigActionsGUI(false);
  if (Module().BatchStatusHas(bsUserShutDownApp)) close();
  return ran;
}

void TFormFront::ALI_Project_StartBatchExecute() {
  TBatchControl& control = Module().BatchControl();
  // The log question comes only after a user-started batch that ran, in a visible window, with
  // problems in its last run.
  if (!RunProjectBatch(true) || !isVisible() || !control.LastBatchHasProblems()) return;
  TkqlgLanguageController& language = *LanguageComposite().Core();
  // dynBatchStatus is set before the message text is built, so the question can include the
  // batch's status.
  FrontMainTemplateVar(language, QStringLiteral("dynBatchStatus"), control.PageView().Status);
  if (MessageDlgTranslated(FrontMainMessageText(language, FrontMainText::AskShowBatchLog),
                           mtConfirmation, mbYes | mbNo, 0) != mrYes)
    return;
  // Switches to the logs page and selects this batch's log file.
  FpgMain->setCurrentWidget(FtsMainLogs);
  FFrameLogsRoot->SelectLog(Module().BatchLogFileName());
}

void TFormFront::InterruptBatch() {
  // Does nothing when no batch is running.
  if (!IsBatchActive()) return;
  Module().BatchControl().InterruptBatch();
  OwnConfigActionsGUI(false);
}

// While a batch runs, the close is always refused. On OK, the shutdown flag is set and the batch
// interrupted, and RunProjectBatch closes the window when the batch returns.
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
  // A flag left from an earlier close request is cleared, so a later batch will not close the
  // window.
  Module().ChangeBatchStatus({}, {bsUserShutDownApp});
  // The other windows first: one that keeps unsaved work may ask, and stay.
  if (!Windows().CloseSubForms() || !ExitProject(false)) {
    AEvent->ignore();
    return;
  }
  if (isMinimized()) showNormal();
  // The idle timer stops only once the close is certain.
  FIdleTimer.stop();
  AEvent->accept();
}

// ---- Tools ----------------------------------------------------------------------------------

void TFormFront::ALI_Tools_OptionsExecute() {
  // The windows module is cast without a check to reach CreateFormOptions.
  static_cast<TModuleSharedWindows&>(Windows()).CreateFormOptions();
}

// A refused project exit stops everything. The page releases its plugins before the module reloads
// them, the choices are then refilled, and a new project is started.
void TFormFront::ALI_Tools_ReloadPluginsExecute() {
  if (!ExitProject(false)) return;
  FFrameProgramSetupPlugins->ReleasePlugins();
  Module().ReloadPlugins();
  FFrameProgramSetupPlugins->FillPluginChoices();
  LoadProject(QString(), true);
}

void TFormFront::OpenWebPage(const QString& APath) {
  // The root ends with a slash, so a path is appended as it stands. For example, kWebPageForums
  // gives the root followed by forums/.
  OpenExternalAddress(TkqDataModuleGenericStruct::GetRootURL_Slashed() + APath);
}

// ---- Edit -----------------------------------------------------------------------------------

void TFormFront::EditAction(void (*AOperation)(QWidget*)) {
  // A guarded copy, so a control destroyed by the operation is not touched afterwards. Controls
  // not in edit state are left alone.
  const QPointer<QWidget> control = FLogicActiveControlRef;
  if (!control || !EditStateOf(control).IsEdit) return;
  AOperation(control);
  // When the window is not active, as when a find dialog is, focus is given back to the control
  // that was acted on.
  if (control && !isActiveWindow()) control->setFocus();
}

void TFormFront::ALI_View_Document_WordWrapExecute() {
  const QPointer<QWidget> control = FLogicActiveControlRef;
  if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
    // Toggles from the current mode: NoWrap becomes WidgetWidth with no horizontal scroll bar, and
    // anything else becomes NoWrap with the scroll bar shown as needed.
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
  // Focus goes back to the control, because the action usually comes from a menu or a tool bar.
  control->setFocus();
}

// ---- Search and replace -------------------------------------------------------------------

std::unique_ptr<TkqTextPort> TFormFront::SearchTarget() const {
  QWidget* control = FLogicActiveControlRef;
  // No port is made when there is no control or for a cell's editor, so find and replace have
  // nothing to search.
  return control && !IsGridCellEditor(control) ? TextPortFor(control) : nullptr;
}

// ---- Action states --------------------------------------------------------------------------

QWidget* TFormFront::ActiveEditControl() const {
  // The find and replace dialogs search the window's control: while one of them is active, the
  // window's commands still work on that control, whichever way they are given.
  if (FSearchReplace->IsDialog(QApplication::activeWindow())) return FLogicActiveControlRef.data();
  // When neither a find dialog nor this window is active, there is no edit control.
  if (!isActiveWindow()) return nullptr;
  QWidget* focus = QApplication::focusWidget();
  // The menu bar, then the menu moved through, hold the focus while menus are used from the
  // keyboard; they act on the control that had it before, as when they are used with the mouse.
  if (IsMenuOf(focus, *this)) return FLogicActiveControlRef.data();
  // Focus outside this window means no edit control.
  if (!focus || !isAncestorOf(focus)) return nullptr;
  // A pick-list cell is edited in the line edit of a combo box: that is the cell's editor.
  auto* combo = qobject_cast<QComboBox*>(focus);
  // For a combo box inside a grid, its line edit is returned. Other widgets come back as they are.
  return combo && combo->lineEdit() && IsGridCellEditor(combo) ? combo->lineEdit() : focus;
}

void TFormFront::UpdateCaretPanel(QWidget* AControl) {
  QString text;
  if (auto* plain = qobject_cast<QPlainTextEdit*>(AControl)) {
    // The caret's x and y fill the text in that order. For example, x 3 and y 12 give " 3 : 12 ".
    const QPoint caret = GetCaretLineCol(true, *plain);
    text = QStringLiteral(" %1 : %2 ").arg(caret.x()).arg(caret.y());
  }
  // The panel is touched only when the text changes. Empty text, for anything but a plain-text
  // edit, sets the width back to -1.
  if (text == FCaretText) return;
  FCaretText = text;
  FstbInfo->SetPanelWidth(0, text.isEmpty() ? -1 : kCaretPanelWidth);
  FstbInfo->SetPanelText(0, text);
}

// Gathers everything FrontActionStates decides from: the page and its offers, the plugins page's
// view of the control, the edit state, the clipboard, the batch flags and the cached reopen flag.
TFrontInput TFormFront::ActionInput(QWidget* AControl) const {
  TFrontInput input;
  input.Page = SelectedPage();
  if (TFrameCommon* page = SelectedFrame())
    input.Offers = {page->Can_Frame_Print(), page->CanImport(), page->CanExport(),
                    page->Can_ServiceRequest_InsertFilePath(),
                    page->Can_ServiceRequest_OpenTextEditor()};
  input.Modules = FFrameProgramSetupPlugins->ActionInput(AControl);
  input.Edit = {EditStateOf(AControl), IsGridCellEditor(AControl),
                FFrameLogsRoot->IsViewer(AControl)};
  input.ClipboardHasText = ClipboardHoldsText();
  const TBatchStatusSet status = Module().BatchStatus();
  input.BatchActive = status.Contains(bsWrapperActive);
  input.BatchInterrupted = status.Contains(bsIsInterrupted);
  input.ReopenOffersItems = FReopenOffersItems;
  return input;
}

void TFormFront::ApplyActionStates(const TFrontActionStates& AStates) {
  for (std::size_t i = 0; i < kqFrontActionCount; ++i)
    if (FActions[i]) FActions[i]->setEnabled(AStates.Enabled[i]);
  Action(TFrontAction::EditWordWrap)->setChecked(AStates.WordWrapChecked);
  // The Reopen submenu and its action in the File menu are both enabled or disabled together.
  const bool reopen = AStates[TFrontAction::FileReopen];
  FMI_File_Reopen->setEnabled(reopen);
  FMI_File_Reopen->menuAction()->setEnabled(reopen);
  FbtnScanStart->setEnabled(AStates[TFrontAction::ProjectStartBatch]);
  FbtnScanStop->setEnabled(AStates[TFrontAction::ProjectInterruptBatch]);
  // The wait cursor is pushed or popped only when it differs from whether an override cursor
  // exists, so repeated refreshes do not stack cursors.
  if (AStates.WaitCursor != (QApplication::overrideCursor() != nullptr)) {
    if (AStates.WaitCursor)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  }
}

void TFormFront::OwnConfigActionsGUI(bool AFromOnIdle) {
  // Guards against re-entry, since the work below may move focus, which comes back through
  // eventFilter.
  if (FConfigActionsRunning) return;
  FConfigActionsRunning = true;
  QWidget* control = ActiveEditControl();
  // While another window is active and gives no control, the last control is kept, so the find
  // dialog's commands still reach it.
  if (control || isActiveWindow()) FLogicActiveControlRef = control;
  if (TFrameCommon* page = SelectedFrame()) page->ConfigActions();
  // The caret panel is updated only on idle ticks, and only for memo controls. For anything else
  // it is cleared.
  if (AFromOnIdle) UpdateCaretPanel(EditStateOf(control).IsMemo ? control : nullptr);
  UpdateModifiedMark();
  ApplyActionStates(FrontActionStates(ActionInput(control)));
  FConfigActionsRunning = false;
}

// ---- Caption and texts ----------------------------------------------------------------------

void TFormFront::OwnCaptionUpdate() {
  // Before the pages exist, the window counts as having no path.
  const QString path = FpgMain ? Module().ProgramOptions().ProjectCurrentFilePath() : QString();
  // Qt puts "*" in place of "[*]" while the window is modified.
  setWindowTitle(GenericCaption() + QStringLiteral(" - [*]") +
                 (path.isEmpty() ? QStringLiteral("new project") : QFileInfo(path).fileName()));
  UpdateModifiedMark();
}

void TFormFront::UpdateModifiedMark() {
  // Before the pages exist, the project counts as unchanged. The mark is set only when it differs
  // from the window's.
  const bool changed = FpgMain && Module().Project().HasProjectChanged();
  if (changed != isWindowModified()) setWindowModified(changed);
}

void TFormFront::UpdateVisuals() {
  // The base class's visuals are updated first, then the caption is rebuilt.
  TkqFormFrontBase::UpdateVisuals();
  OwnCaptionUpdate();
}

QList<QWidget*> TFormFront::TranslatedControls() const {
  // The tab widget and this window's direct tool bars are the controls whose texts are translated.
  QList<QWidget*> controls{FpgMain};
  for (QToolBar* bar : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
    controls.append(bar);
  return controls;
}

void TFormFront::LanguageCulture_SetNativeOnce_GUI() {
  TkqlgLanguageCompositeAll& language = LanguageComposite();
  // Saves the native texts of the actions, the menus, the Reopen item and the translated controls,
  // all under kSection.
  language.Actions()->Save_Trans_ActionList(kqlgTransIDProgram, kSection, AllActionLists());
  language.Menus()->Save_Trans_Menu(kqlgTransIDProgram, kSection, menuBar(), false);
  language.Menus()->Save_Trans_MenuItem(kqlgTransIDProgram, kSection,
                                        FMI_File_Reopen->menuAction());
  for (QWidget* control : TranslatedControls())
    language.Controls()->Save_Trans_Control(kqlgTransIDProgram, kSection, control);
}

void TFormFront::LanguageCulture_LoadCurrent_GUI() {
  TkqlgLanguageCompositeAll& language = LanguageComposite();
  // Loads texts for the same set that LanguageCulture_SetNativeOnce_GUI saves, in the same order.
  language.Actions()->Load_Trans_ActionList(kqlgTransIDProgram, kSection, AllActionLists());
  language.Menus()->Load_Trans_Menu(kqlgTransIDProgram, kSection, menuBar(), false);
  language.Menus()->Load_Trans_MenuItem(kqlgTransIDProgram, kSection,
                                        FMI_File_Reopen->menuAction());
  for (QWidget* control : TranslatedControls())
    language.Controls()->Load_Trans_Control(kqlgTransIDProgram, kSection, control);
  // Every page, not only the one on show: a page shown later keeps no texts of the language
  // left behind.
  for (const TPageTab& tab : FPageTabs) tab.Page->LanguageCulture_LoadCurrent_GUI();
}
