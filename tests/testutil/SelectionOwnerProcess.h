#pragma once

// Another program that owns an X selection (the test program SelectionOwner, in a process of its
// own): it offers the formats it is given and tells each request it answers. Test thread only;
// the object owns the process, which ends with it.

#include <QProcess>
#include <QStringList>
#include <QTest>

class TSelectionOwnerProcess {
 public:
  TSelectionOwnerProcess() = default;
  TSelectionOwnerProcess(const TSelectionOwnerProcess&) = delete;
  TSelectionOwnerProcess& operator=(const TSelectionOwnerProcess&) = delete;
  ~TSelectionOwnerProcess() { Stop(); }

  // Takes ASelection ("CLIPBOARD" or "PRIMARY") offering AOffers (a target's name, then its text,
  // for each target), each text repeated ARepeat times; false when it was not taken.
  bool Start(const QString& ASelection, const QStringList& AOffers, int ARepeat = 1) {
    Stop();
    FRequests.clear();
    FOwned = false;
    FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FProcess.start(
        QStringLiteral(BRINDLE_SELECTION_OWNER),
        QStringList{ASelection, QStringLiteral("--repeat"), QString::number(ARepeat)} + AOffers);
    return QTest::qWaitFor(
               [this] {
                 Read();
                 return FOwned || FProcess.state() == QProcess::NotRunning;
               },
               10000) &&
           FOwned;
  }

  // Gives the selection up: the program ends.
  void Stop() {
    if (FProcess.state() == QProcess::NotRunning) return;
    FProcess.closeWriteChannel();
    if (!FProcess.waitForFinished(5000)) {
      FProcess.kill();
      FProcess.waitForFinished(5000);
    }
    Read();
  }

  // The targets of the requests answered so far, in their order.
  QStringList Requests() {
    Read();
    return FRequests;
  }
  // Those asking for data: all but the list of targets.
  qsizetype DataRequests() {
    const QStringList requests = Requests();
    return requests.size() - requests.count(QStringLiteral("TARGETS"));
  }

 private:
  void Read() {
    FProcess.waitForReadyRead(0);
    while (FProcess.canReadLine()) {
      const QString line = QString::fromUtf8(FProcess.readLine()).trimmed();
      if (line == QLatin1String("owned")) FOwned = true;
      if (line.startsWith(QLatin1String("request "))) FRequests << line.mid(8);
    }
  }

  QProcess FProcess;
  QStringList FRequests;
  bool FOwned = false;
};
