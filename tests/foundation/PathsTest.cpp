// Tests of the path helpers: filter matching, pattern and mask conversions, path checks, names,
// file type names, the sorted folder walk and the trash. Fixture: a temporary tree whose path
// holds upper-case letters.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "foundation/Errors.h"
#include "foundation/Files.h"
#include "foundation/FolderAnchor.h"
#include "foundation/Paths.h"
#include "rtl/StringList.h"
#include "testutil/Env.h"
#include "testutil/Files.h"

namespace {

// A temporary folder whose path ends with "/" and holds upper-case letters.
class TempTree : public ::testing::Test {
 protected:
  // The root ends with "/" and contains the upper-case "Tree". Code that drops the delimiter or
  // folds case therefore gives a path that no longer matches.
  QString Root() const { return dir_.path() + QStringLiteral("/Tree/"); }
  // The assertion in SetUp stops the test before any case runs if the tree cannot be made.
  void SetUp() override { ASSERT_TRUE(QDir().mkpath(Root())); }
  // Parent folders are made first so that nested names such as "Sub/z.txt" can be written. The
  // default content is the single byte "x".
  void File(const QString& relative, const QByteArray& bytes = "x") {
    QDir().mkpath(QFileInfo(Root() + relative).path());
    WriteBytes(Root() + relative, bytes);
  }
  void Folder(const QString& relative) { ASSERT_TRUE(QDir().mkpath(Root() + relative)); }
  // A trailing delimiter is stripped from the link path so that the link itself is created and not
  // an entry inside it.
  void Link(const QString& relative, const QString& target) {
    ASSERT_TRUE(QFile::link(target, PathRemoveDelim(Root() + relative)));
  }

  // QTemporaryDir removes the folder and its contents when the fixture is destroyed, so each test
  // starts from an empty tree.
  QTemporaryDir dir_;
};

// The three counts are filled through FolderWalk's reference parameters, and "errors" holds its
// return value.
struct WalkResult {
  QStringList folders, files;
  int errors = 0, fileCount = 0, folderCount = 0, deletedCount = 0;
};

// Walks with full paths relative to root ("" for names only).
WalkResult Walk(const QString& path, bool recursive, const QString& mask, bool folders, bool files,
                bool namesOnly = false, const TkqFolderWalkCanContinue& canGoOn = nullptr) {
  // Two lists are used so that folders and files can be compared apart. The walk-order test passes
  // one list for both.
  TStringList folderList, fileList;
  WalkResult r;
  // A null list pointer means that kind is not listed. The true before the callback makes failures
  // come back as a count; the failed-trash test shows that false makes the same failure throw.
  r.errors = FolderWalk(path, recursive, mask, folders ? &folderList : nullptr,
                        files ? &fileList : nullptr, namesOnly, namesOnly, false, false, false,
                        r.fileCount, r.folderCount, r.deletedCount, true, canGoOn);
  // remove() strips the root text, leaving paths relative. With names only, entries hold no root,
  // and nothing is removed.
  for (const QString& p : folderList.ToQStringList()) r.folders << QString(p).remove(path);
  for (const QString& p : fileList.ToQStringList()) r.files << QString(p).remove(path);
  return r;
}

}  // namespace

// ---- Filter test --------------------------------------------------------------------------

TEST_F(TempTree, PathMatchesFilterTable) {
  File(QStringLiteral("Page.HTML"));
  File(QStringLiteral("README"));
  // A backslash and a colon are ordinary name characters on this file system, so these two names
  // are single files in the root.
  File(QStringLiteral("a\\b.txt"));
  File(QStringLiteral("c:d"));
  File(QStringLiteral(".profile"));
  Folder(QStringLiteral("img"));
  Folder(QStringLiteral("ver.2"));
  // There are three links: one to a folder, one to a file, and one whose target does not exist.
  // Matching is expected to follow the first two and treat the dangling one as nothing.
  Link(QStringLiteral("img-link"), Root() + "img");
  Link(QStringLiteral("readme-link"), Root() + "README");
  Link(QStringLiteral("dangling"), Root() + "nowhere");

  // A folder case ends with "/", as the tree would list it.
  struct Case {
    const char* path;  // relative to the root; "" is the root itself
    const char* pattern;
    bool matches;
  };
  // clang-format off
  const Case cases[] = {
      {"", ":", true}, {"", "/", false}, {"", "*.*", false}, {"", "*", false},
      {"Page.HTML", "*.html", true}, {"Page.HTML", "*.HTML", true}, {"Page.HTML", "*.*", true},
      {"Page.HTML", "p*.h*", true}, {"Page.HTML", "[op]age.?tml", true},
      {"Page.HTML", "[!p]*", false}, {"Page.HTML", "*.", false}, {"Page.HTML", "/p*", false},
      {"Page.HTML", "/", false}, {"Page.HTML", ":", false}, {"Page.HTML", "", false},
      {"README", "*.", true}, {"README", "*.*", true}, {"README", "/READ*", true},
      {"README", "/read?e", true}, {"README", "READ*", false}, {"README", "/", false},
      {"img/", "/", true}, {"img/", "/i*", true}, {"img/", "/I[a-m]G", true},
      {"img/", "i*", false}, {"img/", "*.*", false}, {"img/", ":", false}, {"img/", "*.", false},
      {"ver.2/", "/", true}, {"ver.2/", "ver*", true}, {"ver.2/", "/ver*", false},
      {"a\\b.txt", "*.TXT", true}, {"a\\b.txt", "a\\b*", true}, {"a\\b.txt", "b*", false},
      {"c:d", "*.", true}, {"c:d", "/C:*", true}, {"c:d", "c:*", false},
      {".profile", "*.profile", true}, {".profile", "*.", false},
      // Missing paths only meet masks.
      {"gone.txt", "*.txt", true}, {"gone.txt", "*.*", true},
      {"gone/", "/", false}, {"gone/", "/go*", true},
      // Existence is asked with the path as given: the file system tells case.
      {"IMG/", "/", false}, {"PAGE", "*.", false},
      // Links are followed, on the way and at the end.
      {"img-link/", "/", true}, {"readme-link", "*.", true}, {"img-link/../README", "*.", true},
      {"dangling", "*.", false}, {"dangling/", "/", false},
      // Segments the anchor leaves to the whole path, which the kernel resolves.
      {"./README", "*.", true}, {"img/../img/", "/", true}, {"gone/../img/", "/", false},
  };
  // clang-format on
  // The anchor held on the root, or on a folder that was never there, gives the same answers.
  const TkqFolderAnchor rootAnchor(Root()), missingAnchor(Root() + "gone/");
  // Each case is checked three ways: with no anchor, with the root's anchor, and with an anchor on
  // a folder that was never created. All three must agree.
  for (const Case& c : cases) {
    // Appending to Root() makes "" name the root itself, trailing delimiter included, which only
    // ":" matches. Masks ignore case: "*.html" matches "Page.HTML", and "/I[a-m]G" matches "img/".
    // A folder with a dot in its name meets plain masks ("ver*") but not "/ver*".
    const QString path = Root() + QString::fromUtf8(c.path), pattern = QString::fromUtf8(c.pattern);
    EXPECT_EQ(PathMatchesFilter(false, Root(), path, pattern), c.matches)
        << c.path << " against " << c.pattern;
    EXPECT_EQ(PathMatchesFilter(false, Root(), path, pattern, rootAnchor), c.matches)
        << c.path << " against " << c.pattern << " from the root's anchor";
    EXPECT_EQ(PathMatchesFilter(false, Root(), path, pattern, missingAnchor), c.matches)
        << c.path << " against " << c.pattern << " from a missing folder's anchor";
  }

  // A root given without its delimiter is still only the root.
  EXPECT_TRUE(PathMatchesFilter(false, PathRemoveDelim(Root()), PathRemoveDelim(Root()),
                                QStringLiteral(":")));
}

// Whether the output path of a plug-in names something, links followed, from the root's anchor
// and beside it.
TEST_F(TempTree, PathExistsFollowsLinksFromTheAnchorAndBesideIt) {
  // The tree holds a file, a folder, a link to the file and a dangling link. A file beside the
  // root shows whether "../" leaves the anchor's folder.
  File(QStringLiteral("a.txt"));
  Folder(QStringLiteral("sub"));
  Link(QStringLiteral("link.txt"), Root() + "a.txt");
  Link(QStringLiteral("dangling"), Root() + "nowhere");
  const QString beside = dir_.path() + QStringLiteral("/beside.txt");
  WriteBytes(beside, "x");
  const TkqFolderAnchor anchor(Root());
  // A file path with a trailing delimiter names nothing, while a folder is found with or without
  // one. A dangling link and the empty path do not exist.
  const std::pair<QString, bool> cases[] = {
      {Root(), true},
      {Root() + "a.txt", true},
      {Root() + "sub/", true},
      {Root() + "sub", true},
      {Root() + "link.txt", true},
      {Root() + "dangling", false},
      {Root() + "gone", false},
      {Root() + "a.txt/", false},
      {beside, true},
      {Root() + "../beside.txt", true},
      {QString(), false},
  };
  for (const auto& [path, exists] : cases)
    EXPECT_EQ(PathExists(path, anchor), exists) << path.toStdString();
}

// ":", "/" and "*." have no mask and give an empty one. An empty mask turns back into "*.", so
// those two convert into each other. A name containing "?" gives no pattern, and a name without a
// dot gives "*.".
TEST(Paths, PatternAndMaskConversions) {
  EXPECT_EQ(FilterPatternToMask(QStringLiteral(":")), QString());
  EXPECT_EQ(FilterPatternToMask(QStringLiteral("/")), QString());
  EXPECT_EQ(FilterPatternToMask(QStringLiteral("*.*")), QStringLiteral("*.*"));
  EXPECT_EQ(FilterPatternToMask(QStringLiteral("*.")), QString());
  EXPECT_EQ(FilterPatternToMask(QStringLiteral("/img*")), QStringLiteral("/img*"));
  EXPECT_EQ(FilterMaskToPattern(QString()), QStringLiteral("*."));
  EXPECT_EQ(FilterMaskToPattern(QStringLiteral("*.*")), QStringLiteral("*.*"));
  EXPECT_EQ(FilterMaskToPattern(QStringLiteral("*.txt")), QStringLiteral("*.txt"));
  EXPECT_EQ(FileExtToMask(QStringLiteral(".txt")), QStringLiteral("*.txt"));
  EXPECT_EQ(FileExtToMask(QString()), QString());

  EXPECT_EQ(PathToFilterPattern(QStringLiteral("/x/a.TXT")), QStringLiteral("*.TXT"));
  EXPECT_EQ(PathToFilterPattern(QStringLiteral("/x/")), QStringLiteral("/"));
  EXPECT_EQ(PathToFilterPattern(QStringLiteral("/x/README")), QStringLiteral("*."));
  EXPECT_EQ(PathToFilterPattern(QStringLiteral("/x/a?.txt")), QString());
}

// With the second argument false, only syntax is checked: "|" is refused in folder and file parts,
// while "\\" and ":" are allowed. The third argument demands a trailing delimiter on a folder,
// which is why "/data" fails and the empty path passes.
TEST(Paths, PathChecksBySyntax) {
  EXPECT_FALSE(PathIsFolderValid(QStringLiteral("/data"), false, true));
  EXPECT_TRUE(PathIsFolderValid(QStringLiteral("/data/"), false, true));
  EXPECT_TRUE(PathIsFolderValid(QString(), false, true));
  EXPECT_FALSE(PathIsFolderValid(QStringLiteral("/da|ta/"), false, true));
  EXPECT_TRUE(PathIsFileValid(QStringLiteral("/x/a\\b:c.txt"), false, true));
  EXPECT_FALSE(PathIsFileValid(QStringLiteral("/x|y/a.txt"), false, true));
  EXPECT_FALSE(PathIsFileValid(QStringLiteral("/x/a|b.txt"), false, true));
  EXPECT_FALSE(PathIsFileValid(QStringLiteral("/x/"), false, true));
  EXPECT_TRUE(PathIsFileValid(QStringLiteral("a.txt"), false, true));
  EXPECT_TRUE(NameHasNoBadChars(QStringLiteral("a\\b:c")));
  EXPECT_FALSE(NameHasNoBadChars(QStringLiteral("a/b")));
  EXPECT_FALSE(PathHasNoBadChars(QStringLiteral("/a/\"b\"")));

  // With the second argument true, the file system is asked as well. A folder fails as a file, a
  // file fails as a folder, and the same folder passes or fails only by whether a trailing
  // delimiter is demanded.
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("f.txt"));
  WriteBytes(file, "1");
  EXPECT_TRUE(PathIsFileValid(file, true, true));
  EXPECT_FALSE(PathIsFileValid(dir.path(), true, false));
  EXPECT_TRUE(PathIsFolderValid(dir.path(), true, false));
  EXPECT_FALSE(PathIsFolderValid(dir.path(), true, true));  // no trailing delimiter
  EXPECT_FALSE(PathIsFolderValid(file, true, false));
}

TEST(Paths, DelimitersAndNames) {
  // Adding to the empty path gives "/". Removing takes off only one trailing delimiter, so "/a//"
  // keeps one.
  EXPECT_EQ(PathAddDelim(QString()), QStringLiteral("/"));
  EXPECT_EQ(PathAddDelim(QStringLiteral("/a")), QStringLiteral("/a/"));
  EXPECT_EQ(PathAddDelim(QStringLiteral("/a/")), QStringLiteral("/a/"));
  EXPECT_EQ(PathRemoveDelim(QStringLiteral("/a//")), QStringLiteral("/a/"));
  EXPECT_EQ(PathRemoveDelim(QStringLiteral("/a")), QStringLiteral("/a"));

  // Backslashes are not delimiters here, so "a\\b" is one name. An empty separator attaches
  // nothing, and the last flag false drops the extension ("a.txt" to "a"). A dot in a folder name
  // is kept ("my.dir").
  const QString sep = QStringLiteral("/");
  EXPECT_EQ(PathLastName(QStringLiteral("/in/sub/"), sep, true, false, true),
            QStringLiteral("/sub"));
  EXPECT_EQ(PathLastName(QStringLiteral("/in/sub/"), QString(), true, true, true),
            QStringLiteral("sub"));
  EXPECT_EQ(PathLastName(QStringLiteral("/in/sub"), QStringLiteral("\\"), false, true, true),
            QStringLiteral("sub\\"));
  EXPECT_EQ(PathLastName(QStringLiteral("/in/a.txt"), sep, true, true, true),
            QStringLiteral("a.txt"));
  EXPECT_EQ(PathLastName(QStringLiteral("/in/a.txt"), sep, true, true, false), QStringLiteral("a"));
  EXPECT_EQ(PathLastName(QStringLiteral("/in/my.dir/"), sep, true, true, true),
            QStringLiteral("my.dir"));
  EXPECT_EQ(PathLastName(QStringLiteral("/a.b/c"), sep, true, false, true), QStringLiteral("/c"));
  EXPECT_EQ(PathLastName(QStringLiteral("a\\b"), sep, true, false, true), QStringLiteral("/a\\b"));
  EXPECT_EQ(PathLastName(QString(), sep, true, true, true), QString());
  EXPECT_EQ(PathLastName(QStringLiteral("http://host/dir/page.html"), sep, false, false, true),
            QStringLiteral("page.html"));

  // Only the last extension is split off ("a.b.c" keeps "a.b"), and a name with no dot has an
  // empty extension.
  EXPECT_EQ(FileNameNoExt(QStringLiteral("a.b.c")), QStringLiteral("a.b"));
  EXPECT_EQ(FileNameNoExt(QStringLiteral("abc")), QStringLiteral("abc"));
  EXPECT_EQ(FileExtNoDot(QStringLiteral("a.b.txt")), QStringLiteral("txt"));
  EXPECT_EQ(FileExtNoDot(QStringLiteral("abc")), QString());

  // A name without folder part gets no delimiter (it would land at the file-system root).
  EXPECT_EQ(FileNamePrefix(QStringLiteral("a.jpg"), QStringLiteral("thumb-")),
            QStringLiteral("thumb-a.jpg"));
  EXPECT_EQ(FileNamePrefix(QStringLiteral("/x/y/a.jpg"), QStringLiteral("thumb-")),
            QStringLiteral("/x/y/thumb-a.jpg"));

  // The position counts from 1, and 0 means not found. In "/x/ab.txt", "b.txt" starts at the fifth
  // character, and the search ignores case.
  EXPECT_EQ(StrPosNoCase(QStringLiteral("B.TXT"), QStringLiteral("/x/ab.txt")), 5);
  EXPECT_EQ(StrPosNoCase(QStringLiteral("q"), QStringLiteral("abc")), 0);
}

// The type is replaced on every call. An empty name returns false and clears the stale text, while
// an unknown extension returns true with an empty type. A path that does not exist gives the same
// type as its bare extension.
TEST(Paths, FileTypeNameFromExtension) {
  QString type = QStringLiteral("stale");
  EXPECT_FALSE(FileTypeName(QString(), type));
  EXPECT_TRUE(type.isEmpty());
  EXPECT_TRUE(FileTypeName(QStringLiteral(".html"), type));
  EXPECT_FALSE(type.isEmpty());
  QString fromPath;
  EXPECT_TRUE(FileTypeName(QStringLiteral("/no/such/Page.HTML"), fromPath));
  EXPECT_EQ(fromPath, type);
  EXPECT_TRUE(FileTypeName(QStringLiteral(".zzqqx"), type));
  EXPECT_TRUE(type.isEmpty());
}

// Qt's MIME database crashes on some names holding NUL: none reaches it, and the others give
// no type without crashing.
TEST(Paths, FileTypeNameOfOddNamesHasNoType) {
  // The pointer and length pair keeps embedded NUL units that a NUL-terminated constructor would
  // stop at.
  const auto units = [](std::u16string_view AText) {
    return QString::fromUtf16(AText.data(), qsizetype(AText.size()));
  };
  const QString cases[] = {
      units(u"*\0\0\0.d"),
      units(u"xa\0\0.d"),
      units(u"page\0.html"),
      QStringLiteral("page\x01.html"),
      QStringLiteral("a\r\n.html"),
      QStringLiteral("x.ht\x7Fml"),
      QStringLiteral(".`touch x`"),
      QStringLiteral("x.") + QChar(0x9B) + QStringLiteral("[2J"),
      QStringLiteral(".") + QString(5000, u'q'),
      QStringLiteral("x.") + QString(70000, u'\0'),
  };
  // Each odd name must return true and must overwrite the stale type with an empty one.
  for (const QString& name : cases) {
    QString type = QStringLiteral("stale");
    EXPECT_TRUE(FileTypeName(name, type)) << name.size();
    EXPECT_TRUE(type.isEmpty()) << name.size();
  }
}

// ---- Folder walk ----------------------------------------------------------------------------

TEST_F(TempTree, WalkSortsEachFolderAndListsDepthFirst) {
  // These names differ only in case, and one is hidden, to show the sort order within a folder.
  for (const char* name : {"b.txt", "B.txt", "a.txt", "C.txt", ".hidden"})
    File(QString::fromUtf8(name));
  File(QStringLiteral("Sub/z.txt"));
  File(QStringLiteral("Sub/y.txt"));
  Folder(QStringLiteral("Sub/Empty"));

  // The sort ignores case and puts upper case first on a tie ("B.txt" before "b.txt"). Hidden
  // files count toward the seven files.
  const WalkResult all = Walk(Root(), true, QString(), true, true);
  EXPECT_EQ(all.errors, 0);
  // Folders and files go to one list when both are given; here they are separate lists.
  EXPECT_EQ(all.files,
            (QStringList{".hidden", "a.txt", "B.txt", "b.txt", "C.txt", "Sub/y.txt", "Sub/z.txt"}));
  EXPECT_EQ(all.folders, (QStringList{"Sub/", "Sub/Empty/"}));
  EXPECT_EQ(all.fileCount, 7);
  EXPECT_EQ(all.folderCount, 2);

  TStringList both;
  int files = 0, folders = 0, deleted = 0;
  // When both list pointers share one list, folders and files are merged in name order. Each
  // folder's contents follow it directly, so "Sub/" comes after "C.txt" and "Sub/Empty/" before
  // "Sub/y.txt". The mask "*.*" lets everything through here, as the empty mask does.
  FolderWalk(Root(), true, QStringLiteral("*.*"), &both, &both, false, false, false, false, false,
             files, folders, deleted, true);
  QStringList relative;
  for (const QString& p : both.ToQStringList()) relative << QString(p).remove(Root());
  EXPECT_EQ(relative, (QStringList{".hidden", "a.txt", "B.txt", "b.txt", "C.txt", "Sub/",
                                   "Sub/Empty/", "Sub/y.txt", "Sub/z.txt"}));
}

// "sub/loop" points back at the root. It is listed as a folder but not entered, so the walk ends
// with no errors. The dangling link is listed among the files.
TEST_F(TempTree, WalkEndsOnASymbolicLinkLoopAndListsTheLink) {
  File(QStringLiteral("top.txt"));
  File(QStringLiteral("sub/in.txt"));
  Link(QStringLiteral("sub/loop"), Root());  // sub/loop -> the tree itself
  Link(QStringLiteral("sub/dangling"), Root() + QStringLiteral("nothing"));

  const WalkResult r = Walk(Root(), true, QString(), true, true);
  EXPECT_EQ(r.errors, 0);
  EXPECT_EQ(r.folders, (QStringList{"sub/", "sub/loop/"}));
  EXPECT_EQ(r.files, (QStringList{"sub/dangling", "sub/in.txt", "top.txt"}));
}

// With a filter, links are listed only when it says so, and what no QString or read can take
// is left out and reported.
TEST_F(TempTree, WalkFilterDecidesAboutLinksAndHearsOfWhatIsLeftOut) {
  // The filter hears only entries that are not plain files or folders. By number, 0 is a link to a
  // file and 1 is a link to a folder, which is heard with a delimiter. 2 is a dangling link, 3 is
  // a special file such as the pipe or the link to /dev/null, and 4 is a name that cannot be read.
  // Only kinds it accepts get listed, so "to-file" joins "plain.txt" and "sub/".
  File(QStringLiteral("plain.txt"));
  Folder(QStringLiteral("sub"));
  Link(QStringLiteral("to-file"), Root() + QStringLiteral("plain.txt"));
  Link(QStringLiteral("to-folder"), Root() + QStringLiteral("sub"));
  Link(QStringLiteral("dangling"), Root() + QStringLiteral("nothing"));
  Link(QStringLiteral("to-null"), QStringLiteral("/dev/null"));
  // mkfifo makes a named pipe, which is a special file rather than a regular one.
  ASSERT_EQ(mkfifo(QFile::encodeName(Root() + "pipe").constData(), 0600), 0);
  // The name is built from raw bytes with a byte that QString cannot hold unchanged, so the walk
  // reports it as kind 4.
  const QByteArray badName = QFile::encodeName(Root()) + "bad\xFFname";
  ::close(::open(badName.constData(), O_WRONLY | O_CREAT, 0600));

  QStringList heard;
  TStringList listed;
  int files = 0, folders = 0, deleted = 0;
  FolderWalk(Root(), true, QString(), &listed, &listed, false, false, false, false, false, files,
             folders, deleted, true, nullptr, [&](const QString& APath, TkqWalkEntry AKind) {
               heard << QString::number(int(AKind)) + ":" + QString(APath).remove(Root());
               return AKind == TkqWalkEntry::LinkToFile;
             });
  QStringList names;
  for (const QString& path : listed.ToQStringList()) names << QString(path).remove(Root());
  EXPECT_EQ(names, (QStringList{"plain.txt", "sub/", "to-file"}));
  // Six calls means five fixed entries plus the bad name, whose decoded text is only checked by
  // its prefix.
  EXPECT_EQ(heard.size(), 6) << heard.join(" ").toStdString();
  for (const QString& expected : {QString("2:dangling"), QString("3:pipe"), QString("3:to-null"),
                                  QString("1:to-folder/"), QString("0:to-file")})
    EXPECT_TRUE(heard.contains(expected)) << expected.toStdString();
  EXPECT_TRUE(std::any_of(heard.begin(), heard.end(),
                          [](const QString& AEntry) { return AEntry.startsWith("4:bad"); }));
}

// Without recursion only "a.log" matches. With recursion the mask also picks folders and ignores
// case: "x.log/" is listed and entered, while "other/" fails the mask and is never entered, so
// "deep.log" is missing.
TEST_F(TempTree, WalkMaskAppliesToFoldersAndFiles) {
  File(QStringLiteral("a.log"));
  File(QStringLiteral("b.txt"));
  File(QStringLiteral("x.log/inner.log"));
  File(QStringLiteral("other/deep.log"));

  EXPECT_EQ(Walk(Root(), false, QStringLiteral("*.log"), false, true).files, QStringList{"a.log"});
  const WalkResult deep = Walk(Root(), true, QStringLiteral("*.LOG"), true, true);
  EXPECT_EQ(deep.files, (QStringList{"a.log", "x.log/inner.log"}));
  EXPECT_EQ(deep.folders, QStringList{"x.log/"});
}

// With a folder list and no file list, hidden entries are skipped: ".git" is neither listed nor
// entered, and ".hidden.txt" is not counted. That leaves two files.
TEST_F(TempTree, WalkWithFoldersOnlySkipsHiddenEntries) {
  File(QStringLiteral("plain.txt"));
  File(QStringLiteral(".hidden.txt"));
  File(QStringLiteral(".git/config"));
  File(QStringLiteral("ver.2/x.txt"));

  const WalkResult r = Walk(Root(), true, QString(), true, false);
  EXPECT_EQ(r.folders, QStringList{"ver.2/"});
  EXPECT_EQ(r.fileCount, 2);  // plain.txt and ver.2/x.txt

  // Names only: folder names keep their dots and end with the delimiter.
  const WalkResult names = Walk(Root(), false, QString(), true, true, true);
  EXPECT_EQ(names.folders, (QStringList{".git/", "ver.2/"}));
  EXPECT_EQ(names.files, (QStringList{".hidden.txt", "plain.txt"}));

  // Without lists only visible files are counted, and nothing is entered.
  const WalkResult counted = Walk(Root(), true, QString(), false, false);
  EXPECT_EQ(counted.fileCount, 1);
  EXPECT_EQ(counted.folderCount, 0);
}

// A callback that refuses at once leaves the lists and counts empty.
TEST_F(TempTree, WalkCancelStopsEveryLevel) {
  File(QStringLiteral("a/1.txt"));
  File(QStringLiteral("a/2.txt"));
  File(QStringLiteral("b.txt"));

  EXPECT_EQ(Walk(Root(), true, QString(), true, true, false, [] { return false; }).files,
            QStringList());
  const WalkResult none = Walk(Root(), true, QString(), true, true, false, [] { return false; });
  EXPECT_EQ(none.fileCount + none.folderCount, 0);

  // Trace: ask 1 at the top lets "a/" be listed, ask 2 inside "a" lets "a/1.txt" be listed, and
  // ask 3 in "a" refuses. The walk returns to the top, where ask 4 also refuses, so "b.txt" never
  // appears.
  int asked = 0;
  const WalkResult part =
      Walk(Root(), true, QString(), true, true, false, [&asked] { return ++asked <= 2; });
  EXPECT_EQ(part.folders, QStringList{"a/"});
  EXPECT_EQ(part.files, QStringList{"a/1.txt"});
  EXPECT_EQ(asked, 4);  // once more in "a", once more at the top
}

// Both delete flags are on, and the result must still be zero errors. All three files are deleted,
// hidden ".c" included. The two folders "s" and "s/t" are counted and removed, while the root
// stays and ends empty.
TEST_F(TempTree, WalkDeletesAndClearsTheFolder) {
  File(QStringLiteral("a.txt"));
  File(QStringLiteral("s/t/b.txt"));
  File(QStringLiteral("s/.c"));

  int files = 0, folders = 0, deleted = 0;
  EXPECT_EQ(FolderWalk(Root(), true, QString(), nullptr, nullptr, false, false, true, false, true,
                       files, folders, deleted, false),
            0);
  EXPECT_EQ(deleted, 3);
  EXPECT_EQ(folders, 2);
  EXPECT_TRUE(QDir(Root()).exists());
  EXPECT_TRUE(QDir(Root()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// The counters start at -1 so that leaving them untouched would fail the sum check. An empty path
// must list nothing and report no error.
TEST(Paths, WalkOfAnEmptyPathWalksNothing) {
  int files = -1, folders = -1, deleted = -1;
  TStringList list;
  EXPECT_EQ(FolderWalk(QString(), true, QString(), &list, &list, false, false, false, false, false,
                       files, folders, deleted, true),
            0);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(files + folders + deleted, 0);
}

// Sets HOME and XDG_DATA_HOME for one test.
class TrashHome : public TempTree {
 protected:
  // XDG_DATA_HOME is saved so TearDown can restore it, or unset it if it was never set, after
  // Use() changes it.
  void SetUp() override {
    TempTree::SetUp();
    const char* old = std::getenv("XDG_DATA_HOME");
    had_ = old != nullptr;
    if (had_) old_ = old;
  }
  void TearDown() override {
    if (had_)
      qputenv("XDG_DATA_HOME", old_);
    else
      qunsetenv("XDG_DATA_HOME");
  }
  void Use(const QString& dataHome) { qputenv("XDG_DATA_HOME", dataHome.toUtf8()); }

  bool had_ = false;
  QByteArray old_;
  // Home on the tree's file system, whose files go to the home trash (on another file system,
  // to that one's own).
  ScopedEnv home_{"HOME", QFile::encodeName(dir_.path())};
};

// The trash follows the freedesktop layout: the file goes to "files/" and a ".trashinfo" entry to
// "info/". Only "p1.val" is moved, and the file that does not match stays.
TEST_F(TrashHome, WalkMovesFilesToTheTrash) {
  Use(dir_.filePath(QStringLiteral("data")));
  File(QStringLiteral("p1.val"));
  File(QStringLiteral("sub/p2.val"));
  File(QStringLiteral("keep.txt"));

  int files = 0, folders = 0, deleted = 0;
  EXPECT_EQ(FolderWalk(Root(), true, QStringLiteral("*.val"), nullptr, nullptr, false, false, true,
                       true, false, files, folders, deleted, true),
            0);
  EXPECT_EQ(deleted, 1);  // "sub" does not match "*.val" and is not entered
  const QString trash = dir_.filePath(QStringLiteral("data/Trash/"));
  EXPECT_EQ(ReadBytes(trash + QStringLiteral("files/p1.val")), QByteArray("x"));
  EXPECT_TRUE(QFile::exists(trash + QStringLiteral("info/p1.val.trashinfo")));
  EXPECT_FALSE(QFile::exists(Root() + QStringLiteral("p1.val")));
  EXPECT_TRUE(QFile::exists(Root() + QStringLiteral("keep.txt")));
}

TEST_F(TrashHome, FailedTrashIsAnErrorAndTheFileStays) {
  WriteBytes(dir_.filePath(QStringLiteral("plainfile")), "");
  // The data home lies below a plain file, so no trash folder can be created and every move fails.
  Use(dir_.filePath(QStringLiteral("plainfile/data")));  // no trash can be made below a file
  File(QStringLiteral("a.txt"));
  File(QStringLiteral("b.txt"));

  int files = 0, folders = 0, deleted = 0;
  // The true before the end makes both failures come back as the count 2, and both files stay
  // where they were.
  EXPECT_EQ(FolderWalk(Root(), false, QString(), nullptr, nullptr, false, false, true, true, false,
                       files, folders, deleted, true),
            2);
  EXPECT_EQ(deleted, 0);
  EXPECT_TRUE(QFile::exists(Root() + QStringLiteral("a.txt")));
  EXPECT_TRUE(QFile::exists(Root() + QStringLiteral("b.txt")));
  // Nothing may land in a trash built relative to the current folder.
  EXPECT_FALSE(QFile::exists(QDir::currentPath() + QStringLiteral("/files/a.txt")));

  // The same walk with false throws at the first failure, after counting one file, and leaves that
  // file in place.
  EXPECT_THROW(FolderWalk(Root(), false, QString(), nullptr, nullptr, false, false, true, true,
                          false, files, folders, deleted, false),
               EkqOperationNotPossible);
  EXPECT_EQ(files, 1);  // stopped at the first failure
  EXPECT_TRUE(QFile::exists(Root() + QStringLiteral("a.txt")));
}

// Only the name part is matched. Hidden names are found by ".h*", and "[x]" matches itself
// literally. A failed search clears the name, and a folder that does not exist simply returns
// false.
TEST_F(TempTree, FolderFindFirstMatchesTheNamePart) {
  File(QStringLiteral("b.TXT"));
  File(QStringLiteral("a.txt"));
  File(QStringLiteral(".hid"));
  Folder(QStringLiteral("[x]"));

  QString name;
  EXPECT_TRUE(FolderFindFirst(Root(), QStringLiteral("*.txt"), name));
  EXPECT_EQ(name, QStringLiteral("a.txt"));
  EXPECT_TRUE(FolderFindFirst(Root(), QStringLiteral(".h*"), name));
  EXPECT_EQ(name, QStringLiteral(".hid"));
  EXPECT_TRUE(FolderFindFirst(Root(), QStringLiteral("[x]"), name));  // "[" is no set here
  EXPECT_EQ(name, QStringLiteral("[x]"));
  EXPECT_FALSE(FolderFindFirst(Root(), QStringLiteral("*.doc"), name));
  EXPECT_TRUE(name.isEmpty());
  EXPECT_FALSE(FolderFindFirst(Root() + QStringLiteral("none/"), QStringLiteral("*"), name));
}
