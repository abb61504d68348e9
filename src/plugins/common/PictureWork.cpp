// The picture work's source and the table it gave, asked once under one lock and then read
// without it.

#include "plugins/common/PictureWork.h"

#include <atomic>
#include <mutex>

#include "foundation/Errors.h"

namespace {

std::mutex Lock;
TPictureWorkSource Source;                // under Lock
std::atomic<const TPictureWork*> Work{};  // set once, under Lock

}  // namespace

void SetPictureWorkSource(TPictureWorkSource ASource) {
  const std::lock_guard guard(Lock);
  Source = std::move(ASource);
  Work = nullptr;
}

const TPictureWork& PictureWork() {
  if (const TPictureWork* work = Work.load(std::memory_order_acquire)) return *work;
  const std::lock_guard guard(Lock);
  if (!Work.load(std::memory_order_relaxed)) {
    if (!Source) throw EkqOperationNotPossible(QStringLiteral("No picture support is installed."));
    Work.store(&Source(), std::memory_order_release);
  }
  return *Work.load(std::memory_order_relaxed);
}

const TPictureWork* PictureWorkIfOpen() {
  return Work.load(std::memory_order_acquire);
}
