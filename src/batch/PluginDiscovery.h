#pragma once

// Plug-in discovery: the built-ins, then the shared objects below the modules folder, into the
// plug-in list. Main thread, while no batch runs; the plug-in list owns the records it adds.

#include <QString>
#include <memory>

class TPluginStoredLibInfo;

// Builds the plug-in list: the built-ins of InternalPluginTypes in registry order, then the
// shared objects below kqAppDirModules + "External/", each set up and left out when that fails
// (the failure is in the program log), then inpAllPluginLibInited. Runs in the main thread while
// no batch runs, on empty lists, after SetPluginExeInfoHost.
void LoadPluginList();
// One record per registered built-in, its path name the modules folder + "Internal/" + its name
// + "/".
void AddInternalPlugins();
// Scans AFolder (ending with "/"), entries in name order: a folder holding an entry that matches
// "*.so" (without regard to case) is one plug-in, its first such entry; a folder without one is
// scanned in turn; a file directly in AFolder is a plug-in when its extension is exactly ".so".
// Symbolic links to folders are not entered.
void ScanExternalPluginDir(const QString& AFolder);
// Names ARecord, appends it to AllPluginLibs and sets it up; removes and frees it again when the
// set-up fails.
void AddPluginEntry(std::unique_ptr<TPluginStoredLibInfo> ARecord, const QString& AShownName,
                    const QString& APathName);
