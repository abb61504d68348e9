// Tests of TModuleShared reading the command line (the project named with ":" and the switches)
// and starting up as the program does, with and without windows. Each test makes its own core
// application.

#include <gtest/gtest.h>

#include "app/ModuleShared.h"
#include "app/ProjectsList.h"
#include "batch/BatchEngine.h"
#include "batch/PluginHostCallbacks.h"
#include "batch/PluginInternal.h"
#include "batch/PluginList.h"
#include "framework/FrameworkTestEnv.h"
#include "framework/WindowLayer.h"
#include "localization/MessageDialogs.h"

namespace {

TEST(SharedModule, TheLastColonParameterNamingAFileWins) {
  QTemporaryDir dir;
  const QString a = dir.filePath("a.tvx"), b = dir.filePath("b b.tvx");
  WriteBytes(a, "");
  WriteBytes(b, "");
  TestApp app({":" + a, "  :" + b + "  ", ":" + dir.filePath("missing.tvx"), "a.tvx", "-HIDE"});
  TModuleShared module;
  module.AppParams_Read();
  EXPECT_EQ(module.AppParam_BeginProjectPath(), b);
  EXPECT_TRUE(module.AppParam_HideAppGUI());
  EXPECT_FALSE(module.AppParam_ExitAppWhenDone());
}

TEST(SharedModule, NoColonParameterNoProject) {
  TestApp app({"-exit", "project.tvx"});
  TModuleShared module;
  module.AppParams_Read();
  EXPECT_TRUE(module.AppParam_BeginProjectPath().isEmpty());
  EXPECT_TRUE(module.AppParam_ExitAppWhenDone());
}

// The batch's threads stay below the windows only when there are windows.
TEST(SharedModule, AHiddenRunsEngineRunsAtTheCallersPriority) {
  for (const bool hide : {false, true}) {
    TestApp app(hide ? QStringList{"-hide"} : QStringList{});
    TModuleShared module;
    module.AppParams_Read();
    const TBatchEngine& engine = module.CreateBatchEngine(TBatchSettings());
    EXPECT_EQ(engine.Priority(), hide ? tpNormal : tpLower) << "hide " << hide;
  }
}

TEST(SharedModule, StartUpFillsTheAboutDataWithTheHostInformation) {
  TempHome home;
  ProgramFolder program;
  TestApp app({"-hide"});
  PluginExeInfo = {};  // as at the program's start
  LUkqSLC_pluginInternal_Initialize();
  PluginList_Initialize();
  {
    TModuleShared module(program.ExePathName());
    module.ModuleCreate();
    EXPECT_EQ(module.AppRun(), 0);
    module.ModuleDestroy();
    EXPECT_EQ(module.AboutDataLines().ToQStringList(),
              QStringList{"Plugin interface version,1.0.4T"});
  }
  UkqSysLan_TransCore_Dialogs_Vcl_Finalize();
  ProjectsList_Finalize();
  PluginList_Finalize();
  LUkqSLC_pluginInternal_Finalize();
}

// Windows that record what the module asks of them.
class TRecordingWindows : public TkqWindowLayer {
 public:
  void LanguageCulture_SetNativeOnce_GUI() override {}
  void LanguageCulture_LoadCurrent_GUI() override {}
  void CreateFormFront_BeforeAppRun() override { Calls << QStringLiteral("Front"); }
  void AfterAppRun_FrontForm() override {}
  bool FormFrontIsFrontBase() const override { return true; }
  void CreateFormCheckUpdates_BeforeAppRun() override { Calls << QStringLiteral("CheckUpdates"); }
  void CreateFormTipOfDay_BeforeAppRun() override { Calls << QStringLiteral("TipOfDay"); }
  void CloseAllForms() override {}
  QStringList Calls;
};

// An unattended run that ends after start-up ("-exit") still opens the tip of the day and the
// update history when they are due; a hidden one makes neither (nor reads the tips).
TEST(SharedModule, AHiddenRunMakesNoTipOrUpdateWindow) {
  for (const bool hide : {false, true}) {
    TempHome home;
    ProgramFolder program;
    ProgramFolder::WriteFileMakingFolders(
        home.DocumentsRoot() + "config/options.ini",
        "[ProgramOptions.Miscellaneous]\r\nCheckUpdatesInterval=0\r\n");
    TestApp app({hide ? "-hide" : "-exit"});
    LUkqSLC_pluginInternal_Initialize();
    PluginList_Initialize();
    {
      TRecordingWindows windows;
      TModuleShared module(program.ExePathName());
      module.SetWindowLayer(&windows);
      module.ModuleCreate();
      EXPECT_EQ(module.AppRun(), 0);
      module.ModuleDestroy();
      const QStringList expected =
          hide ? QStringList{"Front"} : QStringList{"Front", "CheckUpdates", "TipOfDay"};
      EXPECT_EQ(windows.Calls, expected) << "hide " << hide;
    }
    UkqSysLan_TransCore_Dialogs_Vcl_Finalize();
    ProjectsList_Finalize();
    PluginList_Finalize();
    LUkqSLC_pluginInternal_Finalize();
  }
}

TEST(SharedModule, WithoutWindowsOnlyAnUnattendedRunStarts) {
  TempHome home;
  ProgramFolder program;
  TestApp app;
  TModuleShared module(program.ExePathName());
  module.ModuleCreate();
  EXPECT_TRUE(module.AppTerminated());
  EXPECT_EQ(module.AppExitCode(), TModuleShared::kqExitNoWindow);
  EXPECT_EQ(module.AppRun(), 0);
  module.ModuleDestroy();
  UkqSysLan_TransCore_Dialogs_Vcl_Finalize();
}

}  // namespace
