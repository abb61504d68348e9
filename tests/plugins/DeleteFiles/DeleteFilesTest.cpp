// Tests of the DeleteFiles and NoOp built-ins in real batches. Fixture: BuiltinTest.

#include "plugins/common/FakeHost.h"
#include "plugins/common/PluginTestSupport.h"

namespace {

using DeleteAndNoOpTest = BuiltinTest;

TEST_F(DeleteAndNoOpTest, TheDeleterRemovesEachFileAndTakesItsPathOut) {
  TPluginStoredLibInfo* deleter = Builtin("DeleteFiles");
  Make({"a.txt", "b.dat"});
  TBatchSettings settings = Settings({}, 1);
  settings.Combinations.append({QStringLiteral("*.txt"), deleter, {}});
  settings.Combinations.append({QStringLiteral("*.*"), Script, {}});
  Run(settings);

  EXPECT_FALSE(QFile::exists(Root + "a.txt"));
  EXPECT_EQ(TScript::Get().Worked(), QStringList{"b.dat"});
  EXPECT_EQ(Log(),
            QStringList{PathEvent("a.txt",
                                  "    * \"WorkPathNameOut\" is empty (\"\"). This indicates "
                                  "that the path has been deleted purposely by the "
                                  "plugin.\r\n"
                                  "    * \"AdvisePathBatchStop\".\r\n",
                                  "DeleteFiles", "kestrune_DeleteFiles")});
}

// The engine never hands it a folder (a folder is no file): handed one all the same, it
// reports it and hands the path on.
TEST_F(DeleteAndNoOpTest, WhatTheDeleterCannotDeleteIsReportedAndKeepsItsPath) {
  TPluginStoredLibInfo* deleter = Builtin("DeleteFiles");
  Make({"sub/x.txt"});
  {
    TFakeHost host(Root, *deleter, {});
    EXPECT_EQ(host.Work(Root + "sub/"), Root + "sub/");
  }

  EXPECT_TRUE(QFileInfo(Root + "sub").isDir());
  const QStringList log = Log();
  ASSERT_EQ(log.size(), 1);
  const QString head =
      ReportedError(deleter, Root + "sub/", "Cannot delete \"" + Root + "sub/\". ");
  const QString tail = QStringLiteral("\".");
  EXPECT_TRUE(log[0].startsWith(head.chopped(tail.size()))) << log[0].toStdString();
  EXPECT_TRUE(log[0].endsWith(tail));
}

// A folder swapped for a link to an outside folder after the walk listed its files: the deleter
// refuses the path instead of deleting the outside file of the same name.
TEST_F(DeleteAndNoOpTest, TheDeleterNeverDeletesThroughALinkThatAppearedDuringTheBatch) {
  TPluginStoredLibInfo* deleter = Builtin("DeleteFiles");
  Make({"sub/x.txt", "a.txt"});
  const QString outside = Dir.filePath("outside") + u'/';
  ASSERT_TRUE(QDir().mkpath(outside));
  WriteBytes(outside + "x.txt", "keep");
  TScript::Get().On("a.txt", [&](const QString&, TPluginPassedWriteOutProps&) {
    QDir(Root + "sub").removeRecursively();
    QFile::link(outside, Root + "sub");
  });
  TBatchSettings settings = Settings({}, 1);
  settings.Combinations.append({QStringLiteral("a.txt"), Script, {}});
  settings.Combinations.append({QStringLiteral("x.txt"), deleter, {}});
  Run(settings);

  EXPECT_EQ(ReadBytes(outside + "x.txt"), QByteArray("keep"));
  const QStringList log = Log();
  ASSERT_FALSE(log.isEmpty());
  EXPECT_TRUE(log[0].contains("passes a symbolic link")) << log[0].toStdString();
}

TEST_F(DeleteAndNoOpTest, TheNoOpLeavesEveryFileAndPathAsItWas) {
  TPluginStoredLibInfo* noop = Builtin("NoOp");
  Make({"a.txt", "sub/b.dat"});
  TBatchSettings settings = Settings({}, 8);
  settings.Combinations.append({QStringLiteral("*.*"), noop, {}});
  settings.Combinations.append({QStringLiteral("*.*"), Script, {}});
  const auto engine = Run(settings);

  EXPECT_EQ(ReadBytes(Root + "a.txt"), QByteArray("a.txt"));
  EXPECT_EQ(ReadBytes(Root + "sub/b.dat"), QByteArray("sub/b.dat"));
  EXPECT_EQ(Sorted(TScript::Get().Worked()), (QStringList{"a.txt", "sub/b.dat"}));
  EXPECT_TRUE(Log().isEmpty());
  EXPECT_EQ(engine->InputWorkPathesDone(), 4u);
}

}  // namespace
