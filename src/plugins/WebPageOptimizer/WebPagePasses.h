#pragma once

// The web page optimizer's text passes: protected blocks, the HTML passes, the CSS tidy-up and
// the compaction of deletion marks. Plain functions on texts the caller owns; any thread.

#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <span>
#include <vector>

// A pass overwrites each character it deletes with this mark; CompactMarkedChars then drops
// every mark in one sweep (a page's own U+0008 goes with them).
inline constexpr QChar kqDeletionMark = u'\b';

// The text without its deletion marks.
void CompactMarkedChars(QString& AText);

// Length units at At replaced by Text.
struct TkqTextEdit {
  qsizetype At;
  qsizetype Length;
  QString Text;
};

// AText with the edits applied; they are in text order and do not overlap.
QString TextEdited(QStringView AText, std::span<const TkqTextEdit> AEdits);

// ---- Protected blocks -----------------------------------------------------------------------

// A block whose content the HTML passes leave as written, from its start marker to its end marker.
struct TkqMarkerPair {
  QStringView Start;
  QStringView End;
};

// Tried in this order, so "<%--" opens a "<%" block that ends at the first "%>".
inline constexpr std::array<TkqMarkerPair, 10> kqProtectedBlocks{{
    {u"<%", u"%>"},
    {u"<%--", u"--%>"},
    {u"<@%", u"%>"},
    {u"<jsp:", u"/>"},
    {u"<?xml", u"?>"},
    {u"<?php", u"?>"},
    {u"<?", u"?>"},
    {u"<!--#", u"-->"},
    {u"<script", u"</script>"},
    {u"<pre", u"</pre>"},
}};

// Where a protected block lies in a text: [Begin, End) in all, its content in between.
struct TkqProtectedBlock {
  const TkqMarkerPair* Markers;
  qsizetype Begin;
  qsizetype ContentBegin;
  qsizetype ContentEnd;
  qsizetype End;
};

// The protected block that starts at APos: its start marker (case ignored) stands there. It ends
// with its end marker, case ignored; an end tag ("</pre>") also with white space before its ">".
// Raises EkqTagMatchError (start, end marker) when the end marker does not follow, also when the
// text ends with the start marker.
std::optional<TkqProtectedBlock> ProtectedBlockAt(QStringView AText, qsizetype APos);

// ---- HTML passes ----------------------------------------------------------------------------

// A (long tag name, short tag name) pair of the short-tag pass.
struct TkqShortTag {
  QStringView Long;
  QStringView Short;
};

// The short-tag pass's names: none so far.
inline constexpr std::array<TkqShortTag, 0> kqShortTags{};

struct TkqHtmlPassOptions {
  // Protected blocks are stepped over, and a blank at either edge of the text goes.
  bool TopLevel = true;
  // Put in front of each block tag but one that starts the text; empty: nothing is.
  QString LineBreak;
  // Long tag names that the short-tag pass replaces.
  std::span<const TkqShortTag> ShortTags;
};

// Where the protected blocks of a text lie, for the passes that step over them at top level
// (below top level there are none): [Begin, End) of each, in text order. Found when first asked
// for, they are then moved by the passes' deletions and insertions, which never fall inside a
// block, until a pass forgets them because it may have made one (a "<" brought next to "pre").
class TkqBlockSpans {
 public:
  struct TSpan {
    qsizetype Begin;
    qsizetype End;
  };

  explicit TkqBlockSpans(bool ATopLevel) : FTopLevel(ATopLevel) {}
  // The blocks of AText. Raises EkqTagMatchError for a block without its end.
  const std::vector<TSpan>& Of(QStringView AText);
  // The blocks as known, for a pass to move with the text; empty when not known.
  std::vector<TSpan>& Known() { return FSpans; }
  void Forget();

 private:
  const bool FTopLevel;
  bool FKnown = false;
  std::vector<TSpan> FSpans;
};

// One pass over a whole text that steps over ABlocks, the blocks of that text (a pass alone is
// handed new ones; passes run one after the other share them); each compacts its marks before
// it returns.
using TkqHtmlPass = void (*)(QString& AText, const TkqHtmlPassOptions& AOptions,
                             TkqBlockSpans& ABlocks);

// Removes "<!--" ... "-->" comments; raises EkqTagMatchError ("<!--", "-->") for one that does
// not end.
void RemoveHtmlComments(QString& AText, const TkqHtmlPassOptions& AOptions, TkqBlockSpans& ABlocks);
// Every character below U+0020 becomes a blank.
void BlankControlChars(QString& AText, const TkqHtmlPassOptions& AOptions, TkqBlockSpans& ABlocks);
// A run of blanks keeps its last one.
void CollapseBlankRuns(QString& AText, const TkqHtmlPassOptions& AOptions, TkqBlockSpans& ABlocks);
// A blank between ">" and "<" goes.
void RemoveBlanksBetweenTags(QString& AText, const TkqHtmlPassOptions& AOptions,
                             TkqBlockSpans& ABlocks);
// At top level, a blank that starts or ends the text goes.
void TrimBlankEdges(QString& AText, const TkqHtmlPassOptions& AOptions, TkqBlockSpans& ABlocks);
// The blank of each " >" goes; the search goes on behind the ">".
void RemoveBlanksBeforeTagEnds(QString& AText, const TkqHtmlPassOptions& AOptions,
                               TkqBlockSpans& ABlocks);
// The blank of each "< " goes; the search goes on one character behind it.
void RemoveBlanksAfterTagStarts(QString& AText, const TkqHtmlPassOptions& AOptions,
                                TkqBlockSpans& ABlocks);
// The line break in front of each "<p", "<span", "<div", "<menu", "<ul", "<ol" and "<li"
// (case ignored) followed by " " or ">", except at the text's start.
void InsertNs4LineBreaks(QString& AText, const TkqHtmlPassOptions& AOptions,
                         TkqBlockSpans& ABlocks);
// Each long tag name between "<" or "/" and " " or ">" (case ignored) becomes its short name.
void ShortenTags(QString& AText, const TkqHtmlPassOptions& AOptions, TkqBlockSpans& ABlocks);

// The HTML passes in the order they run.
inline constexpr std::array<TkqHtmlPass, 9> kqHtmlPasses{
    RemoveHtmlComments,         BlankControlChars,   CollapseBlankRuns,
    RemoveBlanksBetweenTags,    TrimBlankEdges,      RemoveBlanksBeforeTagEnds,
    RemoveBlanksAfterTagStarts, InsertNs4LineBreaks, ShortenTags,
};

// Every HTML pass over AText in turn, sharing one walk for the protected blocks.
void RunHtmlPasses(QString& AText, const TkqHtmlPassOptions& AOptions);

// A CSS text's control characters become blanks, runs of blanks keep one, and a blank at
// either edge goes.
void OptimizeCss(QString& AText);
