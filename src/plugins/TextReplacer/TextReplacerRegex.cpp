// TTextReplacerRegex: modifier letters, compiling, replacing every match, and the one-pass
// expansion of replacement texts. Any thread.

#include "plugins/TextReplacer/TextReplacerRegex.h"

#include <algorithm>

#include "foundation/Errors.h"

namespace {

// The compile options of a modifier string; false with ABad set for a character that is not a
// modifier.
bool OptionsOf(const QString& AModifiers, uint32_t& AOptions, QChar& ABad) {
  bool on = true;
  bool caseless = false, dotAll = true, greedy = true, multiLine = false, extended = false;
  for (const QChar c : AModifiers) {
    switch (c.unicode() < 0x80 ? c.toLower().unicode() : 0) {
      case u'-':
        on = false;
        break;
      case u'i':
        caseless = on;
        break;
      case u's':
        dotAll = on;
        break;
      case u'g':
        greedy = on;
        break;
      case u'm':
        multiLine = on;
        break;
      case u'x':
        extended = on;
        break;
      case u'r':
        break;
      default:
        ABad = c;
        return false;
    }
  }
  AOptions = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  if (caseless) AOptions |= PCRE2_CASELESS;
  if (dotAll) AOptions |= PCRE2_DOTALL;
  if (!greedy) AOptions |= PCRE2_UNGREEDY;
  if (multiLine) AOptions |= PCRE2_MULTILINE;
  if (extended) AOptions |= PCRE2_EXTENDED;
  return true;
}

// The character a backslash escape stands for; null when AEscaped makes no escape.
QChar EscapedChar(QChar AEscaped) {
  switch (AEscaped.unicode()) {
    case u'r':
      return u'\r';
    case u'n':
      return u'\n';
    case u't':
      return u'\t';
    case u'f':
      return u'\f';
    case u'\\':
      return u'\\';
    default:
      return QChar();
  }
}

// How many of the digits at APos name a group from 1 to AGroupCount (the longest such run),
// with the group in AGroup; 0 when none does.
int GroupDigits(QStringView AText, qsizetype APos, int AGroupCount, int& AGroup) {
  if (APos >= AText.size() || AText[APos] < u'1' || AText[APos] > u'9') return 0;
  qsizetype end = APos;
  while (end < AText.size() && end - APos < 6 && AText[end] >= u'0' && AText[end] <= u'9') ++end;
  for (int digits = int(end - APos); digits > 0; --digits) {
    AGroup = AText.sliced(APos, digits).toInt();
    if (AGroup <= AGroupCount) return digits;
  }
  return 0;
}

// The offset after the character at AOffset (a surrogate pair is one character).
qsizetype NextCharOffset(QStringView AText, qsizetype AOffset) {
  const bool pair = AText[AOffset].isHighSurrogate() && AOffset + 1 < AText.size() &&
                    AText[AOffset + 1].isLowSurrogate();
  return AOffset + (pair ? 2 : 1);
}

}  // namespace

QString TextReplacerExpand(QStringView ATemplate, int AGroupCount,
                           const std::function<QStringView(int)>& AGroup) {
  QString result;
  result.reserve(ATemplate.size());
  for (qsizetype i = 0; i < ATemplate.size(); ++i) {
    const QChar c = ATemplate[i];
    if (c != u'\\' || i + 1 == ATemplate.size()) {
      result += c;
      continue;
    }
    if (const QChar escaped = EscapedChar(ATemplate[i + 1]); !escaped.isNull()) {
      result += escaped;
      ++i;
      continue;
    }
    int group = 0;
    const int digits = GroupDigits(ATemplate, i + 1, AGroupCount, group);
    if (digits > 0) {
      result += AGroup(group);
      i += digits;
    } else {
      result += c;
    }
  }
  return result;
}

QString TextReplacerUnescape(QStringView AText) {
  return TextReplacerExpand(AText, 0, nullptr);
}

TTextReplacerRegex::TTextReplacerRegex(const QString& AExpression, const QString& AModifiers)
    : FExpression(AExpression) {
  uint32_t options = 0;
  QChar bad;
  QString error;
  if (!OptionsOf(AModifiers, options, bad))
    FError = QStringLiteral(
                 "The modifiers \"%1\" hold \"%2\"; only i, r, s, g, m, x and \"-\" "
                 "are allowed.")
                 .arg(AModifiers, bad);
  else if (!FPattern.Compile(reinterpret_cast<const PCRE2_UCHAR16*>(AExpression.utf16()),
                             AExpression.size(), options, PCRE2_NEWLINE_ANYCRLF, error))
    FError = QStringLiteral("The expression \"%1\" does not compile: %2.").arg(AExpression, error);
}

QString TTextReplacerRegex::ReplaceAll(const QString& AText, const QString& ATemplate) const {
  if (!FError.isEmpty()) throw EkqOperationNotPossible(FError);
  TPcre2Match<16> match(FPattern);
  const auto* subject = reinterpret_cast<const PCRE2_UCHAR16*>(AText.utf16());
  const QStringView text(AText);
  QString result;
  qsizetype copied = 0;  // the text before it is in the result
  qsizetype offset = 0;  // where the next search starts
  for (;;) {
    const int found = match.Run(subject, size_t(text.size()), size_t(offset));
    if (found == PCRE2_ERROR_NOMATCH) break;
    if (found < 0)
      throw EkqOperationNotPossible(QStringLiteral("The expression \"%1\" failed: %2.")
                                        .arg(FExpression, Pcre2ErrorMessage(found)));
    const qsizetype start = std::max(qsizetype(match.Start(0)), copied);
    const qsizetype end = std::max(qsizetype(match.End(0)), start);
    result += text.sliced(copied, start - copied);
    result += TextReplacerExpand(ATemplate, found - 1, [&](int AGroup) {
      return match.IsSet(AGroup) ? text.sliced(qsizetype(match.Start(AGroup)),
                                               qsizetype(match.End(AGroup) - match.Start(AGroup)))
                                 : QStringView();
    });
    copied = end;
    if (end > start)
      offset = end;
    else if (end < text.size())
      offset = NextCharOffset(text, end);
    else
      break;
  }
  if (copied == 0 && result.isEmpty()) return AText;  // nothing was replaced
  result += text.sliced(copied);
  return result;
}
