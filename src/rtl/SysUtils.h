#pragma once

// Small string, number and file-name routines of the run-time library. None of them depends on
// the process locale. Positions are 1-based, 0 for "not found". Safe from any thread.

#include <QFlags>
#include <QString>
#include <limits>

constexpr int MaxInt = std::numeric_limits<int>::max();

// --- Trimming: characters up to U+0020 are removed at the ends; U+00A0 is kept.
QString Trim(const QString& S);
QString TrimLeft(const QString& S);
QString TrimRight(const QString& S);

// --- Integers. The readers trim blanks, then take an optional sign and decimal digits,
// or "$", "0x" or "0X" followed by hexadecimal digits. A hexadecimal value may use every
// bit of the type ("$FFFFFFFF" is -1 as an int); a decimal one must fit the type.
// StrToInt and StrToInt64 raise EConvertError for anything else.
QString IntToStr(int AValue);
QString IntToStr(qint64 AValue);
int StrToInt(const QString& S);
int StrToIntDef(const QString& S, int ADefault);
bool TryStrToInt(const QString& S, int& AValue);
qint64 StrToInt64(const QString& S);
qint64 StrToInt64Def(const QString& S, qint64 ADefault);
bool TryStrToInt64(const QString& S, qint64& AValue);

// --- Floating point, "." as the decimal separator. FloatToStr writes up to 15
// significant digits, in scientific form ("1.5E-7", "1E15") for very small or large values.
// The readers trim blanks and take [sign] digits [. digits] [E [sign] digits];
// StrToFloat raises EConvertError for anything else, also for values out of range.
QString FloatToStr(double AValue);
double StrToFloat(const QString& S);
double StrToFloatDef(const QString& S, double ADefault);
bool TryStrToFloat(const QString& S, double& AValue);
// AValue in a picture of "0" (a digit always written), "#" (a digit written when needed), one
// "." and "," in the integer part (thousands grouped by ","): "0.00" gives "3.14", "#,##0.0#"
// gives "1,234.5". Halves round away from zero. Other characters are copied where they stand
// in front of or behind the number.
QString FormatFloat(const QString& AFormat, double AValue);

// --- Case. UpperCase/LowerCase map ASCII letters only. AnsiLowerCase maps every code
// point (a surrogate pair as one) to its lower case when that keeps the number of code
// units, so positions found in the result hold in the original.
QString UpperCase(const QString& S);
QString LowerCase(const QString& S);
QString AnsiLowerCase(const QString& S);
QString AnsiLowerCaseFileName(const QString& S);

// --- Comparison: < 0, 0 or > 0.
// CompareStr: code-unit order. AnsiCompareStr: case-sensitive, but letters that differ
// only in case sort together (lower-cased code-point order first, then code-point order).
// CompareText/SameText: case-insensitive, through AnsiLowerCase.
int CompareStr(const QString& S1, const QString& S2);
int AnsiCompareStr(const QString& S1, const QString& S2);
int CompareText(const QString& S1, const QString& S2);
bool SameText(const QString& S1, const QString& S2);

// --- Substrings.
int Pos(const QString& ASubStr, const QString& S);
int AnsiPos(const QString& ASubStr, const QString& S);
// ACount code units from AIndex (below 1 taken as 1); empty past the end or for ACount < 1.
QString Copy(const QString& S, int AIndex, int ACount);
QString StringOfChar(QChar AChar, int ACount);
QString QuotedStr(const QString& S);

enum TReplaceFlag : unsigned { rfReplaceAll = 0x1, rfIgnoreCase = 0x2 };
Q_DECLARE_FLAGS(TReplaceFlags, TReplaceFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TReplaceFlags)

// Replaces the first (rfReplaceAll: every) occurrence of AOldPattern; rfIgnoreCase
// compares through AnsiLowerCase. An empty AOldPattern leaves S as it is.
QString StringReplace(const QString& S, const QString& AOldPattern, const QString& ANewPattern,
                      TReplaceFlags AFlags);

// --- File names, with "/" as the only path delimiter.
QString IncludeTrailingPathDelimiter(const QString& S);
QString ExcludeTrailingPathDelimiter(const QString& S);
QString ExtractFilePath(const QString& AFileName);  // up to and with the last "/"
QString ExtractFileName(const QString& AFileName);  // after the last "/"
QString ExtractFileExt(const QString& AFileName);   // from the last "." of the name on, or empty
QString ChangeFileExt(const QString& AFileName, const QString& AExtension);
