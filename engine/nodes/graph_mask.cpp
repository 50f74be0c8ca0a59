// Declarations of node types whose processing is, for now, the shared copy
// of the input (CEffectNode): CGraphMask.
#include "engine/nodes/effect_node.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine {

static const NodeParamDecl kMaskParams[] = {
    {"Edit Mask", 0, 0, 1, kKindButton, 0},
    {"Brush Size", 100, 4, 200, kKindSlider + kKindDisabledOffset, 0},
    {"Brush Softness", 0, 0, 100, kKindSlider + kKindDisabledOffset, 0},
    {"Brush Opacity", 100, 0, 100, kKindSlider + kKindDisabledOffset, 0},
    {"Main Image", 0, 0, 0, kKindDropDown + kKindDisabledOffset, 0},
};
const NodeTypeInfo kMaskType = {
    .type_id = 78,
    .class_name = "CGraphMask",
    .display_name = "Mask",
    .keyword = "mask",
    .search_words = "",
    .category = 1,
    .inputs = 0,
    .outputs = 1,
    .flags = 0,
    .width = 70,
    .height = 60,
    .body_color = 0x483D38,
    .caption_color = 0x828282,
    .params = kMaskParams,
    .create = &MakeNode<CEffectNode>,
};

}  // namespace wyl::engine
