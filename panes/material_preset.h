// The material and lights pane's preset: the relief-lighting model with its
// lights and the paint-thickness curve, as a ".mat" record in the "lights"
// folders; the pane's starting model; the light list's labels; and the
// preset thumbnail (the sample lit over a height map from the mask).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "painting/relief_light.h"

namespace wyl {

class Archive;
class CISImageEx;

// The paint-thickness curve: points (x, y in 0..10000) and its 256-byte table.
struct ThicknessCurve {
  std::vector<int> x{0, 10000}, y{0, 10000};
  std::array<uint8_t, 256> table = Identity();

  static std::array<uint8_t, 256> Identity();
  // Exactly the two points (0,0) and (10000,10000).
  bool IsStraight() const;
};

inline constexpr int kMaxLights = 10;
inline constexpr const char* kLightKindNames[4] = {"Ambient", "Distant", "Point", "Spot"};

// The model the pane starts with: one distant light and the stock material.
void SetStartingMaterial(CReliefLight& model);
// The light list's lines: each kind numbered on its own from 1 ("Distant 1", "Point 1", "Distant 2").
std::vector<std::string> LightListLabels(const CReliefLight& model);
// A new light of the pane's add commands (Ambient, Distant or Point).
std::unique_ptr<CReliefLightSource> NewPaneLight(int kind);

// The ".mat" record: the model's record, the curve's point count and pairs,
// the 256-byte table and a closing 0. No magic, no version.
void WriteMaterialPreset(Archive& ar, CReliefLight& model, const ThicknessCurve& curve);
// All or nothing: a damaged record raises ArchiveError and changes neither
// the model nor the curve. The model's chain position is not part of a preset.
void ReadMaterialPreset(Archive& ar, CReliefLight& model, ThicknessCurve& curve);
bool SaveMaterialPreset(const std::string& path, CReliefLight& model, const ThicknessCurve& curve,
                        std::string* error = nullptr);
bool LoadMaterialPreset(const std::string& path, CReliefLight& model, ThicknessCurve& curve,
                        std::string* error = nullptr);

// The thumbnail, on the 24-bit `sample` in place: a height map from the mask
// (first byte) scaled by the model's thickness (percent; negative inverts),
// softened by its sharp edges / 10, lit by the model's lights.
void RenderMaterialThumbnail(CISImageEx& sample, const CISImageEx& mask, CReliefLight& model);

}  // namespace wyl
