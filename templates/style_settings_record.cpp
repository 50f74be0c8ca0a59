// Reading and writing the style settings record in its one field order.
#include "templates/style_settings_record.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>
#include <unordered_map>

#include "painting/param_catalogue.h"
#include "platform/core/archive.h"

namespace wyl {

namespace {

// One direction-neutral walk over the record, so the field order exists once.
// `Io` provides Int, Float, Double, Str and the embedded blocks.
class StoreIo {
 public:
  explicit StoreIo(Archive& ar) : ar_(ar) {}
  void Int(const int32_t& v) { ar_.WriteInt32(v); }
  void Float(const float& v) { ar_.WriteFloat(v); }
  void Double(const double& v) { ar_.WriteDouble(v); }
  void Str(const std::string& v) { ar_.WriteString(v); }
  // Writes the marker; the section always follows.
  bool Marker(int32_t expected) { ar_.WriteInt32(expected); return true; }
  Archive& ar() { return ar_; }

 private:
  Archive& ar_;
};

class LoadIo {
 public:
  explicit LoadIo(Archive& ar) : ar_(ar) {}
  void Int(int32_t& v) { v = ar_.ReadInt32(); }
  // A number that is not finite refuses the record.
  void Float(float& v) {
    v = ar_.ReadFloat();
    if (!std::isfinite(v)) throw ArchiveError("template settings: a stored number is not finite");
  }
  void Double(double& v) {
    v = ar_.ReadDouble();
    if (!std::isfinite(v)) throw ArchiveError("template settings: a stored number is not finite");
  }
  void Str(std::string& v) { v = ar_.ReadString(); }
  bool Marker(int32_t expected) { return ar_.ReadInt32() == expected; }
  Archive& ar() { return ar_; }

 private:
  Archive& ar_;
};

template <class Io, class F>
StyleRecordRead Walk(Io& io, F& f) {
  StyleRecordRead result;
  std::string header = kStyleRecordHeader;
  io.Str(header);
  io.Str(f.m_sFaithfullVEVEV);
  io.Int(f.m_nFaithfull);
  io.Str(f.m_sRealVEVEV);
  io.Int(f.m_nSureal);
  io.Str(f.m_sOutlineVEVEV);
  io.Int(f.m_nOulines);
  io.Str(f.m_sAddonDetail);
  io.Int(f.m_nAdditionalDetail);
  io.Str(f.m_sAddonAll);
  io.Int(f.m_nAdditionalAllCycles);
  io.Str(f.m_sAddonUnderpaint);
  io.Int(f.m_nAdditionalUnderpaint);
  io.Int(f.m_nOpacityMin);
  io.Int(f.m_nOpacityMax);
  io.Str(f.m_sDryRevealVEVEV);
  io.Int(f.m_nDryRevealVortrelValue);
  io.Int(f.m_nDryRevealVortrel);
  io.Int(f.m_nDryRevealVortrelStrength);
  io.Str(f.m_sDryRevealMaskVEVEV);
  io.Int(f.m_nDryRevealMaskValue);
  io.Int(f.m_nDryRevealMaskStrength);
  io.Str(f.m_sVrelInsUnderpaintVEVEV);
  io.Int(f.m_nVrelInsUnderpaint);
  io.Str(f.m_sVrelInsDryRevealVEVEV);
  io.Int(f.m_nVrelInsDryReveal);
  io.Str(f.m_sVrelInsDetailVEVEV);
  io.Int(f.m_nVrelInsDetail);
  io.Int(f.m_nVrelInsDetailSource);
  io.Int(f.m_nVrelInsDetailMode);
  io.Int(f.m_nVrelInsDetailStrength);
  io.Int(f.m_bPauseDryReveal);
  io.Int(f.m_nPauseStop);
  io.Int(f.m_nPauseDetailStrokes);
  io.Int(f.m_bStartHighSpeed);
  io.Int(f.m_bApplyOutline);
  io.Int(f.m_bApplyLayer);
  io.Int(f.m_bApplyColor);
  io.Str(f.m_sOutlinePreset);
  io.Str(f.m_sLayerPreset);
  io.Float(f.m_dHueShift);
  io.Float(f.m_dShRadius);
  io.Float(f.m_dShAmount);
  io.Int(f.m_nBrilliance);
  io.Int(f.m_nLevelsMin);
  io.Int(f.m_nLevelsMax);

  // Optional sections; each returns false when its marker does not match.
  auto section = [&](int32_t marker, auto&& body) {
    if (!io.Marker(marker)) return false;
    body();
    ++result.sections;
    return true;
  };
  bool ok =
      section(0, [&] {
        io.Int(f.m_bMakeUnderpaintMask);
        io.Int(f.m_bMakeDetailMask);
        io.Int(f.m_bMakeDryRevealMask);
        io.Int(f.m_nOverideOutlineStrength);
      }) &&
      section(0, [&] { io.Int(f.m_bMakePortraitMask); }) &&
      section(0, [&] {
        io.Int(f.m_bValueMaskingEnable);
        io.Str(f.m_sDryRevealValueMask);
        io.Int(f.m_nValueMaskingEffValue);
        io.Int(f.m_nValueMaskingType);
        io.Double(f.m_dValueMaskingCutOff);
      }) &&
      section(0, [&] {
        io.Int(f.m_bMakeUnderpaintMaskInvert);
        io.Int(f.m_bMakeDetailMaskInvert);
      }) &&
      section(0, [&] {
        // Interleaved: word i of slots 1 to 12, for i from 0 to 9.
        for (int w = 0; w < 10; ++w)
          for (int s = 0; s < kSlotVrelInsChangeInput; ++s) io.Int(f.m_slots[s].words[w]);
      }) &&
      section(0, [&] { io.Int(f.m_bValueMaskingInDetails); }) &&
      section(6, [&] {
        f.m_colorMatch.Serialize(io.ar());
        f.m_hueStretch.Serialize(io.ar());
        io.Str(f.m_sPellixRandomizer);
        io.Int(f.m_nPellixStrength);
        io.Int(f.m_nPellixUnderpaintStrength);
        io.Int(f.m_bPellixKeepFine);
        io.Int(f.m_nVer6PaintSpeedOfLight);
      }) &&
      section(0, [&] {
        io.Int(f.m_bVer6ApplyAddonFirst);
        io.Int(f.m_bColorStretchAfterPellix);
        io.Int(f.m_bVer6LightSpeedDetails);
      }) &&
      section(0, [&] { io.Int(f.m_bVer7AutogenDetailMask); }) &&
      section(0, [&] {
        f.m_brushEngine.Serialize(io.ar());
        result.brushEngineRead = true;
      }) &&
      section(0, [&] {
        io.Str(f.m_sVrelInsChangeInputVEVEV);
        io.Int(f.m_nVrelInsChangeInput);
        for (auto& w : f.m_slots[kSlotVrelInsChangeInput].words) io.Int(w);
      }) &&
      section(0, [&] {
        // Colour jitter, plus 1000 when the hue jitter is on; a jitter near
        // the top of the range saturates rather than wrapping.
        const int64_t sum = int64_t{f.m_nColorJitter} + (f.m_bColorJitterHUE ? 1000 : 0);
        int32_t j = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
        io.Int(j);
        f.m_bColorJitterHUE = j >= 1000 ? 1 : 0;
        f.m_nColorJitter = j >= 1000 ? j - 1000 : j;
      }) &&
      section(0, [&] {
        io.Int(f.m_bSREunderpaint);
        io.Int(f.m_bSREDetail);
      }) &&
      section(0, [&] { io.Int(f.m_bVer7StructAmplDetailMask); }) &&
      section(0, [&] { io.Int(f.m_nEnableMosaic); }) &&
      section(0, [&] {
        io.Int(f.m_nBrushLimitAngle);
        io.Int(f.m_nBrushLimitAngleOffset);
      }) &&
      section(0, [&] { io.Int(f.m_bVer7StructAmplDetailMaskX2); }) &&
      section(0, [&] { f.m_advSwitches.Serialize(io.ar()); }) &&
      section(0, [&] { f.m_colorMatch.SerializeDeep(io.ar()); }) &&
      section(0, [&] { io.Int(f.m_bDetailField); }) &&
      section(0, [&] { io.Int(f.m_nDetailFieldThresh); }) &&
      section(0, [&] { io.Int(f.m_bUseInputPalette); });
  if (ok) {
    int32_t end = 255;  // the writer's final int; read and ignored
    io.Int(end);
  }
  return result;
}

using StyleIntRef = std::function<int32_t&(StyleSettingsFields&)>;

// Every integer field of the record by its catalogue key.
const std::unordered_map<std::string, StyleIntRef>& StyleIntFields() {
  static const std::unordered_map<std::string, StyleIntRef> table = [] {
    std::unordered_map<std::string, StyleIntRef> t;
#define M(key, expr) t[key] = [](StyleSettingsFields& f) -> int32_t& { return expr; }
    // Style settings record.
    M("m_nSureal", f.m_nSureal);
    M("m_nDynamic", f.m_nFaithfull);
    M("m_nOutline", f.m_nOulines);
    M("m_nOpacityMin", f.m_nOpacityMin);
    M("m_nOpacityMax", f.m_nOpacityMax);
    M("m_nColorJitter", f.m_nColorJitter);
    M("m_bColorJitterHUE", f.m_bColorJitterHUE);
    M("m_nAdditionalAllCycles", f.m_nAdditionalAllCycles);
    M("m_bVer6ApplyAddonFirst", f.m_bVer6ApplyAddonFirst);
    M("m_nAdditionalUnderpaint", f.m_nAdditionalUnderpaint);
    M("m_nAdditionalDetail", f.m_nAdditionalDetail);
    M("m_bMakeUnderpaintMask", f.m_bMakeUnderpaintMask);
    M("m_bMakeUnderpaintMaskInvert", f.m_bMakeUnderpaintMaskInvert);
    M("m_bMakeDetailMask", f.m_bMakeDetailMask);
    M("m_bMakeDetailMaskInvert", f.m_bMakeDetailMaskInvert);
    M("m_nDryRevealVortrel", f.m_nDryRevealVortrel);
    M("m_nDryRevealVortrelStrength", f.m_nDryRevealVortrelStrength);
    M("m_nDryRevealVortrelValue", f.m_nDryRevealVortrelValue);
    M("m_nDryRevealMaskStrength", f.m_nDryRevealMaskStrength);
    M("m_nDryRevealMaskValue", f.m_nDryRevealMaskValue);
    M("m_bMakeDryRevealMask", f.m_bMakeDryRevealMask);
    M("m_bMakePortraitMask", f.m_bMakePortraitMask);
    M("m_bVer7AutogenDetailMask", f.m_bVer7AutogenDetailMask);
    M("m_bVer7StructAmplDetailMask", f.m_bVer7StructAmplDetailMask);
    M("m_bVer7StructAmplDetailMaskX2", f.m_bVer7StructAmplDetailMaskX2);
    M("m_nEnableMosaic", f.m_nEnableMosaic);
    M("m_nBrushLimitAngle", f.m_nBrushLimitAngle);
    M("m_nBrushLimitAngleOffset", f.m_nBrushLimitAngleOffset);
    M("m_nVrelInsUnderpaint", f.m_nVrelInsUnderpaint);
    M("m_nVrelInsDryReveal", f.m_nVrelInsDryReveal);
    M("m_nVrelInsChangeInput", f.m_nVrelInsChangeInput);
    M("m_nVrelInsDetailSource", f.m_nVrelInsDetailSource);
    M("m_nVrelInsDetail", f.m_nVrelInsDetail);
    M("m_nVrelInsDetailStrength", f.m_nVrelInsDetailStrength);
    M("m_nVrelInsDetailMode", f.m_nVrelInsDetailMode);
    M("m_bPauseDryReveal", f.m_bPauseDryReveal);
    M("m_nPauseStop", f.m_nPauseStop);
    M("m_nPauseDetailStrokes", f.m_nPauseDetailStrokes);
    M("m_bStartHighSpeed", f.m_bStartHighSpeed);
    M("m_bVer6LightSpeedDetails", f.m_bVer6LightSpeedDetails);
    M("m_nVer6PaintSpeedOfLight", f.m_nVer6PaintSpeedOfLight);
    M("m_bValueMaskingEnable", f.m_bValueMaskingEnable);
    M("m_bValueMaskingInDetails", f.m_bValueMaskingInDetails);
    M("m_nValueMaskingEffValue", f.m_nValueMaskingEffValue);
    M("m_nValueMaskingType", f.m_nValueMaskingType);
    M("m_bColorStretchAfterPellix", f.m_bColorStretchAfterPellix);
    M("m_nPellixUnderpaintStrength", f.m_nPellixUnderpaintStrength);
    M("m_nPellixStrength", f.m_nPellixStrength);
    M("m_bPellixKeepFine", f.m_bPellixKeepFine);
    M("m_bSREunderpaint", f.m_bSREunderpaint);
    M("m_bSREDetail", f.m_bSREDetail);
    M("m_bApplyLayer", f.m_bApplyLayer);
    M("m_bApplyOutline", f.m_bApplyOutline);
    M("m_bApplyColor", f.m_bApplyColor);
    // The post colour's levels.
    M("m_nLevelsMin", f.m_nLevelsMin);
    M("m_nLevelsMax", f.m_nLevelsMax);
    // Colour-match reference and hue stretch.
    M("m_nForceColor", f.m_colorMatch.m_nForceColor);
    M("m_bCMKeepIntensity", f.m_colorMatch.m_bCMKeepIntensity);
    M("m_bCMEqualize", f.m_colorMatch.m_bCMEqualize);
    M("m_nCMStrength", f.m_colorMatch.m_nCMStrength);
    M("m_bEnableFalseColors", f.m_hueStretch.m_bEnabled);
    M("m_nPivotPoint", f.m_hueStretch.m_nCentre);
    // Advanced switches (flow ink and sky).
    M("m_bEdgeOn", f.m_advSwitches.m_bEdgeOn);
    M("m_bLineOn", f.m_advSwitches.m_bLineOn);
    M("m_nInkTiming", f.m_advSwitches.m_nTiming);
    M("m_nInkEdgeStrength", f.m_advSwitches.m_nEdgeStrength);
    M("m_nInkLineStrength", f.m_advSwitches.m_nLineStrength);
    M("m_bSky", f.m_advSwitches.m_bSky);
    M("m_nSkyStrength", f.m_advSwitches.m_nSkyStrength);
    // Brush-engine block.
#define B(name) M(#name, f.m_brushEngine.name)
    B(m_bTensorUse); B(m_nInitialBrushOrientDegrees); B(m_nTensorMapSize); B(m_nRegularization);
    B(m_nTensorThreshType); B(m_nTensorThreshold); B(m_nThreshAngleDegrees);
    B(m_bDetailCycleOverride); B(m_nDCThreshold); B(m_nDCThresholdAngle); B(m_bSweepEnable);
    B(m_nSweepStretchCeil); B(m_nSweepCapFraction); B(m_nSweepTurnLimit); B(m_nSweepColorTol);
    B(m_nSweepMaxChain); B(m_nSweepChainGap); B(m_nSweepFieldSmooth); B(m_nSweepMinLen);
    B(m_nSweepMinSpan); B(m_nSweepPrecision); B(m_bSweepScoring); B(m_nSweepPrecision2);
    B(m_bSweepScoring2); B(m_bSweepFlowing); B(m_bBlendFlatAreas); B(m_bProtectBlended);
    B(m_bPreBlend); B(m_nBlendStrength); B(m_nBlendLength); B(m_nBlendEdgeProtect); B(m_nBlendCover);
    B(m_bLowFreqUnderpaint); B(m_bLongDetailStrokes); B(m_bLongUnderpaintStrokes); B(m_bSweepPathColor);
#undef B
#undef M
    return t;
  }();
  return table;
}

}  // namespace

int32_t* StyleIntField(StyleSettingsFields& f, const std::string& key) {
  const auto& t = StyleIntFields();
  auto it = t.find(key);
  return it == t.end() ? nullptr : &it->second(f);
}

namespace {

// v held inside the catalogue row's range of the key, widened to take in
// `keep` (a record's own default that lies beyond the knob's range).
bool BoundToRow(const std::string& key, int32_t& v, int32_t keep) {
  const ParamCatalogueEntry* c = FindCatalogueEntry(key);
  if (!c || !(c->min < c->max)) return false;
  // 0 is the unset value of many fields (the readers put their defaults in
  // its place), so it stays whatever the row's lower end.
  if (v == 0) return false;
  const int32_t lo = std::min(keep, static_cast<int32_t>(std::ceil(c->min)));
  const int32_t hi = std::max(keep, static_cast<int32_t>(std::floor(c->max)));
  const int32_t b = std::clamp(v, lo, hi);
  if (b == v) return false;
  v = b;
  return true;
}

}  // namespace

bool BoundToCatalogue(const std::string& key, int32_t& v) { return BoundToRow(key, v, 0); }

int BoundStyleSettings(StyleSettingsFields& f) {
  int changed = 0;
  // A record's defaults stay as they are where the knob's range is narrower
  // (the brush engine's detail-cycle threshold of 240 beside its knob's 0..40).
  static StyleSettingsFields defaults;
  for (const auto& [key, ref] : StyleIntFields()) changed += BoundToRow(key, ref(f), ref(defaults)) ? 1 : 0;
  auto bound = [&changed](auto& v, double lo, double hi) {
    const auto b = std::clamp(v, static_cast<std::remove_reference_t<decltype(v)>>(lo),
                              static_cast<std::remove_reference_t<decltype(v)>>(hi));
    if (b != v) v = b, ++changed;
  };
  // Post colour values as far as the Color pane's rows reach (0 stays for
  // the radius, 0 highlights read as 255), and the tone stretch (its factor
  // a little further than its percent knob, which is converted from it).
  bound(f.m_nLevelsMin, 0, 255);
  bound(f.m_nLevelsMax, 0, 255);
  bound(f.m_nBrilliance, 0, 150);
  bound(f.m_dHueShift, -50, 50);
  bound(f.m_dShRadius, 0, 250);
  bound(f.m_dShAmount, 0, 2);
  bound(f.m_nOverideOutlineStrength, 0, 255);
  bound(f.m_nDetailFieldThresh, 0, 255);
  bound(f.m_dValueMaskingCutOff, -1e6, 1e6);
  bound(f.m_hueStretch.m_dFactor, 0.001, 1000.0);
  bound(f.m_hueStretch.m_dWidth, 0.0, 1.0);
  bound(f.m_hueStretch.m_nCentre, 0, 360);
  return changed;
}

void StoreStyleSettings(Archive& ar, const StyleSettingsFields& f) {
  StoreIo io(ar);
  // The walk only reads fields when storing (the jitter line recomputes the
  // same values), so a copy keeps the caller's record const.
  StyleSettingsFields copy = f;
  Walk(io, copy);
}

StyleRecordRead LoadStyleSettings(Archive& ar, StyleSettingsFields& f) {
  LoadIo io(ar);
  return Walk(io, f);
}

}  // namespace wyl
