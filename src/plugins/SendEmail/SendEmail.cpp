// The SendEmail built-in: its rows as module state, its property, the check of a row, and the
// messages of one file, sent through sendmail or opened with xdg-email, both with argument lists.

#include "plugins/SendEmail/SendEmail.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "foundation/AppGlobals.h"
#include "foundation/Conversions.h"
#include "foundation/Errors.h"
#include "foundation/ExternalPrograms.h"
#include "foundation/SealedFolder.h"
#include "foundation/StringHelpers.h"
#include "plugins/SendEmail/MailMessage.h"
#include "plugins/common/BuiltinPluginFrame.h"
#include "rtl/SysUtils.h"

namespace {

constexpr TPluginInfo kSendEmailInfo = BuiltinPluginInfo({
    .StrID = u"kestrune_SendEmail",
    .PluginName = u"SendEmail",
    .PluginDesc = u"Use this to email people with files.",
    .PluginVersion = u"1.0",
    .PluginCategory = pcOfficeRelated,
});

const QString kSendEmailList = QStringLiteral("SendEmailList");
// A column flag the host keeps without effect.
constexpr int kColumnFlag100 = 0x100;

// Cell indexes in the order of Mails' column ids and of PluginSetupPreEdit's columns.
enum TMailColumn { mcAddress, mcSubject, mcContent, mcAttach, mcDialog };

TGridSettings Mails(kSendEmailList, {"EMAIL_ADDRESS", "EMAIL_SUBJECT", "EMAIL_CONTENT",
                                     "EMAIL_ATTACH", "EMAIL_DIALOG"});
// Gathers one row's cells between PluginPrepareVerifyGridRow and PluginEndVerifyGridRow.
TGridRowCheck SendEmailRowCheck(kSendEmailList);

// The first sendmail on PATH, then the two usual places; empty when there is none.
QString SendmailProgram() {
  // A sendmail found on PATH wins. The fixed places are tried only after that, and only when they
  // are executable.
  QString onPath = QStandardPaths::findExecutable(QStringLiteral("sendmail"));
  if (!onPath.isEmpty()) return onPath;
  for (const QString& path :
       {QStringLiteral("/usr/sbin/sendmail"), QStringLiteral("/usr/lib/sendmail")})
    if (QFileInfo(path).isExecutable()) return path;
  return QString();
}

// Both failures raise, which ends the work on this path: rows after the failing one are not
// handled.
void RaiseIfFailed(const QString& AProgram, const TProgramRunResult& ARun) {
  if (!ARun.Started)
    throw EkqOperationNotPossible(QStringLiteral("Could not start \"%1\".").arg(AProgram));
  if (ARun.ExitCode != 0)
    throw EkqOperationNotPossible(
        QStringLiteral("\"%1\" failed with exit code %2.").arg(AProgram).arg(ARun.ExitCode));
}

void SendBySendmail(const TMailMessage& AMessage) {
  const QString program = SendmailProgram();
  if (program.isEmpty())
    throw EkqOperationNotPossible(QStringLiteral("No sendmail program was found."));
  // "-t" makes sendmail take the recipients from the To header, and "-oi" keeps a line holding a
  // single dot from ending the message. The composed message is handed over as the program's
  // input.
  RaiseIfFailed(program,
                ProgramRunAndWait(program, {"-t", "-oi"}, QString(), MailMessageBytes(AMessage)));
}

// Raises for an address that sendmail would take for an option or that could end its header.
void CheckAddress(const QString& AAddress) {
  // A leading "-" would make the address read as an option.
  if (AAddress.startsWith(u'-'))
    throw EkqParamWrong(
        QStringLiteral("The email address \"%1\" may not start with \"-\".").arg(AAddress));
  // MailHeaderText turns control characters into spaces, so any difference means the address held
  // one. The message shows them escaped.
  if (MailHeaderText(AAddress) != AAddress)
    throw EkqParamWrong(QStringLiteral("The email address \"%1\" may not hold a control character.")
                            .arg(StrEscapeControlChars(AAddress)));
}

void OpenComposeWindow(const QString& AAddress, const QString& ASubject, const QString& ABody,
                       const QString& AFile) {
  const QString program = QStringLiteral("xdg-email");
  // Subject, body and the full path go as separate arguments, with the address last. The file
  // itself is not read here.
  RaiseIfFailed(program,
                ProgramRunAndWait(
                    program, {"--subject", ASubject, "--body", ABody, "--attach", AFile, AAddress},
                    QString()));
}

}  // namespace

const TPluginInfo* TPluginInternal_SendEmail::PluginReturnInfo() {
  return &kSendEmailInfo;
}

void TPluginInternal_SendEmail::PluginSetupInit() {
  ExeMakePropName(
      kSendEmailList, QStringLiteral("Send Email List"), vptGrid, rdsOpenTextEditor, QString(),
      QStringLiteral("Notice that *every time* this module is triggered, the emails defined here "
                     "will be sent using the system's sendmail program (or be opened in your "
                     "email program's compose window when \"Email Dialog\" is set)."));
  ExeSetPropMetasGrid(kSendEmailList, pgirlAllRowCellsEmptyWhenTrimmed);
}

void TPluginInternal_SendEmail::PluginSetupPreEdit() {
  ExeSetPropGridColumnCount(kSendEmailList, 5);
  ExeAddPropGridColumn(kSendEmailList, "EMAIL_ADDRESS", "Email Address", "", kColumnFlag100);
  ExeAddPropGridColumn(kSendEmailList, "EMAIL_SUBJECT", "Email Subject", "", kColumnFlag100);
  ExeAddPropGridColumn(kSendEmailList, "EMAIL_CONTENT", "Email Content", "", gcfMultiLine);
  ExeAddPropGridColumn(kSendEmailList, "EMAIL_ATTACH", "Email Attachment", "", gcfPickListBoolean);
  ExeAddPropGridColumn(kSendEmailList, "EMAIL_DIALOG", "Email Dialog", "", gcfPickListBoolean);
  // The five cells form one default row, which asks for the compose window and no attachment.
  ExeSetPropDefaultGridValueCount(kSendEmailList, 5);
  ExeAddPropDefaultGridValue(kSendEmailList, mcAddress, 0, "someone@example.com");
  ExeAddPropDefaultGridValue(kSendEmailList, mcSubject, 0, "Test subject");
  ExeAddPropDefaultGridValue(kSendEmailList, mcContent, 0, "Test content");
  ExeAddPropDefaultGridValue(kSendEmailList, mcAttach, 0, "False");
  ExeAddPropDefaultGridValue(kSendEmailList, mcDialog, 0, "True");
}

void TPluginInternal_SendEmail::PluginSetupWorkStart() {
  // Mails is emptied at both ends of a run, so the rows of an earlier run never reach the next.
  Mails.Clear();
}

void TPluginInternal_SendEmail::PluginSetupWorkEnd() {
  Mails.Clear();
}

void TPluginInternal_SendEmail::PluginSetPropGridValue(const QString& PropName,
                                                       const QString& ColID, int,
                                                       const QString& FieldValue) {
  // The row index is not passed on; Mails gets only the property, the column id and the value.
  Mails.Add(PropName, ColID, FieldValue);
}

void TPluginInternal_SendEmail::PluginPrepareVerifyGridRow(const QString&) {
  SendEmailRowCheck.Start();
}

void TPluginInternal_SendEmail::PluginAddVerifyPropGridValue(const QString& PropName,
                                                             const QString& PropValue) {
  SendEmailRowCheck.Add(PropName, PropValue);
}

void TPluginInternal_SendEmail::PluginEndVerifyGridRow(
    const QString& PropName, TProcExeHandleEditPropGridErrorMsg* ExeCallBack) {
  // Only SendEmailList rows are checked, and only for an address that is not blank.
  if (PropName != kSendEmailList) return;
  if (Trim(SendEmailRowCheck.Take(PropName).value(mcAddress)).isEmpty())
    ReportGridError(ExeCallBack, mcAddress, QStringLiteral("The email path has to be filled."),
                    QString());
}

// Every message carries the file, whatever the row's attachment cell says. The file is read
// once, through the sealed batch root, before the first message.
void TPluginInternal_SendEmail::PluginWorkPath(
    const TPluginPassedReadInProps* PluginPassedReadInProps, TPluginPassedWriteOutProps*) {
  GuardWorkPath([&] {
    const QString path = WorkPathIn(PluginPassedReadInProps);
    // A read failure raises before any row is handled, so then no message goes out.
    const QByteArray attachment = PluginExeRootBatchFolder()->ReadAll(path);
    // Rows are counted by the address column.
    for (int row = 0; row < Mails.RowCount(mcAddress); ++row) {
      const QString address = Trim(Mails.Value(row, mcAddress));
      // A wrong address raises and ends the loop: earlier rows have already gone, and later ones
      // are skipped.
      CheckAddress(address);
      const QString subject = Mails.Value(row, mcSubject);
      const QString body = Mails.Value(row, mcContent);
      // A dialog cell that does not read as true sends by sendmail, naming the attachment by the
      // file name alone.
      if (!StrToBoolLenient(Mails.Value(row, mcDialog)))
        SendBySendmail({address, subject, body, ExtractFileName(path), attachment});
      else if (kqAppHidden)
        ExeHandleWorkPathErrorMsg(
            QStringLiteral("The email to \"%1\" asks for the compose window, which a hidden run "
                           "cannot show; it was not sent.")
                .arg(MailHeaderText(address)),
            QString());
      else
        OpenComposeWindow(address, subject, body, path);
    }
  });
}

void PluginCore_SendEmail_Initialize() {
  InternalPluginTypes->AddOwn(PluginInternalClass<TPluginInternal_SendEmail>,
                              QString::fromUtf16(kSendEmailInfo.PluginName));
}

void PluginCore_SendEmail_Finalize() {
  Mails.Clear();
  // Start empties the row check, so no collected cells outlive the module.
  SendEmailRowCheck.Start();
}
