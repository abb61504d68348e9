// Tests of pushing batch data into a plug-in: the setter calls of each kind, a file of its own
// for each file property, and damaged streams refused. Fixture: HostTest with the recording
// built-in, whose calls are listed.

#include "BatchTestSupport.h"
#include "batch/PluginWorkData.h"
#include "foundation/AppGlobals.h"
#include "testutil/CaseName.h"
#include "testutil/ChildProcess.h"
#include "testutil/CopyModes.h"

namespace {

using CaseNames::PrintTo;
using WorkDataHostTest = HostTest;

struct WorkDataCase {
  const char* Name;
  const char* PropName;
  QByteArray Stream;
  QStringList Calls;
};

class WorkDataTest : public HostTest, public testing::WithParamInterface<WorkDataCase> {};

TEST_P(WorkDataTest, MakesTheSetterCallsOfTheKind) {
  TPluginStoredLibInfo& lib = LoadTestBuiltin();
  TMemoryStream stream(GetParam().Stream);
  SetPluginWorkData(lib, GetParam().PropName, stream);
  EXPECT_EQ(TestBuiltinCalls(), GetParam().Calls);
  EXPECT_EQ(stream.Position(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WorkDataTest,
    testing::Values(
        WorkDataCase{"SingleChoiceNone", "Single", S8(""), {"Choice Single []"}},
        WorkDataCase{"SingleChoice", "Single", S8("B"), {"Choice Single [B]"}},
        WorkDataCase{"MultipleChoiceNone", "Multiple", Int32(0), {"ChoiceCount Multiple 0"}},
        WorkDataCase{"MultipleChoiceTwo",
                     "Multiple",
                     Int32(2) + S8("X") + S8("Z"),
                     {"ChoiceCount Multiple 2", "Choice Multiple [X]", "Choice Multiple [Z]"}},
        WorkDataCase{"TextBoxesInUtf8AndCodePage",
                     "Boxes",
                     Int32(2) + S8("NAME") + U8(QStringLiteral("Zoë")) + S8("NOTE") +
                         S8("\xE9t\xE9"),  // a text without signature is code-page text
                     {QStringLiteral("TextBox Boxes NAME [Zoë]"),
                      QStringLiteral("TextBox Boxes NOTE [été]")}},
        WorkDataCase{"Grid",
                     "Table",
                     Int32(2) + S8("MODE") + Int32(0) + Int32(0) + U8("auto") + S8("") + Int32(1) +
                         Int32(0) + U8("b"),
                     {"GridCount Table 2", "Grid Table MODE 0 [auto]", "Grid Table  0 [b]"}},
        WorkDataCase{"CustomKindMakesNoCall", "Extra", QByteArray(), {}}),
    TCaseName());

TEST_F(WorkDataHostTest, EachFilePropertyGetsAFileOfItsOwn) {
  TPluginStoredLibInfo& lib = LoadTestBuiltin();
  TMemoryStream first(U8(QStringLiteral("[A]\r\nx=ü\r\n")));
  TMemoryStream second(S8("\xFC"));
  QList<TkqMadeFile> files;
  SetPluginWorkData(lib, "Settings", first, &files);
  SetPluginWorkData(lib, "Settings", second, &files);
  ASSERT_EQ(files.size(), 2);
  EXPECT_EQ(files[0].Path, kqAppDirTemp + "prop1.val");
  EXPECT_EQ(files[1].Path, kqAppDirTemp + "prop2.val");
  EXPECT_EQ(TestBuiltinCalls(),
            (QStringList{QStringLiteral("File Settings prop1.val [[A]\r\nx=ü\r\n]"),
                         QStringLiteral("File Settings prop2.val [ü]")}));
  // The files hold UTF-8 without a signature.
  EXPECT_EQ(ReadBytes(kqAppDirTemp + "prop2.val"), QByteArray("\xC3\xBC"));
}

// A file property's text is the project's, which is its owner's alone: so is its file, from the
// moment it is made, whatever the umask, also for another user who opens every file that appears
// in the temp folder.
TEST_F(WorkDataHostTest, AFilePropertysFileIsItsOwnersAlone) {
  constexpr int kFiles = 100;
  TPluginStoredLibInfo& lib = LoadTestBuiltin();
  const TScopedUmask umask(022);
  const TOwnerOnlyFilesSeen seen;
  QList<TkqMadeFile> files;
  const auto write = [&] {
    for (int i = 0; i < kFiles; ++i) {
      TMemoryStream stream(U8("password=secret"));
      SetPluginWorkData(lib, "Settings", stream, &files);
    }
  };
  if (::geteuid() == 0) {
    ASSERT_EQ(::chmod(QFile::encodeName(kqAppDirTemp).constData(), 0755), 0);
    EXPECT_EQ(OpenedByAnotherUserWhile(4343, kqAppDirTemp, write), 0);
  } else {
    write();
  }
  ASSERT_EQ(files.size(), kFiles);
  EXPECT_EQ(seen.Made(), kFiles);
  EXPECT_EQ(seen.OpenToOthers(), 0);
  for (const TkqMadeFile& file : files)
    EXPECT_EQ(ModeOf(file.Path), 0600) << file.Path.toStdString();
}

TEST_F(WorkDataHostTest, DamagedCountsRaiseBeforeAnyCall) {
  TPluginStoredLibInfo& lib = LoadTestBuiltin();
  for (const auto& [name, bytes] :
       {std::pair{"Multiple", Int32(-1)}, std::pair{"Multiple", Int32(6) + S8("X")},
        std::pair{"Boxes", Int32(0x7fffffff) + S8("NAME")}, std::pair{"Table", Int32(9)}}) {
    TMemoryStream stream(bytes);
    EXPECT_THROW(SetPluginWorkData(lib, name, stream), EReadError) << name;
  }
  EXPECT_TRUE(TestBuiltinCalls().isEmpty());

  TMemoryStream shortened(Int32(1) + S8("X"));  // the count fits, the item runs out
  EXPECT_THROW(SetPluginWorkData(lib, "Boxes", shortened), EReadError);
  TMemoryStream any;
  EXPECT_THROW(SetPluginWorkData(lib, "None", any), Exception);
}

}  // namespace
