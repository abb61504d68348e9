// The batch engine's preparation of a run (the combination list, the work folder, the copy of
// the input folder and the path count) and its clean-up.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>

#include "batch/BatchEngine.h"
#include "batch/BatchLogSink.h"
#include "batch/PluginHostCallbacks.h"
#include "foundation/AppGlobals.h"
#include "foundation/DesktopServices.h"
#include "foundation/Errors.h"
#include "foundation/Files.h"
#include "foundation/Logging.h"
#include "foundation/Paths.h"
#include "rtl/Masks.h"
#include "rtl/SysUtils.h"

bool IsPathInSetupPatterns(const QString& APath, const TStringList& APatterns,
                           const QString& ARoot) {
  const bool isRoot = APath == ARoot;
  const auto holds = [&](const QString& APattern) { return APatterns.IndexOf(APattern) >= 0; };
  // The kind's pattern only where no general pattern decides.
  const auto holdsKind = [&] {
    return holds(isRoot ? kqPatternRootDirectory : PathToFilterPattern(APath));
  };
  const QFileInfo info(APath);
  if (info.isFile() && (holds(kqPatternAllFiles) || holdsKind())) return true;
  if (info.isDir() && ((!isRoot && holds(kqPatternAllDirectories)) || holdsKind())) return true;
  if (isRoot) return false;
  const QString name = PathLastName(APath, QStringLiteral("/"), true, false, true);
  const bool nameIsFolder = name.startsWith(kqPathDelim);
  for (int i = 0; i < APatterns.Count(); ++i) {
    const QString& pattern = APatterns[i];
    if (pattern.isEmpty() || pattern.startsWith(kqPathDelim) != nameIsFolder) continue;
    const qsizetype skip = nameIsFolder ? 1 : 0;
    if (MatchesMask(QStringView(name).sliced(skip), QStringView(pattern).sliced(skip))) return true;
  }
  return false;
}

namespace {

// A file descriptor closed with the object.
class TFileHandle {
 public:
  explicit TFileHandle(int AHandle) : FHandle(AHandle) {}
  ~TFileHandle() {
    if (FHandle >= 0) ::close(FHandle);
  }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  int Handle() const { return FHandle; }

 private:
  int FHandle;
};

QString SystemError(int AError) {
  return qt_error_string(AError);
}

[[noreturn]] void RaiseWriteError(const QString& ATarget) {
  throw EWriteError(
      QStringLiteral("Cannot write file \"%1\". %2").arg(ATarget, SystemError(errno)));
}

void WriteAll(int AOutput, const char* AData, ssize_t ASize, const QString& ATarget) {
  while (ASize > 0) {
    const ssize_t written = ::write(AOutput, AData, size_t(ASize));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) RaiseWriteError(ATarget);
    AData += written;
    ASize -= written;
  }
}

void CopyThroughBuffer(int AInput, int AOutput, const QString& ASource, const QString& ATarget) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(AInput, buffer, sizeof buffer);
    if (got == 0) return;
    if (got > 0)
      WriteAll(AOutput, buffer, got, ATarget);
    else if (errno != EINTR)
      throw EReadError(
          QStringLiteral("Cannot read file \"%1\". %2").arg(ASource, SystemError(errno)));
  }
}

// Copies the bytes of AInput to AOutput, in the kernel where the two files allow it.
void CopyBytes(int AInput, int AOutput, const QString& ASource, const QString& ATarget) {
  for (;;) {
    const ssize_t copied = ::copy_file_range(AInput, nullptr, AOutput, nullptr, 1 << 30, 0);
    if (copied == 0) return;
    if (copied > 0 || errno == EINTR) continue;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
      RaiseWriteError(ATarget);
    return CopyThroughBuffer(AInput, AOutput, ASource, ATarget);
  }
}

}  // namespace

// ---- Preparation -------------------------------------------------------------------------

void TBatchEngine::PrepareBatch() {
  FIncludeSubDirs = FSettings.IncludeSubDirs;
  SetPluginExeRootBatchPath(FSelectedActiveRootBatchPath);
  const bool copies = !FSettings.InputDirIsWorkDir;
  if (copies && FSettings.DeleteWorkDirFiles)
    RunPreparationThreads({&TBatchEngine::PrepSetup, &TBatchEngine::PrepDeleteWorkFiles});
  else
    RunPreparationThreads({&TBatchEngine::PrepSetup});
  StepReached(besSetupDone);
  if (copies) RunPreparationThreads({&TBatchEngine::PrepMoveInputWorkFiles});
  StepReached(besCopyDone);
  RunPreparationThreads({&TBatchEngine::PrepCountInputWorkFiles});
  StepReached(besCountDone);
}

// Runs ABodies in threads of their own, side by side, and waits for them to end. An error of a
// body goes to the engine's OnException in that body's thread; the preparation goes on.
void TBatchEngine::RunPreparationThreads(std::initializer_list<void (TBatchEngine::*)()> ABodies) {
  if (Terminated()) return;
  std::vector<std::unique_ptr<TkqThread>> threads;
  for (void (TBatchEngine::*body)() : ABodies) {
    auto thread = std::make_unique<TkqThread>();
    thread->SetPriority(tpLower);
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
        combination.Pattern, new TBatchPluginProps(combination.Plugin, combination.PropData));
}

// Empties the work folder through the trash, unless it holds no plain file of its own.
void TBatchEngine::PrepDeleteWorkFiles() {
  const QString& work = FSettings.WorkDir;
  int files = 0, folders = 0, deleted = 0;
  FolderWalk(work, false, kqPatternAllFiles, nullptr, nullptr, false, false, false, false, false,
             files, folders, deleted, true, BatchWalkCanContinue);
  if (files == 0 || Terminated()) return;
  if (!ShellDeletePath(work + kqPatternAllFiles, true, true) && kqLoggingProgram)
    kqLoggingProgram->Log(
        this, nullptr, QStringLiteral("EkqOperationNotPossible"),
        QStringLiteral("Not everything in \"%1\" could be moved to the trash.").arg(work));
}

void TBatchEngine::PrepMoveInputWorkFiles() {
  TStringList paths;
  int files = 0, folders = 0, deleted = 0;
  FolderWalk(FSettings.InputDir, FIncludeSubDirs, kqPatternAllFiles, &paths, &paths, false, false,
             false, false, false, files, folders, deleted, true, BatchWalkCanContinue);
  QSet<QString> madeFolders;
  for (int i = 0; i < paths.Count(); ++i) {
    try {
      CopyInputPath(paths[i], madeFolders);
    } catch (const Exception& E) {
      LogCopyError(E);
    }
  }
}

// Makes APath's folder in the work folder and, for a file, copies it there. A path that no
// longer exists is skipped.
void TBatchEngine::CopyInputPath(const QString& APath, QSet<QString>& AMadeFolders) {
  if (FSettings.OnlyCopyHandledPaths &&
      !IsPathInSetupPatterns(APath, FBatchPatternsSetupList, FSelectedActiveRootBatchPath))
    return;
  const QString target = FSettings.WorkDir + APath.mid(FSettings.InputDir.size());
  if (APath.endsWith(kqPathDelim)) {
    if (QFileInfo(APath).isDir()) MakeWorkFolder(target, AMadeFolders);
    return;
  }
  const TFileHandle input(::open(QFile::encodeName(APath).constData(), O_RDONLY | O_CLOEXEC));
  if (input.Handle() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return;
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(APath, SystemError(errno)));
  }
  MakeWorkFolder(ExtractFilePath(target), AMadeFolders);
  const TFileHandle output(::open(QFile::encodeName(target).constData(),
                                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (output.Handle() < 0)
    throw EFCreateError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(target, SystemError(errno)));
  CopyBytes(input.Handle(), output.Handle(), APath, target);
}

// Makes AFolder (a single level, else the whole chain) unless it is the work folder or was made
// before; a failure goes to the program log.
void TBatchEngine::MakeWorkFolder(const QString& AFolder, QSet<QString>& AMadeFolders) {
  if (AFolder == FSettings.WorkDir || AMadeFolders.contains(AFolder)) return;
  const QByteArray native = QFile::encodeName(AFolder);
  if (::mkdir(native.constData(), 0777) != 0 && errno != EEXIST && !QDir().mkpath(AFolder)) {
    if (kqLoggingProgram)
      kqLoggingProgram->Log(this, nullptr, QStringLiteral("EkqOperationNotPossibleUnknownReason"),
                            AFolder);
    return;
  }
  AMadeFolders.insert(AFolder);
}

void TBatchEngine::LogCopyError(const Exception& AError) {
  WriteBatchLog(AError.Message() + QStringLiteral("\r\n"));
  if (kqLoggingProgram) kqLoggingProgram->Log(this, &AError, QString(), QString());
}

// Lists the root and its walk, which the combination loop takes over, and counts the paths
// that some filter handles.
void TBatchEngine::PrepCountInputWorkFiles() {
  const QString& root = FSelectedActiveRootBatchPath;
  FRootWalk.Clear();
  FRootWalk.Add(root);
  int files = 0, folders = 0, deleted = 0;
  FolderWalk(root, FIncludeSubDirs, kqPatternAllFiles, &FRootWalk, &FRootWalk, false, false, false,
             false, false, files, folders, deleted, true, BatchWalkCanContinue);
  quint32 count = 0;
  for (int i = 0; i < FRootWalk.Count() && !Terminated(); ++i)
    if (IsPathInSetupPatterns(FRootWalk[i], FBatchPatternsSetupList, root)) ++count;
  if (!Terminated()) FInputWorkPathesCount = count;
}

// ---- Clean-up ----------------------------------------------------------------------------

// Frees the combination list and moves the property files of this run to the trash; other
// files of the temp folder are left alone.
void TBatchEngine::CleanupBatch() {
  FBatchPatternsSetupList.Clear();
  for (const QString& path : std::exchange(FTempPropFiles, {}))
    if (QFileInfo::exists(path) && !PathMoveToTrash(path) && kqLoggingProgram)
      kqLoggingProgram->Log(this, nullptr, QStringLiteral("EkqOperationNotPossible"),
                            QStringLiteral("\"%1\" could not be moved to the trash.").arg(path));
}
