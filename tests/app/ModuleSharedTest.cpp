// Tests of TModuleShared reading the command line (the project named with ":" and the switches)
// and starting without windows. Each test makes its own core application.

#include <gtest/gtest.h>

#include "app/ModuleShared.h"
#include "framework/FrameworkTestEnv.h"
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
