// The calls plug-ins make from threads of their own: counted by plug-in under one lock, their
// lines written outside it, to the program log and the batch log.

#include "batch/PluginStrayCalls.h"

#include <dlfcn.h>

#include <QHash>
#include <QStringList>
#include <mutex>

#include "batch/BatchLogSink.h"
#include "batch/PluginHostCallbacks.h"
#include "foundation/AppGlobals.h"
#include "foundation/Logging.h"
#include "foundation/StringHelpers.h"

namespace {

struct TStrayCount {
  TReportBound Lines{kqStrayCallLinesMax};
  int LeftOutSaid = 0;  // of Lines.LeftOut()
};

struct TStrayCounts {
  std::mutex Lock;
  QHash<QString, TStrayCount> ByPlugin;  // by the path of the plug-in's shared object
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

// Says, one entry per plug-in, the calls left out since they were last said; with AStartAnew
// every plug-in may write its lines again.
void SayLeftOut(bool AStartAnew) {
  QStringList entries;
  {
    TStrayCounts& counts = Counts();
    std::lock_guard guard(counts.Lock);
    for (auto it = counts.ByPlugin.begin(); it != counts.ByPlugin.end(); ++it) {
      const int leftOut = it->Lines.LeftOut() - it->LeftOutSaid;
      it->LeftOutSaid = it->Lines.LeftOut();
      if (leftOut > 0)
        entries.append(ReportsLeftOutText(
            it.key(), QString(), leftOut,
            QStringLiteral("call(s) from a thread that the program did not call the plugin in"),
            QStringLiteral("at most %1 are written per plugin and batch")
                .arg(kqStrayCallLinesMax)));
    }
    if (AStartAnew) counts.ByPlugin.clear();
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
    auto it = counts.ByPlugin.find(plugin);
    seen = it != counts.ByPlugin.end();
    if (!seen) it = counts.ByPlugin.insert(plugin, TStrayCount());
    write = it->Lines.Take();
  }
  if (!seen) KeepInMemory(info);
  if (!write) return;
  WriteStrayEntry(QStringLiteral("  Plugin path: \"%1\".\r\n"
                                 "  Called \"%2\" from a thread that the program did not call "
                                 "the plugin in; the call had no effect.\r\n")
                      .arg(StrEscapeControlChars(plugin), QLatin1String(ACallbackName)));
}

void StartPluginStrayCallCount() {
  SayLeftOut(true);
}

void EndPluginStrayCallCount() {
  SayLeftOut(false);
}
