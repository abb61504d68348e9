// The FtpUploader built-in: its grid of servers, one FtpClient per row for a run, and the upload
// of each file below the row's start folder, serialised by the module lock.

#include "plugins/FtpUploader/FtpUploader.h"

#include <memory>
#include <mutex>
#include <vector>

#include "controls/model/UriHelpers.h"
#include "foundation/StringPrimitives.h"
#include "plugins/FtpUploader/FtpClient.h"
#include "plugins/common/BuiltinPluginFrame.h"
#include "rtl/SysUtils.h"

namespace {

// ReleaseState carries both the stable and the beta bit; the work category keeps the files
// default.
constexpr TPluginInfo kFtpUploaderInfo = BuiltinPluginInfo({
    .StrID = u"kestrune_FtpUploader",
    .PluginName = u"FtpUploader",
    .PluginDesc = u"Upload files to FTP servers.",
    .PluginVersion = u"1.0",
    .PluginCategory = pcWebDevelopment,
    .ReleaseState = rsStable | rsBeta,
});

// This is the one grid property of the plug-in; PluginSetPropGridValue ignores values of any other
// property.
const QString kServers = QStringLiteral("FtpServersUploadList");
// These are the column IDs; each incoming cell is matched to a TServerRow field by them, not by
// its index.
const QString kHost = QStringLiteral("HOST");
const QString kPort = QStringLiteral("PORT");
const QString kStartDir = QStringLiteral("REMOTE_START_DIR");
const QString kConnectMode = QStringLiteral("CONNECT_MODE");
const QString kOverrideMode = QStringLiteral("OVERRIDE_MODE");
const QString kTransferMode = QStringLiteral("TRANSFER_MODE");
const QString kLogin = QStringLiteral("LOGIN");
const QString kPassword = QStringLiteral("PASSWORD");

// These are the lower-case choice values that Choice folds a cell into, so later comparisons are
// exact.
const QString kAuto = QStringLiteral("auto");
const QString kActive = QStringLiteral("active");
const QString kPassive = QStringLiteral("passive");
const QString kAlways = QStringLiteral("always");
const QString kNewer = QStringLiteral("newer");
const QString kAscii = QStringLiteral("ascii");
const QString kBinary = QStringLiteral("binary");

// How much later than the server's copy a local file must be to count as newer (in days).
constexpr TDateTime kNewerMargin = 0.000001;

// It is shown as the help of the grid property, set up in PluginSetupInit.
const QString kHelp = QStringLiteral(
    "If you have a firewall installed, be aware that this plugin might trigger it. You will "
    "possibly need to configure your firewall.\r\n\r\nRemember, depending on the operating system "
    "of your host, things such as remote start dir etc. may be case sensitive.\r\n\r\nRemember to "
    "have a backup of the files on the FTP servers you upload to.\r\n\r\nFiles will be placed in "
    "the same structure (with directories created as needed) as they are placed in the work "
    "directory path.\r\n\r\n\"Transfer Mode\" can be \"ascii\" (typical for text files), "
    "\"binary\" (typical for all other), or \"auto\" (which will try guess when to use \"ascii\" "
    "and else use \"binary\").");

// One server of the grid: its cells as the settings push left them, and its client (none when
// the port is not a number).
struct TServerRow {
  QString Host;
  // The port is kept as text; when AddPendingRow cannot parse it, the row gets no Client and
  // UploadTo reports it for each file.
  QString Port;
  // One slash is stripped at each end; FtpUploaderRemoteFolder puts a single '/' in front.
  QString StartDir;
  // The value is "active", "passive" or "auto"; anything but "active" makes a passive client.
  QString ConnectMode;
  QString OverrideMode;
  // With "auto", the choice is made per file from its extension.
  QString TransferMode;
  QString Login;
  // The client is made only by AddPendingRow; the password goes into its settings and is not kept
  // in the row.
  std::unique_ptr<FtpClient> Client;
};

// What the work on a file needs to know of it.
struct TLocalFile {
  QString Path;
  QString RelFolder;          // below the batch root, "" or ending with "/"
  // This is a reference, so a TLocalFile must not outlive the handle opened in PluginWorkPath.
  const TkqFileHandle& File;  // open for reading
  qint64 Size;
  TDateTime TimeUtc;
};

// Of the run: the rows, the row being pushed, the batch root, and the lock of all FTP traffic.
std::vector<TServerRow> Rows;
// This is the row whose cells are arriving; it is moved into Rows when its password cell comes.
TServerRow PendingRow;
QString UploadRootBatchPath;
// It is created at work start and destroyed at work end; UploadTo dereferences it, so uploads may
// only run between the two.
std::unique_ptr<std::mutex> TrafficLock;

// AText without one leading and then one trailing "/" or "\".
QString StripOneSlash(QString AText) {
  const auto isSlash = [](QChar AChar) { return AChar == u'/' || AChar == u'\\'; };
  // One slash goes from each end: "//a/" becomes "/a/" and then "/a".
  if (!AText.isEmpty() && isSlash(AText.front())) AText.remove(0, 1);
  if (!AText.isEmpty() && isSlash(AText.back())) AText.chop(1);
  return AText;
}

// AValue lower-cased when it is one of AChoices, else ADefault.
QString Choice(const QString& AValue, const QStringList& AChoices, const QString& ADefault) {
  // "Active" becomes "active" when "active" is a choice; a value outside AChoices, such as "x",
  // gives ADefault.
  const QString lower = XpalLowerCase(AValue);
  return AChoices.contains(lower) ? lower : ADefault;
}

// Completes PendingRow with its client; a port that is not a number leaves it without one.
void AddPendingRow(const QString& APassword) {
  int port = 0;
  // A client is made only when TryStrToInt succeeds; otherwise Client stays empty.
  if (TryStrToInt(PendingRow.Port, port))
    PendingRow.Client = std::make_unique<FtpClient>(
        TFtpClientSettings{.Host = PendingRow.Host,
                           .Port = port,
                           .Username = PendingRow.Login,
                           .Password = APassword,
                           .Passive = PendingRow.ConnectMode != kActive});
  Rows.push_back(std::move(PendingRow));
  // The reset lets the next row start with empty cells and no client.
  PendingRow = TServerRow();
}

TFtpTransferType TransferType(const TServerRow& ARow, const QString& APath) {
  // mid(1) drops the first character of the extension before the lookup; any resulting mode other
  // than "ascii" means binary.
  const QString mode = ARow.TransferMode == kAuto
                           ? FtpTransferModeForExt(ExtractFileExt(APath).mid(1))
                           : ARow.TransferMode;
  return mode == kAscii ? TFtpTransferType::Ascii : TFtpTransferType::Binary;
}

// Uploads AFile to the server of ARow, unless only newer files go and the server's copy is not
// older. Raises when the server cannot be reached; a row whose port is not a number is reported.
void UploadTo(TServerRow& ARow, const TLocalFile& AFile) {
  if (!ARow.Client) {
    // This is reported rather than raised, so the remaining rows still get the file.
    ExeHandleWorkPathErrorMsg(
        QStringLiteral("The port \"%1\" of ftp server \"%2\" is not a number.")
            .arg(ARow.Port, ARow.Host),
        QString());
    return;
  }
  // One lock for every row and client means only one FTP exchange runs at a time across all
  // workers.
  std::lock_guard guard(*TrafficLock);
  FtpClient& client = *ARow.Client;
  // Raising hands the failure to GuardWorkPath and ends the loop over Rows for this file, so later
  // rows are skipped.
  if (!client.Connect())
    throw Exception(
        QStringLiteral("Could not connect to ftp server \"%1\" on port %2: %3.")
            .arg(ARow.Host, QString::number(client.Settings().Port), client.LastError()));
  // The type is set per file, because an "auto" row may pick differently for each extension.
  client.SetTransferType(TransferType(ARow, AFile.Path));
  // This uses the login folder that Connect just read, so it must come after Connect.
  const QString remotePath =
      FtpUploaderRemoteFolder(client.CurrentDir(), ARow.StartDir, AFile.RelFolder) +
      ExtractFileName(AFile.Path);
  if (ARow.OverrideMode == kNewer) {
    const TDateTime remoteTime = client.FileDate(remotePath);
    // A remote date of 0 (no file) always uploads; otherwise the local time must exceed the remote
    // one by more than kNewerMargin days (about 0.09 seconds).
    if (remoteTime != 0 && AFile.TimeUtc <= remoteTime + kNewerMargin) return;
  }
  // A failed store is reported but not raised, so later rows still receive the file.
  if (!client.Put(AFile.File, remotePath, AFile.Size))
    ExeHandleWorkPathErrorMsg(QStringLiteral("Could not upload \"%1\" to \"%2\" on port %3: %4.")
                                  .arg(AFile.Path, ARow.Host,
                                       QString::number(client.Settings().Port), client.LastError()),
                              QString());
}

}  // namespace

const TPluginInfo* TPluginInternal_FtpUploader::PluginReturnInfo() {
  return &kFtpUploaderInfo;
}

void TPluginInternal_FtpUploader::PluginSetupInit() {
  ExeMakePropName(kServers, QStringLiteral("FTP Servers Upload"), vptGrid, 0, QString(), kHelp);
  ExeSetPropMetasGrid(kServers, pgirlRowHasEmptyCellsWhenTrimmed);
}

void TPluginInternal_FtpUploader::PluginSetupPreEdit() {
  struct TColumn {
    const QString& ID;
    const char* Caption;
    const char* Width;
    int Flags;
    const char* Default;
  };
  // Defaults are later added by index, so columns[i].Default belongs to the i-th column declared
  // here.
  const TColumn columns[] = {
      {kHost, "Host", "", 0, ""},
      {kPort, "Port", "40+", gcfAlignRight, "21"},
      {kStartDir, "Start Dir", "", 0, ""},
      {kConnectMode, "Connect Mode", "", gcfPickListFromDefault, ",auto,auto,passive,active"},
      {kOverrideMode, "Override Mode", "", gcfPickListFromDefault, ",always,always,newer"},
      {kTransferMode, "Transfer Mode", "", gcfPickListFromDefault, ",auto,auto,ascii,binary"},
      {kLogin, "Login", "", 0, "anonymous"},
      {kPassword, "Password", "", gcfPassword, "guest7@"},
  };
  // The same count sizes both the column list and the default values, one default per column.
  const int count = int(std::size(columns));
  ExeSetPropGridColumnCount(kServers, count);
  for (const TColumn& column : columns)
    ExeAddPropGridColumn(kServers, column.ID, QString::fromLatin1(column.Caption),
                         QString::fromLatin1(column.Width), column.Flags);
  ExeSetPropDefaultGridValueCount(kServers, count);
  for (int i = 0; i < count; ++i)
    ExeAddPropDefaultGridValue(kServers, i, 0, QString::fromLatin1(columns[i].Default));
}

void TPluginInternal_FtpUploader::PluginSetupWorkStart() {
  // A fresh lock per run, and the clearing below, leave nothing of a previous run's rows.
  TrafficLock = std::make_unique<std::mutex>();
  Rows.clear();
  PendingRow = TServerRow();
  // Read once per run; PluginWorkPath cuts this many characters off each path to get its relative
  // folder.
  UploadRootBatchPath = GetPluginExeRootBatchPath();
}

void TPluginInternal_FtpUploader::PluginSetupWorkEnd() {
  Rows.clear();
  PendingRow = TServerRow();
  // The clients in Rows are destroyed before the lock goes.
  TrafficLock.reset();
}

void TPluginInternal_FtpUploader::PluginSetPropGridValueCount(const QString& PropName, int) {
  // A new push of the grid only restarts the pending row; rows already added are kept.
  if (PropName == kServers) PendingRow = TServerRow();
}

void TPluginInternal_FtpUploader::PluginSetPropGridValue(const QString& PropName,
                                                         const QString& ColID, int,
                                                         const QString& FieldValue) {
  if (PropName != kServers) return;
  // Cells before the password fill PendingRow; the password cell completes the row and hands the
  // password to its client. A row whose password cell never arrives is never added.
  if (ColID == kHost)
    PendingRow.Host = StripOneSlash(FieldValue);
  else if (ColID == kStartDir)
    PendingRow.StartDir = StripOneSlash(FieldValue);
  else if (ColID == kPort)
    PendingRow.Port = FieldValue;
  else if (ColID == kLogin)
    PendingRow.Login = FieldValue;
  else if (ColID == kConnectMode)
    PendingRow.ConnectMode = Choice(FieldValue, {kActive, kPassive}, kAuto);
  else if (ColID == kOverrideMode)
    PendingRow.OverrideMode = Choice(FieldValue, {kNewer}, kAlways);
  else if (ColID == kTransferMode)
    PendingRow.TransferMode = Choice(FieldValue, {kAscii, kBinary}, kAuto);
  else if (ColID == kPassword)
    AddPendingRow(FieldValue);
}

void TPluginInternal_FtpUploader::PluginWorkPath(
    const TPluginPassedReadInProps* PluginPassedReadInProps, TPluginPassedWriteOutProps*) {
  GuardWorkPath([&] {
    const QString path = WorkPathIn(PluginPassedReadInProps);
    // The check runs before anything is opened: a CR, LF or NUL would end an FTP command line.
    if (FtpTextBreaksCommand(path))
      throw Exception(
          QStringLiteral("The path holds a line break and cannot be sent to an FTP server."));
    // One handle is shared by every row; each upload reads it with pread from offset 0, so rows do
    // not disturb each other's position.
    const TkqFileHandle local = PluginExeRootBatchFolder()->OpenRead(path);
    const TkqSealedEntry facts = TkqSealedFolder::Describe(local);
    // With a root of "/data/" and a path of "/data/web/a.html", RelFolder is "web/".
    const TLocalFile file{.Path = path,
                          .RelFolder = ExtractFilePath(path.mid(UploadRootBatchPath.size())),
                          .File = local,
                          .Size = facts.Size,
                          .TimeUtc = facts.ModifiedUtc};
    // Rows are served in grid order.
    for (TServerRow& row : Rows) UploadTo(row, file);
  });
}

QString FtpUploaderRemoteFolder(const QString& ALoginFolder, const QString& AStartFolder,
                                const QString& ARelFolder) {
  QString login = ALoginFolder;
  if (login.endsWith(u'/')) login.chop(1);
  QString folder = u'/' + AStartFolder;
  // The login folder is added unless the start folder already lies in it. With login "/home/u/",
  // start "www" and rel "img/", the result is "/home/u/www/img/"; with start "home/u/www", it
  // stays "/home/u/www/img/". A login of "/" chops to empty and adds nothing.
  if (!login.isEmpty() && folder != login && !folder.startsWith(login + u'/'))
    folder.prepend(login);
  return folder + u'/' + ARelFolder;
}

void PluginCore_FtpUploader_Initialize() {
  // GlobalInit does nothing; libcurl is loaded at the first request.
  FtpClient::GlobalInit();
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_FtpUploader>,
                              QString::fromUtf16(kFtpUploaderInfo.PluginName));
}

void PluginCore_FtpUploader_Finalize() {
  Rows.clear();
  PendingRow = TServerRow();
  UploadRootBatchPath.clear();
  // The rows' clients are destroyed above before libcurl's global set-up is released here.
  FtpClient::GlobalCleanup();
}
