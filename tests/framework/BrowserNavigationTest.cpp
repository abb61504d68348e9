// Tests of the navigation rules of the tip, update-history and help views, and of which
// addresses may reach the desktop's browser. Tables of addresses; no fixture.

#include <gtest/gtest.h>

#include "framework/BrowserNavigation.h"

namespace {

struct Case {
  const char* Address;
  bool Allowed;
};

TEST(BrowserNavigationTest, UpdateViewKeepsSocialSitesAndTheHistoryPage) {
  const QString root = QStringLiteral("https://www.kestrune.example/");
  // Besides the history page, with or without a query, some search and social sites,
  // javascript:false and a browser cancel page are allowed. Other pages of the same site, an
  // upper-case host and file addresses are refused. The root must start the address: inside a
  // query string it does not count.
  const Case cases[] = {
      {"https://www.kestrune.example/products/tarvex/history.php", true},
      {"https://www.kestrune.example/products/tarvex/history.php?v=3", true},
      {"https://www.google.com/search?q=x", true},
      {"https://twitter.com/kestrune", true},
      {"https://www.linkedin.com/in/k", true},
      {"https://stumbleupon.com/x", true},
      {"javascript:false", true},
      {"res://ieframe.dll/navcancl.htm", true},
      {"https://www.kestrune.example/products/tarvex/download.php", false},
      {"https://WWW.KESTRUNE.EXAMPLE/products/tarvex/history.php", false},  // case-sensitive
      {"https://www.Google.com/", false},
      {"https://example.org/?ref=www.kestrune.example/products/tarvex/history.php", false},
      {"file:///etc/passwd", false},
  };
  // The root is passed with its trailing slash.
  for (const Case& c : cases)
    EXPECT_EQ(UpdatesNavigateAllowed(QString::fromUtf8(c.Address), root), c.Allowed) << c.Address;
}

TEST(BrowserNavigationTest, HelpViewKeepsTheProgramFolderInEachSpelling) {
  const QString app = QStringLiteral("/opt/Tarvex 3/");
  // The folder contains a blank, and an address may spell it raw or as %20. Case counts in the
  // folder name, and other folders and web pages are refused.
  const Case cases[] = {
      {"file:///opt/Tarvex 3/help/index.html", true},
      {"file:///opt/Tarvex%203/help/filters.html#masks", true},
      {"https://pinterest.com/pin/1", true},
      {"javascript:false", true},
      {"file:///opt/tarvex 3/help/index.html", false},
      {"file:///opt/Other/help/index.html", false},
      {"https://www.kestrune.example/", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HelpNavigateAllowed(QString::fromUtf8(c.Address), app), c.Allowed) << c.Address;
  // A folder written with backslashes matches with slashes too.
  EXPECT_TRUE(HelpNavigateAllowed("file:///C:/Program Files/Tarvex/help/a.html",
                                  "C:\\Program Files\\Tarvex\\"));
  EXPECT_TRUE(HelpNavigateAllowed("file:///C:/Program%20Files/Tarvex/help/a.html",
                                  "C:\\Program Files\\Tarvex\\"));
  // An empty program folder allows no file address.
  EXPECT_FALSE(HelpNavigateAllowed("file:///anything", QString()));
}

TEST(BrowserNavigationTest, TipViewOpensOnlyEmptyPagesAndOutsideOnlyWebAddressesGo) {
  // The tip view accepts only blank pages, the empty address included; it refuses even the
  // vendor's site.
  EXPECT_TRUE(TipNavigateAllowed("about:blank"));
  EXPECT_TRUE(TipNavigateAllowed(""));
  EXPECT_FALSE(TipNavigateAllowed("https://www.kestrune.example/"));
  // Only http, https and mailto pass, with the scheme in any case. File and javascript addresses,
  // plain paths, option-like text, other schemes and empty text are refused.
  const Case cases[] = {
      {"https://www.kestrune.example/a?b=c", true},
      {"http://h.test/", true},
      {"mailto:support@kestrune.example", true},
      {"HTTPS://h.test/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"/usr/bin/xterm", false},
      {"--help", false},
      {"smb://server/share", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsExternalWebAddress(QString::fromUtf8(c.Address)), c.Allowed) << c.Address;
  // The identification is the program name, version and purpose, joined and ended by "::".
  EXPECT_EQ(CheckForUpdatesIdentification(), "Tarvex::3.2.3::CheckForUpdates::");
}

}  // namespace
