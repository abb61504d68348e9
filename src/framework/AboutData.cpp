// The about box's data rows and the files collected for support.

#include "framework/AboutData.h"

#include <sys/resource.h>

#include <QFile>
#include <QLocale>

#include "foundation/Files.h"
#include "foundation/SystemInfo.h"
#include "framework/GenericShared.h"

namespace {

// The number after "AKey:" in a /proc text, in kB; 0 when missing.
quint64 ProcKilobytes(const QByteArray& AText, const QByteArray& AKey) {
  for (const QByteArray& line : AText.split('\n')) {
    if (!line.startsWith(AKey + ':')) continue;
    // Takes the first word after the colon: "MemTotal:   16314472 kB" gives 16314472. The colon is
    // part of the match, so a longer key that starts with AKey is not taken, and text that is not
    // a number gives 0.
    return line.mid(AKey.size() + 1).trimmed().split(' ').value(0).toULongLong();
  }
  return 0;
}

QByteArray ReadProcFile(const QString& APath) {
  QFile file(APath);
  // An unreadable file gives empty text, so every figure read from it is 0.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Two decimals in the user's number format, thousands not grouped.
QString Megabytes(quint64 ABytes) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  // 1048576 bytes make one MB, so 1610612736 bytes give "1536.00".
  return locale.toString(double(ABytes) / 1048576.0, 'f', 2);
}

}  // namespace

TkqMemoryFigures PhysicalMemoryFromMeminfo(const QByteArray& AMeminfo) {
  return {ProcKilobytes(AMeminfo, "MemTotal") * 1024,
          ProcKilobytes(AMeminfo, "MemAvailable") * 1024};
}

TkqMemoryFigures VirtualMemoryFromStatus(quint64 ALimit, const QByteArray& AStatus) {
  // The user address space: 128 TiB on 64-bit x86, 3 GiB on 32-bit.
  const quint64 space = sizeof(void*) == 8 ? (quint64(1) << 47) : (quint64(3) << 30);
  // A limit of 0 (none) or one above the address space is replaced by the space. A 4 GiB limit on
  // 64-bit stays 4 GiB.
  const quint64 total = ALimit == 0 || ALimit > space ? space : ALimit;
  const quint64 used = ProcKilobytes(AStatus, "VmSize") * 1024;
  // Free is the limit less VmSize, and 0 once the mapped size reaches the limit, so the
  // subtraction cannot wrap.
  return {total, used < total ? total - used : 0};
}

TkqMemoryFigures PhysicalMemory() {
  return PhysicalMemoryFromMeminfo(ReadProcFile(QStringLiteral("/proc/meminfo")));
}

TkqMemoryFigures VirtualMemory() {
  rlimit limit{};
  const quint64 value =
      getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY ? limit.rlim_cur : 0;
  return VirtualMemoryFromStatus(value, ReadProcFile(QStringLiteral("/proc/self/status")));
}

QString MemoryText(const TkqMemoryFigures& AFigures) {
  return Megabytes(AFigures.Total) + QStringLiteral(" MB (Free: ") + Megabytes(AFigures.Free) +
         QStringLiteral(" MB)");
}

TkqAboutDataRows AboutDataRows(const QString& AAppPath, const QString& ADataPath) {
  // Row order is display order; only the two folder rows set IsFolder.
  return {
      {QStringLiteral("Application identification"), kqAppProductName + u' ' + kqAppVersionText},
      {QStringLiteral("Operating system platform"), GetOSVersion().Version_Str},
      {QStringLiteral("Computer physical memory"), MemoryText(PhysicalMemory())},
      {QStringLiteral("Computer virtual memory"), MemoryText(VirtualMemory())},
      {QStringLiteral("Application main directory"), AAppPath, true},
      {QStringLiteral("Application user data directory"), ADataPath, true},
  };
}

void CollectSupportFiles(const QString& AFolder, const QString& AAppPath, const QString& ALogsPath,
                         const QString& AConfigPath) {
  // Each pair is a source folder and a file name; the log comes from the misc subfolder of the
  // logs path.
  const std::pair<QString, QString> copies[] = {
      {AAppPath, QStringLiteral("vuq.ini")},
      {ALogsPath + QStringLiteral("misc/"), QStringLiteral("program.log")},
      {AConfigPath, QStringLiteral("options.ini")},
  };
  for (const auto& [folder, name] : copies)
    if (QFile::exists(folder + name)) FileCopyStream(folder + name, AFolder + name);
}
