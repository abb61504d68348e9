#pragma once

// The lowest string primitives: mode-dependent searches, measures, case mapping and comparison,
// code-page and UTF conversions, byte-order marks, ASCII classes and shared enumerations. The
// module state is set at start-up and only read afterwards: the routines are safe from any
// thread.

#include <QByteArray>
#include <QString>

#include "foundation/CommonTypes.h"
#include "rtl/SysUtils.h"

// Every search, measure, case mapping and comparison of the program's own text goes through the
// string mode. Positions are 1-based code-unit positions (0: not found), also in the modes that
// count characters. In the character modes a code unit in U+D800..U+DFFF starts a two-unit
// character.

// --- Module state ----------------------------------------------------------------------

enum TkqxStrMode : quint8 { strmAscii = 0, strmAnsi = 1, strmMultiByte = 2, strmUnicode = 3 };

// The mode in force; any value above 3 makes the mode-dependent routines return empty
// results. Start-up sets strmUnicode (also its value before start-up).
extern TkqxStrMode XpalStrMode;
// The system ANSI code page, read at start-up.
extern int XpalAnsiCodePage;
// Space, TAB, LF, CR; filled at start-up.
extern TkqDynCharArray XpalSpaceWideChars;

void XpalUnitInit();
void XpalModeInit();
void XpalCacheAnsiCodePage();

// Module start-up (XpalUnitInit, XpalModeInit) and shut-down, called from main.
void UkqSysStrXPAL_Initialize();
void UkqSysStrXPAL_Finalize();

// --- Mode-dependent primitives -------------------------------------------------------------

int XpalPos(const QString& ASub, const QString& AStr);
// The first occurrence starting at or after AOffset (below 1: 1) and ending at or before
// ALimit (0, negative or past the end: the end of AStr).
int XpalPosEx(const QString& ASub, const QString& AStr, int AOffset, int ALimit);
int XpalPosExUnits(const QString& ASub, const QString& AStr, int AOffset, int ALimit);
int XpalPosExChars(const QString& ASub, const QString& AStr, int AOffset, int ALimit);
// The last occurrence ending at or before AEnd (MaxInt: the end; below 1: none) and
// starting at or after ALow (below 1: 1).
int XpalPosRev(const QString& ASub, const QString& AStr, int AEnd, int ALow);
int XpalPosRevUnits(const QString& ASub, const QString& AStr, int AEnd, int ALow);
int XpalPosRevChars(const QString& ASub, const QString& AStr, int AEnd, int ALow);

// The case folding of every case-insensitive comparison; keeps the length.
QString XpalLowerCase(const QString& AStr);
QString XpalLowerCaseFileName(const QString& AStr);
int XpalCompare(const QString& A, const QString& B);
QString XpalReplace(const QString& AText, const QString& AFrom, const QString& ATo,
                    TReplaceFlags AFlags);
int XpalLength(const QString& AStr);

// Start of the last character; nullptr for an empty string.
const QChar* XpalLastCharPtr(const QString& AStr);
// The code unit at XpalLastCharPtr, or 0.
QChar XpalLastChar(const QString& AStr);

// Cursors over NUL-terminated buffers. XpalCharNextSize moves P to the next character and
// returns the step in code units (0 and P unchanged in an unknown mode).
int XpalCharNextSize(const char16_t*& P);
int XpalCharNextSize(const QChar*& P);
bool XpalCharNext(const char16_t*& P);
bool XpalCharNext(const QChar*& P);
// False without moving when P is nullptr or at the terminating NUL.
bool XpalCharNextSafe(const char16_t*& P);
bool XpalCharNextSafe(const QChar*& P);
// 1-based position of P in the text that starts at AStart.
int XpalPtrToPos(const char16_t* AStart, const char16_t* P);
int XpalPtrToPos(const QString& AStr, const QChar* P);
// The units at P1 and P2 are equal (in the character modes a leading surrogate and the unit
// after it).
bool CharPtrEqual(const char16_t* P1, const char16_t* P2);
bool CharPtrEqual(const QChar* P1, const QChar* P2);

// --- Mode-free helpers ---------------------------------------------------------------------

QString XpalCopyFrom(const QString& AStr, int AIndex);
QString XpalCopyRange(const QString& AStr, int AFrom, int ATo);  // both ends included
// The units from AFirst to ALast, both included; empty when either is nullptr or ALast < AFirst.
QString StrFromPCharRange(const char16_t* AFirst, const char16_t* ALast);
QString StrFromPCharRange(const QChar* AFirst, const QChar* ALast);
int XpalByteSize(const QString& AStr);
void XpalSetLengthBytes(QString& S, int ABytes);  // new units are NUL
void XpalSetLength(QString& S, int ACount);
const QChar* XpalStrPtr(const QString& AStr);  // nullptr for an empty string
const char* XpalByteData(const QString& AStr);
const char* Utf8StrData(const QByteArray& A);  // nullptr for an empty string
const char* AnsiStrData(const QByteArray& A);
const QChar* WideStrData(const QString& W);
int AnsiLength(const QByteArray& A);
int AnsiByteSize(const QByteArray& A);
void WideSetLengthBytes(QString& W, int ABytes);
bool CharIsSurrogate(QChar AChar);
bool SysCodePageIsWestern();  // the system code page is 850, 858 or 1252
bool SysCodePageIsLatin1();
int XpalGetAnsiCodePage();

// --- Conversions ---------------------------------------------------------------------------
// 8-bit strings (system code page or UTF-8) are QByteArray; wide strings are QString.

QByteArray StrToUtf8(const QString& AStr);
QByteArray StrToUtf8ViaWide(const QString& AStr);
// Strict: a broken surrogate sequence raises EEncodingError.
QByteArray WideToUtf8Str(const QString& AWide);
QByteArray StrToAnsi(const QString& AStr);   // system code page, "?" for what it cannot hold
QString AnsiToStr(const QByteArray& AAnsi);  // system code page
QString WideToStr(const QString& AWide);
QString StrToWide(const QString& AStr);
// Code pages: 0 (the system's), 1252, 28591 (Latin-1), 20127 (US-ASCII), 65001 (UTF-8).
// Other code pages give an empty string.
QString AnsiToWideCodePage(const QByteArray& AAnsi, int ACodePage);
QByteArray AnsiToUtf8Str(const QByteArray& AAnsi);
// Whether ABytes are UTF-8 as the strict decoder takes them: no overlong form, no surrogate,
// nothing beyond U+10FFFF, no sequence cut short, no stray continuation byte.
bool BytesAreUtf8(QByteArrayView ABytes);
// Strict UTF-8 (a signature stays as U+FEFF), else the system code page.
QString Utf8OrAnsiToWideStr(const QByteArray& ABytes);
QString Utf8OrAnsiToStr(const QByteArray& ABytes);
QByteArray AnsiAsRawBytes(const QByteArray& AAnsi);
char16_t CharToWideChar(QChar AChar);

// --- Byte-order marks ----------------------------------------------------------------------

inline const QByteArray kqUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

// 1 UTF-8, 2 UTF-16 BE, 3 UTF-16 LE, 4 UTF-32 BE, 5 UTF-32 LE, 0 none. Looks at the first
// four bytes, a byte beyond ALen counting as 0.
int BomDetect(const void* ABuf, int ALen);
int BomDetect(const QByteArray& ABytes);
bool AnsiHasUtf8Bom(const QByteArray& A);
QByteArray StrStripUtf8Bom(const QByteArray& A);
QByteArray StrAddUtf8Bom(const QByteArray& A);

// --- ASCII character classes (nothing outside U+0000..U+007F is in a class) ---------------

bool CharAsAscii(QChar AChar, uchar& AByte);  // AByte receives the low byte in any case
bool AnsiCharIsSpace(uchar AByte);            // codes 1..32
bool CharIsSpaceAscii(QChar AChar);           // U+0001..U+0020
bool CharIsDigitAscii(QChar AChar);
bool CharIsLetterAscii(QChar AChar);
bool CharIsAlnumAscii(QChar AChar);

// --- Enumerations --------------------------------------------------------------------------

// clang-format off
enum TkqxCharset : quint8 {
  cs_Unknown, csUtf, csUtf7, csUtf8, csUtf16, csUtf32, csIso, csIso646, csIso8859,
  csIso8859_1, csIso8859_2, csIso8859_3, csIso8859_4, csIso8859_5, csIso8859_6, csIso8859_7,
  csIso8859_8, csIso8859_9, csIso8859_10, csWindows, csWindows1250, csWindows1251,
  csWindows1252, csWindows1253, csWindows1254, csWindows1255, csWindows1256, csWindows1257,
  csWindows1258, csKoi8, csKoi8_u, csKoi8_r, csEuc, csEuc_kr, csUsAscii, csBig5, csShift_jis,
  csMacintosh
};

enum TkqxMimeType : quint8 {
  mt_None, mt_Unknown, mtText_Plain, mtText_Css, mtText_Javascript, mtText_Html, mtText_Xml,
  mtText_Sgml, mtText_VndWapWmlScript, mtText_VndWapWml, mtApplication_Xml,
  mtApplication_XHtmlXml, mtApplication_OctetStream, mtApplication_Javascript,
  mtApplication_xJavascript, mtApplication_Java, mtApplication_JavaArchive, mtApplication_XJar,
  mtApplication_VndWapWmlScriptCompressed, mtApplication_VndWapWmlCompressed,
  mtApplication_MsPowerpoint, mtApplication_VndMsPowerpoint,
  mtApplication_VndOpenxmlformatsOfficedocumentPresentationmlPresentation,
  mtApplication_VndMsExcel, mtApplication_VndOpenxmlformatsOfficedocumentSpreadsheetmlSheet,
  mtApplication_MsWord, mtApplication_VndOpenxmlformatsOfficedocumentWordprocessingmlDocument,
  mtApplication_Rtf, mtApplication_Postscript, mtApplication_Pdf, mtApplication_Zip,
  mtApplication_XZipCompressed, mtApplication_XRarCompressed, mtApplication_XAceCompressed,
  mtApplication_X7zCompressed, mtApplication_XTar, mtApplication_xShockwaveFlash,
  mtApplication_Mp4, mtApplication_Ogg, mtApplication_XWav, mtApplication_XMidi, mtImage_Tiff,
  mtImage_Png, mtImage_Gif, mtImage_Jpeg, mtImage_Bmp, mtImage_VndWapWbmp, mtVideo_Mpeg,
  mtVideo_Mp4, mtVideo_M4v, mtVideo_XM4v, mtVideo_Ogg, mtVideo_Quicktime, mtVideo_Msvideo,
  mtVideo_XMsvideo, kqVideo_XMsWmv, mtVideo_XFlv, mtVideo_Rm, mtVideo_Ram,
  mtAudio_VndRnRealaudio, mtAudio_Mp4, mtAudio_XMp4, mtAudio_XM4a, mtAudio_Mp4aLatm,
  mtAudio_Ogg, mtAudio_Mp3, mtAudio_XMp3, mtAudio_Mpeg, mtAudio_XMpeg, mtAudio_Wav,
  mtAudio_XWav, mtAudio_Midi, mtAudio_XMidi
};

enum TkqxLanguageCode : quint8 {
  lc_None, lc_Unknown, lcEnglish, lcEnglish_US, lcEnglish_GB, lcDutch, lcDanish, lcNorwegian,
  lcSwedish, lcFinnish, lcFrench, lcGerman, lcHebrew, lcItalian, lcPolish, lcSpanish, lcArabic,
  lcTurkish, lcChinese, lcJapanese, lcKorean, lcThai, lcUrdu, lcPortuguese, lcRussian,
  lcSerbian, lcUkrainian
};
// clang-format on
