// The program's entry: module start-up and shut-down in dependency order, the application
// module, the event loop.

#include <QCoreApplication>
#include <QStringList>

#include "app/ModuleShared.h"
#include "app/ProjectsList.h"
#include "batch/PluginBatchDataConversion.h"
#include "batch/PluginInternal.h"
#include "batch/PluginList.h"
#include "foundation/InstanceLock.h"
#include "foundation/StringPrimitives.h"
#include "framework/DataModuleGenericStruct.h"
#include "localization/MessageDialogs.h"
#include "plugins/InternalPlugins.h"

namespace {

QStringList ParamsOf(int argc, char* argv[]) {
  QStringList params;
  for (int i = 1; i < argc; ++i) params.append(QString::fromLocal8Bit(argv[i]));
  return params;
}

// Creates the module, runs the program and ends the module; the exit status.
int RunModule() {
  TModuleShared module;
  int status = 0;
  try {
    module.ModuleCreate();
    status = module.AppRun();
  } catch (const Exception& E) {
    module.HandleErrorException(&module, E);
    status = 1;
  }
  module.ModuleDestroy();
  UkqSysLan_TransCore_Dialogs_Vcl_Finalize();
  return status != 0 ? status : module.AppExitCode();
}

}  // namespace

int main(int argc, char* argv[]) {
  AppPlatformPrepareForHide(ParamsOf(argc, argv));
  QCoreApplication application(argc, argv);

  UkqSysStrXPAL_Initialize();
  LUkqSLC_pluginInternal_Initialize();
  RegisterInternalPlugins();
  PluginList_Initialize();

  const int status = RunModule();

  ProjectsList_Finalize();
  PluginList_Finalize();
  PluginBatchDataConversion_Finalize();
  FinalizeInternalPlugins();
  LUkqSLC_pluginInternal_Finalize();
  UKkqWinAppInstallMutex_Finalize();
  UkqSysStrXPAL_Finalize();
  return status;
}
