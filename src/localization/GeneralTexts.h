#pragma once

// The native texts every program shares: duration words, file-type names and the save question.
// Main thread only, like the translation store.

#include <QString>

class TkqlgLanguageController;

// The words that spell out durations, in section "__MixedText__DateTime".
void SetNative_DateTime(TkqlgLanguageController& AController, const QString& ATransID);

// Bits of the file-type names for SetNative_FileTypes.
constexpr int kqlgFileTypeCSV_GenericShort = 0x1;
constexpr int kqlgFileTypeCSV = 0x2;
constexpr int kqlgFileTypeTSV = 0x4;
constexpr int kqlgFileTypeSSV = 0x8;
constexpr int kqlgFileTypeIni = 0x10;
constexpr int kqlgFileTypeXML = 0x20;
constexpr int kqlgFileTypeHTML = 0x40;
constexpr int kqlgFileTypeText = 0x80;
constexpr int kqlgFileTypeBMP = 0x100;

// The names of the file types whose bits are in AMask, and always "UTF8Encoded", in section
// "__MixedText__FileTypes".
void SetNative_FileTypes(TkqlgLanguageController& AController, const QString& ATransID, int AMask);
// The name of the file type ABit (one of the bits above) in "UTF8_general.ini" through the global
// default translation store; the native name without one.
QString FileTypeName(int ABit);

// The question whether to save a changed file, in section "__MixedText__ManageFiles" (syntax
// "__curly"; the caller sets dynDirFilePathName before asking).
void SetNative_ManageFiles(TkqlgLanguageController& AController, const QString& ATransID);
