// Pattern and noise generator nodes: the Generator's checkerboards, channel
// copies, solid and transparent fills; declarations of Gradient, Gradient
// Mask, Noise, Fractal Noise, Turbulence, Turbulence 2, Neural Pattern and
// Pixel Disperse.
#include "engine/nodes/graph_generator.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/node_types.h"

namespace wyl::engine {

namespace {

// Cells of `cell` pixels; the cell at memory row 0, column 0 takes colour b.
void Checker(CQuickBitmap& img, int cell, Colorref a, Colorref b) {
  const int w = img.GetWidth(), h = img.GetHeight();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = PixelAt(img, x, y);
      if (cell > 0) {
        const Colorref c = ((x / cell + y / cell) & 1) ? a : b;
        p[0] = static_cast<uint8_t>(c >> 16), p[1] = static_cast<uint8_t>(c >> 8), p[2] = static_cast<uint8_t>(c);
      }
      p[3] = 255;
    }
}

}  // namespace

int CGraphGenerator::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const int mode = static_cast<int>(GetParam(0));
  const Colorref color = static_cast<Colorref>(GetParam(2));
  switch (mode) {
    case 1: Checker(m_Output, w / 15, 0x000000, 0xFFFFFF); break;
    case 2: Checker(m_Output, w / 15, RGB(100, 100, 100), RGB(156, 156, 156)); break;
    case 5: case 6: case 7: case 8: case 9:
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          uint8_t* p = PixelAt(m_Output, x, y);
          int v;
          if (mode <= 6) {
            v = static_cast<int>(0.7152 * p[1] + 0.2126 * p[2] + 0.0722 * p[0]);
            if (mode == 6) v = 255 - v;
          } else {
            v = p[9 - mode];
          }
          p[0] = p[1] = p[2] = static_cast<uint8_t>(v);
        }
      break;
    case 10: case 11:
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          uint8_t* p = PixelAt(m_Output, x, y);
          p[0] = static_cast<uint8_t>(color >> 16), p[1] = static_cast<uint8_t>(color >> 8);
          p[2] = static_cast<uint8_t>(color), p[3] = mode == 10 ? 255 : 0;
        }
      break;
    default: break;  // 4 Input Image; test bars, spectrum and vectorscope are not drawn yet
  }
  return 1;
}

void StoreThumbnail(CQuickBitmap& icon, const CQuickBitmap& out) {
  const double ratio = static_cast<double>(out.GetWidth()) / out.GetHeight();
  int tw = static_cast<int>(ratio * 40), th = 40;
  if (tw > 64) tw = 64, th = static_cast<int>(64 / ratio);
  CEffectNode::ResizeInto(icon, out, std::max(tw, 1), std::max(th, 1));
}

int CGraphGradient::Apply(const CQuickBitmap& in) {
  const int W = in.GetWidth(), H = in.GetHeight();
  const int mode = static_cast<int>(GetParam(0));
  double A = GetParam(1), d = GetParam(2);
  Colorref c1 = static_cast<Colorref>(GetParam(3)), c2 = static_cast<Colorref>(GetParam(4));
  if (IsParamOn(5)) std::swap(c1, c2);
  if (d == 0.5) d = 0.4999;
  bool mirror = false;
  if (mode == 0 && A > 90) A = 180 - A, d = 1 - d, mirror = true;
  const double th = A * 3.141592653589793 * 0.005555555555555556;
  const double t = std::tan(th);
  const double e = A == 90 ? W : std::fabs(W * t + (t >= 0 ? H : -H)) / std::sqrt(t * t + 1);
  const double R = std::max(W, H) / 2.0, k = 1 / (1 - 2 * d), cx = W / 2.0, cy = H / 2.0;
  const double b1[3] = {double((c1 >> 16) & 255), double((c1 >> 8) & 255), double(c1 & 255)};
  const double b2[3] = {double((c2 >> 16) & 255), double((c2 >> 8) & 255), double(c2 & 255)};
  for (int i = 0; i < H; ++i)
    for (int j = 0; j < W; ++j) {
      double F;
      if (mode == 0) {
        const int jj = mirror ? W - 1 - j : j;
        const double s = std::trunc(jj * std::sin(th) + i * std::cos(th));
        F = e != 0 ? (s / e - d) * k : 0;
      } else if (mode == 1) {
        F = (std::sqrt((j - cx) * (j - cx) + (i - cy) * (i - cy)) / R - d) * k;
      } else if (mode == 2) {
        const double u = std::trunc(std::fabs((j - cx) * std::cos(th) - (i - cy) * std::sin(th)));
        const double v = std::trunc(std::fabs((j - cx) * std::sin(th) + (i - cy) * std::cos(th)));
        F = (std::max(u, v) / R - d) * k;
      } else {
        const double dx = j - cx, dy = i - cy;
        double phi;
        if (dx == 0) {
          phi = dy > 0 ? 270 : 90;
        } else {
          phi = std::atan(dy / dx) * 57.29577951308232;
          if (dx > 0) phi += 180;
          while (phi < 0) phi += 360;
        }
        phi += A;
        while (phi > 360) phi -= 360;
        if (phi > 180) phi = 360 - phi;
        F = (phi / 180 - d) * k;
      }
      uint8_t* p = PixelAt(m_Output, j, i);
      for (int c = 0; c < 3; ++c) p[c] = ClampByte(F * b2[c] + (1 - F) * b1[c]);
    }
  StoreThumbnail(m_Icon, m_Output);
  return 1;
}

int CGraphGradient2::Apply(const CQuickBitmap& in) {
  const int W = in.GetWidth(), H = in.GetHeight();
  const int mode = static_cast<int>(GetParam(0));
  const double cx = GetParam(1) * 0.01 + 0.5, cy = GetParam(2) * 0.01 + 0.5;
  const double th = mode == 2 ? 0 : GetParam(3) * 3.14159265358 / 180;
  double l = GetParam(4) * 0.01;
  if (mode == 0 && l < 0.001) l = 0.001;
  const double v = GetParam(5);
  const bool neg = IsParamOn(6);
  const double C = (1 - cy) * H, D = cx * W;
  const double Fx = std::cos(th) * l * W, Fy = -std::sin(th) * l * H;
  const double G = std::sqrt(Fx * Fx + Fy * Fy);
  if (G == 0) {
    for (int i = 0; i < H; ++i)
      for (int j = 0; j < W; ++j) PixelAt(m_Output, j, i)[3] = neg ? 255 : 0;
    StoreThumbnail(m_Icon, m_Output);
    return 1;
  }
  const double ux = Fx / G, uy = Fy / G;
  for (int i = 0; i < H; ++i)
    for (int j = 0; j < W; ++j) {
      double K;
      if (mode == 2) {
        const double a = std::trunc(i - C) / (static_cast<double>(H) / W * G), b = std::trunc(j - D) / G;
        K = std::sqrt(a * a + b * b);
      } else {
        K = ((i - C) * uy + (j - D) * ux) / G;
        if (mode == 1) K = std::fabs(K);
      }
      K = std::clamp(K, 0.0, 1.0);
      if (v > 0) K = K * K * (2 * v) + (1 - 2 * v) * K;
      if (v < 0) K = (1 - (1 - K) * (1 - K)) * (-2 * v) + (1 + 2 * v) * K;
      K = std::clamp(K, 0.0, 1.0);
      if (neg) K = 1 - K;
      PixelAt(m_Output, j, i)[3] = ClampByte((1 - K) * 255);
    }
  StoreThumbnail(m_Icon, m_Output);
  for (size_t q = 0; m_Icon.IsValid() && q < static_cast<size_t>(m_Icon.GetWidth()) * m_Icon.GetHeight(); ++q) {
    uint8_t* p = m_Icon.GetData() + q * 4;
    p[0] = p[1] = p[2] = p[3];
  }
  return 1;
}

static const NodeParamDecl kGeneratorParams[] = {
    {"Test Bars|CheckBoard Black/White|CheckBoard Gray|Spectrum|Input Image|Desaturated Input Image|Desaturated Negative|Input Red Channel|Input Green Channel|Input Blue Channel|Solid Color|Transparent Image|Vectorscope Calibration", 0, 0, 12, kKindSelector, 0},
    {"Color", 0, 0, 0, kKindSection, 0},
    {"Set Color", 0, 0, 16777215, kKindColor, 0},
};
const NodeTypeInfo kGeneratorType = {
    .type_id = 3,
    .class_name = "CGraphGenerator",
    .display_name = "Generator",
    .keyword = "generator",
    .search_words = "",
    .category = 1,
    .inputs = 0,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 100,
    .height = 50,
    .body_color = 0x1E2977,
    .caption_color = 0x828282,
    .params = kGeneratorParams,
    .create = &MakeNode<CGraphGenerator>,
};

static const NodeParamDecl kGradientParams[] = {
    {"Linear|Radial|Square|Cone", 0, 0, 3, kKindSelector, 0},
    {"Angle", 0, 0, 180, kKindSlider, 0},
    {"Non-Linearity", 0, 0, 0.5, kKindSlider, 0},
    {"Color 1", 16777215, 0, 16777215, kKindColor, 9868167},
    {"Color 2", 0, 0, 16777215, kKindColor, 9868167},
    {"Swap Colors", 0, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kGradientType = {
    .type_id = 111,
    .class_name = "CGraphGradient",
    .display_name = "Gradient",
    .keyword = "gradient",
    .search_words = "",
    .category = 1,
    .inputs = 0,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 70,
    .height = 70,
    .body_color = 0x101010,
    .caption_color = 0x828282,
    .params = kGradientParams,
    .create = &MakeNode<CGraphGradient>,
};

static const NodeParamDecl kGradient2Params[] = {
    {"Linear|Bi-Linear|Radial", 1, 0, 2, kKindSelector, 0},
    {"Center X", 0, -50, 50, kKindSlider, 0},
    {"Center Y", 0, -50, 50, kKindSlider, 0},
    {"Angle", 0, 0, 360, kKindSlider, 0},
    {"Gradient Length", 50, 0, 100, kKindSlider, 0},
    {"Non-Linearity", 0, -1, 1, kKindSlider, 0},
    {"Negative", 0, 0, 1, kKindOnOff, 0},
    {"You need to zoom to 1:1 to see the correct scale of the gradient.", 0, 0, 1, kKindNote, 0},
};
const NodeTypeInfo kGradient2Type = {
    .type_id = 112,
    .class_name = "CGraphGradient2",
    .display_name = "Gradient Mask",
    .keyword = "GradientA",
    .search_words = "",
    .category = 1,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 90,
    .height = 70,
    .body_color = 0x000000,
    .caption_color = 0x828282,
    .params = kGradient2Params,
    .create = &MakeNode<CGraphGradient2>,
};

static const NodeParamDecl kNoiseParams[] = {
    {"Gaussian|Negative Exponential|Rayleigh|Uniform|Perlin", 0, 0, 4, kKindSelector, 0},
    {"Size", 20, 1, 100, kKindSlider, 0},
    {"Base Color", 16777215, 0, 16777215, kKindColor, 9868167},
};
const NodeTypeInfo kNoiseType = {
    .type_id = 53,
    .class_name = "CGraphNoise",
    .display_name = "Noise",
    .keyword = "Noise",
    .search_words = "",
    .category = 1,
    .inputs = 0,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 60,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kNoiseParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kFractalNoiseParams[] = {
    {"Perlin|Absolute Perlin|Perlin+Perlin|Marble", 1, 0, 3, kKindSelector, 0},
    {"Scale", 100, 1, 200, kKindSlider, 0},
    {"Brightness", 100, 1, 200, kKindSlider, 0},
    {"Contrast", 50, 0, 100, kKindSlider, 0},
    {"Gray", 50, 0, 100, kKindSlider, 0},
    {"Sharpness", 100, 0, 200, kKindSlider, 0},
    {"Fractal Variant", 200, 0, 400, kKindSlider, 0},
    {"Reset", 0, 0, 1, kKindButton, 0},
};
const NodeTypeInfo kFractalNoiseType = {
    .type_id = 82,
    .class_name = "CGraphFractalNoise",
    .display_name = "Noise (Fractal)",
    .keyword = "fractal",
    .search_words = "",
    .category = 1,
    .inputs = 0,
    .outputs = 1,
    .flags = 0,
    .width = 60,
    .height = 50,
    .body_color = 0x000000,
    .caption_color = 0x828282,
    .params = kFractalNoiseParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kTurbulenceParams[] = {
    {"Scale", 35.625, 0, 100, kKindSlider, 0},
    {"Displacement Amount", 34.375, 0, 100, kKindSlider, 0},
    {"Turbulence", 100, 0, 200, kKindSlider, 0},
    {"Micro Adjustments", 0, 0, 1, kKindOnOff, 0},
    {"Reset", 0, 0, 1, kKindButton, 0},
};
const NodeTypeInfo kTurbulenceType = {
    .type_id = 66,
    .class_name = "CGraphTurbulence",
    .display_name = "Turbulence",
    .keyword = "turbulence",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 80,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kTurbulenceParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kTurbulence2Params[] = {
    {"Scale", 17.5, 0, 100, kKindSlider, 0},
    {"Amount", 46.25, 0, 100, kKindSlider, 0},
    {"Turbulence Seed", 18.125, 0, 100, kKindSlider, 0},
    {"Angle", 0, 0, 180, kKindSlider, 0},
    {"Ripples W / H Ratio", 1, 0, 1, kKindSlider, 0},
    {"Large Distortion", 0, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kTurbulence2Type = {
    .type_id = 89,
    .class_name = "CGraphTurbulence2",
    .display_name = "Turbulence 2",
    .keyword = "turb2",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 80,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kTurbulence2Params,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kFurParams[] = {
    {"Threshold", 128, 0, 255, kKindSlider, 1},
    {"Iterations", 4, 1, 20, kKindSlider, 1},
    {"Zebra Spots|Leopard Spots|Cellular|Wood Print|Ripple|Thinning|Dry Brush", 0, 0, 6, kKindDropDown, 0},
    {"Angle Iterations", 9, 1, 18, kKindSlider, 1},
    {"Random Dither", 0, 0, 1, kKindOnOff, -1},
    {"You need to zoom to 1:1 to see the correct scale of the process.", 0, 0, 1, kKindNote, 0},
};
const NodeTypeInfo kFurType = {
    .type_id = 116,
    .class_name = "CGraphFur",
    .display_name = "Neural Pattern",
    .keyword = "neural",
    .search_words = "",
    .category = 1,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 70,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kFurParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kDiffuseParams[] = {
    {"Radius", 12.5, 0, 100, kKindSlider, 0},
};
const NodeTypeInfo kDiffuseType = {
    .type_id = 65,
    .class_name = "CGraphDiffuse",
    .display_name = "Pixel Disperse",
    .keyword = "diffuse",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 60,
    .height = 50,
    .body_color = 0x005C9A,
    .caption_color = 0xFFFFFF,
    .params = kDiffuseParams,
    .create = &MakeNode<CEffectNode>,
};

}  // namespace wyl::engine
