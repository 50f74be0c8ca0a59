// Texture File: the cached texture (reloaded only when its name, a switch
// or the placed size changes), its thumbnail, the stretched or placed draw
// and the second pass after the clipped layers.
#include "layers/layer_texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wyl {

namespace {
// (a x (255 - alpha) + b x alpha) / 255, rounded: fully opaque texels keep
// their value instead of coming out one level dark.
inline uint8_t MixByAlpha(int a, int b, int alpha) { return static_cast<uint8_t>((a * (255 - alpha) + b * alpha + 127) / 255); }
}  // namespace

CLayerTexture::CLayerTexture() {
  InitFromType(22);
  m_bSource = 1;
  m_nPreviewShape = 1;
  m_strDataFolder = "Textures";
  m_bLiveThumbnail = 1;
}

bool CLayerTexture::LoadTexture(int W, int H) {
  const std::string name = GetParamLabel(0);
  if (name.empty()) return false;
  const int inv = IsParamAtMax(2) ? 1 : 0, stretch = IsParamAtMax(3) ? 1 : 0, rot = IsParamAtMax(4) ? 1 : 0;
  int pw, ph;
  GetRegionSize(W, H, pw, ph);
  const bool reload = !HasBuffer() || (!stretch && (m_nBufWidth != pw || m_nBufHeight != ph)) ||
                      name != m_strLoadedPath || inv != m_bLastInvert || rot != m_bLastRotate ||
                      stretch != m_bLastStretch;
  if (!reload) return false;
  m_strLoadedPath = name;
  CISImageEx img;
  // A four-channel file must arrive with its alpha: the reader's RGB-forced
  // flag would flatten it to 24 bits. Depths below 24 are widened below.
  img.m_bForceRGB = 0;
  const auto path = ResolveDataPath(name, "WYL", "Textures");
  if (path.empty() || img.LoadFile(path, 27) != kISOk || !img.HasImage()) {
    AllocBuffer(1, 1, 3);
  } else {
    if (img.m_nBits < 24) img.ConvertToRGB();
    const int iw = static_cast<int>(img.m_nWidth), ih = static_cast<int>(img.m_nHeight);
    if (rot && ((W > H && ih > iw) || (H > W && iw > ih))) img.Rotate(90);
    if (stretch != m_bLastStretch) {
      if (stretch) {
        m_x0 = m_y0 = 0;
        m_x1 = m_y1 = 1;
      } else if (m_x0 == 0 && m_y0 == 0 && m_x1 == 1 && m_y1 == 1 && W > 0 && H > 0) {
        const double a = static_cast<double>(img.m_nWidth) / img.m_nHeight;
        const int tw = W / 3, th = H / 3;
        int w, h;
        if (tw > th) {
          w = static_cast<int>(th * a);
          h = th;
        } else {
          w = tw;
          h = static_cast<int>(tw / a);
        }
        m_x0 = (W - w) * 0.5 / W;
        m_y0 = (H - h) * 0.5 / H;
        m_x1 = static_cast<double>(w) / W + m_x0;
        m_y1 = static_cast<double>(h) / H + m_y0;
      }
    }
    if (!stretch) {
      GetRegionSize(W, H, pw, ph);
      img.Resize(pw, ph, 0);
    }
    if (img.HasImage() && (img.m_nBits == 24 || img.m_nBits == 32)) {
      const int bpp = static_cast<int>(img.m_nBits / 8);
      AllocBuffer(static_cast<int>(img.m_nWidth), static_cast<int>(img.m_nHeight), bpp);
      std::memcpy(GetBuffer(), img.GetPixels(), static_cast<size_t>(img.m_nWidth) * img.m_nHeight * bpp);
      // The list thumbnail: 50 x 30, a four-channel texture over a checker.
      CISImageEx thumb;
      if (bpp == 3) {
        thumb.ResampleFromWithFilter(50, 30, img, 16);
      } else {
        CISImageEx small;
        if (small.ResizeFrom(img, 50, 30, 16, false, false) == kISOk && small.m_nBits == 32) {
          CQuickBitmap q;
          q.SetFromRGBAOverChecker(small.GetPixels(), 50, 30, 2);
          std::vector<uint8_t> rgb(50 * 30 * 3);
          q.CopyToRGB(rgb.data(), 50, 30);
          thumb.CreateFromRGB(rgb.data(), 50, 30);
        }
      }
      if (thumb.HasImage()) {
        if (inv) thumb.Invert();
        m_ListImage.TakeOver(thumb);
      }
    } else {
      AllocBuffer(1, 1, 3);
    }
  }
  m_bLastInvert = inv;
  m_bLastStretch = stretch;
  m_bLastRotate = rot;
  return true;
}

int CLayerTexture::Process(CQuickBitmap& image, double) {
  if (GetParamLabel(0).empty()) return 0;
  const int W = image.GetWidth(), H = image.GetHeight();
  LoadTexture(W, H);
  const bool stretch = IsParamAtMax(3), inv = IsParamAtMax(2);
  m_bWholeFrame = stretch ? 1 : 0;
  if (!HasBuffer() || m_nBufWidth <= 1 || m_nBufHeight <= 1 || !image.IsValid()) return 1;
  const int bpp = m_nBufBpp;
  uint8_t* d = image.GetData();
  uint8_t* frac = image.GetFractionData();
  if (stretch) {
    CISImageEx tex;
    if (tex.Create(static_cast<uint32_t>(m_nBufWidth), static_cast<uint32_t>(m_nBufHeight), bpp * 8) != kISOk) return 1;
    std::memcpy(tex.GetPixels(), GetBuffer(), m_Buffer.size());
    if (tex.Resize(W, H, 17) != kISOk || static_cast<int>(tex.m_nBits) != bpp * 8) return 1;
    if (inv) tex.Invert();
    const uint8_t* t = tex.GetPixels();
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const size_t di = static_cast<size_t>(H - 1 - y) * W + x;
        const uint8_t* tp = t + (static_cast<size_t>(y) * W + x) * bpp;
        uint8_t* p = d + di * 4;
        if (bpp == 4) {
          const int a = tp[3];
          p[2] = MixByAlpha(p[2], tp[0], a);
          p[1] = MixByAlpha(p[1], tp[1], a);
          p[0] = MixByAlpha(p[0], tp[2], a);
          p[3] = static_cast<uint8_t>(a);
          if (frac)
            for (int c = 0; c < 3; ++c) frac[di * 3 + c] = static_cast<uint8_t>(frac[di * 3 + c] * (255 - a) / 255);
        } else {
          p[2] = tp[0];
          p[1] = tp[1];
          p[0] = tp[2];
          p[3] = 255;
          if (frac) std::memset(frac + di * 3, 0, 3);
        }
      }
    return 1;
  }
  if (bpp == 4)
    for (size_t i = 0; i < image.PixelCount(); ++i) d[i * 4 + 3] = 0;
  auto toInt = [](double v) { return static_cast<int>(std::clamp(std::trunc(v), -1e7, 1e7)); };
  const int left = toInt(W * m_x0), top = toInt(H * m_y0);
  const uint8_t* buf = GetBuffer();
  for (int r = 0; r < m_nBufHeight; ++r) {
    const int y = top + r;
    if (y < 0 || y >= H) continue;
    for (int c = 0; c < m_nBufWidth; ++c) {
      const int x = left + c;
      if (x < 0 || x >= W) continue;
      const uint8_t* tp = buf + (static_cast<size_t>(r) * m_nBufWidth + c) * bpp;
      const size_t di = static_cast<size_t>(H - 1 - y) * W + x;
      uint8_t* p = d + di * 4;
      uint8_t rgb[3] = {tp[0], tp[1], tp[2]};
      if (inv)
        for (auto& v : rgb) v = static_cast<uint8_t>(255 - v);
      if (bpp == 4) {
        const double a = tp[3] / 255.0;
        p[2] = static_cast<uint8_t>(std::clamp(std::trunc(rgb[0] * a + p[2] * (1 - a)), 0.0, 255.0));
        p[1] = static_cast<uint8_t>(std::clamp(std::trunc(rgb[1] * a + p[1] * (1 - a)), 0.0, 255.0));
        p[0] = static_cast<uint8_t>(std::clamp(std::trunc(rgb[2] * a + p[0] * (1 - a)), 0.0, 255.0));
        p[3] = tp[3];
      } else {
        p[2] = rgb[0];
        p[1] = rgb[1];
        p[0] = rgb[2];
        p[3] = 255;
      }
      if (frac) std::memset(frac + di * 3, 0, 3);
    }
  }
  return 1;
}

int CLayerTexture::ProcessWithImage(CQuickBitmap& L, CQuickBitmap& D, double) {
  if (!HasBuffer() || L.GetWidth() != D.GetWidth() || L.GetHeight() != D.GetHeight() || !L.IsValid()) return 0;
  if (m_nBufBpp != 4) return 1;
  uint8_t* l = L.GetData();
  const uint8_t* d = D.GetData();
  uint8_t* lf = L.GetFractionData();
  const uint8_t* df = D.GetFractionData();
  for (size_t i = 0; i < L.PixelCount(); ++i) {
    const int a = l[i * 4 + 3];
    for (int c = 0; c < 3; ++c) l[i * 4 + c] = MixByAlpha(d[i * 4 + c], l[i * 4 + c], a);
    if (lf && df)
      for (int c = 0; c < 3; ++c) lf[i * 3 + c] = MixByAlpha(df[i * 3 + c], lf[i * 3 + c], a);
  }
  return 1;
}

}  // namespace wyl
