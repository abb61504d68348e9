// TkqFormCheckHelp: the local help pages.

#include "framework/windows/FormCheckHelp.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "foundation/AppGlobals.h"
#include "framework/BrowserNavigation.h"
#include "framework/DataModuleGenericStruct.h"
#include "framework/windows/DataModuleWindows.h"
#include "framework/windows/LanguageAssistantControls.h"
#include "framework/windows/LanguageCompositeAll.h"
#include "localization/LanguageController.h"

namespace {

const QString kCheckHelpSection = QStringLiteral("__CheckHelp");

}  // namespace

// Runs between OwnCreatePre and OwnCreatePost. BuildBrowserForm has to come first because it
// creates FFooter, and the footer's parent widget then owns the two buttons added here.
void TkqFormCheckHelp::BuildForm() {
  BuildBrowserForm(QStringLiteral("kqFormCheckHelp"), QStringLiteral("Help viewer"),
                   QStringLiteral("pnlHelp"), 594);
  setMinimumSize(400, 300);
  QWidget* footer = FFooter->parentWidget();
  auto* save = new QPushButton(QStringLiteral("Save"), footer);
  save->setObjectName(QStringLiteral("btnSave"));
  // Save writes the window's placement, its extra state and the program options at once, without
  // waiting for the close (which saves the placement and extra state again through FormDestroy).
  connect(save, &QPushButton::clicked, this, [this] {
    Windows().TrySaveFormStates(*this);
    Windows().TrySaveMiscGUI(*this);
    DataModule().SaveProgramOptions();
  });
  auto* close = new QPushButton(QStringLiteral("Close"), footer);
  close->setObjectName(QStringLiteral("btnClose"));
  // As a sub window's default button, Close is pressed by Enter through keyPressEvent, but not
  // from the address box, whose event filter takes Enter first.
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  FFooter->addStretch();
  FFooter->addWidget(save);
  FFooter->addWidget(close);
}

void TkqFormCheckHelp::CheckForHelp() {
  // FormActivate calls this at every activation, so each return to the window reloads the start
  // page from the program folder.
  OpenAndWait(kqAppPath + QStringLiteral("help/index.html"));
}

bool TkqFormCheckHelp::NavigateAllowed(const QString& AAddress) const {
  // The rule is judged against the program folder; the base window offers a refused address to the
  // desktop's browser.
  return HelpNavigateAllowed(AAddress, kqAppPath);
}

void TkqFormCheckHelp::LanguageCulture_SetNativeOnce_GUI() {
  // The same section name is used for saving and loading, so the native texts registered here are
  // the ones replaced by the current language.
  LanguageComposite().Controls()->Save_Trans_Controls(kqlgTransIDShared, kCheckHelpSection, this);
}

void TkqFormCheckHelp::LanguageCulture_LoadCurrent_GUI() {
  LanguageComposite().Controls()->Load_Trans_Controls(kqlgTransIDShared, kCheckHelpSection, this);
}
