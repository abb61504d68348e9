#pragma once

// TFtpTestServer: a real FTP server (Debian's pyftpdlib, FtpTestServer.py beside this file) on
// 127.0.0.1 at a free port, with one user and a temporary root, for the life of the object. It
// logs each command it receives. One test thread uses it. The program that uses it defines
// BRINDLE_FTP_TEST_SERVER, the path of the script.

#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "testutil/Env.h"
#include "testutil/Files.h"
#include "testutil/SilentListener.h"

// The columns of the FTP uploader's server grid.
inline const QStringList kFtpUploaderColumns{"HOST",         "PORT",          "REMOTE_START_DIR",
                                             "CONNECT_MODE", "OVERRIDE_MODE", "TRANSFER_MODE",
                                             "LOGIN",        "PASSWORD"};

struct TFtpTestServerOptions {
  QString LoginFolder = QStringLiteral("/");  // where the user is put at login, below the root
  bool RefusePassive = false;                 // PASV and EPSV answer 502
  bool ReadOnly = false;                      // the user may list and read, not store
};

class TFtpTestServer {
 public:
  static inline const QString User = QStringLiteral("uploader");
  static inline const QString Password = QStringLiteral("Pw-7f3Kq9-secret");

  // Starts the server; Port() is 0 when it did not come up (a test failure is added).
  explicit TFtpTestServer(const TFtpTestServerOptions& AOptions = {}) {
    QDir().mkpath(Root() + AOptions.LoginFolder);
    QStringList args{QStringLiteral(BRINDLE_FTP_TEST_SERVER),
                     "--root",
                     Root(),
                     "--user",
                     User,
                     "--password",
                     Password,
                     "--log",
                     LogPath(),
                     "--login-folder",
                     AOptions.LoginFolder};
    if (AOptions.RefusePassive) args << "--refuse-passive";
    if (AOptions.ReadOnly) args << "--read-only";
    FProcess.start(QStringLiteral("/usr/bin/python3"), args);
    if (FProcess.waitForReadyRead(60000)) FPort = FProcess.readLine().trimmed().toInt();
    if (FPort == 0)
      ADD_FAILURE() << "the FTP test server did not start: "
                    << FProcess.readAllStandardError().toStdString();
  }
  // Closing its input ends the server.
  ~TFtpTestServer() {
    FProcess.closeWriteChannel();
    if (!FProcess.waitForFinished(5000)) {
      FProcess.kill();
      FProcess.waitForFinished();
    }
  }

  int Port() const { return FPort; }
  // A row of the uploader's grid that uploads to this server below "www", always, with the
  // transfer type chosen by extension.
  QStringList UploaderRow() const {
    return {"127.0.0.1", QString::number(FPort), "www", "auto", "always", "auto", User, Password};
  }
  // The server's root folder, ending with "/".
  QString Root() const { return FDir.filePath("root") + u'/'; }
  // The commands received so far, one a line: the command and its argument ("PASS ****").
  QStringList Commands() const {
    QStringList commands;
    for (const auto& [session, command] : Log()) commands << command;
    return commands;
  }
  // The files stored so far, sorted, each as "TYPE A name" or "TYPE I name" after the transfer
  // type that its session had set.
  QStringList TypedUploads() const {
    QStringList uploads;
    QMap<QString, QString> types;
    for (const auto& [session, command] : Log()) {
      if (command.startsWith("TYPE ")) types[session] = command;
      if (command.startsWith("STOR ")) uploads << types.value(session) + u' ' + command.mid(5);
    }
    uploads.sort();
    return uploads;
  }
  // How often ACommand (the command word, e.g. "STOR") was received.
  int Count(const QString& ACommand) const {
    int count = 0;
    for (const QString& line : Commands()) count += line.section(u' ', 0, 0) == ACommand;
    return count;
  }

 private:
  QString LogPath() const { return FDir.filePath("commands.log"); }
  // The log's lines as (session, command).
  QList<std::pair<QString, QString>> Log() const {
    QList<std::pair<QString, QString>> lines;
    for (const QString& line :
         QString::fromUtf8(ReadBytes(LogPath())).split(u'\n', Qt::SkipEmptyParts))
      lines.append({line.section(u' ', 0, 0), line.section(u' ', 1)});
    return lines;
  }

  QTemporaryDir FDir;
  QProcess FProcess;
  int FPort = 0;
};
