#pragma once

// What the program's window tests share: the program started as its entry starts it, in the
// build's program folder with a temporary home, with message boxes answered by the test and the
// file pickers answered by the test. Use on the test's thread only; the fixture owns the module,
// its window half, the answerers and the folders.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QList>
#include <QTest>

#include "app/ModuleShared.h"
#include "app/ProjectsList.h"
#include "app/windows/FormFront.h"
#include "app/windows/ModuleSharedWindows.h"
#include "batch/PluginBatchDataConversion.h"
#include "batch/PluginInternal.h"
#include "batch/PluginList.h"
#include "foundation/StringPrimitives.h"
#include "framework/FrameworkTestEnv.h"
#include "localization/MessageDialogs.h"
#include "plugins/InternalPlugins.h"
#include "testutil/AnsweringPickers.h"

// Answers each message box with the next queued result (the default button when none is
// queued) and keeps the texts asked.
class AnsweringPresenter : public TkqlgMessagePresenter {
 public:
  AnsweringPresenter() { MessageDlgPresenter_Register(this); }
  ~AnsweringPresenter() override { MessageDlgPresenter_Register(nullptr); }

  void Answer(int AModalResult) { answers_.append(AModalResult); }
  const QStringList& Messages() const { return messages_; }

  int ShowMessageForm(const TkqlgMessageForm& AForm) override {
    messages_.append(AForm.Msg);
    return answers_.isEmpty() ? AForm.DefaultResult() : answers_.takeFirst();
  }

 private:
  QList<int> answers_;
  QStringList messages_;
};

class FrontTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    UkqSysStrXPAL_Initialize();
    LUkqSLC_pluginInternal_Initialize();
    RegisterInternalPlugins();
    PluginList_Initialize();
  }
  static void TearDownTestSuite() {
    ProjectsList_Finalize();
    PluginList_Finalize();
    PluginBatchDataConversion_Finalize();
    FinalizeInternalPlugins();
    LUkqSLC_pluginInternal_Finalize();
    UkqSysStrXPAL_Finalize();
  }

  // AOptions: the text of options.ini before the start.
  explicit FrontTest(const QByteArray& AOptions = QByteArray()) {
    if (!AOptions.isEmpty())
      ProgramFolder::WriteFileMakingFolders(home_.DocumentsRoot() + "config/options.ini", AOptions);
    module_.ModuleCreate();
  }
  ~FrontTest() override {
    windows_.CloseAllForms();
    module_.ModuleDestroy();
    UkqSysLan_TransCore_Dialogs_Vcl_Finalize();
  }

  TFormFront& Front() const { return *qobject_cast<TFormFront*>(windows_.FormFront()); }
  QAction* Action(const char* AName) const {
    return Front().findChild<QAction*>(QString::fromLatin1(AName));
  }
  // The main window shown and active, as a user sees it.
  void ShowActive() const {
    Front().show();
    QApplication::setActiveWindow(&Front());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Front()));
  }

  TempHome home_;
  AnsweringPresenter presenter_;
  AnsweringPickers pickers_;
  TModuleShared module_{QStringLiteral(BRINDLE_PROGRAM_DIR "/brindle")};
  TModuleSharedWindows windows_{module_};
};
