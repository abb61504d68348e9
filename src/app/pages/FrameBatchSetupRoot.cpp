// TFrameBatchSetupRoot: the batch state rows and the runtime worker limit.

#include "app/pages/FrameBatchSetupRoot.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/BatchControl.h"
#include "app/ModuleShared.h"
#include "app/pages/KeyValueRows.h"
#include "batch/BatchEngine.h"
#include "batch/BatchSettings.h"
#include "controls/EdtLinked.h"

namespace {

// Both language steps use this one list, so native and translated texts cover the same controls. A
// control's text is translated only once its object name appears here.
const QString kBatchRootSection = QStringLiteral("__FrontMain_BatchRoot");
const QStringList kBatchRootTranslated = {"gbGeneral", "lblStatK", "lblStartK",
                                          "lblTUK",    "lblPTDK",  "lblBIDK",
                                          "gbRuntime", "lblMWT",   "btnUSR"};

}  // namespace

TFrameBatchSetupRoot::TFrameBatchSetupRoot(TModuleShared& AModule) : FModule(AModule) {
  auto* layout = new QVBoxLayout(this);
  QGroupBox* general =
      NewKeyValueGroup(this, QStringLiteral("gbGeneral"), QStringLiteral("General"),
                       {{"lblStat", "Status:", &FlblStatV},
                        {"lblStart", "Started:", &FlblStartV},
                        {"lblTU", "Time used:", &FlblTUV},
                        {"lblPTD", "Paths to do (estimated):", &FlblPTDV},
                        {"lblBID", "Batch items done:", &FlblBIDV}});
  // Below the rows: items done of what the batch may reach.
  FpbProgress = new QProgressBar(general);
  FpbProgress->setObjectName(QStringLiteral("pbProgress"));
  FpbProgress->setTextVisible(false);
  // QFormLayout::addRow with a single widget spans both columns, so the bar sits under the
  // key/value rows at full width.
  static_cast<QFormLayout*>(general->layout())->addRow(FpbProgress);
  FWorkers = NewWorkerCountGroup(this, QStringLiteral("gbRuntime"),
                                 QStringLiteral("Runtime engine setup"), kqMaxWorkerThreadsMin);
  FbtnUSR = new QPushButton(QStringLiteral("Update settings runtime"), FWorkers.Group);
  FbtnUSR->setObjectName(QStringLiteral("btnUSR"));
  FWorkers.Group->layout()->addWidget(FbtnUSR);
  FWorkers.Group->layout()->setAlignment(FbtnUSR, Qt::AlignRight);
  layout->addWidget(general);
  layout->addWidget(FWorkers.Group);
  layout->addStretch();
  // Clicks go through btnUSRClick, which changes only a running engine; project settings are
  // untouched.
  connect(FbtnUSR, &QPushButton::clicked, this, &TFrameBatchSetupRoot::btnUSRClick);

  // The controls start disabled, then take the current view's state. Only one OnPageViewChanged
  // handler is held, so this assignment replaces any earlier one.
  SetCtrlsEnabled(false);
  ShowPageView(FModule.BatchControl().PageView());
  // The lambda captures this. The destructor clears the handler so the batch control never calls
  // into a destroyed page.
  FModule.BatchControl().OnPageViewChanged = [this] {
    ShowPageView(FModule.BatchControl().PageView());
  };
}

TFrameBatchSetupRoot::~TFrameBatchSetupRoot() {
  // Must run before the page is gone; otherwise the next view change would call ShowPageView on
  // freed memory.
  FModule.BatchControl().OnPageViewChanged = {};
}

void TFrameBatchSetupRoot::PrepareFrame() {
  // Refreshes the batch status in the step that fills the controls, just before the frame is first
  // shown.
  FModule.BatchControl().UpdateBatchStatusAndFrame(false);
}

void TFrameBatchSetupRoot::ShowPageView(const TBatchPageView& AView) {
  FlblStatV->setText(AView.Status);
  FlblStartV->setText(AView.Started);
  FlblTUV->setText(AView.TimeUsed);
  FlblPTDV->setText(AView.PathsToDo);
  FlblBIDV->setText(AView.ItemsDone);
  // Progress is Progress out of ProgressMax; for example, 50 of 200 fills a quarter. A ProgressMax
  // of 0 gives the range 0..0, which QProgressBar draws as a busy indicator.
  FpbProgress->setRange(0, AView.ProgressMax);
  FpbProgress->setValue(AView.Progress);
  SetCtrlsEnabled(AView.WorkerControlsEnabled);
  // The running batch's limit, when it changed (typing in the edit stays meanwhile).
  if (AView.MaxWorkerThreads > 0 && AView.MaxWorkerThreads != FShownWorkerLimit) {
    FShownWorkerLimit = AView.MaxWorkerThreads;
    FWorkers.Linked->LoadValue(FShownWorkerLimit);
  }
}

void TFrameBatchSetupRoot::SetCtrlsEnabled(bool AEnabled) {
  FWorkers.Edit->setEnabled(AEnabled);
  FWorkers.TrackBar->setEnabled(AEnabled);
  FbtnUSR->setEnabled(AEnabled);
}

void TFrameBatchSetupRoot::btnUSRClick() {
  // Without an engine (no batch object) the click does nothing; the limit is read from the linked
  // edit and track bar.
  if (TBatchEngine* engine = FModule.BatchEngine())
    engine->SetMaxWorkerThreadsRunning(FWorkers.Linked->Value());
}

void TFrameBatchSetupRoot::LanguageCulture_SetNativeOnce_GUI() {
  SaveTransControls(kBatchRootSection, kBatchRootTranslated);
}

void TFrameBatchSetupRoot::LanguageCulture_LoadCurrent_GUI() {
  LoadTransControls(kBatchRootSection, kBatchRootTranslated);
}
