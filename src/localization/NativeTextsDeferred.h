#pragma once

// TkqlgNativeTextsDeferred: native registrations kept aside until their document loads, and the
// stamp file that says which native files already hold them. Main thread only, like the
// translation store that owns it; it owns the kept writes and reads and writes the stamp file.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class TMemIniFile;

// What identifies one state of a file: any write, replacement or touch changes it.
struct TkqlgFileState {
  qint64 Device = -1;
  qint64 Inode = -1;
  qint64 Size = -1;
  qint64 ModifiedNs = -1;
  qint64 ChangedNs = -1;

  // The state of APath's regular file; an invalid one when there is none.
  static TkqlgFileState Of(const QString& APath);
  bool IsValid() const { return Inode >= 0; }
  bool operator==(const TkqlgFileState&) const = default;
};

// How a kept write goes into its document.
enum class TkqlgNativeWriteMode : quint8 {
  Text,      // stored with the INI value escapes
  MetaData,  // stored as it is, and put in at every load: it holds the time of the start
};

// The native writes of a run, per file id of the native language, in the order they were made. When
// the document loads, they go into it, unless the stamp file names the document's file in the very
// state it is in now together with the digest of these same writes: an earlier run found then that
// they changed nothing in it. Only the metadata goes in then. A run that puts every write in and
// finds that they changed nothing records the file's state (as it was before the read) and the
// digest. Anything else (another program, other texts, a file touched, replaced or missing, a
// stamp that cannot be read or written) means the full work.
class TkqlgNativeTextsDeferred {
 public:
  // The most entries the stamp file holds: recording one more keeps only the newest (program
  // folders come and go).
  static constexpr int kMaxStamps = 32;

  // AStampPath: the stamp file; empty for none (every load then puts every write in).
  explicit TkqlgNativeTextsDeferred(QString AStampPath);

  // Writes one value into ADocument as AMode says; whether the document changed.
  static bool WriteInto(TMemIniFile& ADocument, const QString& ASection, const QString& AKey,
                        const QString& AValue, TkqlgNativeWriteMode AMode);

  void Add(const QString& AFileID, const QString& ASection, const QString& AKey,
           const QString& AValue, TkqlgNativeWriteMode AMode);
  // Whether writes wait for the native document of AFileID (compared without case).
  bool Holds(const QString& AFileID) const { return Find(AFileID) != nullptr; }
  // The file ids whose native documents writes wait for.
  QStringList FileIDs() const;
  // Puts the writes kept for AFileID into its native document ADocument, just read from AFile,
  // whose state before the read was ABefore, and forgets them.
  void PutInto(const QString& AFileID, TMemIniFile& ADocument, const QString& AFile,
               const TkqlgFileState& ABefore);
  void Clear() { FWaiting.clear(); }

 private:
  struct Write {
    QString Section;
    QString Key;
    QString Value;
    TkqlgNativeWriteMode Mode;
  };
  struct Waiting {
    QString FileID;
    std::vector<Write> Writes;
  };
  struct Stamp {
    QByteArray Digest;
    TkqlgFileState State;
  };

  const Waiting* Find(const QString& AFileID) const;
  static QByteArray Digest(const std::vector<Write>& AWrites);
  // Puts the writes in (only the metadata with AOnlyMetaData); whether a text changed the document.
  static bool Apply(const std::vector<Write>& AWrites, TMemIniFile& ADocument, bool AOnlyMetaData);
  // The stamp file's entries, read at the first need: file path -> its stamp.
  QHash<QString, Stamp>& Stamps();
  void RecordStamp(const QString& AFile, const Stamp& AStamp);

  QString FStampPath;
  std::vector<Waiting> FWaiting;  // a few files: looked through in order
  QHash<QString, Stamp> FStamps;
  bool FStampsRead = false;
};
