#pragma once

// Bytes("..."): the bytes of a test's literal, NULs inside it included. Safe from any thread.

#include <QByteArray>

template <qsizetype N>
QByteArray Bytes(const char (&AText)[N]) {
  return QByteArray(AText, N - 1);
}
