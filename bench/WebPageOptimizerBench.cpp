// Generates web pages for the optimizer's benchmark, and optimizes a folder of pages the way the
// built-in does with its default settings (HTML mix, block-tag line breaks; read in, written back
// in the same encoding through a durable replacing save, the flushes grouped in the background),
// printing the time and the sizes.
// bench/web-page-optimizer.sh runs both and the peer on the same pages.
//
//   bench_web_page_optimizer generate <folder> [pages (1000)]
//   bench_web_page_optimizer optimize <input folder> <output folder> [threads (1)]

#include <time.h>

#include <QDir>
#include <QFile>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "foundation/DurableCommits.h"
#include "foundation/Files.h"
#include "plugins/WebPageOptimizer/WebPageOptimizerEngine.h"
#include "plugins/common/BuiltinPluginFrame.h"

namespace {

// Returns the CPU time of every thread of the process, in seconds; Optimize takes the difference
// of two readings.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + now.tv_nsec * 1e-9;
}

// Uses the steady clock, which wall-clock changes do not move; its epoch is unspecified, so only
// the difference of two readings has meaning.
double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Pieces of a generated page; each call appends one part at the given indentation.
class TPageWriter {
 public:
  // The seed picks both the random stream and the line end: seeds divisible by 3 get "\r\n" (seed
  // 3 does, seed 4 gets "\n"), so a third of the pages use CRLF, and the same seed always yields
  // the same page.
  TPageWriter(unsigned ASeed) : FRandom(ASeed), FLineEnd(ASeed % 3 == 0 ? "\r\n" : "\n") {}

  // Head and navigation are always written, then random blocks until the size reaches the target;
  // the last block and the footer come after the check, so a page ends somewhat larger than
  // ATargetBytes.
  QByteArray Page(int ANumber, int ATargetBytes) {
    FPage.clear();
    Head(ANumber);
    Line(1, "<body>");
    Navigation();
    while (FPage.size() < ATargetBytes) {
      // Below(6) gives 0 to 5; both 0 and 1 pick an article, so articles come twice as often as
      // each other block, and 5 falls to the form.
      switch (Below(6)) {
        case 0:
        case 1:
          Article();
          break;
        case 2:
          Table();
          break;
        case 3:
          Line(2, "<!-- " + Words(6) + " -->");
          List();
          break;
        case 4:
          Preformatted();
          break;
        default:
          Form();
      }
    }
    Line(2, "<div class=\"footer\"><p>Copyright &copy; 2024 " + Words(3) + "</p></div>");
    Line(1, "</body>");
    Line(0, "</html>");
    return FPage;
  }

 private:
  // Draws from [0, ALimit - 1], so ALimit must be at least 1; every draw advances the shared
  // FRandom, so the order of calls decides the page.
  int Below(int ALimit) { return std::uniform_int_distribution<int>(0, ALimit - 1)(FRandom); }

  // ACount words joined by single spaces; a count of 0 gives an empty array.
  QByteArray Words(int ACount) {
    static const char* const kWords[] = {
        "lorem",  "ipsum",   "dolor", "sit",   "amet",   "batch",   "folder",    "files", "module",
        "filter", "project", "work",  "input", "output", "path",    "optimizer", "page",  "server",
        "client", "table",   "list",  "value", "option", "setting", "quick",     "brown", "fox"};
    QByteArray words;
    for (int i = 0; i < ACount; ++i) {
      if (i > 0) words += ' ';
      words += kWords[Below(int(std::size(kWords)))];
    }
    return words;
  }

  // Indents two spaces per depth level and ends with the page's chosen line end.
  void Line(int ADepth, const QByteArray& AText) {
    FPage += QByteArray(ADepth * 2, ' ') + AText + FLineEnd;
  }

  void Head(int ANumber) {
    FPage += "<!DOCTYPE html>" + FLineEnd;
    Line(0, "<html lang=\"en\">");
    Line(1, "<head>");
    Line(2, "<meta charset=\"utf-8\">");
    Line(2, "<title>Page " + QByteArray::number(ANumber) + " - " + Words(3) + "</title>");
    Line(2, "<!-- generated for the benchmark -->");
    Line(2, "<link rel=\"stylesheet\" href=\"/style.css\">");
    Line(2, "<script>");
    Line(3, "function toggle(id) {");
    Line(4, "var e = document.getElementById(id);");
    Line(4, "e.style.display = (e.style.display == 'none') ? 'block' : 'none';");
    Line(3, "}");
    Line(2, "</script>");
    Line(1, "</head>");
  }

  void Navigation() {
    Line(2, "<div class=\"nav\">");
    Line(3, "<ul>");
    for (int i = 0; i < 8; ++i)
      Line(4, "<li><a href=\"/section" + QByteArray::number(i) + ".html\">  " + Words(2) +
                  "  </a></li>");
    Line(3, "</ul>");
    Line(2, "</div>");
  }

  void Article() {
    Line(2, "<div class=\"article\">");
    Line(3, "<h2>" + Words(4) + "</h2>");
    for (int p = 2 + Below(5); p > 0; --p) {
      Line(3, "<p>");
      // Each paragraph line holds a link, a bold part and a tab between words.
      for (int l = 2 + Below(4); l > 0; --l)
        Line(4, Words(6) + " <a href=\"/" + Words(1) + ".html\">" + Words(2) + "</a> " + Words(4) +
                    ", <b>" + Words(2) + "</b>\t" + Words(5) + ".");
      Line(3, "</p>");
    }
    Line(2, "</div>");
  }

  void Table() {
    Line(2, "<table class=\"data\">");
    Line(3, "<tr><th>Name</th> <th>Value</th> <th>Note</th></tr>");
    for (int r = 5 + Below(20); r > 0; --r)
      Line(3, "<tr>  <td>" + Words(1) + "</td>  <td>" + QByteArray::number(Below(100000)) +
                  "</td>  <td>" + Words(3) + "</td>  </tr>");
    Line(2, "</table>");
  }

  void List() {
    Line(2, "<ul class=\"items\">");
    // The list tags carry a space before '>'.
    for (int i = 3 + Below(10); i > 0; --i) Line(3, "<li >" + Words(5) + "</li >");
    Line(2, "</ul>");
  }

  void Preformatted() {
    Line(2, "<pre>");
    // Four spaces separate the words inside the preformatted block.
    for (int i = 2 + Below(6); i > 0; --i) Line(3, Words(3) + "    " + Words(2));
    Line(2, "</pre>");
  }

  void Form() {
    Line(2, "<form action=\"/search\" method=\"get\">");
    Line(3, "<label for=\"q\">  " + Words(2) + "  </label>");
    Line(3, "<input type=\"text\" name=\"q\" id=\"q\" >");
    Line(3, "<input type=\"submit\" value=\"Search\" >");
    Line(2, "</form>");
  }

  std::mt19937 FRandom;
  QByteArray FLineEnd;
  QByteArray FPage;
};

// The sizes come from a generator with a fixed seed, and page i is seeded with i, so two runs with
// the same count write the same files; names are padded to four digits, e.g. page0042.html. The
// first failed save returns 1, leaving the pages already written.
int Generate(const QString& AFolder, int APages) {
  if (!QDir().mkpath(AFolder)) return 1;
  std::mt19937 sizes(20240601);
  std::uniform_int_distribution<int> size(20 * 1024, 200 * 1024);
  for (int i = 0; i < APages; ++i) {
    const QByteArray page = TPageWriter(unsigned(i)).Page(i, size(sizes));
    if (!FileSaveStrA(AFolder + QStringLiteral("/page%1.html").arg(i, 4, 10, QChar(u'0')), page))
      return 1;
  }
  return 0;
}

// Counts only the calling thread's CPU time, so a worker's timing of Parse leaves out the other
// threads.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + now.tv_nsec * 1e-9;
}

// What the workers add up.
struct TTotals {
  // Atomic because every worker thread adds to these at once.
  std::atomic<qint64> InBytes = 0;
  std::atomic<qint64> OutBytes = 0;
  std::atomic<qint64> EngineNanoseconds = 0;
  std::atomic<bool> Failed = false;
};

// Optimizes the pages whose index it takes from ANext, each into AOutput, committed by ACommits.
void OptimizePages(const QString& AInput, const TkqSealedFolder& AOutput, const QStringList& ANames,
                   std::atomic<int>& ANext, TkqDurableCommits& ACommits, TTotals& ATotals) {
  TkqWebPageOptimizer engine;
  engine.SetDetectLanMode(wpodHtmlMixOnlyDo);
  engine.SetHtml_UseShortTags(false);
  // The atomic post-increment hands each index to exactly one thread; a thread stops at the first
  // index past the list, so the counter can end above the list size.
  for (int i = ANext++; i < ANames.size(); i = ANext++) {
    QByteArray bytes;
    if (!FileReadAll(AInput + u'/' + ANames[i], bytes)) ATotals.Failed = true;
    const TkqFileText page = WorkTextOf(bytes);
    QString text = page.Text;
    // Only Parse lies between the two thread-clock readings, so reading, conversion and the commit
    // are left out of the engine time.
    const double before = ThreadCpuSeconds();
    // Parse works on text in place; the optimized text is read back from it below.
    engine.Parse(text);
    ATotals.EngineNanoseconds += qint64((ThreadCpuSeconds() - before) * 1e9);
    const QString output = AOutput.Path() + ANames[i];
    const QByteArray optimized = WorkTextBytes(output, page, text);
    // The failure callback holds ATotals by reference, which holds because Optimize declares
    // totals before the commits object.
    ACommits.Post(AOutput.WriteReplacement(output, optimized),
                  [&ATotals](const QString&) { ATotals.Failed = true; });
    ATotals.InBytes += bytes.size();
    ATotals.OutBytes += optimized.size();
  }
}

int Optimize(const QString& AInput, const QString& AOutput, int AThreads) {
  if (!QDir().mkpath(AOutput)) return 1;
  // Only *.html files directly in the input folder, sorted by name, so workers take pages in name
  // order.
  const QStringList names = QDir(AInput).entryList({"*.html"}, QDir::Files, QDir::Name);
  TTotals totals;
  std::atomic<int> next = 0;
  const TkqSealedFolder output(QDir(AOutput).absolutePath());
  const double wall = WallSeconds();
  const double cpu = CpuSeconds();
  {
    TkqDurableCommits commits;
    std::vector<std::thread> threads;
    for (int i = 0; i < AThreads; ++i)
      threads.emplace_back([&] { OptimizePages(AInput, output, names, next, commits, totals); });
    for (std::thread& thread : threads) thread.join();
  }
  // The engine time is summed over threads, so with several threads it can exceed the wall time.
  const double engine = totals.EngineNanoseconds * 1e-9;
  std::printf("pages %lld, input %lld bytes, output %lld bytes (%.1f %%), %d thread(s)\n",
              qint64(names.size()), qint64(totals.InBytes), qint64(totals.OutBytes),
              100.0 * totals.OutBytes / std::max<qint64>(1, totals.InBytes), AThreads);
  std::printf("wall %.3f s, CPU %.3f s, of which the engine %.3f s (%.0f MB/s)\n",
              WallSeconds() - wall, CpuSeconds() - cpu, engine, totals.InBytes / 1e6 / engine);
  return totals.Failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  // A page count that is not a number makes atoi return 0, so no pages are written.
  if (command == "generate" && argc >= 3)
    return Generate(QString::fromLocal8Bit(argv[2]), argc > 3 ? std::atoi(argv[3]) : 1000);
  // Needs exactly two folders and an optional thread count; the max keeps the count at least 1
  // when it is 0 or not a number.
  if (command == "optimize" && (argc == 4 || argc == 5))
    return Optimize(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                    argc == 5 ? std::max(1, std::atoi(argv[4])) : 1);
  std::fprintf(
      stderr,
      "usage: bench_web_page_optimizer generate <folder> [pages]\n"
      "       bench_web_page_optimizer optimize <input folder> <output folder> [threads]\n");
  // Usage errors return 2, apart from the 1 that Generate and Optimize return on failure.
  return 2;
}
