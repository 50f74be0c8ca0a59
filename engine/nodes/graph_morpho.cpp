// Declarations of node types whose processing is, for now, the shared copy
// of the input (CEffectNode): CGraphMorpho, CGraphThinExpand, CGraphThining, CGraphShapeBurst, CGraphMorphoSegment, CGraphSegmentation.
#include "engine/nodes/effect_node.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine {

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
    .create = &MakeNode<CEffectNode>,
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
    .create = &MakeNode<CEffectNode>,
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
