// TFormFront: the stand-in main window.

#include "app/windows/FormFront.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

#include "app/ModuleShared.h"
#include "controls/ControlRoutines.h"
#include "controls/Panel.h"
#include "controls/StatusBar.h"
#include "framework/GenericShared.h"
#include "framework/windows/LanguageAssistantActions.h"
#include "framework/windows/LanguageAssistantControls.h"
#include "framework/windows/LanguageAssistantMenus.h"
#include "framework/windows/LanguageCompositeAll.h"
#include "localization/LanguageController.h"

namespace {

const QString kSection = QStringLiteral("__FrontMain");

}  // namespace

void TFormFront::BuildForm() {
  setObjectName(QStringLiteral("FormFront"));
  resize(826, 544);
  setMinimumSize(320, 330);

  FALI_File_Exit = new QAction(QStringLiteral("Exit"), this);
  FALI_File_Exit->setObjectName(QStringLiteral("ALI_File_Exit"));
  connect(FALI_File_Exit, &QAction::triggered, this, &QWidget::close);
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("MI_File"));
  file->addAction(FALI_File_Exit);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* heading = new TkqPanel(central);
  heading->setObjectName(QStringLiteral("pnlProjectHeading"));
  heading->SetCaption(QStringLiteral("Project"));
  heading->setFixedHeight(fontMetrics().height() + 10);
  heading->SetOnPaint([](TkqPanel& APanel, QPainter& APainter) {
    PaintPanelAsCaption(APainter, &APanel, APanel.Caption(), true, false);
  });
  FlblProject = new QLabel(central);
  FlblProject->setObjectName(QStringLiteral("lblProject"));
  FlblProject->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(heading);
  layout->addWidget(FlblProject);
  layout->addStretch();
  setCentralWidget(central);

  FstbInfo = new TkqStatusBar(this);
  FstbInfo->setObjectName(QStringLiteral("stbInfo"));
  FstbInfo->AddPanel(160);
  FstbInfo->AddPanel(100);
  FstbInfo->SetAutoHint(true);
  FstbInfo->SetAutoHintInterval(0);
  FstbInfo->SetAutoHintPanelIndex(1);
  FstbInfo->SetAutoHintPanelSizeMax(true);
  setStatusBar(FstbInfo);
}

void TFormFront::FormCreate() {
  const QString path = ProjectFilePath();
  FlblProject->setText(path.isEmpty() ? QStringLiteral("new project")
                                      : QDir::toNativeSeparators(path));
  FstbInfo->SetPanelText(0, kqAppVersionText);
}

QString TFormFront::ProjectFilePath() const {
  auto* module = dynamic_cast<TModuleShared*>(&DataModule());
  return module ? module->ProgramOptions().ProjectCurrentFilePath() : QString();
}

void TFormFront::OwnCaptionUpdate() {
  const QString path = ProjectFilePath();
  setWindowTitle(GenericCaption() + QStringLiteral(" - ") +
                 (path.isEmpty() ? QStringLiteral("new project") : QFileInfo(path).fileName()));
}

void TFormFront::UpdateVisuals() {
  TkqFormFrontBase::UpdateVisuals();
  OwnCaptionUpdate();
}

void TFormFront::LanguageCulture_SetNativeOnce_GUI() {
  TkqlgLanguageCompositeAll& language = LanguageComposite();
  language.Actions()->Save_Trans_ActionList(kqlgTransIDProgram, kSection, {FALI_File_Exit});
  language.Menus()->Save_Trans_Menu(kqlgTransIDProgram, kSection, menuBar(), false);
  language.Controls()->Save_Trans_Controls(kqlgTransIDProgram, kSection, centralWidget());
}

void TFormFront::LanguageCulture_LoadCurrent_GUI() {
  TkqlgLanguageCompositeAll& language = LanguageComposite();
  language.Actions()->Load_Trans_ActionList(kqlgTransIDProgram, kSection, {FALI_File_Exit});
  language.Menus()->Load_Trans_Menu(kqlgTransIDProgram, kSection, menuBar(), false);
  language.Controls()->Load_Trans_Controls(kqlgTransIDProgram, kSection, centralWidget());
}
