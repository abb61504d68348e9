#pragma once

// A folder that files are read from and written into without ever leaving it: every path is
// opened relative to a descriptor of the folder, no symbolic link is followed, only regular files
// are read, and a file is replaced by a new one renamed over it. A batch holds its input and work
// folders so. Any thread; an object is immutable once made, so one may serve every worker.

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <memory>

#include "rtl/DateUtils.h"
#include "rtl/Exception.h"

struct stat;
class TkqDeferredCloses;

// A file descriptor, closed with the object.
class TkqFileHandle {
 public:
  explicit TkqFileHandle(int AHandle = -1) : FHandle(AHandle) {}
  TkqFileHandle(TkqFileHandle&& AOther) noexcept;
  TkqFileHandle& operator=(TkqFileHandle&& AOther) noexcept;
  TkqFileHandle(const TkqFileHandle&) = delete;
  TkqFileHandle& operator=(const TkqFileHandle&) = delete;
  ~TkqFileHandle();

  int Handle() const { return FHandle; }
  bool Valid() const { return FHandle >= 0; }

 private:
  int FHandle;
};

// Why a path was refused; the message of the error raised names it too.
enum class TkqSealedRefusal {
  OutsideFolder,  // not below the folder as written, or with a ".." segment
  Link,           // a symbolic link on the way or at the end
  NotRegular,     // a named pipe, socket, device or (where a file was asked for) folder
  Missing,        // nothing there
  System,         // any other failure; errno tells
};

// A path that the sealed folder refused. Raised by its operations; the message names the path
// and the reason, ready for a batch log.
class EkqSealedPathError : public EFOpenError {
 public:
  EkqSealedPathError(const QString& AMessage, TkqSealedRefusal AReason)
      : EFOpenError(AMessage), FReason(AReason) {}
  QString ClassName() const override { return QStringLiteral("EkqSealedPathError"); }
  BRINDLE_EXCEPTION_COPY
  TkqSealedRefusal Reason() const { return FReason; }

 private:
  TkqSealedRefusal FReason;
};

// A folder that was moved or replaced by another since it was checked. Raised when a folder is
// held.
class EkqFolderChangedError : public EFOpenError {
 public:
  using EFOpenError::EFOpenError;
  QString ClassName() const override { return QStringLiteral("EkqFolderChangedError"); }
  BRINDLE_EXCEPTION_COPY
};

// A folder as the file system knows it, whatever its name: its device and inode numbers.
struct TkqFolderIdentity {
  quint64 Device = 0;
  quint64 Inode = 0;
  bool Known = false;
  bool operator==(const TkqFolderIdentity&) const = default;
};
// The identity of the folder APath names, links followed; not Known when it names no folder.
TkqFolderIdentity FolderIdentityOf(const QString& APath);

// An entry of a sealed folder as it is: a symbolic link is described, never followed.
struct TkqSealedEntry {
  enum TKind : quint8 {
    File,
    Folder,
    Link,
    Other,  // a named pipe, socket or device, or a name that is not valid UTF-8
  };
  QString Name;  // empty where a file is described by its descriptor
  TKind Kind = Other;
  qint64 Size = 0;            // of a file, in bytes
  TDateTime ModifiedUtc = 0;  // the last write, in UTC and two-second steps (DosTimeToDateTime)
};

class TkqSealedFolder {
 public:
  // Opens AFolder, an absolute path of a folder (a trailing "/" optional; symbolic links on the
  // way to it are followed, as they are part of where the user keeps it). Raises EFOpenError, also
  // for an empty or relative path.
  explicit TkqSealedFolder(const QString& AFolder);
  // AFolder held for a batch: opened once, the folders above it found with their links resolved
  // and then opened from "/" without following any link, and AFolder's own name never a link,
  // so the folder held is the folder its path named at that moment, and a name swapped for a
  // link is refused. Raises EkqFolderChangedError when that is not the folder AChecked
  // describes (when Known) or a folder on the way cannot be opened, EkqSealedPathError (Link)
  // when AFolder is a symbolic link, and EFOpenError for a path that is not a full one.
  static std::shared_ptr<const TkqSealedFolder> Hold(const QString& AFolder,
                                                     const TkqFolderIdentity& AChecked);

  // The folder, ending with "/".
  const QString& Path() const { return FPath; }
  // Whether APath, as written, is the folder or lies below it (no "." or ".." segment).
  bool Holds(const QString& APath) const;
  // The folder's descriptor (O_PATH), for *at calls below it; owned by the folder.
  int Handle() const { return FFolder.Handle(); }
  TkqFolderIdentity Identity() const;

  // What APath (below the folder, or the folder itself) is, found without following a link.
  // Raises EkqSealedPathError (Missing when nothing is there).
  TkqSealedEntry Find(const QString& APath) const;

  // The regular file APath (absolute, below the folder) open for reading. Opening does not wait
  // for a writer and reads nothing from what is not a regular file. Raises EkqSealedPathError.
  TkqFileHandle OpenRead(const QString& APath) const;
  // All bytes of the regular file APath. Raises EkqSealedPathError, or EReadError.
  QByteArray ReadAll(const QString& APath) const;
  // ReadAll into ABytes, which keeps its room from one file to the next.
  void ReadInto(const QString& APath, QByteArray& ABytes) const;
  // The folder APath (the sealed folder itself included) open for listing. Raises
  // EkqSealedPathError.
  TkqFileHandle OpenFolder(const QString& APath) const;
  // The entries of the folder APath (the sealed folder itself included), "." and ".." left out,
  // sorted by name as folder walks sort them. Raises EkqSealedPathError.
  QList<TkqSealedEntry> ListFolder(const QString& APath) const;
  // What the open file AFile is.
  static TkqSealedEntry Describe(const TkqFileHandle& AFile);

  // Writes ABytes as the file APath: a new file in the same folder, renamed over the entry
  // there. A symbolic link there is replaced, never written through; a file that existed keeps
  // its permissions, where none did the file gets ANewMode (-1: a new file's). With ADurable the
  // bytes reach the disk before the rename. The old file is freed by ACloses when given (see
  // TReplacement::Commit). Raises EkqSealedPathError, EWriteError or EFCreateError; a failure
  // leaves the old file as it was.
  void WriteReplacing(const QString& APath, const QByteArray& ABytes, bool ADurable,
                      TkqDeferredCloses* ACloses = nullptr, int ANewMode = -1) const;
  // Appends ABytes to the regular file APath, made when missing. Raises EkqSealedPathError or
  // EWriteError.
  void Append(const QString& APath, const QByteArray& ABytes) const;
  // The regular file APath, made when missing, open for appending. Raises EkqSealedPathError.
  TkqFileHandle OpenAppend(const QString& APath) const;
  // Makes the folder APath in a folder that exists. Raises EkqSealedPathError, or EFCreateError
  // (also when APath exists).
  void MakeFolder(const QString& APath) const;
  // Renames the entry AOld to ANew (both below the folder, without trailing "/"), never
  // replacing an entry that exists under ANew. Raises EkqSealedPathError or EFCreateError (when
  // ANew exists: errno EEXIST).
  void RenameNoReplace(const QString& AOld, const QString& ANew) const;
  // Deletes the entry APath (a file, or a link itself, never a folder). Raises
  // EkqSealedPathError or EFCreateError.
  void RemoveFile(const QString& APath) const;

  // A file being written to replace APath: the new file exists beside APath under a temporary
  // name until Commit renames it over APath; dropped without Commit.
  class TReplacement {
   public:
    TReplacement(TReplacement&& AOther) noexcept;
    TReplacement& operator=(TReplacement&&) = delete;
    ~TReplacement();
    int Handle() const { return FFile.Handle(); }
    // Renames the new file over APath (after fdatasync with ADurable). The old file is freed
    // when its last handle closes: by ACloses when given, else here, which may wait for the
    // disk. Raises EWriteError or EFCreateError; the new file is then dropped.
    void Commit(bool ADurable, TkqDeferredCloses* ACloses = nullptr);
    // Renames the new file over APath once a flush of its whole file system (syncfs on Handle)
    // has ended with AFlushError: 0 when the bytes reached the disk, else EWriteError with that
    // error is raised. The old file is freed as Commit frees it. Raises EFCreateError when the
    // rename fails; the new file is then dropped.
    void CommitAfterFlush(int AFlushError, TkqDeferredCloses* ACloses = nullptr);

   private:
    friend class TkqSealedFolder;
    [[noreturn]] void FailWrite(int AError) const;
    void Rename(TkqDeferredCloses* ACloses);
    // Gives the new file the owner and mode of the regular file it replaces, once written.
    // Raises EFCreateError when the mode could not be given.
    void TakeOverFromReplaced() const;
    [[noreturn]] void FailMode(int AError) const;
    TReplacement(TkqFileHandle AFolder, TkqFileHandle AFile, TkqFileHandle AReplaced,
                 QByteArray ATemporary, QByteArray AName, QString AShown);
    TkqFileHandle FFolder;
    TkqFileHandle FFile;
    TkqFileHandle FReplaced;  // the entry being replaced (O_PATH), held until the rename
    QByteArray FTemporary;
    QByteArray FName;
    QString FShown;
    bool FSetIds = false;  // the replaced file has set-id bits, which writes take off
  };
  // Starts a replacement of APath, with the mode of the regular file there, else ANewMode (-1:
  // a new file's). Raises EkqSealedPathError or EFCreateError.
  TReplacement CreateReplacement(const QString& APath, int ANewMode = -1) const;
  // A replacement of APath that holds ABytes, left to the caller to commit. Raises as
  // CreateReplacement does, or EWriteError (the new file is then dropped).
  TReplacement WriteReplacement(const QString& APath, const QByteArray& ABytes,
                                int ANewMode = -1) const;
  // The permission bits for a new file made from the regular file ASource alone (a resized copy
  // of it, its archive): a new file's, no more than a copy of ASource has (CopyFileMode), so an
  // output is open to no one its source keeps out. Its owner's read and write alone where ASource
  // cannot be looked at. Raises EkqSealedPathError for a path outside the folder.
  int ModeMadeFrom(const QString& ASource) const;

  // Tests switch between the kernel's beneath-resolution and the component walk that stands in
  // for it where the kernel lacks it; the kernel's is used when it answers.
  static void UseKernelResolution(bool AUse);

 private:
  // APath opened with AFlags (O_NONBLOCK among them), refused unless a regular file; its facts
  // in AInfo.
  TkqFileHandle OpenRegular(const QString& APath, int AFlags, mode_t AMode,
                            struct stat& AInfo) const;

  TkqSealedFolder(QString APath, TkqFileHandle AFolder);
  static TkqFileHandle OpenHeld(int AParent, const QByteArray& AName, const QString& AShown);

  QString FPath;
  TkqFileHandle FFolder;
};

// renameat2 with RENAME_NOREPLACE, or where the file system refuses the flag, entries that cannot
// be made twice in its place: a folder is renamed onto a new empty folder (one that filled up
// meanwhile stays), a file is linked under the new name and unlinked under the old. False with
// errno set when it failed.
bool RenameAtNoReplace(int AFromFolder, const char* AFrom, int AToFolder, const char* ATo);
