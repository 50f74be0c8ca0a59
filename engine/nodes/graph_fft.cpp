// Declarations of node types whose processing is, for now, the shared copy
// of the input (CEffectNode): CGraphFFT, CGraphEllipse, CGraphHexagon.
#include "engine/nodes/effect_node.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine {

static const NodeParamDecl kFFTParams[] = {
    {"Radius", 50, 0, 100, kKindSlider, 0},
    {"Blooming Threshold", 255, 0, 255, kKindSlider, 0},
    {"Blooming Intensity", 2, 1, 3, kKindSlider, 0},
    {"Recalc only when necessary", 1, 0, 1, kKindOnOff, 0},
    {"Set No Blooming", 0, 0, 0, kKindButton, 0},
    {"Single Channel (2x Faster)", 0, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kFFTType = {
    .type_id = 47,
    .class_name = "CGraphFFT",
    .display_name = "FFT Convolution",
    .keyword = "fft",
    .search_words = "",
    .category = 1,
    .inputs = 2,
    .outputs = 1,
    .flags = kNodeSlow | kNodeAnyInputSize,
    .width = 100,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kFFTParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kEllipseParams[] = {
    {"Angle", 45, 0, 180, kKindSlider, 0},
    {"Length", 70, 0, 100, kKindSlider, 0},
    {"Width", 2, 0, 100, kKindSlider, 0},
    {"Exponential", 1, 0, 1, kKindOnOff, 0},
    {"Opacity", 100, 0, 100, kKindSlider, 0},
};
const NodeTypeInfo kEllipseType = {
    .type_id = 46,
    .class_name = "CGraphEllipse",
    .display_name = "FFT Kernel (Ellipse)",
    .keyword = "impulse",
    .search_words = "",
    .category = 1,
    .inputs = 0,
    .outputs = 1,
    .flags = kNodeStoredMark | kNodeKeepOutput,
    .width = 50,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kEllipseParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kHexagonParams[] = {
    {"Sides", 6, 3, 20, kKindSlider, 1},
    {"Radius", 50, 0, 100, kKindSlider, 0},
};
const NodeTypeInfo kHexagonType = {
    .type_id = 73,
    .class_name = "CGraphHexagon",
    .display_name = "FFT Kernel (Hexagon)",
    .keyword = "hexagon",
    .search_words = "",
    .category = 1,
    .inputs = 0,
    .outputs = 1,
    .flags = 0,
    .width = 50,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kHexagonParams,
    .create = &MakeNode<CEffectNode>,
};

}  // namespace wyl::engine
