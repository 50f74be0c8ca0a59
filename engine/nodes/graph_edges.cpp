// Edge and distance nodes: the Euclidean distance field of a thresholded
// grey mask, unsigned or signed about 128; declarations of Edges, Simple Edge
// Detection, Emboss, Normalized Gradient and Norm Euclidean.
#include "engine/nodes/graph_edges.h"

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
    .create = &MakeNode<CEffectNode>,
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
    .create = &MakeNode<CEffectNode>,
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
    .create = &MakeNode<CEffectNode>,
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
