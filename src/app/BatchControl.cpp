// TBatchControl: the folder checks, one batch run waiting in a local event loop, the engine's
// handlers and the batch state shown and logged. Main thread, except the engine handlers, which
// use only the locked batch state, atomics, the program log and queued calls.

#include "app/BatchControl.h"

#include <QEventLoop>
#include <QTimer>

#include "app/FolderValidation.h"
#include "app/FrontMainTexts.h"
#include "app/ModuleShared.h"
#include "app/ProgramFolders.h"
#include "app/Project.h"
#include "batch/BatchEngine.h"
#include "batch/BatchSettings.h"
#include "foundation/DateTimeText.h"
#include "localization/LanguageController.h"
#include "localization/MessageDialogs.h"
#include "rtl/Exception.h"

namespace {

// While it waits for the engine, the run looks at the batch state at least this often.
constexpr int kWaitCheckMilliSecs = 200;
// How long after the engine's notification its progress is taken.
constexpr int kProgressDelayMilliSecs = 100;

const QString kSectionDateTime = QStringLiteral("__MixedText__DateTime");

}  // namespace

TBatchControl::TBatchControl(TModuleShared& AModule) : FModule(AModule) {
  const QString na = FrontMainMessageText(Language(), FrontMainText::NotAvailableShort);
  FPageView.Status = FPageView.Started = FPageView.TimeUsed = FPageView.PathsToDo =
      FPageView.ItemsDone = na;
}

TBatchControl::~TBatchControl() = default;

TkqlgLanguageController& TBatchControl::Language() const {
  return *FModule.LanguageComposite().Core();
}

// ---- Checks ---------------------------------------------------------------------------------

bool TBatchControl::ALI_Project_StartBatchExecute() {
  if (!ValidateBeforeBatch()) return false;
  RunBatch();
  return true;
}

bool TBatchControl::ValidateBeforeBatch() {
  return ValFrameProgramSetupGeneral();
}

TFolderValidation TBatchControl::FolderValidation() const {
  return TFolderValidation(Language(), kqAppDirTempInput, kqAppDirTempWork);
}

bool TBatchControl::ValFrameProgramSetupGeneral() {
  TProjectSettings& settings = FModule.Project().Settings();
  const QString inputDir = settings.InputDir, workDir = settings.WorkDir;
  TFolderValidation validation = FolderValidation();
  const bool valid = validation.Validate(settings, FModule.ProgramOptions().HumanSafeMode());
  FValidationFailure = validation.FailureText();
  if (settings.InputDir != inputDir || settings.WorkDir != workDir)
    FModule.Project().SetHasProjectChanged(true);
  return valid;
}

bool TBatchControl::CheckPickedFolder(bool AInput, const QString& AFolder) {
  return FolderValidation().CheckPickedFolder(AInput, AFolder,
                                              FModule.ProgramOptions().HumanSafeMode());
}

// ---- The run --------------------------------------------------------------------------------

void TBatchControl::RunBatch() {
  FModule.ChangeBatchStatus(
      {bsWrapperActive, bsDisallowAllChangesGUI},
      {bsAdviseStopProject, bsAdviseStopMain, bsEngineCalledOnTerminate, bsDoneSuccess,
       bsWasInterrupted, bsSubUserInterrupted, bsSubPluginInterrupted});
  FEngineFailed = false;
  FPathsFailed = 0;
  FModule.InitInnerOuterCommonBatch();
  FModule.ChangeBatchStatus({bsCoreActive}, {});
  UpdateBatchStatusAndFrame(true);

  QEventLoop loop;
  FWaitLoop = &loop;
  try {
    StartEngine();
  } catch (const Exception& E) {
    FEngineFailed = true;
    FModule.HandleErrorException(&FModule, E);
    FModule.ChangeBatchStatus({bsEngineCalledOnTerminate}, {bsDoneSuccess});
  }
  // The page's worker limit now reaches the engine.
  if (OnPageViewChanged) OnPageViewChanged();
  // The engine's end quits the loop at once; the timer only guards against a missed wake-up.
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [this, &loop] {
    if (!IsBatchRunning()) loop.quit();
  });
  check.start(kWaitCheckMilliSecs);
  if (IsBatchRunning()) loop.exec();
  FWaitLoop = nullptr;

  FModule.FinitInnerCommonBatch(FPageView.PathsToDo, FPageView.ItemsDone);
  FModule.ChangeBatchStatus({}, {bsCoreActive});
  FPageView.NeedToUpdateUsedTime = true;
  UpdateBatchStatusAndFrame(true);
  FPageView.NeedToUpdateUsedTime = false;
  FModule.FinitOuterCommonBatch();
  FModule.ChangeBatchStatus({bsIsFirstProjectBatchFrameUpdate},
                            {bsWrapperActive, bsDisallowAllChangesGUI});
}

void TBatchControl::StartEngine() {
  TBatchSettings settings;
  FModule.Project().Settings().ToBatchSettings(settings);
  settings.Combinations = FModule.Project().Combinations().BatchCombinations();
  TBatchEngine& engine = FModule.CreateBatchEngine(settings);
  engine.SetSyncOnTerminate(false);
  engine.SetOnException(
      [this](TkqThread* ASender, const Exception& E) { OnBatchEngineException(ASender, E); });
  engine.SetOnTerminate([this](TkqThread* ASender) { OnBatchEngineEnd(ASender); });
  engine.SetOnProgress([this](TBatchEngine* ASender) { OnBatchEngineProgress(ASender); });
  engine.Resume();
}

void TBatchControl::InterruptBatch() {
  FModule.WithBatchStatus([this](TBatchStatusSet& AStatus) {
    if (!FModule.BatchEngine()) return;
    AStatus.Include(bsIsInterrupted);
    AStatus.Include(bsSubUserInterrupted);
    FModule.BatchEngine()->Terminate();
  });
}

bool TBatchControl::IsBatchRunning() {
  return !FModule.BatchStatusHas(bsEngineCalledOnTerminate);
}

// ---- Engine handlers ------------------------------------------------------------------------

void TBatchControl::OnBatchEngineEnd(TkqThread* ASender) {
  const auto& engine = static_cast<const TBatchEngine&>(*ASender);
  FEngineFailed = FEngineFailed || engine.BatchFailed();
  FPathsFailed = engine.PathsFailed();
  FModule.WithBatchStatus([this, &engine](TBatchStatusSet& AStatus) {
    if (engine.PluginAdviseProjectBatchStop() || engine.PluginAdviseMainBatchStop()) {
      AStatus.Include(bsIsInterrupted);
      AStatus.Include(bsSubPluginInterrupted);
      if (engine.PluginAdviseProjectBatchStop()) AStatus.Include(bsAdviseStopProject);
      if (engine.PluginAdviseMainBatchStop()) AStatus.Include(bsAdviseStopMain);
    }
    if (AStatus.Contains(bsIsInterrupted) || FEngineFailed)
      AStatus.Exclude(bsDoneSuccess);
    else
      AStatus.Include(bsDoneSuccess);
    AStatus.Include(bsEngineCalledOnTerminate);
  });
  if (QObject* loop = FWaitLoop) QMetaObject::invokeMethod(loop, "quit", Qt::QueuedConnection);
}

void TBatchControl::OnBatchEngineProgress(TBatchEngine*) {
  QMetaObject::invokeMethod(
      this,
      [this] { QTimer::singleShot(kProgressDelayMilliSecs, this, [this] { ApplyProgress(); }); },
      Qt::QueuedConnection);
}

void TBatchControl::OnBatchEngineException(TkqThread* ASender, const Exception& E) {
  FEngineFailed = true;
  FModule.HandleErrorException(ASender, E);
}

void TBatchControl::ApplyProgress() {
  TBatchEngine* engine = FModule.BatchEngine();
  if (!engine) return;
  const TBatchProgress progress = engine->TakeProgress();
  FPageView.PathsToDo = QString::number(progress.Max);
  FPageView.ItemsDone = QString::number(progress.Position);
  if (OnPageViewChanged) OnPageViewChanged();
}

// ---- State and summary ----------------------------------------------------------------------

void TBatchControl::UpdateBatchStatusAndFrame(bool ALogStatus) {
  UpdateBatchStatus(ALogStatus);
  if (OnPageViewChanged) OnPageViewChanged();
}

void TBatchControl::UpdateBatchStatus(bool ALogStatus) {
  TkqlgLanguageController& language = Language();
  const TBatchStatusSet status = FModule.BatchStatus();
  const bool coreActive = status.Contains(bsCoreActive);
  FPageView.WorkerControlsEnabled = coreActive;
  QString interruptedLine;
  if (coreActive) {
    const QString na = FrontMainMessageText(language, FrontMainText::NotAvailableShort);
    FPageView.Status = FrontMainMixedText(language, FrontMainText::Running);
    FPageView.PathsToDo = FPageView.ItemsDone = FPageView.TimeUsed = na;
    FPageView.BatchStartedDT = Now();
    FPageView.Started = DateTimeToStr(FPageView.BatchStartedDT);
    if (ALogStatus) FModule.WriteInBatchLog(QStringLiteral("  Batch started.\r\n"));
    return;
  }
  if (status.Contains(bsWasInterrupted)) {
    const TkqlgNativeText& text =
        status.Contains(bsSubUserInterrupted)     ? FrontMainText::LogBatchInterruptedByUser
        : status.Contains(bsSubPluginInterrupted) ? FrontMainText::LogBatchInterruptedByPlugin
                                                  : FrontMainText::LogBatchInterrupted;
    FPageView.Status = FrontMainMixedText(language, text);
    interruptedLine = QStringLiteral("  Batch was ") + QString::fromUtf16(text.Value).toLower() +
                      QStringLiteral(".\r\n");
  } else {
    FPageView.Status = FrontMainMixedText(
        language, status.Contains(bsDoneSuccess) ? FrontMainText::Done : FrontMainText::Ready);
  }
  if (!FPageView.NeedToUpdateUsedTime) return;
  FPageView.TimeUsed = TimeUsedText(MilliSecondsDiff(Now(), FPageView.BatchStartedDT));
  if (ALogStatus)
    FModule.WriteInBatchLog(QStringLiteral("  Batch ended.\r\n") + interruptedLine +
                            QStringLiteral("  Batch time used was ") + FPageView.TimeUsed +
                            QStringLiteral("\r\n  Batch Paths to do (estimated): ") +
                            FPageView.PathsToDo + QStringLiteral(".\r\n  Batch items done: ") +
                            FPageView.ItemsDone + QStringLiteral(".\r\n"));
}

QString TBatchControl::TimeUsedText(qint64 AMilliSecs) const {
  TkqlgLanguageController& language = Language();
  const auto word = [&language](const char* AKey, const char* ANative) {
    return language.Get_TransResStr(kqlgTransIDGeneral, kSectionDateTime, QString::fromLatin1(AKey),
                                    QString::fromLatin1(ANative), true);
  };
  return DurationToText(
      AMilliSecs, QStringLiteral(" "), QStringLiteral(" "), word("GenericYear", "year"),
      word("GenericYears", "years"), word("GenericDay", "day"), word("GenericDays", "days"),
      word("GenericHour", "hour"), word("GenericHours", "hours"), word("GenericMinut", "minute"),
      word("GenericMinuts", "minutes"), word("GenericSecond", "second"),
      word("GenericSeconds", "seconds"), word("GenericMiliSecond", "millisecond"),
      word("GenericMiliSeconds", "milliseconds"));
}
