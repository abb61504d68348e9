// The program's entry: module start-up and shut-down in dependency order, the signal handlers,
// the application module with its windows (none for a hidden run), the event loop and the exit
// status.

#include <QFileInfo>
#include <QStringList>
#include <memory>
#include <optional>

#include "app/ModuleShared.h"
#include "app/ProjectsList.h"
#include "batch/BatchLogSink.h"
#include "batch/PluginBatchDataConversion.h"
#include "batch/PluginInternal.h"
#include "batch/PluginList.h"
#include "foundation/InstanceLock.h"
#include "foundation/ProcessSignals.h"
#include "foundation/StandardError.h"
#include "foundation/StringPrimitives.h"
#include "framework/CoreApplication.h"
#include "framework/DataModuleGenericStruct.h"
#include "localization/MessageDialogs.h"
#include "plugins/common/InternalPlugins.h"

#ifdef BRINDLE_WINDOWS
#include "app/windows/ModuleSharedWindows.h"
#include "framework/windows/Application.h"
#include "framework/windows/FrameworkWindows.h"
#endif

namespace {

QStringList ParamsOf(int argc, char* argv[]) {
  QStringList params;
  for (int i = 1; i < argc; ++i) params.append(QString::fromLocal8Bit(argv[i]));
  return params;
}

// Whether this run starts the window system and builds its windows' classes.
bool RunHasWindows(const QStringList& AParams) {
#ifdef BRINDLE_WINDOWS
  // The application object does not exist yet to say where the program is.
  return AppRunNeedsWindows(AParams, QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
#else
  Q_UNUSED(AParams);
  return false;
#endif
}

std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char* argv[], bool AWindows) {
#ifdef BRINDLE_WINDOWS
  if (AWindows) return std::make_unique<TkqApplication>(argc, argv);
#else
  Q_UNUSED(AWindows);
#endif
  return std::make_unique<TkqCoreApplication>(argc, argv);
}

// Creates the module (with its window half when AWindows), runs the program and ends the
// module; the exit status. A run that ends with another status than 0 says why in one line on
// standard error.
int RunModule(bool AWindows) {
  TModuleShared module;
#ifdef BRINDLE_WINDOWS
  std::optional<TModuleSharedWindows> windows;
  if (AWindows) {
    windows.emplace(module);
    RegisterFrameworkWindows(*windows);
  }
#else
  Q_UNUSED(AWindows);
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
  if (windows) windows->CloseAllForms();
#endif
  module.ModuleDestroy();
  UkqSysLan_TransCore_Dialogs_Vcl_Finalize();
  if (status == 0) {
    status = module.AppExitCode();
    reason = module.AppExitReason();
  }
  if (status != 0) WriteStandardErrorLine(reason);
  return status;
}

}  // namespace

int main(int argc, char* argv[]) {
  const QStringList params = ParamsOf(argc, argv);
  const bool windows = RunHasWindows(params);
  AppPlatformPrepareForHide(params);
  const std::unique_ptr<QCoreApplication> application = MakeApplication(argc, argv, windows);
  InstallFatalSignalNotes();
  SetSignalNoteFrameMaker(FatalSignalNoteFrames);
  InstallStopSignals();

  UkqSysStrXPAL_Initialize();
  LUkqSLC_pluginInternal_Initialize();
  RegisterInternalPlugins();
  PluginList_Initialize();

  const int status = RunModule(windows);

  ProjectsList_Finalize();
  PluginList_Finalize();
  PluginBatchDataConversion_Finalize();
  FinalizeInternalPlugins();
  LUkqSLC_pluginInternal_Finalize();
  UKkqWinAppInstallMutex_Finalize();
  UkqSysStrXPAL_Finalize();
  return status;
}
