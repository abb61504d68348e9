// TkqFormCheckUpdates: the history page, its allowed links and the update-check settings.

#include "framework/windows/FormCheckUpdates.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "foundation/AppGlobals.h"
#include "framework/BrowserNavigation.h"
#include "framework/DataModuleGenericStruct.h"
#include "framework/SharedProgramOptions.h"
#include "framework/windows/DocViewerIE.h"
#include "framework/windows/LanguageAssistantControls.h"
#include "framework/windows/LanguageCompositeAll.h"
#include "localization/FrameworkTexts.h"
#include "localization/LanguageController.h"
#include "rtl/DateUtils.h"

namespace {

const QString kCheckUpdatesSection = QStringLiteral("__CheckUpdates");

}  // namespace

// The defaults set here (60 days, highlight on) last only when the data module has no program
// options; FormCreate overwrites them otherwise.
void TkqFormCheckUpdates::BuildForm() {
  BuildBrowserForm(QStringLiteral("kqFormCheckUpdates"), QStringLiteral("Checking for updates..."),
                   QStringLiteral("pnlUpdates"), 576);
  setMinimumSize(240, 210);
  QWidget* footer = FFooter->parentWidget();
  auto* label = new QLabel(QStringLiteral("Days between checking for updates "), footer);
  label->setObjectName(QStringLiteral("lblOutputColumnsMaxColsInRow"));
  FseCheckUpdatesDays = new QSpinBox(footer);
  FseCheckUpdatesDays->setObjectName(QStringLiteral("seCheckUpdatesDays"));
  // QSpinBox clamps values to this range, so a stored interval of 365 shows as 180, and FormClose
  // would then store 180.
  FseCheckUpdatesDays->setRange(1, 180);
  FseCheckUpdatesDays->setValue(60);
  FchbHighlightIfMajorUpgrade = new QCheckBox(
      QStringLiteral("Highlight if a free or paid major version *upgrade* is available"), footer);
  FchbHighlightIfMajorUpgrade->setObjectName(QStringLiteral("chbHighlightIfMajorUpgrade"));
  FchbHighlightIfMajorUpgrade->setToolTip(QStringLiteral(
      "Updates are always free. With upgrades it depends. (Compared to version 1.0.0 then 1.9.9 "
      "= update and 2.0.0 = upgrade.)"));
  FchbHighlightIfMajorUpgrade->setChecked(true);
  auto* close = new QPushButton(QStringLiteral("Close"), footer);
  close->setObjectName(QStringLiteral("btnClose"));
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  FFooter->addWidget(label);
  FFooter->addWidget(FseCheckUpdatesDays);
  FFooter->addSpacing(12);
  FFooter->addWidget(FchbHighlightIfMajorUpgrade);
  FFooter->addStretch();
  FFooter->addWidget(close);
}

void TkqFormCheckUpdates::FormCreate() {
  TkqFormCheckBrowser::FormCreate();
  // The root address ends in a slash, so appending the relative page path gives exactly one
  // separator.
  FHistoryAddress = TkqDataModuleGenericStruct::GetRootURL_Slashed() +
                    QStringLiteral("products/tarvex/history.php");
  if (const TkqSharedProgramOptions* options = DataModule().ProgramOptionsRef()) {
    FseCheckUpdatesDays->setValue(options->CheckUpdatesInterval());
    FchbHighlightIfMajorUpgrade->setChecked(options->CheckUpdatesHighlightUpgrades());
  }
}

void TkqFormCheckUpdates::CheckForUpdates() {
  // The flag is set before the load starts, so an activation that arrives during OpenAndWait's
  // wait returns here instead of starting a second load.
  if (FCheckedForUpdates) return;
  FCheckedForUpdates = true;
  // The program is named as the user agent only for this load; the header says OpenAndWait then
  // returns the agent to the system browser's.
  FHost.IdentifyViewerAs = CheckForUpdatesIdentification();
  OpenAndWait(FHistoryAddress);
  // The time is recorded once OpenAndWait returns; nothing here checks whether the page actually
  // loaded.
  if (TkqSharedProgramOptions* options = DataModule().ProgramOptionsRef())
    options->SetCheckUpdatesLast(Now());
}

bool TkqFormCheckUpdates::NavigateAllowed(const QString& AAddress) const {
  // The exact history page is compared in the form ViewerAddressToUrl gives, so it stays allowed
  // even where UpdatesNavigateAllowed would refuse it.
  return AAddress == ViewerAddressToUrl(FHistoryAddress).toString() ||
         UpdatesNavigateAllowed(AAddress, TkqDataModuleGenericStruct::GetRootURL_Slashed());
}

// Runs when a close has been accepted, before the viewer goes. Without program options nothing is
// stored or saved.
void TkqFormCheckUpdates::FormClose() {
  TkqSharedProgramOptions* options = DataModule().ProgramOptionsRef();
  if (!options) return;
  // While CheckUpdatesCritErrRes is set, the spin box's interval is not stored, but the highlight
  // choice still is.
  if (!options->CheckUpdatesCritErrRes())
    options->SetCheckUpdatesInterval(FseCheckUpdatesDays->value());
  options->SetCheckUpdatesHighlightUpgrades(FchbHighlightIfMajorUpgrade->isChecked());
  // The options are written now, because the window frees itself after this close.
  DataModule().SaveProgramOptions();
}

void TkqFormCheckUpdates::LanguageCulture_SetNativeOnce() {
  // Runs during OwnCreatePre, before the controls exist, so it registers only resource texts and
  // no control captions.
  SetNative_DistributedAndCopyright(*LanguageComposite().Core(),
                                    QStringLiteral("__MixedText__CheckUpdates"));
}

void TkqFormCheckUpdates::LanguageCulture_SetNativeOnce_GUI() {
  LanguageComposite().Controls()->Save_Trans_Controls(kqlgTransIDShared, kCheckUpdatesSection,
                                                      this);
}

void TkqFormCheckUpdates::LanguageCulture_LoadCurrent_GUI() {
  LanguageComposite().Controls()->Load_Trans_Controls(kqlgTransIDShared, kCheckUpdatesSection,
                                                      this);
}
