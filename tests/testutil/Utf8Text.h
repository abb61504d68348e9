#pragma once

// S("..."): a test's UTF-8 literal as a QString. Safe from any thread.

#include <QString>

inline QString S(const char* AText) {
  return QString::fromUtf8(AText);
}
