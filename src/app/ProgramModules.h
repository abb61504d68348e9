#pragma once

// The parts of the program in shared objects of its folder, opened only by the runs that need
// them: the windows (a shown run) and the picture work (a run's first picture), so that a hidden
// run maps no window or graphics library. The program exports its own routines to them. A module
// stays open to the end of the program; opening one twice gives the same one.

#include <QString>
#include <memory>

class QCoreApplication;
class TModuleShared;
class TkqWindowLayer;

// The windows module's table. Main thread only.
struct TWindowsModule {
  // The application object with windows.
  std::unique_ptr<QCoreApplication> (*MakeApplication)(int& argc, char** argv);
  // The window half of AModule, installed on it; it lives no longer than the module.
  std::unique_ptr<TkqWindowLayer> (*InstallWindows)(TModuleShared& AModule);
};

inline constexpr char kWindowsModuleEntry[] = "BrindleWindowsModule";
inline constexpr char kWindowsModuleFile[] = "brindle-windows.so";

// The address of the entry AEntry of the module APath (an absolute path), opened with every
// symbol bound at once, so that a module that does not fit the program fails here and not midway.
// Raises EkqOperationNotPossible "The program part "path" cannot be loaded: reason".
void* ProgramModuleEntry(const QString& APath, const char* AEntry);

// The table of the module APath: its entry AEntry takes nothing and returns the table.
template <class T>
const T& ProgramModule(const QString& APath, const char* AEntry) {
  return *reinterpret_cast<const T* (*)()>(ProgramModuleEntry(APath, AEntry))();
}
