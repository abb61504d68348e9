// Tests of native texts that wait for their file: a start whose English file already holds its
// texts loads the file as it is, and every change since (a file deleted or edited, other texts in
// the program, read-only folders, a file changed while it was read) gets the full work, and the
// stamp file keeps to its bound. Fixture: starts of a store on a temporary trans/ folder, with
// the stamp file in a temporary configuration folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "localization/LanguageController.h"
#include "localization/NativeTextsDeferred.h"
#include "localization/TestTextFile.h"
#include "localization/TransFolder.h"
#include "rtl/IniFile.h"
#include "testutil/Env.h"
#include "testutil/Files.h"

namespace {

const QString kNative = QStringLiteral("en-us");
using Texts = std::vector<std::pair<QString, QString>>;

const Texts kProgramTexts = {{QStringLiteral("Hello"), QStringLiteral("Hello, world")},
                             {QStringLiteral("Bye"), QStringLiteral("See you & <soon>\r\nbye")}};

// A program folder's trans/ folder and a data folder's configuration folder, and starts of the
// program on them.
class NativeTextsStarts {
 public:
  // One start of the program: the store set up as the data module does, with ATexts and the
  // metadata (last updated at ADate) registered.
  std::unique_ptr<TkqlgLanguageController> Start(const Texts& ATexts, const QString& ADate) {
    auto lc = std::make_unique<TkqlgLanguageController>();
    lc->Config_WorkRoot(trans.Root());
    lc->Config_Language_Primary(kNative, false);
    lc->Config_WorkRules(lgrTryAvoidTransBackendIfNative | lgrIgnoreEmptyGUIStrs);
    lc->Config_NativeTextsDeferred(StampPath());
    for (const auto& [key, value] : ATexts)
      lc->Set_TransResStr_Native(kFile, kSection, key, value, QString());
    TkqlgTransMetaData meta;
    meta.Lingua_ID = kNative;
    meta.Document_LastUpdateDate = ADate;
    lc->Set_TransMetaData_Native(kFile, meta);
    return lc;
  }

  // A text as the program reads it from the documents.
  static QString Res(TkqlgLanguageController& ALc, const QString& AKey,
                     const QString& ASection = kSection) {
    return ALc.Get_TransResStr(kFile, ASection, AKey, kDefault, false);
  }

  // The English file written by a first start, given a text of its own by hand, then read by a
  // second start, which stamps it.
  void WrittenAndStamped() {
    ASSERT_TRUE(Start(kProgramTexts, QStringLiteral("first"))->FlushCacheNative());
    WriteBytes(NativePath(), ReadBytes(NativePath()) + "[StrsRes__Mine]\r\nOwn__Value=mine\r\n");
    EXPECT_EQ(Res(*Start(kProgramTexts, QStringLiteral("second")), QStringLiteral("Hello")),
              QStringLiteral("Hello, world"));
    ASSERT_TRUE(ReadBytes(StampPath()).contains(NativePath().toUtf8()));
  }

  QString NativePath() const { return trans.PathOf(kNative, kFile); }
  QString StampPath() const { return config.path() + QStringLiteral("/native-texts.stamp"); }

  TransFolder trans;
  QTemporaryDir config;
};

// The same bytes, the same size, the modification time put back: only the change time tells.
void EditKeepingSizeAndTime(const QString& APath, const QByteArray& AFrom, const QByteArray& ATo) {
  struct stat before {};
  ASSERT_EQ(::stat(QFile::encodeName(APath).constData(), &before), 0);
  QByteArray bytes = ReadBytes(APath);
  ASSERT_TRUE(bytes.contains(AFrom));
  WriteBytes(APath, bytes.replace(AFrom, ATo));
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(APath).constData(), times, 0), 0);
}

// Every change since the stamp means the full work: each registered text comes from the program,
// a key only the file has comes from the file, and no English file is written.
TEST(NativeTextsStarts, EveryChangeSinceTheStampIsNoticed) {
  const Texts changedTexts = {kProgramTexts[0],
                              {QStringLiteral("Bye"), QStringLiteral("Farewell & <soon>")}};
  const struct {
    const char* Name;
    std::function<void(NativeTextsStarts&)> Change;
    Texts ProgramTexts;
    QString Bye;  // what the second text reads after the change
  } cases[] = {
      {"nothing", [](NativeTextsStarts&) {}, kProgramTexts, kProgramTexts[1].second},
      {"file deleted", [](NativeTextsStarts& T) { QFile::remove(T.NativePath()); }, kProgramTexts,
       kProgramTexts[1].second},
      {"a text changed in the program", [](NativeTextsStarts&) {}, changedTexts,
       changedTexts[1].second},
      {"a text edited by hand",
       [](NativeTextsStarts& T) {
         EditKeepingSizeAndTime(T.NativePath(), "Hello, world", "Hello, WORLD");
       },
       kProgramTexts, kProgramTexts[1].second},
      {"a text changed in the program, read-only folders",
       [](NativeTextsStarts& T) {
         for (const QString& path :
              {T.NativePath(), T.trans.Root() + kNative, T.trans.Root(), T.config.path()})
           QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
       },
       changedTexts, changedTexts[1].second},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    NativeTextsStarts T;
    T.WrittenAndStamped();
    c.Change(T);
    const QByteArray file = ReadBytes(T.NativePath());

    const auto lc = T.Start(c.ProgramTexts, QStringLiteral("third"));
    EXPECT_EQ(NativeTextsStarts::Res(*lc, QStringLiteral("Hello")), QStringLiteral("Hello, world"));
    EXPECT_EQ(NativeTextsStarts::Res(*lc, QStringLiteral("Bye")), c.Bye);
    EXPECT_EQ(NativeTextsStarts::Res(*lc, QStringLiteral("Own"), QStringLiteral("__Mine")),
              QFile::exists(T.NativePath()) ? QStringLiteral("mine") : kDefault);
    EXPECT_EQ(ReadBytes(T.NativePath()), file);
    for (const QString& path :
         {T.NativePath(), T.trans.Root() + kNative, T.trans.Root(), T.config.path()})
      QFile::setPermissions(
          path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
}

// A start whose file the stamp vouches for writes, when asked, what a start that set every text
// writes, with its own date.
TEST(NativeTextsStarts, AFlushAfterAStampedStartWritesWhatAFullStartWrites) {
  NativeTextsStarts T;
  T.WrittenAndStamped();
  const QByteArray stamped = ReadBytes(T.NativePath());
  ASSERT_TRUE(T.Start(kProgramTexts, QStringLiteral("fourth"))->FlushCacheNative());
  const QByteArray afterStamped = ReadBytes(T.NativePath());
  WriteBytes(T.NativePath(), stamped);  // a new state: the full work
  ASSERT_TRUE(T.Start(kProgramTexts, QStringLiteral("fourth"))->FlushCacheNative());
  EXPECT_EQ(afterStamped, ReadBytes(T.NativePath()));
  EXPECT_TRUE(afterStamped.contains("Document_LastUpdateDate=fourth"));
  EXPECT_TRUE(afterStamped.contains("Own__Value=mine"));
}

// A full reset drops the waiting registrations with the documents.
TEST(NativeTextsStarts, AFullResetDropsTheWaitingTexts) {
  NativeTextsStarts T;
  const auto lc = T.Start(kProgramTexts, QStringLiteral("now"));
  lc->Config_Language_Primary(kNative, true);
  EXPECT_EQ(NativeTextsStarts::Res(*lc, QStringLiteral("Hello")), kDefault);
}

// One start's writes for the native file AFile: the text S/k = AValue and the metadata of start
// AStart, put into ADocument, which was read from AFile; AWhileRead, when given, changes the file
// between the start's look at its state and its read. The writes are gone afterwards.
void PutStart(const QString& AStampPath, const QString& AFile, const QString& AValue, int AStart,
              TMemIniFile& ADocument, const std::function<void()>& AWhileRead = {}) {
  TkqlgNativeTextsDeferred deferred(AStampPath);
  deferred.Add(kFile, QStringLiteral("S"), QStringLiteral("k"), AValue, TkqlgNativeWriteMode::Text);
  deferred.Add(kFile, QStringLiteral("MetaData"), QStringLiteral("Date"), QString::number(AStart),
               TkqlgNativeWriteMode::MetaData);
  const TkqlgFileState before = TkqlgFileState::Of(AFile);
  if (AWhileRead) AWhileRead();
  deferred.PutInto(kFile, ADocument, AFile, before);
  EXPECT_FALSE(deferred.Holds(kFile));
}

// The document of a file the stamp vouches for takes only the metadata; other texts, or the file
// in another state, put every text in, and so does a file that changed while it was read (its
// stamp is for what it was before). The file lies in a folder whose name holds blanks, as the
// default data folder's does.
TEST(TkqlgNativeTextsDeferred, OnlyAStampedFileInTheSameStateSkipsItsTexts) {
  QTemporaryDir folder;
  const QString file = folder.path() + QStringLiteral("/Tarvex 3/ two  blanks /UTF8_program.ini");
  const QString stamp = folder.path() + QStringLiteral("/stamp");
  ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
  WriteBytes(file, "[S]\r\nk=v\r\n");
  int start = 0;  // each start has its own date
  TMemIniFile loaded(file);
  PutStart(stamp, file, QStringLiteral("v"), ++start, loaded);  // changes no text: stamps the file

  const auto touch = [&file] { WriteBytes(file, ReadBytes(file)); };
  const auto grow = [&file] { WriteBytes(file, ReadBytes(file) + "\r\n"); };
  const struct {
    const char* Name;
    QString Value;
    std::function<void()> Before, WhileRead;
    QString Expected;
  } cases[] = {
      {"stamped", QStringLiteral("v"), {}, {}, QString()},
      {"another text", QStringLiteral("w"), {}, {}, QStringLiteral("w")},
      {"changed while read", QStringLiteral("v"), {}, grow, QStringLiteral("v")},
      {"file touched", QStringLiteral("v"), touch, {}, QStringLiteral("v")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Before) c.Before();
    TMemIniFile empty;
    PutStart(stamp, file, c.Value, ++start, empty, c.WhileRead);
    EXPECT_EQ(empty.ReadString(QStringLiteral("S"), QStringLiteral("k"), QString()), c.Expected);
    EXPECT_EQ(empty.ReadString(QStringLiteral("MetaData"), QStringLiteral("Date"), QString()),
              QString::number(start));
  }
}

// However many files are stamped in turn (program folders come and go), the stamp file holds at
// most its bound of entries, and the newest stamp vouches for its file.
TEST(TkqlgNativeTextsDeferred, TheStampFileKeepsToItsBound) {
  QTemporaryDir folder;
  const QString stamp = folder.path() + QStringLiteral("/stamp");
  for (int i = 0; i < TkqlgNativeTextsDeferred::kMaxStamps + 8; ++i) {
    SCOPED_TRACE(i);
    const QString file = folder.path() + QStringLiteral("/%1/UTF8_program.ini").arg(i);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    WriteBytes(file, "[S]\r\nk=v\r\n");
    TMemIniFile loaded(file), empty;
    PutStart(stamp, file, QStringLiteral("v"), 1, loaded);
    PutStart(stamp, file, QStringLiteral("v"), 2, empty);
    EXPECT_EQ(empty.ReadString(QStringLiteral("S"), QStringLiteral("k"), QString()), QString());
    EXPECT_LE(ReadBytes(stamp).count('\n'), TkqlgNativeTextsDeferred::kMaxStamps);
  }
}

}  // namespace
