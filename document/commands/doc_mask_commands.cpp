// The mask commands: the defocus and detail-brush masks painted over the
// input in the mask editor, Remove Unwanted Parts (the editor's picture
// becomes the input) and Repaint Mask (parts of the painting erased to the
// canvas level so that the next run paints them again).
#include <algorithm>

#include "document/wyl_doc.h"
#include "platform/core/profile.h"

namespace wyl {

namespace {

// The editor's answer kept as one of the run's masks.
void KeepMask(MaskEditRequest& r, bool accepted, std::vector<uint8_t>& mask, int32_t& w, int32_t& h) {
  if (accepted) {
    if (w == 0 || h == 0) {
      w = r.maskWidth;
      h = r.maskHeight;
    }
    // A mask that does not fill its size is no mask.
    if (w > 0 && h > 0 && r.mask.size() == static_cast<size_t>(w) * h) mask = std::move(r.mask);
    else if (!r.mask.empty()) mask.clear(), w = h = 0;
  } else if (r.cleared) {
    mask.clear();
    w = h = 0;
  }
}

}  // namespace

void CDocCommands::OnDefocusMask() {
  CWYLDoc& d = m_doc;
  if (!d.IsIdle() || !d.m_imgInput.HasImage()) return;
  CPaintingRun& run = d.PaintRun();
  MaskEditRequest r;
  r.mode = 0;
  r.helpPage = "defocusmask.htm";
  r.picture = &d.m_imgInput;
  r.mask = run.DefocusMask();
  r.maskWidth = run.DefocusMaskW();
  r.maskHeight = run.DefocusMaskH();
  r.value = 2 * run.DefocusAmount();
  const bool accepted = d.Host().MaskEditorDialog(r);
  if (accepted) run.SetDefocusAmount(r.value * 0.5);
  int32_t w = run.DefocusMaskW(), h = run.DefocusMaskH();
  KeepMask(r, accepted, run.DefocusMask(), w, h);
  run.SetDefocusMaskSize(w, h);
  d.Host().BroadcastToPanes(7, 0, 0);
}

void CDocCommands::OnDetailBrushMask() {
  CWYLDoc& d = m_doc;
  if (!d.IsIdle() || !d.m_imgInput.HasImage()) return;
  CPaintingRun& run = d.PaintRun();
  MaskEditRequest r;
  r.mode = 1;
  r.helpPage = "detailmask.htm";
  r.picture = &d.m_imgInput;
  r.mask = run.DetailMask();
  r.maskWidth = run.DetailMaskW();
  r.maskHeight = run.DetailMaskH();
  r.value = run.DetailMaskValue();
  const bool accepted = d.Host().MaskEditorDialog(r);
  if (accepted) run.SetDetailMaskValue(static_cast<int32_t>(r.value));
  else if (r.cleared) run.SetDetailMaskValue(0);
  int32_t w = run.DetailMaskW(), h = run.DetailMaskH();
  KeepMask(r, accepted, run.DetailMask(), w, h);
  run.SetDetailMaskSize(w, h);
  d.Host().BroadcastToPanes(7, 0, 0);
}

bool CDocCommands::EditPortraitMask() {
  CWYLDoc& d = m_doc;
  CPaintingRun& run = d.PaintRun();
  const int32_t w = static_cast<int32_t>(d.m_imgInput.m_nWidth), h = static_cast<int32_t>(d.m_imgInput.m_nHeight);
  MaskEditRequest r;
  r.mode = 3;
  r.helpPage = "portraitmask.htm";
  r.picture = &d.m_imgInput;
  r.value = run.PortraitMaskValue();
  r.value2 = d.App().m_bProtectPortrait;
  r.mask = run.PortraitMask();
  if (!r.mask.empty()) r.maskWidth = w, r.maskHeight = h;
  const bool accepted = d.Host().MaskEditorDialog(r);
  if (accepted) {
    run.SetPortraitMaskValue(static_cast<int32_t>(r.value));
    d.App().m_bProtectPortrait = r.value2;
    // The run reads the portrait mask at the working size of the input: a
    // mask of another size (or one that does not fill its size) is no mask.
    if (r.maskWidth == w && r.maskHeight == h && r.mask.size() == static_cast<size_t>(w) * h)
      run.PortraitMask() = std::move(r.mask);
    else if (!r.mask.empty())
      run.PortraitMask().clear();
    return true;
  }
  if (r.cleared) run.PortraitMask().clear();
  return false;
}

void CDocCommands::OnPortraitSmudgeMask() {
  CWYLDoc& d = m_doc;
  if (!d.IsIdle() || !d.m_imgInput.HasImage()) return;
  EditPortraitMask();
  d.Host().BroadcastToPanes(7, 0, 0);
}

DocStatus CDocCommands::PortraitStepBeforeStart() {
  CWYLDoc& d = m_doc;
  if (d.App().m_nTemplatePortraitMode != 1 || !d.App().m_bDryReveal || !d.PaintRun().PortraitMask().empty() ||
      !d.m_imgInput.HasImage())
    return DocStatus::Ok();
  Profile& p = d.DocProfile();
  if (p.GetProfileInt("Tonemap", "Guide3", 1) != 0) {
    bool doNotShow = false;
    d.Host().GuideDialog("guide_portrait.htm", "Do not Show until next image", doNotShow);
    if (doNotShow) p.WriteProfileInt("Tonemap", "Guide3", 0);
  }
  if (!EditPortraitMask()) {
    d.App().m_bIdle = 1;
    return DocStatus::Refused("Aborting\nThe process had been canceled by user.");
  }
  d.Host().BroadcastToPanes(7, 0, 0);
  return DocStatus::Ok();
}

void CDocCommands::OnRemoveUnwantedParts() {
  CWYLDoc& d = m_doc;
  if (!d.IsIdle() || !d.m_imgInput.HasImage()) return;
  CISImageEx result;
  MaskEditRequest r;
  r.mode = 4;
  r.helpPage = "removeunw.htm";
  r.picture = &d.m_imgInput;
  r.value = d.PaintRun().DetailMaskValue();
  r.result = &result;
  if (d.Host().MaskEditorDialog(r) && result.HasImage()) {
    if (result.m_nBits != 24) result.ConvertToRGB();
    if (result.m_nBits == 24 && d.m_imgInput.Copy(result) == 0) {
      // The picture the run paints is the edited one (the file no longer matches).
      d.m_imgInputFile.Copy(result);
      d.MakeWorkingInputCopies();
      d.PaintRun().FreeRunSource();
      d.m_sInputPath.clear();
      d.UpdateDisplayBitmap();
      d.Host().RedrawViews(true);
    }
  }
  d.Host().BroadcastToPanes(7, 0, 0);
}

void CDocCommands::OnRepaintMask() {
  CWYLDoc& d = m_doc;
  if (!d.IsIdle()) return;
  CISImageEx& base = d.Composer().FinalCanvasRGB();
  if (!base.HasImage()) base.ReloadSwappedPixels();
  if (!base.HasImage() || base.m_nBits != 24) return;
  CISImageEx copy;
  if (copy.Copy(base) != 0) return;
  if (d.m_bOutlineApplied && d.Panes().OutlineMask().IsValid()) d.RenderOutline(&copy, &d.Panes().OutlineMask());
  const int32_t level = std::clamp(d.PaintRun().CanvasLevel(), 0, 255);
  MaskEditRequest r;
  r.mode = 2;
  r.helpPage = "eraselmask.htm";
  r.picture = &copy;
  r.colour = static_cast<uint32_t>(level) * 0x010101u;
  if (d.Host().MaskEditorDialog(r)) {
    d.Host().WaitCursor();
    const int32_t w = static_cast<int32_t>(base.m_nWidth), h = static_cast<int32_t>(base.m_nHeight);
    if (!r.mask.empty() && r.maskWidth > 0 && r.maskHeight > 0 &&
        r.mask.size() == static_cast<size_t>(r.maskWidth) * r.maskHeight) {
      d.m_bOutlineApplied = 0;
      const std::vector<uint8_t> m = CPaintingRun::ResampleMask8(r.mask.data(), r.maskWidth, r.maskHeight, w, h);
      const uint32_t stride = base.GetRowBytes(), cstride = copy.GetRowBytes();
      for (int32_t y = 0; y < h && m.size() == static_cast<size_t>(w) * h; ++y) {
        uint8_t* row = base.GetPixels() + static_cast<size_t>(y) * stride;
        const uint8_t* src = copy.GetPixels() + static_cast<size_t>(y) * cstride;
        for (int32_t x = 0; x < w; ++x) {
          const int k = m[static_cast<size_t>(y) * w + x];
          for (int c = 0; c < 3; ++c) row[3 * x + c] = static_cast<uint8_t>((src[3 * x + c] * k + level * (255 - k)) / 255);
        }
      }
    }
    d.m_output.Copy(base);
    d.Composer().ApplyDefaultCanvas(&d.m_output);
    d.UpdateOutputDisplayBitmap();
    d.App().m_bClearCanvas = 0;  // the next Start paints over the kept painting
  } else if (r.cleared) {
    d.App().m_bClearCanvas = 1;
  }
  d.Host().BroadcastToPanes(7, 0, 0);
  d.Host().SyncClearCanvasOption(d.App().m_bClearCanvas != 0);
  d.Host().RedrawViews(true);
  base.ForgetSwapFile();
}

void CDocCommands::RepaintMaskFromPane() {
  CISImageEx& base = m_doc.Composer().FinalCanvasRGB();
  if (!base.HasImage()) base.ReloadSwappedPixels();
  if (base.HasImage()) OnRepaintMask();
  else m_doc.Host().MessageBox("Need Output Image\nThis works on output image. There is none created yet...");
}

}  // namespace wyl
