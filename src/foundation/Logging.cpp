// The program log's blocks and its file (appended to, or rewritten into the saved form, only as
// a regular file), and the small component helpers. Log and SaveToFile run under the log's lock.

#include "foundation/Logging.h"

#include <cxxabi.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <mutex>
#include <typeinfo>

#include "foundation/CommonTypes.h"
#include "foundation/DateTimeText.h"
#include "foundation/StringHelpers.h"
#include "rtl/Exception.h"
#include "rtl/RegularFiles.h"

namespace {

// The source-code name of a C++ class, as "TFormFront".
QString ClassNameOf(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  QString name = QString::fromUtf8(status == 0 ? demangled : type.name());
  std::free(demangled);
  return name;
}

QString BlockHeader(bool has_exception, bool has_message) {
  if (has_exception)
    return has_message ? QStringLiteral("--Combined--") : QStringLiteral("--Exception--");
  return has_message ? QStringLiteral("--Message--") : QStringLiteral("--Info--");
}

// What reading a log file and writing it back gives: every line end (CR LF, LF or CR) ends
// one line, and the text is UTF-8 with CR LF after every line.
QByteArray SavedForm(const QByteArray& file_bytes) {
  TStringList lines;
  lines.SetText(DecodeTextBytes(file_bytes));
  return lines.Text().toUtf8();
}

const QString kCutNote = QStringLiteral("\r\n[cut: the entry was longer than 64 KiB]");

bool AppendBytes(const QString& file_name, const QByteArray& bytes) {
  const int fd = OpenRegularFileForWriting(file_name, true);
  if (fd < 0) return false;
  const bool written = WriteAllBytes(fd, bytes);
  return ::close(fd) == 0 && written;
}

bool ReplaceBytes(const QString& file_name, const QByteArray& bytes) {
  return ReplaceRegularFile(file_name, bytes, true);
}

}  // namespace

QString LogTextCapped(const QString& AText) {
  if (AText.size() * 3 <= kqLogBlockMaxBytes) return AText;
  const QByteArray bytes = AText.toUtf8();
  if (bytes.size() <= kqLogBlockMaxBytes) return AText;
  qsizetype end = kqLogBlockMaxBytes - kCutNote.toUtf8().size();
  while (end > 0 && (quint8(bytes[end]) & 0xC0) == 0x80) --end;  // not inside a character
  return QString::fromUtf8(bytes.first(end)) + kCutNote;
}

TkqLogSender::TkqLogSender(const TObject* AObject)
    : FPresent(AObject != nullptr), FClassName(AObject ? AObject->ClassName() : QString()) {}

TkqLogSender::TkqLogSender(const QObject* AComponent)
    : FPresent(AComponent != nullptr),
      FIsComponent(AComponent != nullptr),
      FClassName(AComponent ? ClassNameOf(typeid(*AComponent)) : QString()),
      FName(AComponent ? AComponent->objectName() : QString()) {}

TkqLogging::TkqLogging(QObject* AOwner) : QObject(AOwner) {}

namespace {

// A text with line breaks becomes several lines, as the file will show it; other control
// characters are written out (a NUL would end the text for many readers), and a text longer
// than kqLogBlockMaxBytes in UTF-8 is cut with a note.
QStringList TextLines(const QString& AText) {
  const QString text = LogTextCapped(AText);
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') continue;
    lines.append(StrEscapeControlChars(text.sliced(start, i - start)));
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  lines.append(StrEscapeControlChars(text.sliced(start)));
  return lines;
}

// The lines of one block written now, its empty last line included.
QStringList BlockLines(const TkqLogSender& ASender, const Exception* AException,
                       const QString& ACustomID, const QString& ACustomMessage) {
  const TDateTime now = Now();
  const bool has_message = !ACustomMessage.isEmpty();
  QString block = BlockHeader(AException != nullptr, has_message);
  const auto add = [&block](const QString& ALine) { block += QStringLiteral("\r\n") + ALine; };
  add(QStringLiteral("DateTime (ISO): ") + DateTimeToStrISO(now, 0));
  add(QStringLiteral("DateTime (native): ") + FormatDateTime(QStringLiteral("ddddd tt"), now));
  if (ASender.Present()) add(QStringLiteral("Sender Class Name: ") + ASender.ClassName());
  if (ASender.IsComponent()) add(QStringLiteral("Sender Name: ") + ASender.Name());
  add(QStringLiteral("Current Work Directory: ") + QDir::currentPath());
  if (!ACustomID.isEmpty()) add(QStringLiteral("ID: ") + ACustomID);
  if (has_message) add(QStringLiteral("Message: ") + ACustomMessage);
  if (AException) {
    add(QStringLiteral("Exception Class Name: ") + AException->ClassName());
    add(QStringLiteral("Exception Message: ") + AException->Message());
  }
  return TextLines(block) << QString();
}

}  // namespace

void TkqLogging::Log(const TkqLogSender& ASender, const Exception* AException,
                     const QString& ACustomID, const QString& ACustomMessage) {
  std::lock_guard locked(FCS_ThreadSafeLog);
  FLogStrings.AddStrings(BlockLines(ASender, AException, ACustomID, ACustomMessage));
  if (FAutoSaveLog && !FLogFileName.isEmpty()) SavePending();
}

QByteArray LogBlockBytes(const TkqLogSender& ASender, const Exception* AException,
                         const QString& ACustomID, const QString& ACustomMessage) {
  return (BlockLines(ASender, AException, ACustomID, ACustomMessage).join(QStringLiteral("\r\n")) +
          QStringLiteral("\r\n"))
      .toUtf8();
}

void TkqLogging::SaveToFile() {
  std::lock_guard locked(FCS_ThreadSafeLog);
  SavePending();
}

void TkqLogging::SavePending() {
  if (FLogFileName.isEmpty()) return;
  const QByteArray pending = FLogStrings.Text().toUtf8();
  FLogStrings.Clear();
  if (!FWriteLogCumulative) {
    FAppendableFile = ReplaceBytes(FLogFileName, pending) ? FLogFileName : QString();
    return;
  }
  AppendOrRewrite(pending);
}

// Gives the file the bytes that reading it, adding the pending lines and writing it all back
// would give; once the file is known to be in that form, by appending alone. A file that
// cannot be read is appended to rather than replaced, so its content is never lost; a link is
// not read, and appending replaces it.
void TkqLogging::AppendOrRewrite(const QByteArray& APending) {
  bool done = false;
  QByteArray content;
  if (FAppendableFile == FLogFileName || QFileInfo(FLogFileName).isSymLink() ||
      !ReadRegularFile(FLogFileName, content, kqTextFileMaxBytes)) {
    done = AppendBytes(FLogFileName, APending);
  } else {
    const QByteArray saved = SavedForm(content);
    done = saved == content ? AppendBytes(FLogFileName, APending)
                            : ReplaceBytes(FLogFileName, saved + APending);
  }
  FAppendableFile = done ? FLogFileName : QString();
}

void TkqSizeDirections::Assign(const TPersistent* ASource) {
  const auto* other = dynamic_cast<const TkqSizeDirections*>(ASource);
  if (!other) return TPersistent::Assign(ASource);
  Top = other->Top;
  Left = other->Left;
  Bottom = other->Bottom;
  Right = other->Right;
}

QString UniqueComponentName(const QObject* AApplication, const QString& AName) {
  auto owned = [AApplication](const QString& name) {
    if (!AApplication) return false;
    for (const QObject* child : AApplication->children())
      if (child->objectName().compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
  };
  QString name = AName + kqNameNew;
  while (owned(name)) name += kqNameNew;
  return name;
}
