#pragma once

// THttpTestServer: a web server (HttpTestServer.py beside this file, on Python's http.server)
// on 127.0.0.1 at a free port that serves the files of a temporary folder and echoes requests
// at /echo, for the life of the object. One test thread uses it. The program that uses it
// defines BRINDLE_HTTP_TEST_SERVER, the path of the script.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "testutil/Files.h"

class THttpTestServer {
 public:
  // Starts the server; Port() is 0 when it did not come up (a test failure is added).
  THttpTestServer() {
    FProcess.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(BRINDLE_HTTP_TEST_SERVER), QStringLiteral("--root"), Root()});
    if (FProcess.waitForReadyRead(60000)) FPort = FProcess.readLine().trimmed().toInt();
    if (FPort == 0)
      ADD_FAILURE() << "the web test server did not start: "
                    << FProcess.readAllStandardError().toStdString();
  }
  // Closing its input ends the server.
  ~THttpTestServer() {
    FProcess.closeWriteChannel();
    if (!FProcess.waitForFinished(5000)) {
      FProcess.kill();
      FProcess.waitForFinished();
    }
  }
  THttpTestServer(const THttpTestServer&) = delete;
  THttpTestServer& operator=(const THttpTestServer&) = delete;

  int Port() const { return FPort; }
  // The address of APath below the server's root ("/echo" echoes the request).
  QString Url(const QString& APath) const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(FPort) + APath;
  }
  // The folder the server serves, ending with "/".
  QString Root() const { return FDir.path() + u'/'; }
  void WriteFile(const QString& AName, const QByteArray& AContent) const {
    QDir().mkpath(QFileInfo(Root() + AName).path());
    WriteBytes(Root() + AName, AContent);
  }

 private:
  QTemporaryDir FDir;
  QProcess FProcess;
  int FPort = 0;
};
