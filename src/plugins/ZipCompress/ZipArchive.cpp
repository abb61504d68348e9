// TZipArchive on libzip: one kind of source serves both the archive (read from the old archive,
// written into a replacement) and its entries (each file opened through the sealed folder only
// while libzip asks about it or reads it, so at most one is open at a time).

#include "plugins/ZipCompress/ZipArchive.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "foundation/Errors.h"
#include "foundation/SealedFolder.h"
#include "plugins/ZipCompress/ZipLibrary.h"

namespace {

// libzip, which the archive's constructor has made sure of.
const TZipLibrary& Zip() {
  return *ZipLibrary();
}

// One libzip source over a file of the sealed folder; libzip owns it and frees it with
// ZIP_SOURCE_FREE.
class TSealedSource {
 public:
  // An entry's file (AExisting invalid: opened on first use), or the archive (AWritable) with
  // the old archive open in AExisting (invalid for a new archive, which gets ANewMode).
  TSealedSource(const TkqSealedFolder& AFolder, QString APath, TkqFileHandle AExisting,
                bool AWritable, TZipArchive::TOutcome& AOutcome, int ANewMode = -1)
      : FFolder(AFolder),
        FPath(std::move(APath)),
        FFile(std::move(AExisting)),
        FWritable(AWritable),
        FNewMode(ANewMode),
        FOutcome(AOutcome) {
    Zip().error_init(&FError);
  }
  ~TSealedSource() { Zip().error_fini(&FError); }

  static zip_int64_t Callback(void* ASource, void* AData, zip_uint64_t ALength,
                              zip_source_cmd_t ACommand) {
    TSealedSource* source = static_cast<TSealedSource*>(ASource);
    if (ACommand == ZIP_SOURCE_FREE) {
      delete source;
      return 0;
    }
    try {
      return source->Run(AData, ALength, ACommand);
    } catch (const Exception& E) {
      if (source->FOutcome.Failure.isEmpty()) source->FOutcome.Failure = E.Message();
      return source->Fail(ZIP_ER_OPEN);
    } catch (...) {  // nothing may unwind through libzip
      return source->Fail(ZIP_ER_INTERNAL);
    }
  }

 private:
  zip_int64_t Run(void* AData, zip_uint64_t ALength, zip_source_cmd_t ACommand) {
    switch (ACommand) {
      case ZIP_SOURCE_SUPPORTS:
        return FWritable ? ZIP_SOURCE_SUPPORTS_WRITABLE
                         : ZIP_SOURCE_SUPPORTS_READABLE |
                               ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_GET_FILE_ATTRIBUTES);
      case ZIP_SOURCE_ERROR:
        return Zip().error_to_data(&FError, AData, ALength);
      case ZIP_SOURCE_STAT:
        return Stat(static_cast<zip_stat_t*>(AData));
      case ZIP_SOURCE_GET_FILE_ATTRIBUTES:
        return FileAttributes(static_cast<zip_file_attributes_t*>(AData));
      case ZIP_SOURCE_OPEN:
        FReadAt = 0;
        return File() ? 0 : -1;
      case ZIP_SOURCE_READ:
        return Read(AData, ALength);
      case ZIP_SOURCE_CLOSE:
        if (!FWritable) FFile = TkqFileHandle();  // one entry's file open at a time
        return 0;
      case ZIP_SOURCE_SEEK:
        return Seek(AData, ALength);
      case ZIP_SOURCE_TELL:
        return zip_int64_t(FReadAt);
      case ZIP_SOURCE_BEGIN_WRITE:
        FWritten.emplace(FFolder.CreateReplacement(FPath, FNewMode));
        return 0;
      case ZIP_SOURCE_WRITE:
        return Write(AData, ALength);
      case ZIP_SOURCE_SEEK_WRITE:
        return SeekWrite(AData, ALength);
      case ZIP_SOURCE_TELL_WRITE:
        return TellWrite();
      case ZIP_SOURCE_COMMIT_WRITE:
        FWritten->Commit(false);
        FWritten.reset();
        FOutcome.Committed = true;
        return 0;
      case ZIP_SOURCE_ROLLBACK_WRITE:
        FWritten.reset();  // the new file is dropped
        return 0;
      case ZIP_SOURCE_REMOVE:
        return 0;  // asked only for an archive left without entries; entries are only added
      default:
        return Fail(ZIP_ER_OPNOTSUPP);
    }
  }

  zip_int64_t Fail(int ACode, int ASystem = 0) {
    Zip().error_set(&FError, ACode, ASystem);
    return -1;
  }

  // Opens the file to read; false (the error set) for an archive that is new.
  bool File() {
    if (FFile.Valid()) return true;
    if (FWritable) {
      Fail(ZIP_ER_READ, ENOENT);  // how libzip learns that the archive does not exist yet
      return false;
    }
    FFile = FFolder.OpenRead(FPath);
    return true;
  }

  // libzip asks every entry for its facts before it reads the first, so a file that is not open
  // is opened only for the question.
  zip_int64_t Stat(zip_stat_t* AStat) {
    const bool wasOpen = FFile.Valid();
    if (!File()) return -1;
    struct stat info {};
    const int got = ::fstat(FFile.Handle(), &info);
    if (!wasOpen) FFile = TkqFileHandle();
    if (got != 0) return Fail(ZIP_ER_READ, errno);
    Zip().stat_init(AStat);
    AStat->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
    AStat->size = zip_uint64_t(info.st_size);
    AStat->mtime = info.st_mtime;
    FMode = info.st_mode;
    return sizeof(zip_stat_t);
  }

  // The file's Unix permissions, as libzip's own file sources give them.
  zip_int64_t FileAttributes(zip_file_attributes_t* AAttributes) {
    zip_stat_t stat;
    if (Stat(&stat) < 0) return -1;
    Zip().file_attributes_init(AAttributes);
    AAttributes->valid =
        ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES;
    AAttributes->host_system = ZIP_OPSYS_UNIX;
    AAttributes->external_file_attributes = zip_uint32_t(FMode & 0xFFFF) << 16;
    return sizeof(zip_file_attributes_t);
  }

  zip_int64_t Read(void* AData, zip_uint64_t ALength) {
    for (;;) {
      const ssize_t got = ::pread(FFile.Handle(), AData, size_t(ALength), off_t(FReadAt));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return Fail(ZIP_ER_READ, errno);
      FReadAt += zip_uint64_t(got);
      return got;
    }
  }

  zip_int64_t Seek(void* AData, zip_uint64_t ALength) {
    struct stat info {};
    if (::fstat(FFile.Handle(), &info) != 0) return Fail(ZIP_ER_SEEK, errno);
    const zip_int64_t at = Zip().source_seek_compute_offset(FReadAt, zip_uint64_t(info.st_size),
                                                            AData, ALength, &FError);
    if (at < 0) return -1;
    FReadAt = zip_uint64_t(at);
    return 0;
  }

  zip_int64_t Write(const void* AData, zip_uint64_t ALength) {
    const char* data = static_cast<const char*>(AData);
    for (zip_uint64_t left = ALength; left > 0;) {
      const ssize_t written = ::write(FWritten->Handle(), data, size_t(left));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return Fail(ZIP_ER_WRITE, written < 0 ? errno : ENOSPC);
      data += written;
      left -= zip_uint64_t(written);
    }
    return zip_int64_t(ALength);
  }

  zip_int64_t SeekWrite(void* AData, zip_uint64_t ALength) {
    if (ALength < sizeof(zip_source_args_seek_t)) return Fail(ZIP_ER_INVAL);
    const auto* args = static_cast<const zip_source_args_seek_t*>(AData);
    if (::lseek(FWritten->Handle(), off_t(args->offset), args->whence) < 0)
      return Fail(ZIP_ER_SEEK, errno);
    return 0;
  }

  zip_int64_t TellWrite() {
    const off_t at = ::lseek(FWritten->Handle(), 0, SEEK_CUR);
    return at < 0 ? Fail(ZIP_ER_TELL, errno) : zip_int64_t(at);
  }

  const TkqSealedFolder& FFolder;
  QString FPath;
  TkqFileHandle FFile;
  bool FWritable;
  int FNewMode;
  TZipArchive::TOutcome& FOutcome;
  zip_error_t FError;
  zip_uint64_t FReadAt = 0;
  mode_t FMode = 0;
  std::optional<TkqSealedFolder::TReplacement> FWritten;
};

// How libzip is to take an entry's name. It refuses a name marked UTF-8 that holds a control
// character other than a line break or a tab; such a name is stored as its bytes, unmarked, which
// readers take as code page 437: exact for ASCII.
zip_flags_t NameEncoding(const QString& AName) {
  const bool refused = std::any_of(AName.begin(), AName.end(), [](QChar AChar) {
    return AChar.unicode() < 0x20 && !QStringView(u"\r\n\t").contains(AChar);
  });
  return refused ? ZIP_FL_ENC_RAW : ZIP_FL_ENC_UTF_8;
}

}  // namespace

TZipArchive::TZipArchive(std::shared_ptr<const TkqSealedFolder> AFolder, const QString& APath,
                         int ANewMode)
    : FFolder(std::move(AFolder)), FPath(APath) {
  if (!ZipLibrary()) Raise(QStringLiteral("libzip cannot be loaded"));
  TkqFileHandle existing;
  try {
    existing = FFolder->OpenRead(FPath);
  } catch (const EkqSealedPathError& E) {
    if (E.Reason() != TkqSealedRefusal::Missing && E.Reason() != TkqSealedRefusal::Link)
      Raise(E.Message());
  }
  FExisted = existing.Valid();
  zip_error_t error;
  Zip().error_init(&error);
  auto* context = new TSealedSource(*FFolder, FPath, std::move(existing), true, FOutcome, ANewMode);
  zip_source_t* source = Zip().source_function_create(TSealedSource::Callback, context, &error);
  if (source) FZip = Zip().open_from_source(source, ZIP_CREATE, &error);
  const QString reason = QString::fromLocal8Bit(Zip().error_strerror(&error));
  Zip().error_fini(&error);
  if (FZip) return;
  if (source)
    Zip().source_free(source);
  else
    delete context;
  Raise(reason);
}

TZipArchive::~TZipArchive() {
  if (FZip) Zip().discard(FZip);
}

void TZipArchive::Add(const QString& AFile, const QString& AName) {
  auto* context = new TSealedSource(*FFolder, AFile, TkqFileHandle(), false, FOutcome);
  zip_source_t* source = Zip().source_function(FZip, TSealedSource::Callback, context);
  if (!source) {
    delete context;
    RaiseFromZip();
  }
  const zip_int64_t index = Zip().file_add(FZip, AName.toUtf8().constData(), source,
                                           ZIP_FL_OVERWRITE | NameEncoding(AName));
  if (index < 0) {
    Zip().source_free(source);
    RaiseFromZip();
  }
  if (Zip().set_file_compression(FZip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0) RaiseFromZip();
}

bool TZipArchive::Close() {
  if (Zip().close(FZip) != 0) RaiseFromZip();
  FZip = nullptr;
  return FExisted || FOutcome.Committed;
}

void TZipArchive::Raise(const QString& AReason) const {
  throw EkqOperationNotPossible(
      QStringLiteral("The archive \"%1\" could not be written: %2")
          .arg(FPath, FOutcome.Failure.isEmpty() ? AReason : FOutcome.Failure));
}

void TZipArchive::RaiseFromZip() const {
  Raise(QString::fromLocal8Bit(Zip().strerror(FZip)));
}
