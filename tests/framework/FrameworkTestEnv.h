#pragma once

// What the framework's and the program's tests share: a temporary home folder, a temporary
// program folder and a core application with given parameters. Each object owns its folder or
// application until it is destroyed; use them on the test's thread only.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "testutil/Env.h"
#include "testutil/Files.h"

// A temporary home folder, so that the user's documents folder lies in it.
class TempHome {
 public:
  QString Path() const { return dir_.path() + u'/'; }
  QString Documents() const { return Path() + QStringLiteral("Documents/"); }
  QString DocumentsRoot() const { return Documents() + QStringLiteral("Kestrune/Tarvex 3/"); }

 private:
  QTemporaryDir dir_;
  ScopedEnv home_{"HOME", dir_.path().toUtf8()};
  ScopedEnv config_{"XDG_CONFIG_HOME", dir_.path().toUtf8() + "/.config"};
  // Private to this user (mode 0700), so copies of the program started here meet no others.
  ScopedEnv runtime_{"XDG_RUNTIME_DIR", dir_.path().toUtf8()};
};

// A temporary program folder with a file tree.
class ProgramFolder {
 public:
  QString Path() const { return dir_.path() + u'/'; }
  QString ExePathName() const { return Path() + QStringLiteral("brindle"); }
  // Writes a file below the folder, making its folders.
  void Write(const QString& ARelPath, const QByteArray& ABytes) const {
    WriteFileMakingFolders(Path() + ARelPath, ABytes);
  }

  static void WriteFileMakingFolders(const QString& APath, const QByteArray& ABytes) {
    QDir().mkpath(QFileInfo(APath).path());
    WriteBytes(APath, ABytes);
  }

 private:
  QTemporaryDir dir_;
};

// A core application with the given parameters after the program's name, for one test.
class TestApp {
 public:
  explicit TestApp(const QStringList& AParams = {}) {
    storage_.push_back(QByteArray("brindle"));
    for (const QString& param : AParams) storage_.push_back(param.toUtf8());
    for (QByteArray& arg : storage_) argv_.push_back(arg.data());
    argc_ = int(argv_.size());
    app_ = std::make_unique<QCoreApplication>(argc_, argv_.data());
  }

 private:
  std::vector<QByteArray> storage_;
  std::vector<char*> argv_;
  int argc_ = 0;
  std::unique_ptr<QCoreApplication> app_;
};
