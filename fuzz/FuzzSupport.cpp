// The fuzz targets' shared parts: the input as text, the two test built-ins and the program-wide
// state, made on the first FuzzProgramState call. The temporary folder and the translation
// store are function statics that live until the process ends. Fuzz targets use one thread.

#include "FuzzSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include "app/FrontMainTexts.h"
#include "app/ProgramFolders.h"
#include "batch/PluginDiscovery.h"
#include "batch/PluginHostCallbacks.h"
#include "batch/PluginList.h"
#include "foundation/AppGlobals.h"
#include "foundation/PathMacros.h"
#include "foundation/StringPrimitives.h"
#include "localization/LanguageController.h"
#include "testutil/TestPlugin.h"

// FuzzText turns the raw bytes into a QString through Utf8OrAnsiToWideStr. TFuzzPlugin returns one
// of two static TPluginInfo records chosen by FLister, and only the lister declares five
// properties in PluginSetupInit. FuzzProgramState runs its set-up in the lambda that initialises
// the static ready, so later calls only return the language store, a static whose reference stays
// valid. Inside, the program and data folders come from the temporary folder first, because the
// modules, temp, logs and reuse folders and the two path macros are built from them. The plug-in
// list is initialised before both built-ins are registered under "ab" and "lister", and
// LoadPluginList runs after them.
QString FuzzText(const uint8_t* AData, size_t ASize) {
  return Utf8OrAnsiToWideStr(FuzzBytes(AData, ASize));
}

const TPluginInfo* TFuzzPlugin::PluginReturnInfo() {
  static const TPluginInfo ab = TestPluginInfo(u"ab", u"ab", cwcFiles, u"", u"");
  static const TPluginInfo lister =
      TestPluginInfo(u"lister", u"lister", cwcFiles | cwcFolders, u"", u"");
  return FLister ? &lister : &ab;
}

void TFuzzPlugin::PluginSetupInit() {
  if (!FLister) return;
  ExeMakePropName("Options", "Options", vtpChoiceMultiple, 0, "", "");
  ExeMakePropName("Edit", "Edit", vptTextBoxes, 0, "", "");
  ExeMakePropName("Choice", "Choice", vtpChoiceSingle, 0, "", "");
  ExeMakePropName("Grid", "Grid", vptGrid, 0, "", "");
  ExeMakePropName("Settings", "Settings", vptFile, 0, "", "");
}

namespace {

class TFuzzAb : public TFuzzPlugin {
 public:
  TFuzzAb() : TFuzzPlugin(false) {}
};

class TFuzzLister : public TFuzzPlugin {
 public:
  TFuzzLister() : TFuzzPlugin(true) {}
};

}  // namespace

TkqlgLanguageController& FuzzProgramState() {
  static QTemporaryDir dir;
  static TkqlgLanguageController language;
  static const bool ready = [] {
    UkqSysStrXPAL_Initialize();
    kqAppPath = dir.filePath(QStringLiteral("program")) + u'/';
    kqAppDirData = dir.filePath(QStringLiteral("data")) + u'/';
    kqAppDirModules = kqAppPath + QStringLiteral("modules/");
    kqAppDirTemp = kqAppDirData + QStringLiteral("temp/");
    kqAppDirLogs = kqAppDirData + QStringLiteral("logs/");
    kqAppDirReuse = kqAppDirData + QStringLiteral("reuse/");
    SetTextConst(kqAppTextConsts, QStringLiteral("?($AppDirData)?"), kqAppDirData);
    SetTextConst(kqAppTextConsts, QStringLiteral("?($AppPath)?"), kqAppPath);
    ProgramFoldersInit();
    LUkqSLC_pluginInternal_Initialize();
    PluginList_Initialize();
    SetPluginExeInfoHost(QStringLiteral("3.2.3"));
    InternalPluginTypes->AddOwn(PluginInternalClass<TFuzzAb>, QStringLiteral("ab"));
    InternalPluginTypes->AddOwn(PluginInternalClass<TFuzzLister>, QStringLiteral("lister"));
    LoadPluginList();
    SetNative_FrontMainTexts(language);
    return true;
  }();
  (void)ready;
  return language;
}
