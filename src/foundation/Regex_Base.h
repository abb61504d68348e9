#pragma once

// TkqRegex_Base, the interface of the regular-expression facade: an expression, an input string
// and a modifier string; matching, group reading and replacing one match. An object belongs to
// one thread.

#include <QString>
#include <functional>

class TkqRegex_Base;

// Called at a match with the regular-expression object (whose groups it may read); returns the
// replacement text.
using TkqRegexReplaceFunction = std::function<QString(TkqRegex_Base& ARegex)>;

// The base versions do nothing useful: the setters store the value, ExecStr stores its input,
// the position, length and count readers give -1, GetMatch and the replacements give "", and
// the Exec family gives False.
class TkqRegex_Base {
 public:
  TkqRegex_Base() = default;
  TkqRegex_Base(const TkqRegex_Base&) = delete;
  TkqRegex_Base& operator=(const TkqRegex_Base&) = delete;
  virtual ~TkqRegex_Base() = default;

  const QString& Expression() const { return FExpression; }
  const QString& InputString() const { return FInputString; }
  const QString& ModifierStr() const { return FModifierStr; }
  // True when the last Replace or ReplaceEx replaced something.
  bool OpResultReplace() const { return FOpResultReplace; }
  void SetOpResultReplace(bool AValue) { FOpResultReplace = AValue; }

  // Group AIdx of the last match (0: the whole match): its text, position and length.
  virtual QString GetMatch(int) { return QString(); }
  virtual int GetMatchPos(int) { return -1; }
  virtual int GetMatchLen(int) { return -1; }
  virtual int MatchCount() const { return -1; }
  virtual void SetExpression(const QString& AValue) { FExpression = AValue; }
  virtual void SetInputString(const QString& AValue) { FInputString = AValue; }
  virtual void SetModifierStr(const QString& AValue) { FModifierStr = AValue; }
  // Match from the start, from the start of AInputStr, from position APos, after the last match.
  virtual bool Exec() { return false; }
  virtual bool ExecStr(const QString& AInputStr) {
    FInputString = AInputStr;
    return false;
  }
  virtual bool ExecPos(int) { return false; }
  virtual bool ExecNext() { return false; }
  // AInputStr with its first match replaced by AReplaceStr, or by what AReplaceFunc returns.
  virtual QString Replace(const QString&, const QString&) { return QString(); }
  virtual QString ReplaceEx(const QString&, const TkqRegexReplaceFunction&) { return QString(); }

 protected:
  QString FExpression;
  QString FInputString;
  QString FModifierStr;
  bool FOpResultReplace = false;
};
