// The engine wrapper over libvortrel.so: loads, runs with read-back at the
// input size, graph ownership between wrappers, and the checks of every
// engine result (a failed run never hands back a picture).
#include <gtest/gtest.h>

#include <vector>

#include "effects_bridge/vf_box_process.h"
#include "tests/effects_bridge/bridge_effects.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using namespace test::bridge;

// A 32-bit bottom-up buffer with a colour gradient.
std::vector<uint8_t> GradientBGRA(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x * 6);
      p[1] = static_cast<uint8_t>(y * 7);
      p[2] = static_cast<uint8_t>(255 - x * 3);
      p[3] = 255;
    }
  return px;
}

class VFBoxProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::ScratchDir("vf_box_process");
    ASSERT_TRUE(WriteHalve(dir / "halve.vevev"));
    ASSERT_TRUE(WriteDesaturate(dir / "desaturate.vevev", 2));
    ASSERT_TRUE(WriteUnconnected(dir / "unconnected.vevev"));
  }
  std::string File(const char* name) const { return (dir / name).string(); }
  fs::path dir;
};

TEST_F(VFBoxProcessTest, FullRunOfAHalvingEffectComesBackAtTheInputSize) {
  CVFBoxProcess p;
  ASSERT_EQ(p.Load(File("halve.vevev")), 1);
  EXPECT_EQ(p.GetPath(), File("halve.vevev"));
  const int w = 40, h = 30;
  std::vector<uint8_t> px = GradientBGRA(w, h);
  const std::vector<uint8_t> input = px;
  ASSERT_EQ(CVFBoxProcess::RunFull(px.data(), w, h, nullptr), 1);
  int ow = 0, oh = 0;
  p.GetOutputSize(ow, oh);
  EXPECT_EQ(ow, 20);
  EXPECT_EQ(oh, 15);
  // Halved and stretched back: close to the gradient, not equal to it.
  int maxDiff = 0;
  for (size_t i = 0; i < px.size(); ++i) maxDiff = std::max(maxDiff, std::abs(int(px[i]) - int(input[i])));
  EXPECT_GT(maxDiff, 0);
  EXPECT_LT(maxDiff, 40);
}

TEST_F(VFBoxProcessTest, ASecondWrapperEmptiesTheGraphOfTheFirst) {
  CVFBoxProcess first;
  ASSERT_EQ(first.Load(File("desaturate.vevev")), 1);
  EXPECT_TRUE(first.OwnsGraph());
  EXPECT_EQ(first.GetNumParams(), 3);
  CVFBoxProcess second;
  EXPECT_FALSE(first.OwnsGraph());
  EXPECT_TRUE(second.OwnsGraph());
  // The first wrapper no longer acts on the engine: no parameters, no run.
  EXPECT_EQ(first.GetNumParams(), 0);
  EXPECT_EQ(first.SetParam01(0, 1.0), 0);
  std::vector<uint8_t> px = GradientBGRA(8, 8);
  const std::vector<uint8_t> input = px;
  EXPECT_EQ(first.ProcessFullImageNoMT(px.data(), 8, 8, nullptr), 0);
  // The engine holds the reset graph (main image -> output): a static run
  // hands the picture back unchanged.
  EXPECT_EQ(CVFBoxProcess::RunFull(px.data(), 8, 8, nullptr), 1);
  EXPECT_EQ(px, input);
  // Reloading makes the graph the first one's again.
  EXPECT_EQ(first.EnsureLoaded(), 1);
  EXPECT_TRUE(first.OwnsGraph());
  EXPECT_EQ(first.GetNumParams(), 3);
}

TEST_F(VFBoxProcessTest, AFailedLoadForgetsThePath) {
  CVFBoxProcess p;
  ASSERT_EQ(p.Load(File("desaturate.vevev")), 1);
  const char* bad[] = {"missing.vevev", "text.vevev"};
  test::ScratchDir("vf_box_process_bad");
  {
    std::FILE* f = std::fopen(File("text.vevev").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not an effect", f);
    std::fclose(f);
  }
  for (const char* name : bad) {
    SCOPED_TRACE(name);
    EXPECT_EQ(p.Load(File(name)), 0);
    EXPECT_EQ(p.GetPath(), "");
    EXPECT_EQ(p.GetNumParams(), 0);
    EXPECT_EQ(p.EnsureLoaded(), 0);
  }
}

TEST_F(VFBoxProcessTest, ARunWithoutOutputLeavesTheBufferAndFails) {
  CVFBoxProcess p;
  ASSERT_EQ(p.Load(File("unconnected.vevev")), 1);
  std::vector<uint8_t> px = GradientBGRA(16, 12);
  const std::vector<uint8_t> input = px;
  EXPECT_EQ(CVFBoxProcess::RunFull(px.data(), 16, 12, nullptr), 0);
  EXPECT_EQ(CVFBoxProcess::RunQuick(px.data(), 16, 12, nullptr, 1.0), 0);
  EXPECT_EQ(px, input);
  int ow = -1, oh = -1;
  p.GetOutputSize(ow, oh);
  EXPECT_EQ(ow, 0);
  EXPECT_EQ(oh, 0);
  std::vector<uint8_t> out(16 * 12 * 4, 7);
  EXPECT_EQ(p.GetOutputBuffer(out.data(), 16, 12), 0);
  EXPECT_EQ(out, std::vector<uint8_t>(16 * 12 * 4, 7));
}

TEST_F(VFBoxProcessTest, ParametersAndLabelsThroughTheWrapper) {
  CVFBoxProcess p;
  ASSERT_EQ(p.Load(File("desaturate.vevev")), 1);
  EXPECT_EQ(p.GetParamLabel(0), "Amount");
  EXPECT_EQ(p.GetParamLabel(2), "Extra 2");
  EXPECT_EQ(p.GetParamLabel(3), "Nop");  // the engine's placeholder beyond the count
  EXPECT_EQ(p.SetParam01(1, 0.5), 1);
  EXPECT_NEAR(p.GetParam01(1), 0.5, 1e-9);
  EXPECT_NEAR(p.GetParams(1), 127.5, 1e-9);
  int kind = 0;
  double value = 0, lo = 0, hi = 0, aux = 0;
  p.GetAllParams(0, kind, value, lo, hi, aux);
  EXPECT_EQ(kind, 0);
  EXPECT_DOUBLE_EQ(hi, 100);
}

TEST_F(VFBoxProcessTest, AnEmptyBufferIsRefusedWithoutAnEngineCall) {
  CVFBoxProcess p;
  ASSERT_EQ(p.Load(File("desaturate.vevev")), 1);
  EXPECT_EQ(CVFBoxProcess::RunFull(nullptr, 10, 10, nullptr), 0);
  std::vector<uint8_t> px(16, 1);
  EXPECT_EQ(CVFBoxProcess::RunFull(px.data(), 0, 4, nullptr), 0);
}

}  // namespace
}  // namespace wyl
