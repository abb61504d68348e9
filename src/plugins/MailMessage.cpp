// Composing MIME e-mails: headers that cannot be split, encoded words, base64 parts. No state.

#include "plugins/MailMessage.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUrl>
#include <algorithm>

namespace {

constexpr qsizetype kBase64LineLength = 76;
// UTF-8 bytes per encoded word: 56 base64 characters, 68 with "=?UTF-8?B?" and "?=", so that
// "Subject: " and the first word fit a line of 78.
constexpr qsizetype kEncodedWordBytes = 42;
// Longer header texts are encoded, which folds them.
constexpr qsizetype kPlainHeaderLength = 900;

QByteArray Base64Lines(const QByteArray& ABytes) {
  const QByteArray encoded = ABytes.toBase64();
  QByteArray lines;
  for (qsizetype at = 0; at < encoded.size(); at += kBase64LineLength)
    lines += encoded.mid(at, kBase64LineLength) + "\r\n";
  return lines;
}

bool IsPlainAscii(const QString& AText) {
  return std::all_of(AText.begin(), AText.end(),
                     [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

// RFC 2047 encoded words of at most kEncodedWordBytes UTF-8 bytes each (never splitting a
// character), folded onto lines of their own.
QByteArray EncodedWords(const QString& AText) {
  const QByteArray utf8 = AText.toUtf8();
  QByteArray words;
  for (qsizetype at = 0; at < utf8.size();) {
    qsizetype end = std::min(at + kEncodedWordBytes, utf8.size());
    while (end < utf8.size() && (quint8(utf8[end]) & 0xC0) == 0x80) --end;  // a continuation
    if (!words.isEmpty()) words += "\r\n ";
    words += "=?UTF-8?B?" + utf8.mid(at, end - at).toBase64() + "?=";
    at = end;
  }
  return words;
}

QByteArray HeaderValue(const QString& AText) {
  const QString text = MailHeaderText(AText);
  if (IsPlainAscii(text) && text.size() <= kPlainHeaderLength) return text.toLatin1();
  return EncodedWords(text);
}

// The body with every line break as CR LF.
QByteArray CanonicalText(const QString& AText) {
  QString text = AText;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  return text.replace(u'\n', QStringLiteral("\r\n")).toUtf8();
}

// "=_" occurs neither in base64 lines nor in the headers of the parts.
QByteArray NewBoundary() {
  QByteArray random(16, Qt::Uninitialized);
  QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(random.data()), 4);
  return "=_Part_" + random.toHex();
}

}  // namespace

QString MailHeaderText(const QString& AText) {
  QString text = AText;
  for (QChar& c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u' ';
  return text;
}

QByteArray MailMessageBytes(const TMailMessage& AMessage) {
  const QByteArray boundary = NewBoundary();
  const QByteArray fileName =
      QUrl::toPercentEncoding(AMessage.AttachmentName, QByteArrayLiteral("!#$&+^`|"));
  QByteArray text =
      "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
  text += "To: " + MailHeaderText(AMessage.To).toUtf8() + "\r\n";
  text += "Subject: " + HeaderValue(AMessage.Subject) + "\r\n";
  text += "MIME-Version: 1.0\r\n";
  text += "Content-Type: multipart/mixed;\r\n boundary=\"" + boundary + "\"\r\n\r\n";
  text += "This is a multi-part message in MIME format.\r\n";
  text += "--" + boundary + "\r\n";
  text += "Content-Type: text/plain; charset=UTF-8\r\n";
  text += "Content-Transfer-Encoding: base64\r\n\r\n";
  text += Base64Lines(CanonicalText(AMessage.Body));
  text += "--" + boundary + "\r\n";
  text += "Content-Type: application/octet-stream\r\n";
  text += "Content-Transfer-Encoding: base64\r\n";
  text += "Content-Disposition: attachment;\r\n filename*=UTF-8''" + fileName + "\r\n\r\n";
  text += Base64Lines(AMessage.Attachment);
  text += "--" + boundary + "--\r\n";
  return text;
}
