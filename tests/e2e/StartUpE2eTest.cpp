// End-to-end tests of start-up: the real program's answer to projects that are missing or
// damaged, and what a hidden run leaves of the windows it does not show. Fixture: E2eTest, a
// temporary home folder.

#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>

#include "E2eSupport.h"

namespace {

// A file's lines without the one that names the time it was written.
QList<QByteArray> LinesButDate(const QString& APath) {
  QList<QByteArray> lines = ReadBytes(APath).split('\n');
  lines.removeIf(
      [](const QByteArray& ALine) { return ALine.startsWith("Document_LastUpdateDate="); });
  return lines;
}

// AFrom under the new name ATo: a hard link where both are on one file system and the link is
// allowed, else a copy.
bool LinkOrCopy(const QString& AFrom, const QString& ATo) {
  return ::link(QFile::encodeName(AFrom).constData(), QFile::encodeName(ATo).constData()) == 0 ||
         QFile::copy(AFrom, ATo);
}

TEST_F(E2eTest, AMissingProjectEndsWithAnErrorAndTheOptionsSaved) {
  const RunResult result = Run({":" + HomePath() + "missing.tvx", "-hide"});
  EXPECT_NE(result.ExitCode, 0);
  EXPECT_TRUE(ProgramLog().contains("Exception Class Name: EkqProjectLoadError"));
  EXPECT_TRUE(ProgramLog().contains("missing.tvx\" named on the command line does not exist"));
  EXPECT_TRUE(QFileInfo(Data("config/options.ini")).isFile());
  EXPECT_EQ(ReadBytes(Data("config/options.~ini")), ReadBytes(Data("config/options.ini")));
  EXPECT_TRUE(BatchLogs().isEmpty());
}

TEST_F(E2eTest, DamagedCombinationListsEndWithAnErrorAndOverwriteNothing) {
  const QByteArray valid = Hex(CombinationList({Combination("*.*", "kestrune_NoOp")}));
  const struct {
    const char* Name;
    QByteArray ModulesConf;
  } cases[] = {
      {"odd length", valid.chopped(1)},
      {"not hex", "ZZ" + valid.sliced(2)},
      {"truncated", valid.sliced(6)},
      {"negative count", Hex(Int32(-3))},
  };
  for (const auto& c : cases) {
    const QString project = WriteProject(
        "damaged.tvx",
        "InputDirPath=?($AppDirData)?temp/input/\r\nModulesConf=" + c.ModulesConf + "\r\n");
    const QByteArray before = ReadBytes(project);
    const RunResult result = Run({":" + project, "-hide"});
    EXPECT_NE(result.ExitCode, 0) << c.Name;
    EXPECT_TRUE(ProgramLog().contains("damaged.tvx\" could not be loaded")) << c.Name;
    EXPECT_EQ(ReadBytes(project), before) << c.Name;
    EXPECT_FALSE(QFileInfo::exists(HomePath() + "projects/damaged.~tvx")) << c.Name;
    EXPECT_TRUE(BatchLogs().isEmpty()) << c.Name;
    QFile::remove(Data("logs/misc/program.log"));
  }
}

// The user's place for the main window is theirs: a hidden run, whose screen may be a small
// offscreen one, leaves it as it was.
TEST_F(E2eTest, AHiddenRunLeavesTheMainWindowsPlacementAlone) {
  const QByteArray placement =
      "[FormFront]\r\nWindowState=0\r\nTop=900\r\nHeight=900\r\nLeft=1200\r\nWidth=1400\r\n";
  ASSERT_TRUE(QDir().mkpath(Data("config")));
  WriteBytes(Data("config/options.ini"), placement);
  const QString project = WriteProject(
      "a.tvx", "InputDirPath=?($AppDirData)?temp/input/\r\nModulesConf=" +
                   Hex(CombinationList({Combination("*.*", "kestrune_NoOp")})) + "\r\n");
  const RunResult result = Run({":" + project, "-hide"});
  EXPECT_EQ(result.ExitCode, 0) << result.Output.data();
  EXPECT_EQ(BatchLogs().size(), 1);
  EXPECT_TRUE(ReadBytes(Data("config/options.ini")).contains(placement));
}

// The names of the shared objects that the dynamic loader's trace files AFiles* list (LD_DEBUG
// "files": those the program needs and those opened while it runs); the files are removed.
QStringList LoadedObjects(const QString& AFiles) {
  QStringList names;
  const QFileInfo files(AFiles);
  for (const QString& trace : QDir(files.path()).entryList({files.fileName() + ".*"}))
    for (const QByteArray& line : ReadBytes(files.path() + u'/' + trace).split('\n'))
      if (const qsizetype at = line.indexOf("file="); at >= 0)
        names
            << QFileInfo(QString::fromLocal8Bit(line.sliced(at + 5).split(' ').first())).fileName();
  for (const QString& trace : QDir(files.path()).entryList({files.fileName() + ".*"}))
    QFile::remove(files.path() + u'/' + trace);
  return names;
}

QByteArray PngFile() {
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "PNG"));
  return bytes;
}

// A hidden run loads neither the windows nor the graphics library, unless its work has pictures,
// which load the graphics library and the program's pictures module, still without windows; nor
// the network library, which the single-copy rule does without.
TEST_F(E2eTest, AHiddenRunLoadsTheWindowAndGraphicsLibrariesOnlyForItsPictures) {
  WriteTree(Data("temp/input/"), "a.png", PngFile());
  const QStringList windows{"libQt6Widgets", "libQt6PrintSupport", "brindle-windows",
                            "libQt6Network"};
  const QStringList pictures{"libQt6Gui", "brindle-pictures"};
  const struct {
    const char* Name;
    QByteArray Combination;
    QStringList Loaded, NotLoaded;
  } cases[] = {
      {"no picture", Combination("*.*", "kestrune_NoOp"), {"libQt6Core"}, windows + pictures},
      {"a thumbnail",
       Combination("*.png", "kestrune_ImageEffects",
                   {{"AdvancedFeatures", U8("[GalleryOptions]\r\nPicturesMake=1\r\n")}}),
       pictures, windows},
  };
  for (const auto& c : cases) {
    const QString trace = HomePath() + "loaded";
    const RunResult result = Run({":" + WriteFoldersProject("p.tvx", {c.Combination}), "-hide"},
                                 {{"LD_DEBUG", "files"}, {"LD_DEBUG_OUTPUT", trace}});
    ASSERT_EQ(result.ExitCode, 0) << c.Name << result.Output.data();
    const QStringList loaded = LoadedObjects(trace);
    for (const QString& name : c.Loaded)
      EXPECT_TRUE(loaded.join(u' ').contains(name)) << c.Name << ": " << name.toStdString();
    for (const QString& name : c.NotLoaded)
      EXPECT_FALSE(loaded.join(u' ').contains(name)) << c.Name << ": " << name.toStdString();
  }
}

// A hidden run builds no window, yet one in a program folder that lacks the English texts
// writes them all, the main window's too, as a run with windows does.
TEST_F(E2eTest, AHiddenRunWritesMissingEnglishTextsAsARunWithWindows) {
#ifndef BRINDLE_EXE_HAS_WINDOWS
  GTEST_SKIP() << "the program is built without windows, which write no texts";
#endif
  if (BrindleExe() != QStringLiteral(BRINDLE_EXE))
    GTEST_SKIP() << "the program named may be built without windows, which write no texts";
  const QString program = HomePath() + "program/";
  ASSERT_TRUE(QDir().mkpath(program));
  // The program's folder is that of the path it runs from.
  const QString built = QFileInfo(BrindleExe()).path() + u'/';
  for (const QString& file : QStringList{"brindle"} + ProgramModules())
    ASSERT_TRUE(LinkOrCopy(built + file, program + file)) << file.toStdString();
  const RunResult result = Run({"-hide"}, {}, program + "brindle");
  EXPECT_EQ(result.ExitCode, 0) << result.Output.data();
  for (const char* file :
       {"UTF8_program.ini", "UTF8_shared.ini", "UTF8_general.ini", "display.txt"})
    EXPECT_EQ(LinesButDate(program + "trans/en-us/" + file),
              LinesButDate(built + "trans/en-us/" + file))
        << file;
  EXPECT_TRUE(ReadBytes(program + "trans/en-us/UTF8_program.ini").contains("ALI_File_NewProject"));
}

// The program's own files are written only as regular files, and a project only read from one:
// an options file that is a link is replaced, leaving the file it pointed to as it was, and a
// template project that is a pipe is not read.
TEST_F(E2eTest, AHiddenRunWritesNoOwnFileThroughALinkAndReadsNoPipeAsAProject) {
  const QString outside = HomePath() + "outside/";
  ASSERT_TRUE(QDir().mkpath(outside) && QDir().mkpath(Data("config")));
  const QString pipe = outside + "template.tvx";
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QByteArray victim =
      "[ProgramOptions.General]\r\nUserDefaultProject=" + pipe.toUtf8() + "\r\nBatchLogCount=7\r\n";
  WriteBytes(outside + "victim.txt", victim);
  ASSERT_TRUE(QFile::link(outside + "victim.txt", Data("config/options.ini")));
  const QString project = WriteProject(
      "a.tvx", "InputDirPath=?($AppDirData)?temp/input/\r\nModulesConf=" +
                   Hex(CombinationList({Combination("*.*", "kestrune_NoOp")})) + "\r\n");
  const RunResult result = Run({":" + project, "-hide"});
  EXPECT_EQ(result.ExitCode, 0) << result.Output.data() << ProgramLog().toStdString();
  EXPECT_EQ(ReadBytes(outside + "victim.txt"), victim);
  EXPECT_FALSE(QFileInfo(Data("config/options.ini")).isSymLink());
  EXPECT_TRUE(ReadBytes(Data("config/options.ini")).contains("UserDefaultProject=\r\n"));
  EXPECT_TRUE(ProgramLog().contains("\"Default project\" setting has now been set"))
      << ProgramLog().toStdString();
}

}  // namespace
