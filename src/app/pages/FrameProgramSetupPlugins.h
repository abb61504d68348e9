#pragma once

// TFrameProgramSetupPlugins: the "Project modules" page: the run order of filter/module
// combinations, the boxes to add one, and the selected combination's plug-in information and
// property editors. Main thread only; the main window owns the page, the page owns its
// widgets and the open editor; the combinations belong to the project.

#include <QList>

#include "app/FrontActionStates.h"
#include "app/ModulesSetup.h"
#include "app/frames/FrameCommon.h"

class QAction;
class QComboBox;
class QIcon;
class QLabel;
class TkqComboBox;
class QMenu;
class QTabBar;
class QToolButton;
class QTreeWidget;
class TMemoryStream;
class TModuleShared;
class TPluginStoredLibInfo;
struct TPatternInstanceData;
class TFrameCommonPlugin;
class TFramePluginsSetupOptionGrid;
struct TPatternMeta;
class TkqRichEdit;

class TFrameProgramSetupPlugins : public TFrameCommon {
  Q_OBJECT

 public:
  explicit TFrameProgramSetupPlugins(TModuleShared& AModule, QWidget* AParent = nullptr);
  ~TFrameProgramSetupPlugins() override;

  // The page's actions: add, insert, delete, move up, move down.
  QAction* ALI_AddItem() const { return FActions[0]; }
  QAction* ALI_InsertItem() const { return FActions[1]; }
  QAction* ALI_DeleteItem() const { return FActions[2]; }
  QAction* ALI_SwapItemUp() const { return FActions[3]; }
  QAction* ALI_SwapItemDown() const { return FActions[4]; }
  // What the action-state table needs to know of the page.
  TModulesPageInput ActionInput() const;
  // Shows the menu of the main window's table actions from the drop-down button.
  void SetPopupAddActions(const QList<QAction*>& AActions);

  // Rebuilds the list from the open project's combinations (nothing selected).
  void ShowCombinations();
  // The open editor's data into its combination's stream.
  void StoreEditorData();
  // Closes the open editor (its data stored) and releases the edited plug-in; before a project
  // load frees the combinations.
  void ReleaseEditedPlugin();
  // Forgets the edited plug-in and the plug-in choices (before the plug-ins are reloaded).
  void ReleasePlugins();
  void FillPluginChoices();
  // The actions' states and the help text, from the focus and the boxes.
  void ConfigActions() override;
  void LanguageCulture_SetNativeOnce_GUI() override;
  // The page's texts, then the open editor's.
  void LanguageCulture_LoadCurrent_GUI() override;
  // Passed to the open editor; without one not supported.
  bool CanImport() const override;
  bool CanExport() const override;
  void DoImport() override;
  void DoExport() override;
  bool Can_ServiceRequest_InsertFilePath() const override;
  bool Can_ServiceRequest_OpenTextEditor() const override;
  bool ServiceRequest_InsertFilePath() override;
  bool ServiceRequest_OpenTextEditor() override;
  bool Can_Frame_Print() const override;
  bool Frame_Print() override;

  // The combination of the selected row; -1 when none.
  int SelectedIndex() const;
  // Selects the row of combination AIndex and brings it into sight.
  void SelectIndex(int AIndex);
  // Sizes the help box: as high as its text needs, at most half the left side's height (from
  // 300 pixels on; below, that height less 150).
  void CalcHelpHeight();
  // After a batch: the edited plug-in is set up for editing again (a selection during the
  // batch left the program-wide plug-in paths to the running plug-ins).
  void SetupEditedPluginAfterBatch();

  // The plug-in being edited; nullptr when none.
  TPluginStoredLibInfo* EditedPlugin() const { return FPSLI_Ref; }
  // The open information page or property editor; nullptr when none.
  TFrameCommon* PluginFrame() const { return FPluginFrame; }

 private:
  void BuildLeft(QWidget* APanel);
  void BuildRight(QWidget* APanel);
  void FillPatternChoices();
  void AddCombinationFromInput(bool AInsert);
  void DeleteSelected();
  void MoveSelected(int ADelta);
  // The Table commands: on the combinations from the list side, else on the open grid's rows.
  void AddItem(bool AInsert);
  void DeleteItem();
  void SwapItem(int ADelta);
  // The open editor when it is the grid editor; else nullptr.
  TFramePluginsSetupOptionGrid* GridEditor() const;
  void AppendRow(const TPatternInstanceData& AItem, int AIndex);
  void OnSelectionChanged();
  void EditSelectedCombination();
  void ShowEditorFrame();
  void CloseEditorFrame();
  // The stream of the selected property tab in the edited combination; nullptr on the
  // information tab.
  TMemoryStream* PropDataPerstCur() const;
  bool ListSideHasFocus() const;
  QString HelpText() const;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

  TModuleShared& FModule;
  TModulesSetup FSetup;
  QList<TPluginChoice> FPluginChoices;
  QList<QAction*> FActions;
  // The image of a pattern in the filter box: the application patterns' own, else the icon of
  // its file type, added to the box's images (which FillPatternChoices starts afresh).
  int PatternImage(const TPatternMeta& APattern);
  QIcon PatternIcon(const TPatternMeta& APattern);
  QIcon PatternTypeIcon(quint32 ACategory, const QString& APatType);
  // The box's images, made when first needed (its list drops down, a pattern's image is asked
  // for): the style's icons take long to make.
  void MakePatternImages();

  TkqComboBox* FcbAddPredefinedPattern = nullptr;
  QComboBox* FcbAddPlugin = nullptr;
  QToolButton* FbtnAdd = nullptr;
  QMenu* FPopupAddActions = nullptr;
  QTreeWidget* FlvRunOrderPatternInstances = nullptr;
  QWidget* FpnlLeft = nullptr;
  class THelpBox;
  THelpBox* FpnlHelpBox = nullptr;  // the help header and text
  QWidget* FpnlHelp = nullptr;
  TkqRichEdit* FmemDetails = nullptr;
  QString FHelpShown;  // what the help box was last given
  QTabBar* FtbPluginProps = nullptr;
  QWidget* FpnlPluginContent = nullptr;
  QLabel* FlblPluginContentHint = nullptr;  // the hint while no combination is edited
  TFrameCommon* FPluginFrame = nullptr;
  TMemoryStream* FPropDataPerstCur_Ref = nullptr;  // the open property editor's stream
  int FDefault_PredefinedPattern_ItemIndex = 0;
  // The file types whose icons follow the application patterns' images in the box's images.
  struct TPatternImageType {
    quint32 Category;
    QString PatType;
  };
  static constexpr int kAppPatternImages = 3;
  QList<TPatternImageType> FPatternImageTypes;
  bool FPatternImagesMade = false;
  TPluginStoredLibInfo* FPSLI_Ref = nullptr;
  int FEditedIndex = -1;
  bool FSelectionSuppressed = false;
};
