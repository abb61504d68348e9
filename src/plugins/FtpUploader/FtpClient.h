#pragma once

// FtpClient: the FTP operations of the uploader on one libcurl easy handle, which keeps its
// control connection between calls. One thread at a time per client; the owner frees it.

#include <QString>
#include <chrono>
#include <memory>

#include "foundation/SealedFolder.h"
#include "rtl/DateUtils.h"

struct TCurlLibrary;

enum class TFtpTransferType { Ascii, Binary };

// How long a dead or stalled server may hold a call.
struct TFtpTimeouts {
  // Connecting, each reply of the server, and a server's connection back in active mode.
  std::chrono::milliseconds Connect{std::chrono::seconds(30)};
  // A transfer below 1 byte per second for this long is aborted.
  std::chrono::seconds LowSpeed{60};
};

// What a client connects to and how.
struct TFtpClientSettings {
  QString Host;
  int Port = 21;
  QString Username;
  QString Password;  // handed to libcurl only, never put into a text of this class
  bool Passive = true;
};

// An FTP client with absolute remote paths ("/" + folders + name). Every call reconnects and logs
// in again when the kept connection is gone; no call raises.
class FtpClient {
 public:
  // libcurl is loaded and set up at the first request of any client; GlobalInit asks for
  // nothing more. GlobalCleanup undoes the set-up once no client is left (main thread).
  static void GlobalInit();
  static void GlobalCleanup();

  explicit FtpClient(TFtpClientSettings ASettings, TFtpTimeouts ATimeouts = {});
  ~FtpClient();
  FtpClient(const FtpClient&) = delete;
  FtpClient& operator=(const FtpClient&) = delete;

  const TFtpClientSettings& Settings() const { return FSettings; }

  // Connects and logs in, or keeps the live connection. False when the server cannot be
  // reached in time, refuses the login, or the host, user or password cannot be sent (a CR, LF
  // or NUL in them).
  bool Connect();
  // The folder the server put the user in at login ("/" for the root); empty before a login.
  const QString& CurrentDir() const { return FCurrentDir; }
  void SetTransferType(TFtpTransferType AType) { FTransferType = AType; }
  // The last-modification time of the remote file ARemotePath in UTC; 0 when the server reports
  // none (a missing file or folder).
  TDateTime FileDate(const QString& ARemotePath);
  // Stores the local file ALocal (open for reading; read from its start) as ARemotePath,
  // replacing it: makes every missing folder of the path level by level, changes into the last,
  // asks for ASize bytes with ALLO (a refusal is ignored) and sends the file with the transfer
  // type set. A transfer that fails in the configured mode (passive or active) is tried once more
  // in the other. False when the file was not stored.
  bool Put(const TkqFileHandle& ALocal, const QString& ARemotePath, qint64 ASize);
  // Ends the session and closes the control connection.
  void Disconnect();
  // Why the last call that failed did: libcurl's text for its error and, when the server
  // refused, its reply line. Empty before a failure.
  const QString& LastError() const { return FLastError; }

 private:
  struct TRequest;
  int Perform(TRequest& ARequest);
  int Perform(const TCurlLibrary& ACurl, TRequest& ARequest, QByteArray& AReply);
  QByteArray Url(const TCurlLibrary& ACurl, const QString& ARemotePath) const;

  TFtpClientSettings FSettings;
  TFtpTimeouts FTimeouts;
  TFtpTransferType FTransferType = TFtpTransferType::Binary;
  QString FCurrentDir;
  QString FLastError;
  struct THandleDeleter {
    const TCurlLibrary* Library;  // the library the handle comes from
    void operator()(void* AHandle) const;
  };
  std::unique_ptr<void, THandleDeleter> FHandle;  // a CURL easy handle while connected
};

// True when AText holds a CR, LF or NUL, which would end an FTP command line.
bool FtpTextBreaksCommand(const QString& AText);
