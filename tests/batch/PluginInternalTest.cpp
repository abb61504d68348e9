// Tests of TPluginInternal and the built-ins' registry: lookup by name, copying a class and the
// base class's empty answers and traces.

#include <gtest/gtest.h>

#include <QStringList>

#include "batch/PluginInternal.h"
#include "testutil/QtPrint.h"

namespace {

// Two empty subclasses, so a test can tell which class a registry entry's factory built.
class TPluginInternal_First : public TPluginInternal {};
class TPluginInternal_Second : public TPluginInternal {};

// Keeps what reaches the diagnostic sink.
class TPluginInternal_Traced : public TPluginInternal {
 public:
  // Collects each traced text instead of sending it to the diagnostic sink, so the test can
  // compare the exact wording.
  void TraceMessage(const QString& AMessage) override { Messages << AMessage; }
  QStringList Messages;
};

class InternalRegistryTest : public testing::Test {
 protected:
  // Each test starts from a freshly initialised registry and finalises it afterwards, so entries
  // added in one test are gone before the next.
  void SetUp() override { LUkqSLC_pluginInternal_Initialize(); }
  void TearDown() override { LUkqSLC_pluginInternal_Finalize(); }
};

TEST_F(InternalRegistryTest, FindsNamesTrimmedWithoutRegardToCaseInRegistrationOrder) {
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_First>, QStringLiteral("NoOp"));
  // Differs from "NoOp" only in case and is still added, as the count of 3 shows.
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_Second>, QStringLiteral("NOOP"));
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_Second>,
                              QStringLiteral("DeleteFiles"));

  ASSERT_EQ(InternalPluginTypes->Count(), 3);
  // Padding and lowercase still match, and of the two case variants the first registered, item 0,
  // is the one returned.
  TCollectionInternalPluginType* found =
      InternalPluginTypes->GetItemByNameID(QStringLiteral(" noop "));
  EXPECT_EQ(found, InternalPluginTypes->GetItem(0));
  // PluginClass() is a factory; calling it builds an instance whose dynamic type shows which class
  // was registered.
  EXPECT_NE(dynamic_cast<TPluginInternal_First*>(found->PluginClass()().get()), nullptr);
  // An unregistered name gives nullptr rather than an error.
  EXPECT_EQ(InternalPluginTypes->GetItemByNameID(QStringLiteral("TextReplacer")), nullptr);
}

TEST_F(InternalRegistryTest, AssignCopiesTheClassOnlyFromARegisteredBuiltIn) {
  TCollectionInternalPluginType* target =
      InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_First>, QStringLiteral("A"));
  int data = 0;

  // A plain collection item, not a built-in entry, to be used as the source of Assign.
  TkqCollection plain(
      [](TCollection* ACollection) { return new TkqCollectionItemEx(ACollection); });
  auto* plainItem = static_cast<TkqCollectionItemEx*>(plain.Add());
  plainItem->SetNameID(QStringLiteral("Plain"));
  plainItem->SetData(&data);
  // From a plain item Assign copies the name and data pointer but leaves the entry's plug-in class
  // at First.
  target->Assign(plainItem);
  EXPECT_EQ(target->NameID(), QStringLiteral("Plain"));
  EXPECT_EQ(target->Data(), &data);
  EXPECT_EQ(target->PluginClass(), &PluginInternalClass<TPluginInternal_First>);

  // SetItem assigns the new "B" entry into slot 0, which holds target, so this time the class is
  // copied too.
  InternalPluginTypes->SetItem(
      0, InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_Second>,
                                     QStringLiteral("B")));
  EXPECT_EQ(target->NameID(), QStringLiteral("B"));
  EXPECT_EQ(target->PluginClass(), &PluginInternalClass<TPluginInternal_Second>);
}

TEST(PluginInternalTest, TheBaseAnswersNothingAndTracesMethodNames) {
  TPluginInternal_Traced plugin;
  EXPECT_EQ(plugin.PluginReturnInfo(), nullptr);
  // TraceMethod wraps the name in quotes after "Method: " and passes the text to TraceMessage.
  plugin.TraceMethod(QStringLiteral("PluginSetupInit"));
  EXPECT_EQ(plugin.Messages, QStringList{QStringLiteral("Method: \"PluginSetupInit\"")});
}

}  // namespace
