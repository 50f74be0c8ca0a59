// The document's two colour corrections: the grade of the input photograph
// (levels, brightness and contrast, hue/saturation/lightness, the three colour
// wheels and the tone map) and the Color pane's adjustment of the painting
// (levels, micro hue shift, pigment brilliance, sharpen), plus the processed
// input that the retouch brush paints from.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "document/run/run_helpers.h"
#include "document/wyl_doc.h"
#include "imaging/gaussian_rec_blur.h"
#include "imaging/lut_func.h"

namespace wyl {

namespace {

// The level end points are kept in four groups of three (red, green, blue):
// input black, input white, output black, output white.
enum LevelGroup : int { kInBlack = 0, kInWhite = 1, kOutBlack = 2, kOutWhite = 3 };

// Runs fn over each row of a 24-bit image (rows may be padded).
template <class Fn>
void ForEachRow(CISImageEx& image, Fn&& fn) {
  const int32_t w = static_cast<int32_t>(image.m_nWidth);
  for (uint32_t y = 0; y < image.m_nHeight; ++y) fn(image.GetPixels() + static_cast<size_t>(y) * image.GetRowBytes(), w);
}

}  // namespace

bool COutputComposer::HasLevelsAdjustment() const {
  for (int c = 0; c < 3; ++c) {
    if (m_doc.m_dLevelGamma[c] != 1.0) return true;
    if (m_doc.m_nLevelPoints[kInBlack * 3 + c] != 0 || m_doc.m_nLevelPoints[kOutBlack * 3 + c] != 0) return true;
    if (m_doc.m_nLevelPoints[kInWhite * 3 + c] != 255 || m_doc.m_nLevelPoints[kOutWhite * 3 + c] != 255) return true;
  }
  return false;
}

void COutputComposer::ApplyColorAdjustments(CISImageEx* image, CQuickBitmap* bitmap) {
  const bool onImage = image && image->HasImage() && image->m_nBits == 24;
  const bool onBitmap = bitmap && bitmap->IsValid();
  if (!onImage && !onBitmap) return;
  const int32_t bw = onBitmap ? bitmap->GetWidth() : 0, bh = onBitmap ? bitmap->GetHeight() : 0;
  auto applyTables = [&](const CLUTfunc& lut) {
    if (onBitmap) lut.ApplyBGRA(bitmap->GetData(), bw, bh);
    if (onImage) ForEachRow(*image, [&](uint8_t* row, int32_t w) { lut.ApplyRGB(row, w, 1); });
  };
  // Each step runs only when it changes something: a grade at identity leaves
  // both targets byte for byte as they were.
  if (HasLevelsAdjustment()) {
    CLUTfunc lut;
    const int32_t* p = m_doc.m_nLevelPoints;
    lut.SetLevelsRed(p[0], p[3], p[6], p[9], m_doc.m_dLevelGamma[0]);
    lut.SetLevelsGreen(p[1], p[4], p[7], p[10], m_doc.m_dLevelGamma[1]);
    lut.SetLevelsBlue(p[2], p[5], p[8], p[11], m_doc.m_dLevelGamma[2]);
    applyTables(lut);
  }
  if (m_doc.m_nBrightness != 0 || m_doc.m_nContrast != 0) {
    CLUTfunc lut;
    lut.SetBrightnessContrast(m_doc.m_nBrightness, m_doc.m_nContrast);
    if (onBitmap) lut.ApplyMasterBGRA(bitmap->GetData(), bw, bh);
    if (onImage) ForEachRow(*image, [&](uint8_t* row, int32_t w) { lut.ApplyMasterRGB(row, w, 1); });
  }
  if (m_doc.m_nHue != 0 || m_doc.m_nSaturation != 0 || m_doc.m_nLightness != 0) {
    const bool colorize = m_doc.m_bAdaptiveSaturation != 0;
    if (onBitmap)
      CLUTfunc::AdjustHueSaturation(bitmap->GetData(), nullptr, bw, bh, 4, m_doc.m_nHue, m_doc.m_nLightness, m_doc.m_nSaturation,
                                    colorize, true);
    if (onImage)
      ForEachRow(*image, [&](uint8_t* row, int32_t w) {
        CLUTfunc::AdjustHueSaturation(row, nullptr, w, 1, 3, m_doc.m_nHue, m_doc.m_nLightness, m_doc.m_nSaturation, colorize, false);
      });
  }
  if (m_doc.m_nGradeAmount[0] != 0 || m_doc.m_nGradeAmount[1] != 0 || m_doc.m_nGradeAmount[2] != 0) {
    CLUTfunc lut;
    lut.SetSplitTone(m_doc.m_nGradeHue[0], m_doc.m_nGradeAmount[0], m_doc.m_nGradeHue[1], m_doc.m_nGradeAmount[1], m_doc.m_nGradeHue[2],
                     m_doc.m_nGradeAmount[2]);
    applyTables(lut);
  }
  if (m_doc.m_bGradeCurve) {
    const uint8_t* map = m_doc.m_gradeCurve.data();
    if (onBitmap) {
      uint8_t* q = bitmap->GetData();
      for (size_t i = 0, n = static_cast<size_t>(bw) * bh; i < n; ++i, q += 4) q[0] = map[q[0]], q[1] = map[q[1]], q[2] = map[q[2]];
    }
    if (onImage)
      ForEachRow(*image, [&](uint8_t* row, int32_t w) {
        for (int32_t k = 0; k < 3 * w; ++k) row[k] = map[row[k]];
      });
  }
}

void COutputComposer::ApplyColorPaneAdjustment(CISImageEx* image, const CGraphParameter* params, int withSharpen) {
  if (!image || !image->HasImage() || image->m_nBits != 24 || !m_doc.m_imgInput.HasImage() || !params) return;
  auto value = [&](int index, double fallback) {
    const CGraphParamEntry* e = params->GetEntry(index);
    return e ? e->value : fallback;
  };
  const int32_t W = static_cast<int32_t>(image->m_nWidth), H = static_cast<int32_t>(image->m_nHeight);
  // Levels: one table for all three channels.
  {
    CLUTfunc lut;
    const int black = static_cast<int>(value(1, 0)), white = static_cast<int>(value(3, 255));
    const double gamma = value(2, 1.0);
    lut.SetLevelsRed(black, white, 0, 255, gamma);
    lut.SetLevelsGreen(black, white, 0, 255, gamma);
    lut.SetLevelsBlue(black, white, 0, 255, gamma);
    ForEachRow(*image, [&](uint8_t* row, int32_t w) { lut.ApplyRGB(row, w, 1); });
  }
  const int hue = static_cast<int>(value(5, 0));
  if (hue != 0)
    ForEachRow(*image, [&](uint8_t* row, int32_t w) {
      CLUTfunc::AdjustHueSaturation(row, nullptr, w, 1, 3, hue, 0, 0, false, false);
    });
  // Pigment brilliance: each channel pushed away from the other two,
  // (own x 510 - k x (sum of the others)) / (510 - 2k).
  const double b = value(6, 0) / 100.0;
  if (b > 0) {
    const int k = static_cast<int>(b * 128), d = 510 - 2 * k;
    if (d != 0)
      ForEachRow(*image, [&](uint8_t* row, int32_t w) {
        for (int32_t x = 0; x < w; ++x) {
          uint8_t* p = row + 3 * x;
          const int r = p[0], g = p[1], bl = p[2];
          p[0] = static_cast<uint8_t>(std::clamp((r * 510 - k * (g + bl)) / d, 0, 255));
          p[1] = static_cast<uint8_t>(std::clamp((g * 510 - k * (r + bl)) / d, 0, 255));
          p[2] = static_cast<uint8_t>(std::clamp((bl * 510 - k * (r + g)) / d, 0, 255));
        }
      });
  }
  const double amount = value(8, 0);
  if (withSharpen && amount > 0) {
    const std::vector<uint8_t> packed = PackRows(*image);
    std::vector<uint8_t> out(packed.size());
    CGaussianRecBlur::UnsharpMaskDeriche(packed.data(), out.data(), W, H, value(9, 1.0), amount, 0, 3);
    UnpackRows(*image, out);
  }
}

void COutputComposer::PrepareProcessedInput() {
  static const char* kName = "wyltemp_procinp.tmp";
  if (CISImageEx::TempImageExists(kName)) return;
  m_doc.Host().WaitCursor();
  CISImageEx image;
  image.LoadTempImage("wyltemp_cropinp.tmp");
  if (!image.HasImage()) {
    const CISImageEx& source = m_doc.PaintRun().RunSourceImage();
    if (source.HasImage() && image.Copy(source) != 0) throw std::bad_alloc();
  }
  if (!image.HasImage()) return;
  if (image.m_nBits != 24 && image.ConvertToRGB() != 0) return;
  if (m_doc.m_output.HasImage() &&
      (image.m_nWidth != m_doc.m_output.m_nWidth || image.m_nHeight != m_doc.m_output.m_nHeight) &&
      image.Resize(static_cast<int32_t>(m_doc.m_output.m_nWidth), static_cast<int32_t>(m_doc.m_output.m_nHeight), 0) != 0)
    return;
  ApplyColorAdjustments(&image, nullptr);
  const int32_t sureal = m_doc.App().m_nSureal;
  if (sureal > 0 && m_doc.m_sRealVEVEV.empty()) {
    std::vector<uint8_t> packed = PackRows(image);
    m_doc.StrokeFx().ApplyWobblyEdge(packed.data(), static_cast<int32_t>(image.m_nWidth), static_cast<int32_t>(image.m_nHeight), sureal);
    UnpackRows(image, packed);
  }
  image.StoreTempImage(kName);
}

}  // namespace wyl
