#pragma once

// Installs the framework's own windows (about box, tip of the day, update history, help) as the
// classes the window half opens. Main thread only.

class TkqDataModuleWindows;

void RegisterFrameworkWindows(TkqDataModuleWindows& AWindows);
