#pragma once

// TPluginInternal_FtpUploader, the built-in that uploads the files it is handed to FTP servers.
// Its rows and their clients are module state, set in the engine's thread before a run; the
// workers talk to the servers one at a time under the module lock.

#include "batch/PluginInternal.h"

// "FtpUploader": uploads every file to each server of its grid, into the folders the file has
// below the batch root, placed below a start folder; always, or only when the local file is newer
// than the server's copy. Each row keeps one client, logged in once per run.
//
// Settings (pushed by the host before each run): the grid "FtpServersUploadList" with the columns
// HOST, PORT, REMOTE_START_DIR, CONNECT_MODE (auto, passive, active), OVERRIDE_MODE (always,
// newer), TRANSFER_MODE (auto, ascii, binary), LOGIN and PASSWORD.
class TPluginInternal_FtpUploader : public TPluginInternal {
 public:
  QString ClassName() const override { return QStringLiteral("TPluginInternal_FtpUploader"); }
  const TPluginInfo* PluginReturnInfo() override;
  void PluginSetupInit() override;
  void PluginSetupPreEdit() override;
  // Creates the lock and an empty row list.
  void PluginSetupWorkStart() override;
  // Logs out of every server and frees the rows and the lock.
  void PluginSetupWorkEnd() override;
  // Uploads the file, read through the sealed batch root, to every row's server in row order. A
  // server that cannot be reached is reported and ends the work on this file; a file a server did
  // not store, and a row whose port is not a number, are reported and the next row goes on.
  void PluginWorkPath(const TPluginPassedReadInProps* PluginPassedReadInProps,
                      TPluginPassedWriteOutProps* PluginPassedWriteOutProps) override;
  // Starts a new row.
  void PluginSetPropGridValueCount(const QString& PropName, int ValueCount) override;
  // Takes a cell of the current row; the PASSWORD cell completes the row and makes its client,
  // unless the port is not a number.
  void PluginSetPropGridValue(const QString& PropName, const QString& ColID, int RowIdx,
                              const QString& FieldValue) override;
};

// Registers the plug-in in InternalPluginTypes and sets libcurl up.
void PluginCore_FtpUploader_Initialize();
// Releases libcurl.
void PluginCore_FtpUploader_Finalize();

// The remote folder, ending with "/", of a file whose folder below the batch root is ARelFolder
// ("" or ending with "/"): the start folder (without its leading "/") anchored once at the login
// folder, then ARelFolder. A start folder that already names a path below the login folder is
// not anchored again.
QString FtpUploaderRemoteFolder(const QString& ALoginFolder, const QString& AStartFolder,
                                const QString& ARelFolder);
