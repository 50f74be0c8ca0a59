// Reading and writing the style settings record in its one field order.
#include "templates/style_settings_record.h"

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
  void Float(float& v) { v = ar_.ReadFloat(); }
  void Double(double& v) { v = ar_.ReadDouble(); }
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
        // Colour jitter, plus 1000 when the hue jitter is on.
        int32_t j = f.m_nColorJitter + (f.m_bColorJitterHUE ? 1000 : 0);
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

}  // namespace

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
