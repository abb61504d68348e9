#pragma once

// TPluginInternal_SendEmail, the built-in that mails each file it is handed to the addresses of
// its rows. Its rows are module state, set in the engine's thread before a run; each worker
// composes and sends its own messages.

#include "batch/PluginInternal.h"

// "SendEmail": for each row of the grid "SendEmailList" mails the file as an attachment, with
// the row's subject and content. Without the dialog the message goes to the system's sendmail
// program ("sendmail -t -oi"); with it "xdg-email" opens the user's compose window, which a
// hidden run cannot show, so there the row is reported instead. A file that is no regular file
// of the batch root (a link put in its place, a pipe) and an address that starts with "-" or
// holds a control character are reported, and nothing more is sent for that file.
class TPluginInternal_SendEmail : public TPluginInternal {
 public:
  QString ClassName() const override { return QStringLiteral("TPluginInternal_SendEmail"); }
  const TPluginInfo* PluginReturnInfo() override;
  void PluginSetupInit() override;
  void PluginSetupPreEdit() override;
  void PluginSetupWorkStart() override;
  void PluginSetupWorkEnd() override;
  // Sends one message per row in row order; a failure stops the rows for that file.
  void PluginWorkPath(const TPluginPassedReadInProps* PluginPassedReadInProps,
                      TPluginPassedWriteOutProps* PluginPassedWriteOutProps) override;
  void PluginPrepareVerifyGridRow(const QString& PropName) override;
  void PluginAddVerifyPropGridValue(const QString& PropName, const QString& PropValue) override;
  // A row without an address is wrong in its address cell.
  void PluginEndVerifyGridRow(const QString& PropName,
                              TProcExeHandleEditPropGridErrorMsg* ExeCallBack) override;
  void PluginSetPropGridValue(const QString& PropName, const QString& ColID, int RowIdx,
                              const QString& FieldValue) override;
};

// Registers the plug-in in InternalPluginTypes.
void PluginCore_SendEmail_Initialize();
// Releases the module's rows.
void PluginCore_SendEmail_Finalize();
