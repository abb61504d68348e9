#pragma once

// The folder picker every window asks through, so that tests can answer it. Main thread only.

#include <QString>
#include <functional>

class QWidget;

// Asks for a folder titled ATitle, starting in AStart; empty when cancelled.
using TkqFolderPicker =
    std::function<QString(QWidget* AParent, const QString& ATitle, const QString& AStart)>;

// The system's folder dialog, or the picker a test installed.
QString PickFolder(QWidget* AParent, const QString& ATitle, const QString& AStart);
// Installs APicker; an empty one returns to the system's dialog.
void SetFolderPicker(TkqFolderPicker APicker);
