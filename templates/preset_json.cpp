#include "templates/preset_json.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/files_util.h"
#include "templates/style_template.h"

namespace wyl {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr const char* kNote =
    "Written when the preset is saved. Nothing reads it back - the ZEF/variation file remains the source of "
    "truth. Not a complete description of the preset: brush images, palettes, layers and the legacy ZE2/PAL "
    "data are not represented here.";
constexpr size_t kMaxSidecarBytes = 1 << 20;

double Round4(double v) {
  if (!std::isfinite(v)) return 0;
  return std::round(v * 10000.0) / 10000.0;  // half away from zero
}

json Slot(const VEVevEffectSlot& s) {
  json a = json::array();
  for (int32_t w : s.words) a.push_back(w);
  return a;
}

void WriteTensor(json& o, const CBrushEngineParams& p) {
#define I(x) o[#x] = p.x
#define F(x) o[#x] = p.x != 0
  I(m_nBlendCover); I(m_nBlendEdgeProtect); I(m_nBlendLength); I(m_nBlendStrength); I(m_nDCThreshold);
  I(m_nDCThresholdAngle); I(m_nInitialBrushOrientDegrees); I(m_nPreBlendCover); I(m_nPreBlendDetail);
  I(m_nPreBlendDir); I(m_nPreBlendEdge); I(m_nPreBlendLength); I(m_nPreBlendStrength); I(m_nPreBlendStructure);
  I(m_nRegularization); I(m_nSweepAmpThresh); I(m_nSweepCapFraction); I(m_nSweepChainGap); I(m_nSweepColorTol);
  I(m_nSweepFieldSmooth); I(m_nSweepMaxChain); I(m_nSweepMinLen); I(m_nSweepMinSpan); I(m_nSweepPrecision);
  I(m_nSweepPrecision2); I(m_nSweepStretchCeil); I(m_nSweepTurnLimit); I(m_nSwirlAnchor); I(m_nSwirlAnchorN);
  I(m_nSwirlBake); I(m_nSwirlCore); I(m_nSwirlCount); I(m_nSwirlDrift); I(m_nSwirlDriftW); I(m_nSwirlFalloff);
  I(m_nSwirlFlatBlur); I(m_nSwirlFlatThresh); I(m_nSwirlJitter); I(m_nSwirlMapSize); I(m_nSwirlRadius);
  I(m_nSwirlResidual); I(m_nSwirlSeed); I(m_nSwirlSeedLive); I(m_nSwirlSpin); I(m_nSwirlSpiral);
  I(m_nTensorMapSize); I(m_nTensorThreshType); I(m_nTensorThreshold); I(m_nThreshAngleDegrees);
  F(m_bBlendFlatAreas); F(m_bCoherentDabAngles); F(m_bCoverageTopUp); F(m_bDetailCycleOverride);
  F(m_bLongDetailStrokes); F(m_bLongUnderpaintStrokes); F(m_bLowFreqUnderpaint); F(m_bPreBlend);
  F(m_bProtectBlended); F(m_bResidualSeeding); F(m_bSweepEnable); F(m_bSweepFairScore); F(m_bSweepFlowing);
  F(m_bSweepPathColor); F(m_bSweepScoring); F(m_bSweepScoring2); F(m_bTensorUse);
}

void WriteInk(json& o, const CAdvancedSwitches& p) {
  I(m_nBaseGamma); I(m_nColorBoost); I(m_nEdgeCutoff); I(m_nEdgeInk); I(m_nEdgeOvershoot); I(m_nEdgeSoft);
  I(m_nEdgeSolid); I(m_nEdgeStrength); I(m_nEdgeThick); I(m_nEdgeThickScale); I(m_nLineDensity); I(m_nLineInk);
  I(m_nLineRich); I(m_nLineSmooth); I(m_nLineSpread); I(m_nLineStrength); I(m_nLineTaper); I(m_nLineThick);
  I(m_nSketchDens); I(m_nSkyBand); I(m_nSkyCoverage); I(m_nSkyFeather); I(m_nSkyFill); I(m_nSkyGate);
  I(m_nSkyGold); I(m_nSkyHalo); I(m_nSkyLen); I(m_nSkyLightBias); I(m_nSkyPalHue); I(m_nSkyPalMode);
  I(m_nSkyPaleLift); I(m_nSkyPaleShare); I(m_nSkyPalette); I(m_nSkySoften); I(m_nSkyStrength); I(m_nSkyTol);
  I(m_nSkyWidth); I(m_nTiming);
  F(m_bEdgeOn); F(m_bEdgeSketch); F(m_bEnable); F(m_bLineOn); F(m_bSky);
#undef I
#undef F
}

void WriteSheets(json& root, const StyleSettingsFields& s) {
  root["dialog"] = {{"m_nBrushLimitAngle", s.m_nBrushLimitAngle},
                    {"m_nBrushLimitAngleOffset", s.m_nBrushLimitAngleOffset},
                    {"m_nEnableMosaic", s.m_nEnableMosaic}};
#define I(o, x) o[#x] = s.x
#define F(o, x) o[#x] = s.x != 0
#define T(o, x) o[#x] = s.x
  json& a = root["sheet1"];
  I(a, m_nAdditionalAllCycles); I(a, m_nAdditionalDetail); I(a, m_nAdditionalUnderpaint);
  I(a, m_nDetailFieldThresh); I(a, m_nFaithfull); I(a, m_nOpacityMax); I(a, m_nOpacityMin); I(a, m_nOulines);
  I(a, m_nSureal);
  a["m_bApplyAddonFirst"] = s.m_bVer6ApplyAddonFirst != 0;
  F(a, m_bDetailField); F(a, m_bMakeDetailMask); F(a, m_bMakeDetailMaskInvert); F(a, m_bMakeUnderpaintMask);
  F(a, m_bMakeUnderpaintMaskInvert); F(a, m_bVer7AutogenDetailMask); F(a, m_bVer7StructAmplDetailMask);
  F(a, m_bVer7StructAmplDetailMaskX2);
  T(a, m_sAddonAll); T(a, m_sAddonDetail); T(a, m_sAddonUnderpaint); T(a, m_sFaithfullVEVEV);
  T(a, m_sOutlineVEVEV); T(a, m_sRealVEVEV);
  a["m_nAdditionalAllCyclesData"] = Slot(s.m_slots[kSlotAddonAll]);
  a["m_nAdditionalDetailData"] = Slot(s.m_slots[kSlotAddonDetail]);
  a["m_nAdditionalUnderpaintData"] = Slot(s.m_slots[kSlotAddonUnderpaint]);
  a["m_nFaithfullData"] = Slot(s.m_slots[kSlotFaithfull]);
  a["m_nOulinesData"] = Slot(s.m_slots[kSlotOutline]);
  a["m_nSurealData"] = Slot(s.m_slots[kSlotReal]);

  json& b = root["sheet2"];
  I(b, m_nDryRevealMaskStrength); I(b, m_nDryRevealMaskValue); I(b, m_nDryRevealVortrel);
  I(b, m_nDryRevealVortrelStrength); I(b, m_nDryRevealVortrelValue);
  F(b, m_bMakeDryRevealMask); F(b, m_bMakePortraitMask);
  T(b, m_sDryRevealMaskVEVEV); T(b, m_sDryRevealVEVEV);
  b["m_nDryRevealMaskValueData"] = Slot(s.m_slots[kSlotDryRevealMask]);
  b["m_nDryRevealVortrelValueData"] = Slot(s.m_slots[kSlotDryReveal]);

  json& c = root["sheet3"];
  c["m_nPaintSpeedOfLight"] = s.m_nVer6PaintSpeedOfLight;
  I(c, m_nPauseDetailStrokes); I(c, m_nPauseStop); I(c, m_nVrelInsChangeInput); I(c, m_nVrelInsDetail);
  I(c, m_nVrelInsDetailMode); I(c, m_nVrelInsDetailSource); I(c, m_nVrelInsDetailStrength);
  I(c, m_nVrelInsDryReveal); I(c, m_nVrelInsUnderpaint);
  c["m_bLightSpeedDetails"] = s.m_bVer6LightSpeedDetails != 0;
  F(c, m_bPauseDryReveal); F(c, m_bStartHighSpeed);
  T(c, m_sVrelInsChangeInputVEVEV); T(c, m_sVrelInsDetailVEVEV); T(c, m_sVrelInsDryRevealVEVEV);
  T(c, m_sVrelInsUnderpaintVEVEV);
  c["m_nVrelInsChangeInputData"] = Slot(s.m_slots[kSlotVrelInsChangeInput]);
  c["m_nVrelInsDetailData"] = Slot(s.m_slots[kSlotVrelInsDetail]);
  c["m_nVrelInsDryRevealData"] = Slot(s.m_slots[kSlotVrelInsDryReveal]);
  c["m_nVrelInsUnderpaintData"] = Slot(s.m_slots[kSlotVrelInsUnderpaint]);

  json& d = root["sheet4"];
  I(d, m_nBrilliance); I(d, m_nLevelsMax); I(d, m_nLevelsMin); I(d, m_nOverideOutlineStrength);
  F(d, m_bApplyColor); F(d, m_bApplyLayer); F(d, m_bApplyOutline);
  T(d, m_sLayerPreset); T(d, m_sOutlinePreset);
  d["m_dHueShift"] = Round4(s.m_dHueShift);
  d["m_dShAmount"] = Round4(s.m_dShAmount);
  d["m_dShRadius"] = Round4(s.m_dShRadius);

  json& e = root["sheet6"];
  I(e, m_nPellixStrength); I(e, m_nPellixUnderpaintStrength); I(e, m_nValueMaskingEffValue);
  I(e, m_nValueMaskingType);
  F(e, m_bColorStretchAfterPellix); F(e, m_bPellixKeepFine); F(e, m_bUseInputPalette);
  F(e, m_bValueMaskingEnable); F(e, m_bValueMaskingInDetails);
  T(e, m_sDryRevealValueMask); T(e, m_sPellixRandomizer);
  e["m_dValueMaskingCutOff"] = Round4(s.m_dValueMaskingCutOff);
  e["m_nValueMaskingEffValueData"] = Slot(s.m_slots[kSlotValueMask]);

  json& f = root["sheet7"];
  F(f, m_bSREDetail); F(f, m_bSREunderpaint);
#undef I
#undef F
#undef T
}

std::string FileNameOf(const fs::path& p) {
  const std::string s = p.string();
  const auto slash = s.find_last_of("\\/");
  return slash == std::string::npos ? s : s.substr(slash + 1);
}

}  // namespace

int ComputeEngineFlags(const CStyleTemplate& t) {
  const StyleSettingsFields& s = t.m_settings.m_style;
  int f = s.m_brushEngine.m_bSweepEnable ? 3 : s.m_brushEngine.m_bTensorUse ? 1 : 0;
  if (!s.m_sPellixRandomizer.empty()) f |= 4;
  if (s.m_advSwitches.IsActive()) f |= 8;
  return f;
}

json BuildPresetJson(const CStyleTemplate& t, const fs::path& savedPath, bool isVariation,
                     const std::string& variationDescription) {
  const CMakeZefModel& m = t.m_settings;
  const StyleSettingsFields& s = m.m_style;
  json root = json::object();
  root["format_version"] = 1;
  root["generator"] = "Wylvora";
  root["app_version"] = "9.0.0";
  root["informational_only"] = true;
  root["note"] = kNote;
  json& p = root["preset"];
  p["file"] = FileNameOf(savedPath);
  p["name"] = t.m_sDescription;
  p["is_variation"] = isVariation;
  p["is_hirez"] = t.m_bHD;
  if (isVariation) p["variation_description"] = variationDescription;
  const int f = ComputeEngineFlags(t);
  root["engine"] = {{"flags", f}, {"follow", (f & 1) != 0}, {"curved_sweep", (f & 2) != 0},
                    {"pellix", (f & 4) != 0}, {"ink", (f & 8) != 0}};
  root["brushes"] = {{"canvas", m.m_nGround},          {"detail_smart", m.m_nCycles},
                     {"details", m.m_nDetails},        {"natural_borders", m.m_bBorder != 0},
                     {"objects", m.m_nObjectCount},    {"reflection", m.m_nMirrored != 0},
                     {"size_max", m.m_nMaxZoom},       {"size_min", m.m_nMinZoom},
                     {"strokes", m.m_nNumStrokes}};
  if (!s.m_sPellixRandomizer.empty()) root["pellix_randomizer"] = s.m_sPellixRandomizer;
  WriteTensor(root["tensor"], s.m_brushEngine);
  WriteInk(root["ink"], s.m_advSwitches);
  WriteSheets(root, s);
  return root;
}

std::string PresetJsonText(const json& root) {
  // Text that is not valid UTF-8 (an 8-bit name from an old file) is written
  // with U+FFFD in place of the broken bytes.
  return root.dump(2, ' ', false, json::error_handler_t::replace);
}

fs::path PresetJsonPath(const fs::path& savedPath, const fs::path& folder) {
  return folder / (FileNameOf(savedPath) + ".json");
}

bool WritePresetJson(const CStyleTemplate& t, const fs::path& savedPath, bool isVariation,
                     const std::string& variationDescription, const fs::path& folder, std::string* error) {
  if (savedPath.empty()) return true;
  const std::string text = PresetJsonText(BuildPresetJson(t, savedPath, isVariation, variationDescription));
  // The file keeps the line ends of a text file written on the program's
  // home system: carriage return and line feed (the serialisation escapes
  // every line break inside a string, so each one here ends a line).
  std::string file;
  file.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') file += '\r';
    file += c;
  }
  return AtomicSave(PresetJsonPath(savedPath, folder), file, error);
}

bool ParsePresetJson(const std::string& text, json* out, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (text.size() > kMaxSidecarBytes) return fail("the file is larger than a preset description can be");
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) return fail("the file is not complete JSON (damaged or cut short)");
  if (!root.is_object()) return fail("the file does not hold one JSON object");
  if (!root.contains("format_version") || !root["format_version"].is_number_integer())
    return fail("\"format_version\" is missing or not a number");
  if (root["format_version"].get<int64_t>() != 1) return fail("\"format_version\" is not 1");
  for (const char* key : {"preset", "engine", "brushes", "dialog", "tensor", "ink", "sheet1", "sheet2", "sheet3",
                          "sheet4", "sheet6", "sheet7"})
    if (!root.contains(key) || !root[key].is_object()) return fail(std::string("section \"") + key + "\" is missing");
  const json& p = root["preset"];
  if (!p.contains("file") || !p["file"].is_string()) return fail("\"preset.file\" is missing");
  if (!p.contains("is_variation") || !p["is_variation"].is_boolean())
    return fail("\"preset.is_variation\" is missing");
  if (!root["engine"].contains("flags") || !root["engine"]["flags"].is_number_integer())
    return fail("\"engine.flags\" is missing");
  // Every sheet value is a number, a boolean, a string or an array of ten integers.
  for (const char* key : {"sheet1", "sheet2", "sheet3", "sheet4", "sheet6", "sheet7", "tensor", "ink", "brushes"})
    for (const auto& [name, v] : root[key].items()) {
      if (v.is_array()) {
        if (v.size() != 10) return fail(std::string(key) + "." + name + " does not hold ten values");
        for (const auto& w : v)
          if (!w.is_number_integer()) return fail(std::string(key) + "." + name + " holds a value that is not an integer");
      } else if (!v.is_number() && !v.is_boolean() && !v.is_string()) {
        return fail(std::string(key) + "." + name + " has a value of the wrong kind");
      }
    }
  if (out) *out = std::move(root);
  return true;
}

bool ReadPresetJson(const fs::path& path, json* out, std::string* error) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) {
    if (error) *error = path.string() + ": cannot be read";
    return false;
  }
  if (size > kMaxSidecarBytes) {
    if (error) *error = path.string() + ": the file is larger than a preset description can be";
    return false;
  }
  std::string text, why;
  if (!ReadWholeFile(path, &text, &why)) {
    if (error) *error = path.string() + ": " + why;
    return false;
  }
  if (!ParsePresetJson(text, out, &why)) {
    if (error) *error = path.string() + ": " + why;
    return false;
  }
  return true;
}

}  // namespace wyl
