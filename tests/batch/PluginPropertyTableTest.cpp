// Tests of a plug-in's property table: a name declared twice keeps its first declaration, the
// lookups by name and kind, and the error texts that name the property, the plug-in and the
// caller. The table follows its owner's strings.

#include <gtest/gtest.h>

#include <functional>

#include "batch/PluginPropertyTable.h"
#include "rtl/Exception.h"
#include "rtl/Streams.h"
#include "testutil/QtPrint.h"

namespace {

QString TableErrorOf(const std::function<void()>& ACall) {
  try {
    ACall();
  } catch (const Exception& E) {
    return E.Message();
  }
  return QString();
}

TEST(PluginPropertyTableTest, LookupsNameThePropertyThePluginAndTheCaller) {
  QString path = QStringLiteral("/modules/Internal/Test/");
  QString strID = QStringLiteral("test_Test");
  TPluginPropertyTable table(path, strID);
  table.AddProperty("Single", vtpChoiceSingle, 0, "Single", "", "");
  table.AddProperty("Table", vptGrid, 0, "Table", "", "");
  table.AddProperty("Single", vptGrid, 0, "Again", "", "");  // the first declaration holds

  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0]->ShownName(), QStringLiteral("Single"));
  EXPECT_EQ(table.GetPropertyByName("Single")->VisualPropType(), vtpChoiceSingle);
  EXPECT_NE(dynamic_cast<TPluginPropertyGrid*>(table.GetPropertyByName("Table")), nullptr);
  EXPECT_EQ(table.GetPropNameIndex("Table", false, ""), 1);
  EXPECT_EQ(table.GetPropNameIndex("single", false, ""), -1);  // names compare exactly
  EXPECT_EQ(table.GetPropertyByNameAndValType("Single", vptGrid, false, ""), nullptr);
  EXPECT_EQ(table.GetPropertyByNameAndValType("Table", vptGrid, false, ""), table[1].get());

  // The owner's later StrID and path name are the ones used.
  strID = QStringLiteral("test_Renamed");
  path = QStringLiteral("/elsewhere/");
  EXPECT_EQ(table.GetPropertyIDString("Table"), QStringLiteral("test_Renamed_Grid_Table"));
  EXPECT_EQ(TableErrorOf([&] { table.GetPluginInitData("None"); }),
            QStringLiteral("Property: \"None\" does not seem to exist in plugin: \"/elsewhere/\". "
                           "\r\nPlugin init data could not be retrieved"));
  EXPECT_EQ(TableErrorOf([&] { table.GetPropertyIDString("None"); }),
            QStringLiteral("Property: \"None\" does not seem to exist in plugin: \"/elsewhere/\". "
                           "\r\nPlugin property identification string could not be located"));
  EXPECT_EQ(TableErrorOf([&] { table.GetPropertyByName("None"); }),
            QStringLiteral("Property: \"None\" does not seem to exist in plugin: \"/elsewhere/\". "
                           "\r\nProperty type info could not be retrived"));
  // A missing name raises whatever AThrowError says; a kind mismatch only with it.
  EXPECT_EQ(
      TableErrorOf([&] { table.GetPropertyByNameAndValType("None", vptGrid, false, "Tail"); }),
      QStringLiteral("Property: \"None\" does not seem to exist in plugin: \"/elsewhere/\". "
                     "\r\nProperty type info could not be retrived"));
  EXPECT_EQ(
      TableErrorOf([&] { table.GetPropertyByNameAndValType("Single", vptFile, true, "Tail"); }),
      QStringLiteral(
          "Property: \"Single\" found, but the type did not match: \"/elsewhere/\". \r\nTail"));
}

TEST(PluginPropertyTableTest, InitDataIsThePropertysOwnStreamRewound) {
  const QString path, strID;
  TPluginPropertyTable table(path, strID);
  table.AddProperty("File", vptFile, 0, "", "", "");
  TMemoryStream& own = table[0]->InitStreamData();
  own.WriteBuffer("abc", 3);
  TMemoryStream* init = table.GetPluginInitData("File");
  EXPECT_EQ(init, &own);
  EXPECT_EQ(init->Position(), 0);
  EXPECT_EQ(init->Size(), 3);
}

}  // namespace
