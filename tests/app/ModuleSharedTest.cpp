// Tests of TModuleShared reading the command line: the project named with ":" and the switches.
// Each test makes its own core application.

#include <gtest/gtest.h>

#include "app/ModuleShared.h"
#include "framework/FrameworkTestEnv.h"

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

}  // namespace
