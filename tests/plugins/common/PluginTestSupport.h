#pragma once

// The built-ins' tests run them in real batches beside the engine's scripted plug-in.

#include "batch/EngineTestSupport.h"
#include "batch/PluginStoredLibInfoInternal.h"
#include "plugins/common/InternalPlugins.h"
#include "plugins/pictures/PicturesModule.h"

class BuiltinTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterInternalPlugins();
    UseLinkedPictureWork();
  }
  void TearDown() override {
    FinalizeInternalPlugins();
    EngineTest::TearDown();
  }

  // The record of the built-in AName, set up with its defaults, in the plug-in list.
  TPluginStoredLibInfo* Builtin(const QString& AName) {
    auto record = std::make_unique<TPluginStoredLibInfoInternal>();
    record->SetPluginShownName(AName);
    record->SetPluginPathName(kqAppDirModules + "Internal/" + AName + u'/');
    EXPECT_TRUE(record->SP_SetupInit()) << ProgramLogText().toStdString();
    record->SP_SetupPreEdit();
    AllPluginLibs->push_back(std::move(record));
    return AllPluginLibs->back().get();
  }

  // The batch-log entry of ExeHandleWorkPathErrorMsg for APath.
  static QString ReportedError(const TPluginStoredLibInfo* APlugin, const QString& APath,
                               const QString& AError) {
    return QStringLiteral(
               "  Plugin path: \"%1\".\r\n"
               "  Work path: \"%2\".\r\n"
               "  Reported following:\r\n"
               "    * Error message: \"%3\".")
        .arg(APlugin->PluginPathName(), APath, AError);
  }
};
