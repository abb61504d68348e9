#pragma once

// Runs the real program in a temporary home folder (documents and configuration folders in it)
// and reads what it leaves in its data folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>

#include "testutil/Files.h"
#include "testutil/QtPrint.h"
#include "testutil/StreamBytes.h"

// ---- The program ----------------------------------------------------------------------------

// The program: the build's own, or the one BRINDLE_EXE names (./test --m32 runs the 32-bit
// program so, with the emulator BRINDLE_EMULATOR names where one is needed).
inline QString BrindleExe() {
  return qEnvironmentVariable("BRINDLE_EXE", QStringLiteral(BRINDLE_EXE));
}

// The file names of the program's modules, which lie beside it.
inline QStringList ProgramModules() {
  return QStringLiteral(BRINDLE_MODULES).split(u' ', Qt::SkipEmptyParts);
}

// Whether the program runs in qemu's user mode, where it cannot start another program.
inline bool ProgramCannotStartOthers() {
  return !qEnvironmentVariableIsEmpty("BRINDLE_EMULATOR");
}

// Waits up to AMilliSecs (ten seconds by default) for AHolds.
inline bool WaitUntil(const std::function<bool()>& AHolds, int AMilliSecs = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!AHolds()) {
    if (timer.elapsed() > AMilliSecs) return false;
    QThread::msleep(20);
  }
  return true;
}

struct RunResult {
  int ExitCode = -1;
  int Signal = 0;     // the signal that ended the run, when one did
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

  // The environment of a run: the temporary home, its runtime folder, no display, and AExtra.
  QProcessEnvironment Environment(const QList<QPair<QString, QString>>& AExtra = {}) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", Home.path());
    env.insert("XDG_CONFIG_HOME", HomePath() + ".config");
    env.insert("XDG_DATA_HOME", HomePath() + ".local/share");
    env.insert("XDG_CACHE_HOME", HomePath() + ".cache");
    env.insert("XDG_RUNTIME_DIR", RuntimeFolder());
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    for (const auto& [name, value] : AExtra) env.insert(name, value);
    return env;
  }
  // The private runtime folder the runs share (mode 0700).
  QString RuntimeFolder() const {
    const QString folder = HomePath() + "runtime";
    QDir().mkpath(folder);
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
  }

  // Starts brindle (or AExe) with AParams; standard output and error are merged.
  std::unique_ptr<QProcess> Start(const QStringList& AParams,
                                  const QList<QPair<QString, QString>>& AEnv = {},
                                  const QString& AExe = BrindleExe()) const {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(Environment(AEnv));
    process->setWorkingDirectory(Home.path());
    process->setProcessChannelMode(QProcess::MergedChannels);
    // BRINDLE_EMULATOR, where set, runs the program that BRINDLE_EXE names.
    const QString emulator = qEnvironmentVariable("BRINDLE_EMULATOR");
    if (emulator.isEmpty() || AExe != BrindleExe())
      process->start(AExe, AParams);
    else
      process->start(emulator, QStringList{AExe} + AParams);
    return process;
  }

  // Waits for a started run; one that takes over a minute is killed. ExitCode is -1 for a run
  // ended by a signal, whose number is then in Signal.
  static RunResult Finish(QProcess& AProcess) {
    RunResult result;
    if (!AProcess.waitForFinished(60000)) {
      AProcess.kill();
      AProcess.waitForFinished();
      ADD_FAILURE() << "brindle did not end within a minute";
      return result;
    }
    result.Output = AProcess.readAll();
    if (AProcess.exitStatus() == QProcess::NormalExit)
      result.ExitCode = AProcess.exitCode();
    else
      result.Signal = AProcess.exitCode();
    return result;
  }

  // Runs brindle with AParams to its end.
  RunResult Run(const QStringList& AParams, const QList<QPair<QString, QString>>& AEnv = {},
                const QString& AExe = BrindleExe()) const {
    return Finish(*Start(AParams, AEnv, AExe));
  }

  // Runs AProject hidden in the program folder that holds the hostile test plug-in, with
  // BRINDLE_HOSTILE_MODE set to AMode and the variables of AEnv.
  RunResult RunHostile(const QString& AProject, const QString& AMode,
                       QList<QPair<QString, QString>> AEnv = {}) const {
    AEnv.append({"BRINDLE_HOSTILE_MODE", AMode});
    return Run({":" + AProject, "-hide"}, AEnv, QStringLiteral(BRINDLE_HOSTILE_EXE));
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

  // A project over AFolders (project lines; empty: the data folder's default input and work
  // folders) with the given combinations, the work folder emptied first when ADelete.
  QString WriteFoldersProject(const QString& AName, const QList<QByteArray>& ACombinations,
                              const QByteArray& AFolders = {}, bool ADelete = false) const {
    const QByteArray folders = AFolders.isEmpty() ? "InputDirPath=?($AppDirData)?temp/input/\r\n"
                                                    "WorkDirPath=?($AppDirData)?temp/work/\r\n"
                                                  : AFolders;
    return WriteProject(
        AName, folders + "OnlyCopyHandledPaths=0\r\nDeleteWorkDirFiles=" + (ADelete ? "1" : "0") +
                   "\r\nInputDirIsWorkDir=0\r\nIncludeSubDirs=1\r\nModulesConf=" +
                   Hex(CombinationList(ACombinations)) + "\r\n");
  }

  // Human safe mode off in the options.
  void SafeModeOff() const {
    WriteTree(Data("config/"), "options.ini", "[ProgramOptions.Security]\r\nHumanSafeMode=0\r\n");
  }

  QString ProgramLog() const { return QString::fromUtf8(ReadBytes(Data("logs/misc/program.log"))); }

  // The batch logs, sorted by name.
  QStringList BatchLogs() const {
    return QDir(Data("logs/batches/")).entryList({"*.log"}, QDir::Files, QDir::Name);
  }
  // The newest batch log's text; empty without one.
  QString BatchLog() const {
    const QStringList logs = BatchLogs();
    return logs.isEmpty() ? QString()
                          : QString::fromUtf8(ReadBytes(Data("logs/batches/") + logs.last()));
  }

  // The hostile test plug-in in AMode. In the slow mode it makes SlowMarker() at its first path,
  // and each path then waits for a release file, so such a batch runs until StopSlow however slow
  // the machine.
  QString SlowMarker() const { return HomePath() + "working"; }
  QList<QPair<QString, QString>> HostileEnvironment(const QString& AMode = "slow") const {
    return {{"BRINDLE_HOSTILE_MODE", AMode},
            {"BRINDLE_HOSTILE_PATH", SlowMarker()},
            {"BRINDLE_HOSTILE_RELEASE", HomePath() + "release"}};
  }
  // Waits until the slow plug-in has started on its first path.
  bool WaitForSlowWork() const {
    return WaitUntil([this] { return QFileInfo::exists(SlowMarker()); }, 20000);
  }
  // Interrupts the slow batch with SIGTERM and, once it has taken the signal, lets its running
  // paths end; how the run ended.
  RunResult StopSlow(QProcess& AProcess) const {
    ::kill(pid_t(AProcess.processId()), SIGTERM);
    EXPECT_TRUE(WaitUntil([this] { return BatchLog().contains("SIGTERM received"); }));
    WriteTree(HomePath(), "release", "");
    return Finish(AProcess);
  }

  QTemporaryDir Home;
};

// A run over the data folder's default input and work folders, made before each test, and a
// folder outside both.
class FoldersE2eTest : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(Input()) && QDir().mkpath(Work()) && QDir().mkpath(Outside()));
  }

  QString Input() const { return Data("temp/input/"); }
  QString Work() const { return Data("temp/work/"); }
  QString Outside() const { return HomePath() + "outside/"; }
};
