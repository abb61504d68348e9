// TFormOptions: the options window's pages, its controls made from the option rows, the dynamic
// help, OK and the active page.

#include "app/windows/FormOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ModuleShared.h"
#include "app/ProgramOptionRow.h"
#include "app/Project.h"
#include "app/ProjectsList.h"
#include "app/windows/FormFront.h"
#include "controls/ControlRoutines.h"
#include "controls/EdtLinked.h"
#include "controls/Panel.h"
#include "foundation/AppGlobals.h"
#include "framework/windows/FilePickers.h"
#include "framework/windows/LanguageAssistantControls.h"
#include "framework/windows/LanguageCompositeAll.h"
#include "localization/LanguageController.h"
#include "localization/NativeTextTable.h"
#include "rtl/IniFile.h"

namespace {

// Translation section for this window's own control texts; LanguageCulture_SetNativeOnce_GUI saves
// them and LanguageCulture_LoadCurrent_GUI loads them.
const QString kSectionGUI = QStringLiteral("_ProgramOptions");
// Translation section for the options' help texts; LanguageCulture_SetNativeOnce registers them
// here and OnEnterExit reads them back from the same section.
const QString kSectionHelp = QStringLiteral("__HelpText_ProgramOptions");
// Key under the window's object name in the ini file that holds the index of the active tab.
const QString kKeyActivePage = QStringLiteral("pgcOptions.ActivePageIndex");
constexpr int kTrackBarMinWidth = 120;

// The pages in tab order, each with the group that holds its options.
struct TOptionsPage {
  const char* Name;
  const char* Caption;
  const char* Group;
  const char* GroupCaption;
};
// Each Name becomes the tab widget's object name, and BuildPages and FocusPageControl compare it
// with TProgramOptionRow::Tab, so a row shows only on the page whose Name equals its Tab. The
// array order is the tab order, and the index saved by SaveMiscGUI refers to that order.
constexpr TOptionsPage kPages[] = {
    {"tsGeneral", "General", "gbProjectsGP", "Projects"},
    {"tsVisuals", "Visuals", "gbPersistenceVU", "User Interface Persistence"},
    {"tsSecurity", "Security", "gbBatchingSB", "Batching"},
    {"tsLogging", "Logging", "gbBatchesLB", "Batches"}};

QLineEdit* NumberEdit(QWidget* AParent) {
  auto* edit = new QLineEdit(AParent);
  edit->setMaximumWidth(60);
  return edit;
}

// The range always starts at 0, with a tick every ATicks steps; for example, AMax 100 and ATicks
// 10 give marks at 0, 10, … 100.
QSlider* TrackBar(int AMax, int ATicks, QWidget* AParent) {
  auto* bar = new QSlider(Qt::Horizontal, AParent);
  bar->setMinimumWidth(kTrackBarMinWidth);
  bar->setRange(0, AMax);
  bar->setTickPosition(QSlider::TicksBelow);
  bar->setTickInterval(ATicks);
  return bar;
}

// A form row after a label: a field and the control beside it.
void AddPairRow(QFormLayout* AForm, QStringView ALabel, QWidget* AField, int AFieldStretch,
                QWidget* ABeside, int ABesideStretch) {
  // The stretch factors decide which control takes the spare width: for a number row the bar (0
  // and 1), for a path row the edit (1 and 0).
  auto* row = new QHBoxLayout;
  row->addWidget(AField, AFieldStretch);
  row->addWidget(ABeside, ABesideStretch);
  AForm->addRow(ALabel.toString(), row);
}

// A group box filling the top of a page, with a form whose long labels go above their fields.
QFormLayout* Group(const TOptionsPage& APage, QWidget* APageWidget) {
  auto* layout = new QVBoxLayout(APageWidget);
  auto* group = new QGroupBox(QString::fromUtf8(APage.GroupCaption), APageWidget);
  group->setObjectName(QString::fromLatin1(APage.Group));
  layout->addWidget(group);
  // The stretch after the group keeps it at the top of the page instead of letting it grow to fill
  // the page.
  layout->addStretch();
  auto* form = new QFormLayout(group);
  // WrapLongRows puts a label above its field when the label and field do not fit side by side.
  form->setRowWrapPolicy(QFormLayout::WrapLongRows);
  return form;
}

}  // namespace

TProgramOptions& TFormOptions::Options() const {
  // The data module is taken to be TModuleShared; static_cast does not check this at run time.
  return static_cast<TModuleShared&>(DataModule()).ProgramOptions();
}

// ---- Building -------------------------------------------------------------------------------

void TFormOptions::BuildForm() {
  setObjectName(QStringLiteral("FormOptions"));
  setWindowTitle(QStringLiteral("Options"));
  resize(475, 317);
  setMinimumSize(400, 300);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* top = new QHBoxLayout;
  FpgcOptions = new QTabWidget(central);
  FpgcOptions->setObjectName(QStringLiteral("pgcOptions"));
  // Every tab in sight: the window is as wide as they need.
  FpgcOptions->setUsesScrollButtons(false);
  FpgcOptions->setElideMode(Qt::ElideNone);
  BuildPages(FpgcOptions);
  top->addWidget(FpgcOptions, 3);

  auto* help = new QVBoxLayout;
  auto* heading = new TkqPanel(central);
  heading->setObjectName(QStringLiteral("pnlHeading"));
  heading->SetCaption(QStringLiteral("Dynamic help"));
  // The heading is one text line high plus 8 pixels.
  heading->setFixedHeight(heading->fontMetrics().height() + 8);
  heading->SetOnPaint([](TkqPanel& APanel, QPainter& APainter) {
    PaintPanelAsCaption(APainter, &APanel, APanel.Caption(), true, false);
  });
  FmemHelp = new QPlainTextEdit(central);
  FmemHelp->setObjectName(QStringLiteral("memHelp"));
  FmemHelp->setReadOnly(true);
  // Without NoFocus, clicking the help box would raise a focus change inside this window.
  // OnEnterExit would find no option for the box and replace the help with the "no help" text.
  FmemHelp->setFocusPolicy(Qt::NoFocus);
  FmemHelp->document()->setDocumentMargin(5);
  help->addWidget(heading);
  help->addWidget(FmemHelp, 1);
  top->addLayout(help, 2);
  layout->addLayout(top, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("&OK"), central);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), central);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  cancel->setShortcut(Qt::Key_Escape);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  setCentralWidget(central);

  connect(ok, &QPushButton::clicked, this, &TFormOptions::btnOKClick);
  // Cancel closes without StoreOptionControl, so edits made in the controls are dropped.
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);
  connect(FpgcOptions, &QTabWidget::currentChanged, this, &TFormOptions::FocusPageControl);
  // Focus changes anywhere in the application arrive here; only those inside this window update
  // the help, so focus leaving the window keeps the last text.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ANow) {
    if (ANow && isAncestorOf(ANow)) OnEnterExit(ANow);
  });
}

void TFormOptions::BuildPages(QTabWidget* APages) {
  for (const TOptionsPage& page : kPages) {
    auto* widget = new QWidget(APages);
    widget->setObjectName(QString::fromLatin1(page.Name));
    QFormLayout* form = Group(page, widget);
    // Rows without an editor get no control, and the order of ProgramOptionRows is the order of
    // the rows in the form.
    for (const TProgramOptionRow& row : ProgramOptionRows())
      if (row.Editor != TOptionEditor::None && row.Tab == QLatin1StringView(page.Name))
        AddOptionControl(row, widget, form);
    APages->addTab(widget, QString::fromUtf8(page.Caption));
  }
}

void TFormOptions::AddOptionControl(const TProgramOptionRow& ARow, QWidget* APage,
                                    QFormLayout* AForm) {
  // Control stays null until the switch picks an editor; Companion is set only for the two-control
  // editors.
  TOptionControl added{&ARow, nullptr};
  switch (ARow.Editor) {
    case TOptionEditor::CheckBox:
      added.Control = new QCheckBox(ARow.Caption.toString(), APage);
      AForm->addRow(added.Control);
      break;
    case TOptionEditor::NumberBar: {
      auto* edit = NumberEdit(APage);
      auto* bar = TrackBar(ARow.Max, ARow.Ticks, APage);
      added.Control = edit;
      added.Companion = bar;
      // The link keeps the edit and the bar showing one value; LoadOptionControl sets a number
      // through it rather than through either control.
      added.Link = new TkqEdtLinked(*edit, *bar);
      AddPairRow(AForm, ARow.Caption, edit, 0, bar, 1);
      break;
    }
    case TOptionEditor::ProjectPath: {
      auto* edit = new QLineEdit(APage);
      auto* browse = new QToolButton(APage);
      browse->setText(QStringLiteral("..."));
      connect(browse, &QToolButton::clicked, this,
              [this, edit] { btnDefaultProjectGPClick(edit); });
      added.Control = edit;
      added.Companion = browse;
      AddPairRow(AForm, ARow.Caption, edit, 1, browse, 0);
      break;
    }
    case TOptionEditor::None:
      // Return before naming or recording, so an editor-less row adds nothing to FOptionControls.
      return;
  }
  added.Control->setObjectName(ARow.Control.toString());
  if (added.Companion) added.Companion->setObjectName(ARow.Companion.toString());
  if (!ARow.Hint.isEmpty()) added.Control->setToolTip(ARow.Hint.toString());
  // FOptionControls ends up in page order, then row order; FocusPageControl relies on this to find
  // a page's first option.
  FOptionControls.push_back(added);
}

void TFormOptions::FormCreate() {
  // Page 0 is selected before loading, so the following FocusPageControl focuses the first option
  // of page 0.
  FpgcOptions->setCurrentIndex(0);
  for (const TOptionControl& control : FOptionControls) LoadOptionControl(control);
  FocusPageControl();
}

// ---- Behaviour ------------------------------------------------------------------------------

void TFormOptions::LoadOptionControl(const TOptionControl& AControl) const {
  const TProgramOptions& options = Options();
  const TProgramOptionRow& row = *AControl.Row;
  switch (row.Editor) {
    case TOptionEditor::CheckBox:
      // row.In<T>(options) gives a reference into the options; StoreOptionControl assigns through
      // the same accessor.
      static_cast<QCheckBox*>(AControl.Control)->setChecked(row.In<bool>(options));
      break;
    case TOptionEditor::NumberBar:
      AControl.Link->LoadValue(row.In<int>(options));
      break;
    case TOptionEditor::ProjectPath:
      static_cast<QLineEdit*>(AControl.Control)->setText(row.In<QString>(options));
      break;
    case TOptionEditor::None:
      break;
  }
}

void TFormOptions::StoreOptionControl(const TOptionControl& AControl) const {
  TProgramOptions& options = Options();
  const TProgramOptionRow& row = *AControl.Row;
  switch (row.Editor) {
    case TOptionEditor::CheckBox:
      row.In<bool>(options) = static_cast<QCheckBox*>(AControl.Control)->isChecked();
      break;
    case TOptionEditor::NumberBar:
      // The value stored is the slider's position, not the text of the edit.
      row.In<int>(options) = static_cast<QSlider*>(AControl.Companion)->value();
      break;
    case TOptionEditor::ProjectPath:
      row.In<QString>(options) = static_cast<QLineEdit*>(AControl.Control)->text();
      break;
    case TOptionEditor::None:
      break;
  }
}

const TFormOptions::TOptionControl* TFormOptions::FindOptionControl(const QWidget* AWidget) const {
  for (const TOptionControl& control : FOptionControls)
    if (AWidget == control.Control || AWidget == control.Companion) return &control;
  return nullptr;
}

// The first option of the page shown takes the focus.
void TFormOptions::FocusPageControl() {
  // The tab's object name is the page's Name from kPages, which row.Tab is compared with.
  const QString page = FpgcOptions->currentWidget()->objectName();
  for (const TOptionControl& control : FOptionControls) {
    if (control.Row->Tab != page) continue;
    control.Control->setFocus();
    // The help is also set directly, so it follows the page even when setFocus raises no focus
    // change that reaches the focusChanged handler.
    OnEnterExit(control.Control);
    return;
  }
}

void TFormOptions::OnEnterExit(QWidget* AControl) {
  TkqlgLanguageController& language = *LanguageComposite().Core();
  const TOptionControl* control = FindOptionControl(AControl);
  // A control that is not an option, or an option row without a help key, shows the shared "no
  // help available" text.
  if (!control || !control->Row->Help.Key) {
    FmemHelp->setPlainText(
        language.Get_TransResStr(kqlgTransIDShared, QStringLiteral("__MixedText__Module"),
                                 QStringLiteral("NoHelpAvailableTopic"),
                                 QStringLiteral("No help available for this topic."), true));
    return;
  }
  // For a number bar, the bounds are offered as template variables before the help text is
  // fetched; for a bar ranging 0 to 100, dynValueMin is "0" and dynValueMax is "100".
  if (control->Row->Editor == TOptionEditor::NumberBar) {
    const auto* bar = static_cast<const QSlider*>(control->Companion);
    language.AddTemplateVar(QStringLiteral("dynValueMin"), QString::number(bar->minimum()), nullptr,
                            true);
    language.AddTemplateVar(QStringLiteral("dynValueMax"), QString::number(bar->maximum()), nullptr,
                            true);
  }
  const TkqlgNativeText& help = control->Row->Help;
  FmemHelp->setPlainText(language.Get_TransResStr(kqlgTransIDProgram, kSectionHelp,
                                                  QString::fromUtf16(help.Key),
                                                  QString::fromUtf16(help.Value), true));
}

void TFormOptions::btnDefaultProjectGPClick(QLineEdit* AEdit) {
  // The file dialog is modal and keeps handling events while it is open; the QPointer lets the
  // edit be checked for destruction before it is written.
  const QPointer<QLineEdit> edit(AEdit);
  const QString chosen =
      FilePickers().OpenFile(this, QStringLiteral("Tarvex project files (*.tvx)|*.tvx"),
                             QStringLiteral("tvx"), kqAppPath + QStringLiteral("projects/"));
  // A cancelled dialog returns an empty path, which leaves the edit unchanged.
  if (edit && !chosen.isEmpty()) edit->setText(chosen);
}

void TFormOptions::btnOKClick() {
  // Every control is written back before anything reads the options, so ProjectsListInit sees the
  // new reopen-list size.
  for (const TOptionControl& control : FOptionControls) StoreOptionControl(control);
  const TProgramOptions& options = Options();
  ProjectsListInit(options.ProjectReopenListSize(), false, nullptr);
  // The front window's Reopen menu is rebuilt for the new size; false leaves the current project's
  // place in the list as it is. No menu is rebuilt when the front window is missing or is not a
  // TFormFront.
  if (auto* front = qobject_cast<TFormFront*>(Windows().FormFront()))
    front->UpdateReopenProjects(false);
  close();
}

// ---- Texts and state ------------------------------------------------------------------------

void TFormOptions::LanguageCulture_SetNativeOnce() {
  std::vector<TkqlgNativeText> texts;
  for (const TProgramOptionRow& row : ProgramOptionRows())
    if (row.Help.Key) texts.push_back(row.Help);
  SetNative_Table(*DataModule().LanguageCompositeRef()->Core(), kqlgTransIDProgram, kSectionHelp,
                  texts, QStringLiteral("__curly"));
}

void TFormOptions::LanguageCulture_SetNativeOnce_GUI() {
  LanguageComposite().Controls()->Save_Trans_Controls(kqlgTransIDProgram, kSectionGUI, this);
}

void TFormOptions::LanguageCulture_LoadCurrent_GUI() {
  LanguageComposite().Controls()->Load_Trans_Controls(kqlgTransIDProgram, kSectionGUI, this);
}

void TFormOptions::SaveMiscGUI(const QString& AIniFileNamePath) {
  TMemIniFile ini(AIniFileNamePath);
  // The index is written to the in-memory ini, and UpdateFile then writes it to the file.
  ini.WriteInteger(objectName(), kKeyActivePage, FpgcOptions->currentIndex());
  ini.UpdateFile();
}

void TFormOptions::LoadMiscGUI(const QString& AIniFileNamePath) {
  const TMemIniFile ini(AIniFileNamePath);
  // The current index is the default, so a file without the key leaves the active page unchanged.
  FpgcOptions->setCurrentIndex(
      ini.ReadInteger(objectName(), kKeyActivePage, FpgcOptions->currentIndex()));
}
