// Tests of the path lister's output file: appends as the file helpers would write them, a failed
// append undone, and no link followed below the batch root while one the user made elsewhere
// is. Fixture: a batch root "root/" beside a folder "outside/" holding a file.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "batch/BatchRun.h"
#include "foundation/Files.h"
#include "foundation/SealedFolder.h"
#include "plugins/ListPaths/ListPathsOutput.h"
#include "testutil/CaseName.h"
#include "testutil/FileSizeLimit.h"
#include "testutil/Files.h"
#include "testutil/QtPrint.h"

namespace {

using CaseNames::PrintTo;

class ListPathsOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    Root = Dir.filePath("root/");
    Outside = Dir.filePath("outside/");
    ASSERT_TRUE(QDir().mkpath(Root) && QDir().mkpath(Outside));
    WriteBytes(Outside + "kept.txt", "kept");
    Run = std::make_unique<TBatchRun>(TkqSealedFolder::Hold(Root, TkqFolderIdentity()));
  }

  QTemporaryDir Dir;
  QString Root;
  QString Outside;
  std::unique_ptr<TBatchRun> Run;  // holds the batch root, as a batch does
};

struct AppendCase {
  const char* Name;
  QByteArray Before;  // empty: no file
  const char* Text;
};

class ListPathsAppendTest : public ListPathsOutputTest,
                            public testing::WithParamInterface<AppendCase> {};

TEST_P(ListPathsAppendTest, WritesWhatSurroundingTheTextWouldWriteInAndOutsideTheRoot) {
  const AppendCase& c = GetParam();
  const QString text = QString::fromUtf8(c.Text);
  for (const QString& folder : {Root, Outside}) {
    const QString appended = folder + "appended.txt";
    const QString surrounded = folder + "surrounded.txt";
    if (!c.Before.isEmpty()) {
      WriteBytes(appended, c.Before);
      WriteBytes(surrounded, c.Before);
    }
    TListPathsOutput(appended).Append(text);
    EXPECT_TRUE(FileSurroundText(surrounded, QString(), text));
    EXPECT_EQ(ReadBytes(appended), ReadBytes(surrounded)) << folder.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ListPathsAppendTest,
                         testing::Values(AppendCase{"NoFile", "", "/w/a.txt,"},
                                         AppendCase{"WholeUnits", QByteArray("a\0b\0", 4), "Zoë,"},
                                         AppendCase{"AnOddByteAtTheEnd", QByteArray("a\0b", 3),
                                                    "c"}),
                         TCaseName());

TEST_F(ListPathsOutputTest, AFailedAppendRaisesAndLeavesTheFileAsItWas) {
  const TListPathsOutput output(Root + "list.txt");
  output.Append("a,");
  try {
    const TFileSizeLimit limit(10);
    output.Append("bcdef,");
    ADD_FAILURE() << "the append went beyond the limit";
  } catch (const EWriteError& E) {
    EXPECT_EQ(E.Message(), "Cannot write file \"" + Root + "list.txt\". File too large");
  }
  EXPECT_EQ(output.LoadUtf16(), "a,");
}

// A link at the end is replaced by a whole new list, never appended through; one on the way
// refuses everything.
TEST_F(ListPathsOutputTest, BelowTheRootNoLinkIsFollowed) {
  ASSERT_TRUE(QFile::link(Outside + "kept.txt", Root + "list.txt"));
  ASSERT_TRUE(QFile::link(Outside, Root + "linked"));
  const TListPathsOutput last(Root + "list.txt");
  const TListPathsOutput onTheWay(Root + "linked/kept.txt");
  for (const TListPathsOutput* output : {&last, &onTheWay}) {
    EXPECT_EQ(output->LoadText(), "") << output->Path().toStdString();
    EXPECT_THROW(output->Append("x"), EkqSealedPathError) << output->Path().toStdString();
  }
  EXPECT_FALSE(onTheWay.Save("x"));
  EXPECT_FALSE(TListPathsOutput(Root + "linked/new/list.txt").MakeFolder());
  EXPECT_TRUE(last.Save("x"));
  EXPECT_FALSE(QFileInfo(Root + "list.txt").isSymLink());
  EXPECT_EQ(Tree(Outside), QStringList{"kept.txt"});
  EXPECT_EQ(ReadBytes(Outside + "kept.txt"), "kept");
}

// Where the user keeps the list is the user's choice, links and all.
TEST_F(ListPathsOutputTest, OutsideTheRootTheFileIsTheOneTheUserNamed) {
  const QString link = Dir.filePath("link.txt");
  ASSERT_TRUE(QFile::link(Outside + "kept.txt", link));
  const TListPathsOutput output(link);
  EXPECT_EQ(output.LoadText(), "kept");
  EXPECT_TRUE(output.Save("new,"));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(TListPathsOutput(Outside + "kept.txt").LoadUtf16(), "new,");
}

TEST_F(ListPathsOutputTest, APathIntoTheRootIsTakenInItsNormalFormAndItsFolderMadeOneLevel) {
  EXPECT_EQ(TListPathsOutput(Root + "sub/../list.txt").Path(), Root + "list.txt");
  EXPECT_FALSE(TListPathsOutput(Root + "sub/new/list.txt").MakeFolder());
  EXPECT_TRUE(TListPathsOutput(Root + "sub/list.txt").MakeFolder());
  EXPECT_TRUE(TListPathsOutput(Root + "sub/list.txt").MakeFolder());
  EXPECT_EQ(Tree(Root), QStringList{"sub/"});
}

}  // namespace
