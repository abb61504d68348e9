// TkqWinFormInstanceControl: the listening socket (bound under a temporary name and renamed into
// place once it listens, so no copy ever sees it refuse), the search with read time-outs, the
// answers and the decision. Main thread only.

#include "framework/WinFormInstanceControl.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>
#include <cstring>

#include "foundation/InstanceLock.h"

const QString TkqWinFormInstanceControl::kqClassName = QStringLiteral("TkqWinFormInstanceControl");

namespace {

enum TRequest : char { rqProcessId = 1, rqSamePath = 2, rqRestore = 3 };

constexpr qint32 kMaxText = 64 * 1024;
// A connection that asks nothing for this long is closed.
constexpr int kIdleConnectionMs = 10000;

QByteArray Counted(const QString& AText) {
  const QByteArray utf8 = AText.toUtf8();
  QByteArray bytes(4, '\0');
  qToBigEndian<qint32>(qint32(utf8.size()), bytes.data());
  return bytes + utf8;
}

// Reads exactly ASize bytes within the time left of ATimer; empty when they did not come.
QByteArray ReadExactly(QLocalSocket& ASocket, qint64 ASize, const QElapsedTimer& ATimer) {
  while (ASocket.bytesAvailable() < ASize) {
    const qint64 left = TkqWinFormInstanceControl::kqInstanceReadTimeoutMs - ATimer.elapsed();
    if (left <= 0 || !ASocket.waitForReadyRead(int(left))) return QByteArray();
  }
  return ASocket.read(ASize);
}

// A counted text within the time left; a null array when it did not come whole.
QByteArray ReadCounted(QLocalSocket& ASocket, const QElapsedTimer& ATimer) {
  const QByteArray head = ReadExactly(ASocket, 4, ATimer);
  if (head.size() != 4) return QByteArray();
  const qint32 size = qFromBigEndian<qint32>(head.constData());
  if (size < 0 || size > kMaxText) return QByteArray();
  if (size == 0) return QByteArray("");
  return ReadExactly(ASocket, size, ATimer);
}

bool IsSocket(const QString& APath) {
  struct stat info {};
  return ::lstat(QFile::encodeName(APath).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// A socket bound to APath and listening; -1 when that cannot be had.
int ListeningSocket(const QString& APath) {
  const QByteArray native = QFile::encodeName(APath);
  sockaddr_un address{};
  if (size_t(native.size()) >= sizeof address.sun_path) return -1;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  ::unlink(native.constData());
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 16) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

// ---- Another copy, as the search finds it ---------------------------------------------------

class TkqWinFormInstanceControl::TPeer {
 public:
  explicit TPeer(const QString& APath) : Path(APath) {}

  // Connects and reads the greeting. False when the entry is stale (removed here) or gone.
  bool Connect() {
    Socket.connectToServer(Path);
    if (!Socket.waitForConnected(kqInstanceReadTimeoutMs)) {
      if (Socket.error() == QLocalSocket::ConnectionRefusedError && IsSocket(Path))
        QFile::remove(Path);
      return Socket.error() != QLocalSocket::ConnectionRefusedError &&
             Socket.error() != QLocalSocket::ServerNotFoundError;
    }
    QElapsedTimer timer;
    timer.start();
    const QByteArray greeting = ReadCounted(Socket, timer);
    Answers = !greeting.isNull();
    ClassName = QString::fromUtf8(greeting);
    return true;
  }

  // Whether this copy counts: it greets as a control, or does not answer at all.
  bool Counts() const { return !Answers || ClassName == kqClassName; }

  // The answer to the same-path query; 0 from a copy that does not answer.
  bool HasSamePath(const QString& AExePathName) {
    if (!Answers || !Send(char(rqSamePath) + Counted(AExePathName))) return false;
    QElapsedTimer timer;
    timer.start();
    return ReadExactly(Socket, 1, timer) == QByteArray(1, '\1');
  }

  void SendRestore() { Send(QByteArray(1, char(rqRestore))); }

  const QString Path;

 private:
  bool Send(const QByteArray& ABytes) {
    if (Socket.state() != QLocalSocket::ConnectedState) return false;
    Socket.write(ABytes);
    return Socket.waitForBytesWritten(kqInstanceReadTimeoutMs) || Socket.bytesToWrite() == 0;
  }

  QLocalSocket Socket;
  bool Answers = false;
  QString ClassName;
};

// ---- The control ------------------------------------------------------------------------------

TkqWinFormInstanceControl::TkqWinFormInstanceControl(QObject* AOwner, const QString& ACaption,
                                                     bool ASearchNow, TkqInstanceControlApp AApp)
    : QObject(AOwner), FApp(std::move(AApp)), FCaption(ACaption) {
  Listen();
  if (ASearchNow) StartSearch();
}

TkqWinFormInstanceControl::~TkqWinFormInstanceControl() {
  FFoundInstancesArray.clear();
  if (FServer) FServer->close();
  if (!FServerPath.isEmpty()) QFile::remove(FServerPath);
}

// Binds under a temporary name and renames the listening socket into place.
void TkqWinFormInstanceControl::Listen() {
  const QString folder = PrivateRuntimeFolder();
  if (folder.isEmpty()) return;
  const QString name = FCaption + u'.' + QString::number(::getpid());
  const QString temporary = folder + QStringLiteral("/.") + name;
  const QString path = folder + u'/' + name;
  const int fd = ListeningSocket(temporary);
  if (fd < 0) return;
  auto server = std::make_unique<QLocalServer>();
  if (!server->listen(fd) || ::rename(QFile::encodeName(temporary).constData(),
                                      QFile::encodeName(path).constData()) != 0) {
    ::unlink(QFile::encodeName(temporary).constData());
    return;
  }
  QObject::connect(server.get(), &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* client = FServer->nextPendingConnection()) Answer(client);
  });
  FServer = std::move(server);
  FServerPath = path;
}

void TkqWinFormInstanceControl::FindOthers() {
  FFoundInstancesArray.clear();
  FFoundCount = 1;
  const QString folder = PrivateRuntimeFolder();
  if (folder.isEmpty()) return;
  const QStringList names = QDir(folder).entryList({FCaption + QStringLiteral(".*")},
                                                   QDir::System | QDir::Files, QDir::Name);
  for (const QString& name : names) {
    const QString path = folder + u'/' + name;
    if (path == FServerPath) continue;
    auto peer = std::make_unique<TPeer>(path);
    if (!peer->Connect() || !peer->Counts()) continue;
    FFoundInstancesArray.push_back(std::move(peer));
    ++FFoundCount;
  }
}

void TkqWinFormInstanceControl::StartSearch() {
  FIsAllowedInstance = true;
  FindOthers();
  for (const auto& peer : FFoundInstancesArray) {
    if (FAllowSameExePathInstance || !FIsAllowedInstance) break;
    if (peer->HasSamePath(FExePathName)) FIsAllowedInstance = false;
  }
  if (FIsAllowedInstance && FMaxInstancesAllowed != 0 && FFoundCount > FMaxInstancesAllowed)
    FIsAllowedInstance = false;

  if (OnIsAllowedInstance) OnIsAllowedInstance(this, FIsAllowedInstance);
  if (!FFoundInstancesArray.empty()) {
    if (OnFoundInstances) {
      QStringList found;
      for (const auto& peer : FFoundInstancesArray) found.append(peer->Path);
      OnFoundInstances(this, found, FIsAllowedInstance);
    } else if (!FIsAllowedInstance) {
      for (const auto& peer : FFoundInstancesArray) peer->SendRestore();
    }
  }
  FFoundInstancesArray.clear();

  if (FIsAllowedInstance || !FTryCloseIfNonLegalInstance) return;
  if (OnCloseInstance)
    OnCloseInstance(this);
  else if (FApp.Terminate)
    FApp.Terminate();
}

// Greets a connecting copy and answers its requests as they come whole.
void TkqWinFormInstanceControl::Answer(QLocalSocket* AClient) {
  QObject::connect(AClient, &QLocalSocket::disconnected, AClient, &QObject::deleteLater);
  QTimer::singleShot(kIdleConnectionMs, AClient, [AClient] { AClient->abort(); });
  QObject::connect(AClient, &QLocalSocket::readyRead, this, [this, AClient] {
    while (AClient->bytesAvailable() > 0) {
      const QByteArray head = AClient->peek(5);
      if (head[0] == char(rqProcessId)) {
        AClient->read(1);
        QByteArray pid(4, '\0');
        qToBigEndian<qint32>(qint32(::getpid()), pid.data());
        AClient->write(pid);
      } else if (head[0] == char(rqRestore)) {
        AClient->read(1);
        Restore();
      } else if (head[0] == char(rqSamePath) && head.size() == 5) {
        const qint32 size = qFromBigEndian<qint32>(head.constData() + 1);
        if (size < 0 || size > kMaxText) return AClient->abort();
        if (AClient->bytesAvailable() < 5 + size) return;
        const QByteArray text = AClient->read(5 + size).sliced(5);
        AClient->write(QByteArray(1, QString::fromUtf8(text) == FExePathName ? '\1' : '\0'));
      } else if (head[0] == char(rqSamePath)) {
        return;  // the rest of the request is on its way
      } else {
        return AClient->abort();
      }
    }
  });
  AClient->write(Counted(kqClassName));
}

void TkqWinFormInstanceControl::Restore() {
  if (OnRestoreInstance)
    OnRestoreInstance(this);
  else if (FApp.Restore)
    FApp.Restore();
}
