// Declarations of node types whose processing is, for now, the shared copy
// of the input (CEffectNode): CGraphDespeckle, CGraphSmooth, CGraphSmudge, CGraphMeanShift.
#include "engine/nodes/effect_node.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine {

static const NodeParamDecl kDespeckleParams[] = {
    {"Salt and Pepper|Despeckle|Wavelet Medium|Wavelet Strong", 1, 0, 3, kKindSelector, 0},
    {"Zoom In to see the exact NR effect", 0, 0, 0, kKindNote, 0},
};
const NodeTypeInfo kDespeckleType = {
    .type_id = 81,
    .class_name = "CGraphDespeckle",
    .display_name = "Noise Reduction",
    .keyword = "noisered",
    .search_words = "denoise",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 50,
    .height = 50,
    .body_color = 0x21110D,
    .caption_color = 0x828282,
    .params = kDespeckleParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kSmoothParams[] = {
    {"Strength", 50, 0, 100, kKindSlider, 0},
    {"Sharpness", 0.3, 0.1, 2, kKindSlider, 0},
    {"Smoothing", 1, 0.5, 1, kKindSlider, 0},
    {"Tensor Scale", 0, 0, 10, kKindSlider, 0},
    {"Tensor Length", 3, 0.5, 10, kKindSlider, 0},
    {"Quality/Speed", 80, 0, 200, kKindSlider, 0},
    {"Reset", 0, 0, 1, kKindButton, 0},
    {"Recalc only when necessary", 1, 0, 1, kKindOnOff, 0},
    {"Scale with zoom", 1, 0, 1, kKindOnOff, 0},
    {"You need to zoom to 1:1 to see the exact effect on details", 0, 0, 1, kKindNote, 0},
};
const NodeTypeInfo kSmoothType = {
    .type_id = 42,
    .class_name = "CGraphSmooth",
    .display_name = "Shock Smoothing",
    .keyword = "shocksmooth",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeSlow,
    .width = 100,
    .height = 50,
    .body_color = 0x12A9C7,
    .caption_color = 0x202020,
    .params = kSmoothParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kSmudgeParams[] = {
    {"Details Reduction", 10, 0, 100, kKindSlider, 0},
    {"Zoom IN to see the correct level of detail reduction", 0, 0, 0, kKindNote, 0},
    {"Square|Horizontal Only|Vertical Only", 0, 0, 2, kKindSelector, 0},
};
const NodeTypeInfo kSmudgeType = {
    .type_id = 70,
    .class_name = "CGraphSmudge",
    .display_name = "Shock Smudge",
    .keyword = "smudge",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeMemoryHeavy,
    .width = 70,
    .height = 50,
    .body_color = 0x12A9C7,
    .caption_color = 0x202020,
    .params = kSmudgeParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kMeanShiftParams[] = {
    {"Radius", 50, 0, 100, kKindSlider, 0},
    {"Pixel Distance", 50, 0, 100, kKindSlider, 0},
    {"You need to Zoom to 1:1 to correctly see the effect of segmentation", 0, 0, 0, kKindNote, 0},
};
const NodeTypeInfo kMeanShiftType = {
    .type_id = 98,
    .class_name = "CGraphMeanShift",
    .display_name = "Mean Shift",
    .keyword = "meanshift",
    .search_words = "smoothing",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeSlow,
    .width = 80,
    .height = 50,
    .body_color = 0x26BDDB,
    .caption_color = 0x202020,
    .params = kMeanShiftParams,
    .create = &MakeNode<CEffectNode>,
};

}  // namespace wyl::engine
