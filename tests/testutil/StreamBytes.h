#pragma once

// The elements of the program's binary streams, written from their definitions, for tests to
// build expected bytes and damaged inputs.

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <algorithm>

inline QByteArray Int32(int AValue) {
  QByteArray bytes(4, '\0');
  qToLittleEndian<qint32>(AValue, bytes.data());
  return bytes;
}

inline QByteArray Byte(quint8 AValue) {
  return QByteArray(1, char(AValue));
}

// An 8-bit counted string (ASCII text in the tests).
inline QByteArray S8(const QByteArray& AText) {
  return Int32(int(AText.size())) + AText;
}

// A UTF-8 counted string with its signature.
inline QByteArray U8(const QString& AText) {
  const QByteArray utf8 = AText.toUtf8();
  return Int32(int(utf8.size()) + 3) + QByteArray("\xEF\xBB\xBF") + utf8;
}

// Hex text: two upper-case digits per byte, the last byte first.
inline QByteArray Hex(QByteArray ABytes) {
  std::reverse(ABytes.begin(), ABytes.end());
  return ABytes.toHex().toUpper();
}
