// The windows module's entry: the application object with windows and the program's window half
// with the framework's windows. The program opens this library for a shown run (ProgramModules).

#include <QCoreApplication>

#include "app/ProgramModules.h"
#include "app/windows/ModuleSharedWindows.h"
#include "framework/windows/Application.h"
#include "framework/windows/FrameworkWindows.h"

namespace {

std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv) {
  return std::make_unique<TkqApplication>(argc, argv);
}

std::unique_ptr<TkqWindowLayer> InstallWindows(TModuleShared& AModule) {
  auto windows = std::make_unique<TModuleSharedWindows>(AModule);
  RegisterFrameworkWindows(*windows);
  return windows;
}

}  // namespace

extern "C" const TWindowsModule* BrindleWindowsModule() {
  static const TWindowsModule module{MakeApplication, InstallWindows};
  return &module;
}
