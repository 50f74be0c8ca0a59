// Sharpening by the finest Laplacian level and the feature-follow preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/wyl_doc.h"
#include "imaging/laplace_pyramid.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

std::vector<uint8_t> Pattern(int w, int h) {
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c)
        v[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint8_t>(((x / 3 + y / 5) % 2) * 120 + 60 + 20 * c);
  return v;
}

// The finest level scaled by the gain and collapsed, as the boost defines it.
std::vector<uint8_t> Expected(std::vector<uint8_t> v, int w, int h, double gain) {
  CLaplacePyramid p;
  p.Build(v.data(), w, h, 10, 0);
  int16_t* l0 = p.GetLevelData(0);
  for (size_t i = 0; i < v.size(); ++i) l0[i] = static_cast<int16_t>(std::trunc(l0[i] * gain));
  p.Collapse();
  p.GetImage(v.data(), w, h);
  return v;
}

TEST(HighFrequencyBoost, GainFollowsClampedAmount) {
  CWYLDoc doc;
  const int w = 64, h = 48;
  const struct { int amount; double gain; } cases[] = {{80, 2.0}, {150, 2.25}, {40, 1.5}, {-20, 1.0}};
  for (const auto& c : cases) {
    std::vector<uint8_t> img = Pattern(w, h);
    doc.Canvas().BoostHighFrequencies(c.amount, img.data(), w, h);
    EXPECT_EQ(img, Expected(Pattern(w, h), w, h, c.gain)) << c.amount;
  }
  std::vector<uint8_t> img = Pattern(w, h);
  doc.Canvas().BoostHighFrequencies(80, img.data(), w, h);
  EXPECT_NE(img, Pattern(w, h));
  // The finish of a stopped run still sharpens what was painted.
  test::HostOf(doc).stopRequested = [] { return true; };
  std::vector<uint8_t> stopped = Pattern(w, h);
  doc.Canvas().BoostHighFrequencies(80, stopped.data(), w, h);
  EXPECT_EQ(stopped, img);
}

TEST(HighFrequencyBoost, NarrowZeroAndFlatPicturesUnchanged) {
  CWYLDoc doc;
  std::vector<uint8_t> narrow = Pattern(9, 40);
  doc.Canvas().BoostHighFrequencies(100, narrow.data(), 9, 40);
  EXPECT_EQ(narrow, Pattern(9, 40));
  std::vector<uint8_t> img = Pattern(32, 32);
  doc.Canvas().BoostHighFrequencies(0, img.data(), 32, 32);
  EXPECT_EQ(img, Pattern(32, 32));
  std::vector<uint8_t> flat(40 * 30 * 3, 77);
  doc.Canvas().BoostHighFrequencies(100, flat.data(), 40, 30);
  EXPECT_EQ(flat, std::vector<uint8_t>(40 * 30 * 3, 77));
}

class FeatureFollowPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.BuildParamCatalogue();
    doc.m_knobPanel.AddParam("a", "a", "MONITORTENSAMPL", 0, 8, 10, 0, 0, 0);
    doc.m_knobPanel.AddParam("g", "g", "MONITORTENSANG", 0, 8, 10, 0, 0, 0);
    doc.m_knobPanel.AddParam("Size", "Size", "m_nTensorMapSize", 20, 0, 4000, 0, 0, 0);
    doc.m_knobPanel.AddParam("Len", "Len", "m_nSweepMinLen", 50, 0, 100, 0, 0, 0);
    ASSERT_EQ(doc.InputImage().CreateFromSize(120, 80, 24), 0u);
    for (int i = 0; i < 120 * 80; ++i)
      for (int c = 0; c < 3; ++c) doc.InputImage().GetPixels()[3 * i + c] = (i % 120) < 60 ? 20 : 230;
    DocTestAccess::HasInput(doc) = true;
  }
  bool Monitor(const char* key, KnobMonitorImage& img) { return doc.m_knobPanel.CopyMonitorImage(key, img); }
  int IdOf(const char* key) {
    for (int id = 0; id < 10000; ++id)
      if (const CKnobItem* it = doc.m_knobPanel.FindById(id); it && it->m_sKey == key) return id;
    return -1;
  }
  CWYLDoc doc;
};

TEST_F(FeatureFollowPreview, ForcedBuildFillsBothMonitors) {
  doc.UpdateFeatureFollowMonitors(-1, true);
  KnobMonitorImage amp, ang;
  ASSERT_TRUE(Monitor("MONITORTENSAMPL", amp));
  ASSERT_TRUE(Monitor("MONITORTENSANG", ang));
  ASSERT_TRUE(amp.HasPixels());
  ASSERT_TRUE(ang.HasPixels());
  // The strength map of a step: flat (bright) away from the edge, dark on it.
  uint8_t lo = 255, hi = 0;
  for (uint8_t v : amp.rgb) lo = std::min(lo, v), hi = std::max(hi, v);
  EXPECT_GT(hi, 200);
  EXPECT_LT(lo, 60);
}

TEST_F(FeatureFollowPreview, OnlyFeatureFollowKnobsRecompute) {
  KnobMonitorImage img;
  const int lenId = IdOf("m_nSweepMinLen"), sizeId = IdOf("m_nTensorMapSize");
  ASSERT_GE(lenId, 0);
  ASSERT_GE(sizeId, 0);
  doc.UpdateFeatureFollowMonitors(lenId, false);
  ASSERT_TRUE(Monitor("MONITORTENSAMPL", img));
  EXPECT_FALSE(img.HasPixels());
  doc.UpdateFeatureFollowMonitors(sizeId, false);
  ASSERT_TRUE(Monitor("MONITORTENSAMPL", img));
  EXPECT_TRUE(img.HasPixels());
}

TEST_F(FeatureFollowPreview, NothingWithoutInput) {
  DocTestAccess::HasInput(doc) = false;
  doc.UpdateFeatureFollowMonitors(-1, true);
  KnobMonitorImage img;
  ASSERT_TRUE(Monitor("MONITORTENSANG", img));
  EXPECT_FALSE(img.HasPixels());
}

}  // namespace
}  // namespace wyl
