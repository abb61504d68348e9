#pragma once

// Runs the real program in a temporary home folder (documents and configuration folders in it)
// and reads what it leaves in its data folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>

#include "testutil/Files.h"
#include "testutil/QtPrint.h"
#include "testutil/StreamBytes.h"

// ---- Project files, written from their definitions ------------------------------------------

// One combination of a plug-in with properties given as (name, persisted data) pairs.
inline QByteArray Combination(const QString& APattern, const QString& AStrID,
                              const QList<QPair<QString, QByteArray>>& AProps = {}) {
  QByteArray bytes = U8(APattern) + '\x01' + U8(AStrID) + Int32(int(AProps.size()));
  for (const auto& [name, data] : AProps) bytes += U8(name) + Int32(int(data.size())) + data;
  return bytes;
}

inline QByteArray CombinationList(const QList<QByteArray>& ACombinations) {
  QByteArray bytes = Int32(int(ACombinations.size()));
  for (const QByteArray& combination : ACombinations) bytes += combination;
  return bytes;
}

// ---- The program ----------------------------------------------------------------------------

struct RunResult {
  int ExitCode = -1;
  QByteArray Output;  // standard output and error
};

class E2eTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Home.isValid());
    ASSERT_TRUE(QDir().mkpath(DataRoot()));
  }

  QString HomePath() const { return Home.path() + u'/'; }
  // The data folder of the default data mode.
  QString DataRoot() const { return HomePath() + QStringLiteral("Documents/Kestrune/Tarvex 3/"); }
  QString Data(const QString& ARelPath) const { return DataRoot() + ARelPath; }

  // Runs brindle with AParams; a run that takes over a minute is killed.
  RunResult Run(const QStringList& AParams) const {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", Home.path());
    env.insert("XDG_CONFIG_HOME", HomePath() + ".config");
    env.insert("XDG_DATA_HOME", HomePath() + ".local/share");
    env.insert("XDG_CACHE_HOME", HomePath() + ".cache");
    env.insert("XDG_RUNTIME_DIR", HomePath() + "runtime");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    QDir().mkpath(HomePath() + "runtime");
    QFile::setPermissions(HomePath() + "runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(BRINDLE_EXE), AParams);
    RunResult result;
    if (!process.waitForFinished(60000)) {
      process.kill();
      process.waitForFinished();
      ADD_FAILURE() << "brindle did not end within a minute";
      return result;
    }
    result.Output = process.readAll();
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
  }

  // A project file below the home folder with the given lines below its section line.
  QString WriteProject(const QString& AName, const QByteArray& ALines) const {
    const QString path = HomePath() + "projects/" + AName;
    QDir().mkpath(QFileInfo(path).path());
    WriteBytes(path, "[Project Details]\r\n" + ALines);
    return path;
  }

  // Writes a file below AFolder, making its folders.
  static void WriteTree(const QString& AFolder, const QString& ARelPath, const QByteArray& ABytes) {
    QDir().mkpath(QFileInfo(AFolder + ARelPath).path());
    WriteBytes(AFolder + ARelPath, ABytes);
  }

  QString ProgramLog() const { return QString::fromUtf8(ReadBytes(Data("logs/misc/program.log"))); }

  // The batch logs, sorted by name.
  QStringList BatchLogs() const {
    return QDir(Data("logs/batches/")).entryList({"*.log"}, QDir::Files, QDir::Name);
  }

  QTemporaryDir Home;
};
