// Geometry nodes: flips, quarter turns, the polar mapping, the little-planet
// projection and the cellular mosaic.
#include "engine/nodes/graph_flip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/nodes/graph_captions.h"
#include "engine/nodes/node_types.h"
#include "platform/core/crt_rand.h"
#include "platform/core/parallel.h"

namespace wyl::engine {

int CGraphFlip::Apply(const CQuickBitmap&) {
  const int w = m_Output.GetWidth(), h = m_Output.GetHeight();
  const int flip = static_cast<int>(GetParam(1));
  if (flip == 1) {
    for (int y = 0; y < h; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(PixelAt(m_Output, 0, y));
      std::reverse(row, row + w);
    }
  } else if (flip == 2) {
    std::vector<uint8_t> tmp(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h / 2; ++y) {
      uint8_t* a = PixelAt(m_Output, 0, y);
      uint8_t* b = PixelAt(m_Output, 0, h - 1 - y);
      std::memcpy(tmp.data(), a, tmp.size());
      std::memcpy(a, b, tmp.size());
      std::memcpy(b, tmp.data(), tmp.size());
    }
  }
  const int rotation = static_cast<int>(GetParam(3));
  if (rotation == 0) return 1;
  if (rotation == 3) {
    uint32_t* p = reinterpret_cast<uint32_t*>(m_Output.GetData());
    std::reverse(p, p + static_cast<size_t>(w) * h);
    return 1;
  }
  CQuickBitmap src;
  CopyImage(src, m_Output);
  m_Output.Create(h, w);
  m_Output.CopyTags(src);
  const uint32_t* s = reinterpret_cast<const uint32_t*>(src.GetData());
  uint32_t* d = reinterpret_cast<uint32_t*>(m_Output.GetData());
  // Rows are bottom-up: output stored row ny, column X of the h x w result.
  for (int ny = 0; ny < w; ++ny) {
    for (int x = 0; x < h; ++x) {
      const size_t from = rotation == 1 ? static_cast<size_t>(x) * w + (w - 1 - ny)   // clockwise
                                        : static_cast<size_t>(h - 1 - x) * w + ny;    // counter-clockwise
      d[static_cast<size_t>(ny) * h + x] = s[from];
    }
  }
  return 1;
}

void CGraphPolar::MapPoint(int mode, int x, int y, int width, int height, float& sx, float& sy) {
  const int cx = width / 2, cy = height / 2;
  const float R = static_cast<float>(std::max(cx, cy));
  if (mode == 0) {
    const float dx = static_cast<float>(x - cx), dy = static_cast<float>(y - cy);
    const float pi = 3.141592653589f, two_pi = 6.283185307179f;
    float t;
    if (x >= cx) {
      if (y > cy)
        t = pi - std::atan(dx / dy);
      else if (y < cy)
        t = std::atan(dx / static_cast<float>(cy - y));
      else
        t = 1.5707964f;
    } else {
      if (y < cy)
        t = two_pi - std::atan(static_cast<float>(cx - x) / static_cast<float>(cy - y));
      else if (y > cy)
        t = pi + std::atan(static_cast<float>(cx - x) / static_cast<float>(y - cy));
      else
        t = 4.712389f;
    }
    const float r = y == cy ? std::fabs(dx) : std::sqrt(dx * dx + dy * dy);
    sx = static_cast<float>((width - 1) - (width - 1) * 0.1591549430919102 * t);
    sy = R > 0 ? height * r / R : 0;
  } else {
    const float t = static_cast<float>(6.283185307179 * (static_cast<float>(x) / width));
    const float rho = (static_cast<float>(y) / height) * R;
    sx = cx - rho * std::sin(t);
    sy = cy - rho * std::cos(t);
  }
}

int CGraphPolar::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const int mode = static_cast<int>(GetParam(0));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float sx, sy;
      MapPoint(mode, x, y, w, h, sx, sy);
      const float fxf = std::floor(sx), fyf = std::floor(sy);
      const float a = sx - fxf, b = sy - fyf;
      const int fx = static_cast<int>(std::clamp(fxf, -1.0f, static_cast<float>(w))),
                fy = static_cast<int>(std::clamp(fyf, -1.0f, static_cast<float>(h)));
      const int x0 = std::clamp(fx, 0, w - 1), x1 = std::clamp(fx + 1, 0, w - 1);
      const int y0 = std::clamp(fy, 0, h - 1), y1 = std::clamp(fy + 1, 0, h - 1);
      const uint8_t *p00 = PixelAt(in, x0, y0), *p10 = PixelAt(in, x1, y0), *p01 = PixelAt(in, x0, y1),
                    *p11 = PixelAt(in, x1, y1);
      uint8_t* o = PixelAt(m_Output, x, y);
      for (int c = 0; c < 3; ++c) {
        const float v = (1 - b) * ((1 - a) * p00[c] + a * p10[c]) + b * ((1 - a) * p01[c] + a * p11[c]);
        o[c] = ClampByte(v);
      }
    }
  }
  return 1;
}

void CGraphFlip::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, "Flip/Rot", "Flip and Rotate");
}
void CGraphPolar::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, GetParam(0) >= 1 ? "Rectang" : "Polar", "Polar Coordinates");
}

static const NodeParamDecl kFlipParams[] = {
    {"Flip", 0, 0, 1, kKindSection, 0},
    {"No Flip|Horizontal Flip|Vertical Flip", 0, 0, 2, kKindSelector, 0},
    {"Simple Rotate", 0, 0, 1, kKindSection, 0},
    {"No Rotation|Clockwise >>|Counter Clockwise <<|Upside Down", 0, 0, 3, kKindSelector, 0},
};
const NodeTypeInfo kFlipType = {
    .type_id = 59,
    .class_name = "CGraphFlip",
    .display_name = "Flip and Rotate",
    .keyword = "flip",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 70,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kFlipParams,
    .create = &MakeNode<CGraphFlip>,
};

static const NodeParamDecl kPolarParams[] = {
    {"Rectangular to Polar|Polar to Rectangular", 0, 0, 1, kKindSelector, 0},
};
const NodeTypeInfo kPolarType = {
    .type_id = 76,
    .class_name = "CGraphPolar",
    .display_name = "Polar Coordinates",
    .keyword = "polar",
    .search_words = "",
    .category = 1,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 70,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kPolarParams,
    .create = &MakeNode<CGraphPolar>,
};

void CGraphLittlePlanet::BlendEdges(CQuickBitmap& img, double blend, int mode) {
  const int W = img.GetWidth(), H = img.GetHeight();
  int n = static_cast<int>((W / 3) * blend * 0.01);
  if (n <= 0) return;
  n = std::min(n, W);
  if (mode == 0) {
    for (int y = 0; y < H; ++y)
      for (int j = W - n; j < W; ++j) {
        const double t = static_cast<double>(W - 1 - j) / n;
        uint8_t* p = PixelAt(img, j, y);
        const uint8_t* m = PixelAt(img, W - 1 - j, y);
        for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>(m[c] * (1 - t) + p[c] * t);
      }
    return;
  }
  for (int y = 0; y < H; ++y)
    for (int j = 0; j < n; ++j) {
      const uint8_t* s = PixelAt(img, W - n + j, y);
      uint8_t* d = PixelAt(img, j, y);
      const double o = d[3] / 255.0;
      const double m = (1 - static_cast<double>(j) / n) * s[3] * 0.00392156862745098;
      const double u = (1 - m) * o + m;
      if (u <= 0) continue;
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * m + d[c] * o * (1 - m)) / u);
      d[3] = static_cast<uint8_t>(std::min(255.0, u * 255));
    }
  if (W - n <= 0) return;
  CQuickBitmap crop;
  crop.Create(W - n, H);
  for (int y = 0; y < H; ++y) std::memcpy(PixelAt(crop, 0, y), PixelAt(img, 0, y), static_cast<size_t>(W - n) * 4);
  crop.CopyTags(img);
  ResizeInto(img, crop, W, H);
}

int CGraphLittlePlanet::Apply(const CQuickBitmap& in) {
  const int W = in.GetWidth(), H = in.GetHeight();
  const double blend = GetParam(3);
  CQuickBitmap prepared;
  const CQuickBitmap* src = &in;
  if (blend > 0) {
    CopyImage(prepared, in);
    BlendEdges(prepared, blend, GetParam(4) >= 1 ? 1 : 0);
    src = &prepared;
  }
  const double phi1 = GetParam(0) >= 1 ? 1.570796326794897 : -1.570796326794897;
  const double cxf = (W - 1) * 0.5, cyf = (H - 1) * 0.5;
  double div = 100 - GetParam(1);
  if (div == 0) div = 1;
  const double k = 10 / div, D = 2 * cyf * k;
  const double lambda0 = GetParam(5) * 0.005555555555555556 * 3.141592653589793;
  const double hc = GetParam(2);
  const double sp1 = std::sin(phi1), cp1 = std::cos(phi1);
  auto taps = [](double u, int n, int t[4]) {
    const int i = static_cast<int>(u);
    t[0] = u >= 1 ? i - 1 : 0;
    t[1] = u < n - 1 ? i : n - 1;
    t[2] = u < n - 2 ? i + 1 : t[1];
    t[3] = u < n - 3 ? i + 2 : t[2];
  };
  auto weights = [](double e, double w[4]) {
    w[0] = -e * (1 - e) * (1 - e);
    w[1] = 1 - 2 * e * e + e * e * e;
    w[2] = e + e * e - e * e * e;
    w[3] = -e * e * (1 - e);
  };
  wyl::parallel_for_chunks(0, H, [&](int64_t y0, int64_t y1) {
    for (int y = static_cast<int>(y0); y < y1 && !StopRequested(); ++y)
      for (int x = 0; x < W; ++x) {
        const double dx = x - cxf, dy = y - cyf;
        const double rho = std::sqrt(dx * dx + dy * dy);
        const double c = 2 * std::atan2(rho, D);
        const double phi = std::asin(dy * std::sin(c) * cp1 / rho + std::cos(c) * sp1);
        const double lambda = std::atan2(dx * std::sin(c), rho * cp1 * std::cos(c) - dy * sp1 * std::sin(c));
        double u = W > 1 ? std::fmod((lambda + lambda0) * cxf * 0.3183098861837907 + cxf, W - 1) : 0;
        double v = phi * cyf * 0.6366197723675814;
        if (hc > 0) {
          double q = ((v + cyf) / H - 0.5) * hc * 10;
          if (q < 0) q = 0;
          v = v * (q * q + 1);
        }
        double row = v + cyf;
        // An undefined latitude (the centre pixel) lands on the first row.
        if (!(u >= 0)) u = 0;
        if (!(row >= 0)) row = 0;
        u = std::min(u, W - 1.0);
        row = std::min(row, H - 1.0);
        int cx[4], cy[4];
        double wx[4], wy[4];
        taps(u, W, cx);
        taps(row, H, cy);
        weights(u - std::trunc(u), wx);
        weights(row - std::trunc(row), wy);
        uint8_t* o = PixelAt(m_Output, x, y);
        for (int ch = 0; ch < 3; ++ch) {
          double sum = 0;
          for (int j = 0; j < 4; ++j) {
            double line = 0;
            for (int i = 0; i < 4; ++i) line += wx[i] * PixelAt(*src, cx[i], cy[j])[ch];
            sum += wy[j] * line;
          }
          o[ch] = static_cast<uint8_t>(std::clamp(static_cast<int>(sum + 0.5), 0, 255));
        }
      }
  }, 16);
  return Stopped() ? 0 : 1;
}

CGraphMosaic::CGraphMosaic(const NodeTypeInfo& info) : CEffectNode(info) {
  const double a = std::exp(-2.5);
  double c = 0, term = a;
  int start = 0;
  for (int i = 0; i <= 9; ++i) {
    if (i > 0) term *= 2.5 / i;
    c = std::min(1.0, c + term);
    const int end = static_cast<int>(c * 8192);
    for (int j = start; j < end && j < 8192; ++j) m_Points[j] = static_cast<uint8_t>(i);
    start = std::max(start, end);
  }
  for (int j = start; j < 8192; ++j) m_Points[j] = 9;
}

double CGraphMosaic::EvaluateCell(Nearest& n, double fx, double fy, int cx, int cy) const {
  wyl::crt_srand(static_cast<uint32_t>(cx * 571 + cy * 23));
  const double r = m_dRandom;
  int count;
  switch (m_nShape) {
    case 0: case 1: count = 1; break;
    case 6: count = m_Points[wyl::crt_rand() & 0x1FFF]; break;
    default: count = 2; break;
  }
  for (int i = 0; i < count; ++i) {
    double px = 0.5, py = 0.5, k = 1;
    switch (m_nShape) {
      case 0:
        if (r != 0) {
          px = (wyl::crt_rand() * 3.051850947599719e-05 - 0.5) * r + 0.5;
          py = (wyl::crt_rand() * 3.051850947599719e-05 - 0.5) * r + 0.5;
        }
        break;
      case 1:
        px = 0.75;
        py = (cx & 1) ? 0.5 : 0;
        if (r != 0) {
          px = m_Noise.Noise2((cx + 0.75) * 271, (cy + py) * 271) * r + 0.75;
          py = py + m_Noise.Noise2((cx + px) * 271 + 89, (cy + py) * 271 + 137) * r;
        }
        break;
      case 6:
        px = wyl::crt_rand() * 3.051850947599719e-05;
        py = wyl::crt_rand() * 3.051850947599719e-05;
        break;
      default: {
        if (m_nShape == 2) {
          const bool even = (cy & 1) == 0;
          px = i == 0 ? (even ? 0.25 : 0.75) : (even ? 0.75 : 0.25);
          py = i == 0 ? 0.3499999940395355 : 0.6499999761581421;
        } else if (m_nShape == 4) {
          px = py = i == 0 ? 0.5 : 0.10000000149011612;
        } else {
          px = py = i == 0 ? 0.2070000022649765 : 0.7070000171661377;
          if (m_nShape == 3 && i == 1) k = 1.600000023841858;
        }
        if (r != 0) {
          const double py_old = py;
          px = px + m_Noise.Noise2((cx + px) * 271, (cy + py) * 271) * r;
          py = py + m_Noise.Noise2((cx + px) * 271 + 89, (cy + py_old) * 271 + 137) * r;
        }
        break;
      }
    }
    const double ddx = std::fabs(fx - px) * k, ddy = std::fabs(fy - py) * k;
    const double dist = std::sqrt(ddx * ddx + ddy * ddy);
    const double ax = cx + px, ay = cy + py;
    if (dist < n.dist[0]) {
      n.dist[2] = n.dist[1], n.x[2] = n.x[1], n.y[2] = n.y[1];
      n.dist[1] = n.dist[0], n.x[1] = n.x[0], n.y[1] = n.y[0];
      n.dist[0] = dist, n.x[0] = ax, n.y[0] = ay;
    } else if (dist < n.dist[1]) {
      n.dist[2] = n.dist[1], n.x[2] = n.x[1], n.y[2] = n.y[1];
      n.dist[1] = dist, n.x[1] = ax, n.y[1] = ay;
    } else if (dist < n.dist[2]) {
      n.dist[2] = dist, n.x[2] = ax, n.y[2] = ay;
    }
  }
  return n.dist[2];
}

void CGraphMosaic::Evaluate(Nearest& n, double X, double Y) const {
  for (int i = 0; i < 3; ++i) n.dist[i] = 3.4028234663852886e38, n.x[i] = n.y[i] = 0;
  const int ix = static_cast<int>(X), iy = static_cast<int>(Y);
  const double fx = X - ix, fy = Y - iy;
  double d = EvaluateCell(n, fx, fy, ix, iy);
  if (d > fy) d = EvaluateCell(n, fx, fy + 1, ix, iy - 1);
  if (d > 1 - fy) d = EvaluateCell(n, fx, fy - 1, ix, iy + 1);
  if (d > fx) {
    EvaluateCell(n, fx + 1, fy, ix - 1, iy);
    if (d > fy) d = EvaluateCell(n, fx + 1, fy + 1, ix - 1, iy - 1);
    if (d > 1 - fy) d = EvaluateCell(n, fx + 1, fy - 1, ix - 1, iy + 1);
  }
  if (d > 1 - fx) {
    double m = EvaluateCell(n, fx - 1, fy, ix + 1, iy);
    if (m > fy) m = EvaluateCell(n, fx - 1, fy + 1, ix + 1, iy - 1);
    if (m > 1 - fy) EvaluateCell(n, fx - 1, fy - 1, ix + 1, iy + 1);
  }
}

int CGraphMosaic::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  m_nShape = std::clamp(static_cast<int>(GetParam(0)), 0, 6);
  // Sizes, randomness and edges within their declared 0..100.
  auto percent = [this](int i) { return GetParam(i) > 0 ? std::min(GetParam(i), 100.0) : 0.0; };
  const double s = std::max(percent(2) * 0.01 * 300 * m_dZoom, 1.0);
  m_dRandom = percent(3) * 0.01;
  const double e = percent(4) * 0.01;
  const uint32_t edge_colour = GetParamColor(6) & 0xFFFFFF;
  const int mode = static_cast<int>(GetParam(7));
  const bool solid = IsParamOn(5);
  auto colour_at = [&](double X, double Y) {
    const int x = std::clamp(static_cast<int>((X - 1000) * s), 0, w - 1);
    const int y = std::clamp(static_cast<int>((Y - 1000) * s), 0, h - 1);
    const uint8_t* p = PixelAt(in, x, y);
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  };
  auto mix = [](double f, uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int sh = 0; sh <= 16; sh += 8) {
      const double ca = (a >> sh) & 255, cb = (b >> sh) & 255;
      const double v = ca + (cb - ca) * f;
      const uint32_t byte = v > 255 ? 255 : (v >= 0 ? static_cast<uint32_t>(v) : 0);
      out |= byte << sh;
    }
    return out;
  };
  // Every cell reseeds the thread's generator, so rows run in parallel with
  // the serial result.
  wyl::parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
    Nearest n;
    for (int y = static_cast<int>(y0); y < y1 && !StopRequested(); ++y)
      for (int x = 0; x < w; ++x) {
        Evaluate(n, x / s + 1000, y / s + 1000);
        const uint32_t c1 = colour_at(n.x[0], n.y[0]);
        const double d = (n.dist[1] - n.dist[0]) / e;
        double factor;
        if (mode == 1) {
          const float v = static_cast<float>(d), fe = static_cast<float>(e);
          if (v < 0)
            factor = 0;
          else if (v >= fe)
            factor = 1;
          else if (fe == 0)
            factor = 1;
          else {
            const float ww = v / fe;
            factor = (3 - 2 * ww) * ww * ww;
          }
        } else if (mode == 2) {
          if (d < 0.3)
            factor = 0;
          else if (d >= e)
            factor = 1;
          else if (e == 0.3)
            factor = 1;
          else {
            const double ww = (d - 0.3) / (e - 0.3);
            factor = (3 - 2 * ww) * ww * ww;
          }
        } else {
          factor = d;
        }
        const uint32_t edge = solid ? edge_colour : mix(0.5, colour_at(n.x[1], n.y[1]), c1);
        const uint32_t c = mix(factor, edge, c1);
        uint8_t* o = PixelAt(m_Output, x, y);
        o[0] = static_cast<uint8_t>(c >> 16), o[1] = static_cast<uint8_t>(c >> 8), o[2] = static_cast<uint8_t>(c);
      }
  }, 16);
  return Stopped() ? 0 : 1;
}

static const NodeParamDecl kLittlePlanetParams[] = {
    {"Little Planet|Inverse", 0, 0, 1, kKindSelector, 0},
    {"Zoom", 10, 10, 100, kKindSlider, 0},
    {"Compress Horizon", 0, 0, 1, kKindSlider, 0},
    {"Blend Edges", 30, 0, 100, kKindSlider, 0},
    {"Mirror Edges|Overlap Edges", 1, 0, 1, kKindSelector, 0},
    {"Rotation", 0, 0, 360, kKindSlider, 0},
    {"The effect correctly displays only if the Zoom is in Fit to Screen mode", 0, 0, 100, kKindNote, 0},
};
const NodeTypeInfo kLittlePlanetType = {
    .type_id = 95,
    .class_name = "CGraphLittlePlanet",
    .display_name = "Little Planet",
    .keyword = "planet",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 70,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kLittlePlanetParams,
    .create = &MakeNode<CGraphLittlePlanet>,
};

static const NodeParamDecl kMosaicParams[] = {
    {"Squares|Hexagons|Triangles|Octagons|Wedge|Square 45|Random", 1, 0, 6, kKindDropDown, 0},
    {"Cell Settings", 40, 0, 0, kKindSection, 0},
    {"Size", 50, 0, 100, kKindSlider, 0},
    {"Randomize Shape", 0, 0, 100, kKindSlider, 0},
    {"Edge Thickness", 50, 0, 100, kKindSlider, 0},
    {"Solid Edge", 1, 0, 1, kKindOnOff, 7},
    {"Edge Color", 0, 0, 16777215, kKindColor, 9868167},
    {"Smooth Edges|Normal Edges|Sharp Edges", 1, 0, 2, kKindSelector, 0},
};
const NodeTypeInfo kMosaicType = {
    .type_id = 99,
    .class_name = "CGraphMosaic",
    .display_name = "Mosaic",
    .keyword = "mosaic",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 70,
    .height = 50,
    .body_color = 0x0000B9,
    .caption_color = 0x000000,
    .params = kMosaicParams,
    .create = &MakeNode<CGraphMosaic>,
};

}  // namespace wyl::engine
