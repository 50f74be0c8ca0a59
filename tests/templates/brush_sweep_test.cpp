// The sweep preview geometry and the brush tile guesses of the brush
// template preview.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "templates/brush_align.h"
#include "templates/brush_sweep.h"

namespace wyl {
namespace {

constexpr float kPi = 3.14159265f;

// A line of ink through the tile centre at `deg` counter-clockwise (y up).
std::vector<uint8_t> LineTile(int size, float deg, int halfLen, float halfWidth) {
  std::vector<uint8_t> t(size_t(size) * size_t(size), 0);
  const float a = deg * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = float(x) - float(size) / 2, dy = float(y) - float(size) / 2;
      const float along = dx * c - dy * s, across = -(dx * s + dy * c);
      if (std::fabs(along) <= float(halfLen) && std::fabs(across) <= halfWidth) t[size_t(y) * size_t(size) + size_t(x)] = 250;
    }
  }
  return t;
}

std::vector<uint8_t> ToRgb(const std::vector<uint8_t>& g) {
  std::vector<uint8_t> out(g.size() * 3);
  for (size_t i = 0; i < g.size(); ++i) out[i * 3] = out[i * 3 + 1] = out[i * 3 + 2] = g[i];
  return out;
}

TEST(BrushSweep, NoInkIsNotStrokeLikeAndDrawsNothing) {
  std::vector<uint8_t> tile(32 * 32, 8);
  CBrushAxisProfile p;
  EXPECT_EQ(AnalyzeBrushAxis(tile.data(), 32, 32, 0, 8, p), 0);
  EXPECT_EQ(p.m_nFirstInked, -1);
  EXPECT_EQ(p.m_nProfileHalf, int(std::sqrt(2.0f * 32 * 32) / 2) + 2);
  EXPECT_EQ(p.m_nProfileCount, 2 * p.m_nProfileHalf + 1);
  std::vector<uint8_t> pic(64 * 40 * 3, 7);
  SweepPreviewStats st;
  st.linksDrawn = 9;
  EXPECT_EQ(DrawSweepPreview(tile.data(), 32, 32, 0, {}, pic.data(), 64, 40, 0xCEDCE2, 0x101010, &st), 1);
  EXPECT_EQ(st.linksDrawn, 0);
  EXPECT_EQ(pic[0], 0x10);  // background filled
}

TEST(BrushSweep, ShortDabIsStampedWithItsSpan) {
  std::vector<uint8_t> tile(32 * 32, 0);
  for (int y = 14; y < 18; ++y)
    for (int x = 14; x < 18; ++x) tile[size_t(y) * 32 + size_t(x)] = 255;
  CBrushAxisProfile p;
  EXPECT_EQ(AnalyzeBrushAxis(tile.data(), 32, 32, 0, 8, p), 0);
  EXPECT_GE(p.m_nFirstInked, 0);
  // Positions truncate toward zero: the columns -2..1 fall on -1, 0, 0, 1.
  EXPECT_FLOAT_EQ(p.m_fNaturalLength, 3);
  // A min span below 0 counts as 0: then the dab is stroke-like.
  EXPECT_EQ(AnalyzeBrushAxis(tile.data(), 32, 32, 0, -5, p), 1);
  std::vector<uint8_t> pic(64 * 40 * 3);
  SweepPreviewStats st;
  EXPECT_EQ(DrawSweepPreview(tile.data(), 32, 32, 0, {}, pic.data(), 64, 40, 0xCEDCE2, 0x101010, &st), 2);
  EXPECT_EQ(st.inkedSpan, 2);
  EXPECT_FLOAT_EQ(st.naturalLength, 3);
  SweepPreviewSettings set;
  EXPECT_EQ(SweepPreviewDescription(2, st, set, true),
            "NOT stroke-like at this angle - the engine will STAMP this brush, not sweep it.\r\n"
            "Inked span along the axis 2 px, needs 8 (Min Sweep Span).");
}

TEST(BrushSweep, StrokeProfileAndChainOfLinks) {
  const auto tile = LineTile(40, 0, 14, 2.5f);
  CBrushAxisProfile p;
  ASSERT_EQ(AnalyzeBrushAxis(tile.data(), 40, 40, 0, 8, p), 1);
  EXPECT_NEAR(p.m_fNaturalLength, 29, 1);
  EXPECT_NEAR(p.m_fHalfWidth, 4.5f, 1);
  std::vector<uint8_t> pic(200 * 80 * 3);
  SweepPreviewStats st;
  SweepPreviewSettings set;  // 180, 16, chain 3, gap 12, span 8
  EXPECT_EQ(DrawSweepPreview(tile.data(), 40, 40, 0, set, pic.data(), 200, 80, 0xCEDCE2, 0x101010, &st), 0);
  EXPECT_EQ(st.linksDrawn, 3);
  int inked = 0;
  for (size_t i = 0; i < pic.size(); i += 3) inked += pic[i] > 0x80;
  EXPECT_GT(inked, 300);
  EXPECT_EQ(SweepPreviewDescription(0, st, set, true).substr(0, 36), "Natural length 28 px, half width 4 p");
  EXPECT_NE(SweepPreviewDescription(0, st, set, false).find("3 links, Chain Gap 12% - first 3 of the chain shown."
                                                            "\r\nSweep is OFF for this template - shown for reference only."),
            std::string::npos);
  // A chain below 0 still draws one link; overlapping and joined gaps.
  set.chain = -2;
  set.chainGap = -10;
  EXPECT_EQ(DrawSweepPreview(tile.data(), 40, 40, 0, set, pic.data(), 200, 80, 0xCEDCE2, 0x101010, &st), 0);
  EXPECT_EQ(st.linksDrawn, 1);
  EXPECT_NE(SweepPreviewDescription(0, st, set, true).find("1 link, Chain Gap -10% (overlapping) - Chain is 0, so nothing"),
            std::string::npos);
  set.chain = 1;
  set.chainGap = 0;
  DrawSweepPreview(tile.data(), 40, 40, 0, set, pic.data(), 200, 80, 0xCEDCE2, 0x101010, &st);
  EXPECT_EQ(st.linksDrawn, 2);
  EXPECT_NE(SweepPreviewDescription(0, st, set, true).find("2 links, Chain Gap 0% (joined)"), std::string::npos);
  // A 7-pixel-high picture is left untouched.
  std::vector<uint8_t> tiny(30 * 7 * 3, 5);
  st.linksDrawn = 4;
  EXPECT_EQ(DrawSweepPreview(tile.data(), 40, 40, 0, set, tiny.data(), 30, 7, 0xCEDCE2, 0x101010, &st), 1);
  EXPECT_EQ(st.linksDrawn, 0);
  for (uint8_t b : tiny) ASSERT_EQ(b, 5);
}

TEST(BrushSweep, StretchBeyondTheLargestCutsThePath) {
  const auto tile = LineTile(40, 0, 14, 2.5f);
  CBrushAxisProfile p;
  ASSERT_EQ(AnalyzeBrushAxis(tile.data(), 40, 40, 0, 8, p), 1);
  // A straight path of 200 pixels at scale 1: stretch ~6.9, cut at 2.
  std::vector<SweepPoint> pts;
  for (int i = 0; i <= 100; ++i) pts.push_back({10.0f + 2.0f * float(i), 20});
  std::vector<uint8_t> mask(240 * 40, 0);
  p.SweepAlongPath(tile.data(), 40, 40, pts.data(), int(pts.size()), 2.0f, 1.0f, 0.16f, 2.0f, 0, mask.data(), 240, 40);
  int lastX = -1;
  for (int x = 0; x < 240; ++x)
    if (mask[20 * 240 + size_t(x)] > 100) lastX = x;
  EXPECT_GT(lastX, 10 + 50);
  EXPECT_LT(lastX, 10 + 2 * 29 + 4);
  // The curve: 2049 points, gentle S from the origin.
  float step = 0;
  const auto curve = BuildPreviewCurve(3.0f, &step);
  ASSERT_EQ(curve.size(), size_t(kPreviewCurvePoints));
  EXPECT_FLOAT_EQ(step, 3.0f / 2048);
  EXPECT_FLOAT_EQ(curve[0].x, 0);
  EXPECT_GT(curve[1024].y, 0.2f);
  const SweepPoint end = PointAtDistance(curve, step, 100.0f);
  EXPECT_FLOAT_EQ(end.x, curve.back().x);
  const SweepPoint start = PointAtDistance(curve, step, -1.0f);
  EXPECT_FLOAT_EQ(start.x, 0);
}

TEST(BrushAlign, TilesCentroidAndGuessedAngles) {
  // A sheet 100 wide and 95 high: tiles of 10, the last row repeats.
  std::vector<uint8_t> sheet(100 * 95 * 3, 0);
  sheet[(94 * 100 + 5) * 3] = 77;
  const auto t = CopySheetTile(sheet.data(), 100, 95, 10, 90);
  ASSERT_EQ(t.size(), 300u);
  EXPECT_EQ(t[(4 * 10 + 5) * 3], 77);
  EXPECT_EQ(t[(9 * 10 + 5) * 3], 77);
  EXPECT_EQ(t[(3 * 10 + 5) * 3], 0);

  const auto line = ToRgb(LineTile(64, 30, 24, 1.5f));
  BrushAngleGuess g = GuessTileAngle(line, 64, 0, true);
  ASSERT_TRUE(g.found);
  EXPECT_NEAR(g.angle * 180 / kPi, 30, 1.5);
  g = GuessTileAngle(line, 64, kPi, true);  // keeps the stored direction
  EXPECT_NEAR(g.angle * 180 / kPi, 210, 1.5);
  // Blank tile: empty; a round dab: round (no angle, not empty).
  g = GuessTileAngle(std::vector<uint8_t>(64 * 64 * 3, 0), 64, 0, true);
  EXPECT_FALSE(g.found);
  EXPECT_TRUE(g.empty);
  std::vector<uint8_t> dab(64 * 64, 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if ((x - 32) * (x - 32) + (y - 32) * (y - 32) < 100) dab[size_t(y) * 64 + size_t(x)] = 200;
  g = GuessTileAngle(ToRgb(dab), 64, 0, true);
  EXPECT_FALSE(g.found);
  EXPECT_FALSE(g.empty);
  EXPECT_NEAR(g.cx, 32, 0.5);
  float cx = 0, cy = 0;
  TileInkCentroid(ToRgb(dab), 64, cx, cy);
  EXPECT_NEAR(cy, 32, 0.5);
  EXPECT_EQ(BrushAnglesFileName("Oil Wide.zef"), "Oil Wide.br7");
  EXPECT_EQ(BrushAnglesFileName("ab"), "br7");
  EXPECT_EQ(SweepPreviewDescription(1, {}, {}, true), "No ink in this tile.");
}

}  // namespace
}  // namespace wyl
