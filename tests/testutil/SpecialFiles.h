#pragma once

// Entries that are no regular files, for tests of what must never be opened or read: named pipes
// and bound Unix sockets. Safe from any thread.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <cstring>

// A named pipe at APath; false when it could not be made.
inline bool MakePipe(const QString& APath) {
  return ::mkfifo(QFile::encodeName(APath).constData(), 0600) == 0;
}

// A Unix socket bound at APath while the object lives; its entry stays afterwards.
class TBoundSocket {
 public:
  explicit TBoundSocket(const QString& APath) : FHandle(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(APath);
    FBound = FHandle >= 0 && path.size() < qsizetype(sizeof address.sun_path);
    if (!FBound) return;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    FBound = ::bind(FHandle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~TBoundSocket() {
    if (FHandle >= 0) ::close(FHandle);
  }
  TBoundSocket(const TBoundSocket&) = delete;
  TBoundSocket& operator=(const TBoundSocket&) = delete;

  bool Bound() const { return FBound; }

 private:
  int FHandle;
  bool FBound = false;
};
