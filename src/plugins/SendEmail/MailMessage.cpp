// Composing MIME e-mails: headers that cannot be split, encoded words, base64 parts. No state.

#include "plugins/SendEmail/MailMessage.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUrl>
#include <algorithm>
#include <utility>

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

// A display name as a phrase: as it is, in quotes when it holds a special character, in encoded
// words when it is not plain ASCII.
QByteArray DisplayName(const QString& AName) {
  if (!IsPlainAscii(AName)) return EncodedWords(AName);
  static const QString kSpecials = QStringLiteral("()<>[]:;@\\,.\"");
  if (std::none_of(AName.begin(), AName.end(), [](QChar c) { return kSpecials.contains(c); }))
    return AName.toLatin1();
  QString quoted = AName;
  quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
  return '"' + quoted.toLatin1() + '"';
}

// AText without its surrounding quotes and the backslashes that escape within them.
QString Unquoted(const QString& AText) {
  if (AText.size() < 2 || !AText.startsWith(u'"') || !AText.endsWith(u'"')) return AText;
  QString text;
  for (qsizetype i = 1; i + 1 < AText.size(); ++i) {
    if (AText[i] == u'\\' && i + 2 < AText.size()) ++i;
    text += AText[i];
  }
  return text;
}

// One address of a recipient text: what stands before its "<" and the rest ("<...>", or all of
// a bare address).
struct TAddress {
  QString Name;
  QString Spec;
};

// The addresses of a recipient text, separated by "," or ";" outside quotes and angle brackets.
QList<TAddress> Addresses(const QString& AText) {
  QList<TAddress> addresses(1);
  bool quoted = false, angled = false;
  for (qsizetype i = 0; i < AText.size(); ++i) {
    const QChar c = AText[i];
    TAddress& address = addresses.last();
    if (!quoted && !angled && (c == u',' || c == u';')) {
      addresses.append(TAddress());
      continue;
    }
    if (!quoted && !angled && c == u'<') {
      angled = true;
      address.Name = std::exchange(address.Spec, QString());
    } else if (!quoted && c == u'>') {
      angled = false;
    } else if (!angled && c == u'"') {
      quoted = !quoted;
    } else if (quoted && c == u'\\' && i + 1 < AText.size()) {
      address.Spec += AText[i++];
    }
    address.Spec += AText[i];
  }
  return addresses;
}

// The To value of a recipient text: each address with its display name as a phrase, one address
// to a line.
QByteArray AddressList(const QString& AText) {
  QByteArrayList lines;
  for (const TAddress& address : Addresses(MailHeaderText(AText))) {
    const QString name = Unquoted(address.Name.trimmed());
    const QByteArray spec = address.Spec.trimmed().toUtf8();
    if (!name.isEmpty())
      lines << DisplayName(name) + ' ' + spec;
    else if (!spec.isEmpty())
      lines << spec;
  }
  return lines.join(",\r\n ");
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
  text += "To: " + AddressList(AMessage.To) + "\r\n";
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
