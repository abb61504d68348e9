// The program's entry: module start-up and shut-down in dependency order, the application
// module with its windows, the event loop.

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

#ifdef BRINDLE_WINDOWS
#include "app/windows/FormFront.h"
#include "framework/windows/Application.h"
#include "framework/windows/DataModuleWindows.h"
using TkqProgramApplication = TkqApplication;
#else
#include <QCoreApplication>
using TkqProgramApplication = QCoreApplication;
#endif

namespace {

QStringList ParamsOf(int argc, char* argv[]) {
  QStringList params;
  for (int i = 1; i < argc; ++i) params.append(QString::fromLocal8Bit(argv[i]));
  return params;
}

// Creates the module, runs the program and ends the module; the exit status.
int RunModule() {
  TModuleShared module;
#ifdef BRINDLE_WINDOWS
  TkqDataModuleWindows windows(module);
  windows.SetFormFrontClass(FormClass<TFormFront>());
#endif
  int status = 0;
  try {
    module.ModuleCreate();
    status = module.AppRun();
  } catch (const Exception& E) {
    module.HandleErrorException(&module, E);
    status = 1;
  }
#ifdef BRINDLE_WINDOWS
  windows.CloseAllForms();
#endif
  module.ModuleDestroy();
  UkqSysLan_TransCore_Dialogs_Vcl_Finalize();
  return status != 0 ? status : module.AppExitCode();
}

}  // namespace

int main(int argc, char* argv[]) {
  AppPlatformPrepareForHide(ParamsOf(argc, argv));
  TkqProgramApplication application(argc, argv);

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
