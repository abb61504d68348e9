// System facts on Linux: the os-release name and programs on PATH; the Windows-only parts are
// empty. No state.

#include "foundation/SystemInfo.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>

namespace {

// Undoes the shell-style quoting that os-release values may use: inside double quotes a
// backslash escapes only $ ` " and itself.
QString UnquoteOsReleaseValue(const QString& value) {
  if (value.size() >= 2 && value.front() == u'\'' && value.back() == u'\'')
    return value.mid(1, value.size() - 2);
  if (value.size() < 2 || value.front() != u'"' || value.back() != u'"') return value;
  QString result;
  const QString inner = value.mid(1, value.size() - 2);
  for (qsizetype i = 0; i < inner.size(); ++i) {
    if (inner[i] == u'\\' && i + 1 < inner.size() && QStringView(u"$`\"\\").contains(inner[i + 1]))
      ++i;
    result += inner[i];
  }
  return result;
}

QByteArray ReadOsRelease() {
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    QFile file(QString::fromLatin1(path));
    if (file.open(QIODevice::ReadOnly)) return file.readAll();
  }
  return QByteArray();
}

QString FirstExecutableOnPath(const QStringList& names) {
  for (const QString& name : names) {
    QString path = QStandardPaths::findExecutable(name);
    if (!path.isEmpty()) return path;
  }
  return QString();
}

}  // namespace

QString OSReleasePrettyName(const QByteArray& AOsRelease) {
  const QString key = QStringLiteral("PRETTY_NAME=");
  for (const QString& line : QString::fromUtf8(AOsRelease).split(u'\n')) {
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(key)) return UnquoteOsReleaseValue(trimmed.mid(key.size()));
  }
  return QString();
}

TkqOS_Version GetOSVersion() {
  TkqOS_Version version;
  version.Version_Str = (QStringLiteral("Linux ") + OSReleasePrettyName(ReadOsRelease())).trimmed();
  version.Version_Set.set(vosLinux);
  version.Version_Set.set(vosWin_UserDataPathsSupport);
  return version;
}

QString OSWindowsFolder() {
  return QString();
}

QString OSSystemFolder() {
  return QString();
}

void OSDisableWindowsGhosting() {}  // No window ghosting on Linux.

QString BrowserPathFirefox() {
  return FirstExecutableOnPath({QStringLiteral("firefox")});
}

QString BrowserPathOpera() {
  return FirstExecutableOnPath({QStringLiteral("opera")});
}

QString NotepadPath() {
  return FirstExecutableOnPath({QStringLiteral("gedit"), QStringLiteral("kate"),
                                QStringLiteral("mousepad"), QStringLiteral("xed")});
}

QString BrowserPathIE() {
  return QString();
}

QString BrowserUserAgentIE() {
  return QString();
}

void FpuMaskForBrowser() {}  // Linux keeps floating-point exceptions masked already.

void FpuRestoreAfterBrowser() {}  // Nothing was changed by FpuMaskForBrowser.
