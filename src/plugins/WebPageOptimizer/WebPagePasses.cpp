// The web page optimizer's text passes. Each walks its text once, marks what it deletes and
// compacts once; insertions are collected and made in one sweep. Run together, the passes share
// one walk for the protected blocks: found once, the blocks move along with the deletions and
// insertions around them, and are looked for again only after a pass that may have made one.

#include "plugins/WebPageOptimizer/WebPagePasses.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <vector>

#include "foundation/StringBuilder.h"

namespace {

// The first AUnit at or after AFrom in AText; -1 when none. The units looked for here ("<", the
// marks) stand a few dozen apart, where Qt's search costs more to set out than to scan: this one
// tests eight units at a time from the first.
qsizetype FindUnit(QStringView AText, qsizetype AFrom, char16_t AUnit) {
  const char16_t* units = AText.utf16();
  const qsizetype size = AText.size();
  qsizetype at = AFrom;
#ifdef __SSE2__
  const __m128i wanted = _mm_set1_epi16(short(AUnit));
  for (; at + 8 <= size; at += 8) {
    const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
    const int found = _mm_movemask_epi8(_mm_cmpeq_epi16(eight, wanted));
    if (found != 0) return at + std::countr_zero(unsigned(found)) / 2;
  }
#endif
  for (; at < size; ++at)
    if (units[at] == AUnit) return at;
  return -1;
}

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
  for (qsizetype at = FindUnit(AText, AFrom, AMarker.front().unicode()); at >= 0;
       at = FindUnit(AText, at + 1, AMarker.front().unicode()))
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

// Which units (below 0x80) stand behind the "<" of one of AMarkers: most tags are told apart from
// all of them by that unit alone.
template <typename Markers, typename Start>
constexpr std::array<bool, 0x80> SecondUnits(const Markers& AMarkers, Start AStart) {
  std::array<bool, 0x80> units{};
  for (const auto& markers : AMarkers) units[AStart(markers)[1].unicode()] = true;
  return units;
}

// Whether AUnit, behind a "<", may continue one of the markers of ASecondUnits, case ignored.
bool MayContinue(const std::array<bool, 0x80>& ASecondUnits, QChar AUnit) {
  const char16_t unit = FoldedUnit(AUnit);
  return unit < ASecondUnits.size() && ASecondUnits[unit];
}

constexpr std::array<bool, 0x80> kBlockSecondUnits =
    SecondUnits(kqProtectedBlocks, [](const TkqMarkerPair& AMarkers) { return AMarkers.Start; });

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

// Calls AStretch(from, to) for each stretch of AText between its protected blocks, in text
// order; below top level the whole text is one stretch. A "<" inside a stretch starts no block.
template <typename Stretch>
void ForEachStretch(QStringView AText, TkqBlockSpans& ABlocks, Stretch AStretch) {
  qsizetype from = 0;
  for (const TkqBlockSpans::TSpan& block : ABlocks.Of(AText)) {
    AStretch(from, block.Begin);
    from = block.End;
  }
  AStretch(from, AText.size());
}

// Drops the marks of AText, moving the text between them in chunks, and each known block with
// the text before it (a block holds no mark).
void CompactMarks(QString& AText, TkqBlockSpans& ABlocks) {
  const QStringView text(AText);
  qsizetype read = FindUnit(text, 0, kqDeletionMark.unicode());
  if (read < 0) return;
  QChar* units = AText.data();
  std::vector<TkqBlockSpans::TSpan>& blocks = ABlocks.Known();
  auto block =
      std::find_if(blocks.begin(), blocks.end(),
                   [read](const TkqBlockSpans::TSpan& ABlock) { return ABlock.Begin > read; });
  qsizetype write = read;
  while (read < AText.size()) {
    while (read < AText.size() && units[read] == kqDeletionMark) ++read;
    qsizetype next = FindUnit(text, read, kqDeletionMark.unicode());
    if (next < 0) next = AText.size();
    for (; block != blocks.end() && block->Begin < next; ++block) {
      block->Begin -= read - write;
      block->End -= read - write;
    }
    std::copy(units + read, units + next, units + write);
    write += next - read;
    read = next;
  }
  AText.truncate(write);
}

// Moves the known blocks behind each of the ascending positions AAt by AGrowth units.
void MoveBlocks(TkqBlockSpans& ABlocks, const std::vector<qsizetype>& AAt, qsizetype AGrowth) {
  auto at = AAt.begin();
  for (TkqBlockSpans::TSpan& block : ABlocks.Known()) {
    while (at != AAt.end() && *at < block.Begin) ++at;
    const qsizetype shift = qsizetype(at - AAt.begin()) * AGrowth;
    block.Begin += shift;
    block.End += shift;
  }
}

// A pass that marks: AMark(text, units, from, to) looks at each stretch outside protected
// blocks (at top level) and overwrites what goes with kqDeletionMark; then the text is
// compacted.
template <typename Mark>
void MarkingPass(QString& AText, TkqBlockSpans& ABlocks, Mark AMark) {
  QChar* units = AText.data();
  const QStringView text(AText);
  ForEachStretch(text, ABlocks,
                 [&](qsizetype AFrom, qsizetype ATo) { AMark(text, units, AFrom, ATo); });
  CompactMarks(AText, ABlocks);
}

// A blank that AFollower follows goes, outside the blocks.
void RemoveBlanksBefore(QString& AText, TkqBlockSpans& ABlocks, char16_t AFollower) {
  MarkingPass(AText, ABlocks,
              [AFollower](QStringView, QChar* AUnits, qsizetype AFrom, qsizetype ATo) {
                // Every unit is stored back and the tests are joined without a branch, so the
                // loop vectorises.
                char16_t* units = reinterpret_cast<char16_t*>(AUnits);
                for (qsizetype at = AFrom; at + 1 < ATo; ++at)
                  units[at] = ((units[at] == u' ') & (units[at + 1] == AFollower))
                                  ? kqDeletionMark.unicode()
                                  : units[at];
              });
}

// A blank that starts or ends the text goes.
void RemoveBlankEdges(QString& AText, TkqBlockSpans& ABlocks) {
  if (AText.endsWith(u' ')) AText.chop(1);
  if (!AText.startsWith(u' ')) return;
  AText.remove(0, 1);
  MoveBlocks(ABlocks, {0}, -1);
}

constexpr std::array<QStringView, 7> kNs4BlockTags{u"<p",  u"<span", u"<div", u"<menu",
                                                   u"<ul", u"<ol",   u"<li"};

constexpr std::array<bool, 0x80> kNs4SecondUnits =
    SecondUnits(kNs4BlockTags, [](QStringView ATag) { return ATag; });

bool EndsTagName(QStringView AText, qsizetype APos) {
  return APos < AText.size() && (AText[APos] == u' ' || AText[APos] == u'>');
}

}  // namespace

void CompactMarkedChars(QString& AText) {
  TkqBlockSpans none(false);
  CompactMarks(AText, none);
}

const std::vector<TkqBlockSpans::TSpan>& TkqBlockSpans::Of(QStringView AText) {
  if (!FTopLevel || FKnown) return FSpans;
  FSpans.clear();
  for (qsizetype at = FindUnit(AText, 0, u'<'); at >= 0; at = FindUnit(AText, at, u'<')) {
    const std::optional<TkqProtectedBlock> block = ProtectedBlockAt(AText, at);
    if (!block) {
      ++at;
      continue;
    }
    FSpans.push_back({block->Begin, block->End});
    at = block->End;
  }
  FKnown = true;
  return FSpans;
}

void TkqBlockSpans::Forget() {
  FSpans.clear();
  FKnown = false;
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
  if (AText[APos] != u'<' || APos + 1 == AText.size() ||
      !MayContinue(kBlockSecondUnits, AText[APos + 1]))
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

// A comment removed may bring a "<" next to a block's start marker, and the compaction takes a
// page's own marks out of blocks too: the blocks are looked for again.
void RemoveHtmlComments(QString& AText, const TkqHtmlPassOptions& AOptions,
                        TkqBlockSpans& ABlocks) {
  static constexpr QStringView kStart = u"<!--";
  static constexpr QStringView kEnd = u"-->";
  QChar* units = AText.data();
  const QStringView text(AText);
  qsizetype at = FindUnit(text, 0, u'<');
  while (at >= 0) {
    if (const auto block = AOptions.TopLevel ? ProtectedBlockAt(text, at) : std::nullopt) {
      at = FindUnit(text, block->End, u'<');
    } else if (at + kStart.size() <= text.size() &&
               std::equal(kStart.begin(), kStart.end(), text.begin() + at)) {
      const qsizetype end = text.indexOf(kEnd, at + kStart.size());
      if (end < 0) throw EkqTagMatchError(kStart.toString(), kEnd.toString());
      std::fill(units + at, units + end + kEnd.size(), kqDeletionMark);
      at = FindUnit(text, end + kEnd.size(), u'<');
    } else {
      at = FindUnit(text, at + 1, u'<');
    }
  }
  ABlocks.Forget();
  CompactMarkedChars(AText);
}

void BlankControlChars(QString& AText, const TkqHtmlPassOptions&, TkqBlockSpans& ABlocks) {
  MarkingPass(AText, ABlocks, [](QStringView, QChar* AUnits, qsizetype AFrom, qsizetype ATo) {
    char16_t* units = reinterpret_cast<char16_t*>(AUnits);
    for (qsizetype at = AFrom; at < ATo; ++at) units[at] = units[at] < u' ' ? u' ' : units[at];
  });
}

void CollapseBlankRuns(QString& AText, const TkqHtmlPassOptions&, TkqBlockSpans& ABlocks) {
  RemoveBlanksBefore(AText, ABlocks, u' ');
}

// The neighbours may lie in protected blocks: "</pre> <p>" loses its blank.
void RemoveBlanksBetweenTags(QString& AText, const TkqHtmlPassOptions&, TkqBlockSpans& ABlocks) {
  MarkingPass(AText, ABlocks, [](QStringView AText, QChar* AUnits, qsizetype AFrom, qsizetype ATo) {
    char16_t* units = reinterpret_cast<char16_t*>(AUnits);
    const qsizetype end = std::min(ATo, AText.size() - 1);
    const auto mark = [](char16_t ABefore, char16_t AUnit, char16_t AAfter) {
      return ((AUnit == u' ') & (ABefore == u'>') & (AAfter == u'<')) ? kqDeletionMark.unicode()
                                                                      : AUnit;
    };
    qsizetype at = std::max<qsizetype>(AFrom, 1);
    // Eight units at a time from their neighbours as read before the eight are stored, which
    // vectorises: a unit marked here was a blank, and neither the blank nor the mark is the ">"
    // a neighbour is tested for.
    constexpr qsizetype kBlock = 8;
    for (; at + kBlock <= end; at += kBlock) {
      char16_t before[kBlock], unit[kBlock], after[kBlock];
      std::copy_n(units + at - 1, kBlock, before);
      std::copy_n(units + at, kBlock, unit);
      std::copy_n(units + at + 1, kBlock, after);
      for (qsizetype k = 0; k < kBlock; ++k) unit[k] = mark(before[k], unit[k], after[k]);
      std::copy_n(unit, kBlock, units + at);
    }
    for (; at < end; ++at) units[at] = mark(units[at - 1], units[at], units[at + 1]);
  });
}

void TrimBlankEdges(QString& AText, const TkqHtmlPassOptions& AOptions, TkqBlockSpans& ABlocks) {
  if (AOptions.TopLevel) RemoveBlankEdges(AText, ABlocks);
}

// Going on behind the ">" skips nothing that could match, so every unit is tested.
void RemoveBlanksBeforeTagEnds(QString& AText, const TkqHtmlPassOptions&, TkqBlockSpans& ABlocks) {
  RemoveBlanksBefore(AText, ABlocks, u'>');
}

// A blank taken from behind a "<" may make it a block's start: the blocks are looked for again.
void RemoveBlanksAfterTagStarts(QString& AText, const TkqHtmlPassOptions&, TkqBlockSpans& ABlocks) {
  const qsizetype size = AText.size();
  MarkingPass(AText, ABlocks, [](QStringView AText, QChar* AUnits, qsizetype AFrom, qsizetype ATo) {
    for (qsizetype at = FindUnit(AText, AFrom, u'<'); at >= 0 && at + 1 < ATo;
         at = FindUnit(AText, at + 1, u'<')) {
      if (AText[at + 1] == u' ') {
        AUnits[at + 1] = kqDeletionMark;
        at += 2;
      }
    }
  });
  if (AText.size() != size) ABlocks.Forget();
}

void InsertNs4LineBreaks(QString& AText, const TkqHtmlPassOptions& AOptions,
                         TkqBlockSpans& ABlocks) {
  if (AOptions.LineBreak.isEmpty()) return;
  const QStringView text(AText);
  std::vector<qsizetype> tags;
  ForEachStretch(text, ABlocks, [&](qsizetype AFrom, qsizetype ATo) {
    for (qsizetype at = FindUnit(text, std::max<qsizetype>(AFrom, 1), u'<'); at >= 0 && at < ATo;
         at = FindUnit(text, at + 1, u'<')) {
      if (at + 1 == text.size() || !MayContinue(kNs4SecondUnits, text[at + 1])) continue;
      const auto tag =
          std::find_if(kNs4BlockTags.begin(), kNs4BlockTags.end(), [&](QStringView ATag) {
            return MarkerAt(text, at, ATag) && EndsTagName(text, at + ATag.size());
          });
      if (tag != kNs4BlockTags.end()) tags.push_back(at);
    }
  });
  if (tags.empty()) return;
  InsertAt(AText, tags, AOptions.LineBreak);
  MoveBlocks(ABlocks, tags, AOptions.LineBreak.size());
}

void ShortenTags(QString& AText, const TkqHtmlPassOptions& AOptions, TkqBlockSpans& ABlocks) {
  if (AOptions.ShortTags.empty()) return;
  const QStringView text(AText);
  std::vector<TkqTextEdit> edits;
  ForEachStretch(text, ABlocks, [&](qsizetype AFrom, qsizetype ATo) {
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
  if (edits.empty()) return;
  AText = TextEdited(text, edits);
  ABlocks.Forget();
}

void RunHtmlPasses(QString& AText, const TkqHtmlPassOptions& AOptions) {
  TkqBlockSpans blocks(AOptions.TopLevel);
  for (const TkqHtmlPass pass : kqHtmlPasses) pass(AText, AOptions, blocks);
}

void OptimizeCss(QString& AText) {
  TkqHtmlPassOptions everywhere;
  everywhere.TopLevel = false;
  TkqBlockSpans none(false);
  BlankControlChars(AText, everywhere, none);
  CollapseBlankRuns(AText, everywhere, none);
  RemoveBlankEdges(AText, none);
}
