#pragma once

// TListPathsOutput, the path lister's output file for one run. Below the batch root it is read
// and written only through the sealed root; elsewhere it is the file the user named, links and
// all. Any thread; callers serialise the writes.

#include <QString>
#include <memory>

class TkqSealedFolder;
class TkqFileHandle;

class TListPathsOutput {
 public:
  // AFile as the settings name it; it lies below the batch root when its normal form does.
  explicit TListPathsOutput(const QString& AFile);

  const QString& Path() const { return FPath; }
  // The file's text, its encoding detected; "" when it is missing or cannot be read.
  // AHeldBytes, when given, tells whether the file held any byte (a byte-order mark alone holds
  // no text).
  QString LoadText(bool* AHeldBytes = nullptr) const;
  // The file's UTF-16 little-endian units; "" when it is missing or cannot be read.
  QString LoadUtf16() const;
  // The file's folder exists, or was made (one level). False otherwise.
  bool MakeFolder() const;
  // Replaces the file by AText's UTF-16 little-endian units (no signature) through a new file,
  // so a failure leaves the old one. False when it failed.
  bool Save(const QString& AText) const;
  // Appends AText's UTF-16 little-endian units, an odd last byte of the file dropped first; the
  // file is made when missing. Raises when that failed, with the file cut back to what it held.
  void Append(const QString& AText) const;

 private:
  // The file's bytes; "" when it is missing or cannot be read.
  QByteArray LoadBytes() const;
  TkqFileHandle OpenAppend() const;

  QString FPath;
  std::shared_ptr<const TkqSealedFolder> FRoot;  // null for a file outside the batch root
};
