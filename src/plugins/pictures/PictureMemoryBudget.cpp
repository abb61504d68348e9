// The picture memory budget: tickets taken in the order asked, given back when they end.

#include "plugins/pictures/PictureMemoryBudget.h"

#include <algorithm>
#include <chrono>

#include "plugins/pictures/ImageFiles.h"

namespace {

// How long a waiter sleeps before it checks its stop test again when nothing wakes it.
constexpr std::chrono::milliseconds kStopLook{200};
// Decoded with alpha, and once more converted.
constexpr qint64 kWorkBytesPerPixel = 8;
constexpr qint64 kMiB = 1 << 20;

// Rounds up, so 1 byte gives "1" and one byte over a MiB gives "2".
QString InMiB(qint64 ABytes) {
  return QString::number((ABytes + kMiB - 1) / kMiB);
}

}  // namespace

TPictureMemoryBudget::TPictureMemoryBudget(qint64 ABytes) : FTotal(ABytes) {}

// The moved-from ticket is left empty, so its destructor gives nothing back.
TPictureMemoryBudget::TTicket::TTicket(TTicket&& AOther) noexcept
    : FBudget(std::exchange(AOther.FBudget, nullptr)), FBytes(std::exchange(AOther.FBytes, 0)) {}

// This ticket's own share goes back before it takes the other's, so no share is lost or counted
// twice.
TPictureMemoryBudget::TTicket& TPictureMemoryBudget::TTicket::operator=(TTicket&& AOther) noexcept {
  if (this != &AOther) {
    GiveBack();
    FBudget = std::exchange(AOther.FBudget, nullptr);
    FBytes = std::exchange(AOther.FBytes, 0);
  }
  return *this;
}

TPictureMemoryBudget::TTicket::~TTicket() {
  GiveBack();
}

// Clearing FBudget makes a second call do nothing, so a destructor that runs after a move or an
// earlier give-back returns nothing twice.
void TPictureMemoryBudget::TTicket::GiveBack() {
  if (FBudget) FBudget->GiveBack(FBytes);
  FBudget = nullptr;
  FBytes = 0;
}

TPictureMemoryBudget::TTicket TPictureMemoryBudget::Take(qint64 ABytes,
                                                         const std::function<bool()>& AStopped) {
  // A request larger than the whole budget could never fit and would hold the front of the line
  // forever, so it is refused before queueing.
  if (ABytes > FTotal)
    throw EkqPictureTooLarge(
        QStringLiteral("The picture needs %1 MiB of memory to be worked on, more than the %2 MiB "
                       "that all pictures may take at once")
            .arg(InMiB(ABytes), InMiB(FTotal)));
  std::unique_lock guard(FLock);
  const quint64 me = FNextWaiter++;
  FWaiters.push_back(me);
  // A waiter must also be at the front of the line, so a small request behind a large one waits
  // even when it would fit.
  const auto fits = [&] { return FWaiters.front() == me && FHeld + ABytes <= FTotal; };
  while (!fits()) {
    if (AStopped && AStopped()) {
      FWaiters.erase(std::find(FWaiters.begin(), FWaiters.end(), me));
      guard.unlock();
      // If this waiter was at the front, the one behind it is now at the front and may fit.
      FChanged.notify_all();  // the next in line may fit now
      throw EkqPictureWaitStopped(
          QStringLiteral("The batch was stopped while the picture waited for memory"));
    }
    // The timed wait lets AStopped be checked even when no give-back or take wakes the waiter.
    FChanged.wait_for(guard, kStopLook);
  }
  FWaiters.pop_front();
  FHeld += ABytes;
  guard.unlock();
  // The next waiter is now at the front and may fit in what is left.
  FChanged.notify_all();  // the next in line may fit beside this one
  return TTicket(this, ABytes);
}

qint64 TPictureMemoryBudget::Held() const {
  std::lock_guard guard(FLock);
  return FHeld;
}

int TPictureMemoryBudget::Waiting() const {
  std::lock_guard guard(FLock);
  return int(FWaiters.size());
}

void TPictureMemoryBudget::GiveBack(qint64 ABytes) {
  {
    std::lock_guard guard(FLock);
    FHeld -= ABytes;
  }
  FChanged.notify_all();
}

// For example, a 1000 by 1000 source made into 500 by 500 needs 8 * (1,000,000 + 250,000) =
// 10,000,000 bytes.
qint64 PictureWorkBytes(const QSize& ASource, const QSize& AMade) {
  return kWorkBytesPerPixel *
         (qint64(ASource.width()) * ASource.height() + qint64(AMade.width()) * AMade.height());
}

TPictureMemoryBudget& PictureMemoryBudget() {
  // PictureWorkBytes for a picture of kMaxImagePixels copied at its own size gives 8 * 2 *
  // kMaxImagePixels, which is exactly this total.
  static TPictureMemoryBudget budget(2 * kWorkBytesPerPixel * kMaxImagePixels);
  return budget;
}
