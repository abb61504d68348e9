#pragma once

// What the host's tests share: the program-wide state set up in a temporary program folder, a
// built-in test plug-in that records the values the host pushes into it, and encoders of the
// property stream elements written from their definitions (not with the program's stream code).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>
#include <memory>

#include "batch/BatchLogSink.h"
#include "batch/PluginBatchDataConversion.h"
#include "batch/PluginHostCallbacks.h"
#include "batch/PluginInternal.h"
#include "batch/PluginList.h"
#include "batch/PluginProperties.h"
#include "batch/PluginStoredLibInfo.h"
#include "batch/PluginStoredLibInfoInternal.h"
#include "foundation/AppGlobals.h"
#include "foundation/Logging.h"
#include "testutil/Files.h"
#include "testutil/QtPrint.h"
#include "testutil/StreamBytes.h"
#include "testutil/TestPlugin.h"

// ---- Stream elements ------------------------------------------------------------------------

inline QByteArray Bytes(TMemoryStream& AStream) {
  return AStream.Bytes();
}

// ---- The built-in test plug-in --------------------------------------------------------------

// What the built-in test plug-in was told, one line per setter call.
inline QStringList& TestBuiltinCalls() {
  static QStringList calls;
  return calls;
}

// Declares one property of each kind and writes defaults that exercise every conversion rule.
class TPluginInternal_TestBuiltin : public TPluginInternal {
 public:
  static constexpr const char16_t* Name = u"TestBuiltin";

  const TPluginInfo* PluginReturnInfo() override {
    static const TPluginInfo info =
        TestPluginInfo(u"test_TestBuiltin", Name, cwcFiles, u"", u"Records what the host pushes.");
    return &info;
  }

  void PluginSetupInit() override {
    ExeMakePropName("Single", "Single", vtpChoiceSingle, 0, "", "");
    ExeMakePropName("Multiple", "Multiple", vtpChoiceMultiple, 0, "", "");
    ExeMakePropName("Boxes", "Boxes", vptTextBoxes, rdsOpenTextEditor, "", "");
    ExeMakePropName("Table", "Table", vptGrid, 0, "", "");
    ExeSetPropMetasGrid("Table", pgirlAllRowCellsEmptyWhenTrimmed);
    ExeMakePropName("Settings", "Settings", vptFile, rdsInsertFilePath, "", "");
    ExeMakePropName("Extra", "Extra", vptCustom, 0, "", "");
  }

  void PluginSetupPreEdit() override {
    ExeSetPropChoiceValueCount("Single", 3);
    ExeAddPropChoiceValue("Single", "A", "Alpha", 0);
    ExeAddPropChoiceValue("Single", "B", "Beta", 1);
    ExeAddPropChoiceValue("Single", "C", "Gamma", 1);

    ExeSetPropChoiceValueCount("Multiple", 3);
    ExeAddPropChoiceValue("Multiple", "X", "Ex", 1);
    ExeAddPropChoiceValue("Multiple", "Y", "Why", 0);
    ExeAddPropChoiceValue("Multiple", "Z", "Zed", 2);

    ExeSetPropTextBoxValueCount("Boxes", 2);
    ExeSetPropTextBoxValue("Boxes", "NAME", "Name", QStringLiteral("Zoë"));
    ExeSetPropTextBoxValue("Boxes", "NOTE", "Note", "");

    ExeSetPropGridColumnCount("Table", 2);
    ExeAddPropGridColumn("Table", "MODE", "Mode", "80+", gcfPickListFromDefault);
    ExeAddPropGridColumn("Table", "TEXT", "Text", "", 0);
    ExeSetPropDefaultGridValueCount("Table", 6);
    ExeAddPropDefaultGridValue("Table", 0, 0, ",auto,auto,passive");
    ExeAddPropDefaultGridValue("Table", 1, 0, " a ");
    ExeAddPropDefaultGridValue("Table", 0, 1, " ");
    ExeAddPropDefaultGridValue("Table", 1, 1, "  ");
    ExeAddPropDefaultGridValue("Table", 0, 2, "x");
    ExeAddPropDefaultGridValue("Table", 1, 2, "y");

    ExeSetPropDefaultFileValue("Settings", "dao.ini", pffIni);
  }

  void PluginSetPropChoiceValueCount(const QString& PropName, int PropValueCount) override {
    Record(QStringLiteral("ChoiceCount %1 %2").arg(PropName).arg(PropValueCount));
  }
  void PluginSetPropChoiceValue(const QString& PropName, const QString& ChoiceID) override {
    Record(QStringLiteral("Choice %1 [%2]").arg(PropName, ChoiceID));
  }
  void PluginSetPropTextBoxValue(const QString& PropName, const QString& TextBoxID,
                                 const QString& PropValue) override {
    Record(QStringLiteral("TextBox %1 %2 [%3]").arg(PropName, TextBoxID, PropValue));
  }
  void PluginSetPropGridValueCount(const QString& PropName, int ValueCount) override {
    Record(QStringLiteral("GridCount %1 %2").arg(PropName).arg(ValueCount));
  }
  void PluginSetPropGridValue(const QString& PropName, const QString& ColID, int RowIdx,
                              const QString& FieldValue) override {
    Record(QStringLiteral("Grid %1 %2 %3 [%4]").arg(PropName, ColID).arg(RowIdx).arg(FieldValue));
  }
  void PluginSetPropFileValue(const QString& PropName, const QString& FullFilePathName) override {
    Record(QStringLiteral("File %1 %2 [%3]")
               .arg(PropName, QFileInfo(FullFilePathName).fileName(),
                    QString::fromUtf8(ReadBytes(FullFilePathName))));
  }

 private:
  static void Record(const QString& ACall) { TestBuiltinCalls() << ACall; }
};

// The default file of the test plug-in's file property: UTF-8 with a signature, which the host
// drops.
inline const QString TestBuiltinDefaultFile = QStringLiteral("[General]\r\nGreeting=Grüß\r\n");

// ---- The program-wide state -----------------------------------------------------------------

// A temporary program folder with "modules/" and "temp/", the registry and the plug-in list,
// the host information, a program log kept in memory and a batch log that records its entries.
class HostTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    kqAppDirModules = Dir.filePath("modules") + u'/';
    kqAppDirTemp = Dir.filePath("temp") + u'/';
    ASSERT_TRUE(QDir().mkpath(kqAppDirModules + "External"));
    ASSERT_TRUE(QDir().mkpath(kqAppDirModules + "Internal/TestBuiltin"));
    ASSERT_TRUE(QDir().mkpath(kqAppDirTemp));
    WriteBytes(kqAppDirModules + "Internal/TestBuiltin/dao.ini",
               "\xEF\xBB\xBF" + TestBuiltinDefaultFile.toUtf8());
    LUkqSLC_pluginInternal_Initialize();
    PluginList_Initialize();
    SetPluginExeInfoHost(QStringLiteral("3.2.3"));
    kqLoggingProgram = &ProgramLog;
    SetBatchLogWriter([this](const QString& AEntry) { BatchLog << AEntry; });
    TestBuiltinCalls().clear();
  }

  void TearDown() override {
    SetBatchLogWriter(nullptr);
    kqLoggingProgram = nullptr;
    PluginList_Finalize();
    LUkqSLC_pluginInternal_Finalize();
    SetExeBatchHandlersAssigned(false);
    kqAppDirModules.clear();
    kqAppDirTemp.clear();
  }

  void RegisterTestBuiltin() {
    InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_TestBuiltin>,
                                QString::fromUtf16(TPluginInternal_TestBuiltin::Name));
  }

  // A record of the test plug-in in the list, set up and with its defaults written.
  TPluginStoredLibInfo& LoadTestBuiltin() {
    RegisterTestBuiltin();
    auto record = std::make_unique<TPluginStoredLibInfoInternal>();
    record->SetPluginShownName(QStringLiteral("TestBuiltin"));
    record->SetPluginPathName(kqAppDirModules + "Internal/TestBuiltin/");
    EXPECT_TRUE(record->SP_SetupInit()) << ProgramLogText().toStdString();
    record->SP_SetupPreEdit();
    AllPluginLibs->push_back(std::move(record));
    return *AllPluginLibs->back();
  }

  QString ProgramLogText() { return ProgramLog.LogStrings().Text(); }
  QStringList ProgramLogLines() { return ProgramLog.LogStrings().ToQStringList(); }

  QTemporaryDir Dir;
  TkqLogging ProgramLog;
  QStringList BatchLog;
};
