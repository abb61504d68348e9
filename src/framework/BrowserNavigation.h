#pragma once

// Which addresses the tip, update-history and help windows open inside their own view, and which
// addresses may be handed to the desktop's browser. Plain functions, safe from any thread.

#include <QString>

// The tip view opens only empty pages: "about:blank" and the empty address.
bool TipNavigateAllowed(const QString& AAddress);
// The update view: social sites, "javascript:false", "res://" and the history page below
// ARootUrlSlashed. Case-sensitive.
bool UpdatesNavigateAllowed(const QString& AAddress, const QString& ARootUrlSlashed);
// The help view: addresses holding the program folder AAppPath (as it is, with "\" as "/", or
// also with spaces as "%20"), a few social sites and "javascript:false". Case-sensitive.
bool HelpNavigateAllowed(const QString& AAddress, const QString& AAppPath);
// Only http, https and mailto addresses go to the desktop's browser.
bool IsExternalWebAddress(const QString& AAddress);
// What the update check sends as its user agent: "Tarvex::3.2.3::CheckForUpdates::".
QString CheckForUpdatesIdentification();
