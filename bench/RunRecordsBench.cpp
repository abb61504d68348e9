// Times the start of a run of temporary files (the scan of the records' folder) over many records,
// beside a start over an empty records' folder in the same rounds.
//
//   bench_run_records [records (50000)] [rounds (5)]
//     ended: that many records of ended runs that each list a file; the start keeps the newest
//       16 and removes as many of the others as a start may (checked).
//     earlier: that many records as they were before they listed files (the 50,000);
//       the start removes as many as a start may (checked).
//     unusable: that many entries named like records that the start cannot use and leaves
//       (folders, and as root files of another user); checked to stay.
//     empty: no record at all.
//
// Each start is timed in this process from the constructor to the end of the destructor: wall
// time (steady clock) and CPU time (user and system). The folders are made before each start and
// are not timed.

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "foundation/TemporaryFiles.h"

namespace {

struct TTime {
  double Wall = 0;  // milliseconds
  double Cpu = 0;
};

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3) +
         (double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3);
}

double WallMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

QString RandomToken() {
  QByteArray token(16, Qt::Uninitialized);
  QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(token.data()), 4);
  return QString::fromLatin1(token.toHex());
}

void Fail(const char* AWhat) {
  std::fprintf(stderr, "bench_run_records: %s\n", AWhat);
  std::exit(1);
}

// The records' folder of ATemp holding ACount copies of one ended run's record that lists a
// file, each under the name of the first with a token of its own.
void MakeEnded(const QString& ATemp, int ACount) {
  const QString runs = ATemp + "runs/";
  {
    const TkqTemporaryFiles run(ATemp);
    const TkqFileHandle folder(::open(QFile::encodeName(ATemp).constData(), O_PATH | O_CLOEXEC));
    QByteArray name;
    if (!TkqTemporaryFiles::Make("copy", folder.Handle(), name).Valid()) Fail("cannot make a file");
  }
  const QStringList made = QDir(runs).entryList(QDir::Files);
  if (made.size() != 1) Fail("the run left no record");
  const QString model = runs + made[0], stem = model.chopped(36);  // less "<token>.run"
  for (int i = 1; i < ACount; ++i)
    if (!QFile::copy(model, stem + RandomToken() + ".run")) Fail("cannot copy a record");
}

// ACount records as they were before they told the time and listed files: "<token>.run",
// holding the process's number.
void MakeEarlier(const QString& ATemp, int ACount) {
  const QString runs = ATemp + "runs/";
  if (!QDir().mkpath(runs)) Fail("cannot make the records' folder");
  for (int i = 0; i < ACount; ++i) {
    QFile file(runs + RandomToken() + ".run");
    if (!file.open(QIODevice::WriteOnly) || file.write("process 1\n") != 10)
      Fail("cannot write a record");
  }
}

// ACount entries named like records that a start passes over.
void MakeUnusable(const QString& ATemp, int ACount) {
  const QString runs = ATemp + "runs/";
  if (!QDir().mkpath(runs)) Fail("cannot make the records' folder");
  for (int i = 0; i < ACount; ++i) {
    const QString name = runs + RandomToken() + ".run";
    if (::geteuid() == 0 && i % 2 == 1) {
      QFile file(name);
      if (!file.open(QIODevice::WriteOnly) ||
          ::chown(QFile::encodeName(name).constData(), 4242, 4242) != 0)
        Fail("cannot make another user's record");
    } else if (!QDir().mkdir(name)) {
      Fail("cannot make a folder");
    }
  }
}

TTime TimeStart(const QString& ATemp) {
  const double wall = WallMs(), cpu = CpuMs();
  { const TkqTemporaryFiles run(ATemp); }
  return {WallMs() - wall, CpuMs() - cpu};
}

double Median(std::vector<double> AValues) {
  std::sort(AValues.begin(), AValues.end());
  return AValues[AValues.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int records = argc > 1 ? std::atoi(argv[1]) : 50000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  const int removed = std::min(records, kqRecordsRemovedPerStart);
  struct TCase {
    const char* Name;
    std::function<void(const QString&)> Make;
    int Left;  // entries in the records' folder after the start
    std::vector<double> Wall, Cpu;
  } cases[] = {
      {"ended",
       [&](const QString& ATemp) { MakeEnded(ATemp, records); },
       records - removed,
       {},
       {}},
      {"earlier",
       [&](const QString& ATemp) { MakeEarlier(ATemp, records); },
       records - removed,
       {},
       {}},
      {"unusable", [&](const QString& ATemp) { MakeUnusable(ATemp, records); }, records, {}, {}},
      {"empty", [](const QString&) {}, 0, {}, {}},
  };
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < std::size(cases); ++i) {
      TCase& c = cases[(size_t(round) + i) % std::size(cases)];
      QTemporaryDir dir;
      const QString temp = dir.path() + "/temp/";
      if (!QDir().mkpath(temp)) Fail("cannot make the temp folder");
      c.Make(temp);
      ::sync();
      const TTime time = TimeStart(temp);
      if (QDir(temp + "runs/").count() - 2 != uint(c.Left)) Fail("the start left other records");
      c.Wall.push_back(time.Wall);
      c.Cpu.push_back(time.Cpu);
      std::printf("round %d  %-9s wall %8.2f ms  cpu %8.2f ms\n", round + 1, c.Name, time.Wall,
                  time.Cpu);
    }
  }
  std::printf("\n%d records, %d rounds, medians:\n", records, rounds);
  for (const TCase& c : cases)
    std::printf("  %-9s wall %8.2f ms  cpu %8.2f ms\n", c.Name, Median(c.Wall), Median(c.Cpu));
  return 0;
}
