// Edge and distance nodes: edge outlines, the normalised gradient, the
// Euclidean norm of the colours, and the distance field of a thresholded grey
// mask (unsigned or signed about 128); declarations of Simple Edge Detection
// and Emboss.
#include "engine/nodes/graph_edges.h"

#include <algorithm>
#include <cmath>

#include "engine/algo/anisotropic_smoothing.h"
#include "engine/algo/distance_field.h"
#include "engine/nodes/node_types.h"
#include "imaging/quick_bitmap8.h"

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
    .create = &MakeNode<CEffectNode>,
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
    .create = &MakeNode<CEffectNode>,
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
