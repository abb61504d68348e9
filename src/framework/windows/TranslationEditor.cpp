// TkqTranslationEditor: the two sides, their tabs, the file, edit and search actions, Sync and
// the action states.

#include "framework/windows/TranslationEditor.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "controls/EditActions.h"
#include "controls/RichEdit.h"
#include "controls/SearchReplace.h"
#include "controls/StyleIcons.h"
#include "controls/Tabset.h"
#include "controls/TextPorts.h"
#include "foundation/AppGlobals.h"
#include "framework/TranslationFiles.h"
#include "framework/windows/FilePickers.h"
#include "localization/MessageDialogs.h"
#include "localization/NativeTextTable.h"

namespace {

// The native language's id: its folder fills the left side. IsEditable compares against it
// ignoring case, so "EN-US" is also refused as an edited language.
const QString kNative = QStringLiteral("en-us");
// Period of the timer that re-runs TransUpdateActions. Selection and clipboard changes reach the
// actions only through this polling, since the page listens to no signal for them.
constexpr int kUpdateIntervalMs = 150;

// The section of kqlgTransIDShared where Init registers this page's own messages and where Text
// looks them up.
const QString kSectionTexts = QStringLiteral("__MixedText__TranslationEditor");
// Shown by Sync when the native file of the current tab reads as empty. Sync sets
// {dynDirFilePathName} to that file's path just before.
constexpr TkqlgNativeText kSyncNoNativeFile = {
    u"SyncNoNativeFile",
    u"The native file \"{dynDirFilePathName}\" does not exist, so there is nothing to sync "
    u"with. The translation is left as it is."};
// Shown by NewOpen when the chosen folder's parent is not the translation folder.
// {dynDirFilePathName} then names the folder that is used instead.
constexpr TkqlgNativeText kFolderOutside = {
    u"FolderOutside",
    u"Translations are kept in the translation folder: the files of this language are read "
    u"from and saved in \"{dynDirFilePathName}\"."};
// Init registers this table with "__curly", so the {…} names in both texts are filled from
// template variables.
constexpr TkqlgNativeText kTexts[] = {kSyncNoNativeFile, kFolderOutside};

// True for any non-empty id other than the native one. For example, "de-de" gives true, while ""
// and "En-US" give false. This decides whether the right side loads, is writable and can be saved.
bool IsEditable(const QString& ALanID) {
  return !ALanID.isEmpty() && ALanID.compare(kNative, Qt::CaseInsensitive) != 0;
}

}  // namespace

// Builds the toolbar and both side panels, then wires up tab changes, search, and the timed and
// focus-driven action refresh. No file is shown until Init runs.
TkqTranslationEditor::TkqTranslationEditor(QWidget* AParent) : QWidget(AParent) {
  setObjectName(QStringLiteral("tsTranslation"));
  auto* layout = new QVBoxLayout(this);
  BuildToolBar();
  // BuildToolBar leaves the toolbar parented but outside any layout. It is found again here by its
  // object name.
  layout->addWidget(findChild<QToolBar*>(QStringLiteral("tbTranslation")));
  auto* sides = new QWidget(this);
  sides->setObjectName(QStringLiteral("pnlTranslateSideBySide"));
  auto* sidesLayout = new QHBoxLayout(sides);
  sidesLayout->setContentsMargins(0, 0, 0, 0);
  sidesLayout->setSpacing(0);
  // The two sides share the width equally.
  sidesLayout->addWidget(
      BuildSide("pnlTranslateSideNative", "edtTranslationHeadingNative", "reTranslationNative",
                "tabsetTranslationNative", FedtTranslationHeadingNative, FreTranslationNative,
                FtabsetTranslationNative),
      1);
  sidesLayout->addWidget(
      BuildSide("pnlTranslateSideNew", "edtTranslationHeadingNew", "reTranslationNew",
                "tabsetTranslationNew", FedtTranslationHeadingNew, FreTranslationNew,
                FtabsetTranslationNew),
      1);
  layout->addWidget(sides, 1);
  // The left side is never edited. The right side's read-only state is set by TransUpdateActions
  // from the edited language.
  FreTranslationNative->setReadOnly(true);

  // A tab bar whose last tab is removed reports -1, so only valid indices load a file.
  connect(FtabsetTranslationNative, &QTabBar::currentChanged, this, [this](int AIndex) {
    if (AIndex >= 0) TransNativeLoadFile(FtabsetTranslationNative->tabText(AIndex));
  });
  // Right-side switches go through NewTabChanged, so unsaved edits are asked about before another
  // file replaces them.
  connect(FtabsetTranslationNew, &QTabBar::currentChanged, this,
          &TkqTranslationEditor::NewTabChanged);

  // The lambda runs at each search, so the search always uses whichever control has the window's
  // focus at that moment rather than a fixed editor.
  FSearchReplace = new TkqSearchReplace(*this, [this] { return TextPortFor(ActiveControl()); });
  connect(FALI_Edit_Search_FindOpen, &QAction::triggered, FSearchReplace,
          &TkqSearchReplace::FindOpen);
  connect(FALI_Edit_Search_FindNext, &QAction::triggered, FSearchReplace,
          &TkqSearchReplace::FindNext);
  connect(FALI_Edit_Search_ReplaceOpen, &QAction::triggered, FSearchReplace,
          &TkqSearchReplace::ReplaceOpen);

  // The timer is parented to the page, so it ends with the page. It starts at once, before Init,
  // so TransUpdateActions must cope with an empty FNewLinguaID.
  FUpdateTimer = new QTimer(this);
  connect(FUpdateTimer, &QTimer::timeout, this, &TkqTranslationEditor::TransUpdateActions);
  FUpdateTimer->start(kUpdateIntervalMs);
  // Any focus move in the application refreshes the actions at once, instead of waiting for the
  // next tick. The destructor drops this connection.
  connect(qApp, &QApplication::focusChanged, this, &TkqTranslationEditor::TransUpdateActions);
}

TkqTranslationEditor::~TkqTranslationEditor() {
  // Closing an open dialog of the page moves the focus while the actions are already gone.
  disconnect(qApp, nullptr, this, nullptr);
}

// Creates an action that the page owns and lists. The tooltip falls back to the caption when no
// hint is given, so Cut gets the tooltip "Cut". The shortcut works only within the page until Init
// widens it to the window.
QAction* TkqTranslationEditor::AddAction(const char* AName, const QString& ACaption,
                                         const QString& AHint, const QKeySequence& AShortcut) {
  auto* action = new QAction(ACaption, this);
  action->setObjectName(QString::fromLatin1(AName));
  action->setToolTip(AHint.isEmpty() ? ACaption : AHint);
  action->setStatusTip(AHint);
  action->setShortcut(AShortcut);
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(action);
  return action;
}

void TkqTranslationEditor::BuildToolBar() {
  auto* toolbar = new QToolBar(QStringLiteral("Edit"), this);
  toolbar->setObjectName(QStringLiteral("tbTranslation"));
  toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  FALI_File_New = AddAction("ALI_File_New", QStringLiteral("New"),
                            QStringLiteral("Add support for a new language"), QKeySequence::New);
  FALI_File_Open = AddAction("ALI_File_Open", QStringLiteral("Open"),
                             QStringLiteral("Edit an existing language"), QKeySequence::Open);
  FALI_File_Save = AddAction("ALI_File_Save", QStringLiteral("Save"),
                             QStringLiteral("Save translated language file"), QKeySequence::Save);
  FALI_File_Update = AddAction("ALI_File_Update", QStringLiteral("Update"),
                               QStringLiteral("Save and update shown program translation"), {});
  FALI_Edit_Cut = AddAction("ALI_Edit_Cut", QStringLiteral("Cut"), {}, QKeySequence::Cut);
  FALI_Edit_Copy = AddAction("ALI_Edit_Copy", QStringLiteral("Copy"), {}, QKeySequence::Copy);
  FALI_Edit_Paste = AddAction("ALI_Edit_Paste", QStringLiteral("Paste"), {}, QKeySequence::Paste);
  FALI_Edit_Delete =
      AddAction("ALI_Edit_Delete", QString(), {}, QKeySequence(Qt::CTRL | Qt::Key_Delete));
  FALI_Edit_SelectAll = AddAction("ALI_Edit_SelectAll", QString(), {}, QKeySequence::SelectAll);
  FALI_Edit_Undo = AddAction("ALI_Edit_Undo", QStringLiteral("Undo"), {}, QKeySequence::Undo);
  FALI_Edit_Search_FindOpen = AddAction("ALI_Edit_Search_FindOpen", QStringLiteral("Find"), {},
                                        QKeySequence(Qt::CTRL | Qt::Key_F));
  FALI_Edit_Search_FindNext =
      AddAction("ALI_Edit_Search_FindNext", QStringLiteral("Next"), {}, QKeySequence(Qt::Key_F3));
  FALI_Edit_Search_ReplaceOpen = AddAction("ALI_Edit_Search_ReplaceOpen", QStringLiteral("Replace"),
                                           {}, QKeySequence(Qt::CTRL | Qt::Key_R));
  FALI_Edit_Sync = AddAction("ALI_Edit_Sync", QStringLiteral("Sync"), {}, {});

  // Each pair gives an action and the style pixmap for its icon. Delete, SelectAll and FindNext
  // are not listed, have no icon and are not put on the toolbar; they are reached through their
  // shortcuts.
  const std::pair<QAction*, QStyle::StandardPixmap> icons[] = {
      {FALI_File_New, QStyle::SP_FileDialogNewFolder},
      {FALI_File_Open, QStyle::SP_DirOpenIcon},
      {FALI_File_Save, QStyle::SP_DialogSaveButton},
      {FALI_File_Update, QStyle::SP_BrowserReload},
      {FALI_Edit_Cut, QStyle::SP_DialogDiscardButton},
      {FALI_Edit_Copy, QStyle::SP_FileIcon},
      {FALI_Edit_Paste, QStyle::SP_DialogApplyButton},
      {FALI_Edit_Undo, QStyle::SP_ArrowBack},
      {FALI_Edit_Search_FindOpen, QStyle::SP_FileDialogContentsView},
      {FALI_Edit_Search_ReplaceOpen, QStyle::SP_FileDialogListView},
      {FALI_Edit_Sync, QStyle::SP_BrowserReload}};
  // StyleStandardIcon resolves each pixmap through this page's style.
  for (const auto& [action, icon] : icons) action->setIcon(StyleStandardIcon(*style(), icon));
  toolbar->addActions({FALI_File_New, FALI_File_Open});
  toolbar->addSeparator();
  toolbar->addActions({FALI_File_Save, FALI_File_Update});
  toolbar->addSeparator();
  toolbar->addActions({FALI_Edit_Cut, FALI_Edit_Copy, FALI_Edit_Paste});
  toolbar->addSeparator();
  toolbar->addAction(FALI_Edit_Undo);
  toolbar->addSeparator();
  toolbar->addActions({FALI_Edit_Search_FindOpen, FALI_Edit_Search_ReplaceOpen});
  toolbar->addSeparator();
  toolbar->addAction(FALI_Edit_Sync);

  connect(FALI_File_New, &QAction::triggered, this, [this] { NewOpen(true); });
  connect(FALI_File_Open, &QAction::triggered, this, [this] { NewOpen(false); });
  connect(FALI_File_Save, &QAction::triggered, this, &TkqTranslationEditor::Save);
  connect(FALI_File_Update, &QAction::triggered, this, &TkqTranslationEditor::Update);
  connect(FALI_Edit_Sync, &QAction::triggered, this, &TkqTranslationEditor::Sync);
  // The six edit actions share one handler. Each pair gives the operation that EditAction applies
  // to the focused control.
  const std::pair<QAction*, void (*)(QWidget*)> edits[] = {
      {FALI_Edit_Cut, EditActionCut},
      {FALI_Edit_Copy, EditActionCopy},
      {FALI_Edit_Paste, EditActionPaste},
      {FALI_Edit_Delete, EditActionDelete},
      {FALI_Edit_SelectAll, EditActionSelectAll},
      {FALI_Edit_Undo, EditActionUndo}};
  // The init-capture copies the function pointer, because a structured binding cannot be captured
  // directly before C++20.
  for (const auto& [action, operation] : edits)
    connect(action, &QAction::triggered, this, [this, edit = operation] { EditAction(edit); });
}

// Builds one side as a read-only heading, an unwrapped editor with line numbers in its gutter, and
// tabs underneath, stacked with no margins. The new widgets are returned through the reference
// parameters, which fill the caller's fields.
QWidget* TkqTranslationEditor::BuildSide(const char* APanel, const char* AHeading,
                                         const char* AEditor, const char* ATabset,
                                         QLineEdit*& AHeadingEdit, TkqRichEdit*& AEditorRef,
                                         TkqTabset*& ATabsetRef) {
  auto* panel = new QWidget(this);
  panel->setObjectName(QString::fromLatin1(APanel));
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  AHeadingEdit = new QLineEdit(panel);
  AHeadingEdit->setObjectName(QString::fromLatin1(AHeading));
  AHeadingEdit->setReadOnly(true);
  AEditorRef = new TkqRichEdit(panel);
  AEditorRef->setObjectName(QString::fromLatin1(AEditor));
  AEditorRef->setLineWrapMode(QPlainTextEdit::NoWrap);
  AEditorRef->SetDrawGutterLineNumbers(true);
  ATabsetRef = new TkqTabset(panel);
  ATabsetRef->setObjectName(QString::fromLatin1(ATabset));
  ATabsetRef->setShape(QTabBar::RoundedSouth);
  layout->addWidget(AHeadingEdit);
  // Stretch 1 gives the editor all the spare height, between the heading and the tabs.
  layout->addWidget(AEditorRef, 1);
  layout->addWidget(ATabsetRef);
  return panel;
}

// Stores the controller and the language callback, and registers this page's texts. It then fills
// the native tabs and loads the first one, and loads the edited language when IsEditable accepts
// it.
void TkqTranslationEditor::Init(TkqlgLanguageController& AController, const QString& ALanguage,
                                TkqChooseLanguage AChooseLanguage) {
  FController = &AController;
  FChooseLanguage = std::move(AChooseLanguage);
  SetNative_Table(AController, kqlgTransIDShared, kSectionTexts, kTexts, QStringLiteral("__curly"));
  {
    // Blocks currentChanged while the tabs are added, so no load runs per tab. A single explicit
    // load follows.
    const QSignalBlocker blocker(FtabsetTranslationNative);
    for (const QString& tab : TransLanguageTabs(kNative)) FtabsetTranslationNative->addTab(tab);
    FtabsetTranslationNative->setCurrentIndex(0);
  }
  TransNativeLoadFile(FtabsetTranslationNative->tabText(0));
  // For "en-us" or an empty id the right side stays empty and FNewLinguaID stays empty, so Save,
  // Update and Sync stay disabled.
  if (IsEditable(ALanguage)) TransNewLoadLanguage(ALanguage);
  // Like the window's own actions, these work whichever page is shown.
  window()->addActions(actions());
  // WindowShortcut makes the shortcuts fire anywhere in the window, not only inside the page.
  for (QAction* action : actions()) action->setShortcutContext(Qt::WindowShortcut);
  // Sets the enabled states now rather than at the first timer tick.
  TransUpdateActions();
}

void TkqTranslationEditor::showEvent(QShowEvent* AEvent) {
  QWidget::showEvent(AEvent);
  // Highlighting is attached only on the first show. Later shows just run the base handler.
  if (FHighlighted) return;
  FHighlighted = true;
  HighlightRichEdit(*FreTranslationNative, TkqHighlightMode::Ini);
  HighlightRichEdit(*FreTranslationNew, TkqHighlightMode::Ini);
}

// The heading shows the translation folder joined to the relative path. The editor gets that
// file's text, read from the same folder.
void TkqTranslationEditor::LoadInto(QLineEdit* AHeading, TkqRichEdit* AEditor,
                                    const QString& ARelPath) {
  AHeading->setText(kqAppDirTrans + ARelPath);
  AEditor->setPlainText(TransReadFile(kqAppDirTrans, ARelPath));
}

void TkqTranslationEditor::TransNativeLoadFile(const QString& ARelPath) {
  LoadInto(FedtTranslationHeadingNative, FreTranslationNative, ARelPath);
}

// Loads a right-side file and works out its language. It prefers the Lingua_ID stored in the
// controller's metadata for the file name, and falls back to the tab's language.
void TkqTranslationEditor::TransNewLoadFile(const QString& ARelPath) {
  const QString lanID = TransTabLanguage(ARelPath);
  FNewLinguaID.clear();
  if (FController) {
    // Takes the part after the last '/', so "xx/file.ini" gives "file.ini".
    const QString fileName = ARelPath.section(u'/', -1);
    FNewLinguaID = FController->Get_TransMetaData(lanID, fileName).Lingua_ID;
  }
  // If the metadata id is empty or "en-us" while the tab's language is "de-de", FNewLinguaID
  // becomes "de-de". When neither id is editable, saving ends up disabled.
  if (IsEditable(lanID) && !IsEditable(FNewLinguaID)) FNewLinguaID = lanID;
  LoadInto(FedtTranslationHeadingNew, FreTranslationNew, ARelPath);
  // Loading is not an edit. Clearing the flag keeps AskSaveChanges from asking about text that was
  // just read.
  FreTranslationNew->document()->setModified(false);
  // Refreshes now, so Save and the editor's read-only state follow the new FNewLinguaID.
  TransUpdateActions();
}

// Replaces the right-side tabs with those of ALanID's folder and loads the first. For a
// non-editable id, the right side is left with no tabs.
void TkqTranslationEditor::TransNewLoadLanguage(const QString& ALanID) {
  {
    // Blocks NewTabChanged while tabs are removed and re-added, so no save question or load
    // happens for each tab.
    const QSignalBlocker blocker(FtabsetTranslationNew);
    while (FtabsetTranslationNew->count() > 0) FtabsetTranslationNew->removeTab(0);
    // Reset before the early return, so AskSaveChanges sees no current file while the right side
    // has no tabs.
    FNewTabIndex = -1;
    if (!IsEditable(ALanID)) return;
    // The language's folder as it is spelt, so its files are read and saved there.
    for (const QString& tab : TransLanguageTabs(LanguageFolderName(kqAppDirTrans, ALanID)))
      FtabsetTranslationNew->addTab(tab);
    FtabsetTranslationNew->setCurrentIndex(0);
  }
  // FNewTabIndex records the tab whose file is in the editor. NewTabChanged returns to it when a
  // switch is cancelled.
  FNewTabIndex = 0;
  TransNewLoadFile(FtabsetTranslationNew->tabText(0));
}

// With a controller, returns the translation from this page's section with its placeholders
// filled. Without one, returns the English text as written.
QString TkqTranslationEditor::Text(const TkqlgNativeText& AText) const {
  return FController ? FController->Get_TransResStr(kqlgTransIDShared, kSectionTexts,
                                                    QString::fromUtf16(AText.Key),
                                                    QString::fromUtf16(AText.Value), true)
                     : QString::fromUtf16(AText.Value);
}

// New and Open differ only in which action's text titles the folder picker. The last component of
// the chosen path is taken as the language id.
void TkqTranslationEditor::NewOpen(bool AOfferNewFolder) {
  const QAction* action = AOfferNewFolder ? FALI_File_New : FALI_File_Open;
  // If the page is destroyed while the picker is open, the guard becomes null and the method
  // returns without touching any member.
  const QPointer<TkqTranslationEditor> self(this);
  QString folder = FilePickers().SelectDirectory(this, action->text(), false, kqAppDirTrans);
  if (!self) return;
  while (folder.endsWith(u'/') && folder.size() > 1) folder.chop(1);
  const QString lanID = folder.section(u'/', -1);
  if (lanID.isEmpty()) return;
  // The files are always those below the translation folder; a folder chosen elsewhere only
  // names the language.
  if (QFileInfo(folder).absolutePath() + u'/' != QFileInfo(kqAppDirTrans).absoluteFilePath() &&
      FController) {
    FController->AddTemplateVar(QStringLiteral("dynDirFilePathName"), kqAppDirTrans + lanID + u'/',
                                nullptr, true);
    MessageDlgTranslated(Text(kFolderOutside), mtInformation, mbOK, 0);
  }
  TransNewLoadLanguage(lanID);
}

// Returns true at once when there is nothing to ask: no changes, no current file, or no controller
// to build the question. Yes saves the file of FNewTabIndex, No drops the changes, and Cancel
// returns false.
bool TkqTranslationEditor::AskSaveChanges() {
  if (!FreTranslationNew->document()->isModified() || FNewTabIndex < 0 || !FController) return true;
  FController->AddTemplateVar(QStringLiteral("dynDirFilePathName"),
                              kqAppDirTrans + FtabsetTranslationNew->tabText(FNewTabIndex), nullptr,
                              true);
  const QString question = FController->Get_TransResStr(
      kqlgTransIDGeneral, QStringLiteral("__MixedText__ManageFiles"),
      QStringLiteral("SaveFileChanges"),
      QStringLiteral("Save file \"{dynDirFilePathName}\" changes?"), true);
  switch (MessageDlgTranslated(question, mtConfirmation, mbYes | mbNo | mbCancel, 0)) {
    case mrCancel:
      return false;
    case mrYes: {
      // The file the text belongs to.
      const QSignalBlocker blocker(FtabsetTranslationNew);
      // Save writes the current tab's file, so the tab bar is briefly set to the tab the text came
      // from and then put back. Signals are blocked, so neither move loads a file.
      const int shown = FtabsetTranslationNew->currentIndex();
      FtabsetTranslationNew->setCurrentIndex(FNewTabIndex);
      const bool saved = Save();
      FtabsetTranslationNew->setCurrentIndex(shown);
      return saved;
    }
    // No, or any other result: the modified flag is cleared and the caller goes on to load another
    // file over the text.
    default:
      FreTranslationNew->document()->setModified(false);
      return true;
  }
}

void TkqTranslationEditor::NewTabChanged(int AIndex) {
  if (AIndex < 0) return;
  // When the switch is declined, the tab bar is put back to the tab still shown. Signals are
  // blocked so this handler is not re-entered.
  if (!AskSaveChanges()) {
    const QSignalBlocker blocker(FtabsetTranslationNew);
    FtabsetTranslationNew->setCurrentIndex(FNewTabIndex);
    return;
  }
  // The new index is stored before loading, so later save questions name this file.
  FNewTabIndex = AIndex;
  TransNewLoadFile(FtabsetTranslationNew->tabText(AIndex));
}

// Writes the current tab's file. Returns false when there is no tab or when the write fails.
bool TkqTranslationEditor::Save() {
  const int index = FtabsetTranslationNew->currentIndex();
  if (index < 0) return false;
  const QString relPath = FtabsetTranslationNew->tabText(index);
  if (!TransSaveFile(kqAppDirTrans, relPath, FreTranslationNew->toPlainText())) {
    // The translation stays marked as changed, so it is not lost by a switch or a close.
    ShowFileSaveFailed(TransUtf8FilePath(kqAppDirTrans, relPath));
    return false;
  }
  FreTranslationNew->document()->setModified(false);
  return true;
}

// The program is switched only after a successful save, to the language taken from the tab's path,
// and only if Init was given a callback.
void TkqTranslationEditor::Update() {
  const int index = FtabsetTranslationNew->currentIndex();
  if (index < 0 || !Save()) return;
  if (FChooseLanguage) FChooseLanguage(TransTabLanguage(FtabsetTranslationNew->tabText(index)));
}

// Merges the native file of the same name with the right side's file as read from disk. Unsaved
// edits in the editor are therefore replaced. The result is marked modified, so it still has to be
// saved.
void TkqTranslationEditor::Sync() {
  const int index = FtabsetTranslationNew->currentIndex();
  if (index < 0) return;
  // Tabs are paired by position, so the left side moves to the same index when it has that many
  // tabs.
  if (FtabsetTranslationNative->currentIndex() != index &&
      index < FtabsetTranslationNative->count())
    FtabsetTranslationNative->setCurrentIndex(index);
  const QString newRel = FtabsetTranslationNew->tabText(index);
  // Joins the native folder to the file name, so "de-de/file.ini" becomes "en-us/file.ini".
  const QString nativeRel = kNative + u'/' + newRel.section(u'/', -1);
  const QString native = TransReadFile(kqAppDirTrans, nativeRel);
  // An empty read counts as no native file, and the right side is left unchanged.
  if (native.isEmpty()) {
    if (FController)
      FController->AddTemplateVar(QStringLiteral("dynDirFilePathName"),
                                  TransUtf8FilePath(kqAppDirTrans, nativeRel), nullptr, true);
    MessageDlgTranslated(Text(kSyncNoNativeFile), mtError, mbOK, 0);
    return;
  }
  const QString synced = TransSync(native, TransReadFile(kqAppDirTrans, newRel));
  FreTranslationNew->setPlainText(synced);
  FreTranslationNew->document()->setModified(true);
  FreTranslationNew->setReadOnly(false);
}

QWidget* TkqTranslationEditor::ActiveControl() const {
  // Uses the window's focus widget, so the edit and search actions can also act on an edit outside
  // this page.
  return window()->focusWidget();
}

void TkqTranslationEditor::EditAction(void (*AOperation)(QWidget*)) {
  // The operation runs only when EditStateOf judges the focused widget to be an edit. Otherwise
  // the action does nothing.
  if (QWidget* control = ActiveControl(); EditStateOf(control).IsEdit) AOperation(control);
}

// Disables every page action, then re-enables some. New and Open are always on. Save, Update and
// Sync depend on FNewLinguaID. The edit actions follow the focused edit, and those that change
// text need it to be writable.
void TkqTranslationEditor::TransUpdateActions() {
  // A call that arrives while the states are being rewritten returns at once. Both the timer and
  // focusChanged call this method.
  if (FUpdatingActions) return;
  FUpdatingActions = true;
  for (QAction* action : actions()) action->setEnabled(false);
  FALI_File_New->setEnabled(true);
  FALI_File_Open->setEnabled(true);
  const bool editable = IsEditable(FNewLinguaID);
  FALI_File_Save->setEnabled(editable);
  FALI_File_Update->setEnabled(editable);
  FALI_Edit_Sync->setEnabled(editable);
  // The right editor's writability follows the same rule, so it is read-only for "en-us" or when
  // no language is loaded.
  FreTranslationNew->setReadOnly(!editable);

  // While another window, such as a dialog, is active, no control counts as an edit, so every edit
  // action stays off.
  const TkqEditState edit = EditStateOf(window()->isActiveWindow() ? ActiveControl() : nullptr);
  if (edit.IsEdit) {
    FALI_Edit_SelectAll->setEnabled(edit.HasText);
    FALI_Edit_Search_FindOpen->setEnabled(edit.HasText);
    FALI_Edit_Search_FindNext->setEnabled(edit.HasText);
    FALI_Edit_Copy->setEnabled(edit.HasSel);
    // Cut, Delete, Paste, Undo and Replace change the text, so they stay off in a read-only edit
    // such as the left side.
    if (!edit.ReadOnly) {
      FALI_Edit_Search_ReplaceOpen->setEnabled(edit.HasText);
      FALI_Edit_Cut->setEnabled(edit.HasSel);
      FALI_Edit_Delete->setEnabled(edit.HasSel);
      FALI_Edit_Paste->setEnabled(ClipboardHoldsText());
      FALI_Edit_Undo->setEnabled(edit.CanUndo);
    }
  }
  FUpdatingActions = false;
}
