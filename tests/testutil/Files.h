#pragma once

// Small file helpers for tests: WriteBytes (raises when the file cannot be opened), ReadBytes
// ("" when it cannot be read) and Tree (the paths below a folder). Safe from any thread.

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("write");
  file.write(bytes);
}

inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The paths below AFolder (ending with "/") relative to it, folders ending with "/", sorted.
inline QStringList Tree(const QString& AFolder) {
  QStringList paths;
  QDirIterator it(AFolder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    paths << path.sliced(AFolder.size()) + (it.fileInfo().isDir() ? "/" : "");
  }
  paths.sort();
  return paths;
}
