// The flow-ink engine: its small filters, the working size, the analysis of
// flat and edged pictures, the edge mask rules and the composition of black,
// white and colour ink, and real photographs inked with edges.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "imaging/is_image_ex.h"
#include "painting/flow_ink_engine.h"
#include "painting/flow_ink_filters.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

uint32_t Px(int r, int g, int b, int a = 255) {
  return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

TEST(FlowInkFilters, BoxMaxGradientHash) {
  std::vector<float> s;
  std::vector<float> row = {1, 2, 6};
  BoxBlurFloat(row.data(), 3, 1, 1, s);
  EXPECT_FLOAT_EQ(row[0], 1.5f);
  EXPECT_FLOAT_EQ(row[1], 3.0f);
  EXPECT_FLOAT_EQ(row[2], 4.0f);
  row = {1, 2, 6};
  BoxBlurFloat(row.data(), 3, 1, 5, s);
  for (float v : row) EXPECT_FLOAT_EQ(v, 3.0f);
  row = {1, 2, 6};
  BoxBlurFloat(row.data(), 3, 1, 0, s);
  EXPECT_EQ(row[2], 6.0f);
  // Columns too: a 1 x 3 column.
  std::vector<float> col = {1, 2, 6};
  BoxBlurFloat(col.data(), 1, 3, 1, s);
  EXPECT_FLOAT_EQ(col[0], 1.5f);

  std::vector<float> neg(12, -3.0f);
  MaxFilterFloat(neg.data(), 4, 3, 1, s);
  for (float v : neg) EXPECT_EQ(v, 0.0f);
  std::vector<float> dot(49, 0.0f);
  dot[3 * 7 + 3] = 1.0f;
  MaxFilterFloat(dot.data(), 7, 7, 2, s);
  EXPECT_EQ(dot[1 * 7 + 1], 1.0f);
  EXPECT_EQ(dot[0 * 7 + 3], 0.0f);

  std::vector<float> out;
  std::vector<float> tiny = {1, 5, 9, 2};
  GradientMagnitude(tiny.data(), 2, 2, out);
  for (float v : out) EXPECT_EQ(v, 0.0f);
  std::vector<float> ramp(9);
  for (int i = 0; i < 9; ++i) ramp[i] = float(i % 3);
  GradientMagnitude(ramp.data(), 3, 3, out);
  EXPECT_FLOAT_EQ(out[4], 8.0f);
  EXPECT_EQ(out[0], 0.0f);

  EXPECT_EQ(HashToUnit(0), 0.0f);
  const float h = HashToUnit(12345);
  EXPECT_GE(h, 0.0f);
  EXPECT_LT(h, 1.0f);
  EXPECT_EQ(h, HashToUnit(12345));
}

TEST(FlowInkFilters, ColourInkAndSkyMask) {
  float f[3];
  ColorInkFactors(200, 100, 50, 1.0f, f);
  EXPECT_FLOAT_EQ(f[0], 1.0f);
  EXPECT_NEAR(f[1], 1.0f / 3.0f, 1e-6);
  EXPECT_NEAR(f[2], 0.0f, 1e-6);
  for (auto c : {std::array<float, 3>{0.5f, 0.2f, 0.1f}, std::array<float, 3>{100, 100.3f, 100}}) {
    ColorInkFactors(c[0], c[1], c[2], 1.0f, f);
    EXPECT_EQ(f[0], 1.0f);
    EXPECT_EQ(f[1], 1.0f);
    EXPECT_EQ(f[2], 1.0f);
  }
  int ch[3] = {100, 100, 100};
  const float grey[3] = {120, 120, 120};
  ApplyColorInk(ch, grey, 0.5f, 0.8f);
  EXPECT_EQ(ch[0], int(155 * 0.5f + 100 + 0.5f));  // as white ink

  FlowInkParams p;
  EXPECT_EQ(SkyMaskAt(p, 0.5f, 0.5f), 0.0f);
  const uint8_t mask[6] = {0, 0, 51, 0, 0, 255};
  p.skyMask = mask;
  p.skyMaskWidth = 3;
  p.skyMaskHeight = 2;
  EXPECT_FLOAT_EQ(SkyMaskAt(p, 1.0f, 0.0f), 0.2f);  // last column, not past it
  EXPECT_FLOAT_EQ(SkyMaskAt(p, 1.0f, 1.0f), 1.0f);
  p.skyMaskHeight = 0;
  EXPECT_EQ(SkyMaskAt(p, 1.0f, 1.0f), 0.0f);
}

TEST(FlowInkEngine, WorkingSize) {
  struct Case { int w, h, ws, hs; } cases[] = {
      {2000, 1000, 1100, 550}, {900, 600, 900, 600}, {8000, 10, 1100, 8}, {1100, 1100, 1100, 1100}};
  for (const Case& c : cases) {
    int ws, hs;
    FlowInkWorkingSize(c.w, c.h, 1100, ws, hs);
    EXPECT_EQ(ws, c.ws) << c.w << "x" << c.h;
    EXPECT_EQ(hs, c.hs) << c.w << "x" << c.h;
  }
}

TEST(FlowInkEngine, NothingHappensOnUnusableInput) {
  FlowInkParams p;
  p.baseGamma = 2.0f;
  std::vector<uint32_t> thin(7 * 100, Px(64, 64, 64));
  const auto before = thin;
  FlowInkEngine(thin.data(), 7, 100, p);
  EXPECT_EQ(thin, before);
  std::vector<uint32_t> img(40 * 40, Px(64, 64, 64));
  p.inkLevel = 0;
  FlowInkEngine(img.data(), 40, 40, p);
  EXPECT_EQ(img[0], Px(64, 64, 64));
  FlowInkEngine(nullptr, 40, 40, p);
}

TEST(FlowInkEngine, FlatPictureOnlyTakesTheGamma) {
  FlowInkParams p;
  p.mode = 2;
  std::vector<uint32_t> img(60 * 40, Px(64, 64, 64, 17));
  FlowInkAnalysis a;
  ASSERT_TRUE(AnalyzeFlowInk(img.data(), 60, 40, p, a));
  for (size_t i = 0; i < a.E.size(); ++i) {
    ASSERT_EQ(a.E[i], 0.0f);
    ASSERT_EQ(a.S[i], 0.0f);
    ASSERT_EQ(a.edge.valid[i], 0);
  }
  p.baseGamma = 1.0005f;
  auto same = img;
  FlowInkEngine(same.data(), 60, 40, p);
  EXPECT_EQ(same, img);
  p.baseGamma = 2.0f;
  FlowInkEngine(img.data(), 60, 40, p);
  EXPECT_EQ(img[123], Px(128, 128, 128, 17));
}

// A dark vertical line on white, for the analysis and the ink.
std::vector<uint32_t> LinePicture(int w, int h, int x0, int width) {
  std::vector<uint32_t> img(size_t(w) * h, Px(240, 240, 240));
  for (int y = 0; y < h; ++y)
    for (int x = x0; x < x0 + width; ++x) img[size_t(y) * w + x] = Px(20, 20, 20);
  return img;
}

TEST(FlowInkEngine, DarkLineGivesTheResponse) {
  FlowInkParams p;
  const int w = 64, h = 48;
  auto img = LinePicture(w, h, 30, 2);
  FlowInkAnalysis a;
  ASSERT_TRUE(AnalyzeFlowInk(img.data(), w, h, p, a));
  // The field along the line is vertical: tangent (0, +-1).
  const size_t mid = size_t(24) * w + 31;
  EXPECT_TRUE(a.edge.valid[mid]);
  EXPECT_NEAR(std::fabs(a.edge.ty[mid]), 1.0f, 1e-3);
  float best = 0;
  int bestx = -1;
  for (int x = 0; x < w; ++x)
    if (a.S[size_t(24) * w + x] > best) best = a.S[size_t(24) * w + x], bestx = x;
  EXPECT_EQ(best, 1.0f);
  EXPECT_GE(bestx, 29);
  EXPECT_LE(bestx, 32);
  EXPECT_EQ(a.S[size_t(24) * w + 5], 0.0f);
}

FlowInkAnalysis SyntheticAnalysis(int ws, int hs, const std::vector<float>& S) {
  FlowInkAnalysis a;
  a.width = ws;
  a.height = hs;
  a.ws = ws;
  a.hs = hs;
  a.S = S;
  a.E = S;
  const size_t n = size_t(ws) * hs;
  a.flow.tx.assign(n, 0.0f);  // vertical tangents: the normal is horizontal
  a.flow.ty.assign(n, 1.0f);
  a.flow.valid.assign(n, 1);
  a.edge = a.flow;
  return a;
}

TEST(FlowInkEngine, EdgeMaskRules) {
  FlowInkParams p;
  // Cut 0.8 with solid 0.5: solid becomes 0.81.
  {
    auto a = SyntheticAnalysis(4, 1, {0.8f, 0.81f, 0.9f, 0.805f});
    p.edgeCutoff = 0.8f;
    p.edgeSolid = 0.5f;
    p.edgeThickness = 1.0f;
    std::vector<float> m;
    BuildFlowInkEdgeMask(a, p, m);
    EXPECT_EQ(m[0], 0.0f);
    EXPECT_NEAR(m[1], 1.0f, 1e-4);
    EXPECT_EQ(m[2], 1.0f);
    EXPECT_NEAR(m[3], 0.5f, 1e-3);
  }
  p = FlowInkParams();
  p.edgeCutoff = 0.0f;
  p.edgeSolid = 1.0f;
  // A ridge across a row: thinning keeps the ridge, thickness 1 keeps all.
  const std::vector<float> ridge = {0, 0.2f, 0.6f, 1.0f, 0.6f, 0.2f, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<float> S;
  for (int y = 0; y < 15; ++y) S.insert(S.end(), ridge.begin(), ridge.end());
  auto a = SyntheticAnalysis(15, 15, S);
  std::vector<float> m;
  p.edgeThickness = 1.0f;
  BuildFlowInkEdgeMask(a, p, m);
  for (size_t i = 0; i < m.size(); ++i) ASSERT_FLOAT_EQ(m[i], S[i]);
  p.edgeThickness = 0.0f;
  BuildFlowInkEdgeMask(a, p, m);
  EXPECT_FLOAT_EQ(m[7 * 15 + 3], 1.0f);
  EXPECT_EQ(m[7 * 15 + 2], 0.0f);
  EXPECT_EQ(m[7 * 15 + 4], 0.0f);
  p.edgeThickness = 0.5f;  // halfway back to the original
  BuildFlowInkEdgeMask(a, p, m);
  EXPECT_FLOAT_EQ(m[7 * 15 + 2], 0.3f);
  // Thickness 5: a single dot widens by exactly 4 in each direction.
  std::vector<float> dotS(15 * 15, 0.0f);
  dotS[7 * 15 + 7] = 1.0f;
  auto d = SyntheticAnalysis(15, 15, dotS);
  p.edgeThickness = 5.0f;
  BuildFlowInkEdgeMask(d, p, m);
  EXPECT_EQ(m[7 * 15 + 3], 1.0f);
  EXPECT_EQ(m[7 * 15 + 2], 0.0f);
  EXPECT_EQ(m[11 * 15 + 11], 1.0f);
  EXPECT_EQ(m[12 * 15 + 7], 0.0f);
  p.edgeThickness = 2.5f;  // r 1.5: halfway between radius 1 and 2
  BuildFlowInkEdgeMask(d, p, m);
  EXPECT_FLOAT_EQ(m[7 * 15 + 6], 1.0f);
  EXPECT_FLOAT_EQ(m[7 * 15 + 5], 0.5f);
}

TEST(FlowInkEngine, CompositionOfTheInks) {
  const int w = 10, h = 10;
  auto a = SyntheticAnalysis(w, h, std::vector<float>(w * h, 1.0f));
  for (auto& c : a.C) c.assign(w * h, 120.0f);  // grey colour planes
  std::vector<float> mask(w * h, 0.5f);
  FlowInkParams p;
  p.edgeStrength = 1.0f;
  const uint32_t in = Px(100, 100, 100, 9);
  struct Case { int ink; float m; uint32_t expected; } cases[] = {
      {0, 0.5f, Px(50, 50, 50, 9)},
      {1, 0.5f, Px(178, 178, 178, 9)},
      {2, 0.5f, Px(178, 178, 178, 9)},  // grey colour ink equals white ink
      {1, 0.004f, in},                  // too faint to lay
  };
  for (const Case& c : cases) {
    p.edgeInk = c.ink;
    std::fill(mask.begin(), mask.end(), c.m);
    std::vector<uint32_t> img(w * h, in);
    ComposeFlowInkEdges(img.data(), a, p, mask);
    EXPECT_EQ(img[55], c.expected) << c.ink << " " << c.m;
  }
  // Inside a full sky mask no ink.
  std::vector<uint8_t> sky(w * h, 0);
  for (int x = 0; x < w; ++x) sky[x] = 255;
  p.skyMask = sky.data();
  p.skyMaskWidth = w;
  p.skyMaskHeight = h;
  p.edgeInk = 0;
  std::fill(mask.begin(), mask.end(), 1.0f);
  std::vector<uint32_t> img(w * h, in);
  ComposeFlowInkEdges(img.data(), a, p, mask);
  EXPECT_EQ(img[3], in);
  EXPECT_EQ(img[55], Px(0, 0, 0, 9));
}

std::vector<uint32_t> LoadPhoto(const char* name, int& w, int& h) {
  CISImageEx img;
  if (img.LoadFile(test::TestDataFile(name)) != 0 || img.m_nBits != 24) return {};
  w = int(img.m_nWidth);
  h = int(img.m_nHeight);
  std::vector<uint32_t> px(size_t(w) * h);
  const uint8_t* s = img.GetPixels();
  for (size_t i = 0; i < px.size(); ++i) px[i] = Px(s[i * 3], s[i * 3 + 1], s[i * 3 + 2], int(i & 0xFF));
  return px;
}

TEST(FlowInkEngine, PhotosInkedWithEdges) {
  for (const char* name : {"photos/chelsea.png", "photos/astronaut.png"}) {
    int w = 0, h = 0;
    auto px = LoadPhoto(name, w, h);
    ASSERT_FALSE(px.empty()) << name;
    for (int ink = 0; ink < 3; ++ink) {
      FlowInkParams p;
      p.mode = 1;
      p.edgeInk = ink;
      p.baseGamma = 1.0f;
      p.edgeThickness = 2.0f;
      p.edgeSoftness = 0.3f;
      auto out = px;
      FlowInkEngine(out.data(), w, h, p);
      size_t changed = 0;
      for (size_t i = 0; i < px.size(); ++i) {
        ASSERT_EQ(out[i] >> 24, px[i] >> 24);
        if (out[i] != px[i]) {
          ++changed;
          const int before = int(px[i] & 0xFF) + int((px[i] >> 8) & 0xFF);
          const int after = int(out[i] & 0xFF) + int((out[i] >> 8) & 0xFF);
          if (ink == 0) ASSERT_LE(after, before);
          else ASSERT_GE(after, before);
        }
      }
      EXPECT_GT(changed, px.size() / 50) << name << " ink " << ink;
      EXPECT_LT(changed, px.size() / 2) << name << " ink " << ink;
    }
  }
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

// Soft diagonal waves: a texture whose flow field is coherent everywhere.
std::vector<uint32_t> Waves(int w, int h) {
  std::vector<uint32_t> img(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int v = int(128 + 100 * std::sin((x + 0.6 * y) * 0.35));
      img[size_t(y) * w + x] = Px(v, v, v, 33);
    }
  return img;
}

TEST(FlowInkLines, LinesFollowTheTextureInEachInk) {
  const int w = 200, h = 150;
  const auto orig = Waves(w, h);
  for (int ink = 0; ink < 3; ++ink) {
    FlowInkParams p;
    p.mode = 0;
    p.lineInk = ink;
    p.baseGamma = 1.0f;
    p.lineStrength = 0.8f;
    auto img = orig;
    FlowInkEngine(img.data(), w, h, p);
    size_t changed = 0;
    for (size_t i = 0; i < img.size(); ++i) {
      ASSERT_EQ(img[i] >> 24, 33u);
      const int before = int(orig[i] & 0xFF), after = int(img[i] & 0xFF);
      if (after != before) ++changed;
      if (ink == 0) ASSERT_LE(after, before);
      else ASSERT_GE(after, before);
      // Grey picture: colour ink is white ink, all channels alike.
      ASSERT_EQ(img[i] & 0xFF, (img[i] >> 16) & 0xFF);
    }
    EXPECT_GT(changed, img.size() / 20) << ink;
  }
  // Lines only in mode 0 and 2, and none inside a full sky.
  FlowInkParams p;
  p.mode = 1;
  p.edgeStrength = 0.0f;
  p.baseGamma = 1.0f;
  auto img = orig;
  FlowInkEngine(img.data(), w, h, p);
  EXPECT_EQ(img, orig);
  std::vector<uint8_t> sky(64, 255);
  p.mode = 0;
  p.skyMask = sky.data();
  p.skyMaskWidth = p.skyMaskHeight = 8;
  FlowInkEngine(img.data(), w, h, p);
  EXPECT_EQ(img, orig);
}

TEST(FlowInkLines, SpreadAndPhoto) {
  int w = 0, h = 0;
  auto px = LoadPhoto("photos/coffee.png", w, h);
  ASSERT_FALSE(px.empty());
  FlowInkParams p;
  p.mode = 2;
  p.baseGamma = 1.0f;
  auto a = px, b = px;
  FlowInkEngine(a.data(), w, h, p);
  p.lineSpread = 0.6f;
  FlowInkEngine(b.data(), w, h, p);
  size_t ca = 0, cb = 0;
  for (size_t i = 0; i < px.size(); ++i) {
    ca += a[i] != px[i];
    cb += b[i] != px[i];
  }
  EXPECT_GT(ca, px.size() / 50);
  EXPECT_GT(cb, ca);  // spreading lays lines into weak areas too
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

// Dark straight bars on white: each bar becomes sketch strokes.
std::vector<uint32_t> Bars(int w, int h) {
  std::vector<uint32_t> img(size_t(w) * h, Px(235, 235, 235));
  for (int y = 20; y < h - 20; ++y)
    for (int x = 40; x < 43; ++x) img[size_t(y) * w + x] = Px(15, 15, 15);
  for (int x = 70; x < w - 20; ++x)
    for (int y = 60; y < 63; ++y) img[size_t(y) * w + x] = Px(15, 15, 15);
  return img;
}

TEST(FlowInkSketch, StrokesFollowTheBarsAndRepeat) {
  const int w = 240, h = 160;
  const auto orig = Bars(w, h);
  FlowInkParams p;
  p.mode = 1;
  p.baseGamma = 1.0f;
  p.sketchOvershoot = 0.6f;
  p.edgeThickness = 1.0f;
  FlowInkAnalysis a;
  ASSERT_TRUE(AnalyzeFlowInk(orig.data(), w, h, p, a));
  std::vector<float> mask, again;
  BuildFlowInkEdgeMask(a, p, mask);
  BuildFlowInkEdgeMask(a, p, again);
  EXPECT_EQ(mask, again);  // hashed overshoots repeat
  float onBar = 0, far = 0;
  for (int y = 40; y < 120; ++y) onBar = std::max({onBar, mask[size_t(y) * w + 40], mask[size_t(y) * w + 41], mask[size_t(y) * w + 42], mask[size_t(y) * w + 39], mask[size_t(y) * w + 43]});
  for (int y = 0; y < h; ++y) far = std::max(far, mask[size_t(y) * w + 10]);
  EXPECT_GT(onBar, 0.5f);
  EXPECT_EQ(far, 0.0f);
  // Thickness 0: single pixels, no brush; the engine inks only darker.
  p.edgeThickness = 0.0f;
  auto img = orig;
  FlowInkEngine(img.data(), w, h, p);
  size_t changed = 0;
  for (size_t i = 0; i < img.size(); ++i) {
    ASSERT_LE(img[i] & 0xFF, orig[i] & 0xFF);
    changed += img[i] != orig[i];
  }
  EXPECT_GT(changed, 50u);
}

TEST(FlowInkSketch, RealPhoto) {
  int w = 0, h = 0;
  auto px = LoadPhoto("photos/astronaut.png", w, h);
  ASSERT_FALSE(px.empty());
  FlowInkParams p;
  p.mode = 1;
  p.baseGamma = 1.0f;
  p.sketchOvershoot = 0.6f;
  p.sketchDensity = 0.375f;
  auto out = px;
  FlowInkEngine(out.data(), w, h, p);
  size_t changed = 0;
  for (size_t i = 0; i < px.size(); ++i) changed += out[i] != px[i];
  EXPECT_GT(changed, px.size() / 200);
  EXPECT_LT(changed, px.size() / 2);
}

}  // namespace
}  // namespace wyl
