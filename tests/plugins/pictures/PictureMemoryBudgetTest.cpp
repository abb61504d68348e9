// Tests of the picture memory budget with real threads: shares that fit are taken at once, a
// share that does not waits in line until enough is given back, a stop ends the wait, and a share
// beyond the whole budget is refused at once. Fixture: a budget of 100 bytes and the threads that
// take shares of it.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <list>
#include <optional>
#include <thread>
#include <vector>

#include "batch/EngineTestSupport.h"
#include "plugins/pictures/PictureMemoryBudget.h"

namespace {

using TTicket = TPictureMemoryBudget::TTicket;

class PictureMemoryBudgetTest : public testing::Test {
 protected:
  // A thread taking a share: Waits opens once it waits in line, Stop ends its wait.
  struct TTaker {
    TGate Waits;
    std::atomic<bool> Stop{false};
    std::future<TTicket> Ticket;
  };

  TTaker& TakeInThread(qint64 ABytes) {
    TTaker& taker = Takers.emplace_back();
    taker.Ticket = std::async(std::launch::async, [this, ABytes, &taker] {
      return Budget.Take(ABytes, [&taker] {
        taker.Waits.Open();
        return taker.Stop.load();
      });
    });
    return taker;
  }
  static bool Ends(TTaker& ATaker) {
    return ATaker.Ticket.wait_for(kTestPatience) == std::future_status::ready;
  }

  // Whatever a test left waiting gives up, so that its thread ends.
  void TearDown() override {
    for (TTaker& taker : Takers) taker.Stop = true;
  }

  TPictureMemoryBudget Budget{100};
  std::list<TTaker> Takers;
};

TEST_F(PictureMemoryBudgetTest, ASharePassingTheBudgetWaitsUntilEnoughIsGivenBack) {
  std::optional<TTicket> held(Budget.Take(60, nullptr));
  const TTicket beside = Budget.Take(40, nullptr);  // fits: no wait
  TTaker& next = TakeInThread(30);
  ASSERT_TRUE(next.Waits.Wait());
  EXPECT_EQ(Budget.Held(), 100);
  EXPECT_EQ(Budget.Waiting(), 1);
  held.reset();
  ASSERT_TRUE(Ends(next));
  EXPECT_EQ(next.Ticket.get().Bytes(), 30);
  EXPECT_EQ(Budget.Held(), 40);
}

// A small share that would fit waits behind a larger one that asked first, so a large picture is
// never starved by small ones.
TEST_F(PictureMemoryBudgetTest, SharesAreTakenInTheOrderAsked) {
  std::optional<TTicket> held(Budget.Take(60, nullptr));
  TTaker& large = TakeInThread(70);
  ASSERT_TRUE(large.Waits.Wait());
  TTaker& small = TakeInThread(10);
  ASSERT_TRUE(small.Waits.Wait());
  EXPECT_EQ(Budget.Waiting(), 2);
  EXPECT_EQ(Budget.Held(), 60);
  held.reset();
  ASSERT_TRUE(Ends(large));
  ASSERT_TRUE(Ends(small));
  EXPECT_EQ(Budget.Held(), 80);
}

TEST_F(PictureMemoryBudgetTest, AStopEndsTheWaitAndLeavesTheLineToTheNext) {
  const TTicket held = Budget.Take(90, nullptr);
  TTaker& stopped = TakeInThread(50);
  ASSERT_TRUE(stopped.Waits.Wait());
  TTaker& next = TakeInThread(10);
  ASSERT_TRUE(next.Waits.Wait());
  stopped.Stop = true;
  ASSERT_TRUE(Ends(stopped));
  EXPECT_THROW(stopped.Ticket.get(), EkqPictureWaitStopped);
  ASSERT_TRUE(Ends(next));
  EXPECT_EQ(Budget.Held(), 100);
  EXPECT_EQ(Budget.Waiting(), 0);
}

TEST_F(PictureMemoryBudgetTest, AShareBeyondTheWholeBudgetIsRefusedAtOnce) {
  const TTicket held = Budget.Take(100, nullptr);
  EXPECT_THROW(Budget.Take(101, [] { return false; }), EkqPictureTooLarge);
  EXPECT_EQ(Budget.Waiting(), 0);
  TPictureMemoryBudget mebibytes(100 << 20);
  try {
    mebibytes.Take(150 << 20, nullptr);
    ADD_FAILURE() << "a share beyond the budget was taken";
  } catch (const EkqPictureTooLarge& E) {
    EXPECT_EQ(E.Message().toStdString(),
              "The picture needs 150 MiB of memory to be worked on, more than the 100 MiB that "
              "all pictures may take at once");
  }
}

TEST_F(PictureMemoryBudgetTest, ManyWorkersTogetherNeverHoldMoreThanTheBudget) {
  std::atomic<qint64> most{0};
  std::vector<std::thread> workers;
  for (int i = 0; i < 8; ++i)
    workers.emplace_back([&, i] {
      for (int round = 0; round < 200; ++round) {
        const TTicket ticket = Budget.Take(10 + (i * 7 + round) % 60, nullptr);
        const qint64 seen = Budget.Held();
        qint64 before = most.load();
        while (seen > before && !most.compare_exchange_weak(before, seen)) {
        }
      }
    });
  for (std::thread& worker : workers) worker.join();
  EXPECT_LE(most.load(), 100);
  EXPECT_EQ(Budget.Held(), 0);
}

// Every picture that may be decoded can be copied at its own size.
TEST(PictureMemoryBudgetSizeTest, HoldsACopyOfTheLargestPictureAtItsOwnSize) {
  const QSize largest(1 << 14, 1 << 13);
  EXPECT_GE(PictureMemoryBudget().Total(), PictureWorkBytes(largest, largest));
  EXPECT_LT(PictureMemoryBudget().Total(), PictureWorkBytes(largest, largest) * 2);
}

}  // namespace
