#pragma once

// TZipArchive: a ZIP archive in a sealed folder, written with libzip through sources of our own,
// so that every byte read or written goes through the folder. One thread at a time per archive;
// the archive keeps the folder alive.

#include <QString>
#include <memory>

class TkqSealedFolder;
struct zip;

// The archive at a path of the folder. A regular archive there is read and added to; a missing
// one, or a symbolic link in its place (never followed), gives a new archive, with the
// permissions ANewMode (-1: a new file's). The result is written as a new file beside the old one
// and renamed over it, and only when something was added. Failures raise EkqOperationNotPossible
// "The archive "path" could not be written: reason", and leave the old archive as it was.
class TZipArchive {
 public:
  TZipArchive(std::shared_ptr<const TkqSealedFolder> AFolder, const QString& APath,
              int ANewMode = -1);
  ~TZipArchive();
  TZipArchive(const TZipArchive&) = delete;
  TZipArchive& operator=(const TZipArchive&) = delete;

  // Adds the regular file AFile of the folder as the deflated entry AName, replacing an entry of
  // that name. The file is opened, through the folder, only while Close writes it.
  void Add(const QString& AFile, const QString& AName);
  // Writes the archive when something was added. True when an archive is there afterwards,
  // written now or left as it was.
  bool Close();

  // What the sources report back while libzip runs them.
  struct TOutcome {
    QString Failure;  // the first failure a source raised, for the message
    bool Committed = false;
  };

 private:
  [[noreturn]] void Raise(const QString& AReason) const;
  [[noreturn]] void RaiseFromZip() const;

  std::shared_ptr<const TkqSealedFolder> FFolder;
  QString FPath;
  bool FExisted = false;
  TOutcome FOutcome;
  zip* FZip = nullptr;
};
