// The program's entry: module start-up and shut-down in dependency order, the signal handlers,
// the application module with its windows, the event loop and the exit status.

#include <QStringList>
#include <cstdio>

#include "app/ModuleShared.h"
#include "app/ProjectsList.h"
#include "batch/BatchLogSink.h"
#include "batch/PluginBatchDataConversion.h"
#include "batch/PluginInternal.h"
#include "batch/PluginList.h"
#include "foundation/InstanceLock.h"
#include "foundation/Logging.h"
#include "foundation/ProcessSignals.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringPrimitives.h"
#include "framework/DataModuleGenericStruct.h"
#include "localization/MessageDialogs.h"
#include "plugins/common/InternalPlugins.h"

#ifdef BRINDLE_WINDOWS
#include "app/windows/ModuleSharedWindows.h"
#include "framework/windows/Application.h"
#include "framework/windows/FrameworkWindows.h"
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

// Creates the module, runs the program and ends the module; the exit status. A run that ends
// with another status than 0 says why in one line on standard error.
int RunModule() {
  TModuleShared module;
#ifdef BRINDLE_WINDOWS
  TModuleSharedWindows windows(module);
  RegisterFrameworkWindows(windows);
#endif
  int status = 0;
  QString reason;
  try {
    module.ModuleCreate();
    status = module.AppRun();
  } catch (const Exception& E) {
    module.HandleErrorException(&module, E);
    status = 1;
    reason = QStringLiteral("the program failed to start: ") + E.Message();
  }
#ifdef BRINDLE_WINDOWS
  windows.CloseAllForms();
#endif
  module.ModuleDestroy();
  UkqSysLan_TransCore_Dialogs_Vcl_Finalize();
  if (status == 0) {
    status = module.AppExitCode();
    reason = module.AppExitReason();
  }
  if (status != 0)
    std::fprintf(stderr, "brindle: %s\n",
                 StrEscapeControlChars(LogTextCapped(reason)).toLocal8Bit().constData());
  return status;
}

}  // namespace

int main(int argc, char* argv[]) {
  AppPlatformPrepareForHide(ParamsOf(argc, argv));
  TkqProgramApplication application(argc, argv);
  InstallFatalSignalNotes();
  SetSignalNoteFrameMaker(FatalSignalNoteFrames);
  InstallStopSignals();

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
