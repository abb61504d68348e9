// TkqRegex_PerlRegEx: the modifier mapping, compiling on demand, matching on the UTF-8 input and
// replacing its first match. One thread per object.

#include "foundation/Regex_PerlRegEx.h"

#include <optional>

#include "foundation/Pcre2Pattern.h"
#include "foundation/StringPrimitives.h"

namespace {

// The compile options of a modifier string.
uint32_t OptionsOf(const QString& AModifiers) {
  // Lowercased first, so "I" and "i" count alike; letters other than i, g, m and x are never
  // looked for.
  const QString letters = XpalLowerCase(AModifiers);
  // Set on every compile: UTF mode, invalid UTF-8 in the subject does not stop matching, and "."
  // also matches line breaks.
  uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_DOTALL;
  if (letters.contains(u'i')) options |= PCRE2_CASELESS;
  // PCRE2 is greedy by default, so a missing "g" turns on ungreedy: "a+" on "aaa" matches one "a"
  // without "g" and all three with it.
  if (!letters.contains(u'g')) options |= PCRE2_UNGREEDY;
  if (letters.contains(u'm')) options |= PCRE2_MULTILINE;
  if (letters.contains(u'x')) options |= PCRE2_EXTENDED;
  return options;
}

// A view of the bytes, not a copy: it stays valid only while ABytes is unchanged.
const PCRE2_UCHAR8* Units(const QByteArray& ABytes) {
  return reinterpret_cast<const PCRE2_UCHAR8*>(ABytes.constData());
}

// The offset after the UTF-8 character at AOffset.
qsizetype NextCharOffset(const QByteArray& AText, qsizetype AOffset) {
  // Steps past the lead byte, then over continuation bytes (10xxxxxx): at offset 0 of "é" (two
  // bytes) it returns 2; at the last character it returns the size.
  do {
    ++AOffset;
  } while (AOffset < AText.size() && (uchar(AText[AOffset]) & 0xC0) == 0x80);
  return AOffset;
}

}  // namespace

struct TkqRegex_PerlRegEx::TEngine {
  QByteArray Pattern;  // the expression in UTF-8
  QByteArray Subject;  // the input in UTF-8
  // Equal to CompiledOptions below, so a fresh object needs no compile.
  uint32_t Options = OptionsOf(QString());
  // What the pattern was last compiled from; a fresh object counts as compiled from "" with
  // the default modifiers, so it compiles nothing until one of them changes.
  QString CompiledExpression;
  // Optional so that reset() makes it differ from any Options value, which forces a new compile
  // after a failed one.
  std::optional<uint32_t> CompiledOptions = OptionsOf(QString());
  TPcre2Pattern<8> Code;
  // Null until the first successful compile; group readers reach it only when MatchResult > 0,
  // which is 0 whenever this is null.
  std::unique_ptr<TPcre2Match<8>> Match;
  int MatchResult = 0;  // of the last match: groups set + 1, or 0
};

TkqRegex_PerlRegEx::TkqRegex_PerlRegEx() : FEngine(std::make_unique<TEngine>()) {}

TkqRegex_PerlRegEx::~TkqRegex_PerlRegEx() = default;

// ---- Groups of the last match ---------------------------------------------------------------

QString TkqRegex_PerlRegEx::GetMatch(int AIdx) {
  const int length = GetMatchLen(AIdx);
  if (length < 0) return QString();
  // Start is a byte offset in Subject, so the group's bytes are cut there and decoded back to
  // text.
  return QString::fromUtf8(FEngine->Subject.sliced(FEngine->Match->Start(AIdx), length));
}

int TkqRegex_PerlRegEx::GetMatchPos(int AIdx) {
  if (AIdx >= FEngine->MatchResult || !FEngine->Match->IsSet(AIdx)) return -1;
  // Byte offsets become 1-based: a match at byte 0 gives 1.
  return int(FEngine->Match->Start(AIdx)) + 1;
}

int TkqRegex_PerlRegEx::GetMatchLen(int AIdx) {
  if (AIdx >= FEngine->MatchResult || !FEngine->Match->IsSet(AIdx)) return -1;
  // A byte length: a group holding "é" gives 2.
  return int(FEngine->Match->End(AIdx) - FEngine->Match->Start(AIdx));
}

int TkqRegex_PerlRegEx::MatchCount() const {
  return FEngine->MatchResult;
}

// ---- Settings -------------------------------------------------------------------------------

void TkqRegex_PerlRegEx::SetExpression(const QString& AValue) {
  FExpression = AValue;
  FEngine->Pattern = AValue.toUtf8();
}

void TkqRegex_PerlRegEx::SetInputString(const QString& AValue) {
  FInputString = AValue;
  FEngine->Subject = AValue.toUtf8();
  // Cleared so group readers never read offsets that point into the previous input.
  FEngine->MatchResult = 0;
}

void TkqRegex_PerlRegEx::SetModifierStr(const QString& AValue) {
  FModifierStr = AValue;
  FEngine->Options = OptionsOf(AValue);
}

bool TkqRegex_PerlRegEx::CompileIfChanged() {
  TEngine& engine = *FEngine;
  if (FExpression == engine.CompiledExpression && engine.CompiledOptions == engine.Options)
    return true;
  // The old match data belongs to the old code, so it goes before compiling.
  engine.MatchResult = 0;
  engine.Match.reset();
  QString error;
  if (!engine.Code.Compile(Units(engine.Pattern), engine.Pattern.size(), engine.Options, 0,
                           error)) {
    engine.CompiledOptions.reset();  // nothing compiled: the next operation tries again
    return false;
  }
  // Match data made from the new code, sized for its groups.
  engine.Match = std::make_unique<TPcre2Match<8>>(engine.Code);
  engine.CompiledExpression = FExpression;
  engine.CompiledOptions = engine.Options;
  return true;
}

// ---- Matching -------------------------------------------------------------------------------

bool TkqRegex_PerlRegEx::MatchFrom(qsizetype AOffset) {
  TEngine& engine = *FEngine;
  engine.MatchResult = 0;
  // An offset equal to the size is allowed, so an empty match at the very end can be found.
  if (!CompileIfChanged() || !engine.Match || AOffset > engine.Subject.size()) return false;
  const int result =
      engine.Match->Run(Units(engine.Subject), engine.Subject.size(), size_t(AOffset));
  // A no-match or error result becomes 0, so the group readers then give -1 and "".
  engine.MatchResult = std::max(result, 0);
  return result > 0;
}

bool TkqRegex_PerlRegEx::Exec() {
  return MatchFrom(0);
}

bool TkqRegex_PerlRegEx::ExecStr(const QString& AInputStr) {
  SetInputString(AInputStr);
  return MatchFrom(0);
}

bool TkqRegex_PerlRegEx::ExecPos(int APos) {
  if (APos < 1) return false;
  // Position 1 is byte 0.
  return MatchFrom(APos - 1);
}

bool TkqRegex_PerlRegEx::ExecNext() {
  const TEngine& engine = *FEngine;
  if (engine.MatchResult == 0) return false;
  const qsizetype start = qsizetype(engine.Match->Start(0));
  const qsizetype end = qsizetype(engine.Match->End(0));
  // A non-empty match: the next search starts where it ended.
  if (end > start) return MatchFrom(end);
  // An empty match at the end: nothing is left to search.
  if (end >= engine.Subject.size()) {
    FEngine->MatchResult = 0;
    return false;
  }
  // Past an empty match by one whole character, so the same empty match is not found again and no
  // search starts inside a character.
  return MatchFrom(NextCharOffset(engine.Subject, end));
}

// ---- Replacing ------------------------------------------------------------------------------

template <typename Replacement>
QString TkqRegex_PerlRegEx::ReplaceFirst(const QString& AInputStr, Replacement&& AReplacement) {
  // Also clears the state of any earlier match.
  SetInputString(AInputStr);
  FOpResultReplace = false;
  if (!MatchFrom(0)) return AInputStr;
  // Taken first: a callback may match again.
  const QByteArray subject = FEngine->Subject;
  const qsizetype start = qsizetype(FEngine->Match->Start(0));
  const qsizetype end = qsizetype(FEngine->Match->End(0));
  // May run a callback that matches again, which is why the subject and offsets were copied first.
  const std::optional<QByteArray> replacement = AReplacement();
  if (!replacement) return AInputStr;
  FOpResultReplace = true;
  return QString::fromUtf8(subject.first(start) + *replacement + subject.sliced(end));
}

QString TkqRegex_PerlRegEx::Replace(const QString& AInputStr, const QString& AReplaceStr) {
  return ReplaceFirst(AInputStr, [&]() -> std::optional<QByteArray> {
    const QByteArray replace = AReplaceStr.toUtf8();
    const QByteArray& subject = FEngine->Subject;
    QByteArray expanded(replace.size() + 64, Qt::Uninitialized);
    for (;;) {
      PCRE2_SIZE length = expanded.size();
      const int result =
          pcre2_substitute_8(FEngine->Code.Code(), Units(subject), subject.size(), 0,
                             PCRE2_SUBSTITUTE_MATCHED | PCRE2_SUBSTITUTE_REPLACEMENT_ONLY |
                                 PCRE2_SUBSTITUTE_OVERFLOW_LENGTH,
                             FEngine->Match->Data(), nullptr, Units(replace), replace.size(),
                             reinterpret_cast<PCRE2_UCHAR8*>(expanded.data()), &length);
      if (result == PCRE2_ERROR_NOMEMORY) {
        // Grows to the length PCRE2 reported and tries again.
        expanded.resize(qsizetype(length));
        continue;
      }
      // Any other error leaves the input unchanged.
      if (result < 0) return std::nullopt;
      // Now the length written, without the terminating zero.
      expanded.truncate(qsizetype(length));
      return expanded;
    }
  });
}

QString TkqRegex_PerlRegEx::ReplaceEx(const QString& AInputStr,
                                      const TkqRegexReplaceFunction& AReplaceFunc) {
  return ReplaceFirst(AInputStr, [&]() -> std::optional<QByteArray> {
    // No function: the match is replaced by nothing and counts as replaced.
    if (!AReplaceFunc) return QByteArray();
    return AReplaceFunc(*this).toUtf8();
  });
}
