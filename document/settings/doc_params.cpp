// The settings flow between the application, the current template and the
// two parameter registries: loading values into the catalogue and the knob
// panel, writing a variation from the knob panel, and the knob panel's
// painting values back into the application's settings.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "document/settings/settings_keys.h"
#include "document/wyl_doc.h"
#include "painting/param_catalogue.h"
#include "platform/core/files_util.h"

namespace wyl {

namespace {

using F = SettingForm;

const AppSettingKey kAppKeys[] = {
    {"m_nNumStrokes", &PainterSettings::m_nNumStrokes},
    {"m_nSureal", &PainterSettings::m_nSureal},
    {"m_nDynamic", &PainterSettings::m_nDynamic},
    {"m_nDetails", &PainterSettings::m_nDetails},
    {"m_nQuality", &PainterSettings::m_nQuality},
    {"m_nOutline", &PainterSettings::m_nOutline},
    {"m_bCoverPaint", &PainterSettings::m_bCoverPaint},
    {"m_bRealCanvas", &PainterSettings::m_bRealCanvas},
    {"m_bClearCanvas", &PainterSettings::m_bClearCanvas},
    {"m_bBorder", &PainterSettings::m_bBorder},
    {"m_bScaleBr", &PainterSettings::m_bScaleBr},
    {"m_nMinZoom", &PainterSettings::m_nMinZoom},
    {"m_nMaxZoom", &PainterSettings::m_nMaxZoom},
    {"m_nArtsy", &PainterSettings::m_nArtsy},
    {"m_nWetDry", &PainterSettings::m_nWetDry},
    {"m_bProtectPortrait", &PainterSettings::m_bProtectPortrait},
    {"m_bBrushSmartSize", &PainterSettings::m_bBrushSmartSize},
};

const TemplateSettingKey kTemplateKeys[] = {
    {"nArtsyOffset", F::UInteger},
    {"nArtsyType", F::Integer},
    {"opack.reflection", F::Integer},
    {"bBGColor", F::Integer},
    {"cBGColor", F::Colour},
    {"bBGColorAsWhite", F::Integer},
    {"nFillCanvas", F::UInteger},
    {"bDisableRotate", F::Integer},
    {"bDisableSize", F::Integer},
    {"m_nOpacityMin", F::Integer},
    {"m_nOpacityMax", F::Integer},
    {"m_nColorJitter", F::Integer},
    {"m_bColorJitterHUE", F::Integer},
    {"nReduceColors", F::UInteger},
    {"nLevelsMin", F::UInteger},
    {"nLevelsMax", F::UInteger},
    {"nSaturation", F::UInteger},
    {"m_nAdditionalAllCycles", F::Integer},
    {"m_bVer6ApplyAddonFirst", F::Integer},
    {"m_nAdditionalUnderpaint", F::Integer},
    {"m_nAdditionalDetail", F::Integer},
    {"m_bMakeUnderpaintMask", F::Integer},
    {"m_bMakeUnderpaintMaskInvert", F::Integer},
    {"m_bMakeDetailMask", F::Integer},
    {"m_bMakeDetailMaskInvert", F::Integer},
    {"nSmudgeFidelity", F::UInteger},
    {"nUseSmudge", F::Integer},
    {"nSmudgeSmooth", F::UInteger},
    {"nSmudgeTime", F::UInteger},
    {"nFocusRing", F::UInteger},
    {"nSmudgeBorderType", F::Integer},
    {"nSmudgeOverlay", F::UInteger},
    {"nSmudgeOverlayMask", F::UInteger},
    {"m_nSmudgeDarken", F::UInteger},
    {"m_nSmudgeDarkenMask", F::UInteger},
    {"m_nSmudgeLighten", F::UInteger},
    {"m_nSmudgeLightenMask", F::UInteger},
    {"nSmudgeTransp", F::UInteger},
    {"nSmudgeTranspMask", F::UInteger},
    {"bSmudgeOutside", F::Integer},
    {"nMaxDetail", F::UInteger},
    {"nMinDetail", F::UInteger},
    {"m_nDryRevealVortrel", F::Integer},
    {"m_nDryRevealVortrelStrength", F::Integer},
    {"m_nDryRevealVortrelValue", F::Integer},
    {"m_nDryRevealMaskStrength", F::Integer},
    {"m_nDryRevealMaskValue", F::Integer},
    {"m_bMakeDryRevealMask", F::Integer},
    {"m_bMakePortraitMask", F::Integer},
    {"m_bVer7AutogenDetailMask", F::Integer},
    {"m_bVer7StructAmplDetailMask", F::Integer},
    {"m_bVer7StructAmplDetailMaskX2", F::Integer},
    {"m_nEnableMosaic", F::Integer},
    {"m_nBrushLimitAngle", F::Integer},
    {"m_nBrushLimitAngleOffset", F::Integer},
    {"m_nVrelInsUnderpaint", F::Integer},
    {"m_nVrelInsDryReveal", F::Integer},
    {"m_nVrelInsChangeInput", F::Integer},
    {"m_nVrelInsDetailSource", F::Integer},
    {"m_nVrelInsDetail", F::Integer},
    {"m_nVrelInsDetailStrength", F::Integer},
    {"m_nVrelInsDetailMode", F::Integer},
    {"m_bPauseDryReveal", F::Integer},
    {"m_nPauseStop", F::Integer},
    {"m_nPauseDetailStrokes", F::Integer},
    {"m_bStartHighSpeed", F::Integer},
    {"m_bVer6LightSpeedDetails", F::Integer},
    {"m_nVer6PaintSpeedOfLight", F::Integer},
    {"m_bValueMaskingEnable", F::Integer},
    {"m_bValueMaskingInDetails", F::Integer},
    {"m_nValueMaskingEffValue", F::Integer},
    {"m_dValueMaskingCutOff", F::Double},
    {"m_nValueMaskingType", F::Integer},
    {"m_nForceColor", F::Integer},
    {"m_bCMKeepIntensity", F::Integer},
    {"m_bCMEqualize", F::Integer},
    {"m_nCMStrength", F::Integer},
    {"m_bEnableFalseColors", F::Integer},
    {"m_bColorStretchAfterPellix", F::Integer},
    {"m_nPivotPoint", F::Integer},
    {"m_dStretchHue", F::Stretch},
    {"m_dSoftBorder", F::Double},
    {"m_sPellixRandomizer", F::Palette},
    {"m_nPellixUnderpaintStrength", F::Integer},
    {"m_nPellixStrength", F::Integer},
    {"m_bPellixKeepFine", F::Integer},
    {"m_bEdgeOn", F::Integer},
    {"m_bLineOn", F::Integer},
    {"m_nInkTiming", F::Integer},
    {"m_nInkEdgeStrength", F::Integer},
    {"m_nInkLineStrength", F::Integer},
    {"m_bSky", F::Integer},
    {"m_nSkyStrength", F::Integer},
    {"m_bTensorUse", F::Integer},
    {"m_nInitialBrushOrientDegrees", F::Integer},
    {"m_nTensorMapSize", F::Integer},
    {"m_nRegularization", F::Integer},
    {"m_nTensorThreshType", F::Integer},
    {"m_nTensorThreshold", F::Integer},
    {"m_nThreshAngleDegrees", F::Integer},
    {"m_bDetailCycleOverride", F::Integer},
    {"m_nDCThreshold", F::Integer},
    {"m_nDCThresholdAngle", F::Integer},
    {"m_bSREunderpaint", F::Integer},
    {"m_bSREDetail", F::Integer},
    {"m_bSweepEnable", F::Integer},
    {"m_nSweepStretchCeil", F::Integer},
    {"m_nSweepCapFraction", F::Integer},
    {"m_nSweepTurnLimit", F::Integer},
    {"m_nSweepColorTol", F::Integer},
    {"m_nSweepMaxChain", F::Integer},
    {"m_nSweepChainGap", F::Integer},
    {"m_nSweepFieldSmooth", F::Integer},
    {"m_nSweepMinLen", F::Integer},
    {"m_nSweepMinSpan", F::Integer},
    {"m_nSweepPrecision", F::Integer},
    {"m_bSweepScoring", F::Integer},
    {"m_nSweepPrecision2", F::Integer},
    {"m_bSweepScoring2", F::Integer},
    {"m_bSweepFlowing", F::Integer},
    {"m_bBlendFlatAreas", F::Integer},
    {"m_bProtectBlended", F::Integer},
    {"m_bPreBlend", F::Integer},
    {"m_bApplyLayer", F::Integer},
    {"m_bApplyOutline", F::Integer},
    {"m_bApplyColor", F::Integer},
    {"m_sFaithfullVEVEV", F::Effect},
    {"m_sRealVEVEV", F::Effect},
    {"m_sAddonAll", F::Effect},
    {"m_sAddonUnderpaint", F::Effect},
    {"m_sOutlineVEVEV", F::Effect},
    {"m_sAddonDetail", F::Effect},
    {"m_sDryRevealVEVEV", F::Effect},
    {"m_sDryRevealMaskVEVEV", F::Effect},
    {"m_sVrelInsUnderpaintVEVEV", F::Effect},
    {"m_sVrelInsDryRevealVEVEV", F::Effect},
    {"m_sVrelInsChangeInputVEVEV", F::Effect},
    {"m_sVrelInsDetailVEVEV", F::Effect},
    {"m_sDryRevealValueMask", F::Effect},
};

const TemplateSettingKey kVariationAppKeys[] = {
    {"m_nNumStrokes", F::UInteger},
    {"m_nSureal", F::UInteger},
    {"m_nDynamic", F::UInteger},
    {"m_nDetails", F::UInteger},
    {"m_nOutline", F::Integer},
    {"m_bCoverPaint", F::Switch},
    {"m_bBorder", F::Switch},
    {"m_nMinZoom", F::UInteger},
    {"m_nMaxZoom", F::UInteger},
    {"m_nArtsy", F::UInteger},
    {"m_nWetDry", F::UInteger},
    {"m_bProtectPortrait", F::Integer},
};

// The template holds the hue stretch as a multiplier; the knob as a percent.
double StretchPercent(double x) {
  if (x > 1.0) return std::trunc((x - 1.0) * 100.0);
  if (x < 1.0) {
    if (x < 0.001) x = 0.001;
    return std::trunc((1.0 / x - 1.0) * -100.0);
  }
  return 0.0;
}

double StretchMultiplier(double knobValue) {
  double p = std::trunc(knobValue);
  if (p < 0) return 1.0 / std::max(0.001, 1.0 - p / 100.0);
  if (p > 0) return 1.0 + p / 100.0;
  return 1.0;
}

std::string LastThree(const std::string& s) { return s.size() >= 3 ? s.substr(s.size() - 3) : s; }

std::string WithoutExtension(const std::string& s) {
  size_t dot = s.rfind('.');
  return dot == std::string::npos ? s : s.substr(0, dot);
}

}  // namespace

std::span<const AppSettingKey> ApplicationSettingKeys() { return kAppKeys; }
std::span<const TemplateSettingKey> TemplateSettingKeys() { return kTemplateKeys; }
std::span<const TemplateSettingKey> VariationApplicationKeys() { return kVariationAppKeys; }

CWYLDoc::CWYLDoc() {
  ResetTemplateFields();
  ResetEffectParamValues();
  BuildPostColorSteps();
  ResetColorAdjustments();
  ResetAppliedEffects();
  ResetBrushBans();
  ResetBrushSelection();
  BuildParamCatalogue();
  // The general brush of the retouch and mask tools.
  Panes().Brush().SetDiameter(128);
  Panes().Brush().SetOpacity(50);
  Panes().Brush().SetSoftness(30);
  Panes().Brush().Build();
  Commands().LoadProfileValues();
  // The knob panel draws its random numbers from its own generator, seeded
  // from the clock with the first 64 draws discarded.
  m_knobPanel.SeedRandom(static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now().time_since_epoch())
          .count()));
  for (int i = 0; i < 64; ++i) m_knobPanel.NextRandom();
  // The composition and the Color pane preview apply the pane's table.
  Composer().SetComposeColour([this](CISImageEx& image) { Composer().ApplyColorPaneAdjustment(&image, &Composer().PostColorStepsApplied(), 1); });
}

int CWYLDoc::FileExists(const std::filesystem::path& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec) ? 1 : 0;
}

void CWYLDoc::BuildParamCatalogue() { wyl::BuildParamCatalogue(m_paramCatalogue); }

DocStatus CWYLDoc::LoadKnobValues() {
  const std::filesystem::path T = App().m_sTemplatePath;
  const std::filesystem::path V = App().m_sVariationPath;
  for (const AppSettingKey& k : kAppKeys) m_knobPanel.SetValue(k.key, App().*k.field);
  for (const AppSettingKey& k : kAppKeys) m_paramCatalogue.SetValue(k.key, App().*k.field);

  if (m_knobPanel.IsActive() && T == m_sKnobCacheTemplate && V == m_sKnobCacheVariation) {
    return DocStatus::Ok();
  }

  CMakeZefModel tpl;
  std::string err;
  if (!tpl.LoadTemplateSettings(T, V, &err)) {
    // A damaged template or variation: nothing of it reaches the parameters,
    // and the next load tries again.
    m_sKnobCacheTemplate.clear();
    m_sKnobCacheVariation.clear();
    return DocStatus::Damaged(err);
  }

  for (const TemplateSettingKey& k : kTemplateKeys) {
    const std::string key = k.key;
    switch (k.form) {
      case F::Integer:
      case F::UInteger:
      case F::Switch:
        if (const int32_t* v = tpl.IntField(key)) m_paramCatalogue.SetValue(key, *v);
        break;
      case F::Double:
        m_paramCatalogue.SetValue(key, key == "m_dSoftBorder" ? tpl.m_style.m_hueStretch.m_dWidth
                                                              : tpl.m_style.m_dValueMaskingCutOff);
        break;
      case F::Stretch:
        m_paramCatalogue.SetValue(key, StretchPercent(tpl.m_style.m_hueStretch.m_dFactor));
        break;
      case F::Colour: m_paramCatalogue.SetValueColor(key, tpl.cBGColor, tpl.bBGColor != 0 ? 1 : 0); break;
      case F::Palette: m_paramCatalogue.SetValueVEVEV(key, tpl.m_style.m_sPellixRandomizer, nullptr, 0); break;
      case F::Effect: {
        const CKnobItem* item = m_paramCatalogue.FindByKey(key);
        const int32_t* main = item ? tpl.IntField(item->m_sLink) : nullptr;
        m_paramCatalogue.SetValueVEVEV(key, *tpl.EffectName(key), tpl.EffectSlot(key), main ? *main : 0);
        break;
      }
    }
  }
  m_knobPanel.CopyValuesFrom(m_paramCatalogue);
  m_knobPanel.m_bChanged = 0;
  UpdateFeatureFollowMonitors(-1, true);

  // A template path that names no file loaded only defaults: do not cache it.
  if (!T.empty() && !FileExists(T)) {
    m_sKnobCacheTemplate.clear();
    m_sKnobCacheVariation.clear();
  } else {
    m_sKnobCacheTemplate = T;
    m_sKnobCacheVariation = V;
  }
  return DocStatus::Ok();
}

void CWYLDoc::CreateVariationFromKnobs() {
  auto message = [&](const std::string& text) {
    Host().MessageBox(text);
  };
  if (m_knobPanel.GetCount() < 1) return;
  if (m_knobPanel.CountValueItems() == 0) {
    message(
        "No parameters to save\r\nThere are no parameters on the panel that can be created into "
        "the variation.\r\nYou need to add Sliders and Switches.");
    return;
  }
  const std::filesystem::path T = App().m_sTemplatePath;
  const std::filesystem::path V = App().m_sVariationPath;
  CMakeZefModel tpl;
  std::string err;
  if (!tpl.LoadTemplateSettings(T, V, &err)) {
    message(err);
    return;
  }

  auto readKey = [&](const TemplateSettingKey& k) {
    const std::string key = k.key;
    switch (k.form) {
      case F::Integer:
        if (int32_t* v = tpl.IntField(key)) m_knobPanel.GetIntValue(key, *v);
        break;
      case F::UInteger:
        if (int32_t* v = tpl.IntField(key)) {
          unsigned u = static_cast<unsigned>(*v);
          m_knobPanel.GetUIntValue(key, u);
          *v = static_cast<int32_t>(u);
        }
        break;
      case F::Switch:
        if (int32_t* v = tpl.IntField(key)) m_knobPanel.GetBoolValue(key, *v);
        break;
      case F::Double:
        m_knobPanel.GetDoubleValue(key, key == "m_dSoftBorder" ? tpl.m_style.m_hueStretch.m_dWidth
                                                              : tpl.m_style.m_dValueMaskingCutOff);
        break;
      case F::Stretch: {
        double v = 0;
        if (m_knobPanel.TryGetDoubleValue(key, v)) tpl.m_style.m_hueStretch.m_dFactor = StretchMultiplier(v);
        break;
      }
      case F::Colour: m_knobPanel.GetColorValue(key, tpl.cBGColor); break;
      case F::Palette: {
        int unused = 0;
        m_knobPanel.GetEffectValue(key, tpl.m_style.m_sPellixRandomizer, nullptr, unused);
        break;
      }
      case F::Effect: {
        const CKnobItem* item = m_paramCatalogue.FindByKey(key);
        int32_t* mainField = item ? tpl.IntField(item->m_sLink) : nullptr;
        int main = mainField ? *mainField : 0;
        m_knobPanel.GetEffectValue(key, *tpl.EffectName(key), tpl.EffectSlot(key), main);
        if (mainField) *mainField = main;
        break;
      }
    }
  };
  for (const TemplateSettingKey& k : kVariationAppKeys) readKey(k);
  for (const TemplateSettingKey& k : kTemplateKeys) readKey(k);

  const std::string B = WithoutExtension(T.string());
  const std::string N = tpl.m_sVariationNumber;
  auto resolve = [&](const std::string& p) {
    return Host().ResolveTemplatePath(p).value_or(FileExists(p) ? std::filesystem::path(p) : std::filesystem::path());
  };
  const std::filesystem::path L1 = resolve(B + "." + N + ".lyr");
  const std::filesystem::path O1 = resolve(B + "." + N + ".oln");

  std::string fileName, description = WithoutExtension(T.filename().string());
  if (!Host().SaveVariationDialog(T, "variations2.htm", fileName, description)) return;
  tpl.m_sVariationDescription = description;
  const std::filesystem::path P2 = Host().UserTemplateFilePath(fileName).value_or(T.parent_path() / fileName);
  if (!tpl.SaveVariationFile(P2, &err)) {
    // Nothing was written: stop before copying parts or opening the preset.
    message(err);
    return;
  }
  tpl.m_sVariationFileName = fileName;
  const std::string N2 = LastThree(P2.string());

  // The layer and outline parts go beside the new variation in the user
  // folder, never into the installed template folder.
  const std::string base = WithoutExtension(T.filename().string());
  auto copyPart = [&](const std::filesystem::path& from, const char* ext) {
    const std::filesystem::path to = P2.parent_path() / (base + "." + N2 + ext);
    if (from.empty() || !FileExists(from) || from == to) return;
    std::string copyError;
    if (!CopyFileTo(from, to, true, &copyError))
      message("Error\nCannot copy the variation's part:\n" + from.string() + "\n" + copyError);
  };
  copyPart(L1, ".lyr");
  copyPart(O1, ".oln");

  Host().RescanPresets();
  if (!fileName.empty()) Host().OpenPresetInPainter(fileName);
}

void CWYLDoc::ApplyKnobPanelToSettings(int changedId) {
  PainterSettings& a = App();
  m_knobPanel.GetIntValue("m_nNumStrokes", a.m_nNumStrokes);
  m_knobPanel.GetIntValue("m_nSureal", a.m_nSureal);
  m_knobPanel.GetIntValue("m_nDynamic", a.m_nDynamic);
  m_knobPanel.GetIntValue("m_nDetails", a.m_nDetails);
  m_knobPanel.GetIntValue("m_nQuality", a.m_nQuality);
  m_knobPanel.GetIntValue("m_nOutline", a.m_nOutline);
  m_knobPanel.GetBoolValue("m_bCoverPaint", a.m_bCoverPaint);
  m_knobPanel.GetBoolValue("m_bRealCanvas", a.m_bRealCanvas);
  m_knobPanel.GetBoolValue("m_bClearCanvas", a.m_bClearCanvas);
  m_knobPanel.GetBoolValue("m_bBorder", a.m_bBorder);
  m_knobPanel.GetBoolValue("m_bScaleBr", a.m_bScaleBr);
  m_knobPanel.GetIntValue("m_nMinZoom", a.m_nMinZoom);
  m_knobPanel.GetIntValue("m_nMaxZoom", a.m_nMaxZoom);
  m_knobPanel.GetIntValue("m_nArtsy", a.m_nArtsy);
  m_knobPanel.GetIntValue("m_nWetDry", a.m_nWetDry);
  m_knobPanel.GetIntValue("m_bProtectPortrait", a.m_bProtectPortrait);
  m_knobPanel.GetIntValue("m_bBrushSmartSize", a.m_bBrushSmartSize);
  m_knobPanel.SetValue("cBGColor", m_knobPanel.GetValueWithFallback("bBGColor", &m_paramCatalogue, 1.0));
  Host().RefreshPanesFromSettings();
  if (changedId >= 0) UpdateFeatureFollowMonitors(changedId, false);
}

void CWYLDoc::UpdateFeatureFollowMonitors(int changedId, bool force) {
  if (!m_bHasInput) return;
  if (!m_knobPanel.HasKey("MONITORTENSANG") && !m_knobPanel.HasKey("MONITORTENSAMPL")) return;
  if (!force) {
    const CKnobItem* it = m_knobPanel.FindById(changedId);
    if (!it) return;
    const std::string& k = it->m_sKey;
    if (k != "m_nTensorMapSize" && k != "m_nRegularization" && k != "m_nTensorThreshold" &&
        k != "m_nTensorThreshType" && k != "m_nThreshAngleDegrees")
      return;
  }
  const CISImageEx& input = m_imgInput.HasImage() ? m_imgInput : m_imgInputFile;
  if (!input.HasImage() || input.m_nBits != 24) return;
  const int32_t w = static_cast<int32_t>(input.m_nWidth), h = static_cast<int32_t>(input.m_nHeight);
  std::vector<uint8_t> grey(static_cast<size_t>(w) * h);
  const uint8_t* px = input.GetPixels();
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>((px[3 * i] + px[3 * i + 1] + px[3 * i + 2]) / 3);
  // Each value: the knob panel's, else the parameter list's, else the default.
  const auto value = [&](const char* key, double deflt) {
    return m_knobPanel.GetValueWithFallback(key, &m_paramCatalogue, deflt);
  };
  CBrushFlowField field;
  field.m_nThreshold = static_cast<int32_t>(value("m_nTensorThreshold", 240));
  field.m_nAngleOffset = 0;
  field.m_nMode = static_cast<int32_t>(value("m_nTensorThreshType", 0));
  field.m_fDefaultAngle = static_cast<float>(value("m_nThreshAngleDegrees", 0) / 180.0 * 3.14159265358979323846);
  field.ComputeFromImage(grey.data(), w, h, value("m_nRegularization", 10),
                         static_cast<int32_t>(value("m_nTensorMapSize", 512)));
  if (field.HasStrengthMap())
    m_knobPanel.SetMonitorImage("MONITORTENSAMPL", field.GetStrengthMap(), field.GetWidth(), field.GetHeight(), 1, 0);
  constexpr int32_t kGlyphSide = 400;
  std::vector<uint8_t> glyphs(static_cast<size_t>(kGlyphSide) * kGlyphSide, 255);
  field.DrawGlyphs(glyphs.data(), kGlyphSide, kGlyphSide, 8);
  m_knobPanel.SetMonitorImage("MONITORTENSANG", glyphs.data(), kGlyphSide, kGlyphSide, 1, 0);
}

}  // namespace wyl
