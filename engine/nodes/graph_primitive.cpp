// Declarations of node types whose processing is, for now, the shared copy
// of the input (CEffectNode): CGraphPrimitive, CGraphDrawText, CGraphHalftone, CGraphLinescreen.
#include "engine/nodes/effect_node.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine {

static const NodeParamDecl kPrimitiveParams[] = {
    {"Rectangle|Circle", 0, 0, 1, kKindSelector, 0},
    {"Item Text", 50, 0, 100, kKindPosition, 50},
    {"Width %", 40, 0, 100, kKindSlider, 0},
    {"Height %", 20, 0, 100, kKindSlider, 0},
    {"Color", 0, 0, 16777215, kKindColor, 9868167},
    {"Opacity", 100, 0, 100, kKindSlider, 0},
    {"Apply to Alpha Channel", 0, 0, 1, kKindOnOff, 0},
    {"Solid Background", 0, 0, 1, kKindOnOff, 0},
    {"BG Color", 0, 0, 16777215, kKindColor, 9868167},
    {"Remove Input Node", 0, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kPrimitiveType = {
    .type_id = 26,
    .class_name = "CGraphPrimitive",
    .display_name = "Simple Shape",
    .keyword = "primitive",
    .search_words = "primitive circle rectangle square",
    .category = 1,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 100,
    .height = 50,
    .body_color = 0x00688B,
    .caption_color = 0x828282,
    .params = kPrimitiveParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kDrawTextParams[] = {
    {"The Text", 0, 0, 0, kKindMultiLine, 0},
    {"Position", 49, 0, 100, kKindPosition, 47},
    {"Font Size", 10, 1, 30, kKindSlider, 0},
    {"Bold", 0, 0, 1, kKindOnOff, 0},
    {"Italics", 0, 0, 1, kKindOnOff, 0},
    {"Default ", 0, 0, 1, kKindFont, 0},
    {"Text Color ", 65279, 0, 16777215, kKindColor, 9868167},
    {"Opacity", 100, 0, 100, kKindSlider, 0},
    {"Shadow/Glow", 1, 0, 1, kKindOnOff, 0},
    {"Shadow Color ", 0, 0, 16777215, kKindColor, 0},
    {"Shadow Blur", 5, 0, 10, kKindSlider, 0},
    {"Shadow Offset", 5, 0, 10, kKindSlider, 0},
};
const NodeTypeInfo kDrawTextType = {
    .type_id = 37,
    .class_name = "CGraphDrawText",
    .display_name = "Draw Text",
    .keyword = "drawtext",
    .search_words = "",
    .category = 1,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 50,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kDrawTextParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kHalftoneParams[] = {
    {"Dot Size", 2, 2, 100, kKindSlider, 1},
    {"Angle", 0, 0, 90, kKindSlider, 1},
    {"Monochromatic", 0, 0, 1, kKindOnOff, 0},
    {"Invert", 0, 0, 1, kKindOnOff, 0},
    {"Scale Dot size with Zoom", 0, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kHalftoneType = {
    .type_id = 56,
    .class_name = "CGraphHalftone",
    .display_name = "Halftone",
    .keyword = "halftone",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = 0,
    .width = 70,
    .height = 50,
    .body_color = 0x292929,
    .caption_color = 0x828282,
    .params = kHalftoneParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kLinescreenParams[] = {
    {"Softness", 0.1, 0, 0.3, kKindSlider, 0},
    {"Monochromatic", 0, 0, 1, kKindOnOff, 0},
};
const NodeTypeInfo kLinescreenType = {
    .type_id = 57,
    .class_name = "CGraphLinescreen",
    .display_name = "Screen Mask",
    .keyword = "screenmask",
    .search_words = "",
    .category = 0,
    .inputs = 2,
    .outputs = 1,
    .flags = kNodeAnyInputSize,
    .width = 80,
    .height = 50,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kLinescreenParams,
    .create = &MakeNode<CEffectNode>,
};

}  // namespace wyl::engine
