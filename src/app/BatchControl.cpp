// TBatchControl: the folder checks and the lock on the batch's folder, one batch run waiting in a
// local event loop, the engine's handlers and the batch state shown and logged. Main thread, except
// the engine handlers, which use only the locked batch state, atomics, the program log and queued
// calls.

#include "app/BatchControl.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "app/FolderValidation.h"
#include "app/FrontMainTexts.h"
#include "app/ModuleShared.h"
#include "app/ProgramFolders.h"
#include "app/Project.h"
#include "app/ProjectSettings.h"
#include "app/PropTextBoxes.h"
#include "batch/BatchEngine.h"
#include "batch/BatchSettings.h"
#include "batch/PluginList.h"
#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "foundation/DateTimeText.h"
#include "foundation/InstanceLock.h"
#include "foundation/StringHelpers.h"
#include "localization/LanguageController.h"
#include "localization/MessageDialogs.h"
#include "rtl/Exception.h"

namespace {

// While it waits for the engine, the run looks at the batch state at least this often.
constexpr int kWaitCheckMilliSecs = 200;
// How long after the engine's notification its progress is taken.
constexpr int kProgressDelayMilliSecs = 100;
// How often the time used counts on while a batch runs.
constexpr int kClockMilliSecs = 1000;

// Section of the translation under which TimeUsedText looks up each word for a unit of time.
const QString kSectionDateTime = QStringLiteral("__MixedText__DateTime");

}  // namespace

// Every shown field starts as the short not-available text. The clock is a child of this object,
// so Qt deletes it with it. Once started, each tick recounts the time used and tells the page.
TBatchControl::TBatchControl(TModuleShared& AModule) : FModule(AModule), FClock(new QTimer(this)) {
  // Looked up once and given to all five fields.
  const QString na = FrontMainMessageText(Language(), FrontMainText::NotAvailableShort);
  FPageView.Status = FPageView.Started = FPageView.TimeUsed = FPageView.PathsToDo =
      FPageView.ItemsDone = na;
  FClock->setInterval(kClockMilliSecs);
  connect(FClock, &QTimer::timeout, this, [this] { UpdateTimeUsed(); });
}

TBatchControl::~TBatchControl() = default;

// The language composite's core is dereferenced without a check, so it must exist whenever any
// text is built here.
TkqlgLanguageController& TBatchControl::Language() const {
  return *FModule.LanguageComposite().Core();
}

// ---- Checks ---------------------------------------------------------------------------------

bool TBatchControl::ALI_Project_StartBatchExecute() {
  // RunBatch runs only if the checks pass. The result is false when a check fails or RunBatch
  // refuses to start, and true once a run has begun, even if it raised.
  return ValidateBeforeBatch() && RunBatch();
}

bool TBatchControl::ValidateBeforeBatch() {
  // Reset first, so that a failed check never leaves an "in use" answer from an earlier attempt.
  FFolderInUse = false;
  return ValFrameProgramSetupGeneral();
}

TFolderValidation TBatchControl::FolderValidation() const {
  // Built anew for each call with the current language and the two temporary folder kinds. No
  // state is kept between checks.
  return TFolderValidation(Language(), kqAppDirTempInput, kqAppDirTempWork);
}

bool TBatchControl::ValFrameProgramSetupGeneral() {
  TProjectSettings& settings = FModule.Project().Settings();
  // Copied before Validate, which gets the settings writable. If it alters either folder, the
  // project is marked changed below.
  const QString inputDir = settings.InputDir, workDir = settings.WorkDir;
  TFolderValidation validation = FolderValidation();
  const bool valid = validation.Validate(settings, FModule.ProgramOptions().HumanSafeMode());
  FValidationFailure = validation.FailureText();
  // The names are kept only on success. HoldFolder later passes on the checked identity only when
  // the folder it holds still has this exact name.
  FCheckedInputDir = valid ? settings.InputDir : QString();
  FCheckedWorkDir = valid ? settings.WorkDir : QString();
  FCheckedInput = validation.CheckedInput();
  FCheckedWork = validation.CheckedWork();
  if (settings.InputDir != inputDir || settings.WorkDir != workDir)
    FModule.Project().SetHasProjectChanged(true);
  return valid;
}

bool TBatchControl::CheckPickedFolder(bool AInput, const QString& AFolder) {
  // Checks one picked folder by the same rules and safe-mode option as the full check.
  return FolderValidation().CheckPickedFolder(AInput, AFolder,
                                              FModule.ProgramOptions().HumanSafeMode());
}

// Each combination's plug-in property shown as text boxes is rebuilt from its init data, with any
// stored project data laid over it, and handed to VerifyPropTextBoxes. Whether checking goes on
// after a report depends on that function and on the answer the report callback returns.
bool TBatchControl::VerifyTextBoxes() {
  TkqlgLanguageController& language = Language();
  const TCombinationList& combinations = FModule.Project().Combinations();
  for (int i = 0; i < combinations.Count(); ++i) {
    const TPatternInstanceData& item = combinations.Item(i);
    // A combination without a plug-in has nothing to check.
    if (!item.PluginLibRef) continue;
    TPluginStoredLibInfo& plugin = *item.PluginLibRef;
    for (const auto& property : plugin.Properties()) {
      // Only text-box properties that carry init data can be rebuilt.
      if (property->VisualPropType() != vptTextBoxes || property->InitStreamData().Size() == 0)
        continue;
      TPropTextBoxes boxes;
      // The stream is rewound before and after reading, so later readers of the same init data
      // start at its beginning.
      property->InitStreamData().SetPosition(0);
      boxes.LoadInitData(property->InitStreamData());
      property->InitStreamData().SetPosition(0);
      // Stored data is read only when present and non-empty, and it overrides the init values just
      // loaded.
      if (TMemoryStream* stored = item.FindPropData(property->PropName());
          stored && stored->Size() > 0) {
        stored->SetPosition(0);
        boxes.LoadPerstData(*stored);
        stored->SetPosition(0);
      }
      const auto report = [&](const TPropTextBoxReport& AReport) {
        const auto variable = [&language](const char* AName, const QString& AValue) {
          // Sets a placeholder on the language controller. All four are set before the message
          // text below is fetched, so that text can fill them in.
          FrontMainTemplateVar(language, QString::fromLatin1(AName), AValue);
        };
        variable("dynPluginName",
                 FixPluginPN(plugin.PluginPathName(), true, false, true, true));  // as listed
        variable("dynPattern", item.PatternMetaRef->PatType);
        variable("dynPropName", property->ShownName());
        // The report's index is used as given to pick the box caption.
        variable("dynBoxCaption", boxes.Items()[AReport.Index].Caption);
        FValidationFailure = FrontMainMessageText(language, FrontMainText::VerifyTextBoxWhere) +
                             QStringLiteral("\r\n\r\n") + AReport.Message +
                             QStringLiteral("\r\n\r\n") + AReport.Advice;
        // True only when the user presses OK. Cancel or closing the dialog gives false.
        return MessageDlgTranslated(FValidationFailure, mtError, mbOK | mbCancel, 0) == mrOk;
      };
      // On a failed property the failure text stays set for the caller. It is cleared only when
      // every property passes.
      if (!VerifyPropTextBoxes(plugin, property->PropName(), boxes, report)) return false;
    }
  }
  FValidationFailure.clear();
  return true;
}

// ---- The run --------------------------------------------------------------------------------

bool TBatchControl::RunBatch() {
  // Held for the whole run: no other batch works in this folder, above or below it meanwhile.
  const TProjectSettings& settings = FModule.Project().Settings();
  // When input and work are one folder, that folder is the root. Otherwise the work folder is.
  const QString root = settings.InputDirIsWorkDir ? settings.InputDir : settings.WorkDir;
  // The lock lives until RunBatch returns, so it covers the whole run and any AbandonRun.
  const TkqFolderLock lock(root);
  // Kept so callers can tell a busy folder from other refusals.
  FFolderInUse = lock.InUse();
  if (FFolderInUse) {
    FrontMainTemplateVar(Language(), QStringLiteral("dynDirFilePathName"),
                         StrEscapeControlChars(root));
    FValidationFailure = FrontMainMessageText(Language(), FrontMainText::WorkDirInUse);
    MessageDlgTranslated(FValidationFailure, mtError, mbOK, 0);
    return false;
  }
  // The root held has to be the folder locked.
  const bool inputIsRoot = settings.InputDirIsWorkDir;
  std::shared_ptr<const TkqSealedFolder> input, work;
  // The input is tied to the lock only when it is the root. Otherwise an empty identity lets any
  // identity pass, and the work folder is the one held against the lock. An exception other than
  // the two HoldFolder catches passes out of RunBatch here.
  if (!HoldFolder(settings.InputDir, true, inputIsRoot ? lock.Locked() : TkqFolderIdentity(),
                  input) ||
      (!inputIsRoot && !HoldFolder(settings.WorkDir, false, lock.Locked(), work)))
    return false;
  // Cleared before each run so EndStatus only sees this run's failure.
  FRunFailure.clear();
  FEngineStarted = false;
  try {
    RunLockedBatch(std::move(input), std::move(work));
  } catch (const Exception& E) {
    // AbandonRun restores the state a normal end would leave, and RunBatch still returns true.
    AbandonRun(E);
  }
  return true;
}

void TBatchControl::RunLockedBatch(std::shared_ptr<const TkqSealedFolder> AInput,
                                   std::shared_ptr<const TkqSealedFolder> AWork) {
  // Marks the wrapper active, locks the GUI, and clears every outcome flag a previous run may have
  // left.
  FModule.ChangeBatchStatus(
      {bsWrapperActive, bsDisallowAllChangesGUI},
      {bsAdviseStopProject, bsAdviseStopMain, bsEngineCalledOnTerminate, bsDoneSuccess,
       bsWasInterrupted, bsSubUserInterrupted, bsSubPluginInterrupted});
  // OnBatchEngineEnd and the summary read these two, so they must be reset before the engine
  // exists.
  FEngineFailed = false;
  FPathsFailed = 0;
  FModule.InitInnerOuterCommonBatch();
  // With the core flag set, UpdateBatchStatus takes its start branch. It resets the page, stamps
  // the start time and logs the start line.
  FModule.ChangeBatchStatus({bsCoreActive}, {});
  UpdateBatchStatusAndFrame(true);
  // The left-out combinations are logged right after the start line.
  LogCombinationsLeftOut();
  // Started after the start time is stamped, so the first tick measures from it.
  FClock->start();

  QEventLoop loop;
  // Published before the engine starts, since the engine may end and post its quit before exec is
  // reached.
  FWaitLoop = &loop;
  try {
    // Set before the call, so a start that throws still counts as started.
    FEngineStarted = true;
    StartEngine(std::move(AInput), std::move(AWork));
  } catch (const Exception& E) {
    FEngineFailed = true;
    FModule.HandleErrorException(&FModule, E);
    // Setting the end flag makes IsBatchRunning false, so the wait below is skipped entirely.
    FModule.ChangeBatchStatus({bsEngineCalledOnTerminate}, {bsDoneSuccess});
  }
  // The page's worker limit now reaches the engine.
  if (OnPageViewChanged) OnPageViewChanged();
  // The engine's end quits the loop at once; the timer only guards against a missed wake-up.
  QTimer check;
  // Every check quits the loop as soon as the status shows the engine's end.
  QObject::connect(&check, &QTimer::timeout, &loop, [this, &loop] {
    if (!IsBatchRunning()) loop.quit();
  });
  check.start(kWaitCheckMilliSecs);
  // Not entered at all when the engine has already ended.
  if (IsBatchRunning()) loop.exec();
  // Cleared so that no later end handler posts to this stack loop once it is gone.
  FWaitLoop = nullptr;
  FClock->stop();
  // The engine's final values, which a quick batch may not have shown yet.
  if (TBatchEngine* engine = FModule.BatchEngine()) ShowProgress(engine->TakeProgress());

  // Receives the texts last shown, already refreshed by the final progress above.
  FModule.FinitInnerCommonBatch(FPageView.PathsToDo, FPageView.ItemsDone);
  // With the core flag cleared, the update below takes the end branch.
  FModule.ChangeBatchStatus({}, {bsCoreActive});
  // True only for this one update, so the time used and the summary are written once. AbandonRun
  // keeps it false and writes neither.
  FPageView.NeedToUpdateUsedTime = true;
  UpdateBatchStatusAndFrame(true);
  FPageView.NeedToUpdateUsedTime = false;
  FModule.FinitOuterCommonBatch();
  // Flags the next frame update as the project's first and releases the wrapper and the GUI lock.
  FModule.ChangeBatchStatus({bsIsFirstProjectBatchFrameUpdate},
                            {bsWrapperActive, bsDisallowAllChangesGUI});
}

// What a run that raised leaves behind is undone in the order of a run's end, without writing
// to the batch log; then the error is said.
void TBatchControl::AbandonRun(const Exception& AError) {
  // A non-empty run failure makes EndStatus report a stop by error unless an interruption is
  // recorded.
  FRunFailure = ExceptionText(AError);
  FWaitLoop = nullptr;
  FClock->stop();
  // Any engine still present is told to stop.
  if (TBatchEngine* engine = FModule.BatchEngine()) engine->Terminate();
  FModule.FinitInnerCommonBatch(FPageView.PathsToDo, FPageView.ItemsDone);
  // Setting the end flag keeps IsBatchRunning false for later callers. Clearing the core flag
  // sends UpdateBatchStatus to its end branch.
  FModule.ChangeBatchStatus({bsEngineCalledOnTerminate}, {bsCoreActive, bsDoneSuccess});
  FPageView.NeedToUpdateUsedTime = false;
  // With no log flag and no time update, only the status and progress bar change.
  UpdateBatchStatusAndFrame(false);
  FModule.FinitOuterCommonBatch();
  FModule.ChangeBatchStatus({bsIsFirstProjectBatchFrameUpdate},
                            {bsWrapperActive, bsDisallowAllChangesGUI});
  // The error is reported last, after the state is back to idle.
  FModule.HandleErrorException(&FModule, AError);
}

// After the checks and the lock: a folder whose name now leads elsewhere, or is a link, fails
// here, before anything is made or emptied. Folders the checks did not see under these names are
// taken as they are found.
bool TBatchControl::HoldFolder(const QString& AFolder, bool AInput,
                               const TkqFolderIdentity& ALocked,
                               std::shared_ptr<const TkqSealedFolder>& AHeld) {
  // The checked identity is reused only while the name still matches the one validated. Otherwise
  // an empty identity is passed and the folder is taken as found.
  const QString& checkedDir = AInput ? FCheckedInputDir : FCheckedWorkDir;
  const TkqFolderIdentity checked =
      AFolder == checkedDir ? (AInput ? FCheckedInput : FCheckedWork) : TkqFolderIdentity();
  // The default message, used when the identity differs from the lock or the folder cannot be
  // opened.
  const TkqlgNativeText* problem = &FrontMainText::CheckSettingsDirChanged;
  try {
    AHeld = TkqSealedFolder::Hold(AFolder, checked);
    // An unknown lock identity accepts any folder. Otherwise the held folder must be the locked
    // one, or it is let go.
    if (!ALocked.Known || AHeld->Identity() == ALocked) return true;
    AHeld.reset();
  } catch (const EkqSealedPathError&) {
    // Only this exception selects the link message. Other exception types pass to the caller.
    problem = &FrontMainText::CheckSettingsDirIsLink;
  } catch (const EFOpenError&) {
  }
  TkqlgLanguageController& language = Language();
  // The caption placeholder names which of the two folders failed.
  FrontMainTemplateVar(
      language, QStringLiteral("dynCaption"),
      FrontMainMessageText(language, AInput ? FrontMainText::CheckSettingsInputDir
                                            : FrontMainText::CheckSettingsWorkDir));
  FrontMainTemplateVar(language, QStringLiteral("dynDirFilePathName"),
                       StrEscapeControlChars(AFolder));
  FValidationFailure = FrontMainMessageText(language, *problem);
  MessageDlgTranslated(FValidationFailure, mtError, mbOK, 0);
  return false;
}

void TBatchControl::LogCombinationsLeftOut() {
  // Rebuilt for every run. Its size gives the left-out count in the end summary.
  FCombinationsLeftOut.clear();
  for (const TLeftOutCombination& combination : FModule.Project().Combinations().LeftOut()) {
    FCombinationsLeftOut.append(combination.Description());
    FModule.WriteInBatchLog(QStringLiteral("  ") + FCombinationsLeftOut.last() +
                            QStringLiteral("\r\n"));
  }
}

void TBatchControl::StartEngine(std::shared_ptr<const TkqSealedFolder> AInput,
                                std::shared_ptr<const TkqSealedFolder> AWork) {
  TBatchSettings settings;
  // Project settings first, then the held folders and combinations over them.
  FModule.Project().Settings().ToBatchSettings(settings);
  settings.InputFolder = std::move(AInput);
  settings.WorkFolder = std::move(AWork);
  settings.Combinations = FModule.Project().Combinations().BatchCombinations();
  TBatchEngine& engine = FModule.CreateBatchEngine(settings);
  // The worker limit is shown as soon as the engine exists.
  FPageView.MaxWorkerThreads = engine.MaxWorkerThreadsRunning();
  engine.SetSyncOnTerminate(false);
  // All three handlers are set before Resume, so no notification from the started engine is
  // missed.
  engine.SetOnException(
      [this](TkqThread* ASender, const Exception& E) { OnBatchEngineException(ASender, E); });
  engine.SetOnTerminate([this](TkqThread* ASender) { OnBatchEngineEnd(ASender); });
  engine.SetOnProgress([this](TBatchEngine* ASender) { OnBatchEngineProgress(ASender); });
  engine.Resume();
}

void TBatchControl::InterruptBatch() {
  // Runs under the batch-status lock, so the check, the flags and Terminate form one step against
  // OnBatchEngineEnd. Without an engine nothing changes.
  FModule.WithBatchStatus([this](TBatchStatusSet& AStatus) {
    if (!FModule.BatchEngine()) return;
    AStatus.Include(bsIsInterrupted);
    AStatus.Include(bsSubUserInterrupted);
    FModule.BatchEngine()->Terminate();
  });
}

bool TBatchControl::IsBatchRunning() const {
  // Only OnBatchEngineEnd, a failed start and AbandonRun set this flag.
  return !FModule.BatchStatusHas(bsEngineCalledOnTerminate);
}

// ---- Engine handlers ------------------------------------------------------------------------

void TBatchControl::OnBatchEngineEnd(TkqThread* ASender) {
  // The sender is taken to be the batch engine that these handlers were set on.
  const auto& engine = static_cast<const TBatchEngine&>(*ASender);
  // Keeps a failure already flagged by the exception handler or a failed start.
  FEngineFailed = FEngineFailed || engine.BatchFailed();
  FPathsFailed = engine.PathsFailed();
  FModule.WithBatchStatus([this, &engine](TBatchStatusSet& AStatus) {
    // A plug-in's advice to stop counts as a plug-in interruption. The project advice and the main
    // advice are recorded separately.
    if (engine.PluginAdviseProjectBatchStop() || engine.PluginAdviseMainBatchStop()) {
      AStatus.Include(bsIsInterrupted);
      AStatus.Include(bsSubPluginInterrupted);
      if (engine.PluginAdviseProjectBatchStop()) AStatus.Include(bsAdviseStopProject);
      if (engine.PluginAdviseMainBatchStop()) AStatus.Include(bsAdviseStopMain);
    }
    // Success is set only when the run was neither interrupted nor failed.
    if (AStatus.Contains(bsIsInterrupted) || FEngineFailed)
      AStatus.Exclude(bsDoneSuccess);
    else
      AStatus.Include(bsDoneSuccess);
    // Set last within the same locked step, so a waiter that sees the end also sees the outcome.
    AStatus.Include(bsEngineCalledOnTerminate);
  });
  // The pointer is read once. The quit is queued to run on the loop's thread.
  if (QObject* loop = FWaitLoop) QMetaObject::invokeMethod(loop, "quit", Qt::QueuedConnection);
}

void TBatchControl::OnBatchEngineProgress(TBatchEngine*) {
  // Hops to this object's thread, then waits 100 ms. Each notification schedules its own
  // ApplyProgress, which reads whatever values the engine holds by then.
  QMetaObject::invokeMethod(
      this,
      [this] { QTimer::singleShot(kProgressDelayMilliSecs, this, [this] { ApplyProgress(); }); },
      Qt::QueuedConnection);
}

void TBatchControl::OnBatchEngineException(TkqThread* ASender, const Exception& E) {
  // Makes the end count as failed even when the engine reports no failure itself.
  FEngineFailed = true;
  FModule.HandleErrorException(ASender, E);
}

void TBatchControl::ApplyProgress() {
  TBatchEngine* engine = FModule.BatchEngine();
  // Nothing applies once the module has no engine.
  if (!engine) return;
  ShowProgress(engine->TakeProgress());
  FPageView.MaxWorkerThreads = engine->MaxWorkerThreadsRunning();
  if (OnPageViewChanged) OnPageViewChanged();
}

void TBatchControl::ShowProgress(const TBatchProgress& AProgress) {
  TkqlgLanguageController& language = Language();
  // Indexed by the phase value, so the phase must fall within these five entries.
  static constexpr const TkqlgNativeText* kPhaseTexts[] = {
      &FrontMainText::Running, &FrontMainText::PhaseEmptying, &FrontMainText::PhaseCopying,
      &FrontMainText::PhaseCounting, &FrontMainText::Running};
  FPageView.Status = FrontMainMixedText(language, *kPhaseTexts[AProgress.Phase]);
  // Counts and the bar change only in the running phase. Other phases update only the status text.
  if (AProgress.Phase != bepRunning) return;
  FPageView.PathsToDo = QString::number(AProgress.Max);
  FPageView.ItemsDone = QString::number(AProgress.Position);
  // Paths plug-ins ask for may go beyond; the bar then stays full.
  FPageView.ProgressMax =
      int(std::clamp<qint64>(AProgress.Max, 1, std::numeric_limits<int>::max()));
  // A position past the maximum is capped. For example, position 12 of 10 shows 10.
  FPageView.Progress = int(qMin<qint64>(AProgress.Position, FPageView.ProgressMax));
}

void TBatchControl::UpdateTimeUsed() {
  // Measured from the start time stamped by UpdateBatchStatus.
  FPageView.TimeUsed = TimeUsedText(MilliSecondsDiff(Now(), FPageView.BatchStartedDT));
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
  // The worker controls are usable only while the core runs.
  FPageView.WorkerControlsEnabled = coreActive;
  if (coreActive) {
    const QString na = FrontMainMessageText(language, FrontMainText::NotAvailableShort);
    FPageView.Status = FrontMainMixedText(language, FrontMainText::Running);
    FPageView.PathsToDo = FPageView.ItemsDone = FPageView.TimeUsed = na;
    FPageView.Progress = FPageView.ProgressMax = 0;
    FPageView.BatchStartedDT = Now();
    FPageView.Started = DateTimeToStr(FPageView.BatchStartedDT);
    if (ALogStatus) FModule.WriteInBatchLog(QStringLiteral("  Batch started.\r\n"));
    return;
  }
  QString interruptedLine;
  FPageView.Status = EndStatus(status, interruptedLine);
  // A zero maximum becomes 1, so a finished run can still draw a full bar.
  if (FPageView.ProgressMax == 0) FPageView.ProgressMax = 1;
  if (status.Contains(bsDoneSuccess)) FPageView.Progress = FPageView.ProgressMax;
  // Only a normal run end sets this, so other calls stop here.
  if (!FPageView.NeedToUpdateUsedTime) return;
  FPageView.TimeUsed = TimeUsedText(MilliSecondsDiff(Now(), FPageView.BatchStartedDT));
  if (!ALogStatus) return;
  // Added only for failures. For example, three failed paths give "  Batch paths failed: 3." and
  // two left-out combinations add a second line.
  QString failedLine =
      FPathsFailed > 0 ? QStringLiteral("  Batch paths failed: %1.\r\n").arg(quint32(FPathsFailed))
                       : QString();
  if (!FCombinationsLeftOut.isEmpty())
    failedLine +=
        QStringLiteral("  Batch combinations left out: %1.\r\n").arg(FCombinationsLeftOut.size());
  FModule.WriteInBatchLog(QStringLiteral("  Batch ended.\r\n") + interruptedLine +
                          QStringLiteral("  Batch time used was ") + FPageView.TimeUsed +
                          QStringLiteral("\r\n  Batch Paths to do (estimated): ") +
                          FPageView.PathsToDo + QStringLiteral(".\r\n  Batch items done: ") +
                          FPageView.ItemsDone + QStringLiteral(".\r\n") + failedLine);
}

// Interruption wins over error, and error wins over success. Anything else reads as ready. Only
// interruption fills the log line.
QString TBatchControl::EndStatus(const TBatchStatusSet& AStatus, QString& AInterruptedLine) const {
  TkqlgLanguageController& language = Language();
  // Set up front for the failed-count text appended below.
  FrontMainTemplateVar(language, QStringLiteral("dynCount"),
                       QString::number(quint32(FPathsFailed)));
  QString result;
  if (AStatus.Contains(bsWasInterrupted)) {
    const TkqlgNativeText& text =
        AStatus.Contains(bsSubUserInterrupted)     ? FrontMainText::LogBatchInterruptedByUser
        : AStatus.Contains(bsSubPluginInterrupted) ? FrontMainText::LogBatchInterruptedByPlugin
                                                   : FrontMainText::LogBatchInterrupted;
    result = FrontMainMixedText(language, text);
    // The log line uses the untranslated text, lowercased, so the log does not change with the
    // interface language.
    AInterruptedLine = QStringLiteral("  Batch was ") + QString::fromUtf16(text.Value).toLower() +
                       QStringLiteral(".\r\n");
  } else if (FEngineFailed || !FRunFailure.isEmpty()) {
    result = FrontMainMixedText(language, FrontMainText::BatchStoppedByError);
  } else if (AStatus.Contains(bsDoneSuccess)) {
    // Success returns at once, choosing the done text that matches whether any paths failed.
    return FrontMainMixedText(
        language, FPathsFailed > 0 ? FrontMainText::DoneWithFailedPaths : FrontMainText::Done);
  } else {
    return FrontMainMixedText(language, FrontMainText::Ready);
  }
  // Both the interruption status and the error status get the failed count appended.
  if (FPathsFailed > 0)
    result += QStringLiteral(", ") + FrontMainMixedText(language, FrontMainText::FailedPathsCount);
  return result;
}

QString TBatchControl::TimeUsedText(qint64 AMilliSecs) const {
  TkqlgLanguageController& language = Language();
  // Each unit word is looked up by its key, with the given native word as the fallback.
  const auto word = [&language](const char* AKey, const char* ANative) {
    return language.Get_TransResStr(kqlgTransIDGeneral, kSectionDateTime, QString::fromLatin1(AKey),
                                    QString::fromLatin1(ANative), true);
  };
  // Numbers are joined to their unit words and units to each other by single spaces.
  return DurationToText(
      AMilliSecs, QStringLiteral(" "), QStringLiteral(" "), word("GenericYear", "year"),
      word("GenericYears", "years"), word("GenericDay", "day"), word("GenericDays", "days"),
      word("GenericHour", "hour"), word("GenericHours", "hours"), word("GenericMinut", "minute"),
      word("GenericMinuts", "minutes"), word("GenericSecond", "second"),
      word("GenericSeconds", "seconds"), word("GenericMiliSecond", "millisecond"),
      word("GenericMiliSeconds", "milliseconds"));
}
