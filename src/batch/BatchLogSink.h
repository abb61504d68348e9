#pragma once

// The process-wide sink of the batch log entries. Installed and replaced in the main thread while
// no batch runs; the entries come from any thread. The sink owns its writer, not what the writer
// writes to.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

#include "foundation/ProcessSignals.h"

// Where the batch's entries go. The application installs its batch log at start-up, before any
// batch; until then entries are dropped. The writer is called from the engine, the workers and
// the host callbacks at once, so it serialises itself, and it is the last lock its callers take.
using TBatchLogWriter = std::function<void(const QString& AEntry)>;

// Installs AWriter (an empty one drops entries). Not while a batch runs.
void SetBatchLogWriter(TBatchLogWriter AWriter);
// Hands AEntry to the installed writer; what the writer raises goes to the caller.
void WriteBatchLog(const QString& AEntry);
// WriteBatchLog for threads that must go on whatever the log does (the workers and the engine's
// own error report): an error of the writer goes to the program log, with AEntry as its text.
void TryWriteBatchLog(const QString& AEntry);

// The bytes of one batch-log entry written at ANow, its text as it is: the line "--" + date and
// time + "--", "Message: ", the text and an empty line, lines ending with CR LF, in UTF-8.
QByteArray BatchLogEntry(const QString& ABatchStr, const QDateTime& ANow);

// The frames of the notes a fatal signal writes at ANow: "brindle: " and the note on a line of
// standard error, a batch-log entry whose text is the note after two blanks, and a program-log
// block with the ID "FatalSignal" and the note as its message.
TkqSignalNoteFrames FatalSignalNoteFrames(const QDateTime& ANow);
