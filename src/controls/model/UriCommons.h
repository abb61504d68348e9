#pragma once

// TkqUriCommons: the class-method collection of the URI data model: its number texts and the
// click distances of a site's addresses. No state; one thread at a time per address graph.

#include <QString>

class TkqUriInfo;

class TkqUriCommons {
 public:
  // AValue with up to six decimals ("0.######"): no trailing zeros, "." before the decimals and
  // no thousands grouping.
  static QString UriInfoFloatToStr_Double(double AValue);
  static QString UriInfoFloatToStr_Single(float AValue);
  // The number in AText (with "." before decimals), or ADefault.
  static double UriInfoStrToFloatDef_Double(const QString& AText, double ADefault);
  static float UriInfoStrToFloatDef_Single(const QString& AText, float ADefault);
  // Sets ARoot's click count to 0 and walks its links: the targets of internal and external
  // links get the count + 1, the resources it uses the same count; each address keeps the
  // smallest count that reached it (at most 255) and is walked on only when that got smaller.
  static void Generate_ClickNavStats_UriInfo_Root(TkqUriInfo& ARoot);
};
