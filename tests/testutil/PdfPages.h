#pragma once

// The number of pages in a PDF file that Qt's PDF printer wrote. Safe from any thread.

#include <QRegularExpression>
#include <QString>

#include "testutil/Files.h"

inline int PdfPageCount(const QString& APath) {
  return int(QString::fromLatin1(ReadBytes(APath))
                 .count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}
