// The document's side of the template settings record: reading it into the
// template fields, the resets of those fields, and the Follow pane refresh.
#include <algorithm>

#include "document/wyl_doc.h"
#include "platform/core/archive.h"

namespace wyl {

namespace {

// The defaults of the record's optional part, given before its first marker
// is tested, so a record that ends at any marker leaves the rest at these.
void SetOptionalDefaults(StyleSettingsFields& f) {
  f.m_bMakeUnderpaintMask = f.m_bMakeDetailMask = f.m_bMakeDryRevealMask = 0;
  f.m_bMakePortraitMask = f.m_bMakeUnderpaintMaskInvert = f.m_bMakeDetailMaskInvert = 0;
  f.m_nOverideOutlineStrength = 0;
  f.m_sDryRevealValueMask.clear();
  f.m_nValueMaskingEffValue = 128;
  f.m_nValueMaskingType = 0;
  f.m_bValueMaskingInDetails = 1;
  f.m_dValueMaskingCutOff = 1.0;
  f.m_bValueMaskingEnable = 0;
  for (auto& s : f.m_slots)
    for (auto& w : s.words) w = -1;
  f.m_brushEngine.SetDefaults();
  f.m_colorMatch.Reset();
  f.m_hueStretch.Reset();
  f.m_nPellixStrength = f.m_nPellixUnderpaintStrength = 255;
  f.m_bPellixKeepFine = f.m_nVer6PaintSpeedOfLight = 0;
  f.m_bVer6ApplyAddonFirst = f.m_bColorStretchAfterPellix = f.m_bVer6LightSpeedDetails = 0;
  f.m_sPellixRandomizer.clear();
  f.m_bUseInputPalette = 0;
  f.m_bVer7AutogenDetailMask = f.m_bVer7StructAmplDetailMask = f.m_bVer7StructAmplDetailMaskX2 = 0;
  f.m_nEnableMosaic = 0;
  f.m_bDetailField = 0;
  f.m_nDetailFieldThresh = 77;
  f.m_nBrushLimitAngle = 360;
  f.m_nBrushLimitAngleOffset = 0;
  f.m_nColorJitter = f.m_bColorJitterHUE = 0;
  f.m_advSwitches.SetDefaults();
  // m_bSREunderpaint and m_bSREDetail keep their values (ResetTemplateFields clears them).
}

}  // namespace

void CWYLDoc::ReadTemplateSettings(Archive& ar) {
  if (!ar.IsLoading()) return;
  StyleSettingsFields f = *this;
  SetOptionalDefaults(f);
  CBrushEngineParams templateCopy;  // defaults unless the record holds the block
  StyleRecordRead read = LoadStyleSettings(ar, f);  // throws on a damaged record
  f.m_nDetailFieldThresh = std::clamp(f.m_nDetailFieldThresh, 0, 255);
  if (read.brushEngineRead) templateCopy = f.m_brushEngine;
  static_cast<StyleSettingsFields&>(*this) = std::move(f);
  m_brushEngineTemplate = templateCopy;
}

int CWYLDoc::LoadTemplateSettings(const std::filesystem::path& path, std::string* error) {
  if (!FileExists(path)) return 0;
  std::optional<Archive> ar = Archive::OpenForLoading(path);
  if (!ar) return 0;
  try {
    ReadTemplateSettings(*ar);
  } catch (const ArchiveError& e) {
    if (error)
      *error = "Error\nThe template settings file is damaged and was not read:\n" + path.string() +
               "\n" + e.what();
    return -1;
  }
  return 1;
}

void CWYLDoc::ResetTemplateFields() {
  StyleSettingsFields& f = *this;
  f.m_sFaithfullVEVEV.clear();
  f.m_sRealVEVEV.clear();
  f.m_sOutlineVEVEV.clear();
  f.m_sAddonDetail.clear();
  f.m_sAddonAll.clear();
  f.m_sAddonUnderpaint.clear();
  f.m_sDryRevealVEVEV.clear();
  f.m_sDryRevealMaskVEVEV.clear();
  f.m_sVrelInsUnderpaintVEVEV.clear();
  f.m_sVrelInsDryRevealVEVEV.clear();
  f.m_sVrelInsDetailVEVEV.clear();
  f.m_sVrelInsChangeInputVEVEV.clear();
  f.m_sDryRevealValueMask.clear();
  f.m_sOutlinePreset.clear();
  f.m_sLayerPreset.clear();
  f.m_nFaithfull = f.m_nSureal = f.m_nOulines = 0;
  f.m_nAdditionalDetail = f.m_nAdditionalAllCycles = 0;
  f.m_nAdditionalUnderpaint = 128;
  f.m_nOpacityMin = f.m_nOpacityMax = 255;
  f.m_nDryRevealVortrelValue = f.m_nDryRevealVortrel = 0;
  f.m_nDryRevealVortrelStrength = 128;
  f.m_nDryRevealMaskValue = f.m_nDryRevealMaskStrength = 128;
  f.m_nVrelInsUnderpaint = f.m_nVrelInsDryReveal = f.m_nVrelInsChangeInput = 0;
  f.m_nVrelInsDetail = f.m_nVrelInsDetailSource = f.m_nVrelInsDetailMode = 0;
  f.m_nVrelInsDetailStrength = 0;
  f.m_bPauseDryReveal = f.m_nPauseStop = f.m_bStartHighSpeed = 0;
  f.m_nPauseDetailStrokes = 2000;
  f.m_bApplyOutline = f.m_bApplyLayer = f.m_bApplyColor = 0;
  f.m_dHueShift = f.m_dShRadius = f.m_dShAmount = 0;
  f.m_nBrilliance = f.m_nLevelsMin = 0;
  f.m_nLevelsMax = 255;
  f.m_bMakeUnderpaintMask = f.m_bMakeDetailMask = f.m_bMakeDryRevealMask = 0;
  f.m_bMakePortraitMask = f.m_bMakeUnderpaintMaskInvert = f.m_bMakeDetailMaskInvert = 0;
  f.m_nOverideOutlineStrength = 0;
  f.m_nValueMaskingEffValue = 128;
  f.m_dValueMaskingCutOff = 1.0;
  f.m_nValueMaskingType = 0;
  f.m_bValueMaskingInDetails = 1;
  f.m_bValueMaskingEnable = 0;
  f.m_bVer7AutogenDetailMask = 0;
  f.m_bDetailField = 0;
  f.m_nDetailFieldThresh = 77;
  f.m_bUseInputPalette = 0;
  f.m_brushEngine.SetDefaults();
  m_brushEngineTemplate.SetDefaults();
  m_brushAngles.Clear();
  f.m_nColorJitter = f.m_bColorJitterHUE = 0;
  f.m_bSREunderpaint = f.m_bSREDetail = 0;
  f.m_advSwitches.SetDefaults();
}

void CWYLDoc::ResetEffectParamValues() {
  for (auto& s : m_slots)
    for (auto& w : s.words) w = -1;
}

void CWYLDoc::UpdateFollowPreview() {
  // The Follow pane shows its own preview; the template fields it reloads are
  // the painting's own, so it leaves them alone while a painting runs.
  if (!App().m_bIdle) return;
  m_panePreview[0].Free();
  m_panePreview[1].Free();
  m_paneWork[0].Free();
  m_paneWork[1].Free();
  m_paneMask.Free();
  m_nPaneMode = 9;
  m_nPaneZoomMode = 0;
  const std::filesystem::path T = App().m_sTemplatePath;
  if (!T.empty() && T != m_sLastFollowTemplate && T.string().size() > 3) {
    std::filesystem::path ze3 = CompanionPath(T, "ze3");
    ResetTemplateFields();
    if (FileExists(ze3)) LoadTemplateSettings(ze3);
    m_sLastFollowTemplate = T;
  }
  if (m_host.closeFloatingWindows) m_host.closeFloatingWindows();
  ShowFollowPreview(true);
}

void CWYLDoc::ShowFollowPreview(bool redraw) {
  if (!m_bHasInput || !m_bHasOutput || !App().m_bIdle) return;
  m_nPaneMode = 11;
  if (redraw && m_host.redrawViews) m_host.redrawViews(true);
}

}  // namespace wyl
