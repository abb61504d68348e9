#pragma once

// The program's temporary files and the records that prove them its own. Every name carries the
// token of the run that made it (128 random bits), a kind and a count; a run records its token in
// the data folder's "temp/runs/" before it makes any such file, lists there each file it made
// until the file is gone, and holds the record locked while it lives. Make and Gone from any
// thread; a run's object belongs to the batch that began it.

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
// holds its lock, and its record lists the files made for it that were not gone by then. A record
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
  // Ends the run: the lock is let go, and the record removed when every file that Make made for
  // it is Gone.
  ~TkqTemporaryFiles();
  TkqTemporaryFiles(const TkqTemporaryFiles&) = delete;
  TkqTemporaryFiles& operator=(const TkqTemporaryFiles&) = delete;

  // The run's token is recorded: what it leaves behind will be known as the program's.
  bool Recorded() const { return FRecord.Valid(); }
  // Whether ANative, an entry of the folder open as AFolder, is the very file that Make made
  // there under that name for this run (recorded or not) and that is not Gone, or one that a kept
  // record of an ended run lists there: a temporary file of the program's, left behind. Any other
  // entry is not the program's, also where it has the same name: another kind, a name made for
  // no file, or a file put in the place of one that went.
  bool IsLeftBehind(int AFolder, QByteArrayView ANative) const;
  // Removes ANative of AFolder, which IsLeftBehind takes for left behind, and takes it off its
  // run's list: an ended run's record goes with the last file it lists. False, with errno set,
  // when it could not be removed.
  bool RemoveLeftBehind(int AFolder, const QByteArray& ANative);

  // Takes off the ended runs' lists every file of the folder open as AFolder whose name no longer
  // holds it (renamed into place before its run could take it off, or removed by another): a name
  // that holds nothing, or another entry, is no longer the program's. A record goes once it lists
  // none. Costs nothing where no kept record lists a file.
  void ForgetGoneIn(int AFolder);

  // A new temporary file in the folder open as AFolder, made only where nothing stands and for
  // its owner alone (CreateOwnerOnlyFileAt), open for writing; ANative receives its name,
  // ".tvx-<kind>-<token>-<count>", AKind ("copy", "save": a few lower-case letters) telling what
  // it is for, the token the run in progress's (outside a run, one that no record holds). The run
  // lists the file once it exists: a run killed before that leaves a file that no record proves
  // the program's, and a name it never made is no one's. Invalid, with errno set, when it could
  // not be made.
  static TkqFileHandle Make(const char* AKind, int AFolder, QByteArray& ANative);
  // The file ANative, made by Make, was renamed or removed.
  static void Gone(QByteArrayView ANative);

 private:
  struct TEndedRun {
    QByteArray Token;
    QByteArray Native;  // the record's name
    TkqRunRecord Record;
  };
  void ReadEndedRuns();
  // Removes the record of the ended run ARun once it lists no file.
  std::vector<TEndedRun>::iterator DropIfDone(std::vector<TEndedRun>::iterator ARun);
  std::vector<TEndedRun>::const_iterator EndedRunOf(QByteArrayView AToken) const;

  QByteArray FToken;
  QByteArray FRecordName;
  TkqFileHandle FRecords;  // the records' folder; invalid when it could not be had
  TkqRunRecord FRecord;    // the run's, locked; without a file when the run could not be recorded
  std::vector<TEndedRun> FEnded;
};
