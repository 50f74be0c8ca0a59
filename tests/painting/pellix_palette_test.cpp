// The colour randomizer's palette: similar colours, the luma search, the
// compass edge mask, recolouring arithmetic, extraction from real photos and
// the ".pellix" file with its refusal of damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "imaging/is_image_ex.h"
#include "painting/pellix_palette.h"
#include "platform/core/archive.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

void Flat(CISImageEx& img, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  ASSERT_EQ(img.Create(w, h, 24), 0u);
  uint8_t* p = img.GetPixels();
  for (int i = 0; i < w * h; ++i) {
    p[i * 3] = r;
    p[i * 3 + 1] = g;
    p[i * 3 + 2] = b;
  }
}

TEST(PellixPalette, SimilarColoursAreAddedOnce) {
  CPellixPalette p;
  p.AddColor(13, 203, 33);
  p.AddColor(10, 200, 30);
  EXPECT_EQ(p.GetColorCount(), 1);
  EXPECT_EQ(p.FindSimilarColor(14, 199, 29), 0);
  CPellixPalette q;
  q.AddColor(10, 200, 30);
  q.AddColor(15, 200, 30);  // red differs by 5
  EXPECT_EQ(q.GetColorCount(), 2);
  EXPECT_EQ(q.GetColor(1).luma, CPellixPalette::Luma(15, 200, 30));
  // The weights sum to 1 only up to rounding: white is 254.
  EXPECT_EQ(CPellixPalette::Luma(255, 255, 255), 254);
  EXPECT_EQ(CPellixPalette::Luma(100, 0, 0), 21);  // trunc(21.26)
}

TEST(PellixPalette, FindByLumaIsTheLastProbe) {
  CPellixPalette p;
  EXPECT_EQ(p.FindByLuma(10), -1);
  // Luma of (v + 1, v, v) is trunc(v + 0.2126) = v.
  for (int v : {10, 50, 90}) p.AddColor(v + 1, v, v);
  ASSERT_EQ(p.GetColor(0).luma, 10);
  ASSERT_EQ(p.GetColor(2).luma, 90);
  EXPECT_EQ(p.FindByLuma(60), 2);
  EXPECT_EQ(p.FindByLuma(0), 0);
  EXPECT_EQ(p.FindByLuma(255), 2);
  EXPECT_EQ(p.FindByLuma(50), 1);
  uint8_t buf[6] = {};
  EXPECT_EQ(p.SetPixelFromPalette(1, buf, 3), 1);
  EXPECT_EQ(buf[3], 51);
  EXPECT_EQ(p.SetPixelFromPalette(3, buf, 0), 0);
  EXPECT_EQ(p.SetPixelFromPalette(-1, buf, 0), 0);
  EXPECT_EQ(buf[0], 0);
}

TEST(PellixPalette, CompassEdge) {
  const int flat[3][3] = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
  EXPECT_EQ(CPellixPalette::CompassEdge(flat), 0);
  // A bright top row: the top response is 3*100 + 2*0 - 0 - 0 = 300, times 2
  // capped at 255; a weak one shows the doubling.
  const int top[3][3] = {{100, 100, 100}, {0, 0, 0}, {0, 0, 0}};
  EXPECT_EQ(CPellixPalette::CompassEdge(top), 255);
  const int weak[3][3] = {{10, 10, 10}, {0, 0, 0}, {0, 0, 0}};
  EXPECT_EQ(CPellixPalette::CompassEdge(weak), 60);
  // Corner: top-left cell alone counts in the top, left and top-left fives.
  const int corner[3][3] = {{20, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  EXPECT_EQ(CPellixPalette::CompassEdge(corner), 40);
  const int dark[3][3] = {{0, 0, 0}, {0, 50, 0}, {0, 0, 0}};
  EXPECT_EQ(CPellixPalette::CompassEdge(dark), 0);  // never negative
}

TEST(PellixPalette, EdgeMaskOfFlatPictureIsZeroAndEdgesShow) {
  CPellixPalette p;
  std::vector<uint8_t> flat(40 * 30 * 3, 140);
  p.MakeEdgeMask(flat.data(), 40, 30);
  for (uint8_t v : flat) ASSERT_EQ(v, 0);
  // Black left half, white right half: the border gets a mask value.
  std::vector<uint8_t> step(40 * 30 * 3);
  for (int y = 0; y < 30; ++y)
    for (int x = 20; x < 40; ++x) std::memset(&step[(y * 40 + x) * 3], 255, 3);
  p.MakeEdgeMask(step.data(), 40, 30);
  int maxv = 0;
  for (int x = 0; x < 40; ++x) maxv = std::max<int>(maxv, step[(15 * 40 + x) * 3]);
  EXPECT_EQ(maxv, int(255 * 0.5));  // capped at 255, then the strength
  EXPECT_EQ(step[(15 * 40 + 2) * 3], 0);
  EXPECT_EQ(step[(15 * 40 + 19) * 3], step[(15 * 40 + 19) * 3 + 2]);
}

TEST(PellixPalette, RecolorArithmetic) {
  CPellixPalette empty;
  CISImageEx t, r;
  Flat(t, 12, 10, 10, 20, 30);
  Flat(r, 12, 10, 200, 200, 200);
  empty.Recolor(t, &r, 128, 128);
  EXPECT_EQ(t.GetPixels()[0], 10);
  EXPECT_EQ(r.GetPixels()[0], 200);

  // One palette colour of 100: flat pictures have no edges, so the darkened
  // palette value is 100 itself.
  CPellixPalette p;
  p.AddColor(100, 100, 100);
  Flat(t, 12, 10, 10, 20, 30);
  p.Recolor(t, &r, 128, 0);
  EXPECT_EQ(t.GetPixels()[0], (200 * 127 + 100 * 128) >> 8);  // 149
  EXPECT_EQ(r.GetPixels()[0], 200);  // reference strength 0: untouched

  Flat(t, 12, 10, 10, 20, 30);
  p.Recolor(t, &r, 255, 255);
  EXPECT_EQ(t.GetPixels()[0], 100);
  EXPECT_EQ(r.GetPixels()[0], (200 * 0 + 100 * 255) >> 8);  // 99

  // A reference of another size: the target takes the mask's size.
  CISImageEx big;
  Flat(big, 24, 20, 50, 50, 50);
  Flat(t, 12, 10, 10, 20, 30);
  p.Recolor(t, &big, 255, 0);
  EXPECT_EQ(t.m_nWidth, 24u);
  EXPECT_EQ(t.m_nHeight, 20u);

  // No reference and a strength below 255: the repainted target mixes with
  // itself and no pixel is read from elsewhere.
  Flat(t, 12, 10, 10, 20, 30);
  p.Recolor(t, nullptr, 100, 50);
  EXPECT_EQ(t.GetPixels()[5], (100 * 155 + 100 * 100) >> 8);
}

TEST(PellixPalette, ExtractFromFlatAndRealPictures) {
  CPellixPalette p;
  p.m_dEdgeBoost = 2.0;
  CISImageEx flat;
  Flat(flat, 30, 20, 90, 140, 200);
  p.ExtractFromImage(flat, 20);
  ASSERT_EQ(p.GetColorCount(), 1);
  EXPECT_EQ(p.GetColor(0).r, 90);
  EXPECT_EQ(p.m_dEdgeBoost, 2.0);  // settings kept

  for (const char* name : {"photos/coffee.png", "photos/rocket.jpg"}) {
    CISImageEx img;
    ASSERT_EQ(img.LoadFile(test::TestDataFile(name)), 0u) << name;
    p.ExtractFromImage(img, 20);
    ASSERT_GT(p.GetColorCount(), 5) << name;
    for (int i = 1; i < p.GetColorCount(); ++i) {
      ASSERT_LE(p.GetColor(i - 1).luma, p.GetColor(i).luma);
      const PellixColor& c = p.GetColor(i);
      ASSERT_EQ(c.luma, CPellixPalette::Luma(c.r, c.g, c.b));
    }
    // Recolour the photo in its own palette, half size reference.
    CISImageEx target, ref;
    ASSERT_EQ(target.Copy(img), 0u);
    ASSERT_EQ(ref.Copy(img), 0u);
    ASSERT_EQ(target.Resize(int(img.m_nWidth) / 2, int(img.m_nHeight) / 2, 17), 0u);
    p.Recolor(target, &ref, 200, 100);
    EXPECT_EQ(target.m_nWidth, img.m_nWidth);
    size_t changed = 0;
    for (size_t i = 0; i < size_t(img.m_nWidth) * img.m_nHeight * 3; ++i)
      changed += ref.GetPixels()[i] != img.GetPixels()[i];
    EXPECT_GT(changed, size_t(img.m_nWidth) * img.m_nHeight);
  }
}

TEST(PellixPalette, FileRoundTripAndLayout) {
  const auto dir = test::ScratchDir("pellix");
  CPellixPalette p;
  p.m_nReserved = 77;
  p.m_nEdgeThreshold = 12;
  p.m_dSegSigma = 0.75;
  p.AddColor(200, 10, 10);
  p.AddColor(10, 10, 200);
  ASSERT_TRUE(p.SaveFile(dir / "two.pellix"));
  EXPECT_EQ(std::filesystem::file_size(dir / "two.pellix"), 64u + 8);

  CPellixPalette q;
  q.AddColor(1, 2, 3);
  ASSERT_TRUE(q.LoadFile(dir / "two.pellix"));
  ASSERT_EQ(q.GetColorCount(), 2);
  EXPECT_EQ(q.GetColor(0).r, 200);  // stored order, not re-sorted
  EXPECT_EQ(q.m_nReserved, 77);
  EXPECT_EQ(q.m_nEdgeThreshold, 12);
  EXPECT_EQ(q.m_dSegSigma, 0.75);
  ASSERT_TRUE(q.SaveFile(dir / "again.pellix"));
  auto bytes = [](const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(bytes(dir / "two.pellix"), bytes(dir / "again.pellix"));

  // An empty palette file is 64 bytes and empties the list.
  CPellixPalette e;
  e.m_dEdgeBoost = 3.5;
  ASSERT_TRUE(e.SaveFile(dir / "empty.pellix"));
  EXPECT_EQ(std::filesystem::file_size(dir / "empty.pellix"), 64u);
  ASSERT_TRUE(q.LoadFile(dir / "empty.pellix"));
  EXPECT_EQ(q.GetColorCount(), 0);
  EXPECT_EQ(q.m_dEdgeBoost, 3.5);
}

TEST(PellixPalette, DamagedFilesAreRefusedAndChangeNothing) {
  const auto dir = test::ScratchDir("pellix_bad");
  CPellixPalette p;
  for (int i = 0; i < 4; ++i) p.AddColor(i * 60, 100, 200 - i * 40);
  Archive ar = Archive::ForStoring();
  p.Serialize(ar);
  const std::vector<uint8_t> good = ar.TakeBuffer();
  ASSERT_EQ(good.size(), 64u + 16);

  std::vector<std::vector<uint8_t>> bad;
  bad.emplace_back(good.begin(), good.begin() + 6);    // inside the count
  bad.emplace_back(good.begin(), good.begin() + 20);   // inside the colours
  bad.emplace_back(good.begin(), good.end() - 1);      // inside the end marker
  bad.emplace_back();                                  // empty file
  for (int32_t n : {-1, 5, 0x40000000, 0x7FFFFFFF}) {  // counts the file cannot hold
    std::vector<uint8_t> b = good;
    std::memcpy(b.data() + 4, &n, 4);
    bad.push_back(b);
  }
  for (size_t k = 0; k < bad.size(); ++k) {
    const auto f = dir / ("bad" + std::to_string(k) + ".pellix");
    std::ofstream(f, std::ios::binary).write(reinterpret_cast<const char*>(bad[k].data()),
                                             std::streamsize(bad[k].size()));
    CPellixPalette q;
    q.AddColor(9, 9, 9);
    q.m_dEdgeBoost = 4.0;
    EXPECT_FALSE(q.LoadFile(f)) << k;
    ASSERT_EQ(q.GetColorCount(), 1) << k;
    EXPECT_EQ(q.GetColor(0).r, 9);
    EXPECT_EQ(q.m_dEdgeBoost, 4.0);
  }
  CPellixPalette q;
  q.AddColor(9, 9, 9);
  EXPECT_FALSE(q.LoadFile(dir / "missing.pellix"));
  EXPECT_EQ(q.GetColorCount(), 1);
  EXPECT_FALSE(q.SaveFile(dir / "no_such_folder" / "x.pellix"));
}

}  // namespace
}  // namespace wyl
