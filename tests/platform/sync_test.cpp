// Critical sections and events across threads.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/sync.h"

using namespace wyl;

TEST(CriticalSection, RecursiveAndExclusive) {
  CriticalSection cs;
  cs.Lock();
  cs.Lock();  // the holder may enter again
  bool other_got_it = true;
  std::thread([&] { other_got_it = cs.TryLock(); }).join();
  EXPECT_FALSE(other_got_it);
  cs.Unlock();
  cs.Unlock();
  std::thread([&] {
    other_got_it = cs.TryLock();
    if (other_got_it) cs.Unlock();
  }).join();
  EXPECT_TRUE(other_got_it);

  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        CriticalSectionLock lock(cs);
        CriticalSectionLock again(cs);
        ++counter;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 40000);
}

TEST(Event, ManualResetStaysSetUntilReset) {
  Event e(/*manual_reset=*/true);
  EXPECT_FALSE(e.Wait(0));
  EXPECT_FALSE(e.Wait(5));
  e.Set();
  EXPECT_TRUE(e.Wait(0));
  EXPECT_TRUE(e.Wait(kWaitInfinite));
  EXPECT_TRUE(e.IsSet());
  e.Reset();
  EXPECT_FALSE(e.Wait(0));
  // Every waiter is released by one Set.
  std::atomic<int> released{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) waiters.emplace_back([&] { if (e.Wait()) ++released; });
  e.Set();
  for (auto& t : waiters) t.join();
  EXPECT_EQ(released, 3);
}

TEST(Event, AutoResetReleasesOneWaitPerSet) {
  Event e(/*manual_reset=*/false, /*initially_set=*/true);
  EXPECT_TRUE(e.Wait(0));
  EXPECT_FALSE(e.Wait(0));  // taken by the first wait
  // Each Set lets exactly one of the waiting threads through.
  std::atomic<int> released{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) waiters.emplace_back([&] { if (e.Wait()) ++released; });
  for (int i = 0; i < 3; ++i) {
    e.Set();
    while (released < i + 1) std::this_thread::yield();
  }
  for (auto& t : waiters) t.join();
  EXPECT_EQ(released, 3);
  EXPECT_FALSE(e.IsSet());
}

TEST(AtomicFlag, TestAndSetTellsTheFirstCaller) {
  AtomicFlag f;
  EXPECT_FALSE(f.IsSet());
  EXPECT_TRUE(f.TestAndSet());
  EXPECT_FALSE(f.TestAndSet());
  f.Clear();
  EXPECT_FALSE(f.IsSet());
}
