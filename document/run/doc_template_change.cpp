// The parameter side of a template change while paused: the working input
// is made again from the input with the run's new Faithful/Impress,
// Smooth/Wobbly and impression values, in the order of that change (grade,
// monotone, wobble, Faithful, impression, defocus, natural borders, add-on,
// the outline into the detail input, pre-blend, swirl and sky, flow ink,
// the detail and underpaint add-ons), and goes into slot 1100. The canvas,
// the counters and the maps stay as they are.
#include <algorithm>
#include <cstring>
#include <new>

#include "document/run/run_helpers.h"
#include "document/wyl_doc.h"
#include "imaging/color_match.h"

namespace wyl {

void CPaintingRun::RebuildInputForTemplateChange(CISImageEx& detailInput) {
  PainterSettings& a = m_doc.App();
  ProcessOverlayText("Changing Parameters...");
  const int32_t W = m_doc.Canvas().WorkWidth(), H = m_doc.Canvas().WorkHeight();
  // The run's own source picture: the input read at full resolution, cropped.
  const CISImageEx& source = RunSourceImage();
  if (W <= 0 || H <= 0 || !source.HasImage()) return;
  CISImageEx image;
  if (image.ScaleBilinearFrom(source, W, H) != 0) throw std::bad_alloc();
  uint8_t* px = image.GetPixels();
  ProcessStatus("Changing", "Setting");
  int32_t dynamic, sureal;
  std::string impression;
  {
    std::lock_guard<SettingsLock> lock(a.m_changeLock);
    dynamic = a.m_nDynamic;
    sureal = a.m_nSureal;
    impression = a.m_sImpression;
  }
  m_nRunDynamic = dynamic;
  m_nRunSureal = sureal;
  m_doc.Composer().ApplyColorAdjustments(&image, nullptr);
  if (m_run.monochrome)
    for (size_t i = 0, n = static_cast<size_t>(W) * H * 3; i < n; i += 3)
      px[i] = px[i + 1] = px[i + 2] = static_cast<uint8_t>((px[i] + px[i + 1] + px[i + 2]) / 3);
  if (sureal >= 1) {
    if (m_doc.m_sRealVEVEV.empty()) m_doc.StrokeFx().ApplyWobblyEdge(px, W, H, sureal);
    else RunRunInsert(px, W, H, m_doc.m_sRealVEVEV, m_doc.m_nSureal / 255.0, kSlotReal);
  }
  if (dynamic >= 2) {
    if (m_doc.m_sFaithfullVEVEV.empty()) m_doc.Canvas().ApplyImpressTone(px, W, H, 0.166, 1.0, 0.3, 6.0, dynamic / 255.0, 0.3, 1.0);
    else RunRunInsert(px, W, H, m_doc.m_sFaithfullVEVEV, dynamic / 255.0, kSlotFaithfull);
  }
  m_sRunImpression = impression;
  if (!impression.empty() && impression != "_original_" && IsPlainName(impression)) {
    CColorMatch match;
    if (match.Load(RunProgramFolder() / "objectpacks" / "Profiles" / impression) == 1)
      match.MatchImage(px, W, H, 1.0f, 0);
  }
  ApplyDefocusMask(image);
  int32_t border = 0;
  if (a.m_bBorder == 1 && !a.m_bThickBorder) {
    border = a.m_nBorderSize / 6;
    PaintWhiteFrame(px, W, H, border);
  }
  const int32_t outline = a.m_nOutline;
  RunAddonAll(px, W, H);
  // The outline always goes into the detail input, made again from the new
  // picture; the built-in pencil outline when the template names no effect.
  if (outline >= 1) {
    if (detailInput.Copy(image) != 0) throw std::bad_alloc();
    if (m_doc.m_sOutlineVEVEV.empty()) m_doc.Canvas().ApplyBuiltinOutline(detailInput, outline);
    else RunRunInsert(detailInput.GetPixels(), W, H, m_doc.m_sOutlineVEVEV, outline / 5.0, kSlotOutline);
  }
  m_doc.StrokeFx().RunPreBlend(&image);
  m_doc.StrokeFx().BuildSwirlAndSkyMaps(&image, border);
  if (m_doc.StrokeFx().AdvancedSwitches().IsActive()) {
    if (m_doc.StrokeFx().AdvancedSwitches().m_nTiming == 0) {
      m_doc.StrokeFx().RunFlowInk(image);
    } else if (m_doc.StrokeFx().AdvancedSwitches().m_nTiming == 1) {
      if (outline < 1 && detailInput.Copy(image) != 0) throw std::bad_alloc();
      m_doc.StrokeFx().RunFlowInk(detailInput);
    }
  }
  const bool detail = detailInput.HasImage() && static_cast<int32_t>(detailInput.m_nWidth) == W &&
                      static_cast<int32_t>(detailInput.m_nHeight) == H && detailInput.m_nBits == 24;
  if (detail && !m_doc.m_sAddonDetail.empty() && !m_doc.m_bMakeDetailMask)
    RunRunInsert(detailInput.GetPixels(), W, H, m_doc.m_sAddonDetail, m_doc.m_nAdditionalDetail / 255.0, kSlotAddonDetail);
  if (detail && !m_doc.m_sAddonUnderpaint.empty() && !m_doc.m_bMakeUnderpaintMask)
    RunRunInsert(px, W, H, m_doc.m_sAddonUnderpaint, m_doc.m_nAdditionalUnderpaint / 255.0, kSlotAddonUnderpaint);
  if (m_imgRunInput.TakeOver(image) != 0) throw std::bad_alloc();
  RefillWorkingInput(m_imgRunInput);
  // A flashback restore to the underpaint reloads this input from now on.
  if (m_doc.Flashback().IsFlashbackOn() && !m_doc.m_bBatchMode) {
    const std::filesystem::path folder = m_doc.Flashback().FlashbackFileName(0).parent_path();
    auto keep = [this](const std::filesystem::path& f) {
      m_doc.Flashback().AddRunTempFile(f);
    };
    if (m_doc.Flashback().SaveSlotJpeg(1100, folder / "wyl_temp_in.flb", 95)) keep(folder / "wyl_temp_in.flb");
    if (detail) {
      CISImageEx copy;
      if (copy.Copy(detailInput) == 0) copy.m_nJPGQuality = 95;
      if (copy.HasImage() && copy.SaveFile(folder / "wyl_temp_in2.flb", 0) == 0)
        keep(folder / "wyl_temp_in2.flb");
    }
  }
}

}  // namespace wyl
