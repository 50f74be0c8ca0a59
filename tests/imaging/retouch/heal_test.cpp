// The patch heal: result codes, mask growth against a brute-force disc,
// determinism, cancelling, flat and edge regions, and the removal of an
// object painted into a real photo.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "imaging/heal_synth.h"
#include "imaging/is_image_ex.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

SynthBuffer Buffer(int w, int h, uint8_t flag) {
  SynthBuffer b;
  b.width = w;
  b.height = h;
  b.data.assign(size_t(w) * h * 4, 0);
  for (size_t i = 0; i < b.data.size(); i += 4) b.data[i] = flag;
  return b;
}

TEST(HealSynth, RefusesOversizedPatchesEmptyTargetsAndEmptyCorpora) {
  HealSynthParams params;
  SynthPixelFormat format;
  SynthBuffer target = Buffer(8, 8, 255), corpus = Buffer(8, 8, 255);
  params.patchSize = 65;
  EXPECT_EQ(CHealSynth::Synthesize(params, format, target, corpus, nullptr, nullptr, nullptr), 3);
  params.patchSize = 64;
  SynthBuffer none = Buffer(8, 8, 0);
  EXPECT_EQ(CHealSynth::Synthesize(params, format, none, corpus, nullptr, nullptr, nullptr), 5);
  SynthBuffer barren = Buffer(8, 8, 0);
  barren.data[0] = 200;  // only 255 makes a corpus pixel
  EXPECT_EQ(CHealSynth::Synthesize(params, format, target, barren, nullptr, nullptr, nullptr), 6);
  EXPECT_EQ(CHealSynth::Synthesize(params, format, target, corpus, nullptr, nullptr, nullptr), 0);
}

// Five bytes a pixel: flag, red, green, blue, one map channel.
SynthBuffer MapBuffer(int w, int h, uint8_t flag) {
  SynthBuffer b;
  b.width = w;
  b.height = h;
  b.bytesPerPixel = 5;
  b.data.assign(size_t(w) * h * 5, 0);
  for (size_t i = 0; i < b.data.size(); i += 5) b.data[i] = flag;
  return b;
}

TEST(HealSynth, MapChannelsGuideTheChoiceAndAreNotCopied) {
  // The corpus: red where its map is 0, green where it is 200.
  SynthBuffer corpus = MapBuffer(16, 8, 255);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      uint8_t* p = corpus.At(x, y);
      const bool green = x >= 8;
      p[1] = green ? 0 : 220, p[2] = green ? 220 : 0, p[3] = 0, p[4] = green ? 200 : 0;
    }
  SynthPixelFormat format;
  format.bytesPerPixel = 5;
  format.mapChannels = 1;
  for (const uint8_t guide : {uint8_t(0), uint8_t(200)}) {
    SCOPED_TRACE(int(guide));
    SynthBuffer target = MapBuffer(8, 8, 255);
    for (size_t i = 0; i < target.data.size(); i += 5) target.data[i + 4] = guide;
    ASSERT_EQ(CHealSynth::Synthesize(HealSynthParams(), format, target, corpus, nullptr, nullptr, nullptr), 0);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const uint8_t* p = target.At(x, y);
        ASSERT_EQ(p[guide ? 2 : 1], 220) << x << "," << y;  // the colour of the matching map
        ASSERT_EQ(p[4], guide);                              // the guide itself stays
      }
  }
  // A format that claims more bytes than a pixel has is refused.
  format.mapChannels = 2;
  SynthBuffer target = MapBuffer(8, 8, 255);
  EXPECT_EQ(CHealSynth::Synthesize(HealSynthParams(), format, target, corpus, nullptr, nullptr, nullptr), 5);
}

TEST(HealSynth, TilingWrapsNeighboursAcrossTheEdges) {
  // A corpus stripe tile: the colour follows the column modulo 4.
  SynthBuffer corpus = Buffer(4, 4, 255);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) corpus.At(x, y)[1] = uint8_t(x * 60);
  // The target: a row of context on top with the same stripes, the rest to fill.
  for (const int tile : {0, 1}) {
    SCOPED_TRACE(tile);
    SynthBuffer target = Buffer(8, 6, 255);
    for (int x = 0; x < 8; ++x) {
      target.At(x, 0)[0] = 0;
      target.At(x, 0)[1] = uint8_t((x % 4) * 60);
    }
    HealSynthParams params;
    params.tileHorizontally = params.tileVertically = tile;
    ASSERT_EQ(CHealSynth::Synthesize(params, SynthPixelFormat(), target, corpus, nullptr, nullptr, nullptr), 0);
    // Every filled pixel holds a corpus colour; with tiling the stripes run on
    // down every column, the corpus tile repeating across its edges.
    int continued = 0;
    for (int y = 1; y < 6; ++y)
      for (int x = 0; x < 8; ++x) {
        const uint8_t v = target.At(x, y)[1];
        ASSERT_EQ(v % 60, 0);
        continued += v == (x % 4) * 60;
      }
    if (tile) {
      EXPECT_EQ(continued, 40);
    }
  }
}

std::vector<uint8_t> BruteGrow(const std::vector<uint8_t>& in, int w, int h, int r) {
  std::vector<uint8_t> out(in.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t m = 0;
      for (int dx = -r; dx <= r; ++dx) {
        const int a = std::abs(dx);
        const int hh = a == 0 ? r : int(std::floor(std::sqrt(double(r) * r - (a - 0.5) * (a - 0.5)) + 0.5));
        const int xx = std::clamp(x + dx, 0, w - 1);
        for (int dy = -hh; dy <= hh; ++dy) {
          const int yy = y + dy;
          if (yy >= 0 && yy < h) m = std::max(m, in[size_t(yy) * w + xx]);
        }
      }
      out[size_t(y) * w + x] = m;
    }
  return out;
}

TEST(GrowMask, MatchesTheDiscMaximumAtEveryRadius) {
  const int w = 37, h = 29;
  std::vector<uint8_t> mask(size_t(w) * h, 0);
  uint32_t s = 11;
  for (auto& b : mask) {
    s = s * 1103515245u + 12345u;
    const uint32_t v = (s >> 16) & 1023;
    b = v < 12 ? uint8_t(v * 21) : 0;  // sparse grey levels
  }
  mask[0] = 200;               // a corner
  mask[size_t(h - 1) * w] = 255;  // the left edge
  for (int r : {1, 2, 3, 6, 15}) {
    auto grown = mask;
    GrowMask(grown.data(), w, h, r);
    EXPECT_EQ(grown, BruteGrow(mask, w, h, r)) << r;
  }
  // Radius 1 is the full 3 x 3 square; radius 0 changes nothing.
  std::vector<uint8_t> dot(25, 0);
  dot[12] = 255;
  auto one = dot;
  GrowMask(one.data(), 5, 5, 1);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(one[y * 5 + x], (std::abs(x - 2) <= 1 && std::abs(y - 2) <= 1) ? 255 : 0);
  auto zero = dot;
  GrowMask(zero.data(), 5, 5, 0);
  EXPECT_EQ(zero, dot);
}

// A small textured RGB picture.
std::vector<uint8_t> Texture(int w, int h) {
  std::vector<uint8_t> v(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &v[(size_t(y) * w + x) * 3];
      p[0] = uint8_t(100 + 40 * std::sin(x * 0.7) + 30 * std::cos(y * 0.5));
      p[1] = uint8_t(120 + 30 * std::sin((x + y) * 0.3));
      p[2] = uint8_t(80 + 20 * std::cos(x * 0.2 - y * 0.4));
    }
  return v;
}

std::vector<uint8_t> Disc(int w, int h, int cx, int cy, int r, uint8_t value) {
  std::vector<uint8_t> m(size_t(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) m[size_t(y) * w + x] = value;
  return m;
}

TEST(HealArea, EmptyRingsAreRefusedAndTheMaskIsNormalised) {
  const int w = 20, h = 16;
  auto img = Texture(w, h);
  const auto before = img;
  std::vector<uint8_t> mask(size_t(w) * h, 128);  // 128 is not marked
  EXPECT_EQ(HealArea(HealSynthParams(), img.data(), mask.data(), w, h, 20, nullptr, nullptr), kHealRingEmpty);
  for (uint8_t b : mask) ASSERT_EQ(b, 0);
  std::fill(mask.begin(), mask.end(), 129);  // everything marked
  EXPECT_EQ(HealArea(HealSynthParams(), img.data(), mask.data(), w, h, 20, nullptr, nullptr), kHealRingEmpty);
  for (uint8_t b : mask) ASSERT_EQ(b, 255);
  EXPECT_EQ(img, before);
}

TEST(HealArea, SameInputsHealTheSameWayAndOnlyMarkedPixelsChange) {
  const int w = 48, h = 40;
  const auto original = Texture(w, h);
  std::vector<uint8_t> results[2];
  for (auto& out : results) {
    out = original;
    auto mask = Disc(w, h, 24, 20, 6, 200);
    EXPECT_EQ(HealArea(HealSynthParams(), out.data(), mask.data(), w, h, 10, nullptr, nullptr), 0);
    for (size_t i = 0; i < mask.size(); ++i)
      if (!mask[i]) {
        for (int c = 0; c < 3; ++c) ASSERT_EQ(out[i * 3 + c], original[i * 3 + c]);
      }
  }
  EXPECT_EQ(results[0], results[1]);
}

TEST(HealArea, FlatRegionsAndEdgeMasksEndAndHealUpToTheLastPixel) {
  const int w = 40, h = 30;
  // Flat: every candidate is a perfect match.
  std::vector<uint8_t> flat(size_t(w) * h * 3);
  for (size_t i = 0; i < flat.size(); i += 3) flat[i] = 50, flat[i + 1] = 60, flat[i + 2] = 70;
  auto img = flat;
  auto mask = Disc(w, h, 20, 15, 9, 255);
  for (size_t i = 0; i < mask.size(); ++i)
    if (mask[i]) img[i * 3] = 255;  // an object to remove
  EXPECT_EQ(HealArea(HealSynthParams(), img.data(), mask.data(), w, h, 5, nullptr, nullptr), 0);
  EXPECT_EQ(img, flat);
  // Touching the bottom-right corner: healed including the last column and row.
  img = flat;
  mask = Disc(w, h, w - 1, h - 1, 5, 255);
  for (size_t i = 0; i < mask.size(); ++i)
    if (mask[i]) img[i * 3 + 1] = 255;
  EXPECT_EQ(HealArea(HealSynthParams(), img.data(), mask.data(), w, h, 6, nullptr, nullptr), 0);
  EXPECT_EQ(img, flat);
  // A band from the top to the bottom at the left edge: the ring lies on its
  // right only, and the band is still healed.
  img = flat;
  std::fill(mask.begin(), mask.end(), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 4; ++x) {
      mask[size_t(y) * w + x] = 255;
      img[(size_t(y) * w + x) * 3 + 2] = 0;
    }
  EXPECT_EQ(HealArea(HealSynthParams(), img.data(), mask.data(), w, h, 6, nullptr, nullptr), 0);
  EXPECT_EQ(img, flat);
}

TEST(HealArea, CancelFromTheProgressCallbackEndsTheRun) {
  const int w = 160, h = 120;
  auto img = Texture(w, h);
  auto mask = Disc(w, h, 80, 60, 40, 255);  // about 5000 points: two progress steps a sweep
  int cancel = 0;
  std::vector<int> seen;
  const int r = HealArea(
      HealSynthParams(), img.data(), mask.data(), w, h, 8,
      [&](int percent, void*) {
        seen.push_back(percent);
        cancel = 1;
      },
      &cancel);
  EXPECT_EQ(r, 0);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_GT(seen[0], 0);
  EXPECT_LE(seen[0], 100);
}

// The mean absolute difference per channel over the pixels a mask selects.
double MeanAbsDiff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, const std::vector<uint8_t>& m) {
  double sum = 0;
  size_t n = 0;
  for (size_t i = 0; i < m.size(); ++i)
    if (m[i]) {
      for (int c = 0; c < 3; ++c) sum += std::abs(int(a[i * 3 + c]) - int(b[i * 3 + c]));
      n += 3;
    }
  return n ? sum / n : 0;
}

void MeanColour(const std::vector<uint8_t>& img, const std::vector<uint8_t>& m, double out[3]) {
  double s[3] = {};
  size_t n = 0;
  for (size_t i = 0; i < m.size(); ++i)
    if (m[i]) {
      for (int c = 0; c < 3; ++c) s[c] += img[i * 3 + c];
      ++n;
    }
  for (int c = 0; c < 3; ++c) out[c] = n ? s[c] / n : 0;
}

TEST(HealArea, RemovesAnObjectPaintedIntoARealPhoto) {
  CISImageEx photo;
  ASSERT_EQ(photo.LoadFile(test::TestDataFile("photos/chelsea.png")), 0u);
  const int w = int(photo.m_nWidth), h = int(photo.m_nHeight);
  ASSERT_EQ(photo.m_nBits, 24u);
  std::vector<uint8_t> original(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    std::memcpy(&original[size_t(y) * w * 3], photo.GetPixels() + size_t(y) * photo.GetRowBytes(), size_t(w) * 3);
  // A saturated blue disc painted over the fur at the lower left.
  const int cx = 70, cy = 240, r = 12, radius = 20;
  auto img = original;
  const auto object = Disc(w, h, cx, cy, r, 255);
  for (size_t i = 0; i < object.size(); ++i)
    if (object[i]) img[i * 3] = 0, img[i * 3 + 1] = 40, img[i * 3 + 2] = 255;
  auto mask = object;
  ASSERT_EQ(HealArea(HealSynthParams(), img.data(), mask.data(), w, h, radius, nullptr, nullptr), 0);
  // The surroundings: the ring the heal copies from.
  auto ring = Disc(w, h, cx, cy, r + radius, 255);
  for (size_t i = 0; i < ring.size(); ++i)
    if (object[i]) ring[i] = 0;
  const double painted = MeanAbsDiff(original, [&] {
    auto p = original;
    for (size_t i = 0; i < object.size(); ++i)
      if (object[i]) p[i * 3] = 0, p[i * 3 + 1] = 40, p[i * 3 + 2] = 255;
    return p;
  }(), object);
  const double healed = MeanAbsDiff(original, img, object);
  double healedMean[3], ringMean[3];
  MeanColour(img, object, healedMean);
  MeanColour(original, ring, ringMean);
  double worstChannel = 0;
  for (int c = 0; c < 3; ++c) worstChannel = std::max(worstChannel, std::fabs(healedMean[c] - ringMean[c]));
  RecordProperty("painted_diff", std::to_string(painted));
  RecordProperty("healed_diff", std::to_string(healed));
  RecordProperty("mean_gap", std::to_string(worstChannel));
  // Measured on chelsea.png: 3.0 per channel against the untouched photo
  // and a mean colour within 7.8 of the surroundings (the ring holds both
  // lighter and darker fur), where the painted disc differs by 136.
  EXPECT_GT(painted, 100.0);
  EXPECT_LT(healed, 6.0);
  EXPECT_LT(worstChannel, 12.0);
  // No trace of the object's blue is left.
  for (size_t i = 0; i < object.size(); ++i)
    if (object[i]) {
      ASSERT_LT(int(img[i * 3 + 2]) - int(img[i * 3]), 120);
    }
}

}  // namespace
}  // namespace wyl
