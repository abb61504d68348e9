#pragma once

// What the about box's data page shows and collects: the facts about the program and the
// computer as key/value rows, and the files copied for support. Plain functions; safe from any
// thread.

#include <QByteArray>
#include <QList>
#include <QString>

struct TkqAboutDataRow {
  QString Key;
  QString Value;
  bool IsFolder = false;  // the value is a folder the user may open
  bool operator==(const TkqAboutDataRow&) const = default;
};
using TkqAboutDataRows = QList<TkqAboutDataRow>;

// Total and free memory in bytes.
struct TkqMemoryFigures {
  quint64 Total = 0;
  quint64 Free = 0;
};

// MemTotal and MemAvailable of a /proc/meminfo text.
TkqMemoryFigures PhysicalMemoryFromMeminfo(const QByteArray& AMeminfo);
// The process's address space: its limit (ALimit; 0 or unlimited: the user address space of
// the build) and what the process has not mapped of it (VmSize of a /proc/self/status text).
TkqMemoryFigures VirtualMemoryFromStatus(quint64 ALimit, const QByteArray& AStatus);
// The figures of this computer and process.
TkqMemoryFigures PhysicalMemory();
TkqMemoryFigures VirtualMemory();
// total + " MB (Free: " + free + " MB)", in MB with two decimals in the user's number format,
// thousands not grouped.
QString MemoryText(const TkqMemoryFigures& AFigures);

// The program's identification, the system, the memory figures and the program and data
// folders.
TkqAboutDataRows AboutDataRows(const QString& AAppPath, const QString& ADataPath);

// Copies into AFolder, when they exist, "vuq.ini" of AAppPath, "program.log" of ALogsPath +
// "misc/" and "options.ini" of AConfigPath, overwriting. Each file on its own: a failing one is
// skipped.
void CollectSupportFiles(const QString& AFolder, const QString& AAppPath, const QString& ALogsPath,
                         const QString& AConfigPath);
