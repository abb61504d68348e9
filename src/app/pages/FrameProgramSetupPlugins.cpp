// TFrameProgramSetupPlugins: the modules page's widgets, its actions and the selected
// combination's plug-in. Main thread only.

#include "app/pages/FrameProgramSetupPlugins.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeDatabase>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/CombinationList.h"
#include "app/ModuleShared.h"
#include "app/Project.h"
#include "app/editors/FramePluginsSetupOptionGrid.h"
#include "app/editors/PluginPropFrameClass.h"
#include "app/frames/FrameCommonPlugin.h"
#include "app/pages/FramePluginSetupRoot.h"
#include "batch/PluginList.h"
#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "controls/ComboBox.h"
#include "controls/ControlRoutines.h"
#include "controls/ElidedLineEdit.h"
#include "controls/Panel.h"
#include "controls/RichEdit.h"
#include "controls/StyleIcons.h"
#include "localization/LanguageController.h"
#include "localization/MessageDialogs.h"
#include "localization/NativeTextTable.h"
#include "rtl/Exception.h"
#include "rtl/Streams.h"

namespace {

// The characters the filter and the plug-in boxes show at the least: a filter is short, a
// plug-in's path long.
constexpr int kPatternMinimumContentsLength = 5;
constexpr int kPluginMinimumContentsLength = 11;

// The page's own texts and translated controls use the first section; the help texts use a
// separate section.
const QString kProgramPluginsSection = QStringLiteral("__FrontMain_ProgramSetupPlugins");
const QString kSectionHelp = QStringLiteral("__FrontMain_ProgramSetupPlugins__HelpText");

// Each native text pairs a lookup key with its native wording; both go to Get_TransResStr, which
// is given the native wording alongside the key.
constexpr TkqlgNativeText kPickAddFilterModuleCombo = {
    u"PickAddFilterModuleCombo", u"Add a filter/module combination and configure it here"};
constexpr TkqlgNativeText kPlugingMarkedFileKindComp = {
    u"PlugingMarkedFileKindComp",
    u"The plugin chosen has marked itself as being non-compatible with the filter currently "
    u"selected."};
constexpr TkqlgNativeText kBatchSetupModules = {
    u"BatchSetupModules",
    u"Select from a predefined list or write your own file/directory name \"filters\" you want "
    u"\"matched\" and processed. \r\n\r\nFilters can contain wildcard character \"*\" which "
    u"matches any number of abritary characters.\r\nFor a filter to be applicable for "
    u"directories you need to use \"/\" infront.\r\n\"myB*.~*\" matches file "
    u"\"myBackups.~zip\".\r\n\"/myB*\" matches directory \"myBackups\".\r\n\r\nFor each filter "
    u"added you can select a module. \r\n\r\nWhen a batch starts \"Tarvex\" generates a list of "
    u"all matching paths. These are then tracked as the batch progresses. This means that after "
    u"each filter gets processed all paths are updated (additions, changes etc.) before the "
    u"next."};
constexpr TkqlgNativeText kProjectStoreSensitiveData = {
    u"ProjectStoreSensitiveData",
    u"Please remember that \"{ProgramNameShort}\" currently does not store properties containing "
    u"sensitive data (e.g. passwords) any different (or more secure) than normal data. If you "
    u"have sensitive data, you should consider using a program to encrypt and decrypt your data "
    u"with, in this case the current project file and directory."};
// These tables are registered in the constructor. The one text holding a "{ProgramNameShort}"
// placeholder is registered on its own with the "__curly" argument.
constexpr TkqlgNativeText kPageTexts[] = {kPickAddFilterModuleCombo, kPlugingMarkedFileKindComp};
constexpr TkqlgNativeText kHelpTexts[] = {kBatchSetupModules};
constexpr TkqlgNativeText kHelpTemplateTexts[] = {kProjectStoreSensitiveData};

// The controls whose texts the page registers and translates.
const QStringList kTranslatedControls = {QStringLiteral("gbRunOrderPatternInstances"),
                                         QStringLiteral("lvRunOrderPatternInstances")};

// The column separator of the filter box's two columns.
const QString kColumnSeparator = QStringLiteral("<\b@\b>");

// A panel painted as a caption strip, with the font's height plus 8 pixels as its fixed height.
QWidget* CaptionHeader(const QString& AName, const QString& ACaption, QWidget* AParent) {
  auto* header = new TkqPanel(AParent);
  header->setObjectName(AName);
  header->SetCaption(ACaption);
  header->setFixedHeight(header->fontMetrics().height() + 8);
  header->SetOnPaint([](TkqPanel& APanel, QPainter& APainter) {
    PaintPanelAsCaption(APainter, &APanel, APanel.Caption(), true, false);
  });
  return header;
}

// The height of AList's header and two rows with their images.
int ListMinimumHeight(const QTreeWidget& AList) {
  // A row is as tall as the larger of the font height and the small icon size, plus 4. For
  // example, font 16, icon 16, header 24 and frame 1 give 24 + 2*20 + 2 = 66.
  const int image = AList.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &AList);
  const int row = std::max(AList.fontMetrics().height(), image) + 4;
  return AList.header()->sizeHint().height() + 2 * row + 2 * AList.frameWidth();
}

}  // namespace

// The help box asks for the height CalcHelpHeight gives it and takes less when the side has
// no room for it, so that it never holds the window's size.
class TFrameProgramSetupPlugins::THelpBox : public QWidget {
 public:
  using QWidget::QWidget;
  // updateGeometry makes the layout ask sizeHint again, so a new wanted height takes effect.
  void SetWantedHeight(int AHeight) {
    FWantedHeight = AHeight;
    updateGeometry();
  }
  // The width is QWidget's own hint. Combined with the Maximum vertical policy, the wanted height
  // is an upper bound the layout may shrink but never exceed.
  QSize sizeHint() const override { return {QWidget::sizeHint().width(), FWantedHeight}; }

 private:
  // The box asks for no height until CalcHelpHeight first runs.
  int FWantedHeight = 0;
};

TFrameProgramSetupPlugins::TFrameProgramSetupPlugins(TModuleShared& AModule, QWidget* AParent)
    : TFrameCommon(AParent), FModule(AModule), FSetup(AModule.Project()) {
  setObjectName(QStringLiteral("FrameProgramSetupPlugins"));
  TkqlgLanguageController& language = *FModule.LanguageComposite().Core();
  // The native texts are registered before any control is built, since EditSelectedCombination
  // below already looks up the hint text.
  SetNative_Table(language, kqlgTransIDProgram, kProgramPluginsSection, kPageTexts);
  SetNative_Table(language, kqlgTransIDProgram, kSectionHelp, kHelpTexts);
  SetNative_Table(language, kqlgTransIDProgram, kSectionHelp, kHelpTemplateTexts,
                  QStringLiteral("__curly"));

  const char* names[] = {"ALI_AddItem", "ALI_InsertItem", "ALI_DeleteItem", "ALI_SwapItemUp",
                         "ALI_SwapItemDown"};
  for (const char* name : names) {
    auto* action = new QAction(QString::fromLatin1(name), this);
    action->setObjectName(QString::fromLatin1(name));
    FActions.append(action);
  }
  // Add and Insert differ only in the flag, and the two swaps only in direction: -1 moves up, +1
  // down.
  connect(ALI_AddItem(), &QAction::triggered, this, [this] { AddItem(false); });
  connect(ALI_InsertItem(), &QAction::triggered, this, [this] { AddItem(true); });
  connect(ALI_DeleteItem(), &QAction::triggered, this, [this] { DeleteItem(); });
  connect(ALI_SwapItemUp(), &QAction::triggered, this, [this] { SwapItem(-1); });
  connect(ALI_SwapItemDown(), &QAction::triggered, this, [this] { SwapItem(+1); });

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(this);
  auto* left = new QWidget(splitter);
  left->setObjectName(QStringLiteral("gbRunOrderPatternInstances"));
  auto* right = new QWidget(splitter);
  BuildLeft(left);
  BuildRight(right);
  // The list side and the plug-in side share the width 2 to 3.
  splitter->setStretchFactor(0, 2);
  splitter->setStretchFactor(1, 3);
  layout->addWidget(splitter);

  // No row is selected yet, so EditSelectedCombination shows the hint text instead of an editor.
  FillPatternChoices();
  FillPluginChoices();
  EditSelectedCombination();
  // Grid columns of filter patterns offer this page's filter choices, none once it is gone.
  GridFilterPatternItems = [box = QPointer<QComboBox>(FcbAddPredefinedPattern)] {
    QStringList items;
    for (int i = 0; box && i < box->count(); ++i) items << box->itemText(i);
    return items;
  };
}

TFrameProgramSetupPlugins::~TFrameProgramSetupPlugins() {
  // The editor's data is stored and the plug-in unloaded before the widgets go.
  ReleaseEditedPlugin();
}

void TFrameProgramSetupPlugins::BuildLeft(QWidget* APanel) {
  auto* layout = new QVBoxLayout(APanel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(CaptionHeader(QStringLiteral("pnlRunOrderPatternInstancesHeader"),
                                  QStringLiteral("Run-order of filters and modules"), APanel));

  FcbAddPredefinedPattern = new TkqComboBox(APanel);
  FcbAddPredefinedPattern->setObjectName(QStringLiteral("cbAddPredefinedPattern"));
  FcbAddPredefinedPattern->setToolTip(QStringLiteral("Select or write a file extension here"));
  // Pattern images are made on the first drop-down only, not when the choices are filled.
  FcbAddPredefinedPattern->OnDropDown = [this] { MakePatternImages(); };
  // The pattern, then its description, each item with its image.
  FcbAddPredefinedPattern->Model().SetColumnSeparator(kColumnSeparator);
  // Two columns: the pattern, then its description, split at kColumnSeparator.
  FcbAddPredefinedPattern->Model().Columns().Add();
  FcbAddPredefinedPattern->Model().Columns().Add();
  FcbAddPlugin = new QComboBox(APanel);
  FcbAddPlugin->setObjectName(QStringLiteral("cbAddPlugin"));
  FcbAddPlugin->setEditable(true);
  // A plug-in's path too long for the box keeps its folder's start and its file's name.
  FcbAddPlugin->setLineEdit(new TkqElidedLineEdit(FcbAddPlugin));
  // Typed text is never added as an item; AddCombinationFromInput matches it against the items
  // instead.
  FcbAddPlugin->setInsertPolicy(QComboBox::NoInsert);
  FcbAddPlugin->setToolTip(QStringLiteral("Select a plugin here"));
  for (QComboBox* box : {static_cast<QComboBox*>(FcbAddPredefinedPattern), FcbAddPlugin}) {
    connect(box, &QComboBox::editTextChanged, this, [this] { ConfigActions(); });
    // A long plug-in path does not widen the list side: the pane beside it keeps its room.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  }
  FcbAddPredefinedPattern->setMinimumContentsLength(kPatternMinimumContentsLength);
  FcbAddPlugin->setMinimumContentsLength(kPluginMinimumContentsLength);

  auto* toolBar = new QToolBar(APanel);
  toolBar->setObjectName(QStringLiteral("ToolBarAddPredefinedPattern"));
  FbtnAdd = new QToolButton(toolBar);
  FbtnAdd->setObjectName(QStringLiteral("btnAddPredefinedPattern"));
  FbtnAdd->setText(QStringLiteral("Add"));
  FbtnAdd->setPopupMode(QToolButton::MenuButtonPopup);
  FbtnAdd->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // A click gives the button the focus, so that the list side has it when the Add runs.
  FbtnAdd->setFocusPolicy(Qt::StrongFocus);
  FPopupAddActions = new QMenu(FbtnAdd);
  FPopupAddActions->setObjectName(QStringLiteral("PopupAddActions"));
  FbtnAdd->setMenu(FPopupAddActions);
  connect(FbtnAdd, &QToolButton::clicked, this, [this] {
    // A click runs the menu's first action, or Add when SetPopupAddActions has left the menu
    // empty.
    QAction* add = FPopupAddActions->actions().value(0, ALI_AddItem());
    add->trigger();
  });
  toolBar->addWidget(FbtnAdd);

  auto* boxes = new QHBoxLayout;
  boxes->addWidget(FcbAddPredefinedPattern, 1);
  boxes->addWidget(FcbAddPlugin, 3);
  boxes->addWidget(toolBar);
  layout->addLayout(boxes);

  FlvRunOrderPatternInstances = new QTreeWidget(APanel);
  FlvRunOrderPatternInstances->setObjectName(QStringLiteral("lvRunOrderPatternInstances"));
  FlvRunOrderPatternInstances->setRootIsDecorated(false);
  FlvRunOrderPatternInstances->setSelectionBehavior(QAbstractItemView::SelectRows);
  // With single selection, SelectedIndex can read the first selected row as the selected one.
  FlvRunOrderPatternInstances->setSelectionMode(QAbstractItemView::SingleSelection);
  FlvRunOrderPatternInstances->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FlvRunOrderPatternInstances->setHeaderLabels(
      {QStringLiteral("Filter"), QStringLiteral("Module")});
  FlvRunOrderPatternInstances->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  connect(FlvRunOrderPatternInstances, &QTreeWidget::itemSelectionChanged, this,
          [this] { OnSelectionChanged(); });
  // The list takes what the boxes and the help box leave, and keeps room for its header and two
  // rows, so that a row just added is seen however small the window (the page then scrolls).
  FlvRunOrderPatternInstances->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  FlvRunOrderPatternInstances->setMinimumHeight(ListMinimumHeight(*FlvRunOrderPatternInstances));
  layout->addWidget(FlvRunOrderPatternInstances, 1);

  FpnlHelpBox = new THelpBox(APanel);
  FpnlHelpBox->setObjectName(QStringLiteral("pnlHelpBox"));
  // The Maximum policy makes the help box's size hint a ceiling, so the list above takes the
  // height the box gives up.
  FpnlHelpBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* help = new QVBoxLayout(FpnlHelpBox);
  help->setContentsMargins(0, 0, 0, 0);
  help->setSpacing(0);
  FpnlHelp = CaptionHeader(QStringLiteral("pnlHelp"), QStringLiteral("Help and tips"), APanel);
  help->addWidget(FpnlHelp);
  FmemDetails = new TkqRichEdit(FpnlHelpBox);
  FmemDetails->setObjectName(QStringLiteral("memDetails"));
  FmemDetails->setReadOnly(true);
  help->addWidget(FmemDetails, 1);
  layout->addWidget(FpnlHelpBox);
  FpnlLeft = APanel;
  // The filter lets every resize of the list side recompute the help box's height.
  FpnlLeft->installEventFilter(this);
}

void TFrameProgramSetupPlugins::CalcHelpHeight() {
  // From 300 pixels up, the help box may take half the list side; below that, everything over 150.
  // For example, 400 gives 200, 200 gives 50, and 100 gives -50, which the max below turns into 0.
  // The wanted height is the caption plus the text's own height plus 10.
  const int client = FpnlLeft->contentsRect().height();
  const int limit = client >= 300 ? client / 2 : client - 150;
  const int wanted = FpnlHelp->height() + FmemDetails->GetAutoSizeHeight() + 10;
  FpnlHelpBox->SetWantedHeight(std::max(0, std::min(limit, wanted)));
}

bool TFrameProgramSetupPlugins::eventFilter(QObject* AWatched, QEvent* AEvent) {
  // The base filter still sees every event, so the resize is not swallowed.
  if (AWatched == FpnlLeft && AEvent->type() == QEvent::Resize) CalcHelpHeight();
  return TFrameCommon::eventFilter(AWatched, AEvent);
}

void TFrameProgramSetupPlugins::BuildRight(QWidget* APanel) {
  auto* layout = new QVBoxLayout(APanel);
  layout->setContentsMargins(0, 0, 0, 0);
  FtbPluginProps = new QTabBar(APanel);
  FtbPluginProps->setObjectName(QStringLiteral("tbPluginProps"));
  FtbPluginProps->setExpanding(false);
  // A tab change first stores and closes the open editor, with the focus moved to the tab bar,
  // then opens the editor of the new tab.
  connect(FtbPluginProps, &QTabBar::currentChanged, this, [this] {
    CloseEditorFrame(*FtbPluginProps);
    ShowEditorFrame();
  });
  layout->addWidget(FtbPluginProps);
  // The information page and an editor scroll when they are taller than the page.
  auto* scroll = new QScrollArea(APanel);
  scroll->setObjectName(QStringLiteral("sbPluginContent"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setFocusPolicy(Qt::NoFocus);  // the focus goes to the editor's controls
  // The content widget is built without a parent; setWidget gives it to the scroll area, which
  // deletes it.
  FpnlPluginContent = new QWidget;
  FpnlPluginContent->setObjectName(QStringLiteral("pnlPluginContent"));
  scroll->setWidget(FpnlPluginContent);
  auto* content = new QVBoxLayout(FpnlPluginContent);
  content->setContentsMargins(0, 0, 0, 0);
  FlblPluginContentHint = new QLabel(FpnlPluginContent);
  FlblPluginContentHint->setObjectName(QStringLiteral("lblPluginContentHint"));
  FlblPluginContentHint->setAlignment(Qt::AlignCenter);
  FlblPluginContentHint->setWordWrap(true);
  content->addWidget(FlblPluginContentHint);
  layout->addWidget(scroll, 1);
}

// A separator goes before the fourth action. For example, five actions show as three, a separator
// and two.
void TFrameProgramSetupPlugins::SetPopupAddActions(const QList<QAction*>& AActions) {
  FPopupAddActions->clear();
  for (int i = 0; i < AActions.size(); ++i) {
    if (i == 3) FPopupAddActions->addSeparator();
    FPopupAddActions->addAction(AActions[i]);
  }
}

// ---- Choices --------------------------------------------------------------------------------

void TFrameProgramSetupPlugins::FillPatternChoices() {
  // The items, their records, their images and the list of pending image types are all reset. The
  // images are then built anew on the next drop-down.
  FcbAddPredefinedPattern->clear();
  TkqCollectionComboBoxRecords& records = FcbAddPredefinedPattern->Model().ItemsEx();
  records.Clear();
  FcbAddPredefinedPattern->SetImages({});
  FPatternImageTypes.clear();
  FPatternImagesMade = false;
  for (TPatternMeta* meta : FSetup.PatternChoices()) {
    // The "*.*" pattern becomes the default selection; with no such choice, the index keeps the
    // value it had.
    if (meta->PatType == QStringLiteral("*.*"))
      FDefault_PredefinedPattern_ItemIndex = FcbAddPredefinedPattern->count();
    // The record's text joins the pattern and its description with the column separator, giving
    // the two columns. Its image index comes from PatternImage.
    records.AddRecordEx(meta->PatType + kColumnSeparator + meta->PatDescription(),
                        PatternImage(*meta), 0, true);
    FcbAddPredefinedPattern->addItem(meta->PatType);
    FcbAddPredefinedPattern->setItemData(FcbAddPredefinedPattern->count() - 1,
                                         PlainToolTip(meta->PatDescription()), Qt::ToolTipRole);
  }
  FcbAddPredefinedPattern->setCurrentIndex(FDefault_PredefinedPattern_ItemIndex);
}

int TFrameProgramSetupPlugins::PatternImage(const TPatternMeta& APattern) {
  // A pattern with its own image index uses it. Any other pattern gets the next index after the
  // kAppPatternImages fixed images: the first such pattern gets kAppPatternImages, the next one
  // more.
  if (APattern.ImageIndex >= 0) return APattern.ImageIndex;
  FPatternImageTypes.append({APattern.CanWorkCategory, APattern.PatType});
  return kAppPatternImages + int(FPatternImageTypes.size()) - 1;
}

void TFrameProgramSetupPlugins::MakePatternImages() {
  // The flag is reset only by FillPatternChoices, so the images are built once per fill.
  if (FPatternImagesMade) return;
  FPatternImagesMade = true;
  // The application patterns' images: folders, all files, files without an extension.
  const QStyle& style = *FcbAddPredefinedPattern->style();
  // The fixed images come first and the collected pattern types follow in the same order
  // PatternImage numbered them, which keeps each record's index pointing at its icon.
  QList<QPixmap> images{StyleStandardIcon(style, QStyle::SP_DirIcon).pixmap(16),
                        StyleStandardIcon(style, QStyle::SP_FileIcon).pixmap(16),
                        StyleStandardIcon(style, QStyle::SP_FileLinkIcon).pixmap(16)};
  for (const TPatternImageType& type : std::as_const(FPatternImageTypes))
    images.append(PatternTypeIcon(type.Category, type.PatType).pixmap(16));
  FcbAddPredefinedPattern->SetImages(images);
}

QIcon TFrameProgramSetupPlugins::PatternIcon(const TPatternMeta& APattern) {
  // A pattern with its own image index needs the image list, so it is built here if no drop-down
  // has done so.
  if (APattern.ImageIndex >= 0) MakePatternImages();
  if (APattern.ImageIndex >= 0 && APattern.ImageIndex < FcbAddPredefinedPattern->Images().size())
    return QIcon(FcbAddPredefinedPattern->Images()[APattern.ImageIndex]);
  return PatternTypeIcon(APattern.CanWorkCategory, APattern.PatType);
}

QIcon TFrameProgramSetupPlugins::PatternTypeIcon(quint32 ACategory, const QString& APatType) {
  const QStyle& style = *FcbAddPredefinedPattern->style();
  // Any category other than files shows a folder icon.
  if (ACategory != kqPatCategoryFiles) return StyleStandardIcon(style, QStyle::SP_DirIcon);
  const QIcon file = StyleStandardIcon(style, QStyle::SP_FileIcon);
  // For files, the pattern's first character is replaced by "x" and the type is looked up by
  // extension; for example, "*.txt" becomes "x.txt". The theme icon is tried first, then the
  // generic one, then the plain file icon.
  const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x") + APatType.mid(1),
                                                         QMimeDatabase::MatchExtension);
  return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), file));
}

void TFrameProgramSetupPlugins::FillPluginChoices() {
  FcbAddPlugin->clear();
  // FPluginChoices stays parallel to the box's items: item i is FPluginChoices[i], which
  // AddCombinationFromInput relies on.
  FPluginChoices = TModulesSetup::PluginChoices();
  for (const TPluginChoice& choice : FPluginChoices) FcbAddPlugin->addItem(choice.Caption);
  // An empty list leaves the box with no current item.
  FcbAddPlugin->setCurrentIndex(FPluginChoices.isEmpty() ? -1 : 0);
  // The drop-down list shows each plug-in's path whole, however narrow the box.
  QAbstractItemView& list = *FcbAddPlugin->view();
  // The drop-down view is at least as wide as its widest path, plus a vertical scroll bar and both
  // frames.
  list.setMinimumWidth(list.sizeHintForColumn(0) + list.verticalScrollBar()->sizeHint().width() +
                       2 * list.frameWidth());
}

void TFrameProgramSetupPlugins::ReleasePlugins() {
  // The edited plug-in is released first, so its open editor stores into the combination before
  // the rows and choices go.
  ReleaseEditedPlugin();
  FlvRunOrderPatternInstances->clear();
  FcbAddPlugin->clear();
  FPluginChoices.clear();
}

// ---- List -----------------------------------------------------------------------------------

void TFrameProgramSetupPlugins::AppendRow(const TPatternInstanceData& AItem, int AIndex) {
  // Column 0 holds the pattern with its icon and description tooltip, and column 1 the plug-in's
  // path. The row is inserted at AIndex, so list and row positions match.
  auto* row = new QTreeWidgetItem;
  row->setText(0, AItem.PatternMetaRef->PatType);
  row->setIcon(0, PatternIcon(*AItem.PatternMetaRef));
  row->setToolTip(0, PlainToolTip(AItem.PatternMetaRef->PatDescription()));
  row->setText(1, FixPluginPN(AItem.PluginLibRef->PluginPathName(), true, false, true, true));
  FlvRunOrderPatternInstances->insertTopLevelItem(AIndex, row);
}

void TFrameProgramSetupPlugins::ShowCombinations() {
  // The selection signal is suppressed while the rows are rebuilt. Afterwards no row is selected,
  // so EditSelectedCombination shows the hint.
  ReleaseEditedPlugin();
  FSelectionSuppressed = true;
  FlvRunOrderPatternInstances->clear();
  const TCombinationList& list = FModule.Project().Combinations();
  for (int i = 0; i < list.Count(); ++i) AppendRow(list.Item(i), i);
  FSelectionSuppressed = false;
  FillPatternChoices();
  EditSelectedCombination();
  ConfigActions();
}

int TFrameProgramSetupPlugins::SelectedIndex() const {
  const QList<QTreeWidgetItem*> selected = FlvRunOrderPatternInstances->selectedItems();
  // -1 when no row is selected.
  return selected.isEmpty() ? -1
                            : FlvRunOrderPatternInstances->indexOfTopLevelItem(selected.first());
}

void TFrameProgramSetupPlugins::SelectIndex(int AIndex) {
  QTreeWidgetItem* item = FlvRunOrderPatternInstances->topLevelItem(AIndex);
  // An index of -1, or one beyond the rows, clears the selection instead.
  if (!item) return FlvRunOrderPatternInstances->clearSelection();
  FlvRunOrderPatternInstances->setCurrentItem(item);
  item->setSelected(true);
  // The selected row is scrolled into view in the list and any scroll area holding it.
  ShowCellInScrollAreas(*FlvRunOrderPatternInstances, FlvRunOrderPatternInstances->currentIndex());
}

void TFrameProgramSetupPlugins::AddCombinationFromInput(bool AInsert) {
  const QString text = FcbAddPredefinedPattern->currentText();
  // The typed pattern is matched case-insensitively; a match passes the choice's own spelling with
  // true, anything else passes the typed text with false.
  const int chosen = FcbAddPredefinedPattern->findText(text, Qt::MatchFixedString);
  // A plug-in text matching no choice exactly passes nullptr.
  const int plugin = FcbAddPlugin->findText(FcbAddPlugin->currentText(), Qt::MatchExactly);
  // An insert goes before the selected row, or at 0 with none selected; -1 means append.
  const int at = AInsert ? std::max(SelectedIndex(), 0) : -1;
  const TModulesSetup::TAddResult result = FSetup.AddCombinationFromInput(
      chosen >= 0 ? FcbAddPredefinedPattern->itemText(chosen) : text, chosen >= 0,
      plugin >= 0 ? FPluginChoices[plugin].Plugin : nullptr, at);
  // A refused combination gets a translated error message. Any other result besides arAdded ends
  // quietly.
  if (result == TModulesSetup::arRefused) {
    MessageDlgTranslated(FModule.LanguageComposite().Core()->Get_TransResStr(
                             kqlgTransIDProgram, kProgramPluginsSection,
                             QString::fromUtf16(kPlugingMarkedFileKindComp.Key),
                             QString::fromUtf16(kPlugingMarkedFileKindComp.Value), true),
                         mtError, mbOK, 0);
    return;
  }
  if (result != TModulesSetup::arAdded) return;
  const TCombinationList& list = FModule.Project().Combinations();
  // For example, appending to 3 combinations puts the new one at index 3.
  const int index = at >= 0 ? at : list.Count() - 1;
  // The insert itself fires no selection handling. The SelectIndex that follows runs unsuppressed,
  // so OnSelectionChanged opens the new row's editor.
  FSelectionSuppressed = true;
  AppendRow(list.Item(index), index);
  FSelectionSuppressed = false;
  SelectIndex(index);
}

void TFrameProgramSetupPlugins::DeleteSelected() {
  const int index = SelectedIndex();
  if (index < 0) return;
  // The editor is released before the combination is deleted, so its data is stored while the
  // combination still exists.
  ReleaseEditedPlugin();
  FSelectionSuppressed = true;
  const int next = FSetup.DeleteCombination(index);
  delete FlvRunOrderPatternInstances->takeTopLevelItem(index);
  // The selection moves to the row DeleteCombination names while suppressed, so
  // EditSelectedCombination runs once, explicitly.
  SelectIndex(next);
  FSelectionSuppressed = false;
  EditSelectedCombination();
  ConfigActions();
}

void TFrameProgramSetupPlugins::MoveSelected(int ADelta) {
  const int index = SelectedIndex();
  // The editor's data is stored first, whether or not the move happens. A refused move, or none
  // selected, ends here with the editor still open.
  StoreEditorData();
  if (!FSetup.MoveCombination(index, ADelta)) return;
  FSelectionSuppressed = true;
  QTreeWidgetItem* item = FlvRunOrderPatternInstances->takeTopLevelItem(index);
  FlvRunOrderPatternInstances->insertTopLevelItem(index + ADelta, item);
  SelectIndex(index + ADelta);
  // The editor stays open, and FEditedIndex follows the moved row. For example, index 2 with delta
  // -1 becomes 1, so PropDataPerstCur keeps finding the same combination.
  FEditedIndex = index + ADelta;
  FSelectionSuppressed = false;
  ConfigActions();
}

void TFrameProgramSetupPlugins::OnSelectionChanged() {
  if (FSelectionSuppressed) return;
  ConfigActions();
  // The previous combination's editor is stored and its plug-in unloaded before the new one loads.
  ReleaseEditedPlugin();
  EditSelectedCombination();
}

// ---- The selected combination ---------------------------------------------------------------

void TFrameProgramSetupPlugins::EditSelectedCombination() {
  const int index = SelectedIndex();
  // With no row selected, the plug-in side shows only the translated hint.
  if (index < 0) {
    FlblPluginContentHint->setText(FModule.LanguageComposite().Core()->Get_TransResStr(
        kqlgTransIDProgram, kProgramPluginsSection,
        QString::fromUtf16(kPickAddFilterModuleCombo.Key),
        QString::fromUtf16(kPickAddFilterModuleCombo.Value), true));
    FlblPluginContentHint->show();
    return;
  }
  FlblPluginContentHint->hide();
  const TPatternInstanceData& item = FModule.Project().Combinations().Item(index);
  FPSLI_Ref = item.PluginLibRef;
  FEditedIndex = index;
  // The plug-in is loaded before its properties are read for the tabs.
  FPSLI_Ref->LoadPlugin();
  // A running batch's built-ins read the plug-in paths that the edit set-up points at this
  // plug-in: they stay as they are until the batch ends.
  if (!FModule.BatchStatusHas(bsWrapperActive)) FPSLI_Ref->SP_SetupEdit();
  // With signals blocked, adding tabs and choosing tab 0 do not fire currentChanged, so
  // ShowEditorFrame runs once, below. Tab 0 is the information page and tab i shows property i-1.
  const QSignalBlocker blocker(FtbPluginProps);
  FtbPluginProps->addTab(QStringLiteral("Information"));
  for (const auto& property : FPSLI_Ref->Properties())
    FtbPluginProps->addTab(property->ShownName());
  FtbPluginProps->setCurrentIndex(0);
  ShowEditorFrame();
}

void TFrameProgramSetupPlugins::SetupEditedPluginAfterBatch() {
  // The edit set-up skipped while a batch ran is applied once the batch is no longer active.
  if (FPSLI_Ref && !FModule.BatchStatusHas(bsWrapperActive)) FPSLI_Ref->SP_SetupEdit();
}

TMemoryStream* TFrameProgramSetupPlugins::PropDataPerstCur() const {
  const int tab = FtbPluginProps->currentIndex();
  // The information tab, a tab beyond the properties, or no edited combination gives no data.
  // Otherwise the data is found in the edited combination by the tab's property name.
  if (!FPSLI_Ref || FEditedIndex < 0 || tab <= 0 || tab > int(FPSLI_Ref->Properties().size()))
    return nullptr;
  return FModule.Project()
      .Combinations()
      .Item(FEditedIndex)
      .FindPropData(FPSLI_Ref->Properties()[tab - 1]->PropName());
}

void TFrameProgramSetupPlugins::ShowEditorFrame() {
  const int tab = FtbPluginProps->currentIndex();
  if (!FPSLI_Ref || tab < 0) return;
  try {
    if (tab == 0) {
      // The information page gets an empty stream and an empty string with the plug-in record.
      auto* frame = new TFramePluginSetupRoot;
      FPluginFrame = frame;
      TMemoryStream none;
      frame->DoInitData(none, QString(), FPSLI_Ref);
      FrameStartUp(*frame, *FpnlPluginContent);
    } else {
      // The data stream is remembered, so StoreEditorData writes back to the stream the editor was
      // opened with.
      FPropDataPerstCur_Ref = PropDataPerstCur();
      FPluginFrame = OpenPluginPropFrame(*FPSLI_Ref, FPSLI_Ref->Properties()[tab - 1]->PropName(),
                                         FPropDataPerstCur_Ref, *FpnlPluginContent);
    }
  } catch (const Exception& E) {
    // A failed open deletes any frame already made, forgets the data stream and reports the error.
    // The Changed connection below is not made.
    delete std::exchange(FPluginFrame, nullptr);
    FPropDataPerstCur_Ref = nullptr;
    FModule.HandleErrorException(this, E);
    return;
  }
  // Every change in an editor marks the project changed and is passed on as the page's own
  // Changed.
  connect(FPluginFrame, &TFrameCommon::Changed, this, [this] {
    FModule.Project().SetHasProjectChanged(true);
    emit Changed();
  });
}

void TFrameProgramSetupPlugins::StoreEditorData() {
  // Only plug-in editors opened with a data stream store anything, so the information page (no
  // stream) stores nothing.
  if (auto* editor = qobject_cast<TFrameCommonPlugin*>(FPluginFrame);
      editor && FPropDataPerstCur_Ref)
    StorePluginPropFrame(*editor, *FPropDataPerstCur_Ref);
}

void TFrameProgramSetupPlugins::CloseEditorFrame(QWidget& AFocusTo) {
  if (!FPluginFrame) return;
  // First: nothing that follows the focus meets the frame as it goes.
  MoveFocusOutOfFrame(*FPluginFrame, AFocusTo);
  // The data is stored before the frame is deleted, and the stream reference is cleared so a later
  // StoreEditorData finds nothing to write.
  StoreEditorData();
  FPropDataPerstCur_Ref = nullptr;
  // The page no longer has the editor as it goes.
  delete std::exchange(FPluginFrame, nullptr);
}

void TFrameProgramSetupPlugins::ReleaseEditedPlugin() {
  if (!FPSLI_Ref) return;
  // The focus goes to the list, and the plug-in is unloaded only after its editor is gone.
  CloseEditorFrame(*FlvRunOrderPatternInstances);
  FPSLI_Ref->UnloadPlugin();
  // Removing the tabs with signals blocked keeps currentChanged from opening another editor.
  const QSignalBlocker blocker(FtbPluginProps);
  while (FtbPluginProps->count() > 0) FtbPluginProps->removeTab(0);
  // FPSLI_Ref set to null is what ShowEditorFrame, HelpText and SetupEditedPluginAfterBatch check
  // for no plug-in being edited.
  FPSLI_Ref = nullptr;
  FEditedIndex = -1;
}

// ---- Actions and help -----------------------------------------------------------------------

TFrontFocus TFrameProgramSetupPlugins::FocusOf(const QWidget* AControl) const {
  // The two boxes, the list and the Add button, or any child of them, count as the list side.
  // Otherwise the grid editor is asked whether it holds the control.
  if (!AControl) return TFrontFocus::Elsewhere;
  for (const QWidget* control :
       {static_cast<QWidget*>(FcbAddPredefinedPattern), static_cast<QWidget*>(FcbAddPlugin),
        static_cast<QWidget*>(FlvRunOrderPatternInstances), static_cast<QWidget*>(FbtnAdd)})
    if (AControl == control || control->isAncestorOf(AControl)) return TFrontFocus::ListSide;
  const TFramePluginsSetupOptionGrid* grid = GridEditor();
  return grid && grid->GridHolds(AControl) ? TFrontFocus::Grid : TFrontFocus::Elsewhere;
}

bool TFrameProgramSetupPlugins::ListSideHasFocus() const {
  return FocusOf(QApplication::focusWidget()) == TFrontFocus::ListSide;
}

TFramePluginsSetupOptionGrid* TFrameProgramSetupPlugins::GridEditor() const {
  return qobject_cast<TFramePluginsSetupOptionGrid*>(FPluginFrame);
}

TModulesPageInput TFrameProgramSetupPlugins::ActionInput(const QWidget* AFocus) const {
  TModulesPageInput input;
  // The editor kind is Grid, Information or Other by the open frame's class; with no frame, the
  // input's own default stays.
  TFramePluginsSetupOptionGrid* grid = GridEditor();
  input.Focus = FocusOf(AFocus);
  input.HasFilterText = !FcbAddPredefinedPattern->currentText().isEmpty();
  input.HasPluginText = !FcbAddPlugin->currentText().isEmpty();
  input.CombinationCount = FlvRunOrderPatternInstances->topLevelItemCount();
  input.SelectedIndex = SelectedIndex();
  if (grid) {
    input.Editor = TFrontEditor::Grid;
    input.Grid = grid->RowChecks();
  } else if (qobject_cast<TFramePluginSetupRoot*>(FPluginFrame)) {
    input.Editor = TFrontEditor::Information;
  } else if (FPluginFrame) {
    input.Editor = TFrontEditor::Other;
  }
  return input;
}

void TFrameProgramSetupPlugins::ConfigActions() {
  const TModulesPageStates states =
      ModulesPageActionStates(ActionInput(QApplication::focusWidget()));
  ALI_AddItem()->setEnabled(states.Add);
  ALI_InsertItem()->setEnabled(states.Insert);
  ALI_DeleteItem()->setEnabled(states.Delete);
  ALI_SwapItemUp()->setEnabled(states.SwapUp);
  ALI_SwapItemDown()->setEnabled(states.SwapDown);
  const QString help = HelpText();
  // The help text is replaced, and the box's height recomputed, only when the text differs from
  // the one shown.
  if (FHelpShown == help) return;
  FHelpShown = help;
  FmemDetails->setPlainText(help);
  CalcHelpHeight();
}

void TFrameProgramSetupPlugins::AddItem(bool AInsert) {
  // The action goes to whichever side has the focus: a combination from the list side, a grid row
  // from the grid editor. Focus elsewhere does nothing.
  if (ListSideHasFocus())
    AddCombinationFromInput(AInsert);
  else if (TFramePluginsSetupOptionGrid* grid = GridEditor())
    AInsert ? grid->InsertRow() : grid->AddRow();
}

void TFrameProgramSetupPlugins::DeleteItem() {
  // With the focus on the list side, the selected combination is deleted; otherwise the grid
  // editor, if open, deletes its row.
  if (ListSideHasFocus())
    DeleteSelected();
  else if (TFramePluginsSetupOptionGrid* grid = GridEditor())
    grid->DeleteRow();
}

void TFrameProgramSetupPlugins::SwapItem(int ADelta) {
  // Moves follow the same focus rule: the selected combination on the list side, otherwise the
  // grid editor's row.
  if (ListSideHasFocus())
    MoveSelected(ADelta);
  else if (TFramePluginsSetupOptionGrid* grid = GridEditor())
    grid->MoveRow(ADelta);
}

void TFrameProgramSetupPlugins::LanguageCulture_SetNativeOnce_GUI() {
  SaveTransControls(kProgramPluginsSection, kTranslatedControls);
}

void TFrameProgramSetupPlugins::LanguageCulture_LoadCurrent_GUI() {
  LoadTransControls(kProgramPluginsSection, kTranslatedControls);
  // The open editor reloads its own texts too, since its controls are not in this page's list.
  if (FPluginFrame) FPluginFrame->LanguageCulture_LoadCurrent_GUI();
}

bool TFrameProgramSetupPlugins::CanImport() const {
  // Each of these passes the request to the open editor; with none open, the answer is false and
  // the action does nothing.
  return FPluginFrame && FPluginFrame->CanImport();
}
bool TFrameProgramSetupPlugins::CanExport() const {
  return FPluginFrame && FPluginFrame->CanExport();
}
void TFrameProgramSetupPlugins::DoImport() {
  if (FPluginFrame) FPluginFrame->DoImport();
}
void TFrameProgramSetupPlugins::DoExport() {
  if (FPluginFrame) FPluginFrame->DoExport();
}
bool TFrameProgramSetupPlugins::Can_ServiceRequest_InsertFilePath() const {
  return FPluginFrame && FPluginFrame->Can_ServiceRequest_InsertFilePath();
}
bool TFrameProgramSetupPlugins::Can_ServiceRequest_OpenTextEditor() const {
  return FPluginFrame && FPluginFrame->Can_ServiceRequest_OpenTextEditor();
}
bool TFrameProgramSetupPlugins::ServiceRequest_InsertFilePath() {
  return FPluginFrame && FPluginFrame->ServiceRequest_InsertFilePath();
}
bool TFrameProgramSetupPlugins::ServiceRequest_OpenTextEditor() {
  return FPluginFrame && FPluginFrame->ServiceRequest_OpenTextEditor();
}
bool TFrameProgramSetupPlugins::Can_Frame_Print() const {
  return FPluginFrame && FPluginFrame->Can_Frame_Print();
}
bool TFrameProgramSetupPlugins::Frame_Print() {
  return FPluginFrame && FPluginFrame->Frame_Print();
}

QString TFrameProgramSetupPlugins::HelpText() const {
  TkqlgLanguageController& language = *FModule.LanguageComposite().Core();
  const auto text = [&language](const TkqlgNativeText& AText) {
    return language.Get_TransResStr(kqlgTransIDProgram, kSectionHelp, QString::fromUtf16(AText.Key),
                                    QString::fromUtf16(AText.Value), true);
  };
  QString help;
  const int tab = FtbPluginProps->currentIndex();
  // Only a property tab adds that property's help, and a grid property also adds its ignore-rows
  // text.
  if (FPSLI_Ref && tab > 0 && tab <= int(FPSLI_Ref->Properties().size())) {
    const TPluginProperty& property = *FPSLI_Ref->Properties()[tab - 1];
    help = property.Help();
    if (const auto* grid = dynamic_cast<const TPluginPropertyGrid*>(&property))
      help += QStringLiteral("\r\n\r\n") + GridIgnoreRowsToText(*grid);
  }
  const auto* gridEditor = qobject_cast<const TFramePluginsSetupOptionGrid*>(FPluginFrame);
  // A grid editor with a password column adds the note about sensitive data.
  if (gridEditor && gridEditor->HasPasswordColumn())
    help += QStringLiteral("\r\n\r\n") + text(kProjectStoreSensitiveData);
  help = help.trimmed();
  // With nothing gathered, as on the information tab of a plug-in with no password grid, the
  // general help about filters and modules is shown.
  return help.isEmpty() ? text(kBatchSetupModules) : help;
}
