#pragma once

// The names of the program's temporary files and the records that prove them its own. Every name
// carries the token of the run that made it (128 random bits) and a count; a run records its
// token in the data folder's "temp/runs/" before it makes any such file, lists there each file
// named for it until the file is gone, and holds the record locked while it lives. Name and Gone
// from any thread; a run's object belongs to the batch that began it.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

#include "foundation/RunRecord.h"
#include "foundation/SealedFolder.h"

// How many records of ended runs that still list files are kept; the oldest beyond them are
// removed when a run begins, and what those runs left behind is no longer known as the program's.
inline constexpr int kqEndedRunRecordsKept = 16;
// What one start spends on the records beyond those it keeps: at most so many records removed, and
// so many passed over (a live run's, another user's, one that cannot be opened). The older
// records wait for a later start.
inline constexpr int kqRecordsRemovedPerStart = 64;
inline constexpr int kqRecordsPassedOverPerStart = 64;

// One run of the program that makes temporary files, from its beginning to its end; one at a
// time in a process. The record "<time>-<token>.run" is a regular file in "runs/" of the temp
// folder, reached without following a link; a run that has ended, normally or killed, no longer
// holds its lock, and its record lists the files named for it that were not gone by then. A record
// that lists none is removed, by its run or by the next.
class TkqTemporaryFiles {
 public:
  // Begins a run: its token recorded in ATempFolder (the data folder's temp folder, ending with
  // "/") and the records of ended runs read, one at a time, newest first: the newest
  // kqEndedRunRecordsKept that list files are kept, and the others removed (older ones, those
  // that list nothing and those that are no record). Records of another user, of a live run, or
  // that cannot be opened are passed over. A run that cannot record its token still runs;
  // Recorded tells.
  explicit TkqTemporaryFiles(const QString& ATempFolder);
  // Ends the run: the lock is let go, and the record removed when every file that Name named
  // for it is Gone.
  ~TkqTemporaryFiles();
  TkqTemporaryFiles(const TkqTemporaryFiles&) = delete;
  TkqTemporaryFiles& operator=(const TkqTemporaryFiles&) = delete;

  // The run's token is recorded: what it leaves behind will be known as the program's.
  bool Recorded() const { return FRecord.Valid(); }
  // Whether ANative, an entry of the folder open as AFolder, is a file that Name named in that
  // folder for this run (recorded or not) and that is not Gone, or one that a kept record of an
  // ended run lists there: a temporary file of the program's, left behind. Any other name is not
  // the program's, also where it has the same form.
  bool IsLeftBehind(int AFolder, QByteArrayView ANative) const;
  // Removes ANative of AFolder, which IsLeftBehind takes for left behind, and takes it off its
  // run's list: an ended run's record goes with the last file it lists. False, with errno set,
  // when it could not be removed.
  bool RemoveLeftBehind(int AFolder, const QByteArray& ANative);

  // A name for a new temporary file in the folder open as AFolder, AKind ("copy", "save",
  // lower-case letters) telling what it is for: ".tvx-<kind>-<token>-<count>", with the token of
  // the run in progress, which lists it (outside a run, a token that no record holds).
  static QByteArray Name(const char* AKind, int AFolder);
  // The file ANative, named by Name, was renamed or removed.
  static void Gone(QByteArrayView ANative);

 private:
  struct TEndedRun {
    QByteArray Token;
    QByteArray Native;  // the record's name
    TkqRunRecord Record;
  };
  void ReadEndedRuns();
  std::vector<TEndedRun>::const_iterator EndedRunOf(QByteArrayView AToken) const;

  QByteArray FToken;
  QByteArray FRecordName;
  TkqFileHandle FRecords;  // the records' folder; invalid when it could not be had
  TkqRunRecord FRecord;    // the run's, locked; without a file when the run could not be recorded
  std::vector<TEndedRun> FEnded;
};
