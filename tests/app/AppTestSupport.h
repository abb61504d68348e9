/*
 * Builds a fixture in which program-wide state lives inside a fresh temporary folder. SetUp points
 * the folder globals and text constants there, routes the program log to a member, then
 * initialises the built-in plug-in registry and plug-in list, registers both test plug-in classes
 * and loads the list, requiring both to be found. TearDown finalises the list before the registry
 * and detaches the log. The test plug-ins build their info through one shared helper.
 */
#pragma once

// What the program's tests share: the program-wide state in a temporary data and program
// folder, two discovered built-in test plug-ins, a translation store with the program's texts,
// and the program log kept in memory (message boxes are answered and written there).

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>

#include "app/FrontMainTexts.h"
#include "app/ProgramFolders.h"
#include "batch/PluginDiscovery.h"
#include "batch/PluginHostCallbacks.h"
#include "batch/PluginInternal.h"
#include "batch/PluginList.h"
#include "foundation/AppGlobals.h"
#include "foundation/Logging.h"
#include "foundation/PathMacros.h"
#include "localization/LanguageController.h"
#include "testutil/Files.h"
#include "testutil/QtPrint.h"
#include "testutil/StreamBytes.h"
#include "testutil/TestPlugin.h"

// ---- Test plug-ins --------------------------------------------------------------------------

// StrID "ab": files only, no property.
class TPluginInternal_TestAb : public TPluginInternal {
 public:
  const TPluginInfo* PluginReturnInfo() override {
    // A function-local static is built once, and the returned pointer stays valid after the call.
    static const TPluginInfo info = Info(u"ab", u"TestAb", cwcFiles, u".tst");
    return &info;
  }

  static TPluginInfo Info(const char16_t* AStrID, const char16_t* AName, quint32 ACategory,
                          const char16_t* ASuggestedExts) {
    // The last argument is left empty for every plug-in built through this helper.
    return TestPluginInfo(AStrID, AName, ACategory, ASuggestedExts, u"");
  }
};

// StrID "test_Lister": files and folders, two properties.
class TPluginInternal_TestLister : public TPluginInternal {
 public:
  const TPluginInfo* PluginReturnInfo() override {
    // cwcFiles | cwcFolders combines both categories as bit flags.
    static const TPluginInfo info =
        TPluginInternal_TestAb::Info(u"test_Lister", u"TestLister", cwcFiles | cwcFolders, u"");
    return &info;
  }
  // Each ExeMakePropName call declares one property during the init phase, giving this plug-in its
  // two properties.
  void PluginSetupInit() override {
    ExeMakePropName("Options", "Options", vtpChoiceMultiple, 0, "", "");
    ExeMakePropName("Edit", "Edit", vptTextBoxes, 0, "", "");
  }
};

// ---- The program-wide state -----------------------------------------------------------------

class AppTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    // Each folder path ends in '/', so appending works directly, e.g. kqAppPath + "modules/" gives
    // "<tmp>/program/modules/".
    kqAppPath = Dir.filePath("program") + u'/';
    kqAppDirData = Dir.filePath("data") + u'/';
    kqAppDirModules = kqAppPath + QStringLiteral("modules/");
    kqAppDirTemp = kqAppDirData + QStringLiteral("temp/");
    kqAppDirLogs = kqAppDirData + QStringLiteral("logs/");
    kqAppDirReuse = kqAppDirData + QStringLiteral("reuse/");
    // The constants are a global that an earlier test may have filled, so they are cleared first.
    kqAppTextConsts.clear();
    SetTextConst(kqAppTextConsts, QStringLiteral("?($AppDirData)?"), kqAppDirData);
    SetTextConst(kqAppTextConsts, QStringLiteral("?($AppPath)?"), kqAppPath);
    ProgramFoldersInit();
    // TearDown sets this back to nullptr before the ProgramLog member is destroyed.
    kqLoggingProgram = &ProgramLog;

    LUkqSLC_pluginInternal_Initialize();
    PluginList_Initialize();
    SetPluginExeInfoHost(QStringLiteral("3.2.3"));
    // Both classes are registered before LoadPluginList, so discovery can find them.
    InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_TestAb>,
                                QStringLiteral("TestAb"));
    InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_TestLister>,
                                QStringLiteral("TestLister"));
    LoadPluginList();
    // On failure the log text is printed, showing why a plug-in was not loaded.
    ASSERT_EQ(AllPluginLibs->size(), 2u) << ProgramLogText().toStdString();

    SetNative_FrontMainTexts(Language);
  }

  void TearDown() override {
    PluginList_Finalize();
    LUkqSLC_pluginInternal_Finalize();
    kqLoggingProgram = nullptr;
    kqAppTextConsts.clear();
  }

  QString ProgramLogText() { return ProgramLog.LogStrings().Text(); }
  // For example, DataPath("logs/x") gives "<tmp>/data/logs/x", since kqAppDirData ends in '/'.
  QString DataPath(const QString& ARelPath) const { return kqAppDirData + ARelPath; }

  QTemporaryDir Dir;
  TkqLogging ProgramLog;
  TkqlgLanguageController Language;
};
