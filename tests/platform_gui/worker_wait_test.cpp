// Waiting for a worker on the UI thread serves the UI: a worker inside a
// synchronous Send when the UI asks it to stop is answered and ends within
// the grace period (the painting worker and the shared worker thread alike).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "painting/thread.h"
#include "platform/core/pumping_wait.h"
#include "platform/core/worker_thread.h"
#include "platform/gui/application.h"
#include "platform/gui/window.h"

namespace wyl {
namespace {

constexpr int kReport = 2049;

class Reported : public Window {
 public:
  std::atomic<int> served{0};

 protected:
  intptr_t OnMessage(int m, intptr_t w, intptr_t) override {
    if (m == kReport) ++served;
    return w + 1;
  }
};

// Starts a body that reports by Send until asked to stop, and returns once
// the worker is inside a Send the UI has not served (the UI thread does not
// pump until then).
template <class Thread>
void StartReporting(Thread& t, Reported& w, std::atomic<int>& sends) {
  ASSERT_TRUE(t.Start([&] {
    while (!t.IsStopRequested()) {
      ++sends;
      if (w.Send(kReport, 41) != 42 && !t.IsStopRequested()) ADD_FAILURE() << "a report was not answered";
    }
  }));
  for (int i = 0; i < 20000 && sends.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(sends.load(), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // well inside the Send
  ASSERT_EQ(w.served.load(), 0);
}

template <class Thread>
class StopDuringSend : public testing::Test {};
using Threads = testing::Types<WorkerThread, CThread>;
TYPED_TEST_SUITE(StopDuringSend, Threads);

TYPED_TEST(StopDuringSend, TheWorkerIsServedAndEndsWithinTheGracePeriod) {
  Reported w;
  ASSERT_TRUE(w.Create(nullptr, Rect(0, 0, 50, 50), 0, "r", ws::kPopup));
  TypeParam t;
  std::atomic<int> sends{0};
  StartReporting(t, w, sends);
  // A generous grace period: a loaded machine must not fail this. Without
  // the pumping wait the worker is never served and the stop fails.
  EXPECT_TRUE(t.Stop(20000));
  EXPECT_FALSE(t.IsRunning());
  EXPECT_GE(w.served.load(), 1);
}

TYPED_TEST(StopDuringSend, WaitForEndServesTheWorkerToo) {
  Reported w;
  ASSERT_TRUE(w.Create(nullptr, Rect(0, 0, 50, 50), 0, "r", ws::kPopup));
  TypeParam t;
  std::atomic<int> sends{0};
  StartReporting(t, w, sends);
  // Served while the UI waits, the worker goes on reporting.
  EXPECT_FALSE(t.WaitForEnd(100));
  EXPECT_GE(w.served.load(), 1);
  t.RequestStop();
  EXPECT_TRUE(t.WaitForEnd(20000));
}

TEST(StopDuringSend, AWaitThatDoesNotPumpLeavesTheWorkerUnserved) {
  // The option that waits without serving the UI: the fault the pumping
  // wait mends, kept for waits that must not run handlers.
  Reported w;
  ASSERT_TRUE(w.Create(nullptr, Rect(0, 0, 50, 50), 0, "r", ws::kPopup));
  WorkerOptions o;
  o.pump_while_waiting = false;
  WorkerThread t(o);
  std::atomic<int> sends{0};
  StartReporting(t, w, sends);
  EXPECT_FALSE(t.Stop(200));
  EXPECT_EQ(w.served.load(), 0);
  // Served now, the worker sees the stop request and ends.
  EXPECT_TRUE(Application::PumpingWait([&] { return !t.IsRunning(); }, 20000));
  EXPECT_TRUE(t.WaitForEnd(20000));
}

TEST(StopDuringSend, DestroyingTheWindowTheWorkerWaitsOnLetsTheWorkerEnd) {
  auto w = std::make_unique<Reported>();
  ASSERT_TRUE(w->Create(nullptr, Rect(0, 0, 50, 50), 0, "r", ws::kPopup));
  WorkerThread t;
  std::atomic<int> sends{0};
  std::atomic<intptr_t> last{-1};
  Reported* target = w.get();
  ASSERT_TRUE(t.Start([&] {
    ++sends;
    last = target->Send(kReport, 1);  // the window goes before it is served
    while (!t.IsStopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }));
  for (int i = 0; i < 20000 && sends.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  w.reset();
  EXPECT_TRUE(t.Stop(20000));
  EXPECT_EQ(last.load(), 0);  // a Send to a window that went answers 0
}

TEST(PumpingWaitSeam, TheWindowLayerFillsItAndOnlyTheUiThreadPumps) {
  EXPECT_TRUE(WaitPumpsHere());
  std::atomic<int> off_ui{-1};
  std::thread([&] { off_ui = WaitPumpsHere() ? 1 : 0; }).join();
  EXPECT_EQ(off_ui.load(), 0);
  // A wait off the UI thread is a plain wait that ends on its condition.
  std::atomic<bool> flag{false};
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    flag = true;
  });
  std::atomic<bool> seen{false};
  std::thread waiter([&] { seen = PumpingWaitUntil([&] { return flag.load(); }, 20000); });
  setter.join();
  waiter.join();
  EXPECT_TRUE(seen.load());
  EXPECT_FALSE(PumpingWaitUntil([] { return false; }, 1));
}

}  // namespace
}  // namespace wyl
