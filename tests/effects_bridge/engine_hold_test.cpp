// The engine hold between threads: while an effect stage runs on one thread
// (the painting worker), another thread's users are refused or wait, and
// nobody resets or reloads the graph under the run. Meant to run under
// ThreadSanitizer too (configure with -DWYL_TSAN=ON).
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "effects_bridge/vf_box_stage.h"
#include "tests/effects_bridge/bridge_effects.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using namespace test::bridge;

// Calls `during` once, from inside the first progress message of a run.
struct OnFirstMessage : IEffectProgress {
  std::function<void()> during;
  bool done = false;
  void OnEffectMessage(unsigned, uintptr_t, intptr_t) override {
    if (done) return;
    done = true;
    during();
  }
  void OnEffectCommand(unsigned) override {}
};

std::vector<uint8_t> RunAlone(const std::string& file, const std::vector<uint8_t>& rgb, int w, int h) {
  CVFBoxStage stage;
  stage.SetInputImage(rgb.data(), w, h);
  EXPECT_EQ(stage.LoadEffect(file), 1);
  EXPECT_EQ(stage.RunAsIs(nullptr), 1);
  std::vector<uint8_t> out(rgb.size());
  stage.CopyResultTo(out.data(), w, h);
  return out;
}

class EngineHoldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::ScratchDir("engine_hold");
    ASSERT_TRUE(WriteBlur(dir / "blur.vevev", 6));
    ASSERT_TRUE(WriteDesaturate(dir / "desaturate.vevev"));
    blur = (dir / "blur.vevev").string();
    desaturate = (dir / "desaturate.vevev").string();
    input = GradientRGB(w, h);
    expected = RunAlone(blur, input, w, h);
  }
  fs::path dir;
  std::string blur, desaturate;
  const int w = 96, h = 64;
  std::vector<uint8_t> input, expected;
};

TEST_F(EngineHoldTest, AnotherThreadIsRefusedWhileAStageRuns) {
  struct Seen {
    bool processBusy = false, loadRefused = false, refusedFlag = false, stageBusy = false, staticRefused = false,
         grabRefused = false;
    int params = -1;
  } seen;
  std::vector<uint8_t> out(input.size());
  std::thread worker([&] {
    CVFBoxStage stage(CVFBoxProcess::kWaitForever);
    ASSERT_FALSE(stage.IsBusy());
    stage.SetInputImage(input.data(), w, h);
    ASSERT_EQ(stage.LoadEffect(blur), 1);
    OnFirstMessage progress;
    progress.during = [&] {
      // Another user on another thread, while this worker is inside the run.
      std::thread([&] {
        seen.processBusy = CVFBoxProcess::IsEngineBusy();
        CVFBoxProcess other;  // must not reset the running graph
        seen.loadRefused = other.Load(desaturate) == 0;
        seen.refusedFlag = other.WasRefused();
        seen.params = other.GetNumParams();
        CVFBoxStage otherStage;  // waits 0 by default
        seen.stageBusy = otherStage.IsBusy() && otherStage.LoadEffect(desaturate) == 0;
        std::vector<uint8_t> px(16 * 16 * 4, 9);
        seen.staticRefused = CVFBoxProcess::RunFull(px.data(), 16, 16, nullptr) == 0;
        std::vector<uint8_t> card(140 * 100 * 4);
        seen.grabRefused = !CVFBoxProcess::GrabCurrentNode(nullptr, card.data(), 140, 100, 0, 0x776D66, 25, 90);
      }).join();
    };
    ASSERT_EQ(stage.RunAsIs(&progress), 1);
    EXPECT_TRUE(progress.done);
    stage.CopyResultTo(out.data(), w, h);
  });
  worker.join();
  EXPECT_TRUE(seen.processBusy);
  EXPECT_TRUE(seen.loadRefused);
  EXPECT_TRUE(seen.refusedFlag);
  EXPECT_EQ(seen.params, 0);
  EXPECT_TRUE(seen.stageBusy);
  EXPECT_TRUE(seen.staticRefused);
  EXPECT_TRUE(seen.grabRefused);
  // The run finished on its own graph, untouched.
  EXPECT_EQ(out, expected);
  EXPECT_FALSE(CVFBoxProcess::IsEngineBusy());
}

TEST_F(EngineHoldTest, AWaitingUserGetsTheEngineOnlyAfterTheStageIsDone) {
  std::atomic<bool> stageFinishing{false};
  std::atomic<bool> waiterStarted{false};
  std::promise<void> running;
  std::future<void> runningNow = running.get_future();
  std::vector<uint8_t> out(input.size()), waiterOut(input.size());
  bool waiterSawFinish = false;
  std::thread waiter([&] {
    runningNow.wait();
    CVFBoxStage stage(CVFBoxProcess::kWaitForever);  // waits for the worker's stage
    waiterSawFinish = stageFinishing.load();
    stage.SetInputImage(input.data(), w, h);
    ASSERT_EQ(stage.LoadEffect(desaturate), 1);
    ASSERT_EQ(stage.RunWithParams(nullptr, 1.0, 0.0), 1);
    stage.CopyResultTo(waiterOut.data(), w, h);
  });
  std::thread worker([&] {
    {
      CVFBoxStage stage(CVFBoxProcess::kWaitForever);
      stage.SetInputImage(input.data(), w, h);
      ASSERT_EQ(stage.LoadEffect(blur), 1);
      OnFirstMessage progress;
      progress.during = [&] {
        waiterStarted = true;
        running.set_value();
        // Give the waiter time to start waiting; the result must not depend on it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      };
      ASSERT_EQ(stage.RunAsIs(&progress), 1);
      stage.CopyResultTo(out.data(), w, h);
      stageFinishing = true;
    }
  });
  worker.join();
  waiter.join();
  EXPECT_TRUE(waiterStarted);
  EXPECT_TRUE(waiterSawFinish);
  EXPECT_EQ(out, expected);
  EXPECT_LT(Colourfulness(waiterOut), 2.0);
}

TEST_F(EngineHoldTest, AWaitGivesUpWhenItsStopIsAsked) {
  CVFBoxProcess holder;
  ASSERT_TRUE(holder.Acquire());
  std::atomic<bool> stop{false};
  bool busy = false;
  std::thread other([&] {
    CVFBoxStage stage(CVFBoxProcess::kWaitForever, [&] { return stop.load(); });
    busy = stage.IsBusy();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  stop = true;
  other.join();
  EXPECT_TRUE(busy);
  holder.Release();
}

}  // namespace
}  // namespace wyl
