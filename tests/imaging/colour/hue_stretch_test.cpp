// CHueStretch: the remap's worked hues, the seam blend, greys, the 28-byte
// record and the flat-hue effect.

#include "imaging/hue_stretch.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/archive.h"

namespace wyl {
namespace {

std::vector<uint8_t> Pixel(double hue) {
  int r, g, b;
  CHueStretch::HSVToRGB(hue, 1, 1, r, g, b);
  return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

TEST(HueStretch, FactorOneAndGreysAreUnchanged) {
  CHueStretch hs;
  std::vector<uint8_t> px = {200, 30, 90, 128, 128, 128};
  auto before = px;
  hs.Apply(px.data(), 2, 1);
  EXPECT_EQ(px, before);
  hs.m_dFactor = 2;
  hs.Apply(px.data(), 2, 1);
  EXPECT_EQ(px[3], 128);
  EXPECT_EQ(px[5], 128);
  hs.Reset();
  EXPECT_EQ(hs.m_bEnabled, 0);
  hs.m_dFactor = 2;
  auto p2 = before;
  hs.Apply(p2.data(), 2, 1);
  EXPECT_EQ(p2, before);  // disabled
}

TEST(HueStretch, WorkedHuesAndSeamBlend) {
  CHueStretch hs;
  hs.m_dFactor = 2;
  std::vector<uint8_t> px = Pixel(60);
  hs.Apply(px.data(), 1, 1);
  EXPECT_EQ(px, Pixel(75));
  px = Pixel(0);
  hs.Apply(px.data(), 1, 1);
  double h, s, v;
  CHueStretch::RGBToHSV(px[0], px[1], px[2], h, s, v);
  EXPECT_NEAR(h, 315, 0.5);
  // Hue 330 lies 24 degrees past 306: blended by 24 / 54 toward hue 315.
  px = Pixel(330);
  double h0, s0, v0;
  CHueStretch::RGBToHSV(px[0], px[1], px[2], h0, s0, v0);
  hs.Apply(px.data(), 1, 1);
  const double h330 = CHueStretch::Wrap((h0 - 45) * 2 + 45, true);
  int r1, g1, b1, r0, g0, b0;
  CHueStretch::HSVToRGB(h330, 1, 1, r1, g1, b1);
  CHueStretch::HSVToRGB(315, 1, 1, r0, g0, b0);
  const double f = (h0 - 306) / 54.0;
  EXPECT_EQ(px[0], static_cast<int>(r1 * (1 - f) + r0 * f));
  EXPECT_EQ(px[2], static_cast<int>(b1 * (1 - f) + b0 * f));
}

TEST(HueStretch, RecordIs28BytesAndReadsBack) {
  CHueStretch hs;
  hs.m_bEnabled = 1;
  hs.m_nCentre = 90;
  hs.m_dFactor = 1.5;
  hs.m_dWidth = 0.2;
  Archive out = Archive::ForStoring();
  hs.Serialize(out);
  std::vector<uint8_t> bytes(out.GetBytes().begin(), out.GetBytes().end());
  ASSERT_EQ(bytes.size(), 28u);
  EXPECT_EQ(bytes[4], 90);
  bytes[24] = 0x55;  // reserved: ignored on reading
  Archive in = Archive::ForLoading(bytes);
  CHueStretch back;
  back.Reset();
  back.Serialize(in);
  EXPECT_EQ(back.m_bEnabled, 1);
  EXPECT_EQ(back.m_nCentre, 90);
  EXPECT_EQ(back.m_dFactor, 1.5);
  EXPECT_EQ(back.m_dWidth, 0.2);
}

TEST(HueStretch, DamagedRecordsAreRefusedAndChangeNothing) {
  CHueStretch hs;
  std::vector<uint8_t> shortRec(20, 0);
  Archive a = Archive::ForLoading(shortRec);
  EXPECT_THROW(hs.Serialize(a), ArchiveError);
  Archive out = Archive::ForStoring();
  CHueStretch bad;
  bad.m_dFactor = std::numeric_limits<double>::quiet_NaN();
  bad.Serialize(out);
  Archive in = Archive::ForLoading(out.GetBytes());
  EXPECT_THROW(hs.Serialize(in), ArchiveError);
  EXPECT_EQ(hs.m_dFactor, 1.0);
  EXPECT_EQ(hs.m_nCentre, 45);
}

TEST(HueStretch, HueBand) {
  CHueStretch hs;
  std::vector<uint8_t> band(360 * 10 * 3);
  hs.DrawHueWheel(band.data(), 360, 10);
  auto at = [&](int x, int y) {
    const uint8_t* p = &band[(y * 360 + x) * 3];
    return std::vector<uint8_t>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(45, 0), (std::vector<uint8_t>{255, 255, 255}));
  EXPECT_EQ(at(45, 9), (std::vector<uint8_t>{255, 255, 255}));
  EXPECT_EQ(at(100, 4), (std::vector<uint8_t>{32, 32, 32}));
  EXPECT_EQ(at(120, 0), Pixel(120));
  EXPECT_EQ(at(120, 7), Pixel(120));  // factor 1: the same hue below
}

TEST(HueStretch, PosterizeKeepsBlackAndWhite) {
  std::vector<uint8_t> black(40 * 30 * 3, 0), white(40 * 30 * 3, 255);
  CHueStretch::PosterizeByHue(black.data(), 40, 30);
  CHueStretch::PosterizeByHue(white.data(), 40, 30);
  for (uint8_t v : black) ASSERT_EQ(v, 0);
  for (uint8_t v : white) ASSERT_EQ(v, 255);
  std::vector<uint8_t> mid(40 * 30 * 3);
  for (size_t i = 0; i < mid.size(); i += 3) {
    mid[i] = 40;
    mid[i + 1] = 140;
    mid[i + 2] = 90;
  }
  CHueStretch::PosterizeByHue(mid.data(), 40, 30);
  double h, s, v;
  CHueStretch::RGBToHSV(mid[0], mid[1], mid[2], h, s, v);
  EXPECT_EQ(s, 1.0);  // a pure hue
}

}  // namespace
}  // namespace wyl
