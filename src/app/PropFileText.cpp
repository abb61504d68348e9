// TPropFileText: file properties' init and persisted data.

#include "app/PropFileText.h"

#include "foundation/IniHelpers.h"
#include "foundation/StreamValues.h"

// Holds a file property's default text, current text and flags, and loads and saves them from
// streams. It also translates between the stored text, with its CR LF or CR line breaks, and an
// edit's text with one "\n" per break. SetShownText brings back the stored line break when the
// text really changes. ShownPosition maps a stored offset to the shown one by subtracting one for
// each CR LF before it.
void TPropFileText::LoadInitData(TStream& AStream) {
  FTextDef = StreamReadStrUtf8(AStream);
  FFlags = quint32(StreamReadInt32(AStream));
  FText = FTextDef;
}

void TPropFileText::LoadPerstData(TStream& AStream) {
  FText = StreamReadStrUtf8(AStream);
  if (FText != FTextDef && IsIni()) FText = IniMergeText(FTextDef, FText);
}

void TPropFileText::SavePerstData(TStream& AStream) const {
  StreamWriteStrUtf8Bom(AStream, FText.toUtf8());
}

namespace {

QString ToShown(const QString& AText) {
  QString shown = AText;
  // CR LF is replaced before a lone CR; in the other order each CR LF would become two breaks.
  return shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// The first line break of AText; empty without one.
QString LineBreakOf(const QString& AText) {
  const qsizetype cr = AText.indexOf(u'\r');
  if (cr < 0) return AText.contains(u'\n') ? QStringLiteral("\n") : QString();
  // "a\r\nb" gives "\r\n" and "a\rb" gives "\r"; only the first CR decides.
  return AText.mid(cr + 1, 1) == u"\n" ? QStringLiteral("\r\n") : QStringLiteral("\r");
}

}  // namespace

QString TPropFileText::ShownText() const {
  return ToShown(FText);
}

void TPropFileText::SetShownText(const QString& AShown) {
  // Comparing with ShownText first leaves Text() untouched when the edit differs only in line
  // breaks, so a text with mixed breaks keeps them.
  if (AShown == ShownText()) return;
  QString lineBreak = LineBreakOf(FText);
  if (lineBreak.isEmpty()) lineBreak = LineBreakOf(FTextDef);
  FText = lineBreak.isEmpty() ? AShown : QString(AShown).replace(u'\n', lineBreak);
}

int TPropFileText::ShownPosition(int AOffset) const {
  const int end = int(qBound(qsizetype(0), qsizetype(AOffset), FText.size()));
  int position = end;
  // For Text() "a\r\nb" and offset 3 (the b), one CR LF lies before it, so the position is 2, the
  // b in "a\nb".
  for (int i = 0; i + 1 < end; ++i)
    if (FText[i] == u'\r' && FText[i + 1] == u'\n') --position;
  return position;
}
