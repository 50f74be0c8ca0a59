// Shape, text and screen nodes: the Simple Shape's rectangle or ellipse
// placed in full-picture percentages and mapped into the processed area,
// with an optional solid background; declarations of Draw Text, Halftone
// and Screen Mask.
#include "engine/nodes/graph_primitive.h"

#include <cmath>
#include <vector>

#include "engine/nodes/node_types.h"
#include "imglib/ops_shapes.h"

namespace wyl::engine {

void CGraphPrimitive::UpdateParams(int index) {
  if (index == 9) SetNumInputs(IsParamOn(9) ? 0 : 1);
}

int CGraphPrimitive::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  if (IsParamOn(9)) {
    const uint32_t fill = IsParamOn(7) ? 0xFF000000u : 0u;
    uint32_t* p = reinterpret_cast<uint32_t*>(m_Output.GetData());
    std::fill(p, p + static_cast<size_t>(w) * h, fill);
  }
  if (m_nTargetW == 0) m_nTargetW = w;
  if (m_nTargetH == 0) m_nTargetH = h;
  const int W = m_nTargetW, H = m_nTargetH;
  const double xp = GetParam(1) / 100, yp = GetParamAux(1) / 100;
  const int cx = static_cast<int>(W * xp), cy = static_cast<int>(H * (1 - yp));
  const int hx = static_cast<int>(W * GetParam(2) / 100 + 1) / 2, hy = static_cast<int>(H * GetParam(3) / 100 + 1) / 2;
  const double z = m_dZoom;
  auto mx = [&](int x) { return static_cast<int>(x * z - std::trunc(W * m_dLeft) * z); };
  auto my = [&](int y) { return static_cast<int>(y * z - std::trunc((1 - m_dBottom) * H) * z); };
  const int left = mx(cx - hx), right = mx(cx + hx), top = my(cy - hy), bottom = my(cy + hy);
  uint32_t color = static_cast<uint32_t>(GetParam(4)) & 0xFFFFFF;
  if (!IsParamOn(6)) color |= 0xFF000000u;
  const double opacity = GetParam(5) / 100;
  const bool circle = GetParam(0) >= 1;
  const int ecx = left + (right - left) / 2, ecy = top + (bottom - top) / 2;
  const int rx = (right - left) / 2, ry = (bottom - top) / 2;
  if (circle)
    img::FillEllipse(m_Output.GetData(), w, h, 4, w * 4, ecx, ecy, rx, ry, color, opacity);
  else
    img::FillTransparentRect(m_Output.GetData(), w, h, 4, w * 4, left, top, right, bottom, color, opacity);
  if (!IsParamOn(7)) return 1;
  std::vector<uint8_t> mask(static_cast<size_t>(w) * h * 3, 255);
  if (circle)
    img::FillEllipse(mask.data(), w, h, 3, w * 3, ecx, ecy, rx, ry, 0, 1.0);
  else
    img::FillTransparentRect(mask.data(), w, h, 3, w * 3, left, top, right, bottom, 0, 1.0);
  const Colorref bg = static_cast<Colorref>(GetParam(8));
  const uint8_t bgc[3] = {static_cast<uint8_t>(bg >> 16), static_cast<uint8_t>(bg >> 8), static_cast<uint8_t>(bg)};
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
    const double m = mask[i * 3] / 255.0;
    uint8_t* p = m_Output.GetData() + i * 4;
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] * (1 - m) + bgc[c] * m);
  }
  return 1;
}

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
    .create = &MakeNode<CGraphPrimitive>,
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
