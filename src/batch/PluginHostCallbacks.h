#pragma once

// The host side of the plug-in protocol: the information record, the batch root as plug-ins see
// it, the callbacks and their open flags. The set-up callbacks run in the thread that sets a
// plug-in up, one plug-in at a time; the batch callbacks may run in every worker at once and reach
// the run's shared state through CurrentBatchRun (BatchRun.h), which locks it. Each callback is
// open only on the thread the host calls the plug-in in for its phase; a request of a plug-in's
// own thread is served while one of its batch calls runs (PluginBatchCalls.h).

#include <brindle/plugin.h>

#include <QString>
#include <atomic>
#include <memory>

#include "batch/BatchRun.h"

class TPluginStoredLibInfo;
class TkqSealedFolder;

// ---- Host information ----------------------------------------------------------------------

// The record passed to every set-up entry point. Its pointers are never null.
extern TPluginExeInfo PluginExeInfo;

// Sets the four host fields (the version, the interface version, the product code and the
// language "en-us"); the main window does this before discovery.
void SetPluginExeInfoHost(const QString& AExeVersion);
// Points the two plug-in fields at the given strings, which the caller keeps alive and unchanged
// as long as the record may point at them (a plug-in record's own path strings).
void SetPluginExeInfoPaths(const QString& APluginPathName, const QString& APluginPath);
// Points the two plug-in fields at the empty string.
void ClearPluginExeInfoPaths();

// ---- Batch root ----------------------------------------------------------------------------
// The root of CurrentBatchRun (BatchRun.h), which holds it; plug-in objects reach it through
// these, shared objects get its address in PluginSetupWorkStart. Any thread.

// The batch root folder, ending with "/"; empty outside a run.
QString GetPluginExeRootBatchPath();
// The address of the batch root's text, valid while the run lives; outside a run, that of an
// empty text.
const char16_t* const* PluginExeRootBatchPathAddress();
// The batch root as a sealed folder, the one way the built-ins read and write below it. Raises
// EFOpenError outside a run or once the run has let go of it.
std::shared_ptr<const TkqSealedFolder> PluginExeRootBatchFolder();

// Whether a path that a plug-in hands the host may enter the batch: without "." and ".."
// segments (PathNormalised) it begins with ARoot, and it stays inside ARoot once symbolic links
// are followed. Any thread.
bool PluginPathIsInsideRoot(const QString& ANormalisedPath, const QString& ARoot);

// ---- Callback table and open flags ---------------------------------------------------------

// The 14 callbacks as C entry points, for shared objects.
extern const TPluginExeCallBacks PluginExeCallBacks;

// The open flag of each callback; ExeHandleWorkPathErrorMsgW goes through the flag of
// ExeHandleWorkPathErrorMsg. All closed at start.
enum TPluginExeHandler {
  pehMakePropName,
  pehSetPropMetasGrid,
  pehSetPropChoiceValueCount,
  pehAddPropChoiceValue,
  pehSetPropTextBoxValueCount,
  pehSetPropTextBoxValue,
  pehSetPropGridColumnCount,
  pehAddPropGridColumn,
  pehSetPropDefaultGridValueCount,
  pehAddPropDefaultGridValue,
  pehSetPropDefaultFileValue,
  pehHandleWorkPathErrorMsg,
  pehRequestAddPathToBatch,
  pehCount
};

bool IsExeHandlerAssigned(TPluginExeHandler AHandler);
void SetExeHandlerAssigned(TPluginExeHandler AHandler, bool AAssigned);
// Opens or closes the two discovery callbacks.
void SetExeInitHandlersAssigned(bool AAssigned);
// Opens or closes the batch callbacks; the engine opens them for its combination loop, on its own
// thread, the one thread besides the workers that may then ask for paths. Opening and closing
// also start and end the batch's count of stray calls (PluginStrayCalls.h).
void SetExeBatchHandlersAssigned(bool AAssigned);

// The plug-in being initialised or writing its defaults; nullptr otherwise.
TPluginStoredLibInfo* PluginExeCurLib();
// Sets the plug-in being set up, on the calling thread: the set-up callbacks work on the calling
// thread only (a thread id compared), until nullptr clears it.
void SetPluginExeCurLib(TPluginStoredLibInfo* ALib);

// ---- The callbacks as routines of the program ----------------------------------------------
// Plug-in objects call these directly and get their errors as exceptions. Each first raises
// RaiseExeHandlerUnassigned when its flag is closed, then EkqValueOutOfValidRangeError, saying
// why, when the calling thread is not one the host calls the plug-in in for its phase: the
// set-up thread (SetPluginExeCurLib) for the declarations and defaults, a worker of the run for a
// report, a worker or the engine's thread for a request. The C entry points of the table first make
// sure that the calling thread runs a call into a shared object; on any other thread a call has no
// effect and leaves a bounded line (PluginStrayCalls.h), but for a request made while one of the
// plug-in's batch calls runs, which is served (PluginBatchCalls.h). Identifiers and widths travel
// as 8-bit text, so they keep only what the code page holds; reports keep every character.

// Declares a property of PluginExeCurLib; a name declared before is ignored. An empty name and a
// kind outside vtpChoiceSingle..vptCustom raise EkqParamOutOfValidRangeError.
void ExeMakePropName(const QString& PropName, const QString& ShownName,
                     TVisualPropType VisualPropType, quint32 ReadyServices, const QString& Hint,
                     const QString& Help);
// Sets a grid property's ignore-rows level; a level above pgirlRowHasEmptyCellsWhenTrimmed is
// taken as pgirlNever.
void ExeSetPropMetasGrid(const QString& PropName, TPropGridIgnoreRowsLevel IgnoreRowsLevel);

// The defaults callbacks append to the init stream of PluginExeCurLib's property PropName. A
// negative count, column or row raises EkqParamOutOfValidRangeError and appends nothing.
void ExeSetPropChoiceValueCount(const QString& PropName, int Count);
void ExeAddPropChoiceValue(const QString& PropName, const QString& ChoiceID, const QString& Caption,
                           quint8 Selected);
void ExeSetPropTextBoxValueCount(const QString& PropName, int Count);
void ExeSetPropTextBoxValue(const QString& PropName, const QString& TextBoxID,
                            const QString& Caption, const QString& DefaultValue);
void ExeSetPropGridColumnCount(const QString& PropName, int Count);
void ExeAddPropGridColumn(const QString& PropName, const QString& ColID, const QString& Caption,
                          const QString& Width, int Flags);
void ExeSetPropDefaultGridValueCount(const QString& PropName, int Count);
void ExeAddPropDefaultGridValue(const QString& PropName, int ColIdx, int RowIdx,
                                const QString& Value);
// The UTF-8 text of FileName in the plug-in's folder (empty when there is no such file).
void ExeSetPropDefaultFileValue(const QString& PropName, const QString& FileName, int Flags);

// Reports a problem of the calling worker's path to the batch log, both texts as
// WorkPathReportText gives them. Outside a batch worker's call it raises
// EkqValueOutOfValidRangeError: no path is worked on there.
void ExeHandleWorkPathErrorMsg(const QString& ErrorMsg, const QString& AdviceMsg);
void ExeHandleWorkPathErrorMsgW(const QString& ErrorMsg, const QString& AdviceMsg);
// Queues APath for the later combinations of the batch. A shared object's thread of its own may
// ask too, while one of the plug-in's batch calls runs (PluginBatchCalls.h); its refused paths
// count against a bound per plug-in and batch (PluginStrayCalls.h).
void ExeRequestAddPathToBatch(const QString& Path);

// ---- Bounds of the reports -----------------------------------------------------------------

// The longest error or advice text of a report, in UTF-16 code units; a longer one is cut there
// and ends with kqWorkPathReportCutMark.
inline constexpr qsizetype kqWorkPathReportMaxChars = 4096;
inline constexpr char kqWorkPathReportCutMark[] =
    " [cut: the text was longer than 4096 characters]";
// The most reports one plug-in call writes to the batch log (requested paths refused included);
// the others are counted, and one line says how many were left out.
inline constexpr int kqWorkPathReportsMax = 100;

// AText as a report writes it: cut at kqWorkPathReportMaxChars (a surrogate pair stays whole)
// with the mark, its control characters written out ("\r", "\x1B"). Any thread.
QString WorkPathReportText(const QString& AText);

// A count of a plug-in's lines against a bound: the first AMax are written, the others only
// counted. Any thread.
class TReportBound {
 public:
  explicit TReportBound(int AMax) : FMax(AMax) {}
  // Counts one more line; whether it may be written.
  bool Take() { return FCount.fetch_add(1, std::memory_order_relaxed) < FMax; }
  int Max() const { return FMax; }
  // How many were only counted.
  int LeftOut() const {
    const int count = FCount.load(std::memory_order_relaxed);
    return count > FMax ? count - FMax : 0;
  }

 private:
  const int FMax;
  std::atomic<int> FCount{0};
};

// The batch-log entry that says how many of a plug-in's lines a bound left out: the plug-in's
// path name, AWorkPath (none when empty), then ALeftOut and AWhatWereLeftOut ("report(s)"), then
// ": " and ABound.
QString ReportsLeftOutText(const QString& APluginPathName, const QString& AWorkPath, int ALeftOut,
                           const QString& AWhat, const QString& ABound);

// Bounds the reports made on the calling thread while it lives (one plug-in call): the first
// kqWorkPathReportsMax are written, the others only counted, and the scope's end writes one
// batch-log line with their number, naming APluginPathName and AWorkPath (none when empty).
// Scopes nest; a report made outside every scope is not bounded.
class TPluginReportScope {
 public:
  TPluginReportScope(QString APluginPathName, QString AWorkPath);
  // Counts the calling thread's reports in ABound, which threads may share and which outlives
  // the scope; its owner says how many it left out.
  explicit TPluginReportScope(TReportBound& ABound);
  ~TPluginReportScope();
  TPluginReportScope(const TPluginReportScope&) = delete;
  TPluginReportScope& operator=(const TPluginReportScope&) = delete;

  // Counts one more report of the calling thread's innermost scope; whether it may be written.
  static bool TakeReport();

 private:
  const QString FPluginPathName;
  const QString FWorkPath;
  TPluginReportScope* const FOuter;
  TReportBound FOwnReports{kqWorkPathReportsMax};
  TReportBound& FReports;  // FOwnReports, or a bound shared with other threads
};

// Raises the "tryed to call function" error for a closed callback, naming PluginExeCurLib().
[[noreturn]] void RaiseExeHandlerUnassigned(const QString& ACallbackName);
// The batch-log entry of ExeHandleWorkPathErrorMsg; its advice line only when there is advice.
void LogWorkPathError(const QString& AErrorMsg, const QString& AAdviceMsg);
// The calling worker's plug-in (its path name) and input path, kept for an error found after the
// plug-in's call has returned (a save finished in the background). Raises
// EkqValueOutOfValidRangeError, saying so, outside a batch worker's call.
TWorkPathOrigin CurrentWorkPathOrigin();
// The entry LogWorkPathError writes, for AOrigin's path, from any thread while the batch runs;
// the path counts as failed.
void LogWorkPathErrorOf(const TWorkPathOrigin& AOrigin, const QString& AErrorMsg,
                        const QString& AAdviceMsg);
// Appends APath, normalised (a folder with its trailing "/"), to the requested paths of
// CurrentBatchRun; a path outside the batch root is not added: an error entry naming the plug-in
// (the calling worker's, else the one whose batch call runs) goes to the batch log and the path
// counts as failed.
void AddRequestedPath(const QString& APath);
