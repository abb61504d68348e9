// Runs the text replacer with one regular-expression row over N small UTF-8 files, and the same
// replacement made by "find | xargs -P sed -i -E" on a copy of the same tree; prints the times of
// both for each round and checks that both trees end up byte for byte the same.
//
//   bench_text_replacer [files (10000)] [workers (8)] [rounds (5)] [files per sed (250)]

#include <QDirIterator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "BenchSupport.h"
#include "batch/PluginStoredLibInfo.h"
#include "foundation/StreamValues.h"

namespace {

constexpr int kFilesPerFolder = 100;

// The row, for the replacer and for sed.
const QString kMatch = QStringLiteral("([A-Za-z]+)@([a-z]+)\\.example");
const QString kReplace = QStringLiteral("\\2 at \\1");
const QString kSedScript = QStringLiteral("s/([A-Za-z]+)@([a-z]+)\\.example/\\2 at \\1/g");

// A file of about 700 bytes: UTF-8 text with three addresses to replace.
QByteArray FileContent(int AIndex) {
  QByteArray text;
  for (int line = 0; line < 12; ++line) {
    text +=
        QStringLiteral("Zeile %1 der Datei %2: Grüße, café, 中文 ").arg(line).arg(AIndex).toUtf8();
    if (line % 4 == 1) text += QStringLiteral("<%1anna@mail.example>").arg(line).toUtf8();
    text += '\n';
  }
  return text;
}

void MakeInput(const QString& AInput, int AFiles) {
  for (int i = 0; i < AFiles; ++i) {
    const QString folder =
        AInput + QStringLiteral("d%1/").arg(i / kFilesPerFolder, 3, 10, QChar(u'0'));
    if (i % kFilesPerFolder == 0) QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("f%1.txt").arg(i, 6, 10, QChar(u'0')));
    const QByteArray content = FileContent(i);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
      std::exit(1);
    }
  }
}

// The stored data of the "Regex" grid with the one row.
QByteArray RegexGrid() {
  TMemoryStream stream;
  StreamWriteInt32(stream, 3);
  for (const char* column : {"MODIFIERS", "MATCH", "REPLACE"}) StreamWriteStrA(stream, column);
  StreamWriteInt32(stream, 3);
  const QString cells[] = {QString(), kMatch, kReplace};
  for (int column = 0; column < 3; ++column) {
    StreamWriteInt32(stream, column);
    StreamWriteInt32(stream, 0);
    StreamWriteStrUtf8Bom(stream, cells[column].toUtf8());
  }
  return stream.Bytes();
}

// The first file below A that B does not hold with the same bytes, or "" when there is none
// and B holds no more files.
QString FirstDifference(const QString& A, const QString& B) {
  QDirIterator it(A, QDir::Files, QDirIterator::Subdirectories);
  int count = 0;
  while (it.hasNext()) {
    const QString path = it.next();
    QFile a(path);
    QFile b(B + path.sliced(A.size()));
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
      return path;
    ++count;
  }
  QDirIterator other(B, QDir::Files, QDirIterator::Subdirectories);
  while (other.hasNext()) {
    other.next();
    --count;
  }
  return count == 0 ? QString() : QStringLiteral("(the number of files)");
}

void CopyTree(const QString& ASource, const QString& ATarget) {
  bool ok = false;
  TimeCommand({QStringLiteral("cp"), QStringLiteral("-a"), ASource, ATarget}, &ok);
  if (!ok) std::exit(1);
}

double Median(std::vector<double> AValues) {
  std::sort(AValues.begin(), AValues.end());
  return AValues[AValues.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int workers = argc > 2 ? std::atoi(argv[2]) : 8;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
  const QString perSed = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("250");

  QTemporaryDir dir;
  const QString base = dir.path() + u'/';
  HostInitialize(base);
  const QString original = base + QStringLiteral("original");
  MakeInput(original + u'/', files);
  TPluginStoredLibInfo* replacer = FindPluginByStrID(QStringLiteral("kestrune_TextReplacer"));
  const QByteArray grid = RegexGrid();
  setenv("LC_ALL", "C", 1);  // sed reads bytes; the expression is ASCII

  std::printf("%d files, %d workers, sed on %s files at a time\n", files, workers,
              qPrintable(perSed));
  std::vector<double> replacerWall, replacerCpu, sedWall, sedCpu;
  bool same = true;
  for (int round = 0; round < rounds; ++round) {
    const QString ours = base + QStringLiteral("replacer%1/").arg(round);
    const QString theirs = base + QStringLiteral("sed%1/").arg(round);
    CopyTree(original, ours);
    CopyTree(original, theirs);

    TBatchSettings settings;
    settings.InputDir = settings.WorkDir = ours;
    settings.InputDirIsWorkDir = true;
    settings.MaxWorkerThreads = workers;
    settings.Combinations.append({QStringLiteral("*.txt"), replacer, {{"Regex", grid}}});
    RunTimedBatch(settings, [&](const TTimedEngine& AEngine, const TBatchProgress& AProgress) {
      const TClock batch = Between(AEngine.Started, AEngine.Steps[besCombinationsDone]);
      Print("replacer", batch);
      replacerWall.push_back(batch.Wall);
      replacerCpu.push_back(batch.Cpu());
      if (AProgress.Position != quint32(files)) same = false;
    });

    bool ok = false;
    const TClock sed = TimeCommand(
        {QStringLiteral("sh"), QStringLiteral("-c"),
         QStringLiteral("find \"$0\" -type f -print0 | xargs -0 -P %1 -n \"$1\" sed -i -E \"$2\"")
             .arg(workers),
         theirs, perSed, kSedScript},
        &ok);
    Print("sed", sed);
    sedWall.push_back(sed.Wall);
    sedCpu.push_back(sed.Cpu());
    const QString difference = FirstDifference(ours, theirs);
    if (!ok || !difference.isEmpty() || FirstDifference(ours, original + u'/').isEmpty()) {
      std::fprintf(stderr, "sed %s; first difference: %s\n", ok ? "ran" : "failed",
                   qPrintable(difference));
      same = false;
    }
  }
  std::printf("median   replacer wall %.3f s cpu %.3f s; sed wall %.3f s cpu %.3f s\n",
              Median(replacerWall), Median(replacerCpu), Median(sedWall), Median(sedCpu));
  std::printf("outputs %s\n", same ? "equal" : "DIFFER");
  HostFinalize();
  return same ? 0 : 1;
}
