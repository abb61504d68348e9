#pragma once

// Helpers on TMemIniFile: value escapes, numbered-key lists, lenient reading, tidying, loading
// and merging texts. Plain functions, safe from any thread on a document no other thread uses;
// the documents they return belong to the caller.

#include <QString>
#include <memory>

class TMemIniFile;
class TStringList;

// ---- Value escapes --------------------------------------------------------------------------
// Stored form of any text in one INI value: "&", "<", ">" become "&amp;", "&lt;", "&gt;";
// CR LF "<NL>", a lone CR "<#13>", a lone LF "<#10>", NUL "<#0>"; a leading TAB or space
// "<#9>" or "<#32>". IniDecodeValue(IniEncodeValue(T)) == T for every text.

QString IniEncodeValue(const QString& AText);
QString IniDecodeValue(const QString& AStored);
// False when the document already held the value so.
bool IniWriteEscaped(TMemIniFile& AIni, const QString& ASection, const QString& AKey,
                     const QString& AValue);
// The decoded value; the default (decoded too) when the key is absent.
QString IniReadEscaped(const TMemIniFile& AIni, const QString& ASection, const QString& AKey,
                       const QString& ADefault);

// ---- Numbered-key lists ---------------------------------------------------------------------

// Line i under the key i + 1, values as they are; higher keys from earlier stay.
void IniWriteStringList(TMemIniFile& AIni, const QString& ASection, const TStringList& AList);
// Adds the values of the keys "1", "2", ... up to the first missing one. When key "1" exists
// and AClear the list is cleared first; when it does not and AClearIfNone, it is cleared.
void IniReadStringList(const TMemIniFile& AIni, const QString& ASection, TStringList& AList,
                       bool AClear, bool AClearIfNone);

// ---- Reading and layout ---------------------------------------------------------------------

// Whether the section has the key (names compare without regard to case).
bool IniValueExists(const TMemIniFile& AIni, const QString& ASection, const QString& AKey);
// The trimmed value read leniently (yes, 1, 42: True; no, 0, -3, abc: False); the default
// when it is empty or absent.
bool IniReadBool(const TMemIniFile& AIni, const QString& ASection, const QString& AKey,
                 bool ADefault);
// Drops every blank line but the first line, then puts one empty line before every section
// header but the first line.
void IniTidyLines(TStringList& ALines);
// IniTidyLines over the document's lines, put back into it.
void IniTidy(TMemIniFile& AIni);
// All lines of the document, each ended by CR LF.
QString IniToText(const TMemIniFile& AIni);
// Replaces the document's content by the lines of AText.
void IniFromText(TMemIniFile& AIni, const QString& AText);

// ---- Files ----------------------------------------------------------------------------------

// AText receives, when ARead and the file exists, its text: UTF-8 (signature or not) when the
// bytes are valid UTF-8, else the system code page; "" otherwise. Returns a new empty document
// bound to no file.
std::unique_ptr<TMemIniFile> IniReadFileText(QString& AText, const QString& AFileName, bool ARead);
// IniReadFileText with the text put into the document.
std::unique_ptr<TMemIniFile> IniLoadFile(const QString& AFileName, bool ARead);

// The template's lines (CR LF after each) with every key line's value replaced by the value
// of the same section and key in AValues when it has one. Comments, blank lines, sections and
// the order stay; keys only AValues has are not added.
QString IniMergeText(const QString& ATemplate, const QString& AValues);
