// FtpClient on libcurl: each call is one request on the client's easy handle, whose connection
// cache keeps the control connection (and the login) from one request to the next. libcurl is
// loaded at the first request (CurlLibrary).

#include "plugins/FtpUploader/FtpClient.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QStringList>
#include <QUrl>
#include <algorithm>

#include "foundation/StringHelpers.h"
#include "plugins/FtpUploader/CurlLibrary.h"

namespace {

CURL* Curl(void* AHandle) {
  return static_cast<CURL*>(AHandle);
}

size_t Discard(char*, size_t ASize, size_t ACount, void*) {
  return ASize * ACount;
}

// A local file being stored, read on from where the last read ended.
struct TUpload {
  int Handle;
  qint64 Sent = 0;
};

size_t ReadUpload(char* ABuffer, size_t ASize, size_t ACount, void* AUpload) {
  auto& upload = *static_cast<TUpload*>(AUpload);
  ssize_t read;
  do read = ::pread(upload.Handle, ABuffer, ASize * ACount, off_t(upload.Sent));
  while (read < 0 && errno == EINTR);
  if (read < 0) return CURL_READFUNC_ABORT;
  upload.Sent += read;
  return size_t(read);
}

// Keeps the server's last reply line in AReply, when set (libcurl hands each line of a reply to
// the header function, and for a file date some lines of its own, which have no reply code).
size_t KeepReply(char* AData, size_t ASize, size_t ACount, void* AReply) {
  const QByteArray line = QByteArray(AData, qsizetype(ASize * ACount)).trimmed();
  const auto isDigit = [](char AChar) { return AChar >= '0' && AChar <= '9'; };
  if (AReply && line.size() >= 3 && std::all_of(line.begin(), line.begin() + 3, isDigit))
    *static_cast<QByteArray*>(AReply) = line;
  return ASize * ACount;
}

// libcurl's text for ACode, and the reply line (its controls escaped) when it is the server's
// refusal (4xx or 5xx).
// (libcurl's error buffer keeps the first failure of a request, which a fallback may have
// mended, so the code's text is the one that holds.)
QString FailureText(const TCurlLibrary& ACurl, CURLcode ACode, const QByteArray& AReply) {
  QString text = QString::fromUtf8(ACurl.easy_strerror(ACode));
  if (AReply.startsWith('4') || AReply.startsWith('5'))
    text += QStringLiteral("; the server replied \"%1\"")
                .arg(StrEscapeControlChars(QString::fromUtf8(AReply)));
  return text;
}

// A curl string list, freed with the object.
struct TCurlStrings {
  const TCurlLibrary& Curl;
  curl_slist* List = nullptr;
  ~TCurlStrings() { Curl.slist_free_all(List); }
  void Append(const QByteArray& AText) { List = Curl.slist_append(List, AText.constData()); }
};

// Failures that the other connection mode cannot mend: nothing reached the data connection.
bool ModeCannotHelp(CURLcode ACode) {
  switch (ACode) {
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_READ_ERROR:
      return true;
    default:
      return false;
  }
}

// The path part of a request's address: "/" for the login folder, else "/%2F" and the
// percent-encoded segments of the absolute ARemotePath, so that libcurl starts at the root.
// Dots of "." and ".." are encoded too: the server, not the address parser, resolves them.
QByteArray UrlPath(const QString& ARemotePath) {
  QByteArrayList segments;
  for (const QString& segment : ARemotePath.split(u'/', Qt::SkipEmptyParts)) {
    const bool dots = segment == u"." || segment == u"..";
    segments << QUrl::toPercentEncoding(segment, QByteArray(), dots ? "." : "");
  }
  return segments.isEmpty() ? QByteArray("/") : "/%2F" + segments.join('/');
}

}  // namespace

struct FtpClient::TRequest {
  QString RemotePath;  // empty for the login folder
  bool Passive = true;
  bool FileTime = false;
  TUpload* Upload = nullptr;  // the file to store
  qint64 Size = 0;            // the space to ask for before the upload
};

void FtpClient::GlobalInit() {}

void FtpClient::GlobalCleanup() {
  CurlLibraryRelease();
}

void FtpClient::THandleDeleter::operator()(void* AHandle) const {
  Library->easy_cleanup(Curl(AHandle));
}

FtpClient::FtpClient(TFtpClientSettings ASettings, TFtpTimeouts ATimeouts)
    : FSettings(std::move(ASettings)), FTimeouts(ATimeouts) {}

FtpClient::~FtpClient() = default;

bool FtpClient::Connect() {
  TRequest request{.RemotePath = QString(), .Passive = FSettings.Passive};
  if (Perform(request) != CURLE_OK) return false;
  const char* entryPath = nullptr;
  FHandle.get_deleter().Library->easy_getinfo(Curl(FHandle.get()), CURLINFO_FTP_ENTRY_PATH,
                                              &entryPath);
  FCurrentDir = entryPath ? QString::fromUtf8(entryPath) : QStringLiteral("/");
  return true;
}

TDateTime FtpClient::FileDate(const QString& ARemotePath) {
  TRequest request{.RemotePath = ARemotePath, .Passive = FSettings.Passive, .FileTime = true};
  if (Perform(request) != CURLE_OK) return 0;
  curl_off_t time = -1;
  FHandle.get_deleter().Library->easy_getinfo(Curl(FHandle.get()), CURLINFO_FILETIME_T, &time);
  return time < 0 ? 0 : UnixToDateTime(time);
}

bool FtpClient::Put(const TkqFileHandle& ALocal, const QString& ARemotePath, qint64 ASize) {
  TUpload upload{ALocal.Handle()};
  TRequest request{
      .RemotePath = ARemotePath, .Passive = FSettings.Passive, .Upload = &upload, .Size = ASize};
  const CURLcode first = CURLcode(Perform(request));
  if (first == CURLE_OK) return true;
  if (ModeCannotHelp(first)) return false;
  request.Passive = !request.Passive;
  upload.Sent = 0;
  return Perform(request) == CURLE_OK;
}

void FtpClient::Disconnect() {
  FHandle.reset();
  FCurrentDir.clear();
}

QByteArray FtpClient::Url(const TCurlLibrary& ACurl, const QString& ARemotePath) const {
  CURLU* url = ACurl.url();
  const QString host =
      FSettings.Host.contains(u':') ? u'[' + FSettings.Host + u']' : FSettings.Host;
  char* text = nullptr;
  const bool built =
      ACurl.url_set(url, CURLUPART_SCHEME, "ftp", 0) == CURLUE_OK &&
      ACurl.url_set(url, CURLUPART_HOST, host.toUtf8().constData(), 0) == CURLUE_OK &&
      ACurl.url_set(url, CURLUPART_PORT, QByteArray::number(FSettings.Port).constData(), 0) ==
          CURLUE_OK &&
      ACurl.url_set(url, CURLUPART_PATH, UrlPath(ARemotePath).constData(), 0) == CURLUE_OK &&
      ACurl.url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK;
  QByteArray result = built ? QByteArray(text) : QByteArray();
  ACurl.free(text);
  ACurl.url_cleanup(url);
  return result;
}

int FtpClient::Perform(TRequest& ARequest) {
  const TCurlLibrary* library = CurlLibrary();
  if (!library) {
    FLastError = QStringLiteral("libcurl (libcurl.so.4) could not be loaded");
    return CURLE_FAILED_INIT;
  }
  if (FtpTextBreaksCommand(FSettings.Host) || FtpTextBreaksCommand(FSettings.Username) ||
      FtpTextBreaksCommand(FSettings.Password) || FtpTextBreaksCommand(ARequest.RemotePath)) {
    FLastError = QStringLiteral("the host, user, password or path holds a line break");
    return CURLE_URL_MALFORMAT;
  }
  QByteArray reply;
  const int code = Perform(*library, ARequest, reply);
  if (code != CURLE_OK) FLastError = FailureText(*library, CURLcode(code), reply);
  return code;
}

// One request; AReply takes the server's last reply line.
int FtpClient::Perform(const TCurlLibrary& ACurl, TRequest& ARequest, QByteArray& AReply) {
  const TCurlLibrary& lib = ACurl;
  const QByteArray url = Url(lib, ARequest.RemotePath);
  if (url.isEmpty()) return CURLE_URL_MALFORMAT;
  if (!FHandle) FHandle = {lib.easy_init(), THandleDeleter{&lib}};
  CURL* curl = Curl(FHandle.get());
  if (!curl) return CURLE_FAILED_INIT;
  lib.easy_reset(curl);  // the live connection stays
  const QByteArray username = FSettings.Username.toUtf8();
  const QByteArray password = FSettings.Password.toUtf8();
  lib.easy_setopt(curl, CURLOPT_URL, url.constData());
  lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
  lib.easy_setopt(curl, CURLOPT_USERNAME, username.constData());
  lib.easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
  lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);  // what a file query reports
  lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(FTimeouts.Connect.count()));
  lib.easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, long(FTimeouts.Connect.count()));
  const long replySeconds = std::max(1L, long((FTimeouts.Connect.count() + 999) / 1000));
  lib.easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, replySeconds);
  lib.easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  lib.easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(FTimeouts.LowSpeed.count()));
  lib.easy_setopt(curl, CURLOPT_FTPPORT, ARequest.Passive ? nullptr : "-");
  // Servers may refuse the size query of a file date in ASCII mode.
  const bool ascii = ARequest.Upload && FTransferType == TFtpTransferType::Ascii;
  lib.easy_setopt(curl, CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
  lib.easy_setopt(curl, CURLOPT_FILETIME, ARequest.FileTime ? 1L : 0L);
  TCurlStrings allocate{lib};
  if (ARequest.Upload) {
    struct stat file {};
    if (::fstat(ARequest.Upload->Handle, &file) != 0) return CURLE_READ_ERROR;
    allocate.Append("*ALLO " + QByteArray::number(ARequest.Size));  // "*": a refusal is no failure
    lib.easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    lib.easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    lib.easy_setopt(curl, CURLOPT_READDATA, ARequest.Upload);
    lib.easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.st_size));
    lib.easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    lib.easy_setopt(curl, CURLOPT_PREQUOTE, allocate.List);
  } else {
    lib.easy_setopt(curl, CURLOPT_NOBODY, 1L);
  }
  lib.easy_setopt(curl, CURLOPT_HEADERFUNCTION, KeepReply);
  lib.easy_setopt(curl, CURLOPT_HEADERDATA, &AReply);
  const CURLcode code = lib.easy_perform(curl);
  lib.easy_setopt(curl, CURLOPT_HEADERDATA, nullptr);
  return code;
}

bool FtpTextBreaksCommand(const QString& AText) {
  return AText.contains(u'\r') || AText.contains(u'\n') || AText.contains(QChar(0));
}
