// TkqWebPageOptimizer: the modes, the order of the passes and what each mode does with the
// content of protected blocks.

#include "plugins/WebPageOptimizer/WebPageOptimizerEngine.h"

#include <algorithm>
#include <vector>

namespace {

// Blocks whose content stays as written in every mode.
constexpr std::array<QStringView, 5> kKeptBlockStarts{u"<script", u"<?xml", u"<pre", u"<!--#",
                                                      u"<%--"};

// The whole text of a CSS or Perl file, taken as a block without markers.
constexpr TkqMarkerPair kNoMarkers{u"", u""};

}  // namespace

// The analysis flag is derived only here. wpodHtmlMixOnlyDo and wpodCssOnlyDo clear it, and every
// other mode sets it. Until this is called, the mode is wpodTryAutoDetect and the flag is true.
void TkqWebPageOptimizer::SetDetectLanMode(TkqWPOdetectLanMode AValue) {
  FDetectLanMode = AValue;
  FDocument_TryAnalyseServerSideScipting = AValue != wpodHtmlMixOnlyDo && AValue != wpodCssOnlyDo;
}

// Works on a copy and assigns it back only at the end, so a raised EkqTagMatchError leaves the
// caller's string as it was. CSS and Perl modes treat the whole text as one block with empty
// markers, and only CSS then gets the CSS tidy-up.
void TkqWebPageOptimizer::Parse(QString& APageStr) const {
  QString text = APageStr;
  switch (FDetectLanMode) {
    case wpodCssOnlyDo:
      ProcessProtectedBlock(kNoMarkers, text, FDocument_TryAnalyseServerSideScipting);
      OptimizeCss(text);
      break;
    case wpodPerlDefault:
      ProcessProtectedBlock(kNoMarkers, text, FDocument_TryAnalyseServerSideScipting);
      break;
    default:
      OptimizeHtmlMix(text);
  }
  APageStr = text;
}

void TkqWebPageOptimizer::OptimizeHtmlMix(QString& AText) const {
  RunHtmlPasses(AText, HtmlOptions());
  // Runs after the HTML passes, so blocks are located in the already optimized text, whose block
  // contents those passes left as written.
  if (FDocument_TryAnalyseServerSideScipting) AText = AnalyseProtectedBlocks(AText);
}

// Walks unit by unit and jumps over each block found. Edits therefore come out in text order and
// never overlap, as TextEdited needs.
QString TkqWebPageOptimizer::AnalyseProtectedBlocks(QStringView AText) const {
  std::vector<TkqTextEdit> edits;
  qsizetype at = 0;
  while (at < AText.size()) {
    const std::optional<TkqProtectedBlock> block = ProtectedBlockAt(AText, at);
    if (!block) {
      ++at;
      continue;
    }
    const qsizetype length = block->ContentEnd - block->ContentBegin;
    QString content = AText.sliced(block->ContentBegin, length).toString();
    ProcessProtectedBlock(*block->Markers, content, true);
    // Only blocks whose content changed become edits.
    if (content != AText.sliced(block->ContentBegin, length))
      edits.push_back({block->ContentBegin, length, content});
    at = block->End;
  }
  return TextEdited(AText, edits);
}

void TkqWebPageOptimizer::ProcessProtectedBlock(const TkqMarkerPair& AMarkers, QString& AContent,
                                                bool AAnalyse) const {
  // wpodHtmlMixOnlyDo leaves every block alone. Blocks with a kept start stay as written in any
  // mode.
  if (FDetectLanMode == wpodHtmlMixOnlyDo ||
      std::find(kKeptBlockStarts.begin(), kKeptBlockStarts.end(), AMarkers.Start) !=
          kKeptBlockStarts.end())
    return;
  if (FDetectLanMode == wpodCssOnlyDo) return ScanCode(AContent, wpoclCss);
  // From here on, only an analysing caller gets a scan. Fixed-language modes scan every such block
  // in their language, whatever its markers.
  if (!AAnalyse) return;
  switch (FDetectLanMode) {
    case wpodPhpDefault:
      return ScanCode(AContent, wpoclPhp);
    case wpodPerlDefault:
      return ScanCode(AContent, wpoclPerl);
    case wpodJspDefault:
      return ScanCode(AContent, wpoclJsp);
    case wpodAspVbDefault:
      return ScanCode(AContent, wpoclAspVb);
    // Auto-detection picks by marker. For example, a "<@%" block ends with "%>" and is scanned as
    // ASP VB, while a "<jsp:" block passes neither test and is left as is.
    default:
      if (AMarkers.Start == u"<?" || AMarkers.Start == u"<?php")
        ScanCode(AContent, wpoclPhp);
      else if (AMarkers.Start == u"<%" || AMarkers.End == u"%>")
        ScanCode(AContent, wpoclAspVb);
  }
}

void TkqWebPageOptimizer::ScanCode(QString& ACode, TkqWPOcurrentLanguage ALanguage) const {
  ScanServerSideCode(ACode, ServerSideLanguage(ALanguage), HtmlOptions());
}

// The server-side scans get these same options. TopLevel keeps its default.
TkqHtmlPassOptions TkqWebPageOptimizer::HtmlOptions() const {
  TkqHtmlPassOptions options;
  if (FHtml_MakeNS4Comp) options.LineBreak = QStringLiteral("\r\n");
  if (FHtml_UseShortTags) options.ShortTags = kqShortTags;
  return options;
}
