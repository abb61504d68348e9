#pragma once

// TTextReplacerRegex, the text replacer's regular expressions on PCRE2's 16-bit library, and the
// expansion of its replacement texts. A compiled object is only read afterwards, so all workers
// share one per row.

#include <QString>
#include <functional>

#include "foundation/Pcre2Pattern.h"

// One expression under a modifier string. Letters, in either case: "i" ignore case (off), "s"
// "." matches line breaks (on), "g" greedy quantifiers (on; off: ungreedy), "m" "^" and "$" at
// every line (off), "x" extended syntax (off), "r" accepted and ignored; "-" turns the letters
// after it off. Any other character, a blank included, is an error. Lines end at CR, LF or
// CR LF; "\w" and the other classes are ASCII only.
class TTextReplacerRegex {
 public:
  // Compiles; a failure is kept in Error and raised by ReplaceAll.
  TTextReplacerRegex(const QString& AExpression, const QString& AModifiers);

  // What is wrong with the expression or the modifiers; "" when compiled.
  const QString& Error() const { return FError; }

  // AText with every match replaced by ATemplate expanded for it (TextReplacerExpand, the
  // groups of the match up to the highest one set). After an empty match the search goes on one
  // character further. Raises EkqOperationNotPossible with Error, or with a matching error.
  QString ReplaceAll(const QString& AText, const QString& ATemplate) const;

 private:
  QString FExpression;
  QString FError;
  TPcre2Pattern<16> FPattern;
};

// ATemplate read in one pass from left to right: "\r", "\n", "\t", "\f" become CR, LF, tab and
// form feed, "\\" one backslash, and "\" with digits the text of group N (AGroup(N)) for the
// longest leading run of the digits that names a group from 1 to AGroupCount; any other
// backslash stays as it is. Inserted group text is never read again.
QString TextReplacerExpand(QStringView ATemplate, int AGroupCount,
                           const std::function<QStringView(int)>& AGroup);
// The escapes of ATemplate resolved, without groups.
QString TextReplacerUnescape(QStringView AText);
