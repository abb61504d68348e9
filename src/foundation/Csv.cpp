// CSV/TSV tables and tagged text. No state.

#include "foundation/Csv.h"

#include <algorithm>

#include "foundation/StringHelpers.h"
#include "foundation/TextBasics.h"

namespace {

const QString kDoubleQuote = QStringLiteral("\"");
constexpr QChar kQuote = u'"';

QString CellToCSV(const QString& ACell, const QString& ASep, bool AReplaceLineBreaks) {
  // The cell is trimmed and its line breaks are brought to CR LF first, so one search for CR LF
  // finds a break of any kind.
  QString cell = StrReplaceLineBreaks(Trim(ACell), kCRLF);
  const bool holdsSep = XpalPos(ASep, cell) > 0;
  bool holdsBreak = XpalPos(kCRLF, cell) > 0;
  if (holdsBreak && AReplaceLineBreaks) {
    cell = StrReplaceAll(cell, kCRLF, QStringLiteral("  "), false);
    holdsBreak = false;
  }
  // This runs after the separator test and does not cause quoting. With "," as separator, a,b
  // becomes "a,b", but say "hi" becomes say ''hi'' without enclosing quotes.
  cell = StrReplaceAll(cell, kDoubleQuote, QStringLiteral("''"), false);
  return holdsSep || holdsBreak ? kDoubleQuote + cell + kDoubleQuote : cell;
}

bool IsEnclosed(const QString& AField) {
  // A field made of a single double quote counts as enclosed, because its first and last character
  // are the same one.
  return !AField.isEmpty() && AField.front() == kQuote && AField.back() == kQuote;
}

QChar DetectSeparator(const QString& AFirstLine) {
  // Only the earliest match counts, and ExtractResultStr holds which separator it was: in "a,b;c"
  // the comma at 2 comes before the semicolon at 4, so "," is chosen.
  const TkqSearchResEx found = StrSearchFirstOf(
      AFirstLine, 1, {QStringLiteral(";"), QStringLiteral(","), QStringLiteral("\t")}, 1, false);
  return found.WasSuccess ? found.ExtraResultStr.front() : QChar(u',');
}

TkqDynStringArray CSVLineToRow(const QString& ALine, QChar ASep, int AColumns) {
  TkqDynStringArray fields = CSVLineToArr(ALine, ASep, kQuote);
  StrArrTrimAll(fields);
  // True for a line without fields, and when only empty and quoted fields appear.
  const bool allEnclosed = std::all_of(fields.cbegin(), fields.cend(), [](const QString& f) {
    return f.isEmpty() || IsEnclosed(f);
  });

  // Every row gets exactly AColumns cells: missing fields stay empty and surplus fields are never
  // copied.
  TkqDynStringArray row(AColumns);
  for (qsizetype j = 0; j < std::min<qsizetype>(fields.size(), AColumns); ++j) {
    const QString& field = fields.at(j);
    // With "," as separator in the line "x", "a,b", z, the field "x" keeps its quotes (the line is
    // not all quoted and "x" holds no comma), while "a,b" loses them.
    const bool unquote = IsEnclosed(field) && (allEnclosed || XpalPos(QString(ASep), field) > 0);
    // The 1-based range 2..Len-1 drops the first and last character, which are the quotes.
    row[j] = unquote ? XpalCopyRange(field, 2, Len(field) - 1) : field;
  }
  return row;
}

}  // namespace

// --- CSV/TSV codec ---------------------------------------------------------------------------

QString TableToCSVStr(const TkqDynTypeStringStringArray& ARows, const QString& ASep,
                      bool AReplaceLineBreaks) {
  if (ARows.isEmpty()) return QString();
  // Row 0 alone sets the column count; any cells beyond it in later rows are not written.
  const qsizetype columns = ARows.first().size();
  TkqStringBuilder builder;
  for (const TkqDynStringArray& row : ARows) {
    // The assertion only works in debug builds; elsewhere row.value(j) gives an empty cell where a
    // row runs short.
    Q_ASSERT_X(row.size() >= columns, "TableToCSVStr", "row shorter than row 0");
    TkqDynStringArray cells;
    cells.reserve(columns);
    for (qsizetype j = 0; j < columns; ++j) {
      cells.append(CellToCSV(row.value(j), ASep, AReplaceLineBreaks));
    }
    builder.AppendStr(StrArrJoin(cells, ASep, true));
    builder.AppendStr(kCRLF);
  }
  // The trim removes the CR LF left after the last row.
  return Trim(builder.GetFullStr(false));
}

TkqDynTypeStringStringArray CSVStrToTable(const QString& AText) {
  TkqDynTypeStringStringArray table;
  const TkqDynStringArray lines = StrSplitToArr(StrReplaceLineBreaks(Trim(AText), kLF), kLF, false);
  if (lines.isEmpty()) return table;

  const QChar sep = DetectSeparator(lines.first());
  // The separator is detected without regard to quotes, but the column count is taken with quote
  // handling, so a quoted separator in the first line does not add a column.
  const int columns = int(CSVLineToArr(lines.first(), sep, kQuote).size());
  table.reserve(lines.size());
  for (const QString& line : lines) table.append(CSVLineToRow(line, sep, columns));
  return table;
}

TkqDynStringArray CSVLineToArr(const QString& ALine, QChar ASep, QChar AQuote) {
  TkqDynStringArray fields;
  const QString quote(AQuote);
  int fieldStart = 0;  // 1-based; 0 while no field has started
  int i = 1;
  // i is a 1-based position. fieldStart > 0 means a field is open, so a quote inside an open field
  // is an ordinary character.
  while (i <= Len(ALine)) {
    const QChar c = ALine.at(i - 1);
    if (c == ASep) {
      // Two separators in a row give an empty field: "a,,b" gives a, "" and b. The separator
      // itself is never part of a field.
      fields.append(fieldStart > 0 ? XpalCopyRange(ALine, fieldStart, i - 1) : QString());
      fieldStart = 0;
      ++i;
    } else if (c == AQuote && fieldStart == 0) {
      fieldStart = i;
      // Jumps past the closing quote but leaves the field open, so separators inside the quotes
      // are skipped and text after the closing quote joins the field. For "a,b",c the closing
      // quote is at 5 and i moves to 6; the comma there ends the field "a,b" (with its quotes).
      const int closing = XpalPosEx(quote, ALine, i + 1, 0);
      // With no closing quote, the rest of the line becomes this field.
      i = closing > 0 ? closing + 1 : Len(ALine) + 1;
    } else {
      if (fieldStart == 0) fieldStart = i;
      ++i;
    }
  }
  // Only a field still open is added, so a line ending in the separator adds nothing more.
  if (fieldStart > 0) fields.append(XpalCopyFrom(ALine, fieldStart));
  return fields;
}

// --- Tagged text -----------------------------------------------------------------------------

bool StrExtractTaggedEx(const QString& AStart1, const QString& AStart2, const QString& AEnd1,
                        const QString& AEnd2, const QString& ASource, bool AIgnoreCase,
                        bool ALastEnd, QString& AInner, QString& AAfter, QString& AFoundStart,
                        QString& AFoundEnd) {
  // The outputs are cleared first, so none keeps a value from an earlier call.
  AInner.clear();
  AAfter.clear();
  AFoundStart.clear();
  AFoundEnd.clear();
  const auto fold = [AIgnoreCase](const QString& s) { return AIgnoreCase ? XpalLowerCase(s) : s; };
  // The search runs in the folded copy w, and the positions found there are used to cut the texts
  // from ASource.
  const QString w = fold(ASource);
  const auto fail = [&] {
    AAfter = ASource;
    return false;
  };
  // ATag's first (ALast: last) occurrence after APos: its start in AFoundAt; the result is
  // the position of its last unit, 0 when there is none.
  const auto findAfter = [&](const QString& ATag, int APos, bool ALast, int& AFoundAt) {
    // The search starts at APos + 1; with ALast it takes the last occurrence instead of the first.
    AFoundAt = ALast ? XpalPosRev(ATag, w, MaxInt, APos + 1) : XpalPosEx(ATag, w, APos + 1, 0);
    // The returned position is the tag's last unit: "<b>" found at 5 gives 7.
    return AFoundAt > 0 ? AFoundAt + Len(ATag) - 1 : 0;
  };

  int tagAt = 0;
  int innerStart = 1;
  if (!AStart1.isEmpty()) {
    int tagEnd = findAfter(fold(AStart1), 0, false, tagAt);
    if (tagEnd == 0) return fail();
    const int start1At = tagAt;
    if (!AStart2.isEmpty()) {
      // The second part is searched only after the first part's end, with anything allowed
      // between. In "x<col width=2>y</col>", "<col" ends at 5, ">" is found at 14, AFoundStart is
      // units 2..14 and the inner text starts at 15.
      tagEnd = findAfter(fold(AStart2), tagEnd, false, tagAt);
      if (tagEnd == 0) return fail();
    }
    AFoundStart = XpalCopyRange(ASource, start1At, tagEnd);
    innerStart = tagEnd + 1;
  }

  if (AEnd1.isEmpty()) {
    AAfter = XpalCopyFrom(ASource, innerStart);
    return true;
  }
  // The end tag is searched from innerStart onwards, so it cannot overlap the start tag.
  int tagEnd = findAfter(fold(AEnd1), innerStart - 1, ALastEnd, tagAt);
  // A start tag already found stays in AFoundStart after this failure.
  if (tagEnd == 0) return fail();
  const int end1At = tagAt;
  if (!AEnd2.isEmpty()) {
    tagEnd = findAfter(fold(AEnd2), tagEnd, ALastEnd, tagAt);
    if (tagEnd == 0) return fail();
  }
  AFoundEnd = XpalCopyRange(ASource, end1At, tagEnd);
  // In the example above, "</col>" is found at 16, so AInner is unit 15 ("y") and AAfter starts at
  // 22, which is empty.
  AInner = XpalCopyRange(ASource, innerStart, end1At - 1);
  AAfter = XpalCopyFrom(ASource, tagEnd + 1);
  return true;
}

bool StrExtractTagged(const QString& AStart1, const QString& AStart2, const QString& AEnd1,
                      const QString& AEnd2, const QString& ASource, bool AIgnoreCase,
                      QString& AInner, QString& AAfter) {
  QString foundStart;
  QString foundEnd;
  // Takes the first end tag (ALastEnd false) and discards the texts of the tags.
  return StrExtractTaggedEx(AStart1, AStart2, AEnd1, AEnd2, ASource, AIgnoreCase, false, AInner,
                            AAfter, foundStart, foundEnd);
}
