#pragma once

// TransFolder: a temporary translation folder ("trans/") with one folder per language. The
// object owns the folder and removes it when destroyed; not locked, one thread at a time.

#include <QDir>
#include <QTemporaryDir>

#include "testutil/Files.h"

class TransFolder {
 public:
  TransFolder() : root_(dir_.path() + QStringLiteral("/trans/")) {}

  const QString& Root() const { return root_; }
  QString PathOf(const QString& ALanID, const QString& AFile) const {
    return root_ + ALanID + u'/' + AFile;
  }

  // Writes a translation file as UTF-8 (with signature when asked).
  void WriteUtf8(const QString& ALanID, const QString& AFile, const QString& AText,
                 bool ABom = false) const {
    Write(ALanID, AFile, (ABom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + AText.toUtf8());
  }

  // Writes a translation file as UTF-16LE code units without signature.
  void WriteUtf16(const QString& ALanID, const QString& AFile, const QString& AText) const {
    Write(ALanID, AFile,
          QByteArray(reinterpret_cast<const char*>(AText.utf16()), AText.size() * 2));
  }

 private:
  void Write(const QString& ALanID, const QString& AFile, const QByteArray& ABytes) const {
    QDir().mkpath(root_ + ALanID);
    WriteBytes(PathOf(ALanID, AFile), ABytes);
  }

  QTemporaryDir dir_;
  QString root_;
};
