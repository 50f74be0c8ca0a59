#include "tools/mask_editor_values.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

#include "imaging/gaussian_rec_blur.h"

namespace wyl {

namespace {

const MaskEditorTexts kTexts[5] = {
    {"Defocus Mask", "Paint Blur", "Paint Focus", "All Blur", "All Focus", "Defocus Amount"},
    {"Detail Brush Mask", "Paint Detail", "Paint Canvas", "All Detail", "All Canvas", nullptr},
    {"Erase/Repaint (Continue)", "Paint", "Erase", "All Paint", "All Erase", nullptr},
    {"Portrait Dry Reveal Mask", "Paint Background", "Paint Portrait", "All Backg", "All Portrait", "Reveal Time"},
    {"Remove Unwanted Parts", "Paint Normal", "Paint Unwanted", "All Normal", "All Unwanted", nullptr},
};

inline uint8_t Lift(int c) { return uint8_t(c > 254 ? 255 : c + 1); }

}  // namespace

const MaskEditorTexts& MaskEditorModeTexts(int mode) { return kTexts[mode >= 0 && mode <= 4 ? mode : 0]; }

Size MaskEditorPictureSize(int mode, int width, int height, int holderWidth, int holderHeight) {
  if (width <= 0 || height <= 0) return {0, 0};
  if (mode == kMaskModeRemove) return {width, height};
  const double ratio = double(height) / width;
  if (holderHeight >= holderWidth * ratio) return {std::max(1, holderWidth), std::max(1, int(holderWidth * ratio))};
  return {std::max(1, int(holderHeight / ratio)), std::max(1, holderHeight)};
}

bool BuildMaskLayerImage(int mode, const CISImageEx& picture, int amount, Colorref fill, CISImageEx& layer) {
  if (!picture.HasImage() || picture.m_nBits != 24) return false;
  if (&layer != &picture && layer.Copy(picture) != kISOk) return false;
  const int w = int(layer.m_nWidth), h = int(layer.m_nHeight);
  const uint32_t stride = layer.GetRowBytes();
  switch (mode) {
    case kMaskModeDefocus: {
      std::vector<uint8_t> rgb(size_t(w) * h * 3);
      for (int y = 0; y < h; ++y) std::memcpy(&rgb[size_t(y) * w * 3], layer.GetPixels() + size_t(y) * stride, size_t(w) * 3);
      CGaussianRecBlur().BlurColor8(rgb.data(), w, h, double(std::clamp(amount, 0, 255)), 3);
      for (int y = 0; y < h; ++y) std::memcpy(layer.GetPixels() + size_t(y) * stride, &rgb[size_t(y) * w * 3], size_t(w) * 3);
      return true;
    }
    case kMaskModeDetail:
    case kMaskModeRemove:
    case kMaskModeRepaint: {
      const Colorref c = mode == kMaskModeRepaint ? fill : RGB(255, 255, 255);
      for (int y = 0; y < h; ++y) {
        uint8_t* p = layer.GetPixels() + size_t(y) * stride;
        for (int x = 0; x < w; ++x, p += 3) p[0] = GetRValue(c), p[1] = GetGValue(c), p[2] = GetBValue(c);
      }
      return true;
    }
    case kMaskModePortrait:
      for (int y = 0; y < h; ++y) {
        uint8_t* p = layer.GetPixels() + size_t(y) * stride;
        for (int x = 0; x < w; ++x, p += 3) p[0] = uint8_t((p[0] + 255) / 2), p[1] = uint8_t(p[1] / 2), p[2] = uint8_t(p[2] / 2);
      }
      return true;
    default: return true;
  }
}

void CompositeMaskPixel(const uint8_t* L, const uint8_t* G, int a, bool showMask, uint8_t* out) {
  const int b = 255 - a;
  for (int k = 0; k < 3; ++k) out[k] = Lift((L[k] * a + G[k] * b) >> 8);
  if (!showMask) return;
  const int half = b >> 1, hh = 255 - half;
  out[0] = Lift((out[0] * hh) >> 8);
  out[1] = Lift((out[1] * hh) >> 8);
  out[2] = Lift((out[2] * hh + half * 255) >> 8);
}

void CompositeMask(const CDIBSection2& layer, const CDIBSection2& background, bool showMask, CDIBSection2& out) {
  if (layer.IsEmpty() || background.IsEmpty() || out.IsEmpty() || !layer.GetBits() || !background.GetBits() ||
      !out.GetBits())
    return;
  const int w = layer.GetWidth(), h = layer.GetHeight();
  if (background.GetWidth() != w || background.GetHeight() != h || out.GetWidth() != w || out.GetHeight() != h) return;
  const size_t n = size_t(w) * h;
  const uint8_t* L = layer.GetBits();
  const uint8_t* G = background.GetBits();
  uint8_t* O = out.GetBits();
  for (size_t i = 0; i < n; ++i, L += 4, G += 4, O += 4) {
    CompositeMaskPixel(L, G, L[3], showMask, O);
    O[3] = 255;
  }
}

int StampsForSegment(double distance, int spacing, bool spaced) {
  if (!spaced) return 1;
  return std::max(1, int(std::lround(distance / std::max(1, spacing))));
}

ScrollAxis ScrollAxisFor(int imageSize, int clientSize, int offset, int bar) {
  ScrollAxis a;
  const int excess = imageSize - clientSize;
  if (excess > 0) {
    a.range = excess + bar;
    a.offset = std::clamp(offset, -a.range, 0);
    a.shown = true;
  } else {
    a.offset = (clientSize - imageSize) / 2;
  }
  return a;
}

std::vector<uint8_t> MaskFromPicture(const CISImageEx& picture, int w, int h) {
  if (!picture.HasImage() || w <= 0 || h <= 0) return {};
  CISImageEx copy;
  if (copy.Copy(picture) != kISOk) return {};
  if (copy.m_nBits != 24 && copy.ConvertToRGB() != kISOk) return {};
  if ((int(copy.m_nWidth) != w || int(copy.m_nHeight) != h) && copy.Resize(w, h, 1) != kISOk) return {};
  if (int(copy.m_nWidth) != w || int(copy.m_nHeight) != h || copy.m_nBits != 24) return {};
  std::vector<uint8_t> mask(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = copy.GetPixels() + size_t(y) * copy.GetRowBytes();
    for (int x = 0; x < w; ++x) mask[size_t(y) * w + x] = uint8_t(255 - p[3 * x]);
  }
  return mask;
}

bool MaskToPicture(const uint8_t* mask, int w, int h, CISImageEx& out) {
  if (!mask || w <= 0 || h <= 0 || out.Create(uint32_t(w), uint32_t(h), 24) != kISOk || !out.HasImage()) return false;
  for (int y = 0; y < h; ++y) {
    uint8_t* p = out.GetPixels() + size_t(y) * out.GetRowBytes();
    for (int x = 0; x < w; ++x, p += 3) p[0] = p[1] = p[2] = uint8_t(255 - mask[size_t(y) * w + x]);
  }
  return true;
}

bool SaveMaskFile(const uint8_t* mask, int w, int h, const std::filesystem::path& path, std::string* error) {
  CISImageEx grey;
  if (!MaskToPicture(mask, w, h, grey)) {
    if (error) *error = "Save Mask\nThere is no mask to save.";
    return false;
  }
  grey.m_nJPGQuality = 98;
  std::filesystem::path temp = path;
  temp += ".part.jpg";
  std::error_code ec;
  if (grey.SaveFile(temp, 0) != kISOk) {
    std::filesystem::remove(temp, ec);
    if (error) *error = "Save Mask\nCould not write " + path.string();
    return false;
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    if (error) *error = "Save Mask\nCould not write " + path.string();
    return false;
  }
  return true;
}

}  // namespace wyl
