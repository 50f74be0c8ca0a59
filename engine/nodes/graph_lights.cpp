// Light nodes: the vignette with edge tints and diagonal colouring, Light
// Studio's lights shading the flat picture, and Light and Material's relief
// shading with an optional reflection map.
#include "engine/nodes/graph_lights.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/algo/gaussian_rec_blur.h"
#include "engine/core/record.h"
#include "platform/core/parallel.h"

#include "engine/nodes/graph_captions.h"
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
  StoreLightParams();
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
  SetParam(5, static_cast<double>(m_Lights.size() - 1));
  LoadLightParams();
}

void CGraphSpotLight::RebuildListLabel() {
  std::string label;
  for (size_t i = 0; i < m_Lights.size(); ++i) {
    const int t = m_Lights[i].m_nType;
    const std::string n = std::to_string(i + 1);
    label += t == 3 ? n + ". Spot Light" : t == 2 ? n + ". Point Light" : "Light " + n;
    if (i + 1 < m_Lights.size()) label += "|";
  }
  Params().SetLabel(5, label);
  SetParamRange(5, 0, m_Lights.empty() ? 0.0 : static_cast<double>(m_Lights.size() - 1));
  SetParam(5, GetParam(5));
}

void CGraphSpotLight::LoadLightParams() {
  const int i = static_cast<int>(GetParam(5));
  if (i < 0 || i >= static_cast<int>(m_Lights.size())) return;
  const CLight& l = m_Lights[i];
  // A row that already holds the light's value (to float precision) keeps
  // its exact value, so loading after storing changes nothing.
  auto load = [this](int row, float value, double scale) {
    if (static_cast<float>(GetParam(row) / scale) != value) SetParam(row, value * scale);
  };
  load(10, l.m_fSize, 100);
  load(14, l.m_fIntensity, 100);
  if (GetParamColor(15) != l.m_crColor) SetParam(15, l.m_crColor);
  load(8, l.m_fX, 100);
  load(9, l.m_fY, 100);
  const bool spot = l.m_nType == 3;
  for (int k = 11; k <= 13; ++k) Params().SetKind(k, spot ? kKindSlider : kKindDivider);
  if (spot) {
    load(11, l.m_fAngle, 180 / 3.141592653589793);
    load(12, l.m_fConeAngle, 180 / 3.141592653589793);
    load(13, l.m_fFocus, 100);
  }
}

void CGraphSpotLight::StoreLightParams() {
  const int i = static_cast<int>(GetParam(5));
  if (i < 0 || i >= static_cast<int>(m_Lights.size())) return;
  CLight& l = m_Lights[i];
  l.m_fSize = static_cast<float>(GetParam(10) / 100);
  l.m_fIntensity = static_cast<float>(GetParam(14) / 100);
  l.m_crColor = GetParamColor(15);
  l.m_fX = static_cast<float>(GetParam(8) / 100);
  l.m_fY = static_cast<float>(GetParam(9) / 100);
  l.m_fAngle = static_cast<float>(GetParam(11) * 3.141592653589793 / 180);
  l.m_fConeAngle = static_cast<float>(GetParam(12) * 3.141592653589793 / 180);
  l.m_fFocus = static_cast<float>(GetParam(13) / 100);
}

void CGraphSpotLight::UpdateParams(int index) {
  std::lock_guard<std::mutex> lock(m_Lock);
  if (index == 5)
    LoadLightParams();
  else
    StoreLightParams();
}

int CGraphSpotLight::OnParamChanged(int index, int value) {
  if (index == 6 && (value == 1 || value == 2)) AddLight(value == 1 ? 2 : 3);
  if (index == 7) {
    std::lock_guard<std::mutex> lock(m_Lock);
    const int sel = static_cast<int>(GetParam(5));
    if (sel >= 0 && sel < static_cast<int>(m_Lights.size())) {
      m_Lights.erase(m_Lights.begin() + sel);
      RebuildListLabel();
      LoadLightParams();
    }
  }
  return 1;
}

void CGraphSpotLight::SerializeExtra(CRecord& ar, int) {
  std::lock_guard<std::mutex> lock(m_Lock);
  if (ar.IsStoring()) {
    // The panel rows are the selected light's values: the record keeps them.
    StoreLightParams();
    ar.WriteInt(static_cast<int>(m_Lights.size()));
    for (CLight& l : m_Lights) l.Serialize(ar.GetArchive());
    return;
  }
  const int n = ar.ReadCount(4096, 29);
  std::vector<CLight> lights(static_cast<size_t>(n) == m_Lights.size() ? m_Lights : std::vector<CLight>(n));
  for (CLight& l : lights) l.Serialize(ar.GetArchive());
  m_Lights = std::move(lights);
  RebuildListLabel();
  LoadLightParams();
}

int CGraphSpotLight::Apply(const CQuickBitmap& in) {
  const int w = in.GetWidth(), h = in.GetHeight();
  std::vector<CLight> lights;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    StoreLightParams();
    lights = m_Lights;
  }
  const int W = m_nTargetW ? m_nTargetW : w, H = m_nTargetH ? m_nTargetH : h;
  for (CLight& l : lights) l.Prepare(W, H, m_dLeft, m_dTop, m_dRight, m_dBottom, w, h, m_dZoom);
  const float ka = static_cast<float>(GetParam(1) / 100), kd = static_cast<float>(GetParam(2) / 100),
              ks = static_cast<float>(GetParam(3) / 100);
  const CVector3f eye(w / 2.0f, h / 2.0f, 10000.0f);
  wyl::parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
    for (int y = static_cast<int>(y0); y < y1 && !StopRequested(); ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = PixelAt(m_Output, x, y);
        const CVector3f c(p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f);
        CVector3f out(c.x * ka, c.y * ka, c.z * ka);
        const CVector3f P(static_cast<float>(x), static_cast<float>(y), 0.0f);
        for (const CLight& l : lights) {
          CVector3f ln = l.m_nType == 1 ? l.m_vPosition
                                        : CVector3f(l.m_vPosition.x - P.x, l.m_vPosition.y - P.y, l.m_vPosition.z);
          ln.Normalize();
          float C = ln.z;  // N = (0, 0, 1)
          if (C < 0) continue;
          CVector3f v(eye.x - P.x, eye.y - P.y, eye.z);
          v.Normalize();
          float f = 1;
          if (l.m_nType == 3) {
            const float K = l.m_vDirection.Dot(ln);
            if (K < l.m_fConeCos) continue;
            const float q = l.m_fConeCos / K;
            f = std::pow(q, 10 * l.m_fFocus) * (1 - std::pow(q, 8.0f));
          }
          const CVector3f r(-ln.x, -ln.y, 2 * C - ln.z);
          const float sv = r.Dot(v);
          float S = sv >= 0 ? sv * sv * sv * sv : 0;
          S *= f;
          C *= f;
          CVector3f add(c.x * kd * C * l.m_vColor.x + ks * S * l.m_vColor.x,
                        c.y * kd * C * l.m_vColor.y + ks * S * l.m_vColor.y,
                        c.z * kd * C * l.m_vColor.z + ks * S * l.m_vColor.z);
          add.Clamp(0, 1);
          out.x += add.x, out.y += add.y, out.z += add.z;
        }
        out.Clamp(0, 1);
        p[2] = static_cast<uint8_t>(out.x * 255), p[1] = static_cast<uint8_t>(out.y * 255),
        p[0] = static_cast<uint8_t>(out.z * 255);
      }
  }, 16);
  return Stopped() ? 0 : 1;
}

void CGraphLights::ResetParams() {
  SetParam(1, 270);
  SetParam(2, 30);
  SetParam(4, 50);
  SetParam(5, 80);
  SetParam(6, 150);
  SetParam(10, 75);
  SetParam(11, 2);
  SetParam(12, 0);
}

int CGraphLights::OnParamChanged(int index, int) {
  if (index == 13) ResetParams();
  return 1;
}

void CGraphLights::UpdateParams(int) { SetNumInputs(IsParamOn(7) ? 2 : 1); }

int CGraphLights::Apply(const CQuickBitmap& in) {
  Shade(in, nullptr);
  return Stopped() ? 0 : 1;
}

int CGraphLights::Process2(CQuickBitmap* in1, CQuickBitmap* in2) {
  return CatchMemory([&] {
    if (!in1) {
      m_sStatus = "Serious Error";
      return 0;
    }
    if (!in1->IsValid()) {
      m_sStatus = "No Valid Input";
      return 0;
    }
    // Without a map of the picture's size the relief is shaded alone.
    if (!in2 || !in2->IsValid() || in2->GetWidth() != in1->GetWidth() || in2->GetHeight() != in1->GetHeight())
      return Process(in1);
    if (!StartFrom(in2)) return 0;
    Shade(*in1, in2);
    return Stopped() ? 0 : 1;
  });
}

void CGraphLights::Shade(const CQuickBitmap& image, const CQuickBitmap* map) {
  const int w = image.GetWidth(), h = image.GetHeight();
  const float ka = static_cast<float>(GetParam(4) / 100), kd = static_cast<float>(GetParam(5) / 100),
              ks = static_cast<float>(GetParam(6) / 100);
  const float az = static_cast<float>(GetParam(1) * 3.141592653589793 / 180);
  const float el = static_cast<float>(GetParam(2) * 3.141592653589793 / 180);
  const CVector3f L(std::cos(el) * std::cos(az), std::sin(az) * std::cos(el), std::sin(el));
  const float hs = std::fabs(static_cast<float>(GetParam(10) * m_dZoom * 0.1) * 6);
  const double sf = GetParam(11) * m_dZoom;
  const int profile = static_cast<int>(GetParam(12));
  const float rho = map ? static_cast<float>(GetParam(8) / 100) : 0.0f;
  const CVector3f eye(w * 0.5f, h * 0.5f, 10000.0f);
  std::vector<uint8_t> hmap(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < hmap.size(); ++i) {
    const uint8_t* p = image.GetData() + i * 4;
    hmap[i] = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
  }
  if (sf != 0) CGaussianRecBlur().BlurDeriche(hmap.data(), w, h, sf, sf, 1);
  auto height = [&](int x, int y) {
    x = std::clamp(x, 0, w - 1), y = std::clamp(y, 0, h - 1);
    const float v = hmap[static_cast<size_t>(y) * w + x] / 255.0f;
    float f;
    switch (profile) {
      case 1: {
        const float e = v - std::trunc(v);
        f = 2 * std::min(e, 1 - e);
        break;
      }
      case 2: f = 1 - std::sqrt(1 - v * v); break;
      case 3: f = v >= 0.5f ? v : v / ((1 - 2 * v) * (1 / 0.75f - 2) + 1); break;
      default: f = v; break;
    }
    return hs * f;
  };
  const double k = m_dZoom > 0 ? 1 / m_dZoom : 1;
  auto reflection = [&](const CVector3f& R, uint8_t* out) {
    const float theta = std::acos(std::clamp(-R.y, -1.0f, 1.0f));
    const float v = theta / 3.14159265f;
    float u = 0;
    if (v != 0 && v != 1) u = std::acos(std::clamp(R.x / std::sin(theta), -1.0f, 1.0f)) / 3.14159265f;
    float px = static_cast<float>(((u - 0.5) * k + 0.5) * w), py = static_cast<float>(((v - 0.5) * k + 0.5) * h);
    px = std::clamp(px, 0.0f, w - 1.0f), py = std::clamp(py, 0.0f, h - 1.0f);
    const int ix = static_cast<int>(px), iy = static_cast<int>(py);
    const float fx = px - ix, fy = py - iy;
    const int ix1 = ix + 1 < w ? ix + 1 : ix, iy1 = iy + 1 < h ? iy + 1 : iy;
    const uint8_t *p00 = PixelAt(*map, ix, iy), *p10 = PixelAt(*map, ix1, iy), *p01 = PixelAt(*map, ix, iy1),
                  *p11 = PixelAt(*map, ix1, iy1);
    for (int c = 0; c < 3; ++c)
      out[c] =
          static_cast<uint8_t>((p00[c] * (1 - fx) + p10[c] * fx) * (1 - fy) + (p01[c] * (1 - fx) + p11[c] * fx) * fy);
  };
  wyl::parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
    // Heights of the previous, current and next rows, rolled as the row advances.
    std::vector<float> rows[3] = {std::vector<float>(w), std::vector<float>(w), std::vector<float>(w)};
    auto fill = [&](std::vector<float>& r, int y) {
      for (int x = 0; x < w; ++x) r[x] = height(x, y);
    };
    fill(rows[0], static_cast<int>(y0) - 1);
    fill(rows[1], static_cast<int>(y0));
    for (int y = static_cast<int>(y0); y < y1 && !StopRequested(); ++y) {
      fill(rows[2], y + 1);
      const std::vector<float>& below = rows[0];
      const std::vector<float>& cur = rows[1];
      const std::vector<float>& above = rows[2];
      for (int x = 0; x < w; ++x) {
        uint8_t* o = PixelAt(m_Output, x, y);
        const float z0 = cur[x];
        const bool l = x >= 1, r = x < w - 1, d = y >= 1, u = y < h - 1;
        const float dL = l ? cur[x - 1] - z0 : 0, dR = r ? cur[x + 1] - z0 : 0;
        const float dD = d ? below[x] - z0 : 0, dU = u ? above[x] - z0 : 0;
        CVector3f N(0, 0, 0);
        int count = 0;
        auto add = [&](float nx, float ny) {
          CVector3f t(nx, ny, 1);
          t.Normalize();
          N.x += t.x, N.y += t.y, N.z += t.z;
          ++count;
        };
        if (l && u) add(dL, -dU);
        if (l && d) add(dL, dD);
        if (d && r) add(-dR, dD);
        if (r && u) add(-dR, -dU);
        if (count == 0) {
          o[0] = o[1] = o[2] = 0;
          continue;
        }
        N.x /= count, N.y /= count, N.z /= count;
        const uint8_t* ip = PixelAt(image, x, y);
        uint8_t col[3] = {ip[0], ip[1], ip[2]};
        const CVector3f P(static_cast<float>(x), static_cast<float>(y), 0.0f);
        CVector3f V(eye.x - P.x, eye.y - P.y, eye.z);
        V.Normalize();
        if (map && rho != 0) {
          CVector3f nn = N;
          nn.Normalize();
          const float nv = nn.Dot(V);
          CVector3f R(2 * nv * nn.x - V.x, 2 * nv * nn.y - V.y, 2 * nv * nn.z - V.z);
          R.Normalize();
          uint8_t m[3];
          reflection(R, m);
          for (int c = 0; c < 3; ++c) col[c] = static_cast<uint8_t>(m[c] * rho + col[c] * (1 - rho));
        }
        const CVector3f c(col[2] / 255.0f, col[1] / 255.0f, col[0] / 255.0f);
        CVector3f out(c.x * ka, c.y * ka, c.z * ka);
        const float C = N.Dot(L);
        if (C >= 0) {
          const CVector3f R(2 * C * N.x - L.x, 2 * C * N.y - L.y, 2 * C * N.z - L.z);
          const float s = R.Dot(V);
          const float S = s >= 0 ? s * s * s * s : 0;
          CVector3f add(c.x * kd * C + ks * S, c.y * kd * C + ks * S, c.z * kd * C + ks * S);
          add.Clamp(0, 1);
          out.x += add.x, out.y += add.y, out.z += add.z;
        }
        out.Clamp(0, 1);
        o[2] = static_cast<uint8_t>(out.x * 255), o[1] = static_cast<uint8_t>(out.y * 255),
        o[0] = static_cast<uint8_t>(out.z * 255);
      }
      std::swap(rows[0], rows[1]);
      std::swap(rows[1], rows[2]);
    }
  }, 16);
}

void CGraphLights::Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) {
  DrawCaptioned(*this, dc, ox, oy, selected, zoom, "L && M", "Light and Material");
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
    .create = &MakeNode<CGraphLights>,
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
