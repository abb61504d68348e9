// The calls plug-ins make from threads of their own: the plug-ins' shared objects that name a
// caller, and the calls counted by plug-in, each under its own lock; the lines are written outside
// the locks, to the program log and the batch log.

#include "batch/PluginStrayCalls.h"

#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "batch/BatchLogSink.h"
#include "batch/PluginHostCallbacks.h"
#include "foundation/AppGlobals.h"
#include "foundation/Logging.h"
#include "foundation/StringHelpers.h"

namespace {

// ---- The plug-ins' shared objects ----

struct TPluginObject {
  QString PathName;
  QByteArray File;    // LibObjectFile's: no other object that takes this one's place matches it
  int Opened = 0;     // by the records that hold it open; at 0 it is noted until it has gone
  bool Kept = false;  // asked to stay in memory for good (LibKeepForGood), once
};

struct TPluginObjects {
  std::mutex Lock;
  std::map<const void*, TPluginObject> ByObject;  // by LibObjectOf
};

// Never freed: a plug-in's thread may call while the program ends.
TPluginObjects& Objects() {
  static TPluginObjects* const objects = new TPluginObjects;
  return *objects;
}

// The path name of the plug-in whose shared object holds ACaller, which stays in memory from now
// on; empty, and nothing kept, when no plug-in's object holds it. The object is kept outside the
// lock: the loader's own lock, which keeping takes, may be held by a thread that calls back.
QString KeepPluginOf(const void* ACaller) {
  QByteArray file;
  const void* object = LibObjectHolding(ACaller, &file);
  if (!object) return QString();
  QString pathName;
  bool keep = false;
  {
    TPluginObjects& objects = Objects();
    std::lock_guard guard(objects.Lock);
    const auto it = objects.ByObject.find(object);
    if (it == objects.ByObject.end() || it->second.File != file) return QString();
    pathName = it->second.PathName;
    keep = !std::exchange(it->second.Kept, true);
  }
  if (keep) LibKeepForGood(ACaller);
  return pathName;
}

// ---- The counts ----

// A bound, shared with the threads that count in it, and how much of what it left out has been
// said.
struct TLeftOutCount {
  explicit TLeftOutCount(int AMax) : Lines(std::make_shared<TReportBound>(AMax)) {}
  std::shared_ptr<TReportBound> Lines;
  int LeftOutSaid = 0;  // of Lines->LeftOut()
};

struct TStrayCounts {
  std::mutex Lock;
  // The stray calls, by the plug-in's path name; empty for calls of no plug-in.
  std::map<QString, TLeftOutCount> ByPlugin;
  // The reports of served requests, by the plug-in's path name; counted without the lock.
  std::map<QString, TLeftOutCount> ReportsByPlugin;
};

// Never freed, as Objects().
TStrayCounts& Counts() {
  static TStrayCounts* const counts = new TStrayCounts;
  return *counts;
}

// A batch-log entry, and the same text as a program-log message.
void WriteStrayEntry(const QString& AEntry) {
  if (TkqLogging* log = kqLoggingProgram)
    log->Log(nullptr, nullptr, QStringLiteral("StrayCallback"), AEntry.mid(2).chopped(2));
  TryWriteBatchLog(AEntry);
}

// The entry that says how many (ALeftOut, never 0) of the lines counted under APlugin were left
// out.
using TLeftOutEntry = std::function<QString(const QString& APlugin, int ALeftOut)>;

// Appends to AEntries, one per plug-in of ACounts, the lines left out since they were last said.
void TakeLeftOut(std::map<QString, TLeftOutCount>& ACounts, const TLeftOutEntry& AEntry,
                 QStringList& AEntries) {
  for (auto& [plugin, count] : ACounts) {
    const int leftOut = count.Lines->LeftOut();
    if (leftOut > count.LeftOutSaid) AEntries.append(AEntry(plugin, leftOut - count.LeftOutSaid));
    count.LeftOutSaid = leftOut;
  }
}

QString StrayCallsLeftOut(const QString& APlugin, int ALeftOut) {
  if (APlugin.isEmpty())
    return QStringLiteral(
               "  %1 more call(s) from a thread of no plugin were left out: at most %2 are "
               "written per batch.\r\n")
        .arg(ALeftOut)
        .arg(kqStrayCallLinesMax);
  return ReportsLeftOutText(
      APlugin, QString(), ALeftOut,
      QStringLiteral("call(s) from a thread that the program did not call the plugin in"),
      QStringLiteral("at most %1 are written per plugin and batch").arg(kqStrayCallLinesMax));
}

QString OwnThreadReportsLeftOut(const QString& APlugin, int ALeftOut) {
  return ReportsLeftOutText(
      APlugin, QString(), ALeftOut,
      QStringLiteral("report(s) for requests from threads of the plugin's own"),
      QStringLiteral("at most %1 are written per plugin and batch").arg(kqWorkPathReportsMax));
}

// Says, one entry per plug-in and bound, the lines left out since they were last said; with
// AStartAnew every plug-in may write its lines again.
void SayLeftOut(bool AStartAnew) {
  QStringList entries;
  {
    TStrayCounts& counts = Counts();
    std::lock_guard guard(counts.Lock);
    TakeLeftOut(counts.ByPlugin, StrayCallsLeftOut, entries);
    TakeLeftOut(counts.ReportsByPlugin, OwnThreadReportsLeftOut, entries);
    if (AStartAnew) {
      counts.ByPlugin.clear();
      counts.ReportsByPlugin.clear();
    }
  }
  for (const QString& entry : entries) WriteStrayEntry(entry);
}

// The entry of one stray call of ACallbackName by APlugin (empty: by no plug-in).
QString StrayCallEntry(const QString& APlugin, const char* ACallbackName) {
  const QString callback = QLatin1String(ACallbackName);
  if (APlugin.isEmpty())
    return QStringLiteral(
               "  Called \"%1\" from a thread of no plugin (the calling code lies in no "
               "plugin's file); the call had no effect.\r\n")
        .arg(callback);
  return QStringLiteral(
             "  Plugin path: \"%1\".\r\n"
             "  Called \"%2\" from a thread that the program did not call the plugin "
             "in; the call had no effect.\r\n")
      .arg(StrEscapeControlChars(APlugin), callback);
}

}  // namespace

TkqLibHandle LoadPluginObject(const QString& APluginPathName) {
  const TkqLibHandle module = LibLoad(APluginPathName);
  const void* object = LibObjectOf(module);
  if (!object) return module;
  const QByteArray file = LibObjectFile(module);
  TPluginObjects& objects = Objects();
  std::lock_guard guard(objects.Lock);
  TPluginObject& noted = objects.ByObject[object];
  if (noted.File != file) noted = TPluginObject{APluginPathName, file};  // new in this place
  ++noted.Opened;
  return module;
}

// The last record's close forgets the object only once it has left memory: until the loader has
// closed it, and for as long as it is kept or anyone else holds it, its code may run on a thread
// of its own.
void FreePluginObject(TkqLibHandle AModule) {
  const void* object = LibObjectOf(AModule);
  QByteArray unheldFile;  // the object's file, once no record holds it
  TPluginObjects& objects = Objects();
  {
    std::lock_guard guard(objects.Lock);
    const auto it = objects.ByObject.find(object);
    if (it != objects.ByObject.end() && --it->second.Opened == 0) unheldFile = it->second.File;
  }
  LibFree(AModule);
  if (unheldFile.isEmpty() || LibObjectLoaded(unheldFile, object)) return;
  std::lock_guard guard(objects.Lock);
  const auto it = objects.ByObject.find(object);
  if (it != objects.ByObject.end() && it->second.Opened == 0 && it->second.File == unheldFile)
    objects.ByObject.erase(it);
}

void NotePluginStrayCall(const char* ACallbackName, const void* ACaller) {
  const QString plugin = KeepPluginOf(ACaller);
  bool write = false;
  {
    TStrayCounts& counts = Counts();
    std::lock_guard guard(counts.Lock);
    write = counts.ByPlugin.try_emplace(plugin, kqStrayCallLinesMax).first->second.Lines->Take();
  }
  if (write) WriteStrayEntry(StrayCallEntry(plugin, ACallbackName));
}

std::shared_ptr<TReportBound> NotePluginOwnThreadRequest(const QString& APluginPathName,
                                                         const void* ACaller) {
  KeepPluginOf(ACaller);
  TStrayCounts& counts = Counts();
  std::lock_guard guard(counts.Lock);
  return counts.ReportsByPlugin.try_emplace(APluginPathName, kqWorkPathReportsMax)
      .first->second.Lines;
}

void StartPluginStrayCallCount() {
  SayLeftOut(true);
}

void EndPluginStrayCallCount() {
  SayLeftOut(false);
}
