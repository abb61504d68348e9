// The ZipCompress built-in: the archive of a file or a folder's regular files, read and written
// through the sealed batch root, and its request to the host. Any worker thread; each call has its
// own archive.

#include "plugins/ZipCompress/ZipCompress.h"

#include "batch/BatchLogSink.h"
#include "foundation/Paths.h"
#include "foundation/SealedFolder.h"
#include "foundation/StringHelpers.h"
#include "plugins/ZipCompress/ZipArchive.h"
#include "plugins/common/BuiltinPluginFrame.h"
#include "rtl/SysUtils.h"

namespace {

constexpr TPluginInfo kZipCompressInfo = BuiltinPluginInfo({
    .StrID = u"kestrune_ZipCompress",
    .PluginName = u"ZipCompress",
    .PluginDesc = u"Use this to ZIP compress files and directories. (File extension \".zip\" is "
                  u"added automatically.)",
    .PluginVersion = u"1.0.1",
    .PluginCategory = pcFileProcessing,
    .CanWorkCategory = cwcFiles | cwcFolders,
    .SuggestedExts = u".zip",
});

// The archive of the regular file APath of ARoot, open to no one the file keeps out; a missing
// file gives none.
void ZipFile(const std::shared_ptr<const TkqSealedFolder>& ARoot, const QString& APath) {
  try {
    ARoot->OpenRead(APath);  // refused before any archive is touched
  } catch (const EkqSealedPathError& E) {
    if (E.Reason() == TkqSealedRefusal::Missing) return;
    throw;
  }
  const QString archive = APath + QStringLiteral(".zip");
  TZipArchive zip(ARoot, archive, ARoot->ModeMadeFrom(APath));
  zip.Add(APath, ExtractFileName(APath));
  if (zip.Close()) ExeRequestAddPathToBatch(archive);
}

// The archive of the regular files directly inside the folder AFolder of ARoot, a sibling of
// the folder; every other entry but a subfolder is left out with a line. A missing folder gives
// none.
void ZipFolder(const std::shared_ptr<const TkqSealedFolder>& ARoot, const QString& AFolder) {
  QList<TkqSealedEntry> entries;
  try {
    entries = ARoot->ListFolder(AFolder);
  } catch (const EkqSealedPathError& E) {
    if (E.Reason() == TkqSealedRefusal::Missing) return;
    throw;
  }
  const QString archive = PathRemoveDelim(AFolder) + QStringLiteral(".zip");
  TZipArchive zip(ARoot, archive);
  for (const TkqSealedEntry& entry : entries) {
    if (entry.Kind == TkqSealedEntry::File)
      zip.Add(AFolder + entry.Name, entry.Name);
    else if (entry.Kind != TkqSealedEntry::Folder)
      TryWriteBatchLog(
          QStringLiteral("  Skipped \"%1\" for the archive \"%2\": only regular files "
                         "are archived, no links, named pipes, sockets or devices.\r\n")
              .arg(StrEscapeControlChars(AFolder + entry.Name), StrEscapeControlChars(archive)));
  }
  if (zip.Close()) ExeRequestAddPathToBatch(archive);
}

}  // namespace

const TPluginInfo* TPluginInternal_ZipCompress::PluginReturnInfo() {
  return &kZipCompressInfo;
}

void TPluginInternal_ZipCompress::PluginWorkPath(
    const TPluginPassedReadInProps* PluginPassedReadInProps, TPluginPassedWriteOutProps*) {
  const QString path = WorkPathIn(PluginPassedReadInProps);
  GuardWorkPath([&] {
    const std::shared_ptr<const TkqSealedFolder> root = PluginExeRootBatchFolder();
    if (path.endsWith(u'/'))
      ZipFolder(root, path);
    else
      ZipFile(root, path);
  });
}

void PluginCore_ZipCompress_Initialize() {
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_ZipCompress>,
                              QString::fromUtf16(kZipCompressInfo.PluginName));
}
