// Tests of the SendEmail built-in and its messages: a stub sendmail first on PATH keeps what it
// reads, and the messages are parsed back (headers, MIME parts, decoded texts and bytes); the
// compose window through a stub xdg-email; refused addresses; failures; row checks.
// Fixture: BuiltinTest with the sender set up and the stubs in a folder of their own.

#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include "foundation/AppGlobals.h"
#include "plugins/SendEmail/MailMessage.h"
#include "plugins/common/FakeHost.h"
#include "plugins/common/RefusedPaths.h"

namespace {

const QStringList kSendEmailColumns = {"EMAIL_ADDRESS", "EMAIL_SUBJECT", "EMAIL_CONTENT",
                                       "EMAIL_ATTACH", "EMAIL_DIALOG"};

// ---- Reading a message back ------------------------------------------------------------------

struct TPart {
  QMap<QString, QString> Headers;  // names lower-cased, folded lines joined
  QByteArray Body;                 // decoded from base64
};

struct TMail {
  QStringList HeaderLines;  // unfolded
  QMap<QString, QString> Headers;
  QList<TPart> Parts;
};

// Splits header lines from the body; folded lines are joined to the line they continue.
QStringList UnfoldedHeaders(const QByteArray& AHead) {
  QStringList lines;
  for (const QByteArray& line : AHead.split('\n')) {
    const QString text = QString::fromUtf8(line.endsWith('\r') ? line.chopped(1) : line);
    if (text.startsWith(u' ') || text.startsWith(u'\t'))
      lines.last() += text;
    else
      lines << text;
  }
  return lines;
}

QMap<QString, QString> HeaderMap(const QStringList& ALines) {
  QMap<QString, QString> headers;
  for (const QString& line : ALines)
    headers.insert(line.section(u':', 0, 0).toLower(), line.section(u':', 1).trimmed());
  return headers;
}

// RFC 2047 words decoded (base64 ones, the only kind the sender writes); the folding blanks
// between two words vanish.
QString DecodedWords(QString AText) {
  static const QRegularExpression word("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?=\\s*");
  QString decoded;
  qsizetype at = 0;
  for (auto it = word.globalMatch(AText); it.hasNext();) {
    const auto match = it.next();
    decoded += AText.mid(at, match.capturedStart() - at) +
               QString::fromUtf8(QByteArray::fromBase64(match.captured(1).toLatin1()));
    at = match.capturedEnd();
  }
  return decoded + AText.mid(at);
}

TMail ParseMail(const QByteArray& AText) {
  TMail mail;
  const qsizetype split = AText.indexOf("\r\n\r\n");
  mail.HeaderLines = UnfoldedHeaders(AText.left(split));
  mail.Headers = HeaderMap(mail.HeaderLines);
  static const QRegularExpression boundaryParam("boundary=\"([^\"]+)\"");
  const QByteArray boundary =
      "--" + boundaryParam.match(mail.Headers.value("content-type")).captured(1).toLatin1();
  const QList<QByteArray> chunks = AText.mid(split + 4).split('\n');
  QByteArray current;
  bool inPart = false;
  const auto endPart = [&] {
    if (!inPart) return;
    const qsizetype end = current.indexOf("\r\n\r\n");
    TPart part;
    part.Headers = HeaderMap(UnfoldedHeaders(current.left(end)));
    part.Body = QByteArray::fromBase64(current.mid(end + 4));
    mail.Parts << part;
  };
  for (const QByteArray& line : chunks) {
    if (line.startsWith(boundary)) {
      endPart();
      inPart = !line.startsWith(boundary + "--");
      current.clear();
    } else if (inPart) {
      current += line + '\n';
    }
  }
  return mail;
}

// The file name of an RFC 2231 "filename*=UTF-8''..." parameter.
QString AttachmentName(const TPart& APart) {
  const QString disposition = APart.Headers.value("content-disposition");
  return QUrl::fromPercentEncoding(disposition.section("filename*=UTF-8''", 1).toLatin1());
}

// ---- The fixture -----------------------------------------------------------------------------

class SendEmailTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    Sender = Builtin("SendEmail");
    Bin = Dir.filePath("bin") + u'/';
    ASSERT_TRUE(QDir().mkpath(Bin));
    // Both keep each call's arguments in "<n>.args" and sendmail its input in "<n>.eml"; a file
    // "fail" holds an exit code to answer with.
    const QByteArray keep =
        "d=$(dirname \"$0\"); n=$(($(ls \"$d\" | grep -c '\\.args$') + 1))\n"
        "printf '%s\\n' \"$@\" > \"$d/$n.args\"\n";
    Stub("sendmail", keep +
                         "cat > \"$d/$n.eml\"\n[ -f \"$d/fail\" ] && exit $(cat \"$d/fail\")\n"
                         "exit 0\n");
    Stub("xdg-email", keep);
    Make({"report.bin"});
    WriteBytes(Root + "report.bin", Attachment);
    Path = std::make_unique<ScopedEnv>("PATH", QFile::encodeName(Bin) + ':' + qgetenv("PATH"));
    if (ProgramsCannotStart()) GTEST_SKIP() << kProgramsCannotStart;
  }

  void Stub(const QString& AName, const QByteArray& AScript) {
    WriteBytes(Bin + AName, "#!/bin/sh\n" + AScript);
    ASSERT_TRUE(QFile::setPermissions(Bin + AName, QFile::ReadOwner | QFile::ExeOwner));
  }

  void SendRows(const QList<QStringList>& ARows, const QStringList& APaths = {"report.bin"}) {
    TFakeHost host(Root, *Sender, {{"SendEmailList", GridBatch(kSendEmailColumns, ARows)}});
    for (const QString& path : APaths) EXPECT_EQ(host.Work(Root + path), Root + path);
  }

  QByteArray Kept(int ACall, const char* AExt) const {
    return ReadBytes(Bin + QString::number(ACall) + AExt);
  }
  QStringList Args(int ACall) const {
    return QString::fromUtf8(Kept(ACall, ".args")).split(u'\n', Qt::SkipEmptyParts);
  }
  TMail Mail(int ACall) const { return ParseMail(Kept(ACall, ".eml")); }
  int Calls() const { return int(QDir(Bin).entryList({"*.args"}).size()); }

  TPluginStoredLibInfo* Sender = nullptr;
  QString Bin;
  const QByteArray Attachment = QByteArray("\0\x01\xFFZip\r\n", 8).repeated(20);
  std::unique_ptr<ScopedEnv> Path;  // the stubs first
};

// ---- Sending --------------------------------------------------------------------------------

TEST_F(SendEmailTest, TwoRowsSendTwoMessagesInRowOrderWithTheFileAttached) {
  SendRows({{"ann@example.com", "Report for Ann", "Hello Ann,\nhere it is.", "False", "False"},
            {" bob@example.com ", "Grüße – 報告", "Zoë\r\nline 2", "True", "no"}});
  ASSERT_EQ(Calls(), 2);
  const struct {
    const char* To;
    QString Subject;
    QString Body;
  } expected[] = {{"ann@example.com", "Report for Ann", "Hello Ann,\r\nhere it is."},
                  {"bob@example.com", "Grüße – 報告", "Zoë\r\nline 2"}};
  for (int call = 1; call <= 2; ++call) {
    const auto& e = expected[call - 1];
    EXPECT_EQ(Args(call), (QStringList{"-t", "-oi"}));
    const TMail mail = Mail(call);
    EXPECT_EQ(mail.Headers.value("to"), e.To);
    EXPECT_EQ(DecodedWords(mail.Headers.value("subject")), e.Subject);
    EXPECT_EQ(mail.Headers.value("mime-version"), "1.0");
    EXPECT_TRUE(mail.Headers.value("content-type").startsWith("multipart/mixed;"));
    EXPECT_FALSE(mail.Headers.value("date").isEmpty());
    ASSERT_EQ(mail.Parts.size(), 2);
    EXPECT_EQ(mail.Parts[0].Headers.value("content-type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(QString::fromUtf8(mail.Parts[0].Body), e.Body);
    EXPECT_EQ(mail.Parts[1].Headers.value("content-transfer-encoding"), "base64");
    EXPECT_EQ(AttachmentName(mail.Parts[1]), "report.bin");
    EXPECT_EQ(mail.Parts[1].Body, Attachment);
  }
  // The ASCII subject stays readable as it is.
  EXPECT_EQ(Mail(1).Headers.value("subject"), "Report for Ann");
  EXPECT_TRUE(Log().isEmpty()) << Log().join("\n").toStdString();
}

TEST_F(SendEmailTest, LineBreaksInSubjectOrFileNameAddNoHeader) {
  const QString name = QStringLiteral("a\r\nBcc: x@evil.example;ü \"q\".bin");
  Make({name});
  SendRows({{"ann@example.com", "Hi\r\nBcc: z@evil.example", "", "", ""},
            {"ann@example.com", QStringLiteral("Zoë\nBcc: w@evil.example"), "", "", ""}},
           {name});
  ASSERT_EQ(Calls(), 2);
  const TMail first = Mail(1);
  const TMail second = Mail(2);
  for (const TMail& mail : {first, second}) {
    for (const QString& line : mail.HeaderLines)
      EXPECT_FALSE(line.startsWith("Bcc", Qt::CaseInsensitive)) << line.toStdString();
    for (const TPart& part : mail.Parts) EXPECT_FALSE(part.Headers.contains("bcc"));
    ASSERT_EQ(mail.Parts.size(), 2);
    EXPECT_EQ(AttachmentName(mail.Parts[1]), name);
  }
  EXPECT_EQ(first.Headers.value("subject"), "Hi  Bcc: z@evil.example");
  EXPECT_EQ(DecodedWords(second.Headers.value("subject")), "Zoë Bcc: w@evil.example");
}

// Display names reach mail readers as written: Python's email package reads the To line back.
// Names that are not plain ASCII go in encoded words, a name holding a comma in quotes (with or
// without a quote of its own), and several addresses (separated by "," or ";") each on a line of
// its own.
TEST_F(SendEmailTest, DisplayNamesInTheToLineAreReadBackByAMailParser) {
  const QString longName = QString("Ünïcödé Nämé ").repeated(6).trimmed();
  const QString to =
      "Jörg Müller <j@example.com>; \"Lee, Ann \\\"Al\\\"\" <ann@example.com>, "
      "bob@example.com,, 報告 担当 <r@example.com>;\"Doe, John\" <doe@example.com>;" +
      longName + " <long@example.com>";
  SendRows({{to, "s", "b", "", "False"}});
  ASSERT_EQ(Calls(), 1);
  const QByteArray mail = Kept(1, ".eml");
  const QByteArray head = mail.left(mail.indexOf("\r\n\r\n"));
  EXPECT_TRUE(std::all_of(head.begin(), head.end(), [](char c) { return quint8(c) < 0x80; }))
      << head.constData();

  QProcess python;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PYTHONIOENCODING", "utf-8");
  python.setProcessEnvironment(env);
  // The package's RFC 2047 decoding (its newer header policy keeps the blank between two encoded
  // words of a display name, which the RFC drops).
  python.start("/usr/bin/python3",
               {"-c",
                "import email, sys\n"
                "from email.header import decode_header, make_header\n"
                "from email.utils import getaddresses\n"
                "m = email.message_from_binary_file(open(sys.argv[1], 'rb'))\n"
                "for name, address in getaddresses(m.get_all('To')):\n"
                "  print(str(make_header(decode_header(name))) + '|' + address)\n"
                "print('defects:', len(m.defects))\n",
                Bin + "1.eml"});
  ASSERT_TRUE(python.waitForFinished());
  EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
            (QStringList{"Jörg Müller|j@example.com", "Lee, Ann \"Al\"|ann@example.com",
                         "|bob@example.com", "報告 担当|r@example.com", "Doe, John|doe@example.com",
                         longName + "|long@example.com", "defects: 0"}))
      << python.readAllStandardError().toStdString();
}

// Each encoded word decodes alone, so one that split a character would decode to U+FFFD.
TEST(MailMessageTest, LongSubjectsAreFoldedIntoEncodedWords) {
  const struct {
    const char* Name;
    QString Subject;
  } cases[] = {
      {"TwoByteCharactersThenAscii", QString(200, u'é') + QString(1000, u'x')},
      {"TwoByteCharactersAcrossWordEnds", u'x' + QString(60, u'é')},
      {"FourByteCharactersAcrossWordEnds", u'x' + QStringLiteral("😀🎉").repeated(20)},
      {"AsciiOverTheLineLimit", QStringLiteral("Report ").repeated(142) + "Total"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QByteArray text = MailMessageBytes({"a@example.com", c.Subject, "", "f", "x"});
    EXPECT_EQ(DecodedWords(ParseMail(text).Headers.value("subject")), c.Subject);
    for (const QByteArray& line : text.split('\n')) EXPECT_LE(line.size(), 78);
  }
}

// ---- Refusals and failures --------------------------------------------------------------------

// An address that sendmail would read as an option, or whose line break would end the To line
// and add a header of its own (Bcc), is reported and no message goes out for that file.
TEST_F(SendEmailTest, AnAddressThatCouldChangeTheCommandOrTheHeadersStopsTheRows) {
  const struct {
    const char* Address;
    const char* Error;
  } cases[] = {
      {" -oQ/tmp/x a@example.com",
       "The email address \"-oQ/tmp/x a@example.com\" may not start with \"-\"."},
      {"a@example.com\r\nBcc: b@evil.example",
       "The email address \"a@example.com\\r\\nBcc: b@evil.example\" may not hold a control "
       "character."},
      {"a@example.com\tb@evil.example",
       "The email address \"a@example.com\\x09b@evil.example\" may not hold a control character."},
  };
  QStringList expected;
  for (const auto& c : cases) {
    SendRows({{c.Address, "s", "b", "", "False"}, {"b@example.com", "", "", "", ""}});
    expected << ReportedError(Sender, Root + "report.bin", c.Error);
  }
  EXPECT_EQ(Calls(), 0);
  EXPECT_EQ(Log(), expected);
}

// The attachment is read through the batch root: a link put in the file's place, or a pipe, is
// reported and nothing is mailed; what the link points to is never read.
TEST_F(SendEmailTest, AFileThatIsNoRegularFileIsReportedAndNotMailed) {
  const QString outside = Dir.filePath("outside.txt");
  WriteBytes(outside, "SECRET");
  ASSERT_TRUE(QFile::remove(Root + "report.bin"));
  ASSERT_TRUE(MakeLinkAndPipe(outside, Root + "report.bin", Root + "pipe.bin"));
  SendRows({{"a@example.com", "", "", "", "False"}, {"b@example.com", "", "", "", "True"}},
           {"report.bin", "pipe.bin"});
  EXPECT_EQ(Calls(), 0);
  EXPECT_EQ(Log(),
            (QStringList{
                ReportedError(Sender, Root + "report.bin", LinkRefused(Root + "report.bin")),
                ReportedError(Sender, Root + "pipe.bin", NotRegularRefused(Root + "pipe.bin"))}));
}

TEST_F(SendEmailTest, AFailingSendmailIsReportedAndTheRemainingRowsAreNotSent) {
  WriteBytes(Bin + "fail", "75");
  SendRows({{"a@example.com", "", "", "", ""}, {"b@example.com", "", "", "", ""}},
           {"report.bin", "missing.bin"});
  EXPECT_EQ(Calls(), 1);
  EXPECT_EQ(
      Log(),
      (QStringList{ReportedError(Sender, Root + "report.bin",
                                 "\"" + Bin + "sendmail\" failed with exit code 75."),
                   ReportedError(Sender, Root + "missing.bin",
                                 "Cannot open \"" + Root + "missing.bin\": it does not exist.")}));
}

// ---- The compose window ---------------------------------------------------------------------

TEST_F(SendEmailTest, TheDialogOpensTheComposeWindowUnlessTheRunIsHidden) {
  const QList<QStringList> rows = {{"ann@example.com", "Sub ject", "Body\nmore", "", "True"}};
  SendRows(rows);
  ASSERT_EQ(Calls(), 1);
  EXPECT_EQ(Args(1), (QStringList{"--subject", "Sub ject", "--body", "Body", "more", "--attach",
                                  Root + "report.bin", "ann@example.com"}));
  EXPECT_TRUE(Kept(1, ".eml").isEmpty());

  kqAppHidden = true;
  SendRows(rows);
  kqAppHidden = false;
  EXPECT_EQ(Calls(), 1);
  EXPECT_EQ(Log(), QStringList{ReportedError(Sender, Root + "report.bin",
                                             "The email to \"ann@example.com\" asks for the "
                                             "compose window, which a hidden run cannot show; it "
                                             "was not sent.")});
}

// ---- Row checks -----------------------------------------------------------------------------

TEST_F(SendEmailTest, ARowWithoutAnAddressIsWrongInItsAddressCell) {
  EXPECT_EQ(
      VerifyGridRows(*Sender, "SendEmailList",
                     {{"a@example.com", "", "", "", ""}, {" 	", "s", "b", "False", "True"}}),
      QStringList{"0|The email path has to be filled.|"});
}

}  // namespace
