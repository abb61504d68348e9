#pragma once

// The built-in plug-ins as a whole.

// Registers every built-in in InternalPluginTypes, in registry order: DeleteFiles, FtpUploader,
// ImageEffects, ListDirInHtml, ListPaths, NoOp, PathNameFixer, RunOther, SendEmail, TextReplacer,
// WebPageOptimizer, ZipCompress. Called once at start-up, after LUkqSLC_pluginInternal_Initialize.
void RegisterInternalPlugins();
// Releases what the built-ins' modules keep; before LUkqSLC_pluginInternal_Finalize.
void FinalizeInternalPlugins();
