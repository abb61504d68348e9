// The program's entry: module start-up and shut-down in dependency order, the signal handlers,
// the application module with its windows (opened from the windows module for a shown run only),
// the event loop and the exit status.

#include <QFileInfo>
#include <QStringList>
#include <memory>

#include "app/ModuleShared.h"
#include "app/ProgramModules.h"
#include "app/ProjectsList.h"
#include "batch/BatchLogSink.h"
#include "batch/PluginBatchDataConversion.h"
#include "batch/PluginInternal.h"
#include "batch/PluginList.h"
#include "foundation/AppGlobals.h"
#include "foundation/InstanceLock.h"
#include "foundation/ProcessSignals.h"
#include "foundation/StandardError.h"
#include "foundation/StringPrimitives.h"
#include "framework/CoreApplication.h"
#include "framework/DataModuleGenericStruct.h"
#include "framework/WindowLayer.h"
#include "localization/MessageDialogs.h"
#include "plugins/common/InternalPlugins.h"
#include "plugins/common/PictureWork.h"
#include "rtl/Exception.h"

namespace {

QStringList ParamsOf(int argc, char* argv[]) {
  QStringList params;
  for (int i = 1; i < argc; ++i) params.append(QString::fromLocal8Bit(argv[i]));
  return params;
}

// The program file as the kernel names it, read once before the application object exists;
// empty where /proc is not mounted (the module then asks the application object).
QString ExePathName() {
  return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

// The run's windows module; nullptr for a run without windows. Raises when the module cannot
// be opened.
const TWindowsModule* WindowsOfRun(const QStringList& AParams, const QString& AExe) {
#ifdef BRINDLE_WINDOWS
  if (AppRunNeedsWindows(AParams, AExe))
    return &ProgramModule<TWindowsModule>(QFileInfo(AExe).path() + u'/' + kWindowsModuleFile,
                                          kWindowsModuleEntry);
#else
  Q_UNUSED(AParams);
  Q_UNUSED(AExe);
#endif
  return nullptr;
}

std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char* argv[],
                                                  const TWindowsModule* AWindows) {
  if (AWindows) return AWindows->MakeApplication(argc, argv);
  return std::make_unique<TkqCoreApplication>(argc, argv);
}

// The picture work comes from the pictures module of the program folder.
void UsePicturesModule() {
  SetPictureWorkSource([]() -> const TPictureWork& {
    return ProgramModule<TPictureWork>(kqAppPath + kPicturesModuleFile, kPicturesModuleEntry);
  });
}

// Creates the module of the program file AExe (with the window half of AWindows), runs the program
// and ends the module; the exit status. A run that ends with another status than 0 says why.
int RunModule(const TWindowsModule* AWindows, const QString& AExe) {
  TModuleShared module(AExe);
  std::unique_ptr<TkqWindowLayer> windows;
  if (AWindows) windows = AWindows->InstallWindows(module);
  int status = 0;
  QString reason;
  try {
    module.ModuleCreate();
    status = module.AppRun();
  } catch (const Exception& E) {
    module.HandleErrorException(&module, E);
    status = 1;
    reason = QStringLiteral("the program failed to start: ") + ExceptionText(E);
  }
  if (windows) windows->CloseAllForms();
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
  const QString exe = ExePathName();
  const TWindowsModule* windows = nullptr;
  try {
    windows = WindowsOfRun(params, exe);
  } catch (const Exception& E) {
    WriteStandardErrorLine(QStringLiteral("the program failed to start: ") + ExceptionText(E));
    return 1;
  }
  AppPlatformPrepareForHide(params);
  const std::unique_ptr<QCoreApplication> application = MakeApplication(argc, argv, windows);
  InstallFatalSignalNotes();
  SetSignalNoteFrameMaker(FatalSignalNoteFrames);
  InstallStopSignals();

  UkqSysStrXPAL_Initialize();
  LUkqSLC_pluginInternal_Initialize();
  RegisterInternalPlugins();
  UsePicturesModule();
  PluginList_Initialize();

  const int status = RunModule(windows, exe);

  ProjectsList_Finalize();
  PluginList_Finalize();
  FinalizeInternalPlugins();
  LUkqSLC_pluginInternal_Finalize();
  UKkqWinAppInstallMutex_Finalize();
  UkqSysStrXPAL_Finalize();
  return status;
}
