#pragma once

// TkqWebPageOptimizer, the engine that removes what a browser does not need from a web page
// held in a string. One object per page and thread; it keeps only its settings.

#include <QString>

#include "plugins/WebPageOptimizer/ServerSidePasses.h"

enum TkqWPOdetectLanMode : quint8 {
  wpodTryAutoDetect,
  wpodHtmlMixOnlyDo,
  wpodCssOnlyDo,
  wpodPhpDefault,
  wpodPerlDefault,
  wpodJspDefault,
  wpodAspVbDefault
};

// Removes HTML comments, control characters, repeated blanks and blanks between and inside
// tags, leaving protected blocks (scripts, preformatted text, XML declarations, server-side
// includes and code) as written; the modes that analyse server-side code also run the
// server-side passes over the code blocks. Besides HTML it knows CSS and Perl files.
class TkqWebPageOptimizer {
 public:
  TkqWPOdetectLanMode DetectLanMode() const { return FDetectLanMode; }
  // Also decides whether server-side blocks are analysed: in every mode but wpodHtmlMixOnlyDo
  // and wpodCssOnlyDo.
  void SetDetectLanMode(TkqWPOdetectLanMode AValue);
  // A line break goes in front of block tags ("<p", "<div", ...).
  bool Html_MakeNS4Comp() const { return FHtml_MakeNS4Comp; }
  void SetHtml_MakeNS4Comp(bool AValue) { FHtml_MakeNS4Comp = AValue; }
  // Long tag names become short ones.
  bool Html_UseShortTags() const { return FHtml_UseShortTags; }
  void SetHtml_UseShortTags(bool AValue) { FHtml_UseShortTags = AValue; }

  // Optimizes APageStr in place as the mode says. Raises EkqTagMatchError (start and end
  // marker) when a start marker has no end marker; APageStr is then left as it was.
  void Parse(QString& APageStr) const;

 private:
  // The HTML passes, then at top level the analysis of server-side blocks.
  void OptimizeHtmlMix(QString& AText) const;
  // AText with the content of every protected block replaced by ProcessProtectedBlock's.
  QString AnalyseProtectedBlocks(QStringView AText) const;
  // The content of a block between AMarkers as the mode and AAnalyse want it.
  void ProcessProtectedBlock(const TkqMarkerPair& AMarkers, QString& AContent, bool AAnalyse) const;
  // The server-side pass of ALanguage over ACode.
  void ScanCode(QString& ACode, TkqWPOcurrentLanguage ALanguage) const;
  TkqHtmlPassOptions HtmlOptions() const;

  TkqWPOdetectLanMode FDetectLanMode = wpodTryAutoDetect;
  bool FDocument_TryAnalyseServerSideScipting = true;
  bool FHtml_MakeNS4Comp = true;
  bool FHtml_UseShortTags = true;
};
