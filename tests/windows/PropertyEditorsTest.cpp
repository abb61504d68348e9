// The property editors over the C example plug-in's properties: the editor of each kind, the
// persisted data through the editor and into a batch, the services and the verification.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "app/editors/FramePluginsSetupOptionChoice.h"
#include "app/editors/FramePluginsSetupOptionTextBoxes.h"
#include "app/editors/PluginPropFrameClass.h"
#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "testutil/StreamBytes.h"
#include "windows/AppWindowsTestEnv.h"

namespace {

class PropertyEditorsTest : public AppWindowsTest {
 protected:
  PropertyEditorsTest() : plugin_(FindPluginByStrID(QStringLiteral("brindle_example_noop"))) {
    host_.resize(400, 300);
    host_.show();
  }

  // The editor of the example's property, opened over AStored (nothing stored when empty).
  TFrameCommonPlugin* Open(const QString& AProp, const QByteArray& AStored = QByteArray()) {
    stored_.Clear();
    stored_.WriteBuffer(AStored.constData(), AStored.size());
    delete editor_;
    editor_ = OpenPluginPropFrame(*plugin_, AProp, &stored_, host_);
    return editor_;
  }
  // What leaving the editor stores.
  QByteArray Store() {
    StorePluginPropFrame(*editor_, stored_);
    return stored_.Bytes();
  }
  // The batch data of the property from AStored, as a batch converts it.
  QByteArray Batch(const QString& AProp, const QByteArray& AStored) {
    TMemoryStream stored(AStored);
    const TFrameCommonPluginClass& frameClass =
        GetPluginPropFrameClass(plugin_->GetPropertyByName(AProp)->VisualPropType());
    return frameClass.CreatePluginBatchDataStream(*plugin_, AProp, &stored)->Bytes();
  }

  TPluginStoredLibInfo* plugin_;
  QWidget host_;
  TMemoryStream stored_;
  TFrameCommonPlugin* editor_ = nullptr;
};

TEST_F(PropertyEditorsTest, EachKindHasItsEditorAndTheOthersRaise) {
  ASSERT_TRUE(plugin_);
  const struct {
    TVisualPropType Kind;
    const char* ClassName;
  } kinds[] = {
      {vtpChoiceSingle, "TFramePluginsSetupOptionSingleChoice"},
      {vtpChoiceMultiple, "TFramePluginsSetupOptionMultipleChoice"},
      {vptTextBoxes, "TFramePluginsSetupOptionTextBoxes"},
      {vptGrid, "TFramePluginsSetupOptionGrid"},
  };
  for (const auto& kind : kinds) {
    std::unique_ptr<TFrameCommonPlugin> editor(GetPluginPropFrameClass(kind.Kind).Create());
    EXPECT_STREQ(editor->metaObject()->className(), kind.ClassName);
  }
  for (int kind : {int(vptCustom), int(vptErrorOccured), 77}) {
    try {
      GetPluginPropFrameClass(TVisualPropType(kind));
      ADD_FAILURE() << "no exception for kind " << kind;
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(),
                "\"GetPluginPropFrameClass\" failed to find correct descendant of "
                "\"TFrameCommonClass\"");
    }
  }
  QObject named;
  named.setObjectName(TFrameCommonPlugin::Get_PP_Control_Name("MATCH"));
  EXPECT_EQ(named.objectName(), "ppnMATCH");
  EXPECT_EQ(TFrameCommonPlugin::Get_PP_Control_ID(named), "MATCH");
}

// Stored bytes through the editor give the same bytes back, and the batch the editor's stored
// data makes is the batch of the original bytes.
TEST_F(PropertyEditorsTest, StoredDataRoundTripsThroughTheEditors) {
  ASSERT_TRUE(plugin_);
  const struct {
    const char* Prop;
    QByteArray Stored;
  } cases[] = {
      {"SingleChoice", S8("SECOND")},
      {"SingleChoice", S8("FIRST")},
      {"MultipleChoice", Int32(0)},
      {"MultipleChoice", Int32(2) + S8("RED") + S8("GREEN")},
      {"TextBoxes", Int32(2) + S8("NAME") + U8("n\u00e4me") + S8("NOTE") + U8("a note")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Prop);
    Open(c.Prop, c.Stored);
    const QByteArray stored = Store();
    EXPECT_EQ(stored, c.Stored);
    EXPECT_EQ(Batch(c.Prop, stored), Batch(c.Prop, c.Stored));
  }
}

TEST_F(PropertyEditorsTest, ChoiceEditorsShowTheSelectionAndStoreTheUsersChoice) {
  ASSERT_TRUE(plugin_);
  Open("SingleChoice");
  auto* first = editor_->findChild<QRadioButton*>("ppnFIRST");
  auto* second = editor_->findChild<QRadioButton*>("ppnSECOND");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(second->text(), "Second");
  EXPECT_TRUE(first->isChecked());
  EXPECT_EQ(second->geometry(), QRect(0, 30, editor_->width(), 30));
  EXPECT_EQ(Batch("SingleChoice", QByteArray()), S8("FIRST"));
  second->click();
  EXPECT_FALSE(first->isChecked());
  EXPECT_EQ(Store(), S8("SECOND"));

  // Init selects RED and BLUE; stored GREEN replaces them.
  Open("MultipleChoice", Int32(1) + S8("GREEN"));
  QStringList checked;
  for (QCheckBox* box : editor_->findChildren<QCheckBox*>())
    if (box->isChecked()) checked << box->objectName();
  EXPECT_EQ(checked, QStringList{"ppnGREEN"});
  editor_->findChild<QCheckBox*>("ppnBLUE")->click();
  EXPECT_EQ(Store(), Int32(2) + S8("GREEN") + S8("BLUE"));
  EXPECT_EQ(Batch("MultipleChoice", QByteArray()), Int32(2) + S8("RED") + S8("BLUE"));
}

TEST_F(PropertyEditorsTest, TextBoxEditorKeepsDefaultsOfBoxesNotStored) {
  ASSERT_TRUE(plugin_);
  Open("TextBoxes", Int32(1) + S8("NOTE") + U8("stored note"));
  auto* name = editor_->findChild<QLineEdit*>("ppnNAME");
  auto* note = editor_->findChild<QLineEdit*>("ppnNOTE");
  ASSERT_TRUE(name && note);
  EXPECT_EQ(name->text(), "example");
  EXPECT_EQ(note->text(), "stored note");
  QStringList captions;
  for (QLabel* label : editor_->findChildren<QLabel*>()) captions << label->text();
  EXPECT_EQ(captions, (QStringList{"Name:", "Note:"}));
  // The batch from the stored data passes what was stored, the defaults not.
  EXPECT_EQ(Batch("TextBoxes", stored_.Bytes()), Int32(1) + S8("NOTE") + U8("stored note"));
  QTest::keyClicks(name, "X");
  EXPECT_EQ(Store(), Int32(2) + S8("NAME") + U8("exampleX") + S8("NOTE") + U8("stored note"));
}

TEST_F(PropertyEditorsTest, InsertFilePathReplacesTheFocusedBoxsText) {
  ASSERT_TRUE(plugin_);
  Open("TextBoxes");
  auto* name = editor_->findChild<QLineEdit*>("ppnNAME");
  EXPECT_FALSE(editor_->Can_ServiceRequest_InsertFilePath());  // no box has the focus
  name->setFocus();
  EXPECT_TRUE(editor_->Can_ServiceRequest_InsertFilePath());
  EXPECT_TRUE(editor_->Can_ServiceRequest_OpenTextEditor());
  pickers_.Answers = {QString(), "/data/in/file.txt"};
  EXPECT_FALSE(editor_->ServiceRequest_InsertFilePath());  // cancelled
  EXPECT_EQ(name->text(), "example");
  EXPECT_TRUE(editor_->ServiceRequest_InsertFilePath());
  EXPECT_EQ(name->text(), "/data/in/file.txt");
  EXPECT_EQ(pickers_.Asked.size(), 2);
}

TEST_F(PropertyEditorsTest, TheTextEditorEditsTheFocusedBox) {
  ASSERT_TRUE(plugin_);
  Open("TextBoxes");
  auto* note = editor_->findChild<QLineEdit*>("ppnNOTE");
  {
    StrEditorAnswerer answer("never", true);
    EXPECT_FALSE(editor_->ServiceRequest_OpenTextEditor());  // no box has the focus
    EXPECT_TRUE(answer.Titles.isEmpty());
  }
  note->setFocus();
  {
    StrEditorAnswerer answer("kept", false);
    EXPECT_FALSE(editor_->ServiceRequest_OpenTextEditor());
    EXPECT_EQ(answer.Titles, QStringList{"Edit text box"});
  }
  EXPECT_TRUE(note->text().isEmpty());
  StrEditorAnswerer answer("a\tb", true);
  EXPECT_TRUE(editor_->ServiceRequest_OpenTextEditor());
  EXPECT_EQ(note->text(), "a\tb");
  EXPECT_EQ(Store(), Int32(2) + S8("NAME") + U8("example") + S8("NOTE") + U8("a\tb"));
}

TEST_F(PropertyEditorsTest, TextBoxVerificationAsksOnEachRefusal) {
  ASSERT_TRUE(plugin_);
  Open("TextBoxes");
  auto* name = editor_->findChild<QLineEdit*>("ppnNAME");
  auto* note = editor_->findChild<QLineEdit*>("ppnNOTE");
  note->setFocus();
  EXPECT_TRUE(editor_->QueryCloseFrame());
  EXPECT_TRUE(messages_.Messages.isEmpty());

  name->setText("  ");
  messages_.Answers = {mrOk};
  EXPECT_TRUE(editor_->QueryCloseFrame());
  messages_.Answers = {mrCancel};
  EXPECT_FALSE(editor_->QueryCloseFrame());
  EXPECT_EQ(messages_.Messages,
            QStringList(2, QStringLiteral("The name must not be empty.\r\n\r\nType a name.")));
  EXPECT_EQ(host_.window()->focusWidget(), name);
}

TEST_F(PropertyEditorsTest, EditorWithoutInitDataAsksNoPlugin) {
  std::unique_ptr<TFrameCommonPlugin> editor(GetPluginPropFrameClass(vptTextBoxes).Create());
  EXPECT_TRUE(editor->QueryCloseFrame());
  EXPECT_FALSE(editor->Can_ServiceRequest_InsertFilePath());
  TMemoryStream stored;
  editor->SavePerstStreamData_Memory(stored);
  EXPECT_EQ(stored.Bytes(), Int32(0));
}

}  // namespace
