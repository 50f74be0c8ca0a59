// The template's colour-match reference applied to a picture: each method
// moves the picture's colours towards the reference, the switches, the
// thumbnail-only update, and a stored record without Lab statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "imaging/color_transfer.h"
#include "imaging/is_image_ex.h"
#include "platform/core/archive.h"
#include "templates/color_match_ref.h"

namespace wyl {
namespace {

// A w x h picture of a base colour with a soft ripple, so every method has
// a spread to work on.
void Picture(CISImageEx& im, int w, int h, int r, int g, int b) {
  std::vector<uint8_t> px(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int d = int(30 * std::sin(x * 0.21) * std::cos(y * 0.13));
      uint8_t* p = &px[(size_t(y) * w + x) * 3];
      p[0] = uint8_t(std::clamp(r + d, 0, 255));
      p[1] = uint8_t(std::clamp(g + d, 0, 255));
      p[2] = uint8_t(std::clamp(b - d, 0, 255));
    }
  EXPECT_EQ(im.CreateFromRGB(px.data(), w, h), kISOk);
}

void Mean(const CISImageEx& im, double m[3]) {
  m[0] = m[1] = m[2] = 0;
  const size_t n = size_t(im.m_nWidth) * im.m_nHeight;
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) m[c] += im.GetPixels()[i * 3 + c];
  for (int c = 0; c < 3; ++c) m[c] /= n;
}

double Distance(const double a[3], const double b[3]) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

bool SamePixels(const CISImageEx& a, const CISImageEx& b) {
  const size_t n = size_t(a.m_nWidth) * a.m_nHeight * 3;
  return a.m_nWidth == b.m_nWidth && a.m_nHeight == b.m_nHeight && std::equal(a.GetPixels(), a.GetPixels() + n, b.GetPixels());
}

TEST(ColorMatchRef, EveryMethodPullsColoursTowardsTheReference) {
  CISImageEx reference;
  Picture(reference, 300, 240, 200, 90, 40);  // warm
  CColorMatchRef ref;
  ref.SetReference(reference);
  ASSERT_TRUE(ref.HasReference());
  CISImageEx thumb;
  ASSERT_TRUE(ref.GetThumbnail(thumb));
  EXPECT_EQ(thumb.m_nWidth, 200u);  // fitted into 200 x 200
  EXPECT_EQ(thumb.m_nHeight, 160u);
  double target[3];
  Mean(reference, target);
  CISImageEx input;
  Picture(input, 120, 80, 60, 110, 190);  // cool
  double before[3];
  Mean(input, before);
  for (int method : {1, 2, 3, 4}) {
    ref.m_nForceColor = method;
    ref.m_bCMKeepIntensity = 0;
    ref.m_bCMEqualize = 0;
    CISImageEx im;
    im.Copy(input);
    ref.Apply(im);
    double after[3];
    Mean(im, after);
    EXPECT_LT(Distance(after, target), Distance(before, target) / 2) << "method " << method;
    // Half the strength moves less far.
    ref.m_nCMStrength = 50;
    CISImageEx half;
    half.Copy(input);
    ref.Apply(half);
    ref.m_nCMStrength = 100;
    double mid[3];
    Mean(half, mid);
    EXPECT_GT(Distance(mid, target), Distance(after, target)) << "method " << method;
    EXPECT_LT(Distance(mid, target), Distance(before, target)) << "method " << method;
  }
}

TEST(ColorMatchRef, ResetLeavesPicturesAloneAndEqualizeWorksWithoutReference) {
  CColorMatchRef ref;
  CISImageEx pic1;
  Picture(pic1, 50, 50, 200, 90, 40);
  ref.SetReference(pic1);
  ref.m_nForceColor = 2;
  ref.Reset();
  EXPECT_FALSE(ref.HasReference());
  CISImageEx input;
  Picture(input, 64, 48, 60, 110, 190);
  CISImageEx im;
  im.Copy(input);
  ref.Apply(im);
  EXPECT_TRUE(SamePixels(im, input));
  // Keep intensity off and equalize on: equalised, with method 0 or with a
  // method but no reference (which falls back to 0).
  for (int method : {0, 3}) {
    ref.m_nForceColor = method;
    ref.m_bCMKeepIntensity = 0;
    ref.m_bCMEqualize = 1;
    CISImageEx e;
    e.Copy(input);
    ref.Apply(e);
    CISImageEx want;
    want.Copy(input);
    CColorTransfer::EqualizePooled(want.GetPixels(), 64, 48);
    EXPECT_TRUE(SamePixels(e, want)) << method;
    EXPECT_FALSE(SamePixels(e, input));
    EXPECT_EQ(ref.m_nForceColor, 0);
  }
  // An empty reference image resets.
  CISImageEx pic2;
  Picture(pic2, 30, 30, 10, 10, 10);
  ref.SetReference(pic2);
  ref.m_nCMStrength = 40;
  ref.SetReference(CISImageEx());
  EXPECT_FALSE(ref.HasReference());
  EXPECT_EQ(ref.m_nCMStrength, 100);
}

TEST(ColorMatchRef, NewThumbnailKeepsTheEarlierStatistics) {
  CColorMatchRef a, b;
  CISImageEx pic3;
  Picture(pic3, 80, 60, 200, 90, 40);
  a.SetReference(pic3);
  CISImageEx pic4;
  Picture(pic4, 80, 60, 200, 90, 40);
  b.SetReference(pic4);
  CISImageEx pic5;
  Picture(pic5, 40, 40, 10, 200, 10);
  b.SetThumbnail(pic5);
  CISImageEx thumb;
  ASSERT_TRUE(b.GetThumbnail(thumb));
  EXPECT_EQ(thumb.m_nHeight, 200u);  // the square picture's thumbnail
  a.m_nForceColor = b.m_nForceColor = 2;
  CISImageEx input;
  Picture(input, 50, 40, 60, 110, 190);
  CISImageEx x, y;
  x.Copy(input);
  y.Copy(input);
  a.Apply(x);
  b.Apply(y);
  EXPECT_TRUE(SamePixels(x, y));
}

TEST(ColorMatchRef, StoredRecordWithoutLabStatisticsTakesThemFromTheThumbnail) {
  CColorMatchRef ref;
  CISImageEx pic6;
  Picture(pic6, 150, 100, 200, 90, 40);
  ref.SetReference(pic6);
  Archive out = Archive::ForStoring();
  ref.Serialize(out);
  const std::vector<uint8_t> bytes = out.TakeBuffer();
  CColorMatchRef back;
  Archive in = Archive::ForLoading(bytes);
  back.Serialize(in);  // the deep transfer is not in this record
  ASSERT_TRUE(back.HasReference());
  EXPECT_FALSE(back.m_deepTransfer.m_bEnabled);
  back.m_nForceColor = 4;
  CISImageEx input;
  Picture(input, 60, 40, 60, 110, 190);
  CISImageEx im;
  im.Copy(input);
  back.Apply(im);
  EXPECT_TRUE(back.m_deepTransfer.m_bEnabled);
  EXPECT_FALSE(SamePixels(im, input));
  // The same as statistics computed from the thumbnail by hand.
  CISImageEx thumb;
  ASSERT_TRUE(back.GetThumbnail(thumb));
  CColorTransfer deep;
  deep.ComputeStatsLab(thumb.GetPixels(), int(thumb.m_nWidth), int(thumb.m_nHeight));
  CISImageEx want;
  want.Copy(input);
  deep.ApplyCovarianceTransfer(want.GetPixels(), 60, 40, 1.0, 1);
  EXPECT_TRUE(SamePixels(im, want));
}

}  // namespace
}  // namespace wyl
