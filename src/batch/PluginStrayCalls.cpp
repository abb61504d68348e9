// The calls plug-ins make from threads of their own: counted by plug-in under one lock, their
// lines written outside it, to the program log and the batch log.

#include "batch/PluginStrayCalls.h"

#include <dlfcn.h>

#include <QStringList>
#include <map>
#include <memory>
#include <mutex>

#include "batch/BatchLogSink.h"
#include "batch/PluginHostCallbacks.h"
#include "foundation/AppGlobals.h"
#include "foundation/Logging.h"
#include "foundation/StringHelpers.h"

namespace {

// A bound, shared with the threads that count in it, and how much of what it left out has been
// said.
struct TLeftOutCount {
  explicit TLeftOutCount(int AMax) : Lines(std::make_shared<TReportBound>(AMax)) {}
  std::shared_ptr<TReportBound> Lines;
  int LeftOutSaid = 0;  // of Lines->LeftOut()
};

struct TStrayCounts {
  std::mutex Lock;
  // The stray calls, by the path of the plug-in's shared object.
  std::map<QString, TLeftOutCount> ByPlugin;
  // The reports of served requests, by the plug-in's path name; counted without the lock.
  std::map<QString, TLeftOutCount> ReportsByPlugin;
};

// Never freed: a plug-in's thread may call while the program ends.
TStrayCounts& Counts() {
  static TStrayCounts* const counts = new TStrayCounts;
  return *counts;
}

// The file of the shared object that holds ACaller; "?" when no loaded object holds it.
QString CallerObject(const void* ACaller, Dl_info& AInfo) {
  if (!ACaller || dladdr(ACaller, &AInfo) == 0 || !AInfo.dli_fname) return QStringLiteral("?");
  return QString::fromLocal8Bit(AInfo.dli_fname);
}

// Keeps the shared object AInfo names in memory for good: unloading it would take the code from
// under a thread of its own that still runs.
void KeepInMemory(const Dl_info& AInfo) {
  if (!AInfo.dli_fname) return;
  if (void* handle = dlopen(AInfo.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
    dlclose(handle);
}

// A batch-log entry, and the same text as a program-log message.
void WriteStrayEntry(const QString& AEntry) {
  if (TkqLogging* log = kqLoggingProgram)
    log->Log(nullptr, nullptr, QStringLiteral("StrayCallback"), AEntry.mid(2).chopped(2));
  TryWriteBatchLog(AEntry);
}

// Appends to AEntries, one per plug-in of ACounts, the lines left out since they were last said.
void TakeLeftOut(std::map<QString, TLeftOutCount>& ACounts, const QString& AWhat,
                 const QString& ABound, QStringList& AEntries) {
  for (auto& [plugin, count] : ACounts) {
    const int leftOut = count.Lines->LeftOut();
    if (leftOut > count.LeftOutSaid)
      AEntries.append(
          ReportsLeftOutText(plugin, QString(), leftOut - count.LeftOutSaid, AWhat, ABound));
    count.LeftOutSaid = leftOut;
  }
}

// Says, one entry per plug-in and bound, the lines left out since they were last said; with
// AStartAnew every plug-in may write its lines again.
void SayLeftOut(bool AStartAnew) {
  QStringList entries;
  {
    TStrayCounts& counts = Counts();
    std::lock_guard guard(counts.Lock);
    TakeLeftOut(
        counts.ByPlugin,
        QStringLiteral("call(s) from a thread that the program did not call the plugin in"),
        QStringLiteral("at most %1 are written per plugin and batch").arg(kqStrayCallLinesMax),
        entries);
    TakeLeftOut(
        counts.ReportsByPlugin,
        QStringLiteral("report(s) for requests from threads of the plugin's own"),
        QStringLiteral("at most %1 are written per plugin and batch").arg(kqWorkPathReportsMax),
        entries);
    if (AStartAnew) {
      counts.ByPlugin.clear();
      counts.ReportsByPlugin.clear();
    }
  }
  for (const QString& entry : entries) WriteStrayEntry(entry);
}

}  // namespace

void NotePluginStrayCall(const char* ACallbackName, const void* ACaller) {
  Dl_info info{};
  const QString plugin = CallerObject(ACaller, info);
  bool seen = false;
  bool write = false;
  {
    TStrayCounts& counts = Counts();
    std::lock_guard guard(counts.Lock);
    const auto [it, added] = counts.ByPlugin.try_emplace(plugin, kqStrayCallLinesMax);
    seen = !added;
    write = it->second.Lines->Take();
  }
  if (!seen) KeepInMemory(info);
  if (!write) return;
  WriteStrayEntry(QStringLiteral("  Plugin path: \"%1\".\r\n"
                                 "  Called \"%2\" from a thread that the program did not call "
                                 "the plugin in; the call had no effect.\r\n")
                      .arg(StrEscapeControlChars(plugin), QLatin1String(ACallbackName)));
}

std::shared_ptr<TReportBound> NotePluginOwnThreadRequest(const QString& APluginPathName,
                                                         const void* ACaller) {
  std::shared_ptr<TReportBound> bound;
  bool seen = false;
  {
    TStrayCounts& counts = Counts();
    std::lock_guard guard(counts.Lock);
    const auto [it, added] =
        counts.ReportsByPlugin.try_emplace(APluginPathName, kqWorkPathReportsMax);
    seen = !added;
    bound = it->second.Lines;
  }
  Dl_info info{};
  if (!seen && ACaller && dladdr(ACaller, &info) != 0) KeepInMemory(info);
  return bound;
}

void StartPluginStrayCallCount() {
  SayLeftOut(true);
}

void EndPluginStrayCallCount() {
  SayLeftOut(false);
}
