// The picture work's source and the table it gave, asked once under one lock and then read
// without it.

#include "plugins/common/PictureWork.h"

#include <atomic>
#include <mutex>

#include "foundation/Errors.h"

namespace {

std::mutex WorkLock;
TPictureWorkSource Source;                // under WorkLock
std::atomic<const TPictureWork*> Work{};  // set once, under WorkLock

}  // namespace

void SetPictureWorkSource(TPictureWorkSource ASource) {
  const std::lock_guard guard(WorkLock);
  Source = std::move(ASource);
  Work = nullptr;
}

const TPictureWork& PictureWork() {
  if (const TPictureWork* work = Work.load(std::memory_order_acquire)) return *work;
  const std::lock_guard guard(WorkLock);
  if (!Work.load(std::memory_order_relaxed)) {
    if (!Source) throw EkqOperationNotPossible(QStringLiteral("No picture support is installed."));
    Work.store(&Source(), std::memory_order_release);
  }
  return *Work.load(std::memory_order_relaxed);
}

const TPictureWork* PictureWorkIfOpen() {
  return Work.load(std::memory_order_acquire);
}
