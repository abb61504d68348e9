// The run's compact path list: a path below the root costs its tail's characters and one offset.

#include "batch/BatchPathList.h"

void TBatchPathList::Clear() {
  FTails.clear();
  FEnds.clear();
  FWhole.clear();
}

void TBatchPathList::Add(const QString& APath) {
  // This is a plain string prefix test, and it applies only with a non-empty root.
  if (APath.startsWith(FRoot) && !FRoot.isEmpty()) {
    FTails.append(QStringView(APath).sliced(FRoot.size()));
  } else {
    // Count() is still the new path's index, as FEnds has not grown yet.
    FWhole.insert_or_assign(Count(), APath);
  }
  // A whole path also gets an end, with an empty tail, so that indexes stay aligned. With root
  // "/r/", adding "/r/a", "/x" and "/r/bc" gives FTails "abc" and FEnds [1,1,3].
  FEnds.append(FTails.size());
}

QStringView TBatchPathList::Tail(int AIndex) const {
  // AIndex must be below Count(). In the example above, Tail(2) is sliced(1, 2), which is "bc".
  const qsizetype start = AIndex == 0 ? 0 : FEnds[AIndex - 1];
  return QStringView(FTails).sliced(start, FEnds[AIndex] - start);
}

QString TBatchPathList::At(int AIndex) const {
  if (const auto whole = FWhole.find(AIndex); whole != FWhole.end()) return whole->second;
  const QStringView tail = Tail(AIndex);
  QString path;
  path.reserve(FRoot.size() + tail.size());
  path.append(FRoot).append(tail);
  return path;
}

void TBatchPathList::Put(int AIndex, const QString& APath) {
  // The old tail stays in FTails unused, and FWhole wins from then on.
  FWhole.insert_or_assign(AIndex, APath);
}

bool TBatchPathList::Holds(int AIndex, QStringView APath) const {
  if (const auto whole = FWhole.find(AIndex); whole != FWhole.end()) return whole->second == APath;
  // Checking the length first turns the prefix test into full equality.
  return APath.size() == FRoot.size() + Tail(AIndex).size() && StartsWith(AIndex, APath);
}

bool TBatchPathList::StartsWith(int AIndex, QStringView APrefix) const {
  if (const auto whole = FWhole.find(AIndex); whole != FWhole.end())
    return whole->second.startsWith(APrefix);
  // A prefix no longer than the root depends on the root alone.
  if (APrefix.size() <= FRoot.size()) return QStringView(FRoot).startsWith(APrefix);
  return APrefix.startsWith(FRoot) && Tail(AIndex).startsWith(APrefix.sliced(FRoot.size()));
}
