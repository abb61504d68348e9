#pragma once

// The web page optimizer's server-side passes: one scanner over the code of a server-side block
// (or a whole CSS or Perl file), driven by one set of tables per language. Plain functions on
// texts the caller owns; the tables are constants. Any thread.

#include <QList>
#include <QString>

#include "foundation/CommonTypes.h"
#include "plugins/WebPageOptimizer/WebPagePasses.h"

enum TkqWPOcurrentLanguage : quint8 {
  wpoclNone,
  wpoclHtmlMix,
  wpoclCss,
  wpoclPhp,
  wpoclPerl,
  wpoclJsp,
  wpoclAspVb
};

struct TkqCommentMarkers {
  QString Start;
  QString End;
};

// What the scanner knows of one language.
struct TkqServerSideLanguage {
  TkqWPOcurrentLanguage Language;
  // One of these ends the code in front of an output keyword ("" ends any code).
  TkqDynStringArray BeforeKeyword;
  // Output keywords, compared with case when KeywordCase.
  TkqDynStringArray Keywords;
  bool KeywordCase;
  // One of these stands within the two characters behind an output keyword.
  TkqDynStringArray AfterKeyword;
  // Texts that end an output statement's arguments, and statement ends.
  TkqDynStringArray Terminators;
  TkqDynStringArray StatementEnds;
  // String delimiters; for each, the indexes (comma-separated) of the escapes valid in it.
  TkqDynStringArray Delimiters;
  TkqDynStringArray Escapes;
  TkqDynStringArray DelimiterEscapes;
  // Concatenation operators, longest first.
  TkqDynStringArray Concatenations;
  // A comment start may have several ends; the earliest ends the comment.
  QList<TkqCommentMarkers> Comments;
  // A line break inside a printed string: LineBreak as it is (RawLineBreaks), or the string
  // closed, JoinOperator, LineBreak, JoinOperator and the string reopened.
  bool RawLineBreaks;
  QString LineBreak;
  QString JoinOperator;
};

// The tables of wpoclPhp, wpoclPerl, wpoclJsp, wpoclAspVb or wpoclCss.
const TkqServerSideLanguage& ServerSideLanguage(TkqWPOcurrentLanguage ALanguage);

// Removes the comments of ACode and runs the HTML passes (not at top level) over the content of
// the strings that output statements print, with the language's line break in place of
// AHtml.LineBreak when that is not empty. Everything else stays as written. Raises
// EkqTagMatchError (comment start, its first end in the tables: "*/", or "\r\n" for a line
// comment) for a comment without its end, except in PHP, where it runs to the end of the code.
void ScanServerSideCode(QString& ACode, const TkqServerSideLanguage& ALanguage,
                        const TkqHtmlPassOptions& AHtml);
