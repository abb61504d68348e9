// Runs the whole unattended program, brindle ":project.tvx" -hide, side by side with the program a
// user would run instead for the same work, and optionally with a second build of brindle (the
// program before a change): in each round every contender runs once on fresh input, in an order
// that turns from round to round; then the medians of wall and CPU time (of every thread and
// child process) and their ratios.
//
//   bench_whole_process <row> [rounds (5)] [brindle (this build's)] [brindle before]
//
// Rows: noop, start, copy-large, copy-small, replace, replace-typed, replace-1, regex-1,
// regex-8, optimize, optimize-8, zip, zip-9, thumbs (bench/README.md says what each does and
// which peer it runs). With a second brindle, the rows that change files in place also compare
// its output with this build's, byte for byte, in every round; BENCH_SECOND_WORKERS=N runs it
// with N workers (the same program twice then sets N workers against the row's).

#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "BenchSupport.h"
#include "testutil/Pictures.h"
#include "testutil/StreamBytes.h"

namespace {

// ---- The input trees ---------------------------------------------------------------------------

void WriteFile(const QString& APath, const QByteArray& ABytes) {
  QFile file(APath);
  if (!file.open(QIODevice::WriteOnly) || file.write(ABytes) != ABytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(APath));
    std::exit(1);
  }
}

// AFiles files made by AContent(index), APerFolder to a folder dNNN/ below AFolder.
void MakeTree(const QString& AFolder, int AFiles, int APerFolder, const QString& AExt,
              const std::function<QByteArray(int)>& AContent) {
  for (int i = 0; i < AFiles; ++i) {
    const QString folder = AFolder + QStringLiteral("d%1/").arg(i / APerFolder, 3, 10, QChar(u'0'));
    if (i % APerFolder == 0) QDir().mkpath(folder);
    WriteFile(folder + QStringLiteral("f%1").arg(i, 6, 10, QChar(u'0')) + AExt, AContent(i));
  }
}

// UTF-8 text of about ABytes bytes in lines of German, French and Chinese words; every line
// holds the word "Datei" and an address the regular expression rows rewrite.
QByteArray Text(int AIndex, int ABytes) {
  QByteArray text;
  for (int line = 0; text.size() < ABytes; ++line)
    text += QStringLiteral("Zeile %1 der Datei %2: Grüße, café, 中文 <%3anna@mail.example>\n")
                .arg(line)
                .arg(AIndex)
                .arg(line % 7)
                .toUtf8();
  return text;
}

QByteArray Bytes(int AIndex, int ASize) {
  QByteArray bytes(ASize, '\0');
  quint32 state = 2654435761u * quint32(AIndex + 1);
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = char(state >> 24);
  }
  return bytes;
}

// ---- Projects --------------------------------------------------------------------------------

QByteArray Combination(const QString& APattern, const QString& AStrID,
                       const QList<QPair<QString, QByteArray>>& AProps = {}) {
  QByteArray bytes = U8(APattern) + '\x01' + U8(AStrID) + Int32(int(AProps.size()));
  for (const auto& [name, data] : AProps) bytes += U8(name) + Int32(int(data.size())) + data;
  return bytes;
}

// A project over AInput (the work folder too when AWork is empty).
QByteArray Project(const QString& AInput, const QString& AWork, int AWorkers,
                   const QList<QByteArray>& ACombinations) {
  QByteArray list = Int32(int(ACombinations.size()));
  for (const QByteArray& combination : ACombinations) list += combination;
  return "[Project Details]\r\nInputDirPath=" + QFile::encodeName(AInput) +
         "\r\nWorkDirPath=" + QFile::encodeName(AWork.isEmpty() ? AInput : AWork) +
         "\r\nOnlyCopyHandledPaths=0\r\nDeleteWorkDirFiles=0\r\nInputDirIsWorkDir=" +
         (AWork.isEmpty() ? "1" : "0") + "\r\nIncludeSubDirs=" + QByteArray::number(AWorkers) +
         "\r\nModulesConf=" + Hex(list) + "\r\n";
}

const QString kSimpleMatch = QStringLiteral("Datei");
const QString kSimpleReplace = QStringLiteral("file");
const QString kRegexMatch = QStringLiteral("([A-Za-z]+)@([a-z]+)\\.example");
const QString kRegexReplace = QStringLiteral("\\2 at \\1");

QByteArray SimpleReplacer() {
  return Combination("*.txt", "kestrune_TextReplacer",
                     {{"Simple", GridPersisted({"CASE_SENSITIVE", "MATCH", "REPLACE"},
                                               {{"True", kSimpleMatch, kSimpleReplace}})}});
}

QByteArray RegexReplacer() {
  return Combination("*.txt", "kestrune_TextReplacer",
                     {{"Regex", GridPersisted({"MODIFIERS", "MATCH", "REPLACE"},
                                              {{"", kRegexMatch, kRegexReplace}})}});
}

// ---- Running and timing ------------------------------------------------------------------------

struct TRun {
  TClock Used;
  double ToBatch = -1;  // seconds from the start to the batch's start, where measured
};

QString gHome;  // the temporary home folder of every run

QString DataFolder() {
  return gHome + QStringLiteral("/Documents/Kestrune/Tarvex 3/");
}

// The newest batch log's start time (its name), or an invalid time.
QDateTime NewestBatchStart() {
  const QStringList logs = QDir(DataFolder() + QStringLiteral("logs/batches/"))
                               .entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name);
  if (logs.isEmpty()) return {};
  return QDateTime::fromString(logs.last().left(18), QStringLiteral("yyyyMMdd_hhmmsszzz"));
}

void RunChild(const std::function<void()>& AChild, const char* AName) {
  const pid_t child = fork();
  if (child == 0) {
    AChild();
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s ended with status %d\n", AName, status);
    std::exit(1);
  }
}

TRun RunBrindle(const QString& AExe, const QString& AProject) {
  const QByteArray exe = QFile::encodeName(AExe);
  const QByteArray param = ":" + QFile::encodeName(AProject);
  const QDateTime started = QDateTime::currentDateTime();
  const TClock before = Now(RUSAGE_CHILDREN);
  RunChild(
      [&] {
        const QByteArray home = QFile::encodeName(gHome);
        setenv("HOME", home.constData(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").constData(), 1);
        setenv("XDG_RUNTIME_DIR", (home + "/runtime").constData(), 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        execl(exe.constData(), exe.constData(), param.constData(), "-hide",
              static_cast<char*>(nullptr));
      },
      "brindle");
  TRun run{Between(before, Now(RUSAGE_CHILDREN))};
  const QDateTime batch = NewestBatchStart();
  if (batch.isValid()) run.ToBatch = started.msecsTo(batch) / 1000.0;
  return run;
}

TRun RunShell(const QString& AScript, const QStringList& AArgs) {
  QStringList args{QStringLiteral("sh"), QStringLiteral("-c"), AScript};
  args += AArgs;
  bool ok = false;
  TRun run{TimeCommand(args, &ok)};
  if (!ok) {
    std::fprintf(stderr, "the peer failed: %s\n", qPrintable(AScript));
    std::exit(1);
  }
  return run;
}

void Shell(const QString& AScript, const QStringList& AArgs = {}) {
  RunShell(AScript, AArgs);
}

// The first file below A that B does not hold with the same bytes; "" when the trees are equal.
QString FirstDifference(const QString& A, const QString& B) {
  int count = 0;
  for (QDirIterator it(A, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();
       ++count) {
    const QString path = it.next();
    QFile a(path), b(B + path.sliced(A.size()));
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
      return path;
  }
  for (QDirIterator it(B, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();
       it.next())
    --count;
  return count == 0 ? QString() : QStringLiteral("(the number of files)");
}

// ---- Rows
// ----------------------------------------------------------------------------------------

// One row of the table: the input made once, and for each run a fresh copy of what a contender
// changes; the project of the program and the peer's script ($0 the fresh input, $1 an output
// folder). AOurs and ATheirs of a round are compared when ACompare is set.
struct TRow {
  QString Description;
  int Paths = 0;  // for the CPU time per path
  std::function<void(const QString& AOriginal)> MakeInput;
  bool InPlace = true;  // the program works in a copy of the input, else copies it itself
  int Workers = 8;
  QList<QByteArray> Combinations;
  QString Peer;  // empty: no peer
  bool Compare = false;
  // Pictures: the PSNR between our "thumb-" + name in the input and the peer's name in its
  // output folder, per round.
  bool Psnr = false;
};

QString HtmlMinifier() {
  return qEnvironmentVariable("HTML_MINIFIER",
                              QStringLiteral("build/bench-peers/html-minifier-terser/node_modules/"
                                             ".bin/html-minifier-terser"));
}

std::map<QString, TRow> Rows() {
  const auto small = [](const QString& AOriginal) {
    MakeTree(AOriginal, 20000, 1000, ".txt", [](int) { return QByteArray(100, 'x'); });
  };
  const auto replacerInput = [](int AFiles) {
    return [AFiles](const QString& AOriginal) {
      MakeTree(AOriginal, AFiles, 100, ".txt",
               [](int i) { return Text(i, 10000 + (i * 7919) % 40000); });
    };
  };
  const QString sed = QStringLiteral(
      "export LC_ALL=C; find \"$0\" -type f -print0 | xargs -0 -P %1 %2 sed -i%3 '%4'");
  const QString simpleSed = QStringLiteral("s/%1/%2/g").arg(kSimpleMatch, kSimpleReplace);
  const QString regexSed =
      QStringLiteral("s/([A-Za-z]+)@([a-z]+)\\.example/\\2 at \\1/g");  // kRegexMatch
  std::map<QString, TRow> rows;
  rows["noop"] = {"no-op plug-in on 20,000 files of 100 bytes, 8 workers",
                  20000,
                  small,
                  true,
                  8,
                  {Combination("*.*", "kestrune_NoOp")},
                  QString()};
  rows["start"] = {"no-op plug-in on 10 files: start to batch start",
                   10,
                   [](const QString& AOriginal) {
                     MakeTree(AOriginal, 10, 10, ".txt", [](int) { return QByteArray("x"); });
                   },
                   true,
                   8,
                   {Combination("*.*", "kestrune_NoOp")},
                   QString()};
  rows["copy-large"] = {"copy of 200 files of 5 MB, no combination; cp -a",
                        200,
                        [](const QString& AOriginal) {
                          MakeTree(AOriginal, 200, 50, ".bin",
                                   [](int i) { return Bytes(i, 5 << 20); });
                        },
                        false,
                        8,
                        {},
                        QStringLiteral("cp -a \"$0\" \"$1\"")};
  rows["copy-small"] = {"copy of 20,000 files of 4 KB, no combination; cp -a",
                        20000,
                        [](const QString& AOriginal) {
                          MakeTree(AOriginal, 20000, 1000, ".bin",
                                   [](int i) { return Bytes(i, 4096); });
                        },
                        false,
                        8,
                        {},
                        QStringLiteral("cp -a \"$0\" \"$1\"")};
  rows["replace"] = {
      "text replacer, one word, 10,000 files of 10-50 KB in 100 folders, 8 workers; "
      "find | xargs -0 -P8 -n 500 sed -i",
      10000,
      replacerInput(10000),
      true,
      8,
      {SimpleReplacer()},
      sed.arg(8).arg("-n 500", "", simpleSed),
      true};
  rows["replace-typed"] = {
      "text replacer, one word, 4,000 files in 40 folders, 8 workers; "
      "find | xargs -0 -P8 sed -i (as a user types it)",
      4000,
      replacerInput(4000),
      true,
      8,
      {SimpleReplacer()},
      sed.arg(8).arg("", "", simpleSed),
      true};
  rows["replace-1"] = {"text replacer, one word, 10,000 files, 1 worker; -P1 -n 250",
                       10000,
                       replacerInput(10000),
                       true,
                       1,
                       {SimpleReplacer()},
                       sed.arg(1).arg("-n 250", "", simpleSed),
                       true};
  rows["regex-1"] = {"text replacer, regular expression, 10,000 files, 1 worker; -P1 -n 250 sed -E",
                     10000,
                     replacerInput(10000),
                     true,
                     1,
                     {RegexReplacer()},
                     sed.arg(1).arg("-n 250", " -E", regexSed),
                     true};
  rows["regex-8"] = {
      "text replacer, regular expression, 10,000 files, 8 workers; -P8 -n 250 sed -E",
      10000,
      replacerInput(10000),
      true,
      8,
      {RegexReplacer()},
      sed.arg(8).arg("-n 250", " -E", regexSed),
      true};
  const auto optimizer = [](int AWorkers) {
    return TRow{QStringLiteral("web page optimizer, 2,000 pages, %1 worker(s); "
                               "html-minifier-terser")
                    .arg(AWorkers),
                2000,
                [](const QString& AOriginal) {
                  const QString generator =
                      QCoreApplication::applicationDirPath() + "/bench_web_page_optimizer";
                  Shell("\"$0\" generate \"$1\" 2000 >/dev/null", {generator, AOriginal});
                },
                true,
                AWorkers,
                {Combination("*.html", "kestrune_WebPageOptimizer")},
                QStringLiteral("\"%1\" --collapse-whitespace --remove-comments "
                               "--file-ext html --input-dir \"$0\" --output-dir \"$1\"")
                    .arg(HtmlMinifier())};
  };
  rows["optimize"] = optimizer(1);
  rows["optimize-8"] = optimizer(8);
  const auto zipInput = [](const QString& AOriginal) {
    MakeTree(AOriginal, 5000, 10, ".txt",
             [](int i) { return Text(i, 10000 + (i * 7919) % 40000); });
  };
  const QString zip =
      QStringLiteral("cd \"$0\" && for d in */; do zip %1-qr \"${d%/}.zip\" \"$d\"; done");
  rows["zip"] = {"ZIP compressor on 500 folders of 10 files of 10-50 KB; zip -qr per folder",
                 500,
                 zipInput,
                 true,
                 8,
                 {Combination("/", "kestrune_ZipCompress")},
                 zip.arg(QString())};
  // libzip deflates at its default level, zlib's best (9); zip's own default is 6.
  rows["zip-9"] = {"the same; zip -9 -qr per folder (the level libzip uses)",
                   500,
                   zipInput,
                   true,
                   8,
                   {Combination("/", "kestrune_ZipCompress")},
                   zip.arg(QStringLiteral("-9 "))};
  rows["thumbs"] = {
      "image effects, 800-pixel copies of 300 JPEG pictures of 3000 x 2000, 8 "
      "workers; mogrify",
      300,
      [](const QString& AOriginal) {
        QDir().mkpath(AOriginal);
        const QImage picture = SyntheticPicture(3000, 2000);
        for (int i = 0; i < 300; ++i)
          if (!picture.save(AOriginal + QStringLiteral("p%1.jpg").arg(i, 3, 10, QChar(u'0')),
                            "JPEG", 90))
            std::exit(1);
      },
      true,
      8,
      {Combination(
          "*.jpg", "kestrune_ImageEffects",
          {{"AdvancedFeatures", U8("[GalleryOptions]\r\nPicturesMake=1\r\nPicturesWidth=800\r\n"
                                   "PicturesQuality=85\r\n")}})},
      QStringLiteral("mkdir -p \"$1\" && mogrify -path \"$1\" -filter Lanczos "
                     "-resize 800x -quality 85 \"$0\"/*.jpg"),
      false,
      true};
  return rows;
}

// ---- Figures
// -------------------------------------------------------------------------------------

struct TContender {
  QString Name;
  QString Exe;  // empty for the peer
  std::vector<TRun> Runs;
  int Workers = 0;  // the row's when 0
};

double Median(std::vector<double> AValues) {
  std::sort(AValues.begin(), AValues.end());
  return AValues.empty() ? 0 : AValues[AValues.size() / 2];
}

double MedianOf(const TContender& AWho, const std::function<double(const TRun&)>& AValue) {
  std::vector<double> values;
  for (const TRun& run : AWho.Runs) values.push_back(AValue(run));
  return Median(values);
}

void PrintFigures(const std::vector<TContender>& AContenders, int APaths) {
  const auto wall = [](const TRun& ARun) { return ARun.Used.Wall; };
  const auto cpu = [](const TRun& ARun) { return ARun.Used.Cpu(); };
  for (const TContender& who : AContenders) {
    std::printf(
        "median %-8s wall %7.3f s  cpu %7.3f s (user %.3f, system %.3f)  cpu per path %.1f us",
        qPrintable(who.Name), MedianOf(who, wall), MedianOf(who, cpu),
        MedianOf(who, [](const TRun& R) { return R.Used.User; }),
        MedianOf(who, [](const TRun& R) { return R.Used.System; }),
        MedianOf(who, cpu) * 1e6 / APaths);
    if (!who.Exe.isEmpty())
      std::printf("  to batch %.3f s", MedianOf(who, [](const TRun& R) { return R.ToBatch; }));
    std::printf("\n");
  }
  for (size_t i = 0; i < AContenders.size(); ++i)
    for (size_t j = i + 1; j < AContenders.size(); ++j)
      std::printf("ratio %s / %s: wall %.2f, cpu %.2f\n", qPrintable(AContenders[i].Name),
                  qPrintable(AContenders[j].Name),
                  MedianOf(AContenders[i], wall) / MedianOf(AContenders[j], wall),
                  MedianOf(AContenders[i], cpu) / MedianOf(AContenders[j], cpu));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const std::map<QString, TRow> rows = Rows();
  const auto row = argc > 1 ? rows.find(QString::fromLocal8Bit(argv[1])) : rows.end();
  if (row == rows.end()) {
    std::fprintf(stderr, "usage: bench_whole_process <row> [rounds] [brindle] [brindle before]\n");
    for (const auto& [name, each] : rows)
      std::fprintf(stderr, "  %-14s %s\n", qPrintable(name), qPrintable(each.Description));
    return 2;
  }
  const TRow& bench = row->second;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  std::vector<TContender> contenders{
      {QStringLiteral("brindle"), argc > 3 ? QString::fromLocal8Bit(argv[3]) : BRINDLE_EXE, {}}};
  // BENCH_SECOND_WORKERS=N runs the second brindle with N workers instead of the row's.
  const int secondWorkers = qEnvironmentVariableIntValue("BENCH_SECOND_WORKERS");
  if (argc > 4)
    contenders.push_back({secondWorkers > 0 ? QStringLiteral("workers%1").arg(secondWorkers)
                                            : QStringLiteral("before"),
                          QString::fromLocal8Bit(argv[4]),
                          {},
                          secondWorkers});
  // BENCH_NO_PEER=1 leaves the peer out (where it is not installed).
  if (!bench.Peer.isEmpty() && qEnvironmentVariableIntValue("BENCH_NO_PEER") == 0)
    contenders.push_back({QStringLiteral("peer"), QString(), {}});

  QTemporaryDir home;
  gHome = home.path();
  QDir().mkpath(DataFolder() + QStringLiteral("config/"));
  // The trees lie outside the data folder's temp/input/ folder, which human safe mode asks for.
  WriteFile(DataFolder() + QStringLiteral("config/options.ini"),
            "[ProgramOptions.Security]\r\nHumanSafeMode=0\r\n");
  QDir().mkpath(gHome + QStringLiteral("/runtime"));
  QFile::setPermissions(gHome + QStringLiteral("/runtime"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QString original = gHome + QStringLiteral("/original/");
  bench.MakeInput(original);
  const QString project = gHome + QStringLiteral("/bench.tvx");
  std::printf("%s; %d rounds\n", qPrintable(bench.Description), rounds);

  for (int round = 0; round < rounds; ++round) {
    QString ours, theirs, theirOutput, before;
    for (size_t k = 0; k < contenders.size(); ++k) {
      TContender& who = contenders[(k + size_t(round)) % contenders.size()];
      const QString input = gHome + QStringLiteral("/run-%1/").arg(who.Name);
      const QString output = gHome + QStringLiteral("/out-%1/").arg(who.Name);
      // The input of a run lies on the disk, not only in the page cache, as a user's files do:
      // replacing a file then frees blocks on the disk.
      Shell("rm -rf \"$0\" \"$1\"", {input, output});
      if (bench.InPlace) Shell("cp -a \"$0\" \"$1\"", {original, input});
      Shell("sync");
      TRun run;
      if (who.Exe.isEmpty()) {
        run = RunShell(bench.Peer, {bench.InPlace ? input : original, output});
        theirs = input;
        theirOutput = output;
      } else {
        if (!bench.InPlace) QDir().mkpath(output);
        WriteFile(project,
                  Project(bench.InPlace ? input : original, bench.InPlace ? QString() : output,
                          who.Workers > 0 ? who.Workers : bench.Workers, bench.Combinations));
        run = RunBrindle(who.Exe, project);
        if (who.Name == u"brindle") ours = input;
        if (&who != &contenders.front()) before = input;  // the second brindle's
      }
      who.Runs.push_back(run);
      std::printf("round %d %-8s wall %7.3f s  cpu %7.3f s (user %.3f, system %.3f)", round + 1,
                  qPrintable(who.Name), run.Used.Wall, run.Used.Cpu(), run.Used.User,
                  run.Used.System);
      if (run.ToBatch >= 0) std::printf("  to batch %.3f s", run.ToBatch);
      std::printf("\n");
      std::fflush(stdout);
    }
    if (bench.Compare && !theirs.isEmpty()) {
      const QString difference = FirstDifference(ours, theirs);
      if (!difference.isEmpty() || FirstDifference(ours, original).isEmpty()) {
        std::fprintf(stderr, "the outputs differ: %s\n", qPrintable(difference));
        return 1;
      }
    }
    if (bench.InPlace && !before.isEmpty()) {
      const QString difference = FirstDifference(ours, before);
      if (!difference.isEmpty()) {
        std::fprintf(stderr, "the output differs from the second program's: %s\n",
                     qPrintable(difference));
        return 1;
      }
      std::printf("round %d output the same as the second program's\n", round + 1);
    }
    if (bench.Psnr && !theirOutput.isEmpty() && !ours.isEmpty()) {
      double lowest = 1e9, sum = 0;
      const QStringList names = QDir(original).entryList(QDir::Files, QDir::Name);
      for (const QString& name : names) {
        const QImage a(ours + QStringLiteral("thumb-") + name), b(theirOutput + name);
        if (a.isNull() || b.isNull() || a.size() != b.size()) {
          std::fprintf(stderr, "no thumbnail pair of the same size for %s\n", qPrintable(name));
          return 1;
        }
        const double psnr = Psnr(a, b);
        lowest = std::min(lowest, psnr);
        sum += psnr;
      }
      std::printf("round %d PSNR between the thumbnails: lowest %.1f dB, mean %.1f dB\n", round + 1,
                  lowest, sum / std::max<qsizetype>(1, names.size()));
    }
  }
  PrintFigures(contenders, bench.Paths);
  return 0;
}
