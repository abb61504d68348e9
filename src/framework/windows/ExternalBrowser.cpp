// Opening addresses in the desktop's browser after asking.

#include "framework/windows/ExternalBrowser.h"

#include <QDesktopServices>
#include <QUrl>

#include "framework/BrowserNavigation.h"
#include "localization/LanguageController.h"
#include "localization/MessageDialogs.h"

namespace {

// A function-local static, so the opener exists from the first call on, whatever the order of
// static setup. It starts empty, which means the desktop is used.
TkqExternalOpener& InstalledOpener() {
  static TkqExternalOpener opener;
  return opener;
}

}  // namespace

void SetExternalOpener(TkqExternalOpener AOpener) {
  InstalledOpener() = std::move(AOpener);
}

bool OpenExternalAddress(const QString& AAddress) {
  // An address that IsExternalWebAddress rejects is never handed to either opener.
  if (!IsExternalWebAddress(AAddress)) return false;
  const QUrl url(AAddress, QUrl::StrictMode);
  // An installed opener replaces the desktop entirely, and its answer becomes the result.
  return InstalledOpener() ? InstalledOpener()(url) : QDesktopServices::openUrl(url);
}

void AskAndOpenExternalAddress(TkqlgLanguageController& AController, const QString& AAddress) {
  const QString question = AController.Get_TransResStr(
      kqlgTransIDShared, QStringLiteral("__MixedText__Module"),
      QStringLiteral("OpenExternalBrowserWindow"),
      QStringLiteral("This will open an external browser window."), true);
  // Any answer but OK opens nothing. The result of OpenExternalAddress is dropped, so a rejected
  // or refused address simply has no effect.
  if (MessageDlgTranslated(question, mtConfirmation, mbOK | mbCancel, 0) == mrOk)
    OpenExternalAddress(AAddress);
}
