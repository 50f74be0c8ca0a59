// Shape, text and screen nodes: the Simple Shape's rectangle or ellipse
// placed in full-picture percentages and mapped into the processed area,
// with an optional solid background; Draw Text's cached FreeType line with a
// soft shadow; the rotated halftone dot screens; the tiled screen mask.
#include "engine/nodes/graph_primitive.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/nodes/graph_captions.h"
#include "engine/nodes/graph_bodies.h"
#include "engine/nodes/node_types.h"
#include "platform/core/saturate.h"
#include "engine/algo/gaussian_rec_blur.h"
#include "imglib/ops_shapes.h"
#include "imglib/text.h"
#include "platform/core/parallel.h"

namespace wyl::engine {

void CGraphPrimitive::UpdateParams(int index) {
  if (index == 9) SetNumInputs(IsParamOn(9) ? 0 : 1);
}

int CGraphPrimitive::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  if (IsParamOn(9)) {
    const uint32_t fill = IsParamOn(7) ? 0xFF000000u : 0u;
    uint32_t* p = reinterpret_cast<uint32_t*>(m_Output.GetData());
    std::fill(p, p + static_cast<size_t>(w) * h, fill);
  }
  if (m_nTargetW == 0) m_nTargetW = w;
  if (m_nTargetH == 0) m_nTargetH = h;
  const int W = m_nTargetW, H = m_nTargetH;
  const double xp = GetParam(1) / 100, yp = GetParamAux(1) / 100;
  const int cx = SaturateCast<int>(W * xp), cy = SaturateCast<int>(H * (1 - yp));
  const int hx = SaturateCast<int>(W * GetParam(2) / 100 + 1) / 2, hy = SaturateCast<int>(H * GetParam(3) / 100 + 1) / 2;
  const double z = m_dZoom;
  auto mx = [&](int x) { return SaturateCast<int>(x * z - std::trunc(W * m_dLeft) * z); };
  auto my = [&](int y) { return static_cast<int>(y * z - std::trunc((1 - m_dBottom) * H) * z); };
  const int left = mx(cx - hx), right = mx(cx + hx), top = my(cy - hy), bottom = my(cy + hy);
  uint32_t color = GetParamColor(4) & 0xFFFFFF;
  if (!IsParamOn(6)) color |= 0xFF000000u;
  const double opacity = GetParam(5) / 100;
  const bool circle = GetParam(0) >= 1;
  const int ecx = left + (right - left) / 2, ecy = top + (bottom - top) / 2;
  const int rx = (right - left) / 2, ry = (bottom - top) / 2;
  if (circle)
    img::FillEllipse(m_Output.GetData(), w, h, 4, w * 4, ecx, ecy, rx, ry, color, opacity);
  else
    img::FillTransparentRect(m_Output.GetData(), w, h, 4, w * 4, left, top, right, bottom, color, opacity);
  if (!IsParamOn(7)) return 1;
  std::vector<uint8_t> mask(static_cast<size_t>(w) * h * 3, 255);
  if (circle)
    img::FillEllipse(mask.data(), w, h, 3, w * 3, ecx, ecy, rx, ry, 0, 1.0);
  else
    img::FillTransparentRect(mask.data(), w, h, 3, w * 3, left, top, right, bottom, 0, 1.0);
  const Colorref bg = GetParamColor(8);
  const uint8_t bgc[3] = {static_cast<uint8_t>(bg >> 16), static_cast<uint8_t>(bg >> 8), static_cast<uint8_t>(bg)};
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
    const double m = mask[i * 3] / 255.0;
    uint8_t* p = m_Output.GetData() + i * 4;
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] * (1 - m) + bgc[c] * m);
  }
  return 1;
}

int CGraphDrawText::Apply(const CQuickBitmap& in) {
  const std::string text = GetParamLabel(0);
  if (text.empty()) return 1;
  const int w = in.GetWidth(), h = in.GetHeight();
  std::string face = GetParamLabel(5);
  const size_t a = face.find_first_not_of(" \t\r\n"), b = face.find_last_not_of(" \t\r\n");
  face = a == std::string::npos ? std::string() : face.substr(a, b - a + 1);
  for (char& c : face) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (m_nTargetW == 0) m_nTargetW = w;
  if (m_nTargetH == 0) m_nTargetH = h;
  const int W = m_nTargetW, H = m_nTargetH;
  const double zoom = m_dZoom;
  // Font Size 30 at most: a third of the picture width.
  const int v = ParamInt(W * GetParam(2) / 100 * zoom, 5, std::max(5, SaturateCast<int>(W * 0.3 * std::max(zoom, 0.0)) + 1));
  const bool bold = IsParamOn(3), italic = IsParamOn(4);
  if (m_Coverage.empty() || bold != m_bKeyBold || italic != m_bKeyItalic || face != m_sKeyFace || v != m_nKeySize ||
      text != m_sKeyText) {
    img::TextFont font;
    font.face = face == "default" ? std::string() : face.substr(0, 31);
    font.height = -std::max(v, 5);
    font.weight = bold ? 700 : 400;
    font.italic = italic;
    int32_t tw = 0, th = 0;
    img::GetTextLineSize2(text, font, {0, 0, 100000, 100000}, 32, 4, &tw, &th);
    img::SetTextTransparency(1.0);
    if (tw > 0 && th > 0) {
      const int c = static_cast<int>(v * 0.2);
      const int cw = tw + 6 * c, ch = th + c;
      std::vector<uint8_t> rgb(static_cast<size_t>(cw) * ch * 3, 0);
      img::DrawSmoothTextOnRGB2(rgb.data(), cw, ch, cw * 3, text, font, 2, {0, 0, cw, ch}, 37, 4, 0xFFFFFF);
      m_Coverage.resize(static_cast<size_t>(cw) * ch);
      for (size_t i = 0; i < m_Coverage.size(); ++i)
        m_Coverage[i] = static_cast<uint8_t>((rgb[i * 3] + rgb[i * 3 + 1] + rgb[i * 3 + 2]) / 3);
      m_nCoverW = cw, m_nCoverH = ch;
      m_Shadow.clear();
    }
    m_bKeyBold = bold, m_bKeyItalic = italic, m_sKeyFace = face, m_nKeySize = v, m_sKeyText = text;
  }
  if (m_Coverage.empty()) return 1;
  const int bw = m_nCoverW, bh = m_nCoverH;
  const int X = SaturateCast<int>((std::trunc(W * GetParam(1) / 100) - SaturateCast<int>(bw / zoom) / 2) * zoom -
                                 std::trunc(W * m_dLeft) * zoom);
  const int Y = SaturateCast<int>((std::trunc(H * GetParamAux(1) / 100) - SaturateCast<int>(bh / zoom) / 2) * zoom -
                                 std::trunc(H * m_dTop) * zoom);
  if (IsParamOn(8)) {
    const double blur = GetParam(10) * 0.1;
    if (m_Shadow.empty() || blur != m_dShadowBlur) {
      m_Shadow = m_Coverage;
      if (blur > 0.1) CGaussianRecBlur().BlurGray8(m_Shadow.data(), bw, bh, 2 * v * 0.2 * blur);
      m_dShadowBlur = blur;
    }
  } else {
    m_Shadow.clear();
  }
  const int s = SaturateCast<int>(v * GetParam(11) * 0.1 * 0.09);
  const double o = GetParam(7) / 100;
  const Colorref tc = GetParamColor(6), sc = GetParamColor(9);
  const double text_c[3] = {double((tc >> 16) & 255), double((tc >> 8) & 255), double(tc & 255)};
  const double shadow_c[3] = {double((sc >> 16) & 255), double((sc >> 8) & 255), double(sc & 255)};
  for (int cy = 0; cy < bh; ++cy) {
    const int py = Y + cy;
    if (py < 0 || py >= h) continue;
    uint8_t* row = PixelAt(m_Output, 0, h - 1 - py);
    for (int cx = 0; cx < bw; ++cx) {
      const int px = X + cx;
      if (px < 0 || px >= w) continue;
      uint8_t* p = row + static_cast<size_t>(px) * 4;
      const double al = m_Coverage[static_cast<size_t>(cy) * bw + cx] * o / 255;
      double base[3] = {double(p[0]), double(p[1]), double(p[2])};
      const int sx = cx - s, sy = cy - s;
      if (!m_Shadow.empty() && sx >= 0 && sy >= 0 && sx < bw && sy < bh) {
        const double sa = m_Shadow[static_cast<size_t>(sy) * bw + sx] * o * o / 255;
        for (int c = 0; c < 3; ++c) base[c] = std::trunc(std::min(255.0, base[c] * (1 - sa) + shadow_c[c] * sa));
      }
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min(255.0, base[c] * (1 - al) + text_c[c] * al));
    }
  }
  return 1;
}

int CGraphHalftone::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const double z = IsParamOn(4) ? m_dZoom : 1.0;
  // Dot sizes within the declared 2..100 (scaled), at least half a pixel.
  const double dot = GetParam(0) > 2 ? std::min(GetParam(0), 100.0) : 2.0;
  const float q = std::max(static_cast<float>(dot * (z > 0 ? std::min(z, 1.0) : 1.0)), 0.5f);
  const double t = q * 2 * 1.414, u = t / 2, rmax = u * 1.414;
  const bool mono = IsParamOn(2), invert = IsParamOn(3);
  struct Screen {
    int channel;  // byte written (and read in colour mode)
    double offset;
  };
  const Screen colour[3] = {{2, 108}, {1, 162}, {0, 90}};
  const Screen grey[1] = {{-1, 90}};
  const Screen* screens = mono ? grey : colour;
  const int count = mono ? 1 : 3;
  auto mod = [t](double a) {
    if (t == 0) return 0.0;
    double m = a - std::trunc(a / t) * t;
    if (m < 0) m += t;
    return m;
  };
  std::vector<uint8_t> g;
  if (mono) {
    g.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < g.size(); ++i) {
      const uint8_t* p = in.GetData() + i * 4;
      g[i] = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
    }
  }
  static const int kCells[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (int k = 0; k < count; ++k) {
    if (Stopped()) return 0;
    const Screen& sc = screens[k];
    const double turn = std::isfinite(GetParam(1)) ? std::fmod(GetParam(1), 360.0) : 0.0;
    const float angle = static_cast<float>((turn + sc.offset) * 3.14159265358 / 180);
    const float sn = std::sin(angle), cs = std::cos(angle);
    wyl::parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
      for (int y = static_cast<int>(y0); y < y1 && !StopRequested(); ++y)
        for (int x = 0; x < w; ++x) {
          const double p = x * cs + y * sn, r = y * cs - x * sn;
          const double P = p - mod(p - u) + u, Q = r - mod(r - u) + u;
          double n = 1;
          for (const auto& cell : kCells) {
            const double pc = P + t * cell[0], qc = Q + t * cell[1];
            const double px = pc * cs - qc * sn, py = qc * cs + pc * sn;
            const int ix = std::clamp(static_cast<int>(px), 0, w - 1), iy = std::clamp(static_cast<int>(py), 0, h - 1);
            const int gv = mono ? g[static_cast<size_t>(iy) * w + ix] : PixelAt(in, ix, iy)[sc.channel];
            const float f = gv * 0.003921569f;
            const double rd = (1 - f * f) * rmax;
            const double dd = std::sqrt((y - py) * (y - py) + (x - px) * (x - px));
            double cover;
            if (rd < dd)
              cover = 0;
            else if (rd >= dd + 1)
              cover = 1;
            else {
              const double ww = rd - dd;
              cover = (3 - 2 * ww) * ww * ww;
            }
            n = std::min(n, 1 - cover);
          }
          int value = static_cast<int>(n * 255);
          if (invert) value = 255 - value;
          uint8_t* o = PixelAt(m_Output, x, y);
          if (mono)
            o[0] = o[1] = o[2] = static_cast<uint8_t>(value);
          else
            o[sc.channel] = static_cast<uint8_t>(value);
        }
    }, 16);
  }
  return Stopped() ? 0 : 1;
}

int CGraphLinescreen::Process2(CQuickBitmap* in1, CQuickBitmap* in2) {
  return CatchMemory([&] {
    if (!CheckTwoInputs(in1, in2, m_sStatus)) return 0;
    if (!StartFrom(in1)) return 0;
    const int w = in1->GetWidth(), h = in1->GetHeight();
    const int mw = in2->GetWidth(), mh = in2->GetHeight();
    const double hs = GetParam(0) * 255;
    const bool mono = IsParamOn(1);
    for (int i = 0; i < h; ++i) {
      const uint8_t* mrow = PixelAt(*in2, 0, i % mh);
      for (int j = 0; j < w; ++j) {
        const int o = mrow[static_cast<size_t>(j % mw) * 4];
        uint8_t* p = PixelAt(m_Output, j, i);
        const int mean = (p[0] + p[1] + p[2]) / 3;
        for (int c = 0; c < 3; ++c) {
          const double E = mono ? mean : p[c];
          double s;
          if (o < E - hs)
            s = 0;
          else if (o >= E + hs)
            s = 1;
          else {
            const double ww = (o - (E - hs)) / (2 * hs);
            s = (3 - 2 * ww) * ww * ww;
          }
          p[c] = static_cast<uint8_t>((1 - s) * 255);
        }
      }
    }
    return 1;
  });
}

void CGraphDrawText::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, "Text", nullptr);
}

void CGraphLinescreen::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawTwoInputBody(*this, dc, ox, oy, selected, zoom, "Image", "Screen Mask");
}

static const NodeParamDecl kPrimitiveParams[] = {
    {"Rectangle|Circle", 0, 0, 1, kKindSelector, 0},
    {"Item Text", 50, 0, 100, kKindPosition, 50},
    {"Width %", 40, 0, 100, kKindSlider, 0},
    {"Height %", 20, 0, 100, kKindSlider, 0},
    {"Color", 0, 0, 16777215, kKindColor, 9868167},
    {"Opacity", 100, 0, 100, kKindSlider, 0},
    {"Apply to Alpha Channel", 0, 0, 1, kKindOnOff, 0},
    {"Solid Background", 0, 0, 1, kKindOnOff, 0},
    {"BG Color", 0, 0, 16777215, kKindColor, 9868167},
    {"Remove Input Node", 0, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kPrimitiveType = {
    .type_id = 26,
    .class_name = "CGraphPrimitive",
    .display_name = "Simple Shape",
    .keyword = "primitive",
    .search_words = "primitive circle rectangle square",
    .category = 1,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 100,
    .height = 50,
    .body_color = 0x00688B,
    .caption_color = 0x828282,
    .params = kPrimitiveParams,
    .create = &MakeNode<CGraphPrimitive>,
};

static const NodeParamDecl kDrawTextParams[] = {
    {"The Text", 0, 0, 0, kKindMultiLine, 0},
    {"Position", 49, 0, 100, kKindPosition, 47},
    {"Font Size", 10, 1, 30, kKindSlider, 0},
    {"Bold", 0, 0, 1, kKindOnOff, 0},
    {"Italics", 0, 0, 1, kKindOnOff, 0},
    {"Default ", 0, 0, 1, kKindFont, 0},
    {"Text Color ", 65279, 0, 16777215, kKindColor, 9868167},
    {"Opacity", 100, 0, 100, kKindSlider, 0},
    {"Shadow/Glow", 1, 0, 1, kKindOnOff, 0},
    {"Shadow Color ", 0, 0, 16777215, kKindColor, 0},
    {"Shadow Blur", 5, 0, 10, kKindSlider, 0},
    {"Shadow Offset", 5, 0, 10, kKindSlider, 0},
};
const NodeTypeInfo kDrawTextType = {
    .type_id = 37,
    .class_name = "CGraphDrawText",
    .display_name = "Draw Text",
    .keyword = "drawtext",
    .search_words = "",
    .category = 1,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 50,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kDrawTextParams,
    .create = &MakeNode<CGraphDrawText>,
};

static const NodeParamDecl kHalftoneParams[] = {
    {"Dot Size", 2, 2, 100, kKindSlider, 1},
    {"Angle", 0, 0, 90, kKindSlider, 1},
    {"Monochromatic", 0, 0, 1, kKindOnOff, 0},
    {"Invert", 0, 0, 1, kKindOnOff, 0},
    {"Scale Dot size with Zoom", 0, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kHalftoneType = {
    .type_id = 56,
    .class_name = "CGraphHalftone",
    .display_name = "Halftone",
    .keyword = "halftone",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 70,
    .height = 50,
    .body_color = 0x292929,
    .caption_color = 0x828282,
    .params = kHalftoneParams,
    .create = &MakeNode<CGraphHalftone>,
};

static const NodeParamDecl kLinescreenParams[] = {
    {"Softness", 0.1, 0, 0.3, kKindSlider, 0},
    {"Monochromatic", 0, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kLinescreenType = {
    .type_id = 57,
    .class_name = "CGraphLinescreen",
    .display_name = "Screen Mask",
    .keyword = "screenmask",
    .search_words = "",
    .category = 0,
    .inputs = 2,
    .outputs = 1,
    .flags = kNodeAnyInputSize,
    .width = 80,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kLinescreenParams,
    .create = &MakeNode<CGraphLinescreen>,
};

}  // namespace wyl::engine
