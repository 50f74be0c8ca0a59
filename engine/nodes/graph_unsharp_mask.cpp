// Sharpen nodes: unsharp mask against the recursive Gaussian, 3 x 3 sharpen,
// inverse-diffusion matrix sharpen, shock sharpen, harmonics equaliser, high
// pass, polarize and the paintery (oil paint) effect.
#include "engine/nodes/graph_unsharp_mask.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/algo/crc32_fast.h"
#include "engine/algo/gaussian_rec_blur.h"
#include "engine/algo/laplace_pyramid.h"
#include "engine/algo/oil_paint.h"
#include "engine/algo/shock_sharpen.h"
#include "imaging/float_img.h"
#include "engine/nodes/graph_captions.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine {

int CGraphUnsharpMask::Apply(const CQuickBitmap& in) {
  CGaussianRecBlur().UnsharpMaskDeriche(in.GetData(), m_Output.GetData(), in.GetWidth(), in.GetHeight(),
                                        GetParam(1) * m_dZoom, GetParam(0), static_cast<int>(GetParam(2)), 4);
  return 1;
}

int CGraphSharpenSimple::Apply(const CQuickBitmap& in) {
  const int amount = static_cast<int>(GetParam(0) * m_dZoom);
  if (amount > 0) CGaussianRecBlur().Sharpen(m_Output.GetData(), in.GetWidth(), in.GetHeight(), 4, amount);
  return 1;
}

// Inverse diffusion: every value moves along 4 v - (its four neighbours),
// scaled so that the largest move is `a` levels, then cut to the original range.
int CGraphSharpenInv::Apply(const CQuickBitmap& in) {
  static const double kScale[3] = {1, 10, 100};
  const float a = static_cast<float>(GetParam(0) * kScale[std::clamp(static_cast<int>(GetParam(1)), 0, 2)]);
  const int w = in.GetWidth(), h = in.GetHeight();
  const size_t n = static_cast<size_t>(w) * h;
  std::vector<float> vel(n * 3);
  float m = 0, lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        auto at = [&](int xx, int yy) {
          return static_cast<float>(PixelAt(in, std::clamp(xx, 0, w - 1), std::clamp(yy, 0, h - 1))[c]);
        };
        const float v = at(x, y);
        lo[c] = std::min(lo[c], v), hi[c] = std::max(hi[c], v);
        const float d = 4 * v - (at(x - 1, y) + at(x + 1, y) + at(x, y - 1) + at(x, y + 1));
        vel[(static_cast<size_t>(y) * w + x) * 3 + c] = d;
        m = std::max(m, std::fabs(d));
      }
  if (m <= 0) return 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* o = PixelAt(m_Output, x, y);
      for (int c = 0; c < 3; ++c) {
        const float v = o[c] + vel[(static_cast<size_t>(y) * w + x) * 3 + c] * a / m;
        o[c] = ClampByte(std::clamp(v, lo[c], hi[c]));
      }
    }
  return 1;
}

int CGraphHighPass::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const double r = 5 * GetParam(0) * m_dZoom;
  CGaussianRecBlur().BlurDeriche(m_Output.GetData(), w, h, r, r, 4);
  const bool desaturate = IsParamOn(2);
  int lo = 255, hi = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* o = PixelAt(m_Output, x, y);
      const uint8_t* p = PixelAt(in, x, y);
      int v[3];
      for (int c = 0; c < 3; ++c) v[c] = (o[c] - p[c] + 255) / 2;
      if (desaturate) v[0] = v[1] = v[2] = (v[0] + v[1] + v[2]) / 3;
      for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(v[c]);
      o[3] = p[3];
      const int mean = (v[0] + v[1] + v[2]) / 3;
      hi = std::max(hi, mean), lo = std::min(lo, mean);
    }
  if (!IsParamOn(1)) return 1;
  if (hi == lo) hi = lo + 1;
  const float s = static_cast<float>(255.0 / (hi - lo));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* o = PixelAt(m_Output, x, y);
      for (int c = 0; c < 3; ++c) o[c] = ClampByte(std::trunc((o[c] - lo) * s));
    }
  return 1;
}

// The CRC-32 of a picture's pixel bytes (0 for pictures beyond 2 GiB, which
// then always count as changed).
static int32_t PixelCrc(const CQuickBitmap& b) {
  const int64_t bytes = static_cast<int64_t>(b.GetWidth()) * b.GetHeight() * 4;
  return bytes <= INT32_MAX ? CCRC32fast().Update(b.GetData(), static_cast<int>(bytes)) : 0;
}

int CGraphShockSharp::Process(CQuickBitmap* in) {
  if (in && in->IsValid() && IsParamOn(0)) {
    const int32_t crc = PixelCrc(*in);
    const bool same = crc != 0 && crc == m_nCrc && m_Output.IsValid() && m_Output.GetWidth() == in->GetWidth() &&
                      m_Output.GetHeight() == in->GetHeight() && m_fBypassedMark == 0;
    m_nCrc = crc;
    if (same) {
      m_sStatus.clear();
      return 1;
    }
  }
  return CEffectNode::Process(in);
}

int CGraphShockSharp::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  m_fBypassedMark = 0;
  ShockSharpenBGRA(m_Output.GetData(), w, h, 100.0f, 10.0f);
  return 1;
}

int CGraphHarmonicSharp::LevelOffset(double zoom) {
  if (!(zoom < 1) || zoom <= 0) return 0;
  const int q = static_cast<int>(1 / zoom);
  for (int i = 1; i <= 9; ++i)
    if ((1 << i) >= q) return i;
  return 0;
}

int CGraphHarmonicSharp::SetRenderContext(int width, int height, int main_width, int main_height, double x0,
                                          double y0, double sx, double sy, double zoom) {
  if (!CEffectNode::SetRenderContext(width, height, main_width, main_height, x0, y0, sx, sy, zoom)) return 0;
  const int k = LevelOffset(zoom);
  for (int j = 0; j <= 6; ++j) Params().ShowParam(j, j >= k);
  return 1;
}

void CGraphHarmonicSharp::ResetParams() {
  for (int i = 0; i < 8; ++i) SetParam(i, 0);
}

int CGraphHarmonicSharp::OnParamChanged(int index, int) {
  if (index == 8) ResetParams();
  return 1;
}

int CGraphHarmonicSharp::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const int k = LevelOffset(m_dZoom);
  CLaplacePyramid pyramid;
  pyramid.Build(m_Output.GetData(), w, h, 9);
  const int n = pyramid.GetLevelCount();
  for (int level = 0; level + 1 < n; ++level) {
    const int hi = level + k;
    const double f = hi < 8 ? 1 + GetParam(hi) * 2 * 0.01 : 1.0;
    if (f == 1) continue;
    int16_t* d = pyramid.GetLevelData(level);
    const Size s = pyramid.GetLevelSize(level);
    const size_t count = static_cast<size_t>(s.cx) * s.cy * 3;
    for (size_t i = 0; i < count; ++i) d[i] = static_cast<int16_t>(static_cast<int>(d[i] * f));
  }
  pyramid.Collapse();
  pyramid.GetImage(m_Output.GetData(), w, h);
  return 1;
}

int CGraphPolarize::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const float m = static_cast<float>(GetParam(0) * 0.01), t = 1 - m;
  const int mode = static_cast<int>(GetParam(1));
  const size_t n = static_cast<size_t>(w) * h;
  uint8_t* p = m_Output.GetData();
  for (size_t i = 0; i < n; ++i, p += 4) {
    const int B = p[0], G = p[1], R = p[2];
    int d, e;
    if (mode == 1)
      d = R - B, e = R - G;
    else if (mode == 2)
      d = G - R, e = G - B;
    else
      d = B - R, e = B - G;
    const float o = static_cast<float>(std::trunc((e + d) * 0.5));
    for (int c = 0; c < 3; ++c) p[c] = ClampByte((p[c] - o) * m + p[c] * t);
  }
  return 1;
}

int CGraphScribble::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  std::vector<uint8_t> src(static_cast<size_t>(w) * h * 3), dst(src.size());
  in.CopyToRGB(src.data(), w, h);
  const int brush = ParamInt(GetParam(0) * m_dZoom, 1, 50);
  const unsigned flags = (IsParamOn(2) ? kOilBlendEdges : 0u) | (IsParamOn(3) ? kOilIncreaseContrast : 0u);
  OilPaintRGB(src.data(), w, h, w * 3, dst.data(), w * 3, brush, ParamInt(GetParam(1), 2, 256), flags);
  // Back into the bottom-up output, opaque colours under the input's alpha.
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = &dst[static_cast<size_t>(h - 1 - y) * w * 3];
    uint8_t* o = PixelAt(m_Output, 0, y);
    for (int x = 0; x < w; ++x, s += 3, o += 4) o[0] = s[2], o[1] = s[1], o[2] = s[0];
  }
  return 1;
}

void CGraphSharpenInv::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, "DMXS", "Diffusion Matrix Sharpen");
}
void CGraphShockSharp::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, "Shock Sharp", nullptr);
}
void CGraphHarmonicSharp::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, "Harmonics", "Adjust Harmonics");
}
void CGraphScribble::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, "Paintery", "Paintery Effect");
}

static const NodeParamDecl kUnsharpMaskParams[] = {
    {"Amount", 1, 0, 2, kKindSlider, 0},
    {"Radius", 4.153, 0.1, 250, kKindLog, 19.733},
    {"Threshold", 0, 0, 255, kKindSlider, 0},
    {"Note: Zoom to 1:1 to correctly evaluate the sharpening level", 0, 0, 255, kKindNote, 0},
};
const NodeTypeInfo kUnsharpMaskType = {
    .type_id = 13,
    .class_name = "CGraphUnsharpMask",
    .display_name = "Unsharp Mask",
    .keyword = "unsharp",
    .search_words = "sharpen",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 100,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kUnsharpMaskParams,
    .create = &MakeNode<CGraphUnsharpMask>,
};

static const NodeParamDecl kSharpenSimpleParams[] = {
    {"Amount", 21.875, 0, 100, kKindSlider, 0},
    {"Note: Zoom to 1:1 to correctly evaluate the sharpening level", 0, 0, 255, kKindNote, 0},
};
const NodeTypeInfo kSharpenSimpleType = {
    .type_id = 101,
    .class_name = "CGraphSharpenSimple",
    .display_name = "Sharpen",
    .keyword = "sharpen",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 70,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kSharpenSimpleParams,
    .create = &MakeNode<CGraphSharpenSimple>,
};

static const NodeParamDecl kSharpenInvParams[] = {
    {"H-F Amplitude", 50, 0, 100, kKindSlider, 0},
    {"Multiply by 1x|Multiply by 10x|Multiply by 100x", 0, 0, 2, kKindSelector, 0},
};
const NodeTypeInfo kSharpenInvType = {
    .type_id = 49,
    .class_name = "CGraphSharpenInv",
    .display_name = "Matrix Sharpen",
    .keyword = "matrixsharp",
    .search_words = "DMXS diffusion",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 70,
    .height = 50,
    .body_color = 0xBB7C06,
    .caption_color = 0x202020,
    .params = kSharpenInvParams,
    .create = &MakeNode<CGraphSharpenInv>,
};

static const NodeParamDecl kShockSharpParams[] = {
    {"Recalc only when necessary", 1, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kShockSharpType = {
    .type_id = 43,
    .class_name = "CGraphShockSharp",
    .display_name = "Shock Sharpen",
    .keyword = "shocksharp",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeSlow,
    .width = 100,
    .height = 50,
    .body_color = 0x12A9C7,
    .caption_color = 0x202020,
    .params = kShockSharpParams,
    .create = &MakeNode<CGraphShockSharp>,
};

static const NodeParamDecl kHarmonicSharpParams[] = {
    {"1st Harmonic", 0, -100, 100, kKindSlider, 0},
    {"2nd Harmonic", 0, -100, 100, kKindSlider, 0},
    {"3rd Harmonic", 0, -100, 100, kKindSlider, 0},
    {"4th Harmonic", 0, -100, 100, kKindSlider, 0},
    {"5th Harmonic", 0, -100, 100, kKindSlider, 0},
    {"6th Harmonic", 0, -100, 100, kKindSlider, 0},
    {"7th Harmonic", 0, -100, 100, kKindSlider, 0},
    {"8th Harmonic", 0, -100, 100, kKindSlider, 0},
    {"Reset All", 0, -100, 1, kKindButton, 0},
    {"You have to Zoom In to see and adjust higher harmonics", 0, 0, 1, kKindNote, 0},
};
const NodeTypeInfo kHarmonicSharpType = {
    .type_id = 74,
    .class_name = "CGraphHarmonicSharp",
    .display_name = "Harmonics",
    .keyword = "harmonics",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 80,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kHarmonicSharpParams,
    .create = &MakeNode<CGraphHarmonicSharp>,
};

static const NodeParamDecl kHighPassParams[] = {
    {"Radius", 3, 0, 20, kKindSlider, 0},
    {"Normalize", 1, 0, 1, kKindOnOff, 0},
    {"Desaturate", 0, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kHighPassType = {
    .type_id = 67,
    .class_name = "CGraphHighPass",
    .display_name = "High Pass",
    .keyword = "highpass",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 70,
    .height = 50,
    .body_color = 0x00CC99,
    .caption_color = 0x000000,
    .params = kHighPassParams,
    .create = &MakeNode<CGraphHighPass>,
};

static const NodeParamDecl kPolarizeParams[] = {
    {"Strength", 50, 0, 100, kKindSlider, 0},
    {"Polarize Blue Light|Polarize Red Light|Polarize Green Light", 0, 0, 2, kKindSelector, 0},
};
const NodeTypeInfo kPolarizeType = {
    .type_id = 90,
    .class_name = "CGraphPolarize",
    .display_name = "Polarize",
    .keyword = "polarize",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 70,
    .height = 50,
    .body_color = 0x993333,
    .caption_color = 0x828282,
    .params = kPolarizeParams,
    .create = &MakeNode<CGraphPolarize>,
};

static const NodeParamDecl kScribbleParams[] = {
    {"Brush Width", 29, 1, 50, kKindSlider, 1},
    {"Color Density", 42, 10, 128, kKindSlider, 0},
    {"Blend Edges", 1, 0, 1, kKindOnOff, 0},
    {"Increase Contrast", 1, 0, 1, kKindOnOff, 0},
    {"You need to zoom to 1:1 to see the exact effect of this filter.", 0, 0, 1, kKindNote, 0},
};
const NodeTypeInfo kScribbleType = {
    .type_id = 14,
    .class_name = "CGraphScribble",
    .display_name = "Paintery Effect",
    .keyword = "painter",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 70,
    .height = 50,
    .body_color = 0x663300,
    .caption_color = 0x828282,
    .params = kScribbleParams,
    .create = &MakeNode<CGraphScribble>,
};

}  // namespace wyl::engine
