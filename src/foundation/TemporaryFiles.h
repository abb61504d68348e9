#pragma once

// The names of the program's temporary files and the records that prove them its own. Every name
// carries the token of the run that made it (128 random bits); a run records its token in the
// data folder's "temp/runs/" before it makes any such file and holds the record locked while it
// lives. Name and Gone from any thread; a run's object belongs to the batch that began it.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

#include "foundation/SealedFolder.h"

// How many records of ended runs are kept; the oldest beyond them are removed when a run begins,
// and what those runs left behind is no longer known as the program's.
inline constexpr int kqEndedRunRecordsKept = 16;

// One run of the program that makes temporary files, from its beginning to its end; one at a
// time in a process. The record "<token>.run" is a regular file in "runs/" of the temp folder,
// reached without following a link; a run that has ended, normally or killed, no longer holds its
// lock. A run that ends with none of its files left removes its record; one that ends otherwise
// leaves it, and a later run takes what it left behind for the program's own.
class TkqTemporaryFiles {
 public:
  // Begins a run: its token recorded in ATempFolder (the data folder's temp folder, ending with
  // "/"), the tokens of ended runs read from their records, and the oldest of those beyond
  // kqEndedRunRecordsKept removed. A run that cannot record its token still runs; Recorded tells.
  explicit TkqTemporaryFiles(const QString& ATempFolder);
  // Ends the run: the lock is let go, and the record removed when every file that Name named
  // for it is Gone.
  ~TkqTemporaryFiles();
  TkqTemporaryFiles(const TkqTemporaryFiles&) = delete;
  TkqTemporaryFiles& operator=(const TkqTemporaryFiles&) = delete;

  // The run's token is recorded: what it leaves behind will be known as the program's.
  bool Recorded() const { return FRecords.Valid(); }
  // Whether the file name ANative was made by Name for this run (recorded or not: the token is
  // known) or for an ended run whose record is kept: a temporary file of the program's, left
  // behind. Any other name is not the program's, also where it has the same form.
  bool IsLeftBehind(QByteArrayView ANative) const;

  // A name for a new temporary file, AKind ("copy", "save", lower-case letters) telling what it is
  // for: ".tvx-<kind>-<token>-<count>", with the token of the run in progress (outside a run, a
  // token that no record holds).
  static QByteArray Name(const char* AKind);
  // The file ANative, named by Name, was renamed or removed.
  static void Gone(QByteArrayView ANative);

 private:
  void ReadEndedRuns();

  QByteArray FToken;
  TkqFileHandle FRecords;  // the records' folder; invalid when the run could not be recorded
  TkqFileHandle FRecord;   // the run's record, locked
  std::vector<QByteArray> FEndedTokens;
};
