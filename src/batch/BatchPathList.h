#pragma once

// The path list of a run: the root's walk and the paths requested later, held compactly (the
// names below the root one after another in one buffer) and built into full paths on demand.
// Paths rewritten by the workers, and those outside the root, are held whole. Not thread-safe:
// the engine guards it.

#include <QList>
#include <QString>
#include <QStringView>
#include <unordered_map>
#include <utility>

class TBatchPathList {
 public:
  explicit TBatchPathList(QString ARoot = QString()) : FRoot(std::move(ARoot)) {}

  void Clear();
  void Add(const QString& APath);
  int Count() const { return int(FEnds.size()); }
  QString At(int AIndex) const;
  void Put(int AIndex, const QString& APath);
  // Whether the path at AIndex starts with APrefix, or is APath, without building it.
  bool StartsWith(int AIndex, QStringView APrefix) const;
  bool Holds(int AIndex, QStringView APath) const;

 private:
  QStringView Tail(int AIndex) const;

  QString FRoot;
  QString FTails;                           // each listed path without the root, one after another
  QList<qsizetype> FEnds;                   // where each path's tail ends in FTails
  std::unordered_map<int, QString> FWhole;  // paths held whole, by index
};
