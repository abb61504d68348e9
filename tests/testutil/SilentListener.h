#pragma once

// TSilentListener and DeadLocalPort: local TCP ports for tests of peers that never answer or are
// not there. One test thread uses them.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A TCP socket on 127.0.0.1 at a free port that takes connections but never answers, for the
// life of the object.
class TSilentListener {
 public:
  TSilentListener() {
    FFd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (FFd >= 0 && bind(FFd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        listen(FFd, 8) == 0 && getsockname(FFd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
      FPort = ntohs(address.sin_port);
  }
  ~TSilentListener() {
    if (FFd >= 0) close(FFd);
  }
  TSilentListener(const TSilentListener&) = delete;
  TSilentListener& operator=(const TSilentListener&) = delete;

  // 0 when no socket could be had.
  int Port() const { return FPort; }

 private:
  int FFd = -1;
  int FPort = 0;
};

// A port on 127.0.0.1 where nothing listens: one that was just free.
inline int DeadLocalPort() {
  return TSilentListener().Port();
}
