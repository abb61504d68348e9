// TkqFolderAnchor: an O_PATH descriptor of a folder and the split of a path into the descriptor
// to start from and the part below it, encoded without a heap allocation for most paths.

#include "foundation/FolderAnchor.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QStringEncoder>

#include "foundation/ResolvedPaths.h"
#include "foundation/SealedFolder.h"

namespace {

// Whether ARest (the part of a path below a folder) names an entry by plain segments: no empty,
// "." or ".." segment, which the kernel would resolve from the folder's descriptor otherwise than
// from its path. A final "/" is allowed.
bool PlainSegments(QStringView ARest) {
  return !ARest.startsWith(u'/') && PathIsNormalised(ARest);
}

// AText in UTF-8 with a NUL behind it.
void Encode(QStringView AText, TkqFolderAnchor::TNativePath& ANative) {
  ANative.resize(3 * AText.size() + 1);
  QStringEncoder encoder(QStringEncoder::Utf8);
  char* end = encoder.appendToBuffer(ANative.data(), AText);
  *end = '\0';
  ANative.resize(end - ANative.data() + 1);
}

}  // namespace

TkqFolderAnchor::TkqFolderAnchor(const QString& AFolder) : FFolder(AFolder) {
  if (AFolder.startsWith(u'/') && AFolder.endsWith(u'/'))
    FHandle = ::open(QFile::encodeName(AFolder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

TkqFolderAnchor::TkqFolderAnchor(const TkqSealedFolder& AFolder)
    : FFolder(AFolder.Path()), FHandle(::fcntl(AFolder.Handle(), F_DUPFD_CLOEXEC, 0)) {}

TkqFolderAnchor::~TkqFolderAnchor() {
  if (FHandle >= 0) ::close(FHandle);
}

int TkqFolderAnchor::LookUpFrom(const QString& APath, TNativePath& ANative) const {
  if (FHandle >= 0 && APath.startsWith(FFolder)) {
    const QStringView rest = QStringView(APath).sliced(FFolder.size());
    if (rest.isEmpty()) {
      Encode(u".", ANative);
      return FHandle;
    }
    if (PlainSegments(rest)) {
      Encode(rest, ANative);
      return FHandle;
    }
  }
  Encode(APath, ANative);
  return AT_FDCWD;
}
