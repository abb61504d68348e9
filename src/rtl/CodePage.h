#pragma once

// The system code page (Windows-1252): decoding and encoding texts, and EEncodingError. Plain
// functions over a constant table, safe from any thread.

#include <QByteArray>
#include <QString>

#include "rtl/Exception.h"

// Raised by strict encoders for text they cannot encode (a broken surrogate pair).
BRINDLE_EXCEPTION(EEncodingError, Exception)

// The system code page: Windows-1252 on every machine.
constexpr int SystemCodePage() {
  return 1252;
}

// Decodes bytes in the system code page. Never fails: every byte has a character
// (the five bytes Windows-1252 leaves undefined map to U+0081, U+008D, ... as Windows does).
QString CodePageToStr(const QByteArray& ABytes);

// Encodes text in the system code page; a character it cannot hold becomes one "?"
// (a surrogate pair too).
QByteArray StrToCodePage(const QString& AText);
