#pragma once

// What the benchmark programs share: the input tree of small files and the clocks (wall time,
// and CPU time of this process or of its ended children). Single-threaded use.

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>

// Seconds of wall time and of CPU time (user and system).
struct TClock {
  double Wall = 0;
  double User = 0;
  double System = 0;
  double Cpu() const { return User + System; }
};

inline double Seconds(const timeval& ATime) {
  return double(ATime.tv_sec) + ATime.tv_usec * 1e-6;
}

// The wall clock with the CPU time of AWho: RUSAGE_SELF (all threads of this process) or
// RUSAGE_CHILDREN (the children that have ended and been waited for).
inline TClock Now(int AWho = RUSAGE_SELF) {
  rusage usage{};
  getrusage(AWho, &usage);
  const auto wall = std::chrono::steady_clock::now().time_since_epoch();
  return {std::chrono::duration<double>(wall).count(), Seconds(usage.ru_utime),
          Seconds(usage.ru_stime)};
}

inline TClock Between(const TClock& AFrom, const TClock& ATo) {
  return {ATo.Wall - AFrom.Wall, ATo.User - AFrom.User, ATo.System - AFrom.System};
}

inline void Print(const char* AName, const TClock& ATime) {
  std::printf("%-8s wall %7.3f s   cpu %7.3f s (user %6.3f, system %6.3f)\n", AName, ATime.Wall,
              ATime.Cpu(), ATime.User, ATime.System);
}

// The input tree: AFiles files of 100 bytes, 1,000 to a folder.
inline void MakeInput(const QString& AInput, int AFiles) {
  constexpr int kFilesPerFolder = 1000;
  const QByteArray content(100, 'x');
  for (int i = 0; i < AFiles; ++i) {
    const QString folder =
        AInput + QStringLiteral("d%1/").arg(i / kFilesPerFolder, 3, 10, QChar(u'0'));
    if (i % kFilesPerFolder == 0) QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("f%1.txt").arg(i, 6, 10, QChar(u'0')));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
      std::exit(1);
    }
  }
}
