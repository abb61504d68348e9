#pragma once

// Readable failure messages for QString values (also inside lists and tables): the text in
// quotes, with control characters and characters beyond ASCII as \uXXXX. Safe from any thread.

#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"';
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= 0x20 && u < 0x7F) {
      *os << char(u);
    } else {
      static const char hex[] = "0123456789ABCDEF";
      *os << "\\u" << hex[u >> 12] << hex[(u >> 8) & 0xF] << hex[(u >> 4) & 0xF] << hex[u & 0xF];
    }
  }
  *os << '"';
}
