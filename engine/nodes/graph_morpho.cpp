// Morphology nodes: separable box erosion and dilation of the colour planes,
// disc shrink and expand of the blue channel made grey; declarations of
// Skeleton, Shape Burst, Reduce Colors and Segmentation.
#include "engine/nodes/graph_morpho.h"

#include <algorithm>
#include <vector>

#include "engine/algo/anisotropic_smoothing.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine {

namespace {

// Minimum (erode) or maximum (dilate) of each byte over a window of n
// elements along lines of `count` elements `step` bytes apart; erosion spans
// n/2 before and n - n/2 - 1 after, dilation the mirror image.
void WindowLine(const std::vector<uint8_t>& line, uint8_t* out, int count, int step, int n, bool dilate) {
  const int before = dilate ? n - n / 2 - 1 : n / 2;
  const int after = dilate ? n / 2 : n - n / 2 - 1;
  for (int i = 0; i < count; ++i) {
    const int lo = std::max(0, i - before), hi = std::min(count - 1, i + after);
    uint8_t v = line[lo];
    for (int k = lo + 1; k <= hi; ++k) v = dilate ? std::max(v, line[k]) : std::min(v, line[k]);
    out[static_cast<size_t>(i) * step] = v;
  }
}

}  // namespace

int CGraphMorpho::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const int n = std::max(1, static_cast<int>(GetParam(1) * m_dZoom));
  if (n == 1) return 1;
  const bool dilate = GetParam(0) >= 1;
  std::vector<uint8_t> line(std::max(w, h));
  uint8_t* px = m_Output.GetData();
  for (int c = 0; c < 3; ++c) {
    for (int x = 0; x < w; ++x) {  // columns
      for (int y = 0; y < h; ++y) line[y] = px[(static_cast<size_t>(y) * w + x) * 4 + c];
      WindowLine(line, px + static_cast<size_t>(x) * 4 + c, h, w * 4, n, dilate);
    }
    for (int y = 0; y < h; ++y) {  // rows
      uint8_t* row = px + static_cast<size_t>(y) * w * 4 + c;
      for (int x = 0; x < w; ++x) line[x] = row[static_cast<size_t>(x) * 4];
      WindowLine(line, row, w, 4, n, dilate);
    }
  }
  return 1;
}

int CGraphThinExpand::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const int e = static_cast<int>(GetParam(1) * m_dZoom);
  if (e <= 0) return 1;
  CAnisotropicSmoothing morph;
  if (GetParam(0) < 1)
    morph.ErodeDisc(m_Output.GetData(), w, h, e, 1, 4);
  else
    morph.DilateDisc(m_Output.GetData(), w, h, e, 1, 4);
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
    uint8_t* p = m_Output.GetData() + i * 4;
    p[1] = p[2] = p[0];
  }
  return 1;
}

static const NodeParamDecl kMorphoParams[] = {
    {"Erode|Dilate", 0, 0, 1, kKindSelector, 0},
    {"Element Size", 10, 0, 100, kKindSlider, 0},
};
const NodeTypeInfo kMorphoType = {
    .type_id = 87,
    .class_name = "CGraphMorpho",
    .display_name = "Morpho Erode/Dilate",
    .keyword = "morpho",
    .search_words = "",
    .category = 1,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 70,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kMorphoParams,
    .create = &MakeNode<CGraphMorpho>,
};

static const NodeParamDecl kThinExpandParams[] = {
    {"Expand Black|Shrink Black", 0, 0, 1, kKindSelector, 0},
    {"Pixels", 2, 0, 30, kKindSlider, 0},
};
const NodeTypeInfo kThinExpandType = {
    .type_id = 38,
    .class_name = "CGraphThinExpand",
    .display_name = "Shrink / Expand",
    .keyword = "expandmask",
    .search_words = "",
    .category = 1,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 50,
    .height = 50,
    .body_color = 0x689688,
    .caption_color = 0x000000,
    .params = kThinExpandParams,
    .create = &MakeNode<CGraphThinExpand>,
};

static const NodeParamDecl kThiningParams[] = {
    {"Method", 0, 0, 1, kKindSection, 0},
    {"Zhang-Suen", 0, 0, 0, kKindSelector, 0},
    {"Limits", 0, 0, 1, kKindSection, 0},
    {"Max. Calc Size", 600, 0, 1200, kKindInteger, 0},
    {"Threshold", 128, 0, 255, kKindSlider, 0},
    {"Thin Black Patterns|Thin White Patterns", 0, 0, 1, kKindSelector, 0},
};
const NodeTypeInfo kThiningType = {
    .type_id = 114,
    .class_name = "CGraphThining",
    .display_name = "Skeleton",
    .keyword = "skeleton",
    .search_words = "thinning",
    .category = 1,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeSlow,
    .width = 70,
    .height = 50,
    .body_color = 0x663399,
    .caption_color = 0x000000,
    .params = kThiningParams,
    .create = &MakeNode<CEffectNode>,
};

const NodeTypeInfo kShapeBurstType = {
    .type_id = 77,
    .class_name = "CGraphShapeBurst",
    .display_name = "Shape Burst",
    .keyword = "shapeburst",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 70,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kMorphoSegmentParams[] = {
    {"Colors", 18, 2, 128, kKindSlider, 1},
    {"Filter Mask", 0, 0, 1, kKindSection, 0},
    {"Binary Split |Recursive Octree (slow)", 0, 0, 1, kKindSelector, 0},
};
const NodeTypeInfo kMorphoSegmentType = {
    .type_id = 52,
    .class_name = "CGraphMorphoSegment",
    .display_name = "Reduce Colors",
    .keyword = "reducecol",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 100,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kMorphoSegmentParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kSegmentationParams[] = {
    {"Quick Segment Fine|Quick Segment Coarse|Random Colours", 0, 0, 2, kKindSelector, 0},
    {"Patch Size", 50, 0, 100, kKindSlider, 0},
    {"Threshold", 50, 0, 100, kKindSlider, 0},
    {"2nd Image Color Source", 0, 0, 1, kKindOnOff, 0},
    {"Color Mix (Random or 2nd)", 50, 0, 100, kKindSlider, 0},
    {"You need to Zoom to 1:1 to correctly see the effect of segmentation", 0, 0, 0, kKindNote, 0},
};
const NodeTypeInfo kSegmentationType = {
    .type_id = 88,
    .class_name = "CGraphSegmentation",
    .display_name = "Segmentation",
    .keyword = "segment",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 80,
    .height = 50,
    .body_color = 0x26BDDB,
    .caption_color = 0x202020,
    .params = kSegmentationParams,
    .create = &MakeNode<CEffectNode>,
};

}  // namespace wyl::engine
