#pragma once

// TTextReplacerBytes: the text replacer's plain rows applied to the bytes of a UTF-8 file, where
// every Match and Replace text is ASCII; made before a run, then only read, so every worker
// shares it. TTextReplacerBuffers: the room a worker keeps from one file to the next.

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <vector>

// What one worker reads, writes and searches in; each keeps its room between files.
struct TTextReplacerBuffers {
  QByteArray File;                 // the file as read
  QByteArray Out;                  // the bytes after the rows
  QByteArray Between;              // the bytes between two rows
  QByteArray Lowered;              // the bytes in ASCII lower case, for a row that ignores case
  std::vector<qsizetype> Matches;  // where a row's Match stands
  // Gives back the room of a buffer grown beyond what is worth keeping.
  void Trim();
};

// In UTF-8 an ASCII text matches exactly where it matches in the decoded text: no other
// character holds an ASCII byte. So, where every row's texts are ASCII, a file that the text
// path reads as UTF-8 (with or without signature, by the same rule: TextEncodingOfBytes) needs
// no decoding and no encoding, and the rows give the bytes the text path would write. A row that
// ignores case compares as the text path does (each character in lower case): ASCII letters alike,
// and no other character but those whose lower case is an ASCII letter (the Kelvin sign, the dotted
// capital I), which send the file to the text path.
class TTextReplacerBytes {
 public:
  // The first ACount rows of the three lists; Usable only when all their texts are ASCII.
  TTextReplacerBytes(const QList<bool>& ACaseSensitive, const QStringList& AMatch,
                     const QStringList& AReplace, qsizetype ACount);

  bool Usable() const { return FUsable; }

  enum TResult {
    NotUtf8,    // not read as UTF-8, or a character the bytes cannot compare: the text path decides
    Unchanged,  // the rows leave the bytes as they are
    Changed,    // ABuffers.Out holds the new bytes
  };
  // The rows applied, one after the other, to ABuffers.File.
  TResult Apply(TTextReplacerBuffers& ABuffers) const;

 private:
  struct TRow {
    QByteArray Match;  // in lower case when the row ignores case
    QByteArray Replace;
    bool CaseSensitive;
  };
  // AIn with every match of ARow replaced, into AOut (not one of ABuffers' Lowered or
  // Matches); False when nothing matched.
  static bool ReplaceRow(QByteArrayView AIn, const TRow& ARow, TTextReplacerBuffers& ABuffers,
                         QByteArray& AOut);

  std::vector<TRow> FRows;
  bool FUsable = true;
  bool FIgnoresCase = false;
};
