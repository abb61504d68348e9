#pragma once

// The built-in plug-ins as a whole.

// Registers every built-in in InternalPluginTypes, in registry order (the order of the table in
// InternalPlugins.cpp: DeleteFiles, FtpUploader, ..., ZipCompress). Called once at start-up,
// after LUkqSLC_pluginInternal_Initialize.
void RegisterInternalPlugins();
// Releases what the built-ins' modules keep, in the same order; before
// LUkqSLC_pluginInternal_Finalize.
void FinalizeInternalPlugins();
