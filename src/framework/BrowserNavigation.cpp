// Navigation rules of the framework's browser windows.

#include "framework/BrowserNavigation.h"

#include <QStringList>
#include <QUrl>

#include "framework/GenericShared.h"

namespace {

// Returns at the first part found, so an empty list gives false. An empty part matches every text,
// because QString::contains of an empty string is true.
bool ContainsAny(const QString& AText, const QStringList& AParts) {
  for (const QString& part : AParts)
    if (AText.contains(part)) return true;
  return false;
}

}  // namespace

bool TipNavigateAllowed(const QString& AAddress) {
  return AAddress.isEmpty() || AAddress == QStringLiteral("about:blank");
}

bool UpdatesNavigateAllowed(const QString& AAddress, const QString& ARootUrlSlashed) {
  static const QStringList kInside{"google.",   "facebook.",    "twitter.",         "pinterest.",
                                   "linkedin.", "stumbleupon.", "javascript:false", "res://"};
  return ContainsAny(AAddress, kInside) ||
         AAddress.startsWith(ARootUrlSlashed + QStringLiteral("products/tarvex/history.php"));
}

bool HelpNavigateAllowed(const QString& AAddress, const QString& AAppPath) {
  static const QStringList kInside{"google.", "facebook.", "twitter.", "pinterest.",
                                   "javascript:false"};
  // Three spellings of the program folder are tried. The encoded one is built from the slashed
  // one, so "C:\My App" also matches "C:/My%20App".
  QString slashed = AAppPath;
  slashed.replace(u'\\', u'/');
  QString encoded = slashed;
  encoded.replace(u' ', QStringLiteral("%20"));
  // The emptiness test is needed: an empty AAppPath would match every address through ContainsAny
  // and let the help view open anything.
  return (!AAppPath.isEmpty() && ContainsAny(AAddress, {AAppPath, slashed, encoded})) ||
         ContainsAny(AAddress, kInside);
}

bool IsExternalWebAddress(const QString& AAddress) {
  // In strict mode an address with characters not allowed in a URL is invalid, so it is kept away
  // from the desktop's browser whatever its scheme.
  const QUrl url(AAddress, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https") ||
                           scheme == QStringLiteral("mailto"));
}

QString CheckForUpdatesIdentification() {
  return kqAppProductName + QStringLiteral("::") + kqAppVersionText +
         QStringLiteral("::CheckForUpdates::");
}
