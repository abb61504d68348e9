#pragma once

// TFormFront: the program's main window: the project's pages in a tab widget, the actions with
// their menus and tool bars, the open project and the batch control. Main thread only; the
// application owns the window, the window owns its pages and actions.

#include <QList>
#include <QPointer>
#include <QTimer>
#include <array>
#include <memory>

#include "app/FrontActionStates.h"
#include "app/FrontProjectCommands.h"
#include "controls/MenuBarSelectionKeeper.h"
#include "framework/windows/FormFrontBase.h"

class QAction;
class QMenu;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolBar;
class TFrameBatchSetupRoot;
class TFrameCommon;
class TFrameLogsRoot;
class TFrameProgramSetupGeneral;
class TFrameProgramSetupPlugins;
class TFrameProjectSetupRoot;
class TModuleShared;
class TkqSearchReplace;
class TkqStatusBar;
class TkqTextPort;

// The window keeps one project open at all times (the application module holds it). Its
// actions are grouped in six lists (File, Edit, Table, Project, Tools, Help); their enabled
// states come from the action-state table (FrontActionStates) over the batch state, the
// selected page and the focused control, from a 150 ms timer, on focus changes and after each
// table action. A batch started here runs in the engine's threads while the window keeps
// handling events; closing during a batch asks, interrupts and closes when the batch has ended.
class TFormFront : public TkqFormFrontBase, public TFrontProjectCommands {
  Q_OBJECT

 public:
  TFormFront();
  ~TFormFront() override;

  // Offers to save changes, then closes the project; False when the user cancels.
  bool ExitProject(bool ADataOnly) override;
  // Opens a project file, or a new project; a file that cannot be read is reported and leaves
  // a new project (False). The pages show the project afterwards.
  bool LoadProject(const QString& AFilePathName, bool AMakeNewProject) override;
  // A batch of the open project (the command line's): the folder checks, then the whole batch;
  // False when the checks failed.
  bool StartBatch() override;
  // The pages show the open project again (after a load from elsewhere).
  void ShowProject();
  // Moves the current project to the front of the reopen list (ACheckCurrent) and rebuilds
  // the Reopen menu.
  void UpdateReopenProjects(bool ACheckCurrent);
  // The actions' enabled states and the title's mark of unsaved changes; AFromOnIdle also
  // updates the caret panel. Not re-entrant.
  void OwnConfigActionsGUI(bool AFromOnIdle);
  // While a batch runs: interrupts it as the user.
  void InterruptBatch();
  // Rebuilds the language menu (at creation and whenever it opens): one entry per translation
  // folder, the current one checked; choosing one switches the program to it.
  void FillLinguaMenu();

  TFrameProgramSetupPlugins* FrameProgramSetupPlugins() const { return FFrameProgramSetupPlugins; }
  QAction* Action(TFrontAction AAction) const { return FActions[std::size_t(AAction)]; }

  // The caption: GenericCaption, " - " and the current project's file name, or "new project";
  // while the project has unsaved changes "*" stands before the name.
  void OwnCaptionUpdate() override;
  void UpdateVisuals() override;
  void LanguageCulture_SetNativeOnce_GUI() override;
  void LanguageCulture_LoadCurrent_GUI() override;

 protected:
  void BuildForm() override;
  void FormCreate() override;
  void closeEvent(QCloseEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  struct TActionSpec;
  // The Help actions, which are always enabled.
  enum class THelp {
    Readme,
    Help,
    TipsTricks,
    CheckUpdates,
    SDK,
    SendFeedback,
    VisitWebsite,
    VisitSocial,
    VisitForums,
    About,
    Count
  };
  QAction* MakeAction(QList<QAction*>& AList, const TActionSpec& ASpec);
  // An action whose state the table decides, kept in its slot.
  QAction* AddAction(QList<QAction*>& AList, TFrontAction ASlot, const TActionSpec& ASpec);
  QAction* AddHelpAction(THelp ASlot, const TActionSpec& ASpec);
  QAction* HelpAction(THelp AAction) const { return FHelpActions[std::size_t(AAction)]; }
  void BuildActions();
  void BuildMenus();
  void BuildToolBars();
  void BuildPages();
  QWidget* BuildBatchButtons();
  // The page control and the tool bars: the window's own controls whose texts are translated
  // (the pages translate theirs, the batch buttons show their actions').
  QList<QWidget*> TranslatedControls() const;
  // A tab whose scroll box hosts a page.
  QScrollArea* AddPageTab(const QString& AName, const QString& ACaption);
  // Hosts APage in the tab's scroll box and starts it up.
  void HostPage(QScrollArea* ATab, TFrontPage AKind, TFrameCommon* APage);
  // A tab, the kind of its page and the page.
  struct TPageTab {
    QScrollArea* Tab;
    TFrontPage Kind;
    TFrameCommon* Page;
  };
  // The active tab; nullptr when it hosts no page.
  const TPageTab* SelectedTab() const;
  TFrontPage SelectedPage() const;
  TFrameCommon* SelectedFrame() const;
  template <typename Result>
  void PageAction(Result (TFrameCommon::*AOperation)());
  QList<QAction*> AllActionLists() const;

  // Actions.
  void ALI_File_NewProjectExecute();
  void ALI_File_OpenProjectExecute();
  void MI_File_ReopenClick(int AIndex);
  void ALI_File_SaveProjectExecute();
  void ALI_File_SaveProjectAsExecute();
  void ALI_File_PrinterSetupExecute();
  void ALI_File_PrintExecute();
  // The folder checks, the text boxes' verification when the user started it, then the whole
  // batch; False when a check failed or the user cancelled.
  bool RunProjectBatch(bool AUserStarted);
  // The Start action: RunProjectBatch; a batch that ended with failed paths or an error offers
  // to show its log.
  void ALI_Project_StartBatchExecute();
  void ALI_Tools_OptionsExecute();
  void ALI_Tools_ReloadPluginsExecute();
  void EditAction(void (*AOperation)(QWidget*));
  // The active edit control that find and replace work on; null when there is none.
  std::unique_ptr<TkqTextPort> SearchTarget() const;
  void MI_Lingua_Select_ChoiceClick(const QString& ALanguageId);
  void ALI_View_Document_WordWrapExecute();
  void TableAction(QAction* APageAction);
  // What the action-state table looks at, as the window stands.
  TFrontInput ActionInput(QWidget* AControl) const;
  void ApplyActionStates(const TFrontActionStates& AStates);
  void OpenWebPage(const QString& APath);

  QString AskProjectSavePath();
  QString PickProjectFile(bool ASave);
  TModuleShared& Module() const;
  // The focused control when it is inside this window and the window is active; else nullptr.
  // While the menu bar or a menu opened from this window has the focus, or one of the window's
  // find and replace dialogs is active, the control that had the focus before.
  QWidget* ActiveEditControl() const;
  void UpdateCaretPanel(QWidget* AControl);
  // The title's mark of unsaved changes follows the project.
  void UpdateModifiedMark();
  bool IsBatchActive() const;

  QList<QAction*> FActionListFile;
  QList<QAction*> FActionListEdit;
  QList<QAction*> FActionListTable;
  QList<QAction*> FActionListProject;
  QList<QAction*> FActionListTools;
  QList<QAction*> FActionListHelp;
  std::array<QAction*, kqFrontActionCount> FActions{};
  std::array<QAction*, std::size_t(THelp::Count)> FHelpActions{};

  QMenu* FMI_File_Reopen = nullptr;
  QMenu* FMI_Lingua = nullptr;
  QTabWidget* FpgMain = nullptr;
  TkqStatusBar* FstbInfo = nullptr;
  QPushButton* FbtnScanStart = nullptr;
  QPushButton* FbtnScanStop = nullptr;

  // The tabs, in their order, and the pages they host.
  QScrollArea* FtsMainProjectInfo = nullptr;
  QScrollArea* FtsMainProjetSettings = nullptr;
  QScrollArea* FtsMainProjectModules = nullptr;
  QScrollArea* FtsMainProgress = nullptr;
  QScrollArea* FtsMainLogs = nullptr;
  TFrameProjectSetupRoot* FFrameProgramSetupRoot = nullptr;
  TFrameProgramSetupGeneral* FFrameProgramSetupGeneral = nullptr;
  TFrameProgramSetupPlugins* FFrameProgramSetupPlugins = nullptr;
  TFrameBatchSetupRoot* FFrameBatchSetupRoot = nullptr;
  TFrameLogsRoot* FFrameLogsRoot = nullptr;
  QList<TPageTab> FPageTabs;
  QWidget* FShownTab = nullptr;  // the tab shown; a batch keeps it

  QTimer FIdleTimer;
  bool FConfigActionsRunning = false;
  bool FReopenOffersItems = false;
  QPointer<QWidget> FLogicActiveControlRef;
  TkqSearchReplace* FSearchReplace = nullptr;   // the find and replace dialogs
  TkqMenuBarSelectionKeeper FMenuBarSelection;  // fed the focus events seen by eventFilter
  QString FCaretText;
};
