// The document's side of the template settings record: reading it into the
// template fields, the resets of those fields, and the Follow pane refresh.
#include <algorithm>

#include "document/wyl_doc.h"
#include "platform/core/archive.h"
#include "imaging/gaussian_rec_blur.h"
#include "templates/zef_container.h"
#include <cstring>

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
  BoundStyleSettings(f);  // what the run paints with stays inside the knobs' ranges
  f.m_nDetailFieldThresh = std::clamp(f.m_nDetailFieldThresh, 0, 255);
  if (read.brushEngineRead) templateCopy = f.m_brushEngine;
  static_cast<StyleSettingsFields&>(*this) = std::move(f);
  m_brushEngineTemplate = templateCopy;
}

DocStatus CWYLDoc::LoadTemplateSettings(const std::filesystem::path& path) {
  if (!FileExists(path)) return DocStatus::Refused();
  std::optional<Archive> ar = Archive::OpenForLoading(path);
  if (!ar) return DocStatus::Refused();
  try {
    ReadTemplateSettings(*ar);
  } catch (const ArchiveError& e) {
    return DocStatus::Damaged("Error\nThe template settings file is damaged and was not read:\n" + path.string() +
                              "\n" + e.what());
  }
  return DocStatus::Ok();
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
  Panes().SetPaneMode(9);
  m_nPaneZoomMode = 0;
  const std::filesystem::path T = App().m_sTemplatePath;
  if (!T.empty() && T != m_sLastFollowTemplate && T.string().size() > 3) {
    std::filesystem::path ze3 = CompanionPath(T, "ze3");
    ResetTemplateFields();
    if (FileExists(ze3)) LoadTemplateSettings(ze3).Ignore();  // damaged: the fields stay reset
    m_sLastFollowTemplate = T;
  }
  Host().CloseFloatingWindows();
  ShowFollowPreview(true);
}

void CWYLDoc::ShowFollowPreview(bool redraw) {
  if (!m_bHasInput || !m_bHasOutput || !App().m_bIdle) return;
  Panes().SetPaneMode(11);
  if (redraw) Host().RedrawViews(true);
}

}  // namespace wyl

// --- brush pack and brush-sheet cutting ---------------------------------------

namespace wyl {

namespace {
constexpr int kSheetCells = 10;
constexpr int kMaxBrushCount = 100;
}  // namespace

int CWYLDoc::LoadBrushPack(const std::filesystem::path& path, std::vector<uint8_t>& colourSheet,
                           std::vector<uint8_t>& alphaSheet) {
  colourSheet.clear();
  alphaSheet.clear();
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return 0;
  std::vector<uint8_t> bytes;
  std::string why;
  ZefContainer pack;
  // The container reader checks the magic and that the two sheets lie in
  // order inside the bytes read; a pack that breaks that is not used.
  if (!LoadZefContainer(path, &pack, &why)) return 0;
  if (pack.colourMap.empty() || pack.alphaMap.empty()) return 0;
  colourSheet = std::move(pack.colourMap);
  alphaSheet = std::move(pack.alphaMap);
  return pack.objectCount;
}

bool CWYLDoc::CutBrushSheet(const std::vector<uint8_t>& colourSheet, const std::vector<uint8_t>& alphaSheet,
                            int count, bool monochrome, bool secondSet) {
  CISImageEx colour, alpha;
  if (colourSheet.empty() || alphaSheet.empty() ||
      colour.LoadFromMemory(colourSheet.data(), colourSheet.size()) != 0 ||
      alpha.LoadFromMemory(alphaSheet.data(), alphaSheet.size()) != 0 ||
      (colour.m_nBits != 24 && colour.ConvertToRGB() != 0) || (alpha.m_nBits != 24 && alpha.ConvertToRGB() != 0))
    return false;
  const int32_t W = static_cast<int32_t>(colour.m_nWidth), H = static_cast<int32_t>(colour.m_nHeight);
  const int32_t aw = static_cast<int32_t>(alpha.m_nWidth), ah = static_cast<int32_t>(alpha.m_nHeight);
  if (W < kSheetCells || H < 1 || aw < 1 || ah < 1) return false;
  count = std::clamp(count, 0, kMaxBrushCount);
  if (!secondSet) ++m_nBrushSetRevision;
  const uint32_t rowBytes = colour.GetRowBytes();
  // Sharpen: the amount is the setting / 255 in whole steps, so only the
  // highest setting sharpens.
  const int32_t sharpen = App().m_nSharpen;
  if (sharpen > 0 && sharpen / 255 > 0) {
    std::vector<uint8_t> packed(static_cast<size_t>(W) * H * 3);
    for (int32_t y = 0; y < H; ++y)
      std::memcpy(packed.data() + static_cast<size_t>(y) * W * 3, colour.GetPixels() + static_cast<size_t>(y) * rowBytes,
                  static_cast<size_t>(W) * 3);
    CGaussianRecBlur().UnsharpMask(packed.data(), W, H, 1.5, sharpen / 255, 0, 3);
    for (int32_t y = 0; y < H; ++y)
      std::memcpy(colour.GetPixels() + static_cast<size_t>(y) * rowBytes, packed.data() + static_cast<size_t>(y) * W * 3,
                  static_cast<size_t>(W) * 3);
  }
  int32_t hue = App().m_nBrushHue;
  PaintRun().SetBrushHue(hue);
  if (hue != 0) {
    if (hue > 180) hue -= 360;
    if (hue < -180) hue += 360;
    for (int32_t y = 0; y < H; ++y)
      CStrokeCanvas::AdjustHueLightSat(colour.GetPixels() + static_cast<size_t>(y) * rowBytes, W, 1, 3, -hue, 0, 0);
  }
  // The whole sheet packed as 0xAARRGGBB (the sheet's slot while cutting).
  std::vector<uint32_t> sheet(static_cast<size_t>(W) * H);
  const uint32_t alphaRow = alpha.GetRowBytes();
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* c = colour.GetPixels() + static_cast<size_t>(y) * rowBytes;
    const uint8_t* a = y < ah ? alpha.GetPixels() + static_cast<size_t>(y) * alphaRow : nullptr;
    for (int32_t x = 0; x < W; ++x) {
      uint32_t r = c[x * 3], g = c[x * 3 + 1], b = c[x * 3 + 2];
      if (monochrome) r = g = b = (r + g + b) / 3;
      const uint32_t av = a && x < aw ? a[x * 3] : 0;
      sheet[static_cast<size_t>(y) * W + x] = (av << 24) | (r << 16) | (g << 8) | b;
    }
  }
  const uint32_t threshold = std::min<uint32_t>(20, W > 1 ? sheet[1] >> 24 : 20);
  const int32_t c = W / kSheetCells;
  // Brushes that follow a direction field turn about their centre of paint.
  const bool centre = !secondSet && (m_brushEngine.m_bTensorUse != 0 ||
                                     (Panes().CustomBrushFollow() && Panes().FollowFlowUnderpaint().HasAngleMap()));
  const int firstSlot = secondSet ? 302 : 2;
  auto at = [&](int32_t x, int32_t y) {
    return sheet[static_cast<size_t>(std::min(y, H - 1)) * W + std::min(x, W - 1)];
  };
  for (int i = 0; i < count; ++i) {
    const int32_t ox = c * (i % kSheetCells), oy = c * (i / kSheetCells);
    int32_t left = c, right = -1, top = c, bottom = -1;
    int64_t sum = 0, sx = 0, sy = 0;
    for (int32_t y = 0; y < c; ++y)
      for (int32_t x = 0; x < c; ++x) {
        const uint32_t a = at(ox + x, oy + y) >> 24;
        if (a > threshold) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
        sum += a, sx += static_cast<int64_t>(a) * x, sy += static_cast<int64_t>(a) * y;
      }
    if (centre && sum > 1 && right >= left) {
      const int32_t mx = static_cast<int32_t>(sx / sum), my = static_cast<int32_t>(sy / sum);
      const int32_t hx = std::max(mx - left, right - mx), hy = std::max(my - top, bottom - my);
      left = mx - hx, right = mx + hx, top = my - hy, bottom = my + hy;
    }
    left = std::max(0, left), top = std::max(0, top);
    right = std::min(c - 1, right), bottom = std::min(c - 1, bottom);
    int32_t w = right - left + 1, h = bottom - top + 1;
    const bool empty = w <= 0 || h <= 0;
    if (w <= 0) w = 1;
    if (h <= 0) h = 1;
    if (!Canvas().AllocImageSlot(firstSlot + i, w, h)) throw std::bad_alloc();
    uint32_t* px = Canvas().GetImageSlot(firstSlot + i)->pixels();
    if (empty) {
      px[0] = 0;  // an empty cell gives a clear 1 x 1 tip
      continue;
    }
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = at(ox + left + x, oy + top + y);
  }
  Canvas().NextBrushGeneration();
  return true;
}

}  // namespace wyl
