// Draw Text: the cached text and shadow masks and their composite at the
// rectangle's top-left corner.
#include "layers/layer_draw_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/gaussian_rec_blur.h"
#include "imglib/text.h"

namespace wyl {

namespace {
TextLineRenderer& Renderer() {
  static TextLineRenderer r = DefaultTextLineRenderer();
  return r;
}
img::TextFont FontOf(const std::string& face, int pixelHeight, bool bold, bool italic) {
  img::TextFont f;
  f.face = face;
  f.height = -pixelHeight;
  f.weight = bold ? 700 : 400;
  f.italic = italic;
  return f;
}
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}
}  // namespace

TextLineRenderer DefaultTextLineRenderer() {
  TextLineRenderer r;
  r.measure = [](const std::string& text, const std::string& face, int pixelHeight, bool bold, bool italic, int& width,
                 int& height) {
    int32_t w = 0, h = 0;
    // A single line (format 32) in a bounding box that never constrains it.
    if (!img::GetTextLineSize2(text, FontOf(face, pixelHeight, bold, italic), {0, 0, 100000, 100000}, img::kTextSingleLine,
                               0, &w, &h))
      return false;
    width = w;
    height = h;
    return true;
  };
  r.draw = [](const std::string& text, const std::string& face, int pixelHeight, bool bold, bool italic, uint8_t* grey,
              int width, int height) {
    // White on black, centred on one line (format 37), then the mean of the
    // three channels as the coverage.
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3, 0);
    img::SetTextTransparency(1.0);
    if (!img::DrawSmoothTextOnRGB2(rgb.data(), width, height, width * 3, text, FontOf(face, pixelHeight, bold, italic), 2,
                                   {0, 0, width, height}, img::kTextSingleLine | img::kTextCenter | img::kTextVCenter, 0,
                                   0xFFFFFF))
      return;
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i)
      grey[i] = static_cast<uint8_t>((rgb[3 * i] + rgb[3 * i + 1] + rgb[3 * i + 2]) / 3);
  };
  return r;
}

void SetTextLineRenderer(TextLineRenderer renderer) {
  Renderer() = renderer.measure && renderer.draw ? std::move(renderer) : DefaultTextLineRenderer();
}

CLayerDrawText::CLayerDrawText() {
  InitFromType(33);
  m_x0 = 0.27;
  m_y0 = 0.4;
  m_bWholeFrame = 0;
  m_nPreviewShape = 2;
}

int CLayerDrawText::Process(CQuickBitmap& image, double) {
  if (!image.IsValid()) return 1;
  const int W = image.GetWidth(), H = image.GetHeight();
  const double f = GetParamValue(2) / 100;
  const int bold = IsParamAtMax(3) ? 1 : 0, italic = IsParamAtMax(4) ? 1 : 0;
  const std::string face = Trim(GetParamLabel(5));
  const uint32_t colour = static_cast<uint32_t>(GetParamValue(6));
  const double a = GetParamValue(7) / 100;
  const bool shadow = IsParamAtMax(8);
  const uint32_t shadowColour = static_cast<uint32_t>(GetParamValue(9));
  const double e = GetParamValue(10) / 10, o = GetParamValue(11) / 10;
  const std::string text = GetParamLabel(0);
  if (text.empty()) return 1;
  const int hp = static_cast<int>(std::max(5.0, W * f));
  if (!m_bHasRender || bold != m_bLastBold || italic != m_bLastItalic || face != m_strLastFace ||
      hp != m_nLastHeight || text != m_strLastText) {
    m_TextMask.Free();
    m_ShadowMask.Free();
    m_bShadowValid = false;
    const std::string useFace = face == "default" ? std::string() : face.substr(0, 31);
    int tw = 0, th = 0;
    const TextLineRenderer& r = Renderer();
    if (r.measure && r.draw && r.measure(text, useFace, hp, bold, italic, tw, th) && tw > 0 && th > 0) {
      const int p = static_cast<int>(hp * 0.2);
      const int mw = tw + 6 * p, mh = th + p;
      m_TextMask.Create(mw, mh);
      std::vector<uint8_t> grey(static_cast<size_t>(mw) * mh, 0);
      r.draw(text, useFace, hp, bold, italic, grey.data(), mw, mh);
      std::copy(grey.begin(), grey.end(), m_TextMask.GetData());
    }
    m_bHasRender = true;
    m_bLastBold = bold;
    m_bLastItalic = italic;
    m_strLastFace = face;
    m_nLastHeight = hp;
    m_strLastText = text;
  }
  const int px = static_cast<int>(std::clamp(std::trunc(W * m_x0), -1e7, 1e7));
  const int py = static_cast<int>(std::clamp(std::trunc(H * m_y0), -1e7, 1e7));
  if (!m_TextMask.IsValid()) return 1;
  const int mw = m_TextMask.GetWidth(), mh = m_TextMask.GetHeight();
  m_x1 = static_cast<double>(px + mw) / W;
  m_y1 = static_cast<double>(mh + py) / H;
  if (shadow) {
    if (!m_bShadowValid || m_dLastShadowBlur != e) {
      m_ShadowMask.CopyFrom(&m_TextMask);
      if (e > 0.1) {
        CGaussianRecBlur blur;
        blur.BlurGray8(m_ShadowMask.GetData(), mw, mh, hp * 0.2 * e);
      }
      m_dLastShadowBlur = e;
      m_bShadowValid = true;
    }
  } else {
    m_ShadowMask.Free();
    m_bShadowValid = false;
  }
  const int d = static_cast<int>(hp * o * 0.09);
  const uint8_t* tm = m_TextMask.GetData();
  const uint8_t* sm = m_bShadowValid ? m_ShadowMask.GetData() : nullptr;
  const double tc[3] = {double(colour & 255), double((colour >> 8) & 255), double((colour >> 16) & 255)};
  const double sc[3] = {double(shadowColour & 255), double((shadowColour >> 8) & 255),
                        double((shadowColour >> 16) & 255)};
  // The masks are top-down rows.
  for (int v = 0; v < mh; ++v) {
    const int y = py + v;
    if (y < 0 || y >= H) continue;
    for (int u = 0; u < mw; ++u) {
      const int x = px + u;
      if (x < 0 || x >= W) continue;
      const double m = tm[static_cast<size_t>(v) * mw + u] * a / 255;
      double ch[3];
      image.GetPixelRGB(x, y, ch[0], ch[1], ch[2]);
      if (sm && u - d >= 0 && v - d >= 0 && u - d < mw && v - d < mh) {
        const double q = sm[static_cast<size_t>(v - d) * mw + (u - d)] * a * a / 255;
        for (int c = 0; c < 3; ++c) ch[c] = sc[c] * q + (1 - q) * ch[c];
      }
      for (int c = 0; c < 3; ++c) ch[c] = tc[c] * m + (1 - m) * ch[c];
      image.SetPixelRGB(x, y, ch[0], ch[1], ch[2]);
    }
  }
  return 1;
}

}  // namespace wyl
