// Starting programs through QProcess (never a shell) and handing targets to the desktop's
// opener. No state.

#include "foundation/ExternalPrograms.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "foundation/ProcessSignals.h"

namespace {

bool IsBlank(QChar c) {
  return c == u' ' || c == u'\t';
}

// Splits the text of one command line; see ShellSplitParams.
class ParamSplitter {
 public:
  explicit ParamSplitter(const QString& text) : text_(text) {}

  QStringList Split() {
    while (pos_ < text_.size()) {
      const QChar c = text_[pos_];
      if (IsBlank(c) && !quoted_) {
        EndArg();
        ++pos_;
      } else if (c == u'\\') {
        TakeBackslashes();
      } else if (c == u'"') {
        TakeQuote();
      } else {
        Take(QString(c), 1);
      }
    }
    EndArg();
    return args_;
  }

 private:
  void Take(const QString& part, qsizetype length) {
    current_ += part;
    in_arg_ = true;
    pos_ += length;
  }

  void EndArg() {
    if (in_arg_) args_ << current_;
    current_.clear();
    in_arg_ = false;
  }

  // Backslashes are literal unless a quote follows them.
  void TakeBackslashes() {
    qsizetype count = 0;
    while (pos_ + count < text_.size() && text_[pos_ + count] == u'\\') ++count;
    const bool quote_follows = pos_ + count < text_.size() && text_[pos_ + count] == u'"';
    if (!quote_follows) return Take(QString(count, u'\\'), count);
    const bool escapes_quote = count % 2 == 1;
    Take(QString(count / 2, u'\\') + (escapes_quote ? QStringLiteral("\"") : QString()),
         count + (escapes_quote ? 1 : 0));
  }

  void TakeQuote() {
    const bool doubled = pos_ + 1 < text_.size() && text_[pos_ + 1] == u'"';
    if (quoted_ && doubled) return Take(QStringLiteral("\""), 2);
    quoted_ = !quoted_;
    Take(QString(), 1);
  }

  const QString text_;
  qsizetype pos_ = 0;
  QStringList args_;
  QString current_;
  bool in_arg_ = false;
  bool quoted_ = false;
};

// The program that AFile names: an executable file, or a bare name found on PATH.
QString ExecutableOf(const QString& file) {
  const QFileInfo info(file);
  if (info.isFile() && info.isExecutable()) return info.absoluteFilePath();
  if (!file.contains(u'/')) return QStandardPaths::findExecutable(file);
  return QString();
}

void SetUpProcess(QProcess& process, const QString& program, const QStringList& args,
                  const QString& file, const QString& folder) {
  process.setProgram(program);
  process.setArguments(args);
  process.setWorkingDirectory(
      folder.isEmpty() && file.contains(u'/') ? QFileInfo(file).absolutePath() : folder);
}

// Hands one local path or address to the desktop's opener as its single argument.
bool StartOpener(const QString& target) {
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) return false;
  QProcess process;
  process.setProgram(opener);
  process.setArguments({target});
  process.setStandardInputFile(QProcess::nullDevice());
  return process.startDetached();
}

// An existing local path goes to the opener as an absolute path (so it never reads as an
// option); else a text with a scheme goes as the address it is.
bool OpenTarget(const QString& path) {
  const QFileInfo info(path);
  if (info.exists()) return StartOpener(info.absoluteFilePath());
  const QUrl url(path);
  if (url.isValid() && !url.scheme().isEmpty()) return StartOpener(path);
  return false;
}

QString PercentEncoded(const QString& text, const QByteArray& keep = QByteArray()) {
  return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

}  // namespace

QStringList ShellSplitParams(const QString& AParams) {
  return ParamSplitter(AParams).Split();
}

bool ShellRun(const QString& AFile, const QString& AParams, const QString& AFolder,
              int /*AShowMode*/, bool /*AElevate*/) {
  const QString program = ExecutableOf(AFile);
  if (program.isEmpty()) return OpenTarget(AFile);
  QProcess process;
  SetUpProcess(process, program, ShellSplitParams(AParams), AFile, AFolder);
  process.setStandardInputFile(QProcess::nullDevice());
  return process.startDetached();
}

bool ShellRunAndWait(const QString& AFile, const QString& AParams, const QString& AFolder,
                     int /*AShowMode*/) {
  const QString program = ExecutableOf(AFile);
  if (program.isEmpty()) return OpenTarget(AFile);
  QProcess process;
  SetUpProcess(process, program, ShellSplitParams(AParams), AFile, AFolder);
  process.setStandardInputFile(QProcess::nullDevice());
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start();
  if (!process.waitForStarted(-1)) return false;
  process.waitForFinished(-1);
  return true;
}

TProgramRunResult ProgramRunAndWait(const QString& AFile, const QStringList& AArgs,
                                    const QString& AFolder, const QByteArray& AInput) {
  const QString program = ExecutableOf(AFile);
  if (program.isEmpty()) return {};
  QProcess process;
  SetUpProcess(process, program, AArgs, program, AFolder);
  if (AInput.isEmpty()) process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  // A group of its own, which the program's stop signals reach and its end kills.
  const TkqChildGroup group;
  process.setChildProcessModifier([&group] { group.EnterInChild(); });
  process.start();
  if (!process.waitForStarted(-1)) return {};
  if (!AInput.isEmpty()) {
    process.write(AInput);
    process.closeWriteChannel();
  }
  process.waitForFinished(-1);
  return {true, process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1};
}

bool OpenWithShellExec(const QString& APath) {
  return OpenTarget(APath);
}

void MailTo(const QString& ATo, const QString& ASubject, const QString& ABody) {
  StartOpener(QStringLiteral("mailto:") + PercentEncoded(ATo, "@") + QStringLiteral("?Subject=") +
              PercentEncoded(ASubject) + QStringLiteral("&Body=") + PercentEncoded(ABody));
}
