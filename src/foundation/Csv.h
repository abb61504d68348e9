#pragma once

// The CSV/TSV table codec and the extraction of text between tags. Plain functions, safe from
// any thread.

#include <QChar>
#include <QString>

#include "foundation/CommonTypes.h"

// --- CSV/TSV codec ---------------------------------------------------------------------------
// Lines separated by CR LF, cells by one separator character (",", ";" or TAB). A cell that
// holds the separator or a line break is enclosed in double quotes; a double quote inside a
// cell is written as two apostrophes, which the reader keeps. The text has no leading or
// trailing white space.

// Row 0 gives the column count; every row must hold at least that many cells (surplus cells
// are not written). Cells are trimmed; with AReplaceLineBreaks a line break in a cell becomes
// two spaces, otherwise the cell is quoted and keeps it as CR LF.
QString TableToCSVStr(const TkqDynTypeStringStringArray& ARows, const QString& ASep,
                      bool AReplaceLineBreaks);
// Reads a text written by TableToCSVStr (or by hand). The separator is whichever of ";",
// "," and TAB comes first in the first line ("," when none), quotes not considered; the first
// line's field count is the column count: surplus fields are dropped, missing ones empty.
// Fields are trimmed; enclosing quotes go when every non-empty field of the line is enclosed
// or when the field holds the separator. Never fails.
TkqDynTypeStringStringArray CSVStrToTable(const QString& AText);
// One line split at ASep. A field that begins with AQuote runs to the next AQuote (or to the
// end of the line when none follows), separators included, and goes on after it. Fields keep
// their quotes and spaces; a line ending with ASep yields no trailing empty field.
TkqDynStringArray CSVLineToArr(const QString& ALine, QChar ASep, QChar AQuote);

// --- Tagged text -----------------------------------------------------------------------------
// A start tag and an end tag, each one text (the first part) or two parts that follow each
// other with anything between them ("<col" and ">" match "<col width=2>").

// Finds the start tag (none when AStart1 is empty: the inner text starts at 1), then the
// end tag after it, its first occurrence or with ALastEnd its last one. AIgnoreCase compares
// through XpalLowerCase; every text returned is cut from ASource in its own case.
// On success AInner is the text between the tags and AAfter the text after the end tag (with
// an empty AEnd1: AInner empty and AAfter the text after the start tag). On failure the
// result is False, AInner empty, AAfter ASource, and AFoundStart holds the start tag when only
// the end tag was missing.
bool StrExtractTaggedEx(const QString& AStart1, const QString& AStart2, const QString& AEnd1,
                        const QString& AEnd2, const QString& ASource, bool AIgnoreCase,
                        bool ALastEnd, QString& AInner, QString& AAfter, QString& AFoundStart,
                        QString& AFoundEnd);
// StrExtractTaggedEx with the first end tag, without the tag texts.
bool StrExtractTagged(const QString& AStart1, const QString& AStart2, const QString& AEnd1,
                      const QString& AEnd2, const QString& ASource, bool AIgnoreCase,
                      QString& AInner, QString& AAfter);
