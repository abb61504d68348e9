// The web page optimizer's text passes. Each walks its text once, marks what it deletes and
// compacts once; insertions are collected and applied in one copy.

#include "plugins/WebPagePasses.h"

#include <algorithm>
#include <vector>

#include "foundation/StringBuilder.h"

namespace {

// The unit as the case-insensitive marker comparisons see it: lower-cased on its own.
char16_t FoldedUnit(QChar AUnit) {
  // ASCII letters are folded arithmetically; any other unit goes through QChar::toLower alone, so
  // a surrogate pair is folded half by half.
  const char16_t unit = AUnit.unicode();
  if (unit < 0x80) return unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit;
  return QChar::toLower(unit);
}

// AMarker (lower case) stands at APos, case ignored.
bool MarkerAt(QStringView AText, qsizetype APos, QStringView AMarker) {
  // A marker that would run past the text's end is no match, which keeps the loop below in bounds.
  if (APos + AMarker.size() > AText.size()) return false;
  for (qsizetype k = 0; k < AMarker.size(); ++k)
    if (FoldedUnit(AText[APos + k]) != AMarker[k].unicode()) return false;
  return true;
}

// The first AMarker at or after AFrom, case ignored; -1 when none. The marker starts with a
// unit that has no case.
qsizetype FindMarker(QStringView AText, qsizetype AFrom, QStringView AMarker) {
  // The first unit is found exactly, then MarkerAt checks the whole marker. On a miss the search
  // resumes one unit later, so overlapping candidates are kept.
  for (qsizetype at = AText.indexOf(AMarker.front(), AFrom); at >= 0;
       at = AText.indexOf(AMarker.front(), at + 1))
    if (MarkerAt(AText, at, AMarker)) return at;
  return -1;
}

// Steps over the protected blocks that start at APos, one after the other.
qsizetype SkipProtectedBlocks(QStringView AText, qsizetype APos) {
  // Back-to-back blocks such as "<%a%><?b?>" are both stepped over. The result is the first
  // position that starts no block, possibly the text's end.
  while (APos < AText.size()) {
    const std::optional<TkqProtectedBlock> block = ProtectedBlockAt(AText, APos);
    if (!block) break;
    APos = block->End;
  }
  return APos;
}

// Calls AStep(position) for the positions of AText from its start, first stepping over the
// protected blocks that start there when ASkipBlocks; AStep answers where the walk goes on.
template <typename Step>
void WalkText(QStringView AText, bool ASkipBlocks, Step AStep) {
  // AStep must return a position past the one it got, or the walk never ends. Blocks are stepped
  // over wherever a step lands.
  qsizetype at = 0;
  while (at < AText.size()) {
    if (ASkipBlocks) {
      at = SkipProtectedBlocks(AText, at);
      if (at >= AText.size()) return;
    }
    at = AStep(at);
  }
}

// A pass that marks: AMark(text, units, position) looks at each position outside protected
// blocks (at top level) and may overwrite units with kqDeletionMark; then the text is compacted.
template <typename Mark>
void MarkingPass(QString& AText, bool ASkipBlocks, Mark AMark) {
  // data() is taken before the view, so any detach happens first and both address the same buffer;
  // marks written through units show through text.
  QChar* units = AText.data();
  const QStringView text(AText);
  WalkText(text, ASkipBlocks, [&](qsizetype AAt) {
    AMark(text, units, AAt);
    return AAt + 1;
  });
  CompactMarkedChars(AText);
}

// A blank that starts or ends the text goes.
void RemoveBlankEdges(QString& AText) {
  if (AText.endsWith(u' ')) AText.chop(1);
  if (AText.startsWith(u' ')) AText.remove(0, 1);
}

constexpr std::array<QStringView, 7> kNs4BlockTags{u"<p",  u"<span", u"<div", u"<menu",
                                                   u"<ul", u"<ol",   u"<li"};

// A tag name must end in a blank or ">", so "<p" does not match in "<pre>".
bool EndsTagName(QStringView AText, qsizetype APos) {
  return APos < AText.size() && (AText[APos] == u' ' || AText[APos] == u'>');
}

}  // namespace

void CompactMarkedChars(QString& AText) {
  AText.remove(kqDeletionMark);
}

// The size is summed first, so the result is allocated once. For example, "abcdef" with {2, 1,
// "XY"} reserves 7 and gives "abXYdef".
QString TextEdited(QStringView AText, std::span<const TkqTextEdit> AEdits) {
  qsizetype size = AText.size();
  for (const TkqTextEdit& edit : AEdits) size += edit.Text.size() - edit.Length;
  QString result;
  result.reserve(size);
  qsizetype copied = 0;
  for (const TkqTextEdit& edit : AEdits) {
    result.append(AText.sliced(copied, edit.At - copied)).append(edit.Text);
    copied = edit.At + edit.Length;
  }
  return result.append(AText.sliced(copied));
}

// Pairs are tried in table order and the first matching start wins. A start marker reaching the
// text's end makes no block. The end marker is found case-insensitively.
std::optional<TkqProtectedBlock> ProtectedBlockAt(QStringView AText, qsizetype APos) {
  if (AText[APos] != u'<') return std::nullopt;
  for (const TkqMarkerPair& markers : kqProtectedBlocks) {
    const qsizetype contentBegin = APos + markers.Start.size();
    if (contentBegin >= AText.size() || !MarkerAt(AText, APos, markers.Start)) continue;
    const qsizetype contentEnd = FindMarker(AText, contentBegin, markers.End);
    if (contentEnd < 0) throw EkqTagMatchError(markers.Start.toString(), markers.End.toString());
    return TkqProtectedBlock{&markers, APos, contentBegin, contentEnd,
                             contentEnd + markers.End.size()};
  }
  return std::nullopt;
}

void RemoveHtmlComments(QString& AText, const TkqHtmlPassOptions& AOptions) {
  static constexpr QStringView kStart = u"<!--";
  static constexpr QStringView kEnd = u"-->";
  QChar* units = AText.data();
  const QStringView text(AText);
  WalkText(text, AOptions.TopLevel, [&](qsizetype AAt) {
    // A "<!--" needs at least one unit behind it, and the end search starts behind it, so "<!-->"
    // holds no "-->". At top level, "<!--#" blocks were stepped over before this test.
    if (AAt + kStart.size() >= text.size() || !text.sliced(AAt).startsWith(kStart)) return AAt + 1;
    const qsizetype end = text.indexOf(kEnd, AAt + kStart.size());
    if (end < 0) throw EkqTagMatchError(kStart.toString(), kEnd.toString());
    // The marks cover the "-->" too, and the walk resumes behind it.
    std::fill(units + AAt, units + end + kEnd.size(), kqDeletionMark);
    return end + kEnd.size();
  });
  CompactMarkedChars(AText);
}

// Tabs, line breaks and every other unit below U+0020, the deletion mark's unit included, become
// blanks, so later passes look only for " ".
void BlankControlChars(QString& AText, const TkqHtmlPassOptions& AOptions) {
  MarkingPass(AText, AOptions.TopLevel, [](QStringView AView, QChar* AUnits, qsizetype AAt) {
    if (AView[AAt] < u' ') AUnits[AAt] = u' ';
  });
}

// Each blank followed by another is marked, so a run keeps its last: "a   b" becomes "a b".
void CollapseBlankRuns(QString& AText, const TkqHtmlPassOptions& AOptions) {
  MarkingPass(AText, AOptions.TopLevel, [](QStringView AView, QChar* AUnits, qsizetype AAt) {
    if (AView[AAt] == u' ' && AAt + 1 < AView.size() && AView[AAt + 1] == u' ')
      AUnits[AAt] = kqDeletionMark;
  });
}

void RemoveBlanksBetweenTags(QString& AText, const TkqHtmlPassOptions& AOptions) {
  // The ">" may end a block the walk stepped over, so "</pre> <p>" loses its blank.
  MarkingPass(AText, AOptions.TopLevel, [](QStringView AView, QChar* AUnits, qsizetype AAt) {
    if (AView[AAt] == u' ' && AAt > 0 && AView[AAt - 1] == u'>' && AAt + 1 < AView.size() &&
        AView[AAt + 1] == u'<')
      AUnits[AAt] = kqDeletionMark;
  });
}

void TrimBlankEdges(QString& AText, const TkqHtmlPassOptions& AOptions) {
  // Only at top level; OptimizeCss calls RemoveBlankEdges itself.
  if (AOptions.TopLevel) RemoveBlankEdges(AText);
}

void RemoveBlanksBeforeTagEnds(QString& AText, const TkqHtmlPassOptions& AOptions) {
  QChar* units = AText.data();
  const QStringView text(AText);
  WalkText(text, AOptions.TopLevel, [&](qsizetype AAt) {
    // For example, "<b >" becomes "<b>". The walk goes on behind the ">", which cannot start a
    // match.
    if (text[AAt] != u' ' || AAt + 1 == text.size() || text[AAt + 1] != u'>') return AAt + 1;
    units[AAt] = kqDeletionMark;
    return AAt + 2;
  });
  CompactMarkedChars(AText);
}

void RemoveBlanksAfterTagStarts(QString& AText, const TkqHtmlPassOptions& AOptions) {
  QChar* units = AText.data();
  const QStringView text(AText);
  WalkText(text, AOptions.TopLevel, [&](qsizetype AAt) {
    // The walk resumes two units behind the blank, so the unit right after it is not tested. A "<"
    // brought next to "pre" is found as a block by the next pass's own walk.
    if (text[AAt] != u'<' || AAt + 1 == text.size() || text[AAt + 1] != u' ') return AAt + 1;
    units[AAt + 1] = kqDeletionMark;
    return AAt + 3;
  });
  CompactMarkedChars(AText);
}

void InsertNs4LineBreaks(QString& AText, const TkqHtmlPassOptions& AOptions) {
  if (AOptions.LineBreak.isEmpty()) return;
  const QStringView text(AText);
  std::vector<TkqTextEdit> edits;
  WalkText(text, AOptions.TopLevel, [&](qsizetype AAt) {
    // Position 0 never gets a break. With "\r\n", "a<p>" becomes "a\r\n<p>"; the zero-length edits
    // are applied in one copy.
    if (AAt == 0 || text[AAt] != u'<') return AAt + 1;
    for (const QStringView tag : kNs4BlockTags) {
      if (MarkerAt(text, AAt, tag) && EndsTagName(text, AAt + tag.size())) {
        edits.push_back({AAt, 0, AOptions.LineBreak});
        return AAt + tag.size();
      }
    }
    return AAt + 1;
  });
  if (!edits.empty()) AText = TextEdited(text, edits);
}

void ShortenTags(QString& AText, const TkqHtmlPassOptions& AOptions) {
  if (AOptions.ShortTags.empty()) return;
  const QStringView text(AText);
  std::vector<TkqTextEdit> edits;
  WalkText(text, AOptions.TopLevel, [&](qsizetype AAt) {
    // Names are matched after "<" and after "/", case ignored, so opening and closing tags are
    // both shortened. The walk goes on behind the name.
    if (text[AAt] != u'<' && text[AAt] != u'/') return AAt + 1;
    const qsizetype name = AAt + 1;
    for (const TkqShortTag& tag : AOptions.ShortTags) {
      if (MarkerAt(text, name, tag.Long) && EndsTagName(text, name + tag.Long.size())) {
        edits.push_back({name, tag.Long.size(), tag.Short.toString()});
        return name + tag.Long.size();
      }
    }
    return AAt + 1;
  });
  if (!edits.empty()) AText = TextEdited(text, edits);
}

void RunHtmlPasses(QString& AText, const TkqHtmlPassOptions& AOptions) {
  // Each pass walks afresh and finds the blocks again in the text the previous pass left.
  for (const TkqHtmlPass pass : kqHtmlPasses) pass(AText, AOptions);
}

void OptimizeCss(QString& AText) {
  TkqHtmlPassOptions everywhere;
  everywhere.TopLevel = false;
  // With TopLevel false, no blocks are stepped over. Control characters become blanks first, so
  // line breaks join the runs collapsed next.
  BlankControlChars(AText, everywhere);
  CollapseBlankRuns(AText, everywhere);
  RemoveBlankEdges(AText);
}
