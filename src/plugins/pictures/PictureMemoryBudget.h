#pragma once

// TPictureMemoryBudget: the memory that the pictures being worked on may take at once, one
// budget for every worker of the picture built-ins. Any thread; a ticket gives its share back
// when it ends, and the budget outlives every ticket taken from it.

#include <QSize>
#include <QtGlobal>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "foundation/Errors.h"

// A picture whose work needs more than the whole budget.
BRINDLE_EXCEPTION(EkqPictureTooLarge, EkqOperationNotPossible)
// A wait for the budget that a stop ended.
BRINDLE_EXCEPTION(EkqPictureWaitStopped, EkqOperationNotPossible)

class TPictureMemoryBudget {
 public:
  explicit TPictureMemoryBudget(qint64 ABytes);
  TPictureMemoryBudget(const TPictureMemoryBudget&) = delete;
  TPictureMemoryBudget& operator=(const TPictureMemoryBudget&) = delete;

  // A share of the budget, given back when the ticket ends or takes another share.
  class TTicket {
   public:
    TTicket() = default;
    TTicket(TTicket&& AOther) noexcept;
    TTicket& operator=(TTicket&& AOther) noexcept;
    ~TTicket();
    qint64 Bytes() const { return FBytes; }

   private:
    friend class TPictureMemoryBudget;
    TTicket(TPictureMemoryBudget* ABudget, qint64 ABytes) : FBudget(ABudget), FBytes(ABytes) {}
    void GiveBack();
    TPictureMemoryBudget* FBudget = nullptr;
    qint64 FBytes = 0;
  };

  // Takes ABytes of the budget, waiting in line behind the workers that asked before while the
  // others hold too much of it; the wait ends at once on every change and looks at AStopped at
  // least every 200 ms. Raises EkqPictureTooLarge, without waiting, when ABytes exceeds the
  // whole budget, and EkqPictureWaitStopped when AStopped answers True during the wait.
  TTicket Take(qint64 ABytes, const std::function<bool()>& AStopped);

  qint64 Total() const { return FTotal; }
  // What the tickets hold now, and how many workers wait for a share.
  qint64 Held() const;
  int Waiting() const;

 private:
  void GiveBack(qint64 ABytes);

  const qint64 FTotal;
  mutable std::mutex FLock;
  std::condition_variable FChanged;
  qint64 FHeld = 0;
  quint64 FNextWaiter = 0;
  std::deque<quint64> FWaiters;  // in the order they asked
};

// The bytes the work on a picture of ASource pixels takes at most, when it makes a picture of
// AMade pixels: each held decoded (four bytes a pixel) and once more converted for resampling or
// saving.
qint64 PictureWorkBytes(const QSize& ASource, const QSize& AMade);

// The budget of the picture built-ins: what the largest picture that may be decoded needs to be
// copied at its own size, so every such picture can be worked on, one that large at a time.
TPictureMemoryBudget& PictureMemoryBudget();
