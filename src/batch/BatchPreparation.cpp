// The batch engine's preparation of a run (the combination list, the work folder, the copy of
// the input folder and the path count) and its clean-up.

#include <brindle/plugin.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSet>
#include <cerrno>
#include <utility>
#include <vector>

#include "batch/BatchEngine.h"
#include "batch/BatchLogSink.h"
#include "batch/BatchRouting.h"
#include "batch/BatchRun.h"
#include "batch/PluginHostCallbacks.h"
#include "foundation/AppGlobals.h"
#include "foundation/Errors.h"
#include "foundation/FolderAnchor.h"
#include "foundation/FolderEntries.h"
#include "foundation/FolderTrash.h"
#include "foundation/Logging.h"
#include "foundation/Paths.h"
#include "foundation/SealedFolder.h"
#include "foundation/SealedWalk.h"
#include "foundation/StringHelpers.h"
#include "foundation/TemporaryFiles.h"
#include "rtl/Exception.h"
#include "rtl/RegularFiles.h"
#include "rtl/SysUtils.h"

namespace {

QString SystemError(int AError) {
  return qt_error_string(AError);
}

// A path as log texts and error messages show it.
QString Shown(const QString& APath) {
  return StrEscapeControlChars(APath);
}

// A file of the copy: its folder and its name below that, joined only for a message.
struct TCopyTarget {
  const QString& Folder;
  const QString& RelPath;
  QString Path() const { return Folder + RelPath; }
};

[[noreturn]] void RaiseWriteError(const TCopyTarget& ATarget) {
  throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2")
                        .arg(Shown(ATarget.Path()), SystemError(errno)));
}

void WriteAll(int AOutput, const char* AData, ssize_t ASize, const TCopyTarget& ATarget) {
  while (ASize > 0) {
    const ssize_t written = ::write(AOutput, AData, size_t(ASize));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) RaiseWriteError(ATarget);
    AData += written;
    ASize -= written;
  }
}

void CopyThroughBuffer(int AInput, int AOutput, const QString& ASource,
                       const TCopyTarget& ATarget) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(AInput, buffer, sizeof buffer);
    if (got == 0) return;
    if (got > 0)
      WriteAll(AOutput, buffer, got, ATarget);
    else if (errno != EINTR)
      throw EReadError(
          QStringLiteral("Cannot read file \"%1\". %2").arg(Shown(ASource), SystemError(errno)));
  }
}

// Copies the bytes of AInput to AOutput, in the kernel where the two files allow it.
void CopyBytes(int AInput, int AOutput, const QString& ASource, const TCopyTarget& ATarget) {
  for (;;) {
    const ssize_t copied = ::copy_file_range(AInput, nullptr, AOutput, nullptr, 1 << 30, 0);
    if (copied == 0) return;
    if (copied > 0 || errno == EINTR) continue;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
      RaiseWriteError(ATarget);
    return CopyThroughBuffer(AInput, AOutput, ASource, ATarget);
  }
}

// The file AEntry of the input's walk opened for the copy: only a regular file, opened from its
// folder without following a link and without blocking (a pipe put there meanwhile cannot hang
// the copy), checked on the open file, whose mode AMode takes. Invalid when it is gone or no
// longer a regular file.
TkqFileHandle OpenRegularInput(const TkqSealedWalkEntry& AEntry, mode_t& AMode) {
  TkqFileHandle input(::openat(AEntry.Folder, AEntry.Native.constData(),
                               O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
  if (!input.Valid() && (errno == ENOENT || errno == ELOOP)) return TkqFileHandle();
  if (!input.Valid())
    throw EFOpenError(
        QStringLiteral("Cannot open file \"%1\". %2").arg(Shown(AEntry.Path), SystemError(errno)));
  struct stat info {};
  if (::fstat(input.Handle(), &info) != 0 || !S_ISREG(info.st_mode)) return TkqFileHandle();
  AMode = info.st_mode;
  return input;
}

// Why the walks of a run leave an entry out, as the batch log says it; links by the walk that
// leaves them out: the copy of the input leaves every link out, the walk of the root those that
// lead outside it.
QString SkipReason(TkqWalkEntry AKind) {
  switch (AKind) {
    case TkqWalkEntry::DanglingLink:
      return QStringLiteral("it is a symbolic link whose target does not exist");
    case TkqWalkEntry::Special:
      return QStringLiteral(
          "it is neither a regular file nor a folder (a named pipe, socket or "
          "device)");
    case TkqWalkEntry::NameNotUtf8:
      return QStringLiteral("its name is not valid UTF-8, which the program cannot represent");
    case TkqWalkEntry::UnreadableFolder:
      return QStringLiteral("the folder cannot be read");
    case TkqWalkEntry::MovedFolder:
      return QStringLiteral(
          "a folder in it was moved elsewhere while the batch walked it, so the walk ended there");
    case TkqWalkEntry::LinkToFile:
    case TkqWalkEntry::LinkToFolder:
      break;
  }
  return QStringLiteral("it is a symbolic link, which the batch never follows");
}

// Entries that hold data the batch could not take: the path counts as failed.
bool SkipFails(TkqWalkEntry AKind) {
  return AKind == TkqWalkEntry::NameNotUtf8 || AKind == TkqWalkEntry::UnreadableFolder ||
         AKind == TkqWalkEntry::MovedFolder;
}

}  // namespace

// The work folder as the copy writes it: folders are made below it one level at a time and never
// entered through a symbolic link (a link in the way is replaced by a folder), and a file is made
// under its name only where that name is free; else it is written under a temporary name in its
// folder and renamed over the entry, so a link there is replaced, never written through. Every
// folder is reached from the held work folder's descriptor; the last folder used stays open.
class TWorkFolderWriter {
 public:
  explicit TWorkFolderWriter(const TkqSealedFolder& AWork)
      : FWorkDir(AWork.Path()), FRoot(AWork.Handle()), FUmask(ProcessUmask()) {}

  // The input folder ARelFolder ("" or names ending with "/") of mode AMode, as the walk, depth
  // first, reaches it: the folders above the walk's place stay noted, so that a folder made later
  // on the way to a file takes its input folder's permissions, whether or not it was copied itself.
  void NoteInputFolder(const QString& ARelFolder, mode_t AMode) {
    while (!FInputFolders.empty() && !ARelFolder.startsWith(FInputFolders.back().first))
      FInputFolders.pop_back();
    FInputFolders.emplace_back(ARelFolder, AMode);
  }

  // The folder ARelFolder ("" or names ending with "/") below the work folder, made as needed.
  // Raises EFCreateError. A folder made anew takes a copy's permissions of its noted input folder
  // (its owner's all, as it must be written into) and its sticky bit; one with none noted, a new
  // folder's.
  // A folder below the last one used, as the walk goes down, is made from that one.
  int Folder(const QString& ARelFolder) {
    if (ARelFolder.isEmpty()) return FRoot;
    if (ARelFolder == FCachedRel) return FCached.Handle();
    const bool below = !FCachedRel.isEmpty() && ARelFolder.startsWith(FCachedRel);
    const qsizetype from = below ? FCachedRel.size() : 0;
    TkqFileHandle current;
    int at = below ? FCached.Handle() : FRoot;
    QString rel = ARelFolder.first(from);
    for (const QString& name : ARelFolder.sliced(from).split(kqPathDelim, Qt::SkipEmptyParts)) {
      rel += name + kqPathDelim;
      current = OpenOrMakeFolder(at, QFile::encodeName(name), FWorkDir + rel, NewFolderMode(rel));
      at = current.Handle();
    }
    FCachedRel = ARelFolder;
    FCached = std::move(current);
    return FCached.Handle();
  }

  // Writes AInput's bytes, a file of mode AInputMode, as ARelPath below the work folder, under
  // ANative, the file's name as the file system holds it, with a copy's permissions
  // (CopyFileMode under the umask the copy began with). Raises on failure, leaving no partial file
  // behind. A name that nothing holds yet, as in an emptied work folder, gets the file made under
  // it at once; a name in use gets the new file written beside it and renamed over it.
  void WriteFile(int AInput, mode_t AInputMode, const QString& ASource, const QString& ARelPath,
                 const QByteArray& ANative) {
    const int folder = Folder(ARelPath.first(ARelPath.lastIndexOf(kqPathDelim) + 1));
    const int mode = CopyFileMode(AInputMode, FUmask);
    TkqFileHandle fresh(::openat(folder, ANative.constData(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (fresh.Handle() >= 0) {
      CopyInto(fresh, folder, ANative, AInput, ASource, ARelPath, -1);
      return;
    }
    if (errno != EEXIST) RaiseCreateError(ARelPath);
    QByteArray temporary;
    const TkqFileHandle output = TkqTemporaryFiles::Make("copy", folder, temporary);
    if (!output.Valid()) RaiseCreateError(ARelPath);
    // Its owner's alone while it is written; then a copy's mode, as one made under a free name.
    CopyInto(output, folder, temporary, AInput, ASource, ARelPath, mode);
    const bool renamed =
        ::renameat(folder, temporary.constData(), folder, ANative.constData()) == 0;
    const int error = errno;
    if (renamed || ::unlinkat(folder, temporary.constData(), 0) == 0)
      TkqTemporaryFiles::Gone(temporary);
    errno = error;
    if (!renamed) RaiseCreateError(ARelPath);
  }

 private:
  [[noreturn]] void RaiseCreateError(const QString& ARelPath) const {
    throw EFCreateError(
        QStringLiteral("Cannot create file \"%1\". %2")
            .arg(Shown(TCopyTarget{FWorkDir, ARelPath}.Path()), SystemError(errno)));
  }

  [[noreturn]] void RaiseModeError(const QString& ARelPath) const {
    throw EFCreateError(
        QStringLiteral("Cannot set the permissions of file \"%1\". %2")
            .arg(Shown(TCopyTarget{FWorkDir, ARelPath}.Path()), SystemError(errno)));
  }

  // Copies AInput into AOutput, the new file AName of AFolder, and gives it the permission bits
  // AMode (-1: it was made with them); a copy that fails takes the file away again.
  void CopyInto(const TkqFileHandle& AOutput, int AFolder, const QByteArray& AName, int AInput,
                const QString& ASource, const QString& ARelPath, int AMode) const {
    try {
      CopyBytes(AInput, AOutput.Handle(), ASource, {FWorkDir, ARelPath});
      if (AMode >= 0 && !GiveModeOfReplacement(AOutput.Handle(), nullptr, AMode))
        RaiseModeError(ARelPath);
    } catch (...) {
      // Gone passes over a name that is not a temporary one.
      if (::unlinkat(AFolder, AName.constData(), 0) == 0) TkqTemporaryFiles::Gone(AName);
      throw;
    }
  }

  [[noreturn]] static void RaiseFolderError(const QString& AFolder) {
    throw EFCreateError(
        QStringLiteral("Cannot create folder \"%1\". %2").arg(Shown(AFolder), SystemError(errno)));
  }

  static TkqFileHandle OpenFolder(int AAt, const QByteArray& AName) {
    return TkqFileHandle(
        ::openat(AAt, AName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }

  // The mode to make the work folder ARelFolder with: a copy's of its noted input folder, which
  // keeps the sticky bit, as cp's does.
  int NewFolderMode(const QString& ARelFolder) const {
    for (const auto& [rel, mode] : FInputFolders)
      if (rel == ARelFolder && mode)
        return CopyFileMode(mode | S_IRWXU, FUmask) | int(mode & S_ISVTX);
    return 0777;
  }

  static TkqFileHandle OpenOrMakeFolder(int AAt, const QByteArray& AName, const QString& AShown,
                                        int ANewMode) {
    TkqFileHandle folder = OpenFolder(AAt, AName);
    if (folder.Handle() >= 0) return folder;
    struct stat info {};
    const bool link =
        ::fstatat(AAt, AName.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
    if (link) ::unlinkat(AAt, AName.constData(), 0);
    if (::mkdirat(AAt, AName.constData(), mode_t(ANewMode)) != 0 && errno != EEXIST)
      RaiseFolderError(AShown);
    folder = OpenFolder(AAt, AName);
    if (folder.Handle() < 0) RaiseFolderError(AShown);
    return folder;
  }

  const QString FWorkDir;
  const int FRoot;   // the held work folder's
  const int FUmask;  // as the copy began; -1 when it cannot be told
  QString FCachedRel;
  TkqFileHandle FCached;
  std::vector<std::pair<QString, mode_t>> FInputFolders;  // above the walk's place, their modes
};

// ---- Preparation -------------------------------------------------------------------------

void TBatchEngine::PrepareBatch() {
  BeginTemporaryFiles();
  FIncludeSubDirs = FSettings.IncludeSubDirs;
  const bool copies = !FSettings.InputDirIsWorkDir;
  if (copies && FSettings.DeleteWorkDirFiles) {
    EnterPhase(bepEmptying);
    RunPreparationThreads({&TBatchEngine::PrepSetup, &TBatchEngine::PrepDeleteWorkFiles});
  } else {
    RunPreparationThreads({&TBatchEngine::PrepSetup});
  }
  StepReached(besSetupDone);
  if (copies) {
    EnterPhase(bepCopying);
    RunPreparationThreads({&TBatchEngine::PrepMoveInputWorkFiles});
  }
  StepReached(besCopyDone);
  EnterPhase(bepCounting);
  RunPreparationThreads({&TBatchEngine::PrepCountInputWorkFiles});
  StepReached(besCountDone);
}

// Records the run before it makes any temporary file, so that what a killed run leaves behind is
// known as the program's by a later one.
void TBatchEngine::BeginTemporaryFiles() {
  FTemporaryFiles = std::make_unique<TkqTemporaryFiles>(kqAppDirTemp);
  if (!FTemporaryFiles->Recorded() && kqLoggingProgram)
    kqLoggingProgram->Log(this, nullptr, QStringLiteral("EkqOperationNotPossible"),
                          QStringLiteral("The temporary files of the batch could not be recorded "
                                         "in \"%1runs/\"; any that it leaves behind will not be "
                                         "known as the program's.")
                              .arg(Shown(kqAppDirTemp)));
}

// Runs ABodies in threads of their own, side by side, and waits for them to end. A batch
// without combinations runs no plug-in: there the bodies run one after the other in the
// engine's thread, which costs less than starting threads for them. An error of a body goes to
// the engine's OnException in the thread that ran it; the preparation goes on.
void TBatchEngine::RunPreparationThreads(std::initializer_list<void (TBatchEngine::*)()> ABodies) {
  if (Terminated()) return;
  if (FSettings.Combinations.empty()) {
    for (void (TBatchEngine::*body)() : ABodies) RunGuardedStep([this, body] { (this->*body)(); });
    return;
  }
  std::vector<std::unique_ptr<TkqThread>> threads;
  for (void (TBatchEngine::*body)() : ABodies) {
    auto thread = std::make_unique<TkqThread>();
    thread->SetPriority(FSettings.ThreadPriority);
    thread->SetOnException(OnException());
    thread->SetOnExecute([this, body](TkqThread*) { (this->*body)(); });
    threads.push_back(std::move(thread));
  }
  for (auto& thread : threads) thread->Resume();
  for (auto& thread : threads) thread->WaitFor();
}

void TBatchEngine::PrepSetup() {
  for (const TBatchCombinationSettings& combination : FSettings.Combinations)
    FBatchPatternsSetupList.AddObject(
        combination.Pattern,
        new TBatchPluginProps(combination.Plugin, combination.PropData, FQuickWorkCall));
}

// Empties the work folder whenever it holds anything (old files below a subfolder, as a stopped
// batch leaves them, would otherwise reach the plug-ins): into the trash of its file system, or
// for good, with a line, where that trash would lie inside the work folder and so reach the
// next batch.
void TBatchEngine::PrepDeleteWorkFiles() {
  const TkqSealedFolder& work = *FWorkFolder;
  std::vector<TkqFolderEntry> entries;
  if (!ReadFolderEntries(work.Handle(), entries) || entries.empty() || Terminated()) return;
  const TkqFolderTrash trash(work);
  bool allGone = true;
  for (const TkqFolderEntry& entry : entries)
    allGone = (trash.LiesInside() ? RemoveEntryTree(work.Handle(), entry.Native)
                                  : trash.Move(entry.Native)) &&
              allGone;
  if (trash.LiesInside())
    TryWriteBatchLog(QStringLiteral("  Emptied \"%1\" for good, not into the Trash: the Trash of "
                                    "its file system lies inside it.\r\n")
                         .arg(Shown(work.Path())));
  if (!allGone && kqLoggingProgram)
    kqLoggingProgram->Log(
        this, nullptr, QStringLiteral("EkqOperationNotPossible"),
        (trash.LiesInside()
             ? QStringLiteral("Not everything in \"%1\" could be deleted.")
             : QStringLiteral("Not everything in \"%1\" could be moved to the trash."))
            .arg(Shown(work.Path())));
}

// Copies the input folder into the work folder, walking it folder by folder below its held
// descriptor: a folder renamed or swapped for a link meanwhile is never followed.
void TBatchEngine::PrepMoveInputWorkFiles() {
  TWorkFolderWriter writer(*FWorkFolder);
  SealedFolderWalk(*FInputFolder, FIncludeSubDirs, BatchWalkCanContinue,
                   [&](const TkqSealedWalkEntry& AEntry) { CopyInputEntry(AEntry, writer); });
}

// Makes a folder of the input's walk in the work folder, or copies a regular file there, under
// the same relative name; an entry the walk leaves out gets its line. A failed copy is logged and
// counted, and the copy goes on.
void TBatchEngine::CopyInputEntry(const TkqSealedWalkEntry& AEntry, TWorkFolderWriter& AWriter) {
  if (AEntry.LeftOut) return SkipEntry(AEntry.Path, *AEntry.LeftOut);
  const QString relative = AEntry.Path.mid(FInputFolder->Path().size());
  if (AEntry.IsFolder) {
    struct stat input {};
    const bool known =
        ::fstatat(AEntry.Folder, AEntry.Native.constData(), &input, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(input.st_mode);
    AWriter.NoteInputFolder(relative, known ? input.st_mode : 0);
  }
  if (FSettings.OnlyCopyHandledPaths &&
      !FiltersMayTakePath(AEntry.Path, FBatchPatternsSetupList, FSelectedActiveRootBatchPath))
    return;
  if (AEntry.IsFolder) return MakeWorkFolder(relative, AWriter);
  try {
    mode_t mode = 0;
    const TkqFileHandle input = OpenRegularInput(AEntry, mode);
    if (input.Valid())
      AWriter.WriteFile(input.Handle(), mode, AEntry.Path, relative, AEntry.Native);
  } catch (const Exception& E) {
    const QString target = FWorkFolder->Path() + relative;
    FFailedCopies.insert(target);
    FRun->NotePathFailed(target);
    LogCopyError(E);
  }
}

// Makes the folder ARelFolder below the work folder; a failure goes to the program log.
void TBatchEngine::MakeWorkFolder(const QString& ARelFolder, TWorkFolderWriter& AWriter) {
  try {
    AWriter.Folder(ARelFolder);
  } catch (const Exception&) {
    if (kqLoggingProgram)
      kqLoggingProgram->Log(this, nullptr, QStringLiteral("EkqOperationNotPossibleUnknownReason"),
                            Shown(FSettings.WorkDir + ARelFolder));
  }
}

// Writes why APath is left out of the run.
void TBatchEngine::SkipEntry(const QString& APath, TkqWalkEntry AKind) {
  if (SkipFails(AKind)) FRun->NotePathFailed(APath);
  TryWriteBatchLog(
      QStringLiteral("  Skipped \"%1\": %2.\r\n").arg(Shown(APath), SkipReason(AKind)));
}

void TBatchEngine::LogCopyError(const Exception& AError) {
  WriteBatchLog(QStringLiteral("  ") + ExceptionText(AError) + QStringLiteral("\r\n"));
  if (kqLoggingProgram) kqLoggingProgram->Log(this, &AError, QString(), QString());
}

// Lists the root and its walk below the held root's descriptor, which the combination loop
// takes over, and counts as they are listed the runs of a plug-in over a path that the
// combinations will make (a path once for every combination that hands it to its plug-in, as the
// done count counts). Each folder of the walk settles the killed runs' records that list files
// there, whose names may no longer hold them.
void TBatchEngine::PrepCountInputWorkFiles() {
  const QString& root = FSelectedActiveRootBatchPath;
  const std::shared_ptr<const TkqSealedFolder> rootFolder = FRun->RootFolder();
  FRootWalk = TBatchPathList(rootFolder->Path());  // the prefix of every path the walk lists
  quint32 count = 0;
  // The walk has just read the entry's kind: the disk is not asked again.
  const auto list = [&](const QString& APath, TkqPathKind AKind) {
    FRootWalk.Add(APath);
    for (int c = 0; c < FBatchPatternsSetupList.Count(); ++c) {
      const auto& props =
          *static_cast<const TBatchPluginProps*>(FBatchPatternsSetupList.Objects(c));
      if (CombinationTakesPath(FBatchPatternsSetupList[c], props.PluginKinds(), root, APath, AKind))
        ++count;
    }
  };
  list(root, TkqPathKind::Folder);
  FTemporaryFiles->ForgetGoneIn(rootFolder->Handle());
  SealedFolderWalk(*rootFolder, FIncludeSubDirs, BatchWalkCanContinue,
                   [&](const TkqSealedWalkEntry& AEntry) {
                     if (AEntry.IsFolder && AEntry.Opened >= 0)
                       FTemporaryFiles->ForgetGoneIn(AEntry.Opened);
                     if (ListRootEntry(AEntry))
                       list(AEntry.Path, AEntry.IsFolder ? TkqPathKind::Folder : TkqPathKind::File);
                   });
  if (!Terminated()) FInputWorkPathesCount = count;
}

// Whether an entry of the root's walk joins the run. Left out: links, entries the walk cannot
// hand on, files whose copy failed, paths longer than a plug-in can return, and temporary files
// that the program left behind, which its records prove its own (they are removed). A file that
// only has the form of their names is the user's, as is a folder.
bool TBatchEngine::ListRootEntry(const TkqSealedWalkEntry& AEntry) {
  const QString& path = AEntry.Path;
  if (AEntry.LeftOut) {
    SkipEntry(path, *AEntry.LeftOut);
    return false;
  }
  if (!AEntry.IsFolder && FTemporaryFiles->IsLeftBehind(AEntry.Folder, AEntry.Native)) {
    RemoveLeftover(AEntry);
    return false;
  }
  if (FFailedCopies.contains(path)) return false;
  if (path.size() < kqSafePathLength) return true;
  FRun->NotePathFailed(path);
  TryWriteBatchLog(QStringLiteral("  Skipped \"%1\": the path is longer than the %2 "
                                  "characters a plugin can return.\r\n")
                       .arg(Shown(path))
                       .arg(kqSafePathLength - 1));
  return false;
}

void TBatchEngine::RemoveLeftover(const TkqSealedWalkEntry& AEntry) {
  const QString shown = Shown(AEntry.Path);
  if (FTemporaryFiles->RemoveLeftBehind(AEntry.Folder, AEntry.Native)) {
    TryWriteBatchLog(QStringLiteral("  Removed \"%1\": a temporary file that the program left "
                                    "behind.\r\n")
                         .arg(shown));
  } else {
    TryWriteBatchLog(QStringLiteral("  Skipped \"%1\": a temporary file that the program left "
                                    "behind, which could not be removed. %2\r\n")
                         .arg(shown, SystemError(errno)));
  }
}

// ---- Clean-up ----------------------------------------------------------------------------

namespace {

// Deletes the property file AFile while its name still holds it; a name that holds another entry
// is left alone. What stays has a line in the program log, from ASender.
void RemovePropertyFile(const TkqLogSender& ASender, const TkqMadeFile& AFile) {
  if (RemoveMadeFile(AFile) || errno == ENOENT || !kqLoggingProgram) return;
  const int error = errno;
  const QString message = error == EEXIST
                              ? QStringLiteral(
                                    "\"%1\" was left alone: another file took the name of the "
                                    "property file the batch made.")
                                    .arg(Shown(AFile.Path))
                              : QStringLiteral("\"%1\" could not be deleted. %2")
                                    .arg(Shown(AFile.Path), SystemError(error));
  kqLoggingProgram->Log(ASender, nullptr, QStringLiteral("EkqOperationNotPossible"), message);
}

}  // namespace

// Frees the combination list and deletes the property files of this run: they are the
// program's own, not the user's, so they never go to the trash. A name that no longer holds the
// file the run made is left alone, as are the other files of the temp folder. The run's folders
// are let go, and the run's record of its temporary files ends.
void TBatchEngine::CleanupBatch() {
  FBatchPatternsSetupList.Clear();
  ReleaseFolders();
  FTemporaryFiles.reset();
  for (const TkqMadeFile& file : std::exchange(FRun->TempPropFiles(), {}))
    RemovePropertyFile(this, file);
}

void TBatchEngine::ReleaseFolders() {
  FRun->ReleaseRoot();
  FRootAnchor.reset();
  FInputFolder.reset();
  FWorkFolder.reset();
}
