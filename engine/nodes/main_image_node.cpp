// Declarations of the main image node and the output node.
#include "engine/nodes/main_image_node.h"

#include "engine/nodes/node_types.h"

namespace wyl::engine {

static const NodeParamDecl kMainImageParams[] = {
    // label             value  min  max  kind         aux
    {"Resize Input:",    0,     0,   1,   kKindOnOff,  0},
    {"Resize Input %",   100,   10,  100, kKindSlider, 1},
};

const NodeTypeInfo kMainImageType = {
    .type_id = kTypeMainImage,
    .class_name = "CGraphMainImage",
    .display_name = "Main Image",
    .keyword = "input",
    .search_words = "input image source",
    .description = "This is the main input image of the effect.",
    .category = 0,
    .inputs = 0,
    .outputs = 1,
    .flags = 0,
    .width = 100,
    .height = 50,
    .body_color = 0x25285A,
    .params = kMainImageParams,
    .create = &MakeNode<CGraphMainImage>,
};

// The output node has no class of its own: it is the plain node base.
const NodeTypeInfo kOutputType = {
    .type_id = kTypeOutput,
    .class_name = "CGraphNode",
    .display_name = "Output",
    .keyword = "output",
    .search_words = "output result",
    .description = "This is the final output and it is shown on the the right monitor.<br>If you want to save "
                   "the output use 'Export Output Image' form menu File.",
    .category = 0,
    .inputs = 1,
    .outputs = 0,
    .flags = 0,
    .width = 100,
    .height = 50,
    .body_color = 0x5F3221,
    .create = &MakeNode<CGraphNode>,
};

}  // namespace wyl::engine
