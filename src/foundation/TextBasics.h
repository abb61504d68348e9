#pragma once

// What the text routines share: the line-break texts and a text's length in code units as an
// int. Constants and a pure function, any thread.

#include <QString>

inline const QString kLF = QStringLiteral("\n");
inline const QString kCRLF = QStringLiteral("\r\n");

inline int Len(const QString& AStr) {
  return int(AStr.size());
}
