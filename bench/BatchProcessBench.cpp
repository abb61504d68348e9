// Runs the whole unattended program, brindle ":project.tvx" -hide, on a project with the no-op
// plug-in on "*.*" over N small files (the input folder is the work folder) and prints the wall
// and CPU time of each run, measured from outside: start-up, listing, count, run, clean-up and
// batch log, all threads. The CPU time per path is the figure to hold.
//
//   bench_batch_process [files (20000)] [workers (8)] [runs (5)]

#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "BenchSupport.h"
#include "testutil/StreamBytes.h"

namespace {

// The project: the data folder's temp/input/ as input and work folder, AWorkers workers, and
// one combination of "*.*" with the no-op plug-in.
QByteArray Project(int AWorkers) {
  const QByteArray combinations = Int32(1) + U8(QStringLiteral("*.*")) + '\x01' +
                                  U8(QStringLiteral("kestrune_NoOp")) + Int32(0);
  return "[Project Details]\r\n"
         "InputDirPath=?($AppDirData)?temp/input/\r\n"
         "WorkDirPath=?($AppDirData)?temp/work/\r\n"
         "OnlyCopyHandledPaths=0\r\nDeleteWorkDirFiles=0\r\nInputDirIsWorkDir=1\r\n"
         "IncludeSubDirs=" +
         QByteArray::number(AWorkers) + "\r\nModulesConf=" + Hex(combinations) + "\r\n";
}

// Runs the program with AHome as home folder and no display; its wall and CPU time.
TClock RunProgram(const QString& AHome, const QString& AProject) {
  const TClock before = Now(RUSAGE_CHILDREN);
  const pid_t child = fork();
  if (child == 0) {
    const QByteArray home = QFile::encodeName(AHome);
    setenv("HOME", home.constData(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").constData(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const QByteArray param = ":" + QFile::encodeName(AProject);
    execl(BRINDLE_EXE, BRINDLE_EXE, param.constData(), "-hide", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  const TClock used = Between(before, Now(RUSAGE_CHILDREN));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "brindle ended with status %d\n", status);
    std::exit(1);
  }
  return used;
}

}  // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int workers = argc > 2 ? std::atoi(argv[2]) : 8;
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;

  QTemporaryDir home;
  const QString data = home.path() + QStringLiteral("/Documents/Kestrune/Tarvex 3/");
  MakeSmallFiles(data + QStringLiteral("temp/input/"), files);
  QDir().mkpath(data + QStringLiteral("temp/work/"));
  const QString project = home.path() + QStringLiteral("/bench.tvx");
  QFile file(project);
  if (!file.open(QIODevice::WriteOnly) || file.write(Project(workers)) < 0) return 1;
  file.close();

  std::printf("%d files, %d workers, %d runs of the whole program\n", files, workers, runs);
  std::vector<double> perPath;
  for (int i = 0; i < runs; ++i) {
    const TClock used = RunProgram(home.path(), project);
    Print("process", used);
    perPath.push_back(used.Cpu() * 1e6 / files);
  }
  std::sort(perPath.begin(), perPath.end());
  std::printf("process cpu per path: median %.1f us (%.1f - %.1f us)\n",
              perPath[perPath.size() / 2], perPath.front(), perPath.back());
  return 0;
}
