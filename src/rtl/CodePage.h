#pragma once

#include <QByteArray>
#include <QString>

// The system code page: Windows-1252. Decoding never fails (the five bytes the code page
// leaves undefined become the control characters of the same number); encoding writes "?"
// for every character it cannot hold (a surrogate pair is one character).
QString CodePageToStr(const QByteArray& bytes);
QByteArray StrToCodePage(const QString& text);
