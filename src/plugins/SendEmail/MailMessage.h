#pragma once

// Composing an e-mail as MIME text: one recipient text, a subject, a plain-text body and one
// attached file. Plain functions, safe from any thread.

#include <QByteArray>
#include <QString>

struct TMailMessage {
  QString To;  // one address text, which may name several addresses ("," or ";" between them)
  QString Subject;
  QString Body;
  QString AttachmentName;
  QByteArray Attachment;
};

// The message as RFC 5322 text with CR LF line ends: the headers Date, To, Subject and
// MIME-Version, then a multipart/mixed body of a UTF-8 text/plain part and the attachment, both
// base64. Control characters (CR and LF among them) in the recipient and the subject become
// spaces, so no header can be added through them. To holds one address to a line; a display name
// ("Name <address>") and a subject that are not plain ASCII are written in RFC 2047 encoded
// words, the file name in RFC 2231 form.
QByteArray MailMessageBytes(const TMailMessage& AMessage);

// AText with every control character replaced by a space.
QString MailHeaderText(const QString& AText);
