// Paths, filter patterns and the folder walk.
#include "foundation/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QStringEncoder>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/Errors.h"
#include "foundation/Files.h"
#include "foundation/FolderAnchor.h"
#include "foundation/FolderEntries.h"
#include "foundation/FolderTrash.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringPrimitives.h"
#include "rtl/Masks.h"
#include "rtl/StringList.h"

namespace {

// A set of ASCII characters as a bit mask: the syntax checks test every character of every
// path of a batch.
class TAsciiSet {
 public:
  // Each character sets bit c % 64 of word c / 64, so '|' (code 124) sets bit 60 of word 1; the
  // sets here are built from ASCII literals only.
  constexpr explicit TAsciiSet(std::u16string_view AChars) {
    for (const char16_t c : AChars) FBits[c / 64] |= quint64(1) << (c % 64);
  }
  constexpr bool Contains(QChar AChar) const {
    // The c < 128 test runs first, so a non-ASCII character is never used as an index and is never
    // contained.
    const char16_t c = AChar.unicode();
    return c < 128 && (FBits[c / 64] >> (c % 64) & 1) != 0;
  }

 private:
  quint64 FBits[2] = {};
};

// A path may hold the delimiter, a name may not; both sets forbid the wildcard, quote and
// redirection characters.
constexpr TAsciiSet kBadPathChars(u"*?\"<>|");
constexpr TAsciiSet kBadNameChars(u"/*?\"<>|");

bool HasNoneOf(QStringView text, const TAsciiSet& chars) {
  return std::none_of(text.begin(), text.end(), [&chars](QChar c) { return chars.Contains(c); });
}

qsizetype NameStart(QStringView path) {
  // lastIndexOf gives -1 when there is no delimiter, so the whole text is then the name and the
  // result is 0.
  return path.lastIndexOf(kqPathDelim) + 1;
}

// The extension of a name: from its last "." on; empty without one.
QStringView ExtOfName(QStringView name) {
  // For "a.tar.gz" this gives ".gz"; a name starting with its only dot, as ".bashrc", is all
  // extension.
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? QStringView() : name.sliced(dot);
}

bool FolderSyntaxOk(QStringView path) {
  // A folder path is one whose last name is empty, that is one ending in kqPathDelim; the empty
  // path therefore passes too.
  return NameStart(path) == path.size() && HasNoneOf(path, kBadPathChars);
}

bool FileSyntaxOk(QStringView path) {
  const qsizetype start = NameStart(path);
  // The last name must be non-empty and is held to the stricter name set, while the part before it
  // may hold delimiters.
  return start < path.size() && HasNoneOf(path.first(start), kBadPathChars) &&
         HasNoneOf(path.sliced(start), kBadNameChars);
}

TkqPathKind KindOfStat(int AResult, const struct stat& AInfo) {
  // Any failure of stat, not only a missing entry, maps to Missing; everything that is not a
  // folder, devices included, counts as File.
  if (AResult != 0) return TkqPathKind::Missing;
  return S_ISDIR(AInfo.st_mode) ? TkqPathKind::Folder : TkqPathKind::File;
}

// One stat of the path as given; the name is encoded on the stack unless it is very long.
TkqPathKind PathKindOf(QStringView path) {
  // A NUL would cut the native name short and stat another path, so such a path is reported
  // Missing instead.
  if (path.isEmpty() || path.contains(QChar(0))) return TkqPathKind::Missing;
  char buffer[3 * 1024 + 1];
  QByteArray longName;
  const char* native = buffer;
  // UTF-8 takes at most 3 bytes per UTF-16 unit, so 3 * size bytes plus the terminator must fit:
  // 1024 units need 3072 + 1, exactly the buffer.
  if (3 * path.size() < qsizetype(sizeof buffer)) {
    QStringEncoder encoder(QStringEncoder::Utf8);
    *encoder.appendToBuffer(buffer, path) = '\0';
  } else {
    // Longer names go through QFile::encodeName into a heap array that longName keeps alive until
    // stat returns.
    longName = QFile::encodeName(path.toString());
    native = longName.constData();
  }
  struct stat info;
  return KindOfStat(::stat(native, &info), info);
}

// One stat of the path, from AAnchor where the path lies below it.
TkqPathKind PathKindOf(const QString& path, const TkqFolderAnchor& anchor) {
  if (path.isEmpty() || path.contains(QChar(0))) return TkqPathKind::Missing;
  TkqFolderAnchor::TNativePath native;
  const int from = anchor.LookUpFrom(path, native);
  struct stat info;
  // Flags 0 make fstatat follow a final link, as stat does, so a link to a folder reports Folder.
  return KindOfStat(::fstatat(from, native.constData(), &info, 0), info);
}

// "*" + ext, or "*." for an empty extension.
bool IsExtPattern(QStringView pattern, QStringView ext, Qt::CaseSensitivity cs) {
  // With an extension, "*.txt" matches ".txt" under the given case rule; without one only the
  // untyped-file pattern matches.
  if (ext.isEmpty()) return pattern == kqPatternUntypedFile;
  return pattern.size() == ext.size() + 1 && pattern.front() == u'*' &&
         pattern.sliced(1).compare(ext, cs) == 0;
}

// The last name of a path as PathLastName(path, "/", True, False, True) sees it, matched with
// a mask: a name without "." is a folder name and only meets "/" masks, any other name only
// meets file masks.
bool LastNameMatchesMask(QStringView path, QStringView pattern) {
  if (pattern.isEmpty()) return false;
  QStringView trimmed = path;
  if (trimmed.endsWith(kqPathDelim)) trimmed.chop(1);
  const QStringView name = trimmed.sliced(NameStart(trimmed));
  // An empty path never counts as a folder name; a path ending in the delimiter whose last name is
  // "b.c" still counts as a file name.
  const bool folderName = !path.isEmpty() && !name.contains(u'.');
  // A folder name only meets patterns starting with kqPatternDirPrefix, a file name only the
  // others; the one-character prefix is dropped before matching.
  if (folderName != pattern.startsWith(kqPatternDirPrefix)) return false;
  return MatchesMask(name, folderName ? pattern.sliced(1) : pattern);
}

}  // namespace

// ---- Filter patterns ------------------------------------------------------------------------

QString FilterPatternToMask(const QString& APattern) {
  // Both folder patterns map to the same mask, so FilterMaskToPattern cannot restore which one it
  // was.
  if (APattern == kqPatternRootDirectory || APattern == kqPatternAllDirectories)
    return kqMaskRootDirectory;
  if (APattern == kqPatternUntypedFile) return kqMaskUntypedFile;
  return APattern;
}

QString FilterMaskToPattern(const QString& AMask) {
  return AMask.isEmpty() ? kqPatternUntypedFile : AMask;
}

QString FileExtToMask(const QString& AExt) {
  // ".txt" gives "*.txt"; an empty extension gives an empty mask rather than "*".
  return AExt.isEmpty() ? QString() : u'*' + AExt;
}

QString PathToFilterPattern(const QString& APath) {
  // Folder syntax is tested first, so a path ending in the delimiter, even the empty path, yields
  // the all-directories pattern.
  if (FolderSyntaxOk(APath)) return kqPatternAllDirectories;
  if (!FileSyntaxOk(APath)) return QString();
  const QStringView ext = ExtOfName(QStringView(APath).sliced(NameStart(APath)));
  // A last name "a.txt" gives "*.txt", "Makefile" the untyped-file pattern; a path with bad
  // characters has already returned an empty string.
  return ext.isEmpty() ? kqPatternUntypedFile : u'*' + ext.toString();
}

bool PathOfKindMatchesFilter(TkqPathKind AKind, bool ACaseSensitive, const QString& ARoot,
                             const QString& APath, const QString& APattern) {
  // A file with valid syntax matches the all-files pattern or its own extension pattern; otherwise
  // it falls through to the mask test at the end.
  if (AKind == TkqPathKind::File && FileSyntaxOk(APath)) {
    const QStringView ext = ExtOfName(QStringView(APath).sliced(NameStart(APath)));
    if (APattern == kqPatternAllFiles ||
        IsExtPattern(APattern, ext, ACaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive))
      return true;
  } else if (APath == ARoot) {
    // The root matches only the root-directory pattern and never reaches the mask test.
    return APattern == kqPatternRootDirectory;
  } else if (AKind == TkqPathKind::Folder && FolderSyntaxOk(APath) &&
             APattern == kqPatternAllDirectories) {
    return true;
  }
  // Only a root of file kind with valid syntax gets here, and it is refused.
  return APath != ARoot && LastNameMatchesMask(APath, APattern);
}

bool PathMatchesFilter(bool ACaseSensitive, const QString& ARoot, const QString& APath,
                       const QString& APattern) {
  // The kind comes from a stat that follows links; a path that cannot be stat'ed can still match
  // by its name.
  return PathOfKindMatchesFilter(PathKindOf(APath), ACaseSensitive, ARoot, APath, APattern);
}

bool PathMatchesFilter(bool ACaseSensitive, const QString& ARoot, const QString& APath,
                       const QString& APattern, const TkqFolderAnchor& AAnchor) {
  return PathOfKindMatchesFilter(PathKindOf(APath, AAnchor), ACaseSensitive, ARoot, APath,
                                 APattern);
}

bool PathExists(const QString& APath, const TkqFolderAnchor& AAnchor) {
  if (APath.isEmpty() || APath.contains(QChar(0))) return false;
  TkqFolderAnchor::TNativePath native;
  const int from = AAnchor.LookUpFrom(APath, native);
  // Flags 0 follow a final link, so a dangling link reports false.
  return ::faccessat(from, native.constData(), F_OK, 0) == 0;
}

// ---- Path checks ----------------------------------------------------------------------------

bool PathHasNoBadChars(QStringView APath) {
  return HasNoneOf(APath, kBadPathChars);
}

bool NameHasNoBadChars(QStringView AName) {
  return HasNoneOf(AName, kBadNameChars);
}

bool PathIsFolderValid(const QString& APath, bool AMustExist, bool ACheckSyntax) {
  if (AMustExist) {
    // ACheckSyntax is only consulted with AMustExist; without it the syntax is always checked and
    // the disk never is.
    if (PathKindOf(APath) != TkqPathKind::Folder) return false;
    if (!ACheckSyntax) return true;
  }
  return FolderSyntaxOk(APath);
}

bool PathIsFileValid(const QString& APath, bool AMustExist, bool ACheckSyntax) {
  if (AMustExist) {
    if (PathKindOf(APath) != TkqPathKind::File) return false;
    if (!ACheckSyntax) return true;
  }
  return FileSyntaxOk(APath);
}

QString PathAddDelim(const QString& APath) {
  // Adds at most one delimiter; an empty path becomes the delimiter alone.
  return APath.endsWith(kqPathDelim) ? APath : APath + kqPathDelim;
}

QString PathRemoveDelim(const QString& APath) {
  // Removes only one trailing delimiter, so a doubled one leaves one behind.
  return APath.endsWith(kqPathDelim) ? APath.chopped(1) : APath;
}

// ---- Names ----------------------------------------------------------------------------------

QString PathLastName(const QString& APath, const QString& ASeparator, bool AAddLeadingSep,
                     bool AAddTrailingSep, bool AKeepExt) {
  const QString path = PathRemoveDelim(APath);
  const qsizetype start = NameStart(path);
  const qsizetype dot = path.lastIndexOf(u'.');
  // A last name with a dot is returned bare, with or without its extension; only dot-free names,
  // taken for folders, get separators.
  if (dot >= start) return AKeepExt ? path.sliced(start) : path.sliced(start, dot - start);
  QString name = path.sliced(start);
  // An empty path gives an empty name without separators, while a path that was only the delimiter
  // gives the separators around an empty name.
  if (APath.isEmpty()) return name;
  if (AAddLeadingSep) name.prepend(ASeparator);
  if (AAddTrailingSep) name.append(ASeparator);
  return name;
}

QString FileNameNoExt(const QString& AName) {
  // "a.b.c" gives "a.b" here and "c" from FileExtNoDot; a name without a dot stays whole here and
  // gives an empty extension there.
  const qsizetype dot = AName.lastIndexOf(u'.');
  return dot < 0 ? AName : AName.first(dot);
}

QString FileExtNoDot(const QString& AName) {
  const qsizetype dot = AName.lastIndexOf(u'.');
  return dot < 0 ? QString() : AName.sliced(dot + 1);
}

QString FileNamePrefix(const QString& APath, const QString& APrefix) {
  const qsizetype start = NameStart(APath);
  // The prefix goes in front of the last name: a folder path plus "f.txt" with "old_" gives the
  // same folder plus "old_f.txt".
  return APath.first(start) + APrefix + APath.sliced(start);
}

int StrPosNoCase(const QString& ASubStr, const QString& AText) {
  // Both texts pass through the same lower-casing first, so the result is XpalPos's position
  // within the lower-cased text.
  return XpalPos(XpalLowerCaseFileName(ASubStr), XpalLowerCaseFileName(AText));
}

bool FileTypeName(const QString& APath, QString& AType) {
  AType.clear();
  if (APath.isEmpty()) return false;
  // Only the last name is looked up, by its extension alone, so the file need not exist.
  QString name = APath.sliced(NameStart(APath));
  // Qt's MIME database can crash on names holding NUL; no real extension holds a control
  // character.
  if (StrHasControlChars(name)) return true;
  if (name.startsWith(u'.')) name.prepend(u'x');  // a bare extension needs a stem to match
  const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
  // An unknown extension leaves AType empty and still returns true; only an empty path returns
  // false.
  if (!type.isDefault()) AType = type.comment();
  return true;
}

bool FolderFindFirst(const QString& AFolder, const QString& AMask, QString& AName) {
  AName.clear();
  const QString pattern = AFolder + AMask;
  // AMask may carry sub-folders: the folder part of AFolder + AMask is read, and only what follows
  // its last delimiter is the mask.
  const qsizetype start = NameStart(pattern);
  const QStringView mask = QStringView(pattern).sliced(start);
  std::vector<TkqFolderEntry> entries;
  if (mask.isEmpty() || !ReadFolderEntries(pattern.first(start), entries)) return false;
  for (const TkqFolderEntry& entry : entries)
    if (MatchesFindMask(entry.Name, mask)) {
      AName = entry.Name;
      return true;
    }
  return false;
}

// ---- Folder walk ----------------------------------------------------------------------------

bool PathMoveToTrash(const QString& APath) {
  // Qt 6.4 trashes into the current folder when it cannot set up the home trash.
  return !HomeTrashFolder().isEmpty() && QFile::moveToTrash(APath);
}

namespace {

// A walker holds the options of one FolderWalk call and its running counts; mask_, can_go_on_ and
// filter_ refer to that call's arguments, so it must not outlive the call.
class TFolderWalker {
 public:
  TFolderWalker(bool recursive, const QString& mask, TStringList* folders, TStringList* files,
                bool folderNamesOnly, bool fileNamesOnly, bool deleteFiles, bool toTrash,
                bool clearFolder, bool continueOnError, const TkqFolderWalkCanContinue& canGoOn,
                const TkqFolderWalkFilter& filter)
      : recursive_(recursive),
        mask_(mask),
        folders_(folders),
        files_(files),
        folder_names_only_(folderNamesOnly),
        file_names_only_(fileNamesOnly),
        delete_files_(deleteFiles),
        to_trash_(toTrash),
        clear_folder_(clearFolder),
        continue_on_error_(continueOnError),
        can_go_on_(canGoOn),
        filter_(filter),
        see_all_(files || deleteFiles),
        see_folders_(see_all_ || folders) {}

  void Walk(const QString& folder);

  // FolderWalk reads these after Walk returns or throws; last_error_counted tells it that Fail
  // already counted the error it threw.
  int errors = 0, file_count = 0, folder_count = 0, deleted_count = 0;
  bool last_error_counted = false;

 private:
  bool Sees(const TkqFolderEntry& entry) const;
  bool Passes(const TkqFolderEntry& entry, const QString& path) const;
  void VisitFolder(const TkqFolderEntry& entry, const QString& path);
  void VisitFile(const TkqFolderEntry& entry, const QString& path);
  void Fail(const QString& message);

  const bool recursive_;
  const QString& mask_;
  TStringList* const folders_;
  TStringList* const files_;
  const bool folder_names_only_, file_names_only_, delete_files_, to_trash_, clear_folder_,
      continue_on_error_;
  const TkqFolderWalkCanContinue& can_go_on_;
  const TkqFolderWalkFilter& filter_;
  // Listing or deleting files also sees dot-names; folders are seen when files are listed,
  // deleted, or a folder list is given.
  const bool see_all_, see_folders_;
};

bool TFolderWalker::Sees(const TkqFolderEntry& entry) const {
  if (!see_all_ && entry.Name.startsWith(u'.')) return false;
  // An unseen folder is neither listed nor entered, so a walk given no lists and no deletion never
  // goes below the top folder.
  return (see_folders_ || !entry.Folder) && MatchesFindMask(entry.Name, mask_);
}

void TFolderWalker::Fail(const QString& message) {
  ++errors;
  // With continue_on_error_ the error is only counted; otherwise the throw unwinds every nested
  // Walk up to FolderWalk.
  if (continue_on_error_) return;
  last_error_counted = true;
  throw EkqOperationNotPossible(message);
}

// Without a filter every entry passes; with one, links pass when it says so and the other
// entries it hears of never do.
bool TFolderWalker::Passes(const TkqFolderEntry& entry, const QString& path) const {
  if (!filter_) return true;
  const std::optional<TkqWalkEntry> oddity = FolderEntryOddity(entry);
  if (!oddity) return true;
  // The filter sees a folder with a trailing delimiter and a file as it is.
  const QString shown = entry.Folder ? path + kqPathDelim : path;
  const bool link = *oddity == TkqWalkEntry::LinkToFile || *oddity == TkqWalkEntry::LinkToFolder;
  // The filter is called for every odd entry, even one that cannot pass because it is not a link.
  return filter_(shown, *oddity) && link;
}

void TFolderWalker::Walk(const QString& folder) {
  std::vector<TkqFolderEntry> entries;
  if (!ReadFolderEntries(folder, entries)) {
    if (filter_) filter_(folder, TkqWalkEntry::UnreadableFolder);
    // When errors are continued, Fail returns and the walk goes on to the loop and to the rmdir
    // below for this folder.
    Fail(QStringLiteral("Cannot read folder \"%1\".").arg(folder));
  }
  for (const TkqFolderEntry& entry : entries) {
    // Returning here also skips this folder's rmdir.
    if (can_go_on_ && !can_go_on_()) return;
    if (!Sees(entry)) continue;
    const QString path = folder + entry.Name;
    if (!Passes(entry, path)) continue;
    if (entry.Folder)
      VisitFolder(entry, path);
    else
      VisitFile(entry, path);
  }
  // rmdir removes only an empty folder and its result is ignored; as each nested Walk ends with
  // it, folders empty out from the bottom up.
  if (clear_folder_) QDir().rmdir(folder);
}

void TFolderWalker::VisitFolder(const TkqFolderEntry& entry, const QString& path) {
  ++folder_count;
  if (folders_) folders_->Add((folder_names_only_ ? entry.Name : path) + kqPathDelim);
  // A link to a folder is listed but never entered, so a link loop cannot recurse forever.
  if (recursive_ && !entry.Link) Walk(path + kqPathDelim);
}

void TFolderWalker::VisitFile(const TkqFolderEntry& entry, const QString& path) {
  ++file_count;
  if (files_) files_->Add(file_names_only_ ? entry.Name : path);
  if (!delete_files_) return;
  // The file is listed before the delete is tried, so the list also holds files that could not be
  // deleted.
  if (to_trash_ ? PathMoveToTrash(path) : QFile::remove(path))
    ++deleted_count;
  else
    Fail(QStringLiteral("Cannot delete file \"%1\".").arg(path));
}

}  // namespace

int FolderWalk(const QString& APath, bool ARecursive, const QString& AMask, TStringList* AFolders,
               TStringList* AFiles, bool AFolderNamesOnly, bool AFileNamesOnly, bool ADeleteFiles,
               bool ADeleteToRecycleBin, bool AClearFolder, int& AFileCount, int& AFolderCount,
               int& ADeletedCount, bool AContinueOnError,
               const TkqFolderWalkCanContinue& ACancelCheck, const TkqFolderWalkFilter& AFilter) {
  // The counts are zeroed first, so an empty path returns 0 with all counts 0.
  AFileCount = AFolderCount = ADeletedCount = 0;
  if (APath.isEmpty()) return 0;
  TFolderWalker walker(ARecursive, AMask, AFolders, AFiles, AFolderNamesOnly, AFileNamesOnly,
                       ADeleteFiles, ADeleteToRecycleBin, AClearFolder, AContinueOnError,
                       ACancelCheck, AFilter);
  std::exception_ptr failure;
  try {
    // PathAddDelim lets Walk join folder and name without adding a delimiter of its own.
    walker.Walk(PathAddDelim(APath));
  } catch (...) {
    // An exception not thrown by Fail, from the filter or a list for example, is counted here
    // once.
    if (!walker.last_error_counted) ++walker.errors;
    // With AContinueOnError any exception is swallowed after counting; otherwise it is held until
    // the counts are handed out and the folder recreated.
    if (!AContinueOnError) failure = std::current_exception();
  }
  AFileCount = walker.file_count;
  AFolderCount = walker.folder_count;
  ADeletedCount = walker.deleted_count;
  // mkpath recreates APath, with any missing parents, whether or not the walk removed it.
  if (AClearFolder) QDir().mkpath(APath);
  if (failure) std::rethrow_exception(failure);
  // Without AContinueOnError the first error has been rethrown above, so a nonzero count is only
  // returned when errors are continued.
  return walker.errors;
}
