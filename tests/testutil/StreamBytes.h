#pragma once

// The elements of the program's binary streams, written from their definitions, for tests to
// build expected bytes and damaged inputs.

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <algorithm>

inline QByteArray Int32(int AValue) {
  QByteArray bytes(4, '\0');
  qToLittleEndian<qint32>(AValue, bytes.data());
  return bytes;
}

inline QByteArray OneByte(quint8 AValue) {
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

// One combination of a project (its filter and plug-in) with properties given as (name,
// persisted data) pairs.
inline QByteArray Combination(const QString& APattern, const QString& AStrID,
                              const QList<QPair<QString, QByteArray>>& AProps = {}) {
  QByteArray bytes = U8(APattern) + '\x01' + U8(AStrID) + Int32(int(AProps.size()));
  for (const auto& [name, data] : AProps) bytes += U8(name) + Int32(int(data.size())) + data;
  return bytes;
}

// A project's combination list, as its "ModulesConf" holds it (in Hex).
inline QByteArray CombinationList(const QList<QByteArray>& ACombinations) {
  QByteArray bytes = Int32(int(ACombinations.size()));
  for (const QByteArray& combination : ACombinations) bytes += combination;
  return bytes;
}

// The persisted stream of a grid (what a project stores): the columns, then every cell of ARows
// (one list of values per row, in column order) with its column and row.
inline QByteArray GridPersisted(const QStringList& AColumns, const QList<QStringList>& ARows) {
  QByteArray bytes = Int32(int(AColumns.size()));
  for (const QString& column : AColumns) bytes += S8(column.toLatin1());
  bytes += Int32(int(ARows.size() * AColumns.size()));
  for (int row = 0; row < ARows.size(); ++row)
    for (int column = 0; column < AColumns.size(); ++column)
      bytes += Int32(column) + Int32(row) + U8(ARows[row].value(column));
  return bytes;
}

// A grid property's init data: columns of (id, caption, width, flags), then default cells.
struct InitColumn {
  QByteArray ID;
  QString Caption;
  QByteArray Width;
  int Flags;
};
inline QByteArray GridInit(const QList<InitColumn>& AColumns,
                           const QList<QStringList>& ADefaults = {}) {
  QByteArray bytes = Int32(int(AColumns.size()));
  for (const InitColumn& c : AColumns)
    bytes += S8(c.ID) + U8(c.Caption) + S8(c.Width) + Int32(c.Flags);
  QByteArray cells;
  int count = 0;
  for (int row = 0; row < ADefaults.size(); ++row)
    for (int column = 0; column < ADefaults[row].size(); ++column, ++count)
      cells += Int32(column) + Int32(row) + U8(ADefaults[row][column]);
  return bytes + Int32(count) + cells;
}
