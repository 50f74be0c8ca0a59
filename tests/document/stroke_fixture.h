// Shared set-up of the stroke-engine tests: a generated 10 x 10 brush sheet
// in the first bank, slots filled with plain colours or a real photograph.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/wyl_doc.h"
#include "imaging/is_image_ex.h"
#include "tests/support/test_data.h"

namespace wyl::test {

// A document whose stroke canvas holds its slots for a w x h working size.
inline std::unique_ptr<CWYLDoc> MakeDoc(int w, int h) {
  auto doc = std::make_unique<CWYLDoc>();
  EXPECT_TRUE(doc->Canvas().PrepareStrokeSlots(w, h));
  return doc;
}

// 100 soft elliptical tips, 12..40 px long and about half as wide, in
// slots 2..101; the tips' own colour is mid grey and their axis angle 0.
inline void MakeBrushSheet(CWYLDoc& doc) {
  for (int i = 0; i < 100; ++i) {
    const int tw = 12 + (i % 10) * 3, th = 6 + (i / 10) * 2 + (i % 3);
    ASSERT_TRUE(doc.Canvas().AllocImageSlot(2 + i, tw, th));
    uint32_t* px = doc.Canvas().GetImageSlot(2 + i)->pixels();
    const float rx = tw / 2.0f - 0.5f, ry = th / 2.0f - 0.5f;
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x) {
        const float dx = (x + 0.5f - tw / 2.0f) / rx, dy = (y + 0.5f - th / 2.0f) / ry;
        const float d = std::sqrt(dx * dx + dy * dy);
        const int a = d >= 1 ? 0 : d < 0.7f ? 255 : static_cast<int>((1 - d) / 0.3f * 255);
        const int g = 120 + ((x * 7 + y * 13 + i) % 17);
        px[y * tw + x] = static_cast<uint32_t>(g | (g << 8) | (g << 16)) | (static_cast<uint32_t>(a) << 24);
      }
  }
  doc.Canvas().BrushTipAngles().assign(100, 0.0f);
  doc.Canvas().NextBrushGeneration();
}

inline void FillSlot(CWYLDoc& doc, int slot, uint32_t value) {
  auto* s = doc.Canvas().GetImageSlot(slot);
  ASSERT_TRUE(s && s->pixels());
  std::fill(s->pixels(), s->pixels() + static_cast<size_t>(s->width) * s->height, value);
}

// Loads a test photograph scaled to w x h into `image` (24-bit) and slot 1100.
inline void LoadPhotoReference(CWYLDoc& doc, CISImageEx& image, const char* name, int w, int h) {
  CISImageEx full;
  ASSERT_EQ(full.LoadFile(TestDataFile(name)), 0u) << name;
  ASSERT_EQ(full.m_nBits, 24u);
  ASSERT_EQ(image.ScaleBilinearFrom(full, w, h), 0u);
  ASSERT_EQ(image.m_nWidth, static_cast<uint32_t>(w));
  auto* ref = doc.Canvas().GetImageSlot(1100);
  ASSERT_TRUE(ref && ref->width == w && ref->height == h);
  const uint8_t* p = image.GetPixels();
  for (int i = 0; i < w * h; ++i)
    ref->pixels()[i] = static_cast<uint32_t>(p[i * 3 + 2] | (p[i * 3 + 1] << 8) | (p[i * 3] << 16));
}

inline std::vector<uint8_t> GreyOf(const CISImageEx& image) {
  const size_t n = static_cast<size_t>(image.m_nWidth) * image.m_nHeight;
  std::vector<uint8_t> g(n);
  const uint8_t* p = image.GetPixels();
  for (size_t i = 0; i < n; ++i) g[i] = static_cast<uint8_t>((p[i * 3] + p[i * 3 + 1] + p[i * 3 + 2]) / 3);
  return g;
}

inline int64_t ErrorSum(const std::vector<int32_t>& err) {
  int64_t s = 0;
  for (int32_t v : err) s += v;
  return s;
}

}  // namespace wyl::test
