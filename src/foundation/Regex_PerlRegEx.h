#pragma once

// TkqRegex_PerlRegEx, the regular-expression facade on PCRE2's 8-bit library. Positions and
// lengths are 1-based byte positions and byte lengths in the UTF-8 form of the input. An object
// belongs to one thread and owns its compiled pattern and match state.

#include <memory>

#include "foundation/Regex_Base.h"

// Modifier letters, in either case: "i" case-insensitive, "g" greedy (ungreedy without it), "m"
// multi-line, "x" extended syntax; "." always matches line breaks too; other characters are
// ignored. The pattern is compiled when an operation needs it and the expression or the
// modifiers differ from the last successful compile. No operation raises: a pattern that does
// not compile and errors while matching give False, or the input unchanged.
class TkqRegex_PerlRegEx : public TkqRegex_Base {
 public:
  TkqRegex_PerlRegEx();
  ~TkqRegex_PerlRegEx() override;

  // "" and -1 for a group outside the last match or not set in it, and after a failed match.
  QString GetMatch(int AIdx) override;
  int GetMatchPos(int AIdx) override;
  int GetMatchLen(int AIdx) override;
  // The highest group set in the last match + 1; 0 when the last match failed.
  int MatchCount() const override;
  void SetExpression(const QString& AValue) override;
  void SetInputString(const QString& AValue) override;
  void SetModifierStr(const QString& AValue) override;
  bool Exec() override;
  bool ExecStr(const QString& AInputStr) override;
  // False for APos < 1 or past the end of the input + 1.
  bool ExecPos(int APos) override;
  // From the end of the last match, one character further after an empty match; False when
  // the last match failed.
  bool ExecNext() override;
  // The replacement text may name groups as PCRE2 does: "$1", "${1}", "${name}"; "$$" is "$".
  QString Replace(const QString& AInputStr, const QString& AReplaceStr) override;
  QString ReplaceEx(const QString& AInputStr, const TkqRegexReplaceFunction& AReplaceFunc) override;

 private:
  struct TEngine;

  bool CompileIfChanged();
  bool MatchFrom(qsizetype AOffset);
  // AInputStr with its first match replaced by what AReplacement gives (UTF-8; nothing: no
  // replacement).
  template <typename Replacement>
  QString ReplaceFirst(const QString& AInputStr, Replacement&& AReplacement);

  std::unique_ptr<TEngine> FEngine;
};
