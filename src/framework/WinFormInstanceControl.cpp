// TkqWinFormInstanceControl: the listening socket (bound under a temporary name and renamed into
// place once it listens, so no copy ever sees it refuse), the search with read time-outs, the
// answers and the decision. Plain local sockets, the server's watched by the event loop (no
// network library at start). Main thread only.

#include "framework/WinFormInstanceControl.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>
#include <cerrno>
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

// The address of the socket APath; false when the path is too long for one.
bool SocketAddress(const QString& APath, sockaddr_un& AAddress) {
  const QByteArray native = QFile::encodeName(APath);
  AAddress = {};
  if (size_t(native.size()) >= sizeof AAddress.sun_path) return false;
  AAddress.sun_family = AF_UNIX;
  std::memcpy(AAddress.sun_path, native.constData(), size_t(native.size()));
  return true;
}

// Waits at most AMs for AEvents on AFd; also true when a signal cut the wait short.
bool WaitFor(int AFd, short AEvents, qint64 AMs) {
  pollfd entry{AFd, AEvents, 0};
  const int ready = ::poll(&entry, 1, int(AMs));
  return ready > 0 || (ready < 0 && errno == EINTR);
}

bool WouldBlock() {
  return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

// Reads exactly ASize bytes from the non-blocking AFd within the time left of ATimer; empty when
// they did not come.
QByteArray ReadExactly(int AFd, qint64 ASize, const QElapsedTimer& ATimer) {
  QByteArray bytes(ASize, Qt::Uninitialized);
  qint64 got = 0;
  while (got < ASize) {
    const ssize_t n = ::recv(AFd, bytes.data() + got, size_t(ASize - got), 0);
    if (n > 0) {
      got += n;
      continue;
    }
    if (n == 0 || !WouldBlock()) return QByteArray();
    const qint64 left = TkqWinFormInstanceControl::kqInstanceReadTimeoutMs - ATimer.elapsed();
    if (left <= 0 || !WaitFor(AFd, POLLIN, left)) return QByteArray();
  }
  return bytes;
}

// A counted text within the time left; a null array when it did not come whole.
QByteArray ReadCounted(int AFd, const QElapsedTimer& ATimer) {
  const QByteArray head = ReadExactly(AFd, 4, ATimer);
  if (head.size() != 4) return QByteArray();
  const qint32 size = qFromBigEndian<qint32>(head.constData());
  if (size < 0 || size > kMaxText) return QByteArray();
  if (size == 0) return QByteArray("");
  return ReadExactly(AFd, size, ATimer);
}

// Writes ABytes whole to the non-blocking AFd, waiting at most AMs for room; false when it could
// not.
bool SendAll(int AFd, const QByteArray& ABytes, int AMs) {
  QElapsedTimer timer;
  timer.start();
  qsizetype sent = 0;
  while (sent < ABytes.size()) {
    const ssize_t n =
        ::send(AFd, ABytes.constData() + sent, size_t(ABytes.size() - sent), MSG_NOSIGNAL);
    if (n > 0) {
      sent += n;
      continue;
    }
    if (n < 0 && !WouldBlock()) return false;
    const qint64 left = AMs - timer.elapsed();
    if (left <= 0 || !WaitFor(AFd, POLLOUT, left)) return false;
  }
  return true;
}

bool IsSocket(const QString& APath) {
  struct stat info {};
  return ::lstat(QFile::encodeName(APath).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// A non-blocking socket bound to APath and listening; -1 when that cannot be had.
int ListeningSocket(const QString& APath) {
  sockaddr_un address;
  if (!SocketAddress(APath, address)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  ::unlink(address.sun_path);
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
  ~TPeer() {
    if (FFd >= 0) ::close(FFd);
  }
  TPeer(const TPeer&) = delete;
  TPeer& operator=(const TPeer&) = delete;

  // Connects and reads the greeting. False when the entry is stale (removed here) or gone; a
  // copy that cannot take the connection now still counts.
  bool Connect() {
    sockaddr_un address;
    if (!SocketAddress(Path, address)) return false;
    FFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (FFd < 0) return false;
    if (::connect(FFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      const int error = errno;
      if (error == ECONNREFUSED && IsSocket(Path)) QFile::remove(Path);
      ::close(FFd);
      FFd = -1;
      return error != ECONNREFUSED && error != ENOENT;
    }
    QElapsedTimer timer;
    timer.start();
    const QByteArray greeting = ReadCounted(FFd, timer);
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
    return ReadExactly(FFd, 1, timer) == QByteArray(1, '\1');
  }

  void SendRestore() { Send(QByteArray(1, char(rqRestore))); }

  const QString Path;

 private:
  bool Send(const QByteArray& ABytes) {
    return FFd >= 0 && SendAll(FFd, ABytes, kqInstanceReadTimeoutMs);
  }

  int FFd = -1;
  bool Answers = false;
  QString ClassName;
};

// ---- A copy connected to this one --------------------------------------------------------

// Greeted at once; its requests are answered as they come whole. Closed when it closes, sends
// what is no request, does not take its answers or stays idle too long. The control owns it.
class TkqWinFormInstanceControl::TClient : public QObject {
 public:
  TClient(TkqWinFormInstanceControl& AControl, int AFd)
      : QObject(&AControl), FControl(AControl), FFd(AFd), FReadable(AFd, QSocketNotifier::Read) {
    QObject::connect(&FReadable, &QSocketNotifier::activated, this, [this] { Read(); });
    QTimer::singleShot(kIdleConnectionMs, this, [this] { Close(); });
    if (!SendAll(FFd, Counted(kqClassName), 0)) Close();
  }
  ~TClient() override {
    FReadable.setEnabled(false);
    ::close(FFd);
  }

 private:
  void Close() {
    FReadable.setEnabled(false);
    deleteLater();
  }

  void Read() {
    char chunk[4096];
    for (;;) {
      const ssize_t n = ::recv(FFd, chunk, sizeof chunk, 0);
      if (n < 0 && WouldBlock()) return;
      if (n <= 0) return Close();
      FBuffer.append(chunk, n);
      if (!AnswerRequests()) return Close();
    }
  }

  // Answers the whole requests at the start of the buffer; false when the connection is to close.
  bool AnswerRequests() {
    while (!FBuffer.isEmpty()) {
      const char request = FBuffer[0];
      if (request == char(rqProcessId)) {
        FBuffer.remove(0, 1);
        QByteArray pid(4, '\0');
        qToBigEndian<qint32>(qint32(::getpid()), pid.data());
        if (!SendAll(FFd, pid, 0)) return false;
      } else if (request == char(rqRestore)) {
        FBuffer.remove(0, 1);
        FControl.Restore();
      } else if (request == char(rqSamePath)) {
        if (FBuffer.size() < 5) return true;  // the rest of the request is on its way
        const qint32 size = qFromBigEndian<qint32>(FBuffer.constData() + 1);
        if (size < 0 || size > kMaxText) return false;
        if (FBuffer.size() < 5 + size) return true;
        const bool same = QString::fromUtf8(FBuffer.constData() + 5, size) == FControl.FExePathName;
        FBuffer.remove(0, 5 + size);
        if (!SendAll(FFd, QByteArray(1, same ? '\1' : '\0'), 0)) return false;
      } else {
        return false;
      }
    }
    return true;
  }

  TkqWinFormInstanceControl& FControl;
  const int FFd;
  QByteArray FBuffer;
  QSocketNotifier FReadable;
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
  FServer.reset();
  if (FServerFd >= 0) ::close(FServerFd);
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
  if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) !=
      0) {
    ::close(fd);
    ::unlink(QFile::encodeName(temporary).constData());
    return;
  }
  FServerFd = fd;
  FServer = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(FServer.get(), &QSocketNotifier::activated, this, [this] { AcceptClients(); });
  FServerPath = path;
}

void TkqWinFormInstanceControl::AcceptClients() {
  for (;;) {
    const int fd = ::accept4(FServerFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;  // none waiting, or none to be had now
    new TClient(*this, fd);
  }
}

void TkqWinFormInstanceControl::FindOthers() {
  FFoundInstancesArray.clear();
  FFoundCount = 1;
  const QString folder = PrivateRuntimeFolder();
  if (folder.isEmpty()) return;
  // The caption is matched as plain text: a name filter would compile a pattern for it.
  const QString prefix = FCaption + u'.';
  const QStringList names = QDir(folder).entryList(QDir::System | QDir::Files, QDir::Name);
  for (const QString& name : names) {
    if (!name.startsWith(prefix, Qt::CaseInsensitive)) continue;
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

void TkqWinFormInstanceControl::Restore() {
  if (OnRestoreInstance)
    OnRestoreInstance(this);
  else if (FApp.Restore)
    FApp.Restore();
}
