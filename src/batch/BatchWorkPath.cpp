// TBatchWorkPath: one plug-in call on one path with the thread's registration around it, and the
// checks of the output path and the stop advices, reported to the batch log.

#include "batch/BatchWorkPath.h"

#include <brindle/plugin.h>

#include <QStringBuilder>
#include <algorithm>
#include <chrono>

#include "batch/BatchEngine.h"
#include "batch/BatchLogSink.h"
#include "batch/BatchRun.h"
#include "batch/PluginBoundary.h"
#include "batch/PluginHostCallbacks.h"
#include "batch/PluginStoredLibInfo.h"
#include "foundation/Paths.h"
#include "foundation/ProcessSignals.h"
#include "foundation/ResolvedPaths.h"
#include "foundation/StringBuilder.h"
#include "foundation/StringHelpers.h"
#include "foundation/Thread.h"
#include "rtl/Exception.h"

// Rethrowing the stored error is what finds its type. The library's Exception type is tried before
// std::exception, and any other type gets a fixed text.
QString ExceptionMessage(const std::exception_ptr& AError) {
  try {
    std::rethrow_exception(AError);
  } catch (const Exception& E) {
    return ExceptionText(E);
  } catch (const std::exception& E) {
    return QString::fromUtf8(E.what());
  } catch (...) {
    return QStringLiteral("An unknown error occurred");
  }
}

// FWorkedOnFolder is taken from the path as handed in, before Execute replaces FInPath with the
// output.
TBatchWorkPath::TBatchWorkPath(const QString& APath, int AUpdatePathAtIndex,
                               const QString& AOrgBatchRootPath, const TkqFolderAnchor* ARootAnchor,
                               TBatchPluginProps* ABatchPluginProps, TBatchRun* ARun)
    : UpdatePathAtIndex(AUpdatePathAtIndex),
      FOrgBatchRootPath(AOrgBatchRootPath),
      FRootAnchor(ARootAnchor),
      FInPath(APath),
      FBatchPluginProps(ABatchPluginProps),
      FRun(ARun),
      FWorkedOnFolder(APath.endsWith(u'/')) {}

void TBatchWorkPath::Execute() {
  try {
    bool advisePathBatchStop = false;
    // False means the plug-in raised: the error is already logged and the path counted as failed.
    // UpdatedOutPath stays empty, so the item leaves the run.
    if (!CallPlugin(advisePathBatchStop)) return;  // the path leaves the run
    // True means a bad output path or a stop advice halted the path. UpdatedOutPath stays empty
    // here as well.
    if (CheckWorkPathOutput(advisePathBatchStop)) return;
    FInPath = FOutPath;
    UpdatedOutPath = FOutPath;
  } catch (...) {
    // Only the registration can fail here, before the plug-in is called.
    TryWriteBatchLog(EventHead() +
                     QStringLiteral("    * Error: \"%1\".\r\n")
                         .arg(WorkPathReportText(ExceptionMessage(std::current_exception()))));
  }
}

bool TBatchWorkPath::CallPlugin(bool& AAdvisePathBatchStop) {
  TPluginStoredLibInfo* lib = FBatchPluginProps->LibInfo_Ref;
  // The input path, cut to what the output buffer holds, with a zero unit behind it.
  TSafePathLengthArr buffer{};
  // The buffer is zeroed, and at most kqSafePathLength - 1 units are copied, so the last slot
  // always holds a zero even for an over-long path.
  const qsizetype units = std::min<qsizetype>(FInPath.size(), kqSafePathLength - 1);
  std::copy_n(reinterpret_cast<const char16_t*>(FInPath.utf16()), units, buffer);
  // The plug-in reads the whole path through readIn, even when the buffer copy was cut.
  const QString inPath = FInPath;  // the plug-in's own copy, whole
  const TPluginPassedReadInProps readIn{reinterpret_cast<const char16_t*>(inPath.utf16())};
  TPluginPassedWriteOutProps writeOut{&buffer, 0, 0, 0};

  // The error is caught and held, so that the registration, the signal note and the report scope
  // end, and the call time is noted, before it is handled.
  std::exception_ptr error;
  {
    TBatchWorkerRegistration registration(*FRun, *lib, FInPath);
    const TPluginInfoCopy& info = lib->PluginInfoCopy();
    // Read only when a fatal signal writes it.
    const TkqSignalNote note({kqFatalSignalNoteHead, u"plugin \"", info.PluginName, u"\" (",
                              info.StrID, u") was working on path \"", FInPath, u"\"."});
    const TPluginReportScope reports(lib->PluginPathName(), FInPath);
    const auto start = std::chrono::steady_clock::now();
    try {
      lib->NP_WorkPath(&readIn, &writeOut);
    } catch (...) {
      error = std::current_exception();
    }
    FBatchPluginProps->NoteWorkCall(std::chrono::steady_clock::now() - start);
  }
  // If the plug-in filled every unit without a zero, end is the buffer's end and the whole buffer
  // becomes the output.
  const char16_t* end = std::find(buffer, buffer + kqSafePathLength, u'\0');
  const QStringView out(buffer, end - buffer);
  // An unchanged output shares FInPath's data; CheckWorkPathOutput tests that sharing to skip
  // normalising.
  FOutPath = out == FInPath ? FInPath : out.toString();  // mostly the path it was given
  if (error) {
    FRun->NotePathFailed(FInPath);
    TryWriteBatchLog(EventHead() + QStringLiteral("    * Error: \"%1\".\r\n")
                                       .arg(WorkPathReportText(ExceptionMessage(error))));
    return false;
  }
  // The advices are read only when the call returned normally.
  AAdvisePathBatchStop = writeOut.AdvisePathBatchStop;
  PluginAdviseProjectBatchStop = writeOut.AdviseProjectBatchStop;
  PluginAdviseMainBatchStop = writeOut.AdviseMainBatchStop;
  return true;
}

QString TBatchWorkPath::PluginNamed() const {
  const TPluginInfoCopy& info = FBatchPluginProps->LibInfo_Ref->PluginInfoCopy();
  return u'"' % StrEscapeControlChars(info.PluginName) % u"\" (" %
         StrEscapeControlChars(info.StrID) % u')';
}

QString TBatchWorkPath::EventHead() const {
  return QStringLiteral(
             "  Events(s) occurred. All further batching on this \"path\" has been halted.\r\n"
             "  Input path was \"%1\".\r\n"
             "  Plugin %2 reported following:\r\n")
      .arg(StrEscapeControlChars(FInPath), PluginNamed());
}

bool TBatchWorkPath::CheckWorkPathOutput(bool AAdvisePathBatchStop) {
  // The input path as handed back needs no normalising: the list holds paths normalised.
  const QString out = FOutPath.isSharedWith(FInPath) ? FOutPath : PathNormalised(FOutPath);
  // An empty output and a path missing below the root anchor both count as non-existing.
  FWrongPathOutput_NonExisting = out.isEmpty() || !PathExists(out, *FRootAnchor);
  FWrongPathOutput_NonExisting_BecauseDeleted = FWrongPathOutput_NonExisting && out.isEmpty();
  // The input path is inside the root; any other output is checked once links are followed.
  FWrongPathOutput_RootChanged = !FWrongPathOutput_NonExisting && out != FInPath &&
                                 !PluginPathIsInsideRoot(out, FOrgBatchRootPath);
  // Stop advices alone do not mark the path as failed.
  if (FWrongPathOutput_RootChanged ||
      (FWrongPathOutput_NonExisting && !FWrongPathOutput_NonExisting_BecauseDeleted))
    FRun->NotePathFailed(FInPath);
  // Only a path that exists, stays inside the root and carries no advice goes on, under its
  // normalised form.
  if (!FWrongPathOutput_NonExisting && !FWrongPathOutput_RootChanged && !AAdvisePathBatchStop &&
      !PluginAdviseProjectBatchStop && !PluginAdviseMainBatchStop) {
    FOutPath = out;
    return false;
  }

  // One entry can list several reasons. For example, a root-changed output together with
  // AdviseMainBatchStop gives two lines under the head.
  QString entry = EventHead();
  if (FWrongPathOutput_NonExisting_BecauseDeleted)
    entry += QStringLiteral(
        "    * \"WorkPathNameOut\" is empty (\"\"). This indicates that the path has been "
        "deleted purposely by the plugin.\r\n");
  else if (FWrongPathOutput_NonExisting)
    entry += QStringLiteral(
                 "    * Non-existing \"WorkPathNameOut\", the incorrect output path was "
                 "\"%1\".\r\n")
                 .arg(StrEscapeControlChars(FOutPath));
  if (FWrongPathOutput_RootChanged)
    entry += QStringLiteral(
                 "    * Root-changed \"WorkPathNameOut\", the not allowed output path was "
                 "\"%1\".\r\n")
                 .arg(StrEscapeControlChars(FOutPath));
  if (AAdvisePathBatchStop) entry += QStringLiteral("    * \"AdvisePathBatchStop\".\r\n");
  if (PluginAdviseProjectBatchStop)
    entry += QStringLiteral("    * \"AdviseProjectBatchStop\".\r\n");
  if (PluginAdviseMainBatchStop) entry += QStringLiteral("    * \"AdviseMainBatchStop\".\r\n");
  // Returning true leaves UpdatedOutPath empty, while the project and main advices still reach the
  // engine.
  TryWriteBatchLog(entry);
  return true;
}
