// The stroke renderers: worked numbers of the working-canvas stamp and the
// paint-layer stamps, thickness and byte maps, the image and colour brushes,
// footprint sampling, and parallel against serial paint layers.
#include <gtest/gtest.h>

#include <random>

#include "document/wyl_doc.h"
#include "tests/document/doc_test_access.h"
#include "tests/document/stroke_fixture.h"

namespace wyl {
namespace {

constexpr uint32_t kWhiteOpaque = 0xFFFFFFFFu;

using test::MakeDoc;

void MakeTip(CWYLDoc& doc, int slot, int w, int h, uint32_t value) {
  ASSERT_TRUE(doc.Canvas().AllocImageSlot(slot, w, h));
  test::FillSlot(doc, slot, value);
}

TEST(DocStrokes, OpaqueWhiteOverBlackGives254AndSkipsLastTipRowAndColumn) {
  auto doc = MakeDoc(20, 20);
  MakeTip(*doc, 2, 6, 4, kWhiteOpaque);
  std::vector<int32_t> err(400, -1);
  StampParams p;
  doc->Canvas().StampBrush({2, 10, 10, 3, 2, 1.0f, 0.0f}, err.data(), p);
  const uint32_t* c = doc->Canvas().GetImageSlot(0)->pixels();
  // Footprint x 7..11, y 8..10: the tip's last row and column are not stamped.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool in = x >= 7 && x <= 11 && y >= 8 && y <= 10;
      ASSERT_EQ(c[y * 20 + x], in ? 0x00FEFEFEu : 0u) << x << "," << y;
      ASSERT_EQ(err[y * 20 + x], in ? 3 * 254 : -1);
    }
}

TEST(DocStrokes, TypeTwoOpacityFadeAndMix) {
  struct Case {
    int type, opacity, fade, mix;
    uint32_t colour;
    uint32_t want;  // centre pixel on black
  };
  // a = 255; type 2 -> 127; opacity 128 -> (128 * 127) >> 8 = 63.
  const Case cases[] = {
      {2, 255, 0, 0, 0, (127 * 255 >> 8) * 0x010101u},
      {2, 128, 0, 0, 0, (63 * 255 >> 8) * 0x010101u},
      {0, 255, 0, 255, 0x00102030, 0},  // mixed to 255/256 of the colour, then composited
  };
  for (const Case& cs : cases) {
    auto doc = MakeDoc(20, 20);
    MakeTip(*doc, 2, 6, 6, kWhiteOpaque);
    StampParams p;
    p.strokeType = cs.type;
    p.opacity = cs.opacity;
    p.fade = cs.fade;
    p.mixAmount = cs.mix;
    p.colour = cs.colour;
    doc->Canvas().StampBrush({2, 10, 10, 3, 3, 1.0f, 0.0f}, nullptr, p);
    const uint32_t v = doc->Canvas().GetImageSlot(0)->pixels()[10 * 20 + 10];
    if (cs.mix == 255) {
      const int b = (255 * 0 + 0x30 * 255) >> 8, g = (0x20 * 255) >> 8, r = (0x10 * 255) >> 8;
      const uint32_t want = ((b * 255) >> 8) | (((g * 255) >> 8) << 8) | (((r * 255) >> 8) << 16);
      EXPECT_EQ(v, want);
    } else {
      EXPECT_EQ(v, cs.want) << cs.type << " " << cs.opacity;
    }
  }
  // Fade 255: the tip's first row is transparent.
  auto doc = MakeDoc(20, 20);
  MakeTip(*doc, 2, 6, 10, kWhiteOpaque);
  StampParams p;
  p.fade = 255;
  doc->Canvas().StampBrush({2, 10, 10, 3, 3, 1.0f, 0.0f}, nullptr, p);
  const uint32_t* c = doc->Canvas().GetImageSlot(0)->pixels();
  EXPECT_EQ(c[7 * 20 + 10], 0u);            // tip row 0
  EXPECT_EQ(c[10 * 20 + 10], 0x007E7E7Eu);  // row 3: alpha 127
  EXPECT_EQ(c[13 * 20 + 10], 0x00FEFEFEu);  // row 6 = 2 x pivot: full
}

TEST(DocStrokes, JitterZeroChangesNothingAndHueShift) {
  auto a = MakeDoc(20, 20), b = MakeDoc(20, 20);
  for (auto* d : {a.get(), b.get()}) MakeTip(*d, 2, 6, 6, 0xFF3060C0u);
  StampParams p;
  a->Canvas().StampBrush({2, 10, 10, 3, 3, 1, 0}, nullptr, p);
  p.jitterHsl = 1;
  b->Canvas().StampBrush({2, 10, 10, 3, 3, 1, 0}, nullptr, p);
  EXPECT_EQ(0, memcmp(a->Canvas().GetImageSlot(0)->pixels(), b->Canvas().GetImageSlot(0)->pixels(), 1600));
  p.jitterBlue = 20;
  p.jitterRed = -30;
  p.jitterGreen = 10;
  b->Canvas().StampBrush({2, 10, 10, 3, 3, 1, 0}, nullptr, p);
  // The hue moved by -30: the canvas pixel differs from the plain stamp.
  EXPECT_NE(a->Canvas().GetImageSlot(0)->pixels()[210], b->Canvas().GetImageSlot(0)->pixels()[210]);
}

TEST(DocStrokes, CoverageOnlyWhileTracking) {
  auto doc = MakeDoc(20, 20);
  MakeTip(*doc, 2, 6, 6, kWhiteOpaque);
  StampParams p;
  doc->Canvas().StampBrush({2, 10, 10, 3, 3, 1, 0}, nullptr, p);
  EXPECT_EQ(doc->Canvas().CoverageMap()[210], 0);
  doc->Canvas().SetCoverageTracking(1);
  for (int i = 0; i < 3; ++i) doc->Canvas().StampBrush({2, 10, 10, 3, 3, 1, 0}, nullptr, p);
  EXPECT_EQ(doc->Canvas().CoverageMap()[210], 255);
}

TEST(DocStrokes, ThicknessTransparencyAndHeight) {
  auto doc = MakeDoc(16, 16);
  MakeTip(*doc, 2, 8, 8, kWhiteOpaque);
  MakeTip(*doc, 3, 8, 8, 0x14FFFFFFu);  // alpha 20: thickness stays
  doc->Canvas().SetMultiThreading(0);
  DocTestAccess::ThicknessIncrement(*doc) = 10;
  const size_t n = 32 * 32;
  doc->Canvas().TransparencyMap().assign(n, 0);
  doc->Canvas().HeightMap().assign(n, 0);
  doc->Canvas().SetHeightGain(0);
  StampParams p;
  const size_t c = 16 * 32 + 16;
  doc->Canvas().StampBrushPaintLayer({3, 16, 16, 4, 4, 1, 0}, p);
  EXPECT_EQ(doc->Canvas().GetImageSlot(1110)->pixels()[c] >> 24, 0u);
  for (int i = 0; i < 3; ++i) doc->Canvas().StampBrushPaintLayer({2, 16, 16, 4, 4, 1, 0}, p);
  EXPECT_EQ(doc->Canvas().GetImageSlot(1110)->pixels()[c] >> 24, 30u);
  EXPECT_EQ(doc->Canvas().HeightMap()[c], 0);  // gain 0: no change
  // Transparency of a pixel hit twice with alpha 128: 128, then 192.
  doc->Canvas().TransparencyMap().assign(n, 0);
  MakeTip(*doc, 4, 8, 8, 0x80FFFFFFu);
  doc->Canvas().StampBrushPaintLayer({4, 16, 16, 4, 4, 1, 0}, p);
  EXPECT_EQ(doc->Canvas().TransparencyMap()[c], 128);
  doc->Canvas().StampBrushPaintLayer({4, 16, 16, 4, 4, 1, 0}, p);
  EXPECT_EQ(doc->Canvas().TransparencyMap()[c], 192);
  // Level mode at the ceiling: no change.
  doc->Canvas().SetHeightLevelMode(1);
  doc->Canvas().SetHeightCeiling(50);
  doc->Canvas().HeightMap().assign(n, 50);
  doc->Canvas().StampBrushPaintLayer({2, 16, 16, 4, 4, 1, 0}, p);
  EXPECT_EQ(doc->Canvas().HeightMap()[c], 50);
  // Thickness never passes 255.
  for (int i = 0; i < 40; ++i) doc->Canvas().StampBrushPaintLayer({2, 16, 16, 4, 4, 1, 0}, p);
  EXPECT_EQ(doc->Canvas().GetImageSlot(1110)->pixels()[c] >> 24, 255u);
}

// Lay mode: a stroke lays its own surface at its level, lower where its cover
// is thin (a groove), whatever lay beneath it, higher or lower; no cover
// leaves the height alone.
TEST(DocStrokes, LayModeReplacesTheHeightWithTheStrokesSurface) {
  struct Case {
    uint32_t tip;
    int before, ceiling, expected;
  };
  // Gain 60, rate 150: at no cover the surface lies 90 below the level.
  const Case cases[] = {
      {0xFFFFFFFFu, 128, 180, 180},  // full cover over lower paint
      {0xFFFFFFFFu, 220, 150, 150},  // full cover over higher paint
      {0x80FFFFFFu, 128, 180, 136},  // half cover: 127 * 90 / 255 = 44 below the level
      {0x00FFFFFFu, 77, 200, 77},    // no cover
      {0x30FFFFFFu, 100, 200, 110},  // thin cover (48): a soft edge, 96 / 255 of the way to 127
  };
  for (const Case& k : cases) {
    auto doc = MakeDoc(16, 16);
    MakeTip(*doc, 2, 8, 8, k.tip);
    CStrokeCanvas& canvas = doc->Canvas();
    canvas.SetMultiThreading(0);
    canvas.HeightMap().assign(32 * 32, static_cast<uint8_t>(k.before));
    canvas.SetHeightLevelMode(2);
    canvas.SetHeightGain(60);
    canvas.SetHeightRate(150);
    canvas.SetHeightCeiling(k.ceiling);
    canvas.StampBrushPaintLayer({2, 16, 16, 4, 4, 1, 0}, StampParams{});
    EXPECT_EQ(canvas.HeightMap()[16 * 32 + 16], k.expected) << std::hex << k.tip;
  }
}

TEST(DocStrokes, TintedWithoutMixIgnoresJitter) {
  auto a = MakeDoc(16, 16), b = MakeDoc(16, 16);
  for (auto* d : {a.get(), b.get()}) {
    MakeTip(*d, 2, 8, 8, 0xFF406080u);
    d->Canvas().SetMultiThreading(0);
  }
  StampParams p;
  a->Canvas().StampBrushTinted({2, 16, 16, 4, 4, 1, 0}, p);
  p.jitterBlue = 40;
  p.jitterRed = -40;
  b->Canvas().StampBrushTinted({2, 16, 16, 4, 4, 1, 0}, p);
  EXPECT_EQ(0, memcmp(a->Canvas().GetImageSlot(1110)->pixels(), b->Canvas().GetImageSlot(1110)->pixels(), 32 * 32 * 4));
}

// Random stamps of every kind: the row-parallel forms write the same bytes
// as the serial forms.
TEST(DocStrokes, ParallelMatchesSerial) {
  auto serial = MakeDoc(200, 150), par = MakeDoc(200, 150);
  for (auto* d : {serial.get(), par.get()}) {
    test::MakeBrushSheet(*d);
    ASSERT_TRUE(d->Canvas().AllocImageSlot(120, 90, 70));
    std::mt19937 g(5);
    for (int i = 0; i < 90 * 70; ++i) d->Canvas().GetImageSlot(120)->pixels()[i] = g();
    d->Canvas().TransparencyMap().assign(400 * 300, 0);
    d->Canvas().HeightMap().assign(400 * 300, 0);
  }
  serial->Canvas().SetMultiThreading(0);
  par->Canvas().SetMultiThreading(1);
  std::vector<uint8_t> mask(400 * 300);
  std::mt19937 g(9);
  for (auto& m : mask) m = static_cast<uint8_t>(g());
  for (int i = 0; i < 300; ++i) {
    StampParams p;
    const int slot = i % 7 == 0 ? 120 : 2 + static_cast<int>(g() % 100);
    p.strokeType = static_cast<int>(g() % 4);
    p.colour = g() & 0xFFFFFF;
    p.mixAmount = static_cast<int>(g() % 256);
    p.mixMode = static_cast<int>(g() % 2);
    p.fade = i % 3 ? 0 : static_cast<int>(g() % 256);
    p.opacity = 128 + static_cast<int>(g() % 128);
    p.maskMultiplier = i % 5 ? nullptr : mask.data();
    p.jitterBlue = static_cast<int>(g() % 21) - 10;
    p.jitterHsl = i % 2;
    const int x = static_cast<int>(g() % 400), y = static_cast<int>(g() % 300);
    const float scale = 0.5f + (g() % 1000) / 250.0f, angle = (g() % 6283) / 1000.0f;
    const auto* tip = serial->Canvas().GetImageSlot(slot);
    for (auto* d : {serial.get(), par.get()}) {
      if (i % 2)
        d->Canvas().StampBrushTinted({slot, x, y, tip->width / 2, tip->height / 2, scale, angle}, p);
      else
        d->Canvas().StampBrushPaintLayer({slot, x, y, tip->width / 2, tip->height / 2, scale, angle}, p);
    }
  }
  EXPECT_EQ(0, memcmp(serial->Canvas().GetImageSlot(1110)->pixels(), par->Canvas().GetImageSlot(1110)->pixels(), 400 * 300 * 4));
  EXPECT_EQ(serial->Canvas().TransparencyMap(), par->Canvas().TransparencyMap());
  EXPECT_EQ(serial->Canvas().HeightMap(), par->Canvas().HeightMap());
}

TEST(DocStrokes, ImageAndColourBrushes) {
  auto doc = MakeDoc(20, 20);
  MakeTip(*doc, 2, 8, 8, kWhiteOpaque);
  MakeTip(*doc, 3, 8, 8, 0xFF000000u);  // black tip: q = 0
  CISImageEx img;
  ASSERT_EQ(img.Create(20, 20, 24), 0u);
  memset(img.GetPixels(), 200, 20 * 20 * 3);
  std::vector<int32_t> err(400, 0);
  doc->Canvas().StampImageThroughBrush({2, 10, 10, 4, 4, 1, 0}, err.data(), img, 255);
  // t = 255 / 4 = 63, q = ((255 * 63) >> 8) * 3 / 3 = 62: a quarter of the way.
  EXPECT_EQ(doc->Canvas().GetImageSlot(0)->pixels()[210] & 0xFF, static_cast<uint32_t>((62 * 200) >> 8));
  doc->Canvas().StampGreyThroughBrush({3, 10, 10, 4, 4, 1, 0}, err.data(), 0, 255, 255);
  EXPECT_EQ(doc->Canvas().GetImageSlot(0)->pixels()[210] & 0xFF, static_cast<uint32_t>((62 * 200) >> 8));
  // Erase with white; the thickness byte becomes 0.
  test::FillSlot(*doc, 1110, 0x7F000000u);
  doc->Canvas().StampColourThroughBrushPaintLayer({2, 20, 20, 4, 4, 1, 0}, 0, 0xFFFFFFFFu, 255);
  EXPECT_EQ(doc->Canvas().GetImageSlot(1110)->pixels()[20 * 40 + 20], 0x00FDFDFDu);  // q = 254
  EXPECT_EQ(doc->Canvas().GetImageSlot(1110)->pixels()[0], 0x7F000000u);
  // A size mismatch makes the image brush do nothing.
  CISImageEx small;
  ASSERT_EQ(small.Create(5, 5, 24), 0u);
  const uint32_t before = doc->Canvas().GetImageSlot(0)->pixels()[210];
  doc->Canvas().StampImageThroughBrush({2, 10, 10, 4, 4, 1, 0}, err.data(), small, 255);
  EXPECT_EQ(doc->Canvas().GetImageSlot(0)->pixels()[210], before);
}

TEST(DocStrokes, FootprintMarkerAndMeanColour) {
  auto doc = MakeDoc(20, 20);
  MakeTip(*doc, 2, 8, 8, 0x08FFFFFFu);  // alpha 8: never marked
  MakeTip(*doc, 3, 8, 8, 0x09FFFFFFu);
  std::vector<uint8_t> map(400, 0);
  doc->Canvas().MarkBrushFootprint({2, 10, 10, 4, 4, 1, 0}, map.data(), 20, 20, 255);
  EXPECT_EQ(map[210], 0);
  doc->Canvas().MarkBrushFootprint({3, 10, 10, 4, 4, 1, 0}, map.data(), 20, 20, 255);
  EXPECT_EQ(map[210], 255);
  doc->Canvas().MarkBrushFootprint({3, 10, 10, 4, 4, 1, 0}, nullptr, 20, 20, 255);  // no map: nothing
  test::FillSlot(*doc, 1100, 0x00123456);
  EXPECT_EQ(doc->Canvas().SampleFootprintMeanColour({3, 10, 10, 4, 4, 1, 0}, doc->Canvas().GetImageSlot(1100)->pixels()), 0x00123456u);
  MakeTip(*doc, 4, 8, 8, 0x00FFFFFFu);  // fully transparent
  EXPECT_EQ(doc->Canvas().SampleFootprintMeanColour({4, 10, 10, 4, 4, 1, 0}, doc->Canvas().GetImageSlot(1100)->pixels()), 0x00FFFFFFu);
}

// A dark stroke whose footprint reaches a column or two of a white badge
// takes the dark, not a grey between them; one that lies mostly on the
// badge takes the badge; over a smooth ramp the colour stays the ramp's mean.
TEST(DocStrokes, MeanColourSetsAsideTheOtherSideOfAnEdge) {
  auto doc = MakeDoc(20, 20);
  MakeTip(*doc, 3, 8, 8, 0xFFFFFFFFu);
  uint32_t* ref = doc->Canvas().GetImageSlot(1100)->pixels();
  const auto sample = [&] { return doc->Canvas().SampleFootprintMeanColour({3, 10, 10, 4, 4, 1, 0}, ref); };
  struct Case {
    int32_t lightFrom;
    uint32_t expected;
  };
  // The footprint at 10 spans about columns 6 to 13.
  for (const Case c : {Case{13, 0x00182030u}, Case{12, 0x00182030u}, Case{8, 0x00F0E8E0u}}) {
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) ref[y * 20 + x] = x >= c.lightFrom ? 0x00F0E8E0u : 0x00182030u;
    EXPECT_EQ(sample(), c.expected) << c.lightFrom;
  }
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ref[y * 20 + x] = 0x00010101u * static_cast<uint32_t>(100 + 4 * x);
  EXPECT_EQ(sample(), 0x00888888u);  // 136, the ramp under the footprint's middle
}

}  // namespace
}  // namespace wyl
