#include "panes/material_preset.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "imaging/gaussian_rec_blur.h"
#include "imaging/is_image_ex.h"
#include "platform/core/archive.h"
#include "platform/core/archive_file.h"

namespace wyl {

std::array<uint8_t, 256> ThicknessCurve::Identity() {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  return t;
}

bool ThicknessCurve::IsStraight() const {
  return x.size() == 2 && y.size() == 2 && x[0] == 0 && y[0] == 0 && x[1] == 10000 && y[1] == 10000;
}

void SetStartingMaterial(CReliefLight& m) {
  m.m_coef.m_dAmbient = 157 / 255.0;
  m.m_coef.m_dDiffuse = 150 / 128.0;
  m.m_coef.m_dSpecular = 78 / 128.0;
  m.m_coef.m_dShininess = 3.0;
  m.m_dStrength = 1.0;
  m.m_dViewDistance = 10000.0;
  m.m_materialColor = m.m_specularColor = 0xFFFFFF;
  m.m_nColorSource = 0;
  m.m_nDepthPercent = 52;
  m.m_nSmoothing = 12;
  m.m_nEffectChainPos = 1;
  m.RemoveAllLights();
  auto light = std::make_unique<CReliefLightSource>();
  light->m_nType = CReliefLightSource::Distant;
  light->m_dIntensity = 0.5;
  light->m_dAngle = 8.373995803558529;
  m.AddLight(std::move(light));
}

std::vector<std::string> LightListLabels(const CReliefLight& model) {
  std::vector<std::string> out;
  int counts[4] = {};
  for (int i = 0; i < model.GetLightCount(); ++i) {
    const int kind = std::clamp(model.GetLight(i)->m_nType, 0, 3);
    out.push_back(std::string(kLightKindNames[kind]) + " " + std::to_string(++counts[kind]));
  }
  return out;
}

std::unique_ptr<CReliefLightSource> NewPaneLight(int kind) {
  auto l = std::make_unique<CReliefLightSource>();
  l->m_nType = kind;
  if (kind == CReliefLightSource::Distant) l->m_dIntensity = 0.5;
  if (kind == CReliefLightSource::Point) l->m_dIntensity = 1.0;
  if (kind == CReliefLightSource::Ambient) l->m_color = 0x404040, l->m_dIntensity = 0.3;
  return l;
}

void WriteMaterialPreset(Archive& ar, CReliefLight& model, const ThicknessCurve& curve) {
  model.Serialize(ar);
  const size_t n = std::min(curve.x.size(), curve.y.size());
  ar.WriteInt32(static_cast<int32_t>(n));
  for (size_t i = 0; i < n; ++i) {
    ar.WriteInt32(curve.x[i]);
    ar.WriteInt32(curve.y[i]);
  }
  ar.WriteBytes(curve.table.data(), curve.table.size());
  ar.WriteInt32(0);
}

void ReadMaterialPreset(Archive& ar, CReliefLight& model, ThicknessCurve& curve) {
  CReliefLight read;
  read.Serialize(ar);
  ThicknessCurve c;
  const int32_t n = ar.ReadInt32();
  if (n < 0) throw ArchiveError("material preset: negative point count");
  ar.RequireRemaining(static_cast<uint64_t>(n), 8);
  c.x.clear(), c.y.clear();
  for (int32_t i = 0; i < n; ++i) {
    const int32_t x = ar.ReadInt32(), y = ar.ReadInt32();
    if (x < 0 || x > 10000 || y < 0 || y > 10000) throw ArchiveError("material preset: curve point out of range");
    c.x.push_back(x), c.y.push_back(y);
  }
  ar.ReadBytes(c.table.data(), c.table.size());
  ar.ReadInt32();
  const int32_t chain = model.m_nEffectChainPos;
  model.CopyFrom(read);
  model.m_nEffectChainPos = chain;
  curve = std::move(c);
}

bool SaveMaterialPreset(const std::string& path, CReliefLight& model, const ThicknessCurve& curve, std::string* error) {
  return WriteArchiveFile(path, [&](Archive& ar) { WriteMaterialPreset(ar, model, curve); }, error);
}

bool LoadMaterialPreset(const std::string& path, CReliefLight& model, ThicknessCurve& curve, std::string* error) {
  return ReadArchiveFile(path, [&](Archive& ar) { ReadMaterialPreset(ar, model, curve); }, error);
}

void RenderMaterialThumbnail(CISImageEx& sample, const CISImageEx& mask, CReliefLight& model) {
  if (!sample.HasImage() || sample.m_nBits != 24) return;
  const int w = static_cast<int>(sample.m_nWidth), h = static_cast<int>(sample.m_nHeight);
  const bool masked = mask.HasImage() && static_cast<int>(mask.m_nWidth) == w && static_cast<int>(mask.m_nHeight) == h;
  const int maskStep = masked ? static_cast<int>(mask.GetRowBytes() / mask.m_nWidth) : 0;
  // Blue, green, red, alpha with rows bottom-up, as the lighting reads them.
  std::vector<uint8_t> buffer(static_cast<size_t>(w) * h * 4, 255);
  std::vector<uint16_t> height(static_cast<size_t>(w) * h, 0);
  const double t = model.m_nDepthPercent / 100.0;
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = sample.GetPixels() + static_cast<size_t>(y) * sample.GetRowBytes();
    const size_t row = static_cast<size_t>(h - 1 - y) * w;
    for (int x = 0; x < w; ++x) {
      uint8_t* b = &buffer[(row + x) * 4];
      b[0] = s[3 * x + 2], b[1] = s[3 * x + 1], b[2] = s[3 * x];
      const int m = masked ? mask.GetPixels()[static_cast<size_t>(y) * mask.GetRowBytes() + static_cast<size_t>(x) * maskStep] : 0;
      const int v = t >= 0 ? 255 - static_cast<int>(m * std::fabs(t)) : 255 - static_cast<int>((255 - m) * std::fabs(t));
      // The height map runs top-down (the lighting turns it to the buffer's rows).
      height[static_cast<size_t>(y) * w + x] = static_cast<uint16_t>(std::clamp(v, 0, 255) * 257);
    }
  }
  if (model.m_nSmoothing > 0) CGaussianRecBlur().BlurGray16(height.data(), w, h, model.m_nSmoothing / 10.0);
  model.SetHeightMap(height.data(), w, h);
  if (model.GetLightCount() > 0) model.Apply(buffer.data(), w, h);
  model.SetHeightMap(nullptr, 0, 0);
  for (int y = 0; y < h; ++y) {
    uint8_t* s = sample.GetPixels() + static_cast<size_t>(y) * sample.GetRowBytes();
    const size_t row = static_cast<size_t>(h - 1 - y) * w;
    for (int x = 0; x < w; ++x) {
      const uint8_t* b = &buffer[(row + x) * 4];
      s[3 * x] = b[2], s[3 * x + 1] = b[1], s[3 * x + 2] = b[0];
    }
  }
}

}  // namespace wyl
