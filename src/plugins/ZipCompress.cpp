// The ZipCompress built-in: the archive of a file or a folder's files, written with libzip, and
// its request to the host. Any worker thread; each call has its own archive.

#include "plugins/ZipCompress.h"

#include <zip.h>

#include <QFile>
#include <QFileInfo>

#include "foundation/Errors.h"
#include "foundation/Paths.h"
#include "plugins/BuiltinPluginFrame.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace {

// Static description handed out by PluginReturnInfo; its PluginName is also the key under which
// PluginCore_ZipCompress_Initialize registers the class.
constexpr TPluginInfo kInfo = BuiltinPluginInfo({
    .StrID = u"kestrune_ZipCompress",
    .PluginName = u"ZipCompress",
    .PluginDesc = u"Use this to ZIP compress files and directories. (File extension \".zip\" is "
                  u"added automatically.)",
    .PluginVersion = u"1.0.1",
    .PluginCategory = pcFileProcessing,
    .CanWorkCategory = cwcFiles | cwcFolders,
    .SuggestedExts = u".zip",
});

// Every failure of the archive ends here, so every error reads "The archive ... could not be
// written: reason".
[[noreturn]] void RaiseZipError(const QString& AArchive, const char* AReason) {
  const QString reason = QString::fromLocal8Bit(AReason);
  throw EkqOperationNotPossible(
      QStringLiteral("The archive \"%1\" could not be written: %2").arg(AArchive, reason));
}

// An archive open for writing; dropped unchanged unless Close succeeds.
class TZipArchive {
 public:
  explicit TZipArchive(const QString& APath) : FPath(APath) {
    int code = 0;
    // ZIP_CREATE opens an existing archive to add to it or starts a new one. On failure only an
    // error code comes back, which the next lines turn into text.
    FZip = zip_open(QFile::encodeName(APath).constData(), ZIP_CREATE, &code);
    if (FZip) return;
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The reason is copied into a QByteArray before zip_error_fini releases the error and its
    // text.
    const QByteArray reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    RaiseZipError(APath, reason.constData());
  }
  ~TZipArchive() {
    // Reached when an exception leaves before Close succeeds. zip_discard drops the pending
    // entries, so the file on disk stays as it was.
    if (FZip) zip_discard(FZip);
  }
  TZipArchive(const TZipArchive&) = delete;
  TZipArchive& operator=(const TZipArchive&) = delete;

  // Adds the file AFile as the deflated entry AName.
  void Add(const QString& AFile, const QString& AName) {
    // Start 0 and length -1 take the whole file. The file is only read when zip_close writes the
    // archive.
    zip_source_t* source = zip_source_file(FZip, QFile::encodeName(AFile).constData(), 0, -1);
    if (!source) Raise();
    const zip_int64_t index =
        zip_file_add(FZip, AName.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    // A failed zip_file_add leaves the source with the caller, so it is freed here. On success the
    // archive owns it.
    if (index < 0) {
      zip_source_free(source);
      Raise();
    }
    // Compression is set by index after the add. Because of ZIP_FL_OVERWRITE, an entry of the same
    // name was replaced, not doubled.
    if (zip_set_file_compression(FZip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0) Raise();
  }

  // Writes the archive; files are read only now.
  void Close() {
    // On failure FZip stays set, so Raise can still read its error and the destructor discards it.
    if (zip_close(FZip) != 0) Raise();
    // A successful zip_close has freed the handle; clearing it keeps the destructor from touching
    // it.
    FZip = nullptr;
  }

 private:
  [[noreturn]] void Raise() { RaiseZipError(FPath, zip_strerror(FZip)); }

  QString FPath;
  zip_t* FZip = nullptr;
};

// The names of the files directly inside AFolder, hidden ones too, in walk order.
QStringList FolderFileNames(const QString& AFolder) {
  TStringList names;
  // FolderWalk needs these counters; their values are not used here.
  int files = 0, folders = 0, deleted = 0;
  FolderWalk(AFolder, false, QStringLiteral("*"), nullptr, &names, false, true, false, false, false,
             files, folders, deleted, false);
  return names.ToQStringList();
}

}  // namespace

// Each name serves twice. For example, base "/d/pics/" and "a.jpg" read "/d/pics/a.jpg" and store
// "a.jpg". An Add that throws skips Close, and the destructor discards everything.
void ZipAddFiles(const QString& AArchive, const QString& ABaseFolder, const QStringList& ANames) {
  TZipArchive archive(AArchive);
  for (const QString& name : ANames) archive.Add(ABaseFolder + name, name);
  archive.Close();
}

const TPluginInfo* TPluginInternal_ZipCompress::PluginReturnInfo() {
  return &kInfo;
}

void TPluginInternal_ZipCompress::PluginWorkPath(
    const TPluginPassedReadInProps* PluginPassedReadInProps, TPluginPassedWriteOutProps*) {
  const QString path = WorkPathIn(PluginPassedReadInProps);
  const QFileInfo info(path);
  const bool file = info.isFile();
  // A path that is neither a file nor a folder returns without an archive or a message.
  if (!file && !info.isDir()) return;
  // "/d/a.txt" gives "/d/a.txt.zip". "/d/pics/" loses its delimiter and gives "/d/pics.zip".
  const QString archive = (file ? path : PathRemoveDelim(path)) + QStringLiteral(".zip");
  GuardWorkPath([&] {
    if (file)
      ZipAddFiles(archive, ExtractFilePath(path), {ExtractFileName(path)});
    else
      ZipAddFiles(archive, path, FolderFileNames(path));
    // With no names nothing is written, so an empty folder leaves no archive and nothing is added
    // to the batch.
    if (QFileInfo::exists(archive)) ExeRequestAddPathToBatch(archive);
  });
}

void PluginCore_ZipCompress_Initialize() {
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_ZipCompress>,
                              QString::fromUtf16(kInfo.PluginName));
}
