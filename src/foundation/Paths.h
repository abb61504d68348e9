#pragma once

// Path helpers: filter patterns, path checks, names, the sorted folder walk and the trash.
// Plain functions, safe from any thread.

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <functional>

#include "foundation/FolderEntries.h"

class TStringList;
class TkqFolderAnchor;

// Paths use "/" as their one delimiter; a path that stands for a folder ends with it. "\" and
// ":" are ordinary name characters. Nothing here raises for a missing or malformed path.

inline constexpr QChar kqPathDelim = u'/';

// ---- Filter patterns ------------------------------------------------------------------------

// ":" and "/" give "", "*.*" stays, "*." gives "", anything else is returned unchanged.
QString FilterPatternToMask(const QString& APattern);
// "*.*" stays, "" gives "*.", anything else is returned unchanged.
QString FilterMaskToPattern(const QString& AMask);
// "*" + the extension (with its dot); "" for an empty extension.
QString FileExtToMask(const QString& AExt);
// By syntax alone: "/" for a folder path, "*" + extension or "*." for a file path, else "".
QString PathToFilterPattern(const QString& APath);
// What a path names on disk, links followed.
enum class TkqPathKind : quint8 { Missing, File, Folder };
// Whether a batch path of the kind AKind belongs to a filter pattern; ARoot is the batch root
// folder. The case only matters for the "*ext" comparison when ACaseSensitive (masks always match
// without regard to case). For a path whose kind is known, as a walk has just listed it.
bool PathOfKindMatchesFilter(TkqPathKind AKind, bool ACaseSensitive, const QString& ARoot,
                             const QString& APath, const QString& APattern);
// Whether a batch path belongs to a filter pattern; ARoot is the batch root folder. Asks the
// file system once, with the path as given; the case only matters for the "*ext" comparison
// when ACaseSensitive (masks always match without regard to case).
bool PathMatchesFilter(bool ACaseSensitive, const QString& ARoot, const QString& APath,
                       const QString& APattern);
// The same, asking the file system from AAnchor (a folder held open, mostly the root) for paths
// below it.
bool PathMatchesFilter(bool ACaseSensitive, const QString& ARoot, const QString& APath,
                       const QString& APattern, const TkqFolderAnchor& AAnchor);
// Whether a file or folder of the name APath exists, links followed; looked up from AAnchor where
// APath lies below it.
bool PathExists(const QString& APath, const TkqFolderAnchor& AAnchor);

// ---- Path checks ----------------------------------------------------------------------------

// None of * ? " < > | occurs.
bool PathHasNoBadChars(QStringView APath);
// None of / * ? " < > | occurs.
bool NameHasNoBadChars(QStringView AName);
// With AMustExist, a missing folder gives False and an existing one True unless ACheckSyntax;
// the syntax test wants no bad path character and an empty name part (the empty path passes).
bool PathIsFolderValid(const QString& APath, bool AMustExist, bool ACheckSyntax);
// With AMustExist, a missing file gives False and an existing one True unless ACheckSyntax;
// the syntax test wants a valid folder part and a non-empty name without bad name characters.
bool PathIsFileValid(const QString& APath, bool AMustExist, bool ACheckSyntax);
// APath with one trailing delimiter ("" becomes "/").
QString PathAddDelim(const QString& APath);
// APath without one trailing delimiter.
QString PathRemoveDelim(const QString& APath);

// ---- Names ----------------------------------------------------------------------------------

// The last segment of a path or web address (one trailing "/" ignored). A segment holding a
// "." is a file name: returned with or without its extension, never with separators. Any
// other segment is a folder name and gets ASeparator in front and behind on request.
QString PathLastName(const QString& APath, const QString& ASeparator, bool AAddLeadingSep,
                     bool AAddTrailingSep, bool AKeepExt);
// The text before the last "." of the whole string (the string without one).
QString FileNameNoExt(const QString& AName);
// The text after the last "." ("" without one).
QString FileExtNoDot(const QString& AName);
// The folder part of APath + APrefix + its name part.
QString FileNamePrefix(const QString& APath, const QString& APrefix);
// 1-based position of ASubStr in AText, both lower-cased as file names; 0 when absent.
int StrPosNoCase(const QString& ASubStr, const QString& AText);
// The type name of a file name or extension, from its extension alone (the file need not
// exist); "" for an unknown type and for a name holding a control character. True when APath
// is not empty.
bool FileTypeName(const QString& APath, QString& AType);
// The first entry (hidden entries and folders included, "." and ".." not) of the folder part
// of AFolder + AMask whose name matches its name part as a search mask, in walk order.
bool FolderFindFirst(const QString& AFolder, const QString& AMask, QString& AName);

// ---- Folder walk ----------------------------------------------------------------------------

// Moves a file or folder to the user's desktop trash. False, and the entry stays, when that
// fails, also when the trash folder cannot be made (Qt 6.4 would then trash into the current
// folder).
bool PathMoveToTrash(const QString& APath);

// Asked before every entry; False stops the walk.
using TkqFolderWalkCanContinue = std::function<bool()>;

// Asked about each entry that is no plain file or folder (TkqWalkEntry); True lists a link as an
// ordinary entry. The other kinds are never listed when a filter is given, whatever it answers.
using TkqFolderWalkFilter = std::function<bool(const QString& APath, TkqWalkEntry AKind)>;

// Walks APath (depth first, a folder's entry before its content, each folder's entries sorted
// by name without regard to case, ties by case). AMask (empty: "*.*") applies to folders and
// files alike. Symbolic links to folders are listed as folders and never entered. AFolders
// receive full paths ending in "/" or, with AFolderNamesOnly, the name + "/"; AFiles full
// paths or, with AFileNamesOnly, names (both may be the same list, or null).
//   AFiles or ADeleteFiles: every entry is seen. Else AFolders: folders and files that are
//   not hidden ("."-names). Else: only files that are not hidden, and no folder is entered.
// ADeleteFiles deletes the files, to the desktop trash with ADeleteToRecycleBin (a file that
// cannot be trashed stays); a failed delete is an error. AClearFolder removes every emptied
// folder and creates APath again. Returns the number of errors; raises the first one unless
// AContinueOnError. An empty APath walks nothing. AFilter (optional) decides about links and
// hears of the entries left out.
int FolderWalk(const QString& APath, bool ARecursive, const QString& AMask, TStringList* AFolders,
               TStringList* AFiles, bool AFolderNamesOnly, bool AFileNamesOnly, bool ADeleteFiles,
               bool ADeleteToRecycleBin, bool AClearFolder, int& AFileCount, int& AFolderCount,
               int& ADeletedCount, bool AContinueOnError,
               const TkqFolderWalkCanContinue& ACancelCheck = nullptr,
               const TkqFolderWalkFilter& AFilter = nullptr);
