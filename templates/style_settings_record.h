// The style settings record ("Wylvora ZE3V7"): every template value outside
// the container's settings block, as the .ze3 companion and the tail of every
// variation record store it. The fixed part is followed by optional sections,
// each behind a marker int (0, or 6 before the colour-match section); a
// reader stops at the first marker that does not match and keeps its defaults
// for the rest, which is how records of older writers are read.
#pragma once

#include <cstdint>
#include <string>

#include "painting/advanced_switches.h"
#include "painting/brush_engine_params.h"
#include "imaging/hue_stretch.h"
#include "painting/knob_panel.h"
#include "templates/color_match_ref.h"
#include "templates/template_record_hooks.h"

namespace wyl {

class Archive;

// The thirteen effect slots in record order (slots 1 to 12 form the
// interleaved block; the thirteenth is stored whole in its own section).
enum EffectSlotIndex {
  kSlotFaithfull, kSlotReal, kSlotOutline, kSlotAddonDetail, kSlotAddonAll, kSlotAddonUnderpaint,
  kSlotDryReveal, kSlotDryRevealMask, kSlotVrelInsUnderpaint, kSlotVrelInsDryReveal,
  kSlotVrelInsDetail, kSlotValueMask, kSlotVrelInsChangeInput, kEffectSlotCount
};

// The values of one record. Fields are named by their catalogue keys where
// one exists.
struct StyleSettingsFields {
  std::string m_sFaithfullVEVEV;
  int32_t m_nFaithfull = 0;          // slot 1's own template value
  std::string m_sRealVEVEV;
  int32_t m_nSureal = 0;             // slot 2's own template value
  std::string m_sOutlineVEVEV;
  int32_t m_nOulines = 0;            // slot 3's own template value
  std::string m_sAddonDetail;
  int32_t m_nAdditionalDetail = 0;
  std::string m_sAddonAll;
  int32_t m_nAdditionalAllCycles = 0;
  std::string m_sAddonUnderpaint;
  int32_t m_nAdditionalUnderpaint = 128;
  int32_t m_nOpacityMin = 255;
  int32_t m_nOpacityMax = 255;
  std::string m_sDryRevealVEVEV;
  int32_t m_nDryRevealVortrelValue = 0;
  int32_t m_nDryRevealVortrel = 0;
  int32_t m_nDryRevealVortrelStrength = 128;
  std::string m_sDryRevealMaskVEVEV;
  int32_t m_nDryRevealMaskValue = 128;
  int32_t m_nDryRevealMaskStrength = 128;
  std::string m_sVrelInsUnderpaintVEVEV;
  int32_t m_nVrelInsUnderpaint = 0;
  std::string m_sVrelInsDryRevealVEVEV;
  int32_t m_nVrelInsDryReveal = 0;
  std::string m_sVrelInsDetailVEVEV;
  int32_t m_nVrelInsDetail = 0;
  int32_t m_nVrelInsDetailSource = 0;
  int32_t m_nVrelInsDetailMode = 0;
  int32_t m_nVrelInsDetailStrength = 0;
  int32_t m_bPauseDryReveal = 0;
  int32_t m_nPauseStop = 0;
  int32_t m_nPauseDetailStrokes = 2000;
  int32_t m_bStartHighSpeed = 0;
  int32_t m_bApplyOutline = 0;
  int32_t m_bApplyLayer = 0;
  int32_t m_bApplyColor = 0;
  std::string m_sOutlinePreset;      // post outline preset ("_CUSTOM_" = the template's own)
  std::string m_sLayerPreset;        // post layer preset
  float m_dHueShift = 0;             // post colour "Micro Hue Shift"
  float m_dShRadius = 0;             // post colour "Radius"
  float m_dShAmount = 0;             // post colour "Amount"
  int32_t m_nBrilliance = 0;         // post colour "Pigment Brilliance"
  int32_t m_nLevelsMin = 0;          // post colour "Shadow"
  int32_t m_nLevelsMax = 255;        // post colour "Highlights"

  int32_t m_bMakeUnderpaintMask = 0;
  int32_t m_bMakeDetailMask = 0;
  int32_t m_bMakeDryRevealMask = 0;
  int32_t m_nOverideOutlineStrength = 0;  // template outline strength, 0 = the pane's own
  int32_t m_bMakePortraitMask = 0;
  int32_t m_bValueMaskingEnable = 0;
  std::string m_sDryRevealValueMask;
  int32_t m_nValueMaskingEffValue = 128;
  int32_t m_nValueMaskingType = 0;
  double m_dValueMaskingCutOff = 1.0;
  int32_t m_bMakeUnderpaintMaskInvert = 0;
  int32_t m_bMakeDetailMaskInvert = 0;
  VEVevEffectSlot m_slots[kEffectSlotCount];  // -1 words = not set
  int32_t m_bValueMaskingInDetails = 1;
  CColorMatchRef m_colorMatch;
  CHueStretch m_hueStretch;          // enabled, centre, factor, width
  std::string m_sPellixRandomizer;
  int32_t m_nPellixStrength = 255;
  int32_t m_nPellixUnderpaintStrength = 255;
  int32_t m_bPellixKeepFine = 0;
  int32_t m_nVer6PaintSpeedOfLight = 0;
  int32_t m_bVer6ApplyAddonFirst = 0;
  int32_t m_bColorStretchAfterPellix = 0;
  int32_t m_bVer6LightSpeedDetails = 0;
  int32_t m_bVer7AutogenDetailMask = 0;
  CBrushEngineParams m_brushEngine;
  std::string m_sVrelInsChangeInputVEVEV;
  int32_t m_nVrelInsChangeInput = 0;
  int32_t m_nColorJitter = 0;
  int32_t m_bColorJitterHUE = 0;
  int32_t m_bSREunderpaint = 0;
  int32_t m_bSREDetail = 0;
  int32_t m_bVer7StructAmplDetailMask = 0;
  int32_t m_nEnableMosaic = 0;
  int32_t m_nBrushLimitAngle = 360;
  int32_t m_nBrushLimitAngleOffset = 0;
  int32_t m_bVer7StructAmplDetailMaskX2 = 0;
  CAdvancedSwitches m_advSwitches;
  int32_t m_bDetailField = 0;
  int32_t m_nDetailFieldThresh = 77;
  int32_t m_bUseInputPalette = 0;

  StyleSettingsFields() {
    for (auto& s : m_slots)
      for (auto& w : s.words) w = -1;
  }
};

// Result of reading a record.
struct StyleRecordRead {
  int sections = 0;          // optional sections read (0 to 22)
  bool brushEngineRead = false;
};

// Writes the whole record: header, fixed part, every section, final 255.
void StoreStyleSettings(Archive& ar, const StyleSettingsFields& f);
// Reads one record from the archive's position into f. The caller sets f's
// defaults first; fields of sections the record lacks keep them. A record
// that ends early throws ArchiveError with f partly read; callers read into a
// copy and keep it only on success.
StyleRecordRead LoadStyleSettings(Archive& ar, StyleSettingsFields& f);

// The integer field of a record named by its catalogue key, or nullptr.
int32_t* StyleIntField(StyleSettingsFields& f, const std::string& key);
// Holds an integer named by a catalogue key inside its catalogue row's range
// (0 always stays: it is the unset value of many fields, which the readers
// replace by defaults). True when it changed.
bool BoundToCatalogue(const std::string& key, int32_t& v);
// Brings every value of a record inside what its knob allows (see
// BoundToCatalogue; the post colour values within the Color pane's rows).
// Returns the number of fields changed. The painting run calls it on every
// record it paints with; the record reader keeps what the file holds (an
// editor writes it back byte for byte) but refuses a number that is not
// finite.
int BoundStyleSettings(StyleSettingsFields& f);

// The header string the writers put first (readers never compare it).
inline constexpr const char* kStyleRecordHeader = "Wylvora ZE3V7";

}  // namespace wyl
