// Declarations of node types whose processing is, for now, the shared copy
// of the input (CEffectNode): CGraphUnsharpMask, CGraphSharpenSimple, CGraphSharpenInv, CGraphShockSharp, CGraphHarmonicSharp, CGraphHighPass, CGraphPolarize, CGraphScribble.
#include "engine/nodes/effect_node.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine {

static const NodeParamDecl kUnsharpMaskParams[] = {
    {"Amount", 1, 0, 2, kKindSlider, 0},
    {"Radius", 4.153, 0.1, 250, kKindLog, 19.733},
    {"Threshold", 0, 0, 255, kKindSlider, 0},
    {"Note: Zoom to 1:1 to correctly evaluate the sharpening level", 0, 0, 255, kKindNote, 0},
};
const NodeTypeInfo kUnsharpMaskType = {
    .type_id = 13,
    .class_name = "CGraphUnsharpMask",
    .display_name = "Unsharp Mask",
    .keyword = "unsharp",
    .search_words = "sharpen",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 100,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kUnsharpMaskParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kSharpenSimpleParams[] = {
    {"Amount", 21.875, 0, 100, kKindSlider, 0},
    {"Note: Zoom to 1:1 to correctly evaluate the sharpening level", 0, 0, 255, kKindNote, 0},
};
const NodeTypeInfo kSharpenSimpleType = {
    .type_id = 101,
    .class_name = "CGraphSharpenSimple",
    .display_name = "Sharpen",
    .keyword = "sharpen",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 70,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kSharpenSimpleParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kSharpenInvParams[] = {
    {"H-F Amplitude", 50, 0, 100, kKindSlider, 0},
    {"Multiply by 1x|Multiply by 10x|Multiply by 100x", 0, 0, 2, kKindSelector, 0},
};
const NodeTypeInfo kSharpenInvType = {
    .type_id = 49,
    .class_name = "CGraphSharpenInv",
    .display_name = "Matrix Sharpen",
    .keyword = "matrixsharp",
    .search_words = "DMXS diffusion",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 70,
    .height = 50,
    .body_color = 0xBB7C06,
    .caption_color = 0x202020,
    .params = kSharpenInvParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kShockSharpParams[] = {
    {"Recalc only when necessary", 1, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kShockSharpType = {
    .type_id = 43,
    .class_name = "CGraphShockSharp",
    .display_name = "Shock Sharpen",
    .keyword = "shocksharp",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeSlow,
    .width = 100,
    .height = 50,
    .body_color = 0x12A9C7,
    .caption_color = 0x202020,
    .params = kShockSharpParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kHarmonicSharpParams[] = {
    {"1st Harmonic", 0, -100, 100, kKindSlider, 0},
    {"2nd Harmonic", 0, -100, 100, kKindSlider, 0},
    {"3rd Harmonic", 0, -100, 100, kKindSlider, 0},
    {"4th Harmonic", 0, -100, 100, kKindSlider, 0},
    {"5th Harmonic", 0, -100, 100, kKindSlider, 0},
    {"6th Harmonic", 0, -100, 100, kKindSlider, 0},
    {"7th Harmonic", 0, -100, 100, kKindSlider, 0},
    {"8th Harmonic", 0, -100, 100, kKindSlider, 0},
    {"Reset All", 0, -100, 1, kKindButton, 0},
    {"You have to Zoom In to see and adjust higher harmonics", 0, 0, 1, kKindNote, 0},
};
const NodeTypeInfo kHarmonicSharpType = {
    .type_id = 74,
    .class_name = "CGraphHarmonicSharp",
    .display_name = "Harmonics",
    .keyword = "harmonics",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 80,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kHarmonicSharpParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kHighPassParams[] = {
    {"Radius", 3, 0, 20, kKindSlider, 0},
    {"Normalize", 1, 0, 1, kKindOnOff, 0},
    {"Desaturate", 0, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kHighPassType = {
    .type_id = 67,
    .class_name = "CGraphHighPass",
    .display_name = "High Pass",
    .keyword = "highpass",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 70,
    .height = 50,
    .body_color = 0x00CC99,
    .caption_color = 0x000000,
    .params = kHighPassParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kPolarizeParams[] = {
    {"Strength", 50, 0, 100, kKindSlider, 0},
    {"Polarize Blue Light|Polarize Red Light|Polarize Green Light", 0, 0, 2, kKindSelector, 0},
};
const NodeTypeInfo kPolarizeType = {
    .type_id = 90,
    .class_name = "CGraphPolarize",
    .display_name = "Polarize",
    .keyword = "polarize",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 70,
    .height = 50,
    .body_color = 0x993333,
    .caption_color = 0x828282,
    .params = kPolarizeParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kScribbleParams[] = {
    {"Brush Width", 29, 1, 50, kKindSlider, 1},
    {"Color Density", 42, 10, 128, kKindSlider, 0},
    {"Blend Edges", 1, 0, 1, kKindOnOff, 0},
    {"Increase Contrast", 1, 0, 1, kKindOnOff, 0},
    {"You need to zoom to 1:1 to see the exact effect of this filter.", 0, 0, 1, kKindNote, 0},
};
const NodeTypeInfo kScribbleType = {
    .type_id = 14,
    .class_name = "CGraphScribble",
    .display_name = "Paintery Effect",
    .keyword = "painter",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 70,
    .height = 50,
    .body_color = 0x663300,
    .caption_color = 0x828282,
    .params = kScribbleParams,
    .create = &MakeNode<CEffectNode>,
};

}  // namespace wyl::engine
