// Times the program's start beside a bare Qt program that does no more than start, and
// optionally beside another build of the program (the one before a change). In each round every
// contender runs once, in an order that turns from round to round (A B C, B C A, ...); then the
// medians and their ratios, and the load average at the start and the end.
//
//   bench_start hidden [rounds (21)] [brindle (this build's)] [brindle before]
//     brindle ":empty.tvx" -hide (a project without combinations) in a temporary home, no
//     display, from the fork to its end; beside bench_bare_qtcore, a QtCore program that only
//     makes its application object.
//   bench_start window [rounds (11)] [brindle] [brindle before]
//     brindle with its main window on the X display that DISPLAY names (run it under xvfb-run),
//     from the fork to the main window being mapped; beside bench_bare_window, a Qt Widgets
//     program that maps a main window. Each program is then asked to close its window, as a
//     window manager would, and waited for.
//
// Every run is a child process started with execv (no shell). Wall time is the steady clock;
// CPU time (user and system) and minor page faults are the child's, from its start to its end.

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#ifdef BRINDLE_BENCH_WINDOW
#include <xcb/xcb.h>
#endif

namespace {

struct TRun {
  double Wall = 0;  // milliseconds to the end, or to the main window mapped
  double Cpu = 0;   // milliseconds of user and system time of the whole run
  double Faults = 0;
};

struct TContender {
  QString Name;
  QStringList Command;  // the program and its arguments
  std::vector<TRun> Runs;
};

double Milliseconds(const timeval& ATime) {
  return double(ATime.tv_sec) * 1e3 + ATime.tv_usec * 1e-3;
}

double SteadyMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

pid_t Start(const QStringList& ACommand) {
  std::vector<QByteArray> args;
  for (const QString& arg : ACommand) args.push_back(QFile::encodeName(arg));
  std::vector<char*> argv;
  for (QByteArray& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

// Waits for the child; its CPU time and faults into ARun. Exits the benchmark on a failed run.
void Finish(pid_t AChild, TRun& ARun, const QString& AName) {
  int status = 0;
  rusage usage{};
  wait4(AChild, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s ended with status %d\n", qPrintable(AName), status);
    std::exit(1);
  }
  ARun.Cpu = Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
  ARun.Faults = double(usage.ru_minflt);
}

TRun RunToEnd(const TContender& AWho) {
  TRun run;
  const double started = SteadyMs();
  const pid_t child = Start(AWho.Command);
  Finish(child, run, AWho.Name);
  run.Wall = SteadyMs() - started;
  return run;
}

#ifdef BRINDLE_BENCH_WINDOW

// The X connection that watches the root window for top-level windows being mapped.
class TMapWatch {
 public:
  TMapWatch() : FConnection(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(FConnection)) {
      std::fprintf(stderr, "no X display: run under xvfb-run\n");
      std::exit(2);
    }
    FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(FConnection, FRoot, XCB_CW_EVENT_MASK, &mask);
    FPid = Atom("_NET_WM_PID");
    FProtocols = Atom("WM_PROTOCOLS");
    FDelete = Atom("WM_DELETE_WINDOW");
    xcb_flush(FConnection);
  }
  ~TMapWatch() { xcb_disconnect(FConnection); }

  // Waits for a top-level window of the process APid to be mapped; the window.
  xcb_window_t WaitForMap(pid_t APid) {
    for (;;) {
      xcb_generic_event_t* event = xcb_poll_for_event(FConnection);
      if (!event) {
        pollfd wait{xcb_get_file_descriptor(FConnection), POLLIN, 0};
        if (poll(&wait, 1, 60000) <= 0) {
          std::fprintf(stderr, "no window was mapped within a minute\n");
          std::exit(1);
        }
        continue;
      }
      xcb_window_t window = 0;
      if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
        if (!map->override_redirect && PidOf(map->window) == uint32_t(APid)) window = map->window;
      }
      free(event);
      if (window) return window;
    }
  }

  // Asks AWindow to close, as a window manager's close button does.
  void RequestClose(xcb_window_t AWindow) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = AWindow;
    event.type = FProtocols;
    event.data.data32[0] = FDelete;
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(FConnection, 0, AWindow, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(FConnection);
  }

 private:
  xcb_atom_t Atom(const char* AName) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        FConnection, xcb_intern_atom(FConnection, 0, uint16_t(strlen(AName)), AName), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
  }

  uint32_t PidOf(xcb_window_t AWindow) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        FConnection, xcb_get_property(FConnection, 0, AWindow, FPid, XCB_ATOM_CARDINAL, 0, 1),
        nullptr);
    uint32_t pid = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
      pid = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
    free(reply);
    return pid;
  }

  xcb_connection_t* FConnection;
  xcb_window_t FRoot = 0;
  xcb_atom_t FPid = 0, FProtocols = 0, FDelete = 0;
};

TRun RunToWindow(const TContender& AWho, TMapWatch& AWatch) {
  TRun run;
  const double started = SteadyMs();
  const pid_t child = Start(AWho.Command);
  const xcb_window_t window = AWatch.WaitForMap(child);
  run.Wall = SteadyMs() - started;
  AWatch.RequestClose(window);
  Finish(child, run, AWho.Name);
  return run;
}

#endif

double Median(std::vector<double> AValues) {
  std::sort(AValues.begin(), AValues.end());
  return AValues.empty() ? 0 : AValues[AValues.size() / 2];
}

double MedianOf(const TContender& AWho, double TRun::*AValue) {
  std::vector<double> values;
  for (const TRun& run : AWho.Runs) values.push_back(run.*AValue);
  return Median(values);
}

void PrintLoad(const char* AWhen) {
  double load[3] = {};
  getloadavg(load, 3);
  std::printf("load average %s: %.2f %.2f %.2f\n", AWhen, load[0], load[1], load[2]);
}

void WriteFile(const QString& APath, const QByteArray& ABytes) {
  QDir().mkpath(QFileInfo(APath).path());
  QFile file(APath);
  if (!file.open(QIODevice::WriteOnly) || file.write(ABytes) != ABytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(APath));
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
#ifdef BRINDLE_BENCH_WINDOW
  const bool window = mode == u"window";
#else
  const bool window = false;
#endif
  if (mode != u"hidden" && !window) {
    std::fprintf(stderr, "usage: bench_start hidden|window [rounds] [brindle] [brindle before]\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : (window ? 11 : 21);
  const QString brindle = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral(BRINDLE_EXE);
  const QString benches = QCoreApplication::applicationDirPath() + u'/';

  // A home of the runs' own: no tip of the day or update history after the main window.
  QTemporaryDir home;
  const QString data = home.path() + QStringLiteral("/Documents/Kestrune/Tarvex 3/");
  WriteFile(data + QStringLiteral("config/options.ini"),
            "[ProgramOptions.Miscellaneous]\r\nStartupShowTips=0\r\nCheckUpdatesInterval=-1\r\n");
  const QString project = home.path() + QStringLiteral("/empty.tvx");
  WriteFile(project,
            "[Project Details]\r\nInputDirPath=?($AppDirData)?temp/input/\r\n"
            "WorkDirPath=?($AppDirData)?temp/work/\r\nModulesConf=00000000\r\n");
  const QString runtime = home.path() + QStringLiteral("/runtime");
  QDir().mkpath(runtime);
  QFile::setPermissions(runtime,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("HOME", QFile::encodeName(home.path()));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
  if (!window) {
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
  }
  qunsetenv("QT_QPA_PLATFORM");

  const QStringList params =
      window ? QStringList() : QStringList{":" + project, QStringLiteral("-hide")};
  std::vector<TContender> contenders{
      {QStringLiteral("brindle"), QStringList{brindle} + params, {}}};
  if (argc > 4)
    contenders.push_back(
        {QStringLiteral("before"), QStringList{QString::fromLocal8Bit(argv[4])} + params, {}});
  contenders.push_back({QStringLiteral("bare"),
                        {benches + (window ? QStringLiteral("bench_bare_window")
                                           : QStringLiteral("bench_bare_qtcore"))},
                        {}});
  // One run of each first, not counted: the data folder is made, the files are in the cache.
  std::function<TRun(const TContender&)> run = RunToEnd;
#ifdef BRINDLE_BENCH_WINDOW
  std::optional<TMapWatch> watch;
  if (window) {
    watch.emplace();
    run = [&](const TContender& AWho) { return RunToWindow(AWho, *watch); };
  }
#endif
  for (const TContender& who : contenders) run(who);

  std::printf("%s start, %d rounds, %s\n", window ? "window" : "hidden", rounds,
              window ? "wall time to the main window mapped" : "wall time to the end");
  PrintLoad("at the start");
  for (int round = 0; round < rounds; ++round)
    for (size_t k = 0; k < contenders.size(); ++k) {
      TContender& who = contenders[(k + size_t(round)) % contenders.size()];
      who.Runs.push_back(run(who));
      const TRun& last = who.Runs.back();
      std::printf("round %2d %-8s wall %7.1f ms  cpu %7.1f ms  faults %5.0f\n", round + 1,
                  qPrintable(who.Name), last.Wall, last.Cpu, last.Faults);
      std::fflush(stdout);
    }
  PrintLoad("at the end");
  for (const TContender& who : contenders)
    std::printf("median %-8s wall %7.1f ms  cpu %7.1f ms  faults %5.0f\n", qPrintable(who.Name),
                MedianOf(who, &TRun::Wall), MedianOf(who, &TRun::Cpu),
                MedianOf(who, &TRun::Faults));
  const TContender& bare = contenders.back();
  for (size_t k = 0; k + 1 < contenders.size(); ++k)
    std::printf("ratio %s / bare: wall %.2f, cpu %.2f\n", qPrintable(contenders[k].Name),
                MedianOf(contenders[k], &TRun::Wall) / MedianOf(bare, &TRun::Wall),
                MedianOf(contenders[k], &TRun::Cpu) / MedianOf(bare, &TRun::Cpu));
  return 0;
}
