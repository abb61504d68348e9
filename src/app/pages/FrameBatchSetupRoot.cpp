// TFrameBatchSetupRoot: the batch state rows and the runtime worker limit.

#include "app/pages/FrameBatchSetupRoot.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/BatchControl.h"
#include "app/ModuleShared.h"
#include "app/pages/KeyValueRows.h"
#include "batch/BatchEngine.h"
#include "batch/BatchSettings.h"

namespace {

const QString kSection = QStringLiteral("__FrontMain_BatchRoot");
const QStringList kTranslated = {"gbGeneral", "lblStatK",  "lblStartK", "lblTUK", "lblPTDK",
                                 "lblBIDK",   "gbRuntime", "lblMWT",    "btnUSR"};
constexpr int kPageStep = 5;
constexpr int kEditWidth = 38;

}  // namespace

TFrameBatchSetupRoot::TFrameBatchSetupRoot(TModuleShared& AModule) : FModule(AModule) {
  auto* layout = new QVBoxLayout(this);
  QGroupBox* general =
      NewKeyValueGroup(this, QStringLiteral("gbGeneral"), QStringLiteral("General"));
  FlblStatV = AddKeyValueRow(general, QStringLiteral("lblStatK"), QStringLiteral("Status:"),
                             QStringLiteral("lblStatV"));
  FlblStartV = AddKeyValueRow(general, QStringLiteral("lblStartK"), QStringLiteral("Started:"),
                              QStringLiteral("lblStartV"));
  FlblTUV = AddKeyValueRow(general, QStringLiteral("lblTUK"), QStringLiteral("Time used:"),
                           QStringLiteral("lblTUV"));
  FlblPTDV = AddKeyValueRow(general, QStringLiteral("lblPTDK"),
                            QStringLiteral("Paths to do (estimated):"), QStringLiteral("lblPTDV"));
  FlblBIDV = AddKeyValueRow(general, QStringLiteral("lblBIDK"), QStringLiteral("Batch items done:"),
                            QStringLiteral("lblBIDV"));

  auto* runtime = new QGroupBox(QStringLiteral("Runtime engine setup"), this);
  runtime->setObjectName(QStringLiteral("gbRuntime"));
  auto* runtimeLayout = new QVBoxLayout(runtime);
  auto* label = new QLabel(QStringLiteral("Max worker threads active count"), runtime);
  label->setObjectName(QStringLiteral("lblMWT"));
  auto* workers = new QHBoxLayout;
  FedtMWT = new QLineEdit(QStringLiteral("1"), runtime);
  FedtMWT->setObjectName(QStringLiteral("edtMWT"));
  FedtMWT->setFixedWidth(kEditWidth);
  FtbrMWT = new QSlider(Qt::Horizontal, runtime);
  FtbrMWT->setObjectName(QStringLiteral("tbrMWT"));
  FtbrMWT->setRange(kqMaxWorkerThreadsMin, kqMaxWorkerThreadsMax);
  FtbrMWT->setPageStep(kPageStep);
  FtbrMWT->setTickInterval(kPageStep);
  FtbrMWT->setTickPosition(QSlider::TicksBelow);
  FtbrMWT->setValue(1);
  workers->addWidget(FedtMWT);
  workers->addWidget(FtbrMWT, 1);
  FbtnUSR = new QPushButton(QStringLiteral("Update settings runtime"), runtime);
  FbtnUSR->setObjectName(QStringLiteral("btnUSR"));
  runtimeLayout->addWidget(label);
  runtimeLayout->addLayout(workers);
  runtimeLayout->addWidget(FbtnUSR, 0, Qt::AlignRight);
  layout->addWidget(general);
  layout->addWidget(runtime);
  layout->addStretch();
  connect(FbtnUSR, &QPushButton::clicked, this, &TFrameBatchSetupRoot::btnUSRClick);

  SetCtrlsEnabled(false);
  ShowPageView(FModule.BatchControl().PageView());
  FModule.BatchControl().OnPageViewChanged = [this] {
    ShowPageView(FModule.BatchControl().PageView());
  };
}

TFrameBatchSetupRoot::~TFrameBatchSetupRoot() {
  FModule.BatchControl().OnPageViewChanged = {};
}

void TFrameBatchSetupRoot::PrepareFrame() {
  FModule.BatchControl().UpdateBatchStatusAndFrame(false);
}

void TFrameBatchSetupRoot::ShowPageView(const TBatchPageView& AView) {
  FlblStatV->setText(AView.Status);
  FlblStartV->setText(AView.Started);
  FlblTUV->setText(AView.TimeUsed);
  FlblPTDV->setText(AView.PathsToDo);
  FlblBIDV->setText(AView.ItemsDone);
  SetCtrlsEnabled(AView.WorkerControlsEnabled);
}

void TFrameBatchSetupRoot::SetCtrlsEnabled(bool AEnabled) {
  FedtMWT->setEnabled(AEnabled);
  FtbrMWT->setEnabled(AEnabled);
  FbtnUSR->setEnabled(AEnabled);
}

void TFrameBatchSetupRoot::btnUSRClick() {
  if (TBatchEngine* engine = FModule.BatchEngine())
    engine->SetMaxWorkerThreadsRunning(FtbrMWT->value());
}

void TFrameBatchSetupRoot::LanguageCulture_SetNativeOnce_GUI() {
  SaveTransControls(kSection, kTranslated);
}

void TFrameBatchSetupRoot::LanguageCulture_LoadCurrent_GUI() {
  LoadTransControls(kSection, kTranslated);
}
