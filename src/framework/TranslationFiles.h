#pragma once

// The translation editor's files: reading and saving a translation file by its path relative to
// the translation folder ("de-de/UTF8_program.ini"), the tabs of a language, and Sync, which
// rebuilds an edited file on the structure of the native one; the native language's files.
// Plain functions; safe from any thread.

#include <QString>
#include <QStringList>

// The three tabs of a language: ALanID + "/UTF8_program.ini", "/UTF8_shared.ini",
// "/UTF8_general.ini".
QStringList TransLanguageTabs(const QString& ALanID);
// The files the windows write for the native language when one is missing: its three tabs and
// "display.txt", below ATransDir.
QStringList TransNativeFiles(const QString& ATransDir);
// Whether every one of TransNativeFiles exists.
bool TransNativeFilesPresent(const QString& ATransDir);
// The language of a tab: the last folder name of its folder part.
QString TransTabLanguage(const QString& ARelPath);
// ATransDir + ARelPath with "UTF8_" put before the file name unless it begins with it (in any
// case).
QString TransUtf8FilePath(const QString& ATransDir, const QString& ARelPath);
// The text of a tab's file: the "UTF8_" file as UTF-8 (signature dropped; the code page when it
// is not UTF-8), else the file as named with encoding detection, else empty. Line breaks become
// CR LF and the text is trimmed.
QString TransReadFile(const QString& ATransDir, const QString& ARelPath);
// Writes AText (line breaks made CR LF) as UTF-8 with signature into the "UTF8_" file of the
// tab, making its folder. False when the file could not be written.
bool TransSaveFile(const QString& ATransDir, const QString& ARelPath, const QString& AText);
// The native text's lines with the values of the edited text: comments, blank lines, section
// lines and template lines stay native; key lines of "MetaData", resource values ("__Value")
// and keys without "__" take the edited document's value (empty when it has none). CR LF,
// trimmed.
QString TransSync(const QString& ANativeText, const QString& ANewText);
