// Blur nodes: the engine's blurs applied with the run's zoom, the imaging
// layer's mean, median and motion blurs, the bilateral and the threshold blur.
#include "engine/nodes/graph_gaussian_blur.h"

#include <algorithm>
#include <cmath>

#include "engine/algo/gaussian_rec_blur.h"
#include "engine/nodes/node_types.h"
#include "imaging/quick_bitmap8.h"
#include "imglib/ops_filter.h"
#include "platform/core/parallel.h"

namespace wyl::engine {

int CGraphGaussianBlur::Apply(const CQuickBitmap& in) {
  const double r = GetParam(0) * m_dZoom * 5.0;
  CGaussianRecBlur().BlurDeriche(m_Output.GetData(), m_Output.GetWidth(), m_Output.GetHeight(), r, r, 4);
  if (IsParamOn(1)) m_Output.CopyAlphaFrom(in);
  return 1;
}

int CGraphGausianRecBlur::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const double r = GetParam(0);
  CGaussianRecBlur blur;
  blur.BlurColor8(m_Output.GetData(), w, h, r, 4);
  if (!IsParamOn(1)) {
    CQuickBitmap8 alpha;
    alpha.SetFromAlpha(in.GetData(), w, h);
    blur.BlurGray8(alpha.GetData(), w, h, r);
    alpha.CopyToAlpha(m_Output.GetData(), w, h);
  }
  return 1;
}

int CGraphStackBlur::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const int rx = static_cast<int>(std::trunc(std::trunc(GetParam(1)) * m_dZoom));
  const int ry = IsParamOn(0) ? static_cast<int>(std::trunc(std::trunc(GetParam(2)) * m_dZoom)) : rx;
  CGaussianRecBlur blur;
  blur.StackBlurBGRA(m_Output.GetData(), w, h, rx, ry);
  if (!IsParamOn(3)) {
    CQuickBitmap8 alpha;
    alpha.SetFromAlpha(in.GetData(), w, h);
    blur.StackBlurGray8(alpha.GetData(), w, h, static_cast<unsigned>(std::max(rx, 0)),
                        static_cast<unsigned>(std::max(ry, 0)));
    alpha.CopyToAlpha(m_Output.GetData(), w, h);
  }
  return 1;
}

int CGraphMean::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const int size = static_cast<int>(GetParam(1) * m_dZoom);
  if (!img::MeanFilter(in.GetData(), w, h, 4, w * 4, m_Output.GetData(), w * 4, size, IsParamOn(2) ? 15 : 7))
    CopyImage(m_Output, in);
  return 1;
}

int CGraphMedian::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const int size = static_cast<int>(GetParam(1) * m_dZoom);
  if (!img::MedianFilter(in.GetData(), w, h, 4, w * 4, m_Output.GetData(), w * 4, size, IsParamOn(2) ? 15 : 7))
    CopyImage(m_Output, in);
  return 1;
}

int CGraphFastBilateral::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  int n = static_cast<int>(std::max(GetParam(0) * 0.01 * 10 * m_dZoom, 2.0));
  const int type = static_cast<int>(GetParam(2));
  const float sigma = static_cast<float>(GetParam(1) * 50);
  if (sigma == 0) return 1;
  if (n % 2 == 0) ++n;
  const int d = n / 2;
  if (d < 1 || w < n || h < n) return 1;
  auto weight = [&](double a) {
    if (type == 1) return a <= sigma ? 1 - a / sigma : 0.0;
    if (type == 2) return a <= sigma ? 1 / static_cast<double>(sigma) : 0.0;
    return std::exp(-a * a / (2.0 * sigma * sigma));
  };
  if (d != m_nCachedD || sigma != m_fCachedSigma || type != m_nCachedType) {
    m_Kernel.assign(static_cast<size_t>(n) * n, 0);
    for (int dy = -d; dy <= d; ++dy)
      for (int dx = -d; dx <= d; ++dx) m_Kernel[(dy + d) * n + dx + d] = weight(std::sqrt(double(dx * dx + dy * dy)));
    m_Kernel[d * n + d] *= 20;
    m_Range.assign(512, 0);
    for (int k = 0; k <= 255; ++k) m_Range[255 + k] = m_Range[255 - k] = weight(k);
    m_nCachedD = d, m_fCachedSigma = sigma, m_nCachedType = type;
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t* cp = PixelAt(in, x, y);
      uint8_t* o = PixelAt(m_Output, x, y);
      for (int c = 0; c < 3; ++c) {
        double s = 0, ws = 0;
        const int cv = cp[c];
        for (int dy = -d; dy <= d; ++dy) {
          const int yy = y + dy;
          if (yy < 0 || yy >= h) continue;
          const double* krow = &m_Kernel[(dy + d) * n + d];
          for (int dx = -d; dx <= d; ++dx) {
            const int xx = x + dx;
            if (xx < 0 || xx >= w) continue;
            const int v = PixelAt(in, xx, yy)[c];
            const double wt = m_Range[255 + cv - v] * krow[dx];
            s += v * wt;
            ws += wt;
          }
        }
        o[c] = ws > 0 ? ClampByte(s / ws + 0.5) : static_cast<uint8_t>(cv);
      }
    }
  }
  return 1;
}

// One threshold-blur pass over rows of `src` (w x h), written transposed into
// `dst` (h x w): only neighbours within t of the centre value count, and a
// neighbour outside the row counts as the centre value. Each source row fills
// its own column of `dst`, so the rows run in parallel. The taps are summed
// in order without branches (a tap that does not count adds zero), which
// gives the same sums as skipping it.
static void ThresholdPass(const CQuickBitmap& src, CQuickBitmap& dst, const std::vector<float>& k, int m, int t) {
  const int w = src.GetWidth(), h = src.GetHeight();
  const int taps = 2 * m + 1;
  parallel_for(0, h, [&](int64_t row) {
    const int y = static_cast<int>(row);
    // The row's channels with m cells of padding each side; -1 marks the
    // cells outside the row.
    std::vector<int16_t> lanes(3 * static_cast<size_t>(w + 2 * m), -1);
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = PixelAt(src, x, y);
      for (int c = 0; c < 3; ++c) lanes[c * static_cast<size_t>(w + 2 * m) + m + x] = p[c];
    }
    for (int x = 0; x < w; ++x) {
      uint8_t* o = PixelAt(dst, y, x);
      for (int c = 0; c < 3; ++c) {
        const int16_t* r = &lanes[c * static_cast<size_t>(w + 2 * m) + x];
        const int cv = r[m];
        float s = 0, ws = 0;
        for (int i = 0; i < taps; ++i) {
          const int v = r[i] < 0 ? cv : r[i];
          const bool counts = static_cast<unsigned>(cv - v + t) <= static_cast<unsigned>(2 * t);
          const float ki = counts ? k[i] : 0.0f;
          s += static_cast<float>(v) * ki;
          ws += ki;
        }
        const float q = ws != 0 ? s / ws : static_cast<float>(cv);
        o[c] = ClampByte(q + 0.5f);
      }
    }
  });
}

int CGraphThresholdBlur::Apply(const CQuickBitmap& in) {
  // Radius and threshold within their declared 0..80 (records can hold any).
  const double f = ParamReal(GetParam(0), 0, 80) * m_dZoom;
  if (!(f >= 1) || f > 1e5) return 1;
  const int m = static_cast<int>(std::ceil(f));
  std::vector<float> k(2 * m + 1);
  const float sigma = static_cast<float>(f / 3);
  float sum = 0;
  for (int i = -m; i <= m; ++i) {
    k[i + m] = (i * i > f * f) ? 0.0f : std::exp(-(i * i) / (2 * sigma * sigma));
    sum += k[i + m];
  }
  for (float& v : k) v /= sum;
  const int t = ParamInt(GetParam(1), 0, 80);
  CQuickBitmap work;
  work.Create(in.GetHeight(), in.GetWidth());
  ThresholdPass(m_Output, work, k, m, t);
  ThresholdPass(work, m_Output, k, m, t);
  m_Output.CopyAlphaFrom(in);
  return 1;
}

int CGraphMotionBlur::Apply(const CQuickBitmap& in) {
  const double x = GetParam(2) * m_dZoom;
  if (x < 0.2) return 1;
  const int w = in.GetWidth(), h = in.GetHeight();
  img::MotionBlur(in.GetData(), w, h, 4, w * 4, m_Output.GetData(), w * 4, GetParam(1) * 3.141592653589793 / 180, x,
                  GetParam(0) >= 1, 7);
  m_Output.CopyAlphaFrom(in);
  return 1;
}

static const NodeParamDecl kGaussianBlurParams[] = {
    {"Blur Radius", 2.5, 0.1, 250, kKindLog, 0},
    {"Preserve Transparency", 1, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kGaussianBlurType = {
    .type_id = 12,
    .class_name = "CGraphGaussianBlur",
    .display_name = "Gaussian Blur",
    .keyword = "gaussian",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 70,
    .height = 50,
    .body_color = 0x48383A,
    .caption_color = 0x828282,
    .params = kGaussianBlurParams,
    .create = &MakeNode<CGraphGaussianBlur>,
};

static const NodeParamDecl kGausianRecBlurParams[] = {
    {"Radius", 3.223, 0.5, 500, kKindLog, 43.57},
    {"Preserve Transparency", 1, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kGausianRecBlurType = {
    .type_id = 18,
    .class_name = "CGraphGausianRecBlur",
    .display_name = "Recursive Blur",
    .keyword = "gaussian2",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 100,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kGausianRecBlurParams,
    .create = &MakeNode<CGraphGausianRecBlur>,
};

static const NodeParamDecl kStackBlurParams[] = {
    {"Separate Axis", 0, 0, 1, kKindOnOff, 3},
    {"Blur in X", 100, 0, 255, kKindLog, 0},
    {"Blur in Y", 100, 0, 255, kKindLog, 0},
    {"Preserve Transparency", 1, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kStackBlurType = {
    .type_id = 27,
    .class_name = "CGraphStackBlur",
    .display_name = "Stack Blur",
    .keyword = "stackblur",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 70,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kStackBlurParams,
    .create = &MakeNode<CGraphStackBlur>,
};

static const NodeParamDecl kMeanParams[] = {
    {"Arithmetic Mean Filter", 0, 0, 2, kKindSection, 0},
    {"Filter Size", 3, 3, 50, kKindSlider, 1},
    {"Apply to Alpha", 0, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kMeanType = {
    .type_id = 54,
    .class_name = "CGraphMean",
    .display_name = "Mean Filter",
    .keyword = "mean",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 60,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kMeanParams,
    .create = &MakeNode<CGraphMean>,
};

static const NodeParamDecl kMedianParams[] = {
    {"Median Filter", 0, 0, 1, kKindSection, 0},
    {"Filter Size", 30, 1, 50, kKindSlider, 1},
    {"Apply to Alpha", 0, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kMedianType = {
    .type_id = 55,
    .class_name = "CGraphMedian",
    .display_name = "Median Filter",
    .keyword = "median",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 60,
    .height = 50,
    .body_color = 0x384842,
    .caption_color = 0x828282,
    .params = kMedianParams,
    .create = &MakeNode<CGraphMedian>,
};

static const NodeParamDecl kMotionBlurParams[] = {
    {"Gaussian Blur|Linear Blur", 0, 0, 1, kKindSelector, 0},
    {"Angle", 0, 0, 360, kKindSlider, 0},
    {"Blur radius", 30, 0, 100, kKindSlider, 0},
};
const NodeTypeInfo kMotionBlurType = {
    .type_id = 96,
    .class_name = "CGraphMotionBlur",
    .display_name = "Motion Blur",
    .keyword = "motionblur",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 80,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kMotionBlurParams,
    .create = &MakeNode<CGraphMotionBlur>,
};

static const NodeParamDecl kFastBilateralParams[] = {
    {"Radius", 80, 0, 100, kKindSlider, 0},
    {"Strength", 0.3, 0, 1, kKindSlider, 0},
    {"Gaussian Weighting|Triangular Weighting|Uniform Weighting", 0, 0, 2, kKindDropDown, 0},
    {"Note: Zoom to 1:1 to correctly evaluate the smoothing level", 0, 0, 255, kKindNote, 0},
};
const NodeTypeInfo kFastBilateralType = {
    .type_id = 107,
    .class_name = "CGraphFastBilateral",
    .display_name = "Smooth Bilateral",
    .keyword = "bilateral",
    .search_words = "noise",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 70,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kFastBilateralParams,
    .create = &MakeNode<CGraphFastBilateral>,
};

static const NodeParamDecl kThresholdBlurParams[] = {
    {"Radius", 25, 0, 80, kKindSlider, 0},
    {"Threshold", 25, 0, 80, kKindSlider, 0},
    {"You need to Zoom in to see the effect of this filter", 0, 0, 0, kKindNote, 0},
};
const NodeTypeInfo kThresholdBlurType = {
    .type_id = 86,
    .class_name = "CGraphThresholdBlur",
    .display_name = "Threshold Blur",
    .keyword = "thblur",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 70,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kThresholdBlurParams,
    .create = &MakeNode<CGraphThresholdBlur>,
};

}  // namespace wyl::engine
