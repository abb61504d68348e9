// TFormOptions: the options window's controls, the dynamic help, OK and the active page.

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
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ModuleShared.h"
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

const QString kSectionGUI = QStringLiteral("_ProgramOptions");
const QString kSectionHelp = QStringLiteral("__HelpText_ProgramOptions");
const QString kKeyActivePage = QStringLiteral("pgcOptions.ActivePageIndex");
constexpr int kTrackBarMinWidth = 120;

constexpr TkqlgNativeText kProjectPathDefault = {
    u"ProjectPathDefault",
    u"Defines the path to the default project (containing setup). It is used everytime \"new "
    u"project\" action is executed.\r\n\r\nIf the specified project file does not exist upon "
    u"launch of {ProgramNameShort} a default template will be used instead."};
constexpr TkqlgNativeText kProjectActiveDefault = {
    u"ProjectActiveDefault",
    u"Defines if {ProgramNameShort} should open with the last active project.\r\n\r\nIf the "
    u"given project does not exist upon launch of {ProgramNameShort} the default project will be "
    u"shown instead."};
constexpr TkqlgNativeText kProjectReopenCount = {
    u"ProjectReopenCount", u"Choose a value between {dynValueMin} and {dynValueMax}."};
constexpr TkqlgNativeText kRememberStateWindows = {u"RememberStateWindows",
                                                   u"Remember windows position, size, and state."};
constexpr TkqlgNativeText kRememberStateToolbars = {
    u"RememberStateToolbars", u"Remember toolbars position, size, and state."};
constexpr TkqlgNativeText kRememberStateMisc = {u"RememberStateMisc",
                                                u"Remember miscellaneous setup."};
constexpr TkqlgNativeText kHumanSafeMode = {
    u"HumanSafeMode",
    u"This will have {ProgramNameShort} enforce \"as safe as possible\" user configuration of "
    u"all setup not directly tied into specific plugins.\r\n\r\nIt can not hinder wrong setup of "
    u"plugins. It can also not prevent plugins that have bugs to misbehave (the same risks as "
    u"with most other software).\r\n\r\nRecommended to have checked as a safeguard."};
constexpr TkqlgNativeText kBatchLogCount = {
    u"BatchLogCount",
    u"Choose a value between {dynValueMin} and {dynValueMax}.\r\n\r\nLog files are stored in "
    u"\"{AppDirLogsBatchesDirRootPath}\".\r\n\r\nAs the number of log files outgrow the limit "
    u"selected, the oldest log files will be deleted."};
constexpr TkqlgNativeText kHelpTexts[] = {
    kProjectPathDefault,    kProjectActiveDefault, kProjectReopenCount, kRememberStateWindows,
    kRememberStateToolbars, kRememberStateMisc,    kHumanSafeMode,      kBatchLogCount};

QCheckBox* CheckBox(const char* AName, const char* ACaption, QWidget* AParent) {
  auto* box = new QCheckBox(QString::fromUtf8(ACaption), AParent);
  box->setObjectName(QString::fromLatin1(AName));
  return box;
}

QLineEdit* NumberEdit(const char* AName, QWidget* AParent) {
  auto* edit = new QLineEdit(AParent);
  edit->setObjectName(QString::fromLatin1(AName));
  edit->setMaximumWidth(60);
  return edit;
}

QSlider* TrackBar(const char* AName, int AMax, int ATicks, QWidget* AParent) {
  auto* bar = new QSlider(Qt::Horizontal, AParent);
  bar->setObjectName(QString::fromLatin1(AName));
  bar->setMinimumWidth(kTrackBarMinWidth);
  bar->setRange(0, AMax);
  bar->setTickPosition(QSlider::TicksBelow);
  bar->setTickInterval(ATicks);
  return bar;
}

// A form row of a number box and the track bar linked to it.
void AddLinkedRow(QFormLayout* AForm, const char* ALabel, QLineEdit* AEdit, QSlider* ABar) {
  auto* row = new QHBoxLayout;
  row->addWidget(AEdit);
  row->addWidget(ABar, 1);
  AForm->addRow(QString::fromUtf8(ALabel), row);
}

// A form whose long labels go above their fields.
QFormLayout* Form(QGroupBox* AGroup) {
  auto* form = new QFormLayout(AGroup);
  form->setRowWrapPolicy(QFormLayout::WrapLongRows);
  return form;
}

QGroupBox* Group(const char* AName, const char* ACaption, QWidget* APage) {
  auto* layout = new QVBoxLayout(APage);
  auto* group = new QGroupBox(QString::fromUtf8(ACaption), APage);
  group->setObjectName(QString::fromLatin1(AName));
  layout->addWidget(group);
  layout->addStretch();
  return group;
}

}  // namespace

TProgramOptions& TFormOptions::Options() const {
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
  heading->setFixedHeight(heading->fontMetrics().height() + 8);
  heading->SetOnPaint([](TkqPanel& APanel, QPainter& APainter) {
    PaintPanelAsCaption(APainter, &APanel, APanel.Caption(), true, false);
  });
  FmemHelp = new QPlainTextEdit(central);
  FmemHelp->setObjectName(QStringLiteral("memHelp"));
  FmemHelp->setReadOnly(true);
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
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);
  connect(FpgcOptions, &QTabWidget::currentChanged, this, &TFormOptions::FocusPageControl);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ANow) {
    if (ANow && isAncestorOf(ANow)) OnEnterExit(ANow);
  });
}

void TFormOptions::BuildPages(QTabWidget* APages) {
  auto* general = new QWidget(APages);
  general->setObjectName(QStringLiteral("tsGeneral"));
  auto* projects = Form(Group("gbProjectsGP", "Projects", general));
  FedtDefaultProjectGP = new QLineEdit(general);
  FedtDefaultProjectGP->setObjectName(QStringLiteral("edtDefaultProjectGP"));
  FedtDefaultProjectGP->setToolTip(
      QStringLiteral("Be careful choosing the correct input from directory"));
  auto* browse = new QToolButton(general);
  browse->setObjectName(QStringLiteral("btnDefaultProjectGP"));
  browse->setText(QStringLiteral("..."));
  connect(browse, &QToolButton::clicked, this, &TFormOptions::btnDefaultProjectGPClick);
  auto* path = new QHBoxLayout;
  path->addWidget(FedtDefaultProjectGP, 1);
  path->addWidget(browse);
  projects->addRow(QStringLiteral("Default project:"), path);
  FchkLoadLastProjectGP =
      CheckBox("chkLoadLastProjectGP", "&Load last project on startup", general);
  projects->addRow(FchkLoadLastProjectGP);
  FedtReopenListSizeGP = NumberEdit("edtReopenListSizeGP", general);
  FtbrReopenListSizeGP = TrackBar("tbrReopenListSizeGP", 20, 1, general);
  AddLinkedRow(projects, "Reopen list size:", FedtReopenListSizeGP, FtbrReopenListSizeGP);
  APages->addTab(general, QStringLiteral("General"));

  auto* visuals = new QWidget(APages);
  visuals->setObjectName(QStringLiteral("tsVisuals"));
  auto* persistence =
      new QVBoxLayout(Group("gbPersistenceVU", "User Interface Persistence", visuals));
  FchkWindowsVU = CheckBox("chkWindowsVU", "Save &windows setup", visuals);
  FchkToolbarsVU = CheckBox("chkToolbarsVU", "Save &toolbars setup", visuals);
  FchkMiscVU = CheckBox("chkMiscVU", "Save &miscellaneous setup", visuals);
  for (QCheckBox* box : {FchkWindowsVU, FchkToolbarsVU, FchkMiscVU}) persistence->addWidget(box);
  APages->addTab(visuals, QStringLiteral("Visuals"));

  auto* security = new QWidget(APages);
  security->setObjectName(QStringLiteral("tsSecurity"));
  auto* batching = new QVBoxLayout(Group("gbBatchingSB", "Batching", security));
  FchkHumanSafeModeSB = CheckBox("chkHumanSafeModeSB", "&Human safe mode", security);
  batching->addWidget(FchkHumanSafeModeSB);
  APages->addTab(security, QStringLiteral("Security"));

  auto* logging = new QWidget(APages);
  logging->setObjectName(QStringLiteral("tsLogging"));
  auto* batches = Form(Group("gbBatchesLB", "Batches", logging));
  FedtLogCountLB = NumberEdit("edtLogCountLB", logging);
  FtbrLogCountLB = TrackBar("tbrLogCountLB", 100, 5, logging);
  AddLinkedRow(batches, "Max number of batch log files:", FedtLogCountLB, FtbrLogCountLB);
  APages->addTab(logging, QStringLiteral("Logging"));

  FReopenListSizeLink = new TkqEdtLinked(*FedtReopenListSizeGP, *FtbrReopenListSizeGP);
  FLogCountLink = new TkqEdtLinked(*FedtLogCountLB, *FtbrLogCountLB);
}

void TFormOptions::FormCreate() {
  TProgramOptions& options = Options();
  FpgcOptions->setCurrentIndex(0);
  FedtDefaultProjectGP->setText(options.ProjectUserDefaultPath());
  FchkLoadLastProjectGP->setChecked(options.ProjectAlwaysLoadLast());
  FReopenListSizeLink->LoadValue(options.ProjectReopenListSize());
  FchkWindowsVU->setChecked(options.SaveWindowsSetup());
  FchkToolbarsVU->setChecked(options.SaveToolbarsSetup());
  FchkMiscVU->setChecked(options.SaveMiscSetup());
  FchkHumanSafeModeSB->setChecked(options.HumanSafeMode());
  FLogCountLink->LoadValue(options.BatchLogCount());
  FocusPageControl();
}

// ---- Behaviour ------------------------------------------------------------------------------

void TFormOptions::FocusPageControl() {
  QWidget* page = FpgcOptions->currentWidget();
  QWidget* control = page == FpgcOptions->widget(0)   ? static_cast<QWidget*>(FedtDefaultProjectGP)
                     : page == FpgcOptions->widget(1) ? static_cast<QWidget*>(FchkWindowsVU)
                     : page == FpgcOptions->widget(2) ? static_cast<QWidget*>(FchkHumanSafeModeSB)
                                                      : static_cast<QWidget*>(FedtLogCountLB);
  control->setFocus();
  OnEnterExit(control);
}

void TFormOptions::OnEnterExit(QWidget* AControl) {
  TkqlgLanguageController& language = *LanguageComposite().Core();
  const auto range = [&language](const QSlider* ABar) {
    language.AddTemplateVar(QStringLiteral("dynValueMin"), QString::number(ABar->minimum()),
                            nullptr, true);
    language.AddTemplateVar(QStringLiteral("dynValueMax"), QString::number(ABar->maximum()),
                            nullptr, true);
  };
  const TkqlgNativeText* text = nullptr;
  if (AControl == FedtDefaultProjectGP ||
      AControl == findChild<QWidget*>(QStringLiteral("btnDefaultProjectGP")))
    text = &kProjectPathDefault;
  else if (AControl == FchkLoadLastProjectGP)
    text = &kProjectActiveDefault;
  else if (AControl == FedtReopenListSizeGP || AControl == FtbrReopenListSizeGP)
    range(FtbrReopenListSizeGP), text = &kProjectReopenCount;
  else if (AControl == FchkWindowsVU)
    text = &kRememberStateWindows;
  else if (AControl == FchkToolbarsVU)
    text = &kRememberStateToolbars;
  else if (AControl == FchkMiscVU)
    text = &kRememberStateMisc;
  else if (AControl == FchkHumanSafeModeSB)
    text = &kHumanSafeMode;
  else if (AControl == FedtLogCountLB || AControl == FtbrLogCountLB)
    range(FtbrLogCountLB), text = &kBatchLogCount;
  FmemHelp->setPlainText(
      text ? language.Get_TransResStr(kqlgTransIDProgram, kSectionHelp,
                                      QString::fromUtf16(text->Key),
                                      QString::fromUtf16(text->Value), true)
           : language.Get_TransResStr(kqlgTransIDShared, QStringLiteral("__MixedText__Module"),
                                      QStringLiteral("NoHelpAvailableTopic"),
                                      QStringLiteral("No help available for this topic."), true));
}

void TFormOptions::btnDefaultProjectGPClick() {
  const QString chosen =
      FilePickers().OpenFile(this, QStringLiteral("Tarvex project files (*.tvx)|*.tvx"),
                             QStringLiteral("tvx"), kqAppPath + QStringLiteral("projects/"));
  if (!chosen.isEmpty()) FedtDefaultProjectGP->setText(chosen);
}

void TFormOptions::btnOKClick() {
  TProgramOptions& options = Options();
  options.SetProjectUserDefaultPath(FedtDefaultProjectGP->text());
  options.SetProjectAlwaysLoadLast(FchkLoadLastProjectGP->isChecked());
  options.SetProjectReopenListSize(FtbrReopenListSizeGP->value());
  options.SetSaveWindowsSetup(FchkWindowsVU->isChecked());
  options.SetSaveToolbarsSetup(FchkToolbarsVU->isChecked());
  options.SetSaveMiscSetup(FchkMiscVU->isChecked());
  options.SetHumanSafeMode(FchkHumanSafeModeSB->isChecked());
  options.SetBatchLogCount(FtbrLogCountLB->value());
  ProjectsListInit(options.ProjectReopenListSize(), false, nullptr);
  if (auto* front = qobject_cast<TFormFront*>(Windows().FormFront()))
    front->UpdateReopenProjects(false);
  close();
}

// ---- Texts and state ------------------------------------------------------------------------

void TFormOptions::LanguageCulture_SetNativeOnce() {
  SetNative_Table(*DataModule().LanguageCompositeRef()->Core(), kqlgTransIDProgram, kSectionHelp,
                  kHelpTexts, QStringLiteral("__curly"));
}

void TFormOptions::LanguageCulture_SetNativeOnce_GUI() {
  LanguageComposite().Controls()->Save_Trans_Controls(kqlgTransIDProgram, kSectionGUI, this);
}

void TFormOptions::LanguageCulture_LoadCurrent_GUI() {
  LanguageComposite().Controls()->Load_Trans_Controls(kqlgTransIDProgram, kSectionGUI, this);
}

void TFormOptions::SaveMiscGUI(const QString& AIniFileNamePath) {
  TMemIniFile ini(AIniFileNamePath);
  ini.WriteInteger(objectName(), kKeyActivePage, FpgcOptions->currentIndex());
  ini.UpdateFile();
}

void TFormOptions::LoadMiscGUI(const QString& AIniFileNamePath) {
  const TMemIniFile ini(AIniFileNamePath);
  FpgcOptions->setCurrentIndex(
      ini.ReadInteger(objectName(), kKeyActivePage, FpgcOptions->currentIndex()));
}
