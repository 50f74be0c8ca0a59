// Light nodes: the vignette with edge tints and diagonal colouring, Light
// Studio's stored light list; the declaration of Light and Material.
#include "engine/nodes/graph_lights.h"

#include <cmath>
#include <string>

#include "engine/core/record.h"

#include "engine/nodes/node_types.h"

namespace wyl::engine {

int CGraphVignette::OnParamChanged(int index, int) {
  if (index == 6)
    for (int i = 2; i <= 4; ++i) SetParam(i, 0);
  return 1;
}

int CGraphVignette::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  const double a = GetParam(0) / 100;
  const double t[3] = {GetParam(4) / 100, GetParam(3) / 100, GetParam(2) / 100};  // blue, green, red
  const double g = GetParam(5) / 100;
  const int l = h / 2, m = w / 2;
  const int64_t o = static_cast<int64_t>(l) * l + static_cast<int64_t>(m) * m;
  // A one-pixel image has no distance to the edge: it stays as it is.
  if (a <= 0 || o == 0) return 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double u = y - l, v = x - m;
      const double f = 1 - (u * u + v * v) / static_cast<double>(o) * a;
      double k[3] = {f, f, f};
      if (g > 0) {
        const double d = 1 - (u * y + v * x) / static_cast<double>(o) * a;
        const double mix = d * g + f * (1 - g);
        const double tb = t[0], tg = t[1], tr = t[2];
        if (tr > tg && tr > tb) k[2] = mix;
        if (tg > tr && tg > tb) k[1] = mix;
        if (tb > tr && tb > tg) {
          k[0] = mix;
          k[tr > tg ? 2 : 1] = mix * g + f * (1 - g);
        }
      }
      uint8_t* p = PixelAt(m_Output, x, y);
      for (int c = 0; c < 3; ++c) p[c] = ClampByte(std::trunc(p[c] * (1 - t[c]) * k[c] + p[c] * t[c]));
    }
  return 1;
}

CGraphSpotLight::CGraphSpotLight(const NodeTypeInfo& info) : CEffectNode(info) {
  CLight first;
  first.m_nType = 2;
  m_Lights.push_back(first);
}

std::vector<CLight> CGraphSpotLight::GetLights() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Lights;
}

void CGraphSpotLight::AddLight(int type) {
  std::lock_guard<std::mutex> lock(m_Lock);
  CLight light;
  light.m_nType = type;
  m_Lights.push_back(light);
  RebuildListLabel();
  Params().SetRange(5, 0, static_cast<double>(m_Lights.size() - 1));
  SetParam(5, static_cast<double>(m_Lights.size() - 1));
}

void CGraphSpotLight::RebuildListLabel() {
  std::string label;
  for (size_t i = 0; i < m_Lights.size(); ++i) {
    const int t = m_Lights[i].m_nType;
    label += std::to_string(i + 1) + (t == 3 ? ". Spot Light" : t == 1 ? ". Directional Light" : ". Point Light");
    if (i + 1 < m_Lights.size()) label += "|";
  }
  Params().SetLabel(5, label);
}

int CGraphSpotLight::OnParamChanged(int index, int value) {
  if (index == 6 && (value == 1 || value == 2)) AddLight(value == 1 ? 2 : 3);
  if (index == 7) {
    std::lock_guard<std::mutex> lock(m_Lock);
    const int sel = static_cast<int>(GetParam(5));
    if (m_Lights.size() > 1 && sel >= 0 && sel < static_cast<int>(m_Lights.size())) {
      m_Lights.erase(m_Lights.begin() + sel);
      RebuildListLabel();
      Params().SetRange(5, 0, static_cast<double>(m_Lights.size() - 1));
    }
  }
  return 1;
}

void CGraphSpotLight::SerializeExtra(CRecord& ar, int) {
  std::lock_guard<std::mutex> lock(m_Lock);
  if (ar.IsStoring()) {
    ar.WriteInt(static_cast<int>(m_Lights.size()));
    for (CLight& l : m_Lights) l.Serialize(ar.GetArchive());
    return;
  }
  // Each light record holds 29 bytes.
  const int n = ar.ReadCount(4096, 29);
  std::vector<CLight> lights(static_cast<size_t>(n) == m_Lights.size() ? m_Lights : std::vector<CLight>(n));
  for (CLight& l : lights) l.Serialize(ar.GetArchive());
  m_Lights = std::move(lights);
  RebuildListLabel();
}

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
    .create = &MakeNode<CGraphSpotLight>,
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
    .create = &MakeNode<CGraphVignette>,
};

}  // namespace wyl::engine
