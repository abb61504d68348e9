#pragma once

// TBatchLog: the log file of each batch, and its file name and entry format. WriteInBatchLog is
// safe from any thread (the log's lock); the rest runs in the main thread. The log owns its file.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <mutex>

#include "batch/BatchLogSink.h"
#include "foundation/SealedFolder.h"

// The batch log: one text file per batch in the batch-log folder, named after the batch's
// start and the project, holding one entry per WriteInBatchLog: the line "--" + date and time
// + "--", "Message: ", the entry's text and an empty line, lines ending with CR LF, as UTF-8
// without a signature. The file stays open while the batch runs and each entry is written whole
// under the log's lock, which is the last lock its callers take; meanwhile it is the file that
// signal notes go to. It is made as a regular file: a link, pipe or device under its name is
// replaced, never written through.
//
// The batch-log folder is the program's own: it is held from the log's creation to the pruning,
// reached from the data folder without following a link (one there fails the creation), and the
// pruning deletes only regular files whose names have the form the log's names have.
//
// The bytes are those of loading the file as lines, adding the entry and saving it again: the
// newest entry stands as written, and once another follows, the line breaks of its text (CR or
// LF alone) become CR LF, as the reload would make them.
class TBatchLog {
 public:
  // ADataDir: the data folder, ending with "/" (links on the way to it are followed);
  // ABatchLogDir: the batch-log folder below it, ending with "/".
  TBatchLog(const QString& ADataDir, const QString& ABatchLogDir);

  // Names the log after AStartTime and the project file AProjectFileName (empty for a project
  // that was never saved) and creates it empty. Raises EFCreateError when it cannot, also when
  // the batch-log folder is or passes a symbolic link below the data folder.
  void InitInnerOuterCommonBatch(const QString& AProjectFileName,
                                 const QDateTime& AStartTime = QDateTime::currentDateTime());
  // Appends the entry for ABatchStr; any thread, between InitInnerOuterCommonBatch and
  // FinitOuterCommonBatch (outside them nothing is written). Raises EWriteError when the file
  // cannot be written.
  void WriteInBatchLog(const QString& ABatchStr);
  // Closes the log, then deletes the oldest batch logs of the folder (by name) so that
  // ABatchLogCount remain; this batch's log always remains, also for a count of 0 or less.
  // Only regular files named as BatchLogName names them count; anything else stays.
  void FinitOuterCommonBatch(int ABatchLogCount);

  // The current or last batch log's full path; empty until the first batch.
  QString BatchLogFileName() const;

 private:
  const QString FDataDir;
  const QString FBatchLogDir;
  TkqFileHandle FFolder;  // the batch-log folder, held from the log's creation to the pruning
  mutable std::mutex FBatchLogCS;
  QString FBatchLogFileName;
  QFile FFile;
  // Where the newest entry starts, and its reloaded form when that differs from its bytes.
  qint64 FNewestEntryStart = 0;
  QByteArray FNewestEntryReloaded;
};

// The name of a batch log: ABatchLogDir + the start time as "yyyymmdd_hhmmsszzz" + "_" + the
// project file's name without folder and extension, or "TVX_NewProject", + ".log".
QString BatchLogName(const QString& ABatchLogDir, const QDateTime& AStartTime,
                     const QString& AProjectFileName);
