#pragma once

// Handing addresses that a window keeps out of its own view to the desktop's browser: the user
// is asked first, and only http, https and mailto addresses are ever opened. Main thread only.

#include <QString>
#include <functional>

class QUrl;
class TkqlgLanguageController;

// Opens an address with the desktop; tests install one that records instead.
using TkqExternalOpener = std::function<bool(const QUrl& AUrl)>;
// Installs AOpener; an empty one returns to QDesktopServices::openUrl.
void SetExternalOpener(TkqExternalOpener AOpener);

// Opens AAddress with the desktop when it is an http, https or mailto address; False otherwise
// or when the desktop refused.
bool OpenExternalAddress(const QString& AAddress);
// Asks the "OpenExternalBrowserWindow" question (OK, Cancel) and on OK opens AAddress.
void AskAndOpenExternalAddress(TkqlgLanguageController& AController, const QString& AAddress);
