// The web page optimizer's text passes. Each walks its text once, marks what it deletes and
// compacts once; insertions are collected and made in one sweep.

#include "plugins/WebPageOptimizer/WebPagePasses.h"

#include <algorithm>
#include <vector>

#include "foundation/StringBuilder.h"

namespace {

// The unit as the case-insensitive marker comparisons see it: lower-cased on its own.
char16_t FoldedUnit(QChar AUnit) {
  const char16_t unit = AUnit.unicode();
  if (unit < 0x80) return unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit;
  return QChar::toLower(unit);
}

// AMarker (lower case) stands at APos, case ignored.
bool MarkerAt(QStringView AText, qsizetype APos, QStringView AMarker) {
  if (APos + AMarker.size() > AText.size()) return false;
  for (qsizetype k = 0; k < AMarker.size(); ++k)
    if (FoldedUnit(AText[APos + k]) != AMarker[k].unicode()) return false;
  return true;
}

// The first AMarker at or after AFrom, case ignored; -1 when none. The marker starts with a
// unit that has no case.
qsizetype FindMarker(QStringView AText, qsizetype AFrom, QStringView AMarker) {
  for (qsizetype at = AText.indexOf(AMarker.front(), AFrom); at >= 0;
       at = AText.indexOf(AMarker.front(), at + 1))
    if (MarkerAt(AText, at, AMarker)) return at;
  return -1;
}

bool IsHtmlSpace(QChar AUnit) {
  return AUnit == u' ' || AUnit == u'\t' || AUnit == u'\n' || AUnit == u'\r' || AUnit == u'\f';
}

// Where AMarker (lower case) next stands at or after AFrom, case ignored, and how long it is
// there; At -1 when it does not. An end tag ("</pre>") may hold white space before its ">", as
// the "</PRE\n>" of DocBook pages does.
struct TMarkerFound {
  qsizetype At;
  qsizetype Length;
};

TMarkerFound FindEndMarker(QStringView AText, qsizetype AFrom, QStringView AMarker) {
  const bool endTag = AMarker.startsWith(u"</") && AMarker.endsWith(u'>');
  const QStringView name = endTag ? AMarker.chopped(1) : AMarker;
  for (qsizetype at = FindMarker(AText, AFrom, name); at >= 0;
       at = FindMarker(AText, at + 1, name)) {
    if (!endTag) return {at, name.size()};
    qsizetype end = at + name.size();
    while (end < AText.size() && IsHtmlSpace(AText[end])) ++end;
    if (end < AText.size() && AText[end] == u'>') return {at, end + 1 - at};
  }
  return {-1, 0};
}

// The units behind the "<" of the protected blocks' start markers.
constexpr std::array<bool, 0x80> kBlockSecondUnits = [] {
  std::array<bool, 0x80> units{};
  for (const TkqMarkerPair& markers : kqProtectedBlocks) units[markers.Start[1].unicode()] = true;
  return units;
}();

// Whether the unit behind a "<" may open a protected block: most tags are told apart by it.
bool MayStartBlock(QChar AUnit) {
  const char16_t unit = FoldedUnit(AUnit);
  return unit < kBlockSecondUnits.size() && kBlockSecondUnits[unit];
}

// Inserts AInsert in front of each position of AAt (ascending) in place: the text grows once
// and its tail moves back once.
void InsertAt(QString& AText, const std::vector<qsizetype>& AAt, QStringView AInsert) {
  qsizetype from = AText.size();
  qsizetype to = from + qsizetype(AAt.size()) * AInsert.size();
  AText.resize(to);
  QChar* units = AText.data();
  for (auto at = AAt.rbegin(); at != AAt.rend(); ++at) {
    to -= from - *at;
    std::copy_backward(units + *at, units + from, units + to + (from - *at));
    to -= AInsert.size();
    std::copy(AInsert.begin(), AInsert.end(), units + to);
    from = *at;
  }
}

// Calls AStretch(from, to) for each stretch of AText between protected blocks, in text order;
// without ASkipBlocks the whole text is one stretch. A "<" inside a stretch starts no block.
template <typename Stretch>
void ForEachStretch(QStringView AText, bool ASkipBlocks, Stretch AStretch) {
  qsizetype from = 0;
  if (ASkipBlocks) {
    for (qsizetype at = AText.indexOf(u'<'); at >= 0; at = AText.indexOf(u'<', at)) {
      const std::optional<TkqProtectedBlock> block = ProtectedBlockAt(AText, at);
      if (!block) {
        ++at;
        continue;
      }
      AStretch(from, at);
      from = at = block->End;
    }
  }
  AStretch(from, AText.size());
}

// A pass that marks: AMark(text, units, from, to) looks at each stretch outside protected
// blocks (at top level) and overwrites what goes with kqDeletionMark; then the text is
// compacted.
template <typename Mark>
void MarkingPass(QString& AText, bool ASkipBlocks, Mark AMark) {
  QChar* units = AText.data();
  const QStringView text(AText);
  ForEachStretch(text, ASkipBlocks,
                 [&](qsizetype AFrom, qsizetype ATo) { AMark(text, units, AFrom, ATo); });
  CompactMarkedChars(AText);
}

// A blank that starts or ends the text goes.
void RemoveBlankEdges(QString& AText) {
  if (AText.endsWith(u' ')) AText.chop(1);
  if (AText.startsWith(u' ')) AText.remove(0, 1);
}

constexpr std::array<QStringView, 7> kNs4BlockTags{u"<p",  u"<span", u"<div", u"<menu",
                                                   u"<ul", u"<ol",   u"<li"};

bool EndsTagName(QStringView AText, qsizetype APos) {
  return APos < AText.size() && (AText[APos] == u' ' || AText[APos] == u'>');
}

}  // namespace

void CompactMarkedChars(QString& AText) {
  AText.remove(kqDeletionMark);
}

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

std::optional<TkqProtectedBlock> ProtectedBlockAt(QStringView AText, qsizetype APos) {
  if (AText[APos] != u'<' || APos + 1 == AText.size() || !MayStartBlock(AText[APos + 1]))
    return std::nullopt;
  const char16_t second = FoldedUnit(AText[APos + 1]);
  for (const TkqMarkerPair& markers : kqProtectedBlocks) {
    if (markers.Start[1] != second || !MarkerAt(AText, APos, markers.Start)) continue;
    const qsizetype contentBegin = APos + markers.Start.size();
    const TMarkerFound end = FindEndMarker(AText, contentBegin, markers.End);
    if (end.At < 0) throw EkqTagMatchError(markers.Start.toString(), markers.End.toString());
    return TkqProtectedBlock{&markers, APos, contentBegin, end.At, end.At + end.Length};
  }
  return std::nullopt;
}

void RemoveHtmlComments(QString& AText, const TkqHtmlPassOptions& AOptions) {
  static constexpr QStringView kStart = u"<!--";
  static constexpr QStringView kEnd = u"-->";
  QChar* units = AText.data();
  const QStringView text(AText);
  qsizetype at = text.indexOf(u'<');
  while (at >= 0) {
    if (const auto block = AOptions.TopLevel ? ProtectedBlockAt(text, at) : std::nullopt) {
      at = text.indexOf(u'<', block->End);
    } else if (text.sliced(at).startsWith(kStart)) {
      const qsizetype end = text.indexOf(kEnd, at + kStart.size());
      if (end < 0) throw EkqTagMatchError(kStart.toString(), kEnd.toString());
      std::fill(units + at, units + end + kEnd.size(), kqDeletionMark);
      at = text.indexOf(u'<', end + kEnd.size());
    } else {
      at = text.indexOf(u'<', at + 1);
    }
  }
  CompactMarkedChars(AText);
}

void BlankControlChars(QString& AText, const TkqHtmlPassOptions& AOptions) {
  MarkingPass(AText, AOptions.TopLevel,
              [](QStringView, QChar* AUnits, qsizetype AFrom, qsizetype ATo) {
                char16_t* units = reinterpret_cast<char16_t*>(AUnits);
                for (qsizetype at = AFrom; at < ATo; ++at)
                  units[at] = units[at] < u' ' ? u' ' : units[at];
              });
}

void CollapseBlankRuns(QString& AText, const TkqHtmlPassOptions& AOptions) {
  MarkingPass(
      AText, AOptions.TopLevel, [](QStringView, QChar* AUnits, qsizetype AFrom, qsizetype ATo) {
        // Every unit is stored back and the tests are joined without a branch, so the
        // loop vectorises.
        char16_t* units = reinterpret_cast<char16_t*>(AUnits);
        for (qsizetype at = AFrom; at + 1 < ATo; ++at)
          units[at] =
              (units[at] == u' ') & (units[at + 1] == u' ') ? kqDeletionMark.unicode() : units[at];
      });
}

// The neighbours may lie in protected blocks: "</pre> <p>" loses its blank.
void RemoveBlanksBetweenTags(QString& AText, const TkqHtmlPassOptions& AOptions) {
  MarkingPass(AText, AOptions.TopLevel,
              [](QStringView AText, QChar* AUnits, qsizetype AFrom, qsizetype ATo) {
                char16_t* units = reinterpret_cast<char16_t*>(AUnits);
                const qsizetype end = std::min(ATo, AText.size() - 1);
                const auto mark = [](char16_t ABefore, char16_t AUnit, char16_t AAfter) {
                  return (AUnit == u' ') & (ABefore == u'>') & (AAfter == u'<')
                             ? kqDeletionMark.unicode()
                             : AUnit;
                };
                qsizetype at = std::max<qsizetype>(AFrom, 1);
                // Eight units at a time from their neighbours as read before the eight are
                // stored, which vectorises: a unit marked here was a blank, and neither the blank
                // nor the mark is the ">" a neighbour is tested for.
                constexpr qsizetype kBlock = 8;
                for (; at + kBlock <= end; at += kBlock) {
                  char16_t before[kBlock], unit[kBlock], after[kBlock];
                  std::copy_n(units + at - 1, kBlock, before);
                  std::copy_n(units + at, kBlock, unit);
                  std::copy_n(units + at + 1, kBlock, after);
                  for (qsizetype k = 0; k < kBlock; ++k)
                    unit[k] = mark(before[k], unit[k], after[k]);
                  std::copy_n(unit, kBlock, units + at);
                }
                for (; at < end; ++at) units[at] = mark(units[at - 1], units[at], units[at + 1]);
              });
}

void TrimBlankEdges(QString& AText, const TkqHtmlPassOptions& AOptions) {
  if (AOptions.TopLevel) RemoveBlankEdges(AText);
}

void RemoveBlanksBeforeTagEnds(QString& AText, const TkqHtmlPassOptions& AOptions) {
  MarkingPass(
      AText, AOptions.TopLevel, [](QStringView, QChar* AUnits, qsizetype AFrom, qsizetype ATo) {
        // Going on behind the ">" skips nothing that could match, so every unit is tested.
        char16_t* units = reinterpret_cast<char16_t*>(AUnits);
        for (qsizetype at = AFrom; at + 1 < ATo; ++at)
          units[at] =
              (units[at] == u' ') & (units[at + 1] == u'>') ? kqDeletionMark.unicode() : units[at];
      });
}

void RemoveBlanksAfterTagStarts(QString& AText, const TkqHtmlPassOptions& AOptions) {
  MarkingPass(AText, AOptions.TopLevel,
              [](QStringView AText, QChar* AUnits, qsizetype AFrom, qsizetype ATo) {
                for (qsizetype at = AFrom; at + 1 < ATo; ++at) {
                  if (AText[at] == u'<' && AText[at + 1] == u' ') {
                    AUnits[at + 1] = kqDeletionMark;
                    at += 2;
                  }
                }
              });
}

void InsertNs4LineBreaks(QString& AText, const TkqHtmlPassOptions& AOptions) {
  if (AOptions.LineBreak.isEmpty()) return;
  const QStringView text(AText);
  std::vector<qsizetype> tags;
  ForEachStretch(text, AOptions.TopLevel, [&](qsizetype AFrom, qsizetype ATo) {
    for (qsizetype at = text.indexOf(u'<', std::max<qsizetype>(AFrom, 1)); at >= 0 && at < ATo;
         at = text.indexOf(u'<', at + 1)) {
      const auto tag =
          std::find_if(kNs4BlockTags.begin(), kNs4BlockTags.end(), [&](QStringView ATag) {
            return MarkerAt(text, at, ATag) && EndsTagName(text, at + ATag.size());
          });
      if (tag != kNs4BlockTags.end()) tags.push_back(at);
    }
  });
  if (!tags.empty()) InsertAt(AText, tags, AOptions.LineBreak);
}

void ShortenTags(QString& AText, const TkqHtmlPassOptions& AOptions) {
  if (AOptions.ShortTags.empty()) return;
  const QStringView text(AText);
  std::vector<TkqTextEdit> edits;
  ForEachStretch(text, AOptions.TopLevel, [&](qsizetype AFrom, qsizetype ATo) {
    for (qsizetype at = AFrom; at + 1 < ATo; ++at) {
      if (text[at] != u'<' && text[at] != u'/') continue;
      for (const TkqShortTag& tag : AOptions.ShortTags) {
        if (MarkerAt(text, at + 1, tag.Long) && EndsTagName(text, at + 1 + tag.Long.size())) {
          edits.push_back({at + 1, tag.Long.size(), tag.Short.toString()});
          at += tag.Long.size();
          break;
        }
      }
    }
  });
  if (!edits.empty()) AText = TextEdited(text, edits);
}

void RunHtmlPasses(QString& AText, const TkqHtmlPassOptions& AOptions) {
  for (const TkqHtmlPass pass : kqHtmlPasses) pass(AText, AOptions);
}

void OptimizeCss(QString& AText) {
  TkqHtmlPassOptions everywhere;
  everywhere.TopLevel = false;
  BlankControlChars(AText, everywhere);
  CollapseBlankRuns(AText, everywhere);
  RemoveBlankEdges(AText);
}
