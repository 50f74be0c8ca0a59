// Declarations of the main image node and the output node.
#include "engine/nodes/main_image_node.h"

#include <cstdio>

#include "engine/nodes/host_request.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine {

CGraphMainImage::CGraphMainImage(const NodeTypeInfo& info) : CGraphNode(info) { m_Params.ShowParam(10, false); }

int CGraphMainImage::Process(CQuickBitmap* in) {
  if (!in) {
    m_sStatus = "Serious Error";
    return 0;
  }
  if (!in->IsValid()) {
    m_sStatus = "No Valid Input";
    return 0;
  }
  if (in != &m_Output) CopyImage(m_Output, *in);
  return 1;
}

int CGraphMainImage::OnParamChanged(int index, int) {
  if (index == 10) SendHostRequest(this, kHostCropRotate);
  return 1;
}

int CGraphMainImage::SetRenderContext(int width, int height, int, int, double, double, double, double,
                                      double zoom) {
  char text[96];
  std::snprintf(text, sizeof text, "Input Size %d x %d, Zoom: %.2f", width, height, zoom);
  m_Params.SetLabel(2, text);
  if (!m_bContextSeen) {
    m_bContextSeen = 1;
    m_Params.ShowParam(10, true);
  }
  return 0;
}

static const NodeParamDecl kMainImageParams[] = {
    // label             value  min  max  kind         aux
    {"Resize Input:",    0,     0,   1,   kKindOnOff,  2},
    {"Resize Input %",   100,   10,  100, kKindSlider, 0},
    {"-no image- ",      0,     0,   1,   kKindNote,   0},
    {"Create Empty Image", 0,   0,   1,   kKindOnOff3, 8},
    {"Width ",           1500,  10,  6000, kKindInteger, 0},
    {"Height ",          1200,  10,  4000, kKindInteger, 0},
    {"Background",       0,     0,   16777215, kKindColor, 9868167},
    {"Transparent",      0,     0,   1,   kKindOnOff,  0},
    {"Quick Rotation ",  0,     0,   1,   kKindSection, 0},
    {"None|Clockwise|Counter Clockwise", 0, 0, 2, kKindSelector, 0},
    // Hidden until the first render context.
    {"Edit Crop and Rotation", 0, 0, 0, kKindButton + kKindDisabledOffset, 0},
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
