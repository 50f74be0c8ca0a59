// Declarations of node types whose processing is, for now, the shared copy
// of the input (CEffectNode): CGraphLights, CGraphSpotLight, CGraphVignette.
#include "engine/nodes/effect_node.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine {

static const NodeParamDecl kLightsParams[] = {
    {"Light", 0, 0, 1, kKindSection, 0},
    {"Direction", 270, 0, 360, kKindSlider, 0},
    {"Elevation", 30, 0, 90, kKindSlider, 0},
    {"Material", 0, 0, 1, kKindSection, 0},
    {"Ambient Intensity", 50, 0, 100, kKindSlider, 10},
    {"Diffuse Reflectivity", 80, 0, 200, kKindSlider, 10},
    {"Specular Reflectivity", 150, 0, 200, kKindSlider, 10},
    {"Add Reflection Map", 0, 0, 1, kKindOnOff, 9},
    {"Reflectivity", 50, 0, 100, kKindSlider, 0},
    {"Texture", 0, 0, 1, kKindSection, 0},
    {"Height", 75, 0, 100, kKindSlider, 0},
    {"Softness", 2, 0, 10, kKindSlider, 0},
    {"Up and Down|Up only|Down Only|Smooth", 0, 0, 3, kKindDropDown, 0},
    {"Reset", 0, 0, 1, kKindButton, 0},
};
const NodeTypeInfo kLightsType = {
    .type_id = 80,
    .class_name = "CGraphLights",
    .display_name = "Light and Material",
    .keyword = "lights",
    .search_words = "emboss",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 70,
    .height = 50,
    .body_color = 0xB85F48,
    .caption_color = 0x202020,
    .params = kLightsParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kSpotLightParams[] = {
    {"Material", 0, 0, 1, kKindSection, 0},
    {"Ambient Light", 50, 0, 100, kKindSlider, 10},
    {"Diffuse Reflectivity", 80, 0, 200, kKindSlider, 10},
    {"Specular Reflectivity", 150, 0, 200, kKindSlider, 10},
    {"Lights", 0, 0, 1, kKindSection, 0},
    {"1. Point Light", 0, 0, 0, kKindSelector, 10},
    {"Add Point L.|Add Spot L.", 0, 0, 2, kKindButton, 0},
    {"Remove Selected Light*", 0, 0, 1, kKindButton, 0},
    {"Position X", 50, 0, 100, kKindSlider, 0},
    {"Position Y", 50, 0, 100, kKindSlider, 0},
    {"Light Source Size", 10, 1, 100, kKindLog, 0},
    {"Angle", 90, 0, 360, kKindDivider, 10},
    {"Cone Angle", 50, 0, 90, kKindDivider, 10},
    {"Focus", 20, 0, 100, kKindDivider, 10},
    {"Light Intensity", 100, 0, 100, kKindSlider, 0},
    {"Light Color", 16777215, 0, 16777215, kKindColor, 16777215},
};
const NodeTypeInfo kSpotLightType = {
    .type_id = 104,
    .class_name = "CGraphSpotLight",
    .display_name = "Light Studio",
    .keyword = "lightstudio",
    .search_words = "spot point spotlight",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 80,
    .height = 50,
    .body_color = 0x000000,
    .caption_color = 0xFFFFFF,
    .params = kSpotLightParams,
    .create = &MakeNode<CEffectNode>,
};

static const NodeParamDecl kVignetteParams[] = {
    {"Vignette Amount", 100, 0, 100, kKindSlider, 0},
    {"Edge Tint", 0, 0, 1, kKindSection, 0},
    {"Red", 0, 0, 100, kKindSlider, 0},
    {"Green", 0, 0, 100, kKindSlider, 0},
    {"Blue", 0, 0, 100, kKindSlider, 0},
    {"Diagonal Colorize", 0, 0, 100, kKindSlider, 0},
    {"Black", 0, 0, 1, kKindButton, 0},
};
const NodeTypeInfo kVignetteType = {
    .type_id = 97,
    .class_name = "CGraphVignette",
    .display_name = "Vignette",
    .keyword = "vignette",
    .search_words = "",
    .category = 0,
    .inputs = 1,
    .outputs = 1,
    .flags = kNodeStoredMark,
    .width = 70,
    .height = 50,
    .body_color = 0x000000,
    .caption_color = 0x828282,
    .params = kVignetteParams,
    .create = &MakeNode<CEffectNode>,
};

}  // namespace wyl::engine
