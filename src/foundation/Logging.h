#pragma once

// TkqLogging, the program log, with TkqLogSender, and small component helpers. Log and
// SaveToFile are safe from any thread under the log's lock; everything else is for one thread
// at a time. The log owns its pending lines.

#include <QObject>
#include <QString>
#include <cstddef>

#include "foundation/Thread.h"
#include "rtl/Classes.h"
#include "rtl/StringList.h"

class Exception;

// Who a log block names as its sender: nobody, a plain object (its ClassName()) or a
// component, that is a QObject (the name of its C++ class and its object name). An object
// that is both must be passed as one of the two.
class TkqLogSender {
 public:
  TkqLogSender(std::nullptr_t = nullptr) {}
  TkqLogSender(const TObject* AObject);
  TkqLogSender(const QObject* AComponent);

  bool Present() const { return FPresent; }
  bool IsComponent() const { return FIsComponent; }
  const QString& ClassName() const { return FClassName; }
  const QString& Name() const { return FName; }

 private:
  bool FPresent = false;
  bool FIsComponent = false;
  QString FClassName;
  QString FName;
};

// The most one block of the program log takes in UTF-8; a longer one is cut.
inline constexpr qsizetype kqLogBlockMaxBytes = qsizetype{64} * 1024;

// AText cut as the program log cuts an entry: so that it and a note on a line of its own
// take at most kqLogBlockMaxBytes in UTF-8. Also for other places a long text goes to, such as
// the line on standard error. Any thread.
QString LogTextCapped(const QString& AText);

// The program log: every Log call adds one block of labelled lines ending with an empty line
// and, by default, appends it at once to LogFile as UTF-8 with CR LF line ends. Log may be
// called from any thread; the whole call runs under the log's own lock. File errors are
// swallowed: the log never raises because of its file. LogFile is written only as a regular
// file: a link, pipe or device under its name is replaced by one, never written through. Control
// characters other than line breaks are written out ("\x00"), and a block is cut at
// kqLogBlockMaxBytes.
class TkqLogging : public QObject {
 public:
  explicit TkqLogging(QObject* AOwner = nullptr);

  // Adds the block "--Info--", "--Message--", "--Exception--" or "--Combined--" (by whether
  // there is an exception and a message) and saves when AutoSaveLog is set and LogFile given.
  void Log(const TkqLogSender& ASender, const Exception* AException, const QString& ACustomID,
           const QString& ACustomMessage);

  // Writes the pending lines to LogFile (after what it holds when WriteLogCumulative, else in
  // its place) and empties them, also when the file cannot be written. Nothing happens while
  // LogFile is empty. Runs under the log's lock.
  void SaveToFile();

  // The settings and LogStrings are not locked: change them while no other thread logs.

  bool AutoSaveLog() const { return FAutoSaveLog; }
  void SetAutoSaveLog(bool AValue) { FAutoSaveLog = AValue; }
  bool WriteLogCumulative() const { return FWriteLogCumulative; }
  void SetWriteLogCumulative(bool AValue) { FWriteLogCumulative = AValue; }
  const QString& LogFile() const { return FLogFileName; }
  void SetLogFile(const QString& AValue) { FLogFileName = AValue; }
  // The lines not saved yet; the setter copies the given lines.
  TStringList& LogStrings() { return FLogStrings; }
  void SetLogStrings(const TStringList& AValue) { FLogStrings.Assign(&AValue); }

 private:
  void SavePending();
  void AppendOrRewrite(const QByteArray& APending);

  TkqCriticalSection FCS_ThreadSafeLog;
  bool FAutoSaveLog = true;
  bool FWriteLogCumulative = true;
  QString FLogFileName;
  TStringList FLogStrings;
  // The file that new lines are simply appended to, since this log wrote it.
  QString FAppendableFile;
};

// The bytes that TkqLogging::Log, called now, adds to a log file that is in its saved form.
// Any thread.
QByteArray LogBlockBytes(const TkqLogSender& ASender, const Exception* AException,
                         const QString& ACustomID, const QString& ACustomMessage);

// A component that carries a fixed list of texts.
class TkqStrListInIDE : public QObject {
 public:
  explicit TkqStrListInIDE(QObject* AOwner = nullptr) : QObject(AOwner) {}

  TStringList& Strings() { return FStrings; }
  const TStringList& Strings() const { return FStrings; }
  // Copies the given lines.
  void SetStrings(const TStringList& AValue) { FStrings.Assign(&AValue); }

 private:
  TStringList FStrings;
};

// Four distances, one per side, all 0 at creation.
class TkqSizeDirections : public TPersistent {
 public:
  int Top = 0;
  int Left = 0;
  int Bottom = 0;
  int Right = 0;

  // Takes over the four values of another TkqSizeDirections; any other source raises
  // EConvertError.
  void Assign(const TPersistent* ASource) override;
};

// AName + "__NEW__", with "__NEW__" added again as long as AApplication owns a component
// (a direct child) of that name, compared ignoring case.
QString UniqueComponentName(const QObject* AApplication, const QString& AName);
