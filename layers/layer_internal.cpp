// Internal source layers: placing the working buffer into the image and
// loading the named temporary images of the painting run.
#include "layers/layer_internal.h"

#include <cmath>
#include <cstring>

namespace wyl {

CLayerInternalSimple::CLayerInternalSimple(int typeId) {
  InitFromType(typeId);
  m_bSource = 1;
  m_nPreviewShape = 1;
  m_bLiveThumbnail = 1;
}

CLayerInternalTexture::CLayerInternalTexture(int typeId) {
  InitFromType(typeId);
  m_bSource = 1;
  m_nPreviewShape = 1;
}

void DrawInternalBuffer(CLayer& layer, CQuickBitmap& image) {
  const int W = image.GetWidth(), H = image.GetHeight();
  if (!layer.HasBuffer()) {
    layer.SetParamLabel(0, "Image was not calculated");
    return;
  }
  if (!image.IsValid()) return;
  const int cw = layer.m_nBufWidth, ch = layer.m_nBufHeight;
  const uint8_t* src = layer.GetBuffer();
  if (cw == W && ch == H && layer.m_nBufBpp == 4 && layer.m_x0 == 0 && layer.m_y0 == 0) {
    std::memcpy(image.GetData(), src, static_cast<size_t>(W) * static_cast<size_t>(H) * 4);
    image.ClearFraction();
    layer.SetParamLabel(0, layer.m_strDescription);
    return;
  }
  if (layer.m_nBufBpp != 4) return;
  const double fx = std::trunc(W * layer.m_x0), fy = std::trunc(H * layer.m_y0);
  if (std::fabs(fx) > 1e7 || std::fabs(fy) > 1e7) return;
  const int px = static_cast<int>(fx), py = static_cast<int>(fy);
  uint8_t* dst = image.GetData();
  uint8_t* frac = image.GetFractionData();
  for (int j = 0; j < ch; ++j) {
    const int y = py + j;
    if (y < 0 || y >= H) continue;
    const uint8_t* srow = src + static_cast<size_t>(ch - 1 - j) * static_cast<size_t>(cw) * 4;
    const size_t drow = static_cast<size_t>(H - 1 - y) * static_cast<size_t>(W);
    for (int k = 0; k < cw; ++k) {
      const int x = px + k;
      if (x < 0 || x >= W) continue;
      std::memcpy(dst + (drow + static_cast<size_t>(x)) * 4, srow + static_cast<size_t>(k) * 4, 4);
      if (frac) std::memset(frac + (drow + static_cast<size_t>(x)) * 3, 0, 3);
    }
  }
}

int CLayerInternalSimple::Process(CQuickBitmap& image, double) {
  m_bWholeFrame = IsParamAtMax(1) ? 0 : 1;
  DrawInternalBuffer(*this, image);
  return 1;
}

int CLayerInternalTexture::Process(CQuickBitmap& image, double) {
  m_bWholeFrame = IsParamAtMax(1) ? 0 : 1;
  int tw, th;
  GetRegionSize(image.GetWidth(), image.GetHeight(), tw, th);
  if (!HasBuffer() || m_nBufWidth != tw || m_nBufHeight != th) LoadBuffer(m_strSourceName, tw, th);
  DrawInternalBuffer(*this, image);
  return 1;
}

void CLayerInternalTexture::LoadBuffer(const std::string& name, int width, int height) {
  if (name.empty()) {
    FreeBuffer();
    return;
  }
  CISImageEx img;
  if (!img.LoadTempImage(name) && name == "wyltemp_dr.tmp") img.LoadTempImage("wyltempdlr.tmp");
  if (!img.HasImage()) return;
  if (img.m_nBits != 24 && img.ConvertToRGB() != kISOk) return;
  if (img.Resize(width, height, 17) != kISOk || img.m_nBits != 24) return;
  AllocBuffer(width, height, 4);
  img.CopyToBGRA(GetBuffer(), width, height);
}

}  // namespace wyl
