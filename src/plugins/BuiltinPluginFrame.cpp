// FileAppendStrW, the built-ins' appending of UTF-16 text to a file. Any thread; callers lock a
// file that several threads append to.

#include "plugins/BuiltinPluginFrame.h"

#include <QFile>
#include <QtEndian>

bool FileAppendStrW(const QString& APath, const QString& AText) {
  QFile file(APath);
  if (!file.open(QIODevice::ReadWrite)) return false;
  const qint64 size = file.size();
  if (size % 2 != 0 && !file.resize(size - 1)) return false;
  QByteArray bytes(AText.size() * 2, Qt::Uninitialized);
  qToLittleEndian<char16_t>(AText.utf16(), AText.size(), bytes.data());
  return file.seek(file.size()) && file.write(bytes) == bytes.size();
}
