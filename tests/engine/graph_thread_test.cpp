// The thread class in both its builds (the engine's and the program's, one
// source): starting, restarting, stopping, a start asked from the body, and
// what each build does with an error leaving the body.
#include "engine/core/graph_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "painting/thread.h"

namespace wyl {
namespace {

// The engine's build with a body that counts its runs and polls the stop
// request (or, when told, ignores it until released).
class CountingThread : public engine::CThread {
 public:
  ~CountingThread() override {
    RequestStop();
    Join();
  }
  void Run() override {
    ++runs;
    if (throwInBody) throw std::runtime_error("body error");
    while (!IsStopRequested() || deaf.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::atomic<int> runs{0};
  std::atomic<bool> deaf{false};
  bool throwInBody = false;
};

bool WaitUntil(const std::atomic<int>& v, int want) {
  for (int i = 0; i < 60000 && v.load() < want; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return v.load() >= want;
}

TEST(EngineThread, StartRunsTheBodyAndARestartStopsTheRunningOneFirst) {
  CountingThread t;
  ASSERT_TRUE(t.Start());
  ASSERT_TRUE(WaitUntil(t.runs, 1));
  EXPECT_TRUE(t.IsRunning());
  EXPECT_FALSE(t.IsStopRequested());
  // The second start stops the first body and runs a new one, with the stop
  // request cleared again.
  ASSERT_TRUE(t.Start());
  ASSERT_TRUE(WaitUntil(t.runs, 2));
  EXPECT_FALSE(t.IsStopRequested());
  EXPECT_TRUE(t.Stop());
  EXPECT_FALSE(t.IsRunning());
  EXPECT_FALSE(t.WaitForThread(0));  // no time-out: nothing runs
}

TEST(EngineThread, AQuickStopThatTimesOutLeavesTheBodyToEndAtItsNextCheck) {
  CountingThread t;
  t.deaf = true;
  ASSERT_TRUE(t.Start());
  ASSERT_TRUE(WaitUntil(t.runs, 1));
  EXPECT_FALSE(t.StopQuick());
  EXPECT_TRUE(t.IsRunning());
  EXPECT_TRUE(t.IsStopRequested());
  t.deaf = false;  // the body's next check sees the request
  EXPECT_TRUE(t.WaitForEnd(60000));
}

TEST(EngineThread, AnErrorLeavingTheBodyEndsOnlyTheBody) {
  CountingThread t;
  t.throwInBody = true;
  ASSERT_TRUE(t.Start());
  EXPECT_TRUE(t.WaitForEnd(60000));
  EXPECT_EQ(t.runs.load(), 1);
}

TEST(EngineThread, TheStopTokenIsTheStopRequest) {
  CountingThread t;
  ASSERT_TRUE(t.Start());
  ASSERT_TRUE(WaitUntil(t.runs, 1));
  t.StopToken()->store(true);
  EXPECT_TRUE(t.WaitForEnd(60000));
}

// Both builds: a start asked from inside the body is refused at once (a body
// cannot wait for its own end), and the body goes on.
template <class Thread>
class BothBuilds : public testing::Test {};
class EngineBody : public engine::CThread {
 public:
  void Run() override {}
};
using Builds = testing::Types<CThread, EngineBody>;
TYPED_TEST_SUITE(BothBuilds, Builds);

TYPED_TEST(BothBuilds, AStartFromTheBodyIsRefusedAndTheBodyGoesOn) {
  TypeParam t;
  std::atomic<int> answer{-1};
  ASSERT_TRUE(t.Start([&] {
    answer = t.Start([] {}) ? 1 : 0;
    while (!t.IsStopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }));
  ASSERT_TRUE(WaitUntil(answer, 0));
  EXPECT_EQ(answer.load(), 0);
  EXPECT_TRUE(t.IsRunning());
  EXPECT_TRUE(t.StopWithGrace(60000));
}

TYPED_TEST(BothBuilds, AStartAfterTheBodyEndedRunsTheNewBody) {
  TypeParam t;
  std::atomic<int> runs{0};
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(t.Start([&] { ++runs; }));
    ASSERT_TRUE(t.WaitForEnd(60000));
    EXPECT_EQ(runs.load(), i);
  }
}

}  // namespace
}  // namespace wyl
