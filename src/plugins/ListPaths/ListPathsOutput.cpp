// The path lister's output file: through the sealed batch root where it lies below it, through
// plain file calls elsewhere; appends that fail are undone.

#include "plugins/ListPaths/ListPathsOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "batch/PluginHostCallbacks.h"
#include "foundation/Files.h"
#include "foundation/ResolvedPaths.h"
#include "foundation/SealedFolder.h"
#include "foundation/StringHelpers.h"
#include "rtl/SysUtils.h"

namespace {

// Never returns: throws EWriteError naming the path (control characters escaped) and the system's
// text for AError.
[[noreturn]] void RaiseWriteError(const QString& APath, int AError) {
  throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2")
                        .arg(StrEscapeControlChars(APath), qt_error_string(AError)));
}

}  // namespace

// FPath keeps AFile as given unless the normalised path lies below the sealed batch root; only
// then does it take the normalised form and keep FRoot, so every later call goes through the root
// instead of plain file calls.
TListPathsOutput::TListPathsOutput(const QString& AFile) : FPath(AFile) {
  const QString normalised = PathNormalised(AFile);
  std::shared_ptr<const TkqSealedFolder> root = PluginExeRootBatchFolder();
  if (!root->Holds(normalised)) return;
  FPath = normalised;
  FRoot = std::move(root);
}

// AHeldBytes tells a file that held bytes but decodes to no text, such as a lone byte-order mark,
// from an empty or unreadable one; the detected encoding is not kept.
QString TListPathsOutput::LoadText(bool* AHeldBytes) const {
  const QByteArray bytes = LoadBytes();
  if (AHeldBytes) *AHeldBytes = !bytes.isEmpty();
  TkqTextEncoding encoding;
  return TextFromBytes(bytes, encoding);
}

// Reads the bytes as little-endian UTF-16 units with no signature check; an odd last byte is
// dropped, so 5 bytes give 2 units.
QString TListPathsOutput::LoadUtf16() const {
  const QByteArray bytes = LoadBytes();
  if (bytes.size() < 2) return QString();
  QString text(bytes.size() / 2, Qt::Uninitialized);
  qFromLittleEndian<char16_t>(bytes.constData(), text.size(), text.data());
  return text;
}

// With the root, a folder that already opens counts as made, and any refusal other than Missing
// fails without trying to create it; without the root only the last level is created.
bool TListPathsOutput::MakeFolder() const {
  const QString folder = ExtractFilePath(FPath);
  if (!FRoot) return QFileInfo(folder).isDir() || QDir().mkdir(folder);
  try {
    FRoot->OpenFolder(folder);
    return true;
  } catch (const EkqSealedPathError& E) {
    if (E.Reason() != TkqSealedRefusal::Missing) return false;
  }
  try {
    FRoot->MakeFolder(folder);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// Failures come back as false rather than as exceptions.
bool TListPathsOutput::Save(const QString& AText) const {
  const QByteArray bytes = TextInEncoding(AText, teUtf16Le);
  if (!FRoot) return FileSaveReplacing(FPath, bytes, false);
  try {
    FRoot->WriteReplacing(FPath, bytes, false);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

void TListPathsOutput::Append(const QString& AText) const {
  const TkqFileHandle file = OpenAppend();
  struct stat info {};
  if (::fstat(file.Handle(), &info) != 0) RaiseWriteError(FPath, errno);
  // Cuts an odd byte left by an earlier partial unit so new units stay aligned: a 7-byte file is
  // cut to 6.
  const off_t kept = info.st_size - info.st_size % 2;
  if (kept != info.st_size && ::ftruncate(file.Handle(), kept) != 0) RaiseWriteError(FPath, errno);
  const QByteArray bytes = TextInEncoding(AText, teUtf16Le);
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t written =
        ::write(file.Handle(), bytes.constData() + done, size_t(bytes.size() - done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write of zero bytes is reported as a full disk; the file is cut back to its size before
      // this append.
      const int error = written < 0 ? errno : ENOSPC;
      [[maybe_unused]] const int cut = ::ftruncate(file.Handle(), kept);  // the error tells
      RaiseWriteError(FPath, error);
    }
    done += written;
  }
}

// Through the root, a failed read gives no bytes, as an empty file does.
QByteArray TListPathsOutput::LoadBytes() const {
  QByteArray bytes;
  if (!FRoot) {
    FileReadAll(FPath, bytes);
    return bytes;
  }
  try {
    return FRoot->ReadAll(FPath);
  } catch (const Exception&) {
    return QByteArray();
  }
}

TkqFileHandle TListPathsOutput::OpenAppend() const {
  if (FRoot) return FRoot->OpenAppend(FPath);
  TkqFileHandle file(::open(QFile::encodeName(FPath).constData(),
                            O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
  if (file.Valid()) return file;
  // errno is kept before the message is built, which may change it.
  const int error = errno;
  throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                        .arg(StrEscapeControlChars(FPath), qt_error_string(error)));
}
