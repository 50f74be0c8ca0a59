// Edge and distance nodes: edge outlines, simple edge detection (Sobel,
// Prewitt, Canny, the structure tensor's eigenvalue), the light-direction
// emboss, the normalised gradient, the Euclidean norm of the colours, and the
// distance field of a thresholded grey mask (unsigned or signed about 128).
#include "engine/nodes/graph_edges.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/algo/anisotropic_smoothing.h"
#include "engine/algo/distance_field.h"
#include "engine/nodes/graph_captions.h"
#include "engine/nodes/node_types.h"
#include "imaging/quick_bitmap8.h"
#include "imglib/ops_multiscale.h"
#include "platform/core/parallel.h"

namespace wyl::engine {

int CGraphDistance::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const int threshold = static_cast<int>(GetParam(0));
  const bool inverse = IsParamOn(1);
  CQuickBitmap8 mask;
  mask.Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = PixelAt(in, x, y);
      const int g = static_cast<int>((p[0] + p[1] + p[2]) * 0.3333333333333333);
      const bool on = inverse ? g < threshold : g >= threshold;
      mask.GetData()[static_cast<size_t>(y) * w + x] = on ? 255 : 0;
    }
  CDistanceField field;
  field.SetSource(&mask, 255);
  field.Compute(0);
  if (!IsParamOn(2)) {
    field.Render(&m_Output, 0);
    return 1;
  }
  field.Render(&m_Output, 1);
  if (field.GetSeedCount() == 0) return 1;
  field.Compute(1);
  field.Render(&m_Output, 2);
  return 1;
}

int CGraphEdges::Apply(const CQuickBitmap& in) {
  CAnisotropicSmoothing().GradientOutline(m_Output.GetData(), in.GetWidth(), in.GetHeight(),
                                          static_cast<float>(GetParam(0) * m_dZoom),
                                          static_cast<float>(30 - GetParam(1)));
  return 1;
}

int CGraphGradientNorm::Apply(const CQuickBitmap& in) {
  const double sigma = GetParam(0) * m_dZoom;
  const int p = static_cast<int>(GetParam(1));
  const int q = std::min(p + static_cast<int>(GetParam(2)), 255);
  const double lo = p * 0.00392156862745098 * 100, hi = std::min(q * 0.00392156862745098 * 100, 100.0);
  CAnisotropicSmoothing().GradientNormImage(m_Output.GetData(), in.GetWidth(), in.GetHeight(), 0.5f,
                                            static_cast<float>(sigma), static_cast<float>(lo),
                                            static_cast<float>(hi));
  return 1;
}

int CGraphEucliNorm::Apply(const CQuickBitmap& in) {
  const size_t n = static_cast<size_t>(in.GetWidth()) * in.GetHeight();
  uint8_t* px = m_Output.GetData();
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = px + i * 4;
    const float s = static_cast<float>(p[0]) * p[0] + static_cast<float>(p[1]) * p[1] + static_cast<float>(p[2]) * p[2];
    p[0] = p[1] = p[2] = static_cast<uint8_t>(std::min(std::trunc(std::sqrt(static_cast<double>(s))), 255.0));
  }
  return 1;
}

namespace {

// The 3 x 3 response of a kernel at (x, y) of a plane; taps outside the
// image take the centre pixel's row or column.
template <class T, class Acc>
Acc Tap3x3(const T* plane, int w, int h, int x, int y, const int k[9]) {
  const int xs[3] = {x > 0 ? x - 1 : x, x, x < w - 1 ? x + 1 : x};
  const int ys[3] = {y > 0 ? y - 1 : y, y, y < h - 1 ? y + 1 : y};
  Acc s = 0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (k[r * 3 + c]) s += plane[static_cast<size_t>(ys[r]) * w + xs[c]] * k[r * 3 + c];
  return s;
}

const int kSobelX[9] = {-1, 0, 1, -2, 0, 2, -1, 0, 1}, kSobelY[9] = {-1, -2, -1, 0, 0, 0, 1, 2, 1};
const int kPrewittX[9] = {-1, 0, 1, -1, 0, 1, -1, 0, 1}, kPrewittY[9] = {-1, -1, -1, 0, 0, 0, 1, 1, 1};

}  // namespace

int CGraphSobel::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const size_t n = static_cast<size_t>(w) * h;
  const int mode = static_cast<int>(GetParam(0));
  if (mode == 0 || mode == 1) {
    const int* kx = mode == 0 ? kSobelX : kPrewittX;
    const int* ky = mode == 0 ? kSobelY : kPrewittY;
    std::vector<uint8_t> plane(n);
    for (int c = 0; c < 3; ++c) {
      for (size_t i = 0; i < n; ++i) plane[i] = in.GetData()[i * 4 + c];
      wyl::parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
        for (int y = static_cast<int>(y0); y < y1; ++y)
          for (int x = 0; x < w; ++x) {
            const int gx = Tap3x3<uint8_t, int>(plane.data(), w, h, x, y, kx);
            const int gy = Tap3x3<uint8_t, int>(plane.data(), w, h, x, y, ky);
            const float g = std::sqrt(static_cast<float>(gx * gx + gy * gy));
            PixelAt(m_Output, x, y)[c] = ClampByte(std::trunc(g * 0.5555555555555556));
          }
      }, 32);
    }
    return 1;
  }
  if (mode >= 2 && mode <= 4) {
    static const double kLow[3] = {0.5, 0.4, 0.2}, kHigh[3] = {0.9, 0.8, 0.6};
    std::vector<uint8_t> a(n), b;
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* p = m_Output.GetData() + i * 4;
      a[i] = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
    }
    b = a;
    img::CannyEdgeDetector(a.data(), w, h, w, b.data(), w, kLow[mode - 2], kHigh[mode - 2], 3.5, 0);
    for (size_t i = 0; i < n; ++i) {
      uint8_t* p = m_Output.GetData() + i * 4;
      p[0] = p[1] = p[2] = static_cast<uint8_t>(255 - b[i]);
    }
    return 1;
  }
  if (mode != 5) return 1;
  std::vector<float> g(n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = in.GetData() + i * 4;
    g[i] = (static_cast<float>(p[1] / 255.0) + static_cast<float>(p[2] / 255.0) + static_cast<float>(p[0] / 255.0)) *
           0.33333334f;
  }
  wyl::parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
    for (int y = static_cast<int>(y0); y < y1; ++y)
      for (int x = 0; x < w; ++x) {
        const float gx = Tap3x3<float, float>(g.data(), w, h, x, y, kSobelX);
        const float gy = Tap3x3<float, float>(g.data(), w, h, x, y, kSobelY);
        const double a = static_cast<double>(gy) * gy, b = static_cast<double>(gx) * gy,
                     c = static_cast<double>(gx) * gx;
        const double l = std::sqrt((a - c) * (a - c) / 4 + b * b) + (a + c) / 2;
        double vx = b, vy = l - a;
        if (std::fabs(vx) + std::fabs(vy) < 1e-4) vx = l - c, vy = b;
        if (std::fabs(vx) + std::fabs(vy) < 1e-4) {
          const double f = 1 / (std::fabs(vx) + std::fabs(vy) + 1.1920928955078125e-07);
          vx *= f, vy *= f;
        }
        const double norm = std::sqrt(vx * vx + vy * vy + 2.220446049250313e-16);
        const float ex = static_cast<float>(vx / norm), ey = static_cast<float>(vy / norm);
        const double v = (static_cast<double>(ex) * ex * a + 2.0 * ex * ey * b + static_cast<double>(ey) * ey * c) * 255;
        uint8_t* o = PixelAt(m_Output, x, y);
        o[0] = o[1] = o[2] = ClampByte(v);
      }
  }, 32);
  return 1;
}

int CGraphEmboss::OnParamChanged(int index, int) {
  if (index == 4) SetParam(2, 30);
  return 1;
}

int CGraphEmboss::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const float t = static_cast<float>(std::max(GetParam(0) * m_dZoom, 1.0));
  const float a = static_cast<float>(GetParam(1) * 3.1415926536 / 180);
  const float e = static_cast<float>(GetParam(2) * 3.1415926536 / 180);
  const int lx = static_cast<int>(std::cos(a) * std::cos(e) * 255.9f);
  const int ly = static_cast<int>(std::sin(a) * std::cos(e) * 255.9f);
  const int lz = static_cast<int>(std::sin(e) * 255.9f);
  const int nz = static_cast<int>(1530 / t);
  const int64_t nz2 = static_cast<int64_t>(nz) * nz, nzlz = static_cast<int64_t>(nz) * lz;
  const int mode = static_cast<int>(GetParam(3));
  if (mode < 0 || mode > 4) return 1;
  std::vector<int> grey(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < grey.size(); ++i) {
    const uint8_t* p = in.GetData() + i * 4;
    grey[i] = (p[0] + p[1] + p[2]) / 3;
  }
  auto soft = [](int s, int c) {
    if (c < 128) return static_cast<int>((2 * s + 128) * (c * 0.003921569f));
    return static_cast<int>(255 - (382 - 2 * s) * (255 - c) * 0.003921569f);
  };
  wyl::parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
    for (int y = static_cast<int>(y0); y < y1; ++y)
      for (int x = 0; x < w; ++x) {
        int k = lz;
        if (y >= 1 && y <= h - 3 && x >= 1 && x <= w - 3) {
          const int* top = &grey[static_cast<size_t>(y) * w];
          const int* mid = top + w;
          const int* bot = mid + w;
          const int nx = (top[x - 1] + mid[x - 1] + bot[x - 1]) - (top[x + 1] + mid[x + 1] + bot[x + 1]);
          const int ny = (bot[x - 1] + bot[x] + bot[x + 1]) - (top[x - 1] + top[x] + top[x + 1]);
          if (nx != 0 || ny != 0) {
            const int64_t d = nzlz + static_cast<int64_t>(ny) * ly + static_cast<int64_t>(nx) * lx;
            k = d < 0 ? 0
                      : static_cast<int>(d / std::sqrt(static_cast<double>(nz2 + static_cast<int64_t>(ny) * ny +
                                                                          static_cast<int64_t>(nx) * nx)));
          }
        }
        uint8_t* o = PixelAt(m_Output, x, y);
        if (mode == 3) k = std::max(k - lz, 0) + 128;
        if (mode == 4) k = std::min(k, lz);
        for (int c = 0; c < 3; ++c) {
          int v;
          if (mode == 0)
            v = k;
          else if (mode == 1)
            v = (k * o[c]) >> 8;
          else
            v = soft(k >> 1, o[c]);
          o[c] = static_cast<uint8_t>(std::clamp(v, 0, 255));
        }
      }
  }, 32);
  return 1;
}

void CGraphGradientNorm::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, "Norm Grad", "Normalized Gradient");
}
void CGraphEucliNorm::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, "Norm", nullptr);
}
void CGraphDistance::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, "Distance", nullptr);
}
void CGraphSobel::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  static const char* const kCaptions[6] = {"Sobel", "Prewitt", "Canny", "Canny", "Canny", "Eigen"};
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, kCaptions[std::clamp(static_cast<int>(GetParam(0)), 0, 5)],
                "Simple Edge Detection");
}

static const NodeParamDecl kEdgesParams[] = {
    {"Edge Width", 5.625, 0, 10, kKindSlider, 0},
    {"Density", 15, 0, 30, kKindSlider, 0},
};
const NodeTypeInfo kEdgesType = {
    .type_id = 40,
    .class_name = "CGraphEdges",
    .display_name = "Edges",
    .keyword = "edges",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 50,
    .height = 50,
    .body_color = 0x003399,
    .caption_color = 0x000000,
    .params = kEdgesParams,
    .create = &MakeNode<CGraphEdges>,
};

static const NodeParamDecl kSobelParams[] = {
    {"Sobel|Prewitt|Canny Low|Canny Medium|Canny High|Eigen", 0, 0, 5, kKindSelector, 0},
    {"Zoom in to see the exact effect on the image", 0, 0, 1, kKindNote, 0},
};
const NodeTypeInfo kSobelType = {
    .type_id = 84,
    .class_name = "CGraphSobel",
    .display_name = "Simple Edge Detection",
    .keyword = "simpledge",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 70,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kSobelParams,
    .create = &MakeNode<CGraphSobel>,
};

static const NodeParamDecl kEmbossParams[] = {
    {"Height", 30, 0, 100, kKindSlider, 0},
    {"Light Angle", 225, 0, 360, kKindSlider, 0},
    {"Light Elevation", 30, 0, 90, kKindSlider, 0},
    {"Emboss Only|Multiply with Image|Soft Light with Image|Only Higher|Only Lower", 0, 0, 4, kKindSelector, 0},
    {"Set Elevation to Middle Gray", 0, 0, 1, kKindButton, 0},
};
const NodeTypeInfo kEmbossType = {
    .type_id = 58,
    .class_name = "CGraphEmboss",
    .display_name = "Emboss",
    .keyword = "Emboss",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 60,
    .height = 50,
    .body_color = 0x5F223F,
    .caption_color = 0x828282,
    .params = kEmbossParams,
    .create = &MakeNode<CGraphEmboss>,
};

static const NodeParamDecl kGradientNormParams[] = {
    {"Gaussian Blur", 4.5, 0, 20, kKindSlider, 0},
    {"Hard Clip Position", 73, 0, 255, kKindSlider, 0},
    {"Hard Clip Width", 80, 0, 255, kKindSlider, 0},
};
const NodeTypeInfo kGradientNormType = {
    .type_id = 39,
    .class_name = "CGraphGradientNorm",
    .display_name = "Normalized Gradient",
    .keyword = "gradnorm",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 80,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kGradientNormParams,
    .create = &MakeNode<CGraphGradientNorm>,
};

const NodeTypeInfo kEucliNormType = {
    .type_id = 48,
    .class_name = "CGraphEucliNorm",
    .display_name = "Norm Euclidean",
    .keyword = "norme",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 50,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .create = &MakeNode<CGraphEucliNorm>,
};

static const NodeParamDecl kDistanceParams[] = {
    {"Threshold", 128, 0, 255, kKindSlider, 0},
    {"Inverse Input", 0, 0, 1, kKindOnOff, 0},
    {"Signed Field", 0, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kDistanceType = {
    .type_id = 115,
    .class_name = "CGraphDistance",
    .display_name = "Distance Field",
    .keyword = "distance",
    .search_words = "",
    .category = 1,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 70,
    .height = 50,
    .body_color = 0x669933,
    .caption_color = 0x003333,
    .params = kDistanceParams,
    .create = &MakeNode<CGraphDistance>,
};

}  // namespace wyl::engine
