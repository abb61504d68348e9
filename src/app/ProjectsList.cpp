// The reopen list: a reference to the options' list with its maximum count, kept at module level.
// Main thread only; the list is not owned.

#include "app/ProjectsList.h"

#include <QFileInfo>

#include "foundation/Errors.h"
#include "rtl/StringList.h"

namespace {

TStringList* ReopenList = nullptr;
int ReopenMaxCount = 8;
bool ReopenAllowEmpty = false;

// The first entry equal to APath without regard to case; -1 when none.
int IndexOfPath(const QString& APath) {
  for (int i = 0; i < ReopenList->Count(); ++i)
    if ((*ReopenList)[i].compare(APath, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void TrimToMaxCount() {
  while (ReopenList->Count() > qMax(ReopenMaxCount, 0)) ReopenList->Delete(ReopenList->Count() - 1);
}

}  // namespace

void ProjectsListInit(int AMaxCount, bool AAllowEmpty, TStringList* AList) {
  ReopenMaxCount = AMaxCount;
  ReopenAllowEmpty = AAllowEmpty;
  if (AList) ReopenList = AList;
  if (!ReopenList) throw EkqParamOutOfValidRangeError(QStringLiteral("ProjectsListInit"));
  for (int i = 0; i < ReopenList->Count();) {
    if (QFileInfo((*ReopenList)[i]).isFile())
      ++i;
    else
      ReopenList->Delete(i);
  }
  TrimToMaxCount();
}

void ProjectsListAdd(const QString& APath) {
  if (!ReopenList || (APath.isEmpty() && !ReopenAllowEmpty)) return;
  const int index = IndexOfPath(APath);
  if (index >= 0)
    ReopenList->Move(index, 0);
  else
    ReopenList->Insert(0, APath);
  TrimToMaxCount();
}

void ProjectsListRemove(const QString& APath) {
  if (!ReopenList) return;
  const int index = IndexOfPath(APath);
  if (index >= 0) ReopenList->Delete(index);
}

QString ProjectsListGet(int AIndex) {
  if (!ReopenList || AIndex < 0 || AIndex >= ReopenList->Count()) return QString();
  return (*ReopenList)[AIndex];
}

TStringList* ProjectsListStrings() {
  return ReopenList;
}

void ProjectsList_Finalize() {
  ReopenList = nullptr;
  ReopenMaxCount = 8;
  ReopenAllowEmpty = false;
}
