// The pre-passes that some painting types run between the canvas and the
// stroke cycles: the segmentation pre-pass (type 6, or a template with a
// segmentation split count) flattens the working input into colour
// segments; the segmentation-brush painting (type 7) paints the whole
// picture with the segmentation brush and ends the run without strokes; the
// simplify pre-pass (types 4 and 5, or a simplify split count) turns the
// working input into flat colour runs. Each works on the canvas slot and its
// result becomes the working input the strokes take their colours from.
#include <algorithm>
#include <cstring>
#include <new>

#include "document/run/run_helpers.h"
#include "document/wyl_doc.h"
#include "imaging/2pass_scale.h"
#include "imaging/gaussian_rec_blur.h"
#include "templates/make_zef_model.h"

namespace wyl {

namespace {

int32_t OrDefault(int32_t v, int32_t fallback) { return v == 0 ? fallback : v; }

}  // namespace

bool CPaintingRun::ReadPrePassValues(PrePassValues& v) {
  v = PrePassValues{};
  CMakeZefModel m;
  std::string why;
  const bool ok = !m_doc.App().m_sTemplatePath.empty() &&
                  m.LoadTemplateSettings(m_doc.App().m_sTemplatePath, m_doc.App().m_sVariationPath, &why);
  if (ok) {
    v.paintType = m.m_nTemplateType;
    v.segmentationSplits = m.m_nLegacyDetail[0];
    v.simplifySplits = m.m_nLegacyDetail[1];
    v.segmentationStepsPercent = OrDefault(m.m_nLegacyTime[0], 100);
    v.simplifyAmountPercent = OrDefault(m.m_nLegacyTime[1], 100);
    v.segmentationLength = OrDefault(m.m_nLegacySmooth[0], 100);
    v.simplifyLength = OrDefault(m.m_nLegacySmooth[1], 100);
    v.prePassBlur = m.m_nLegacyBlur[1];
    v.segmentationBlur = m.m_nLegacyBlur[0];
    v.smudgeFidelity = OrDefault(m.nSmudgeFidelity, 6);
    v.smudgeSmooth = OrDefault(m.nSmudgeSmooth, 100);
    v.smudgeDarken = m.m_nSmudgeDarken;
    v.smudgeDarkenMask = m.m_nSmudgeDarkenMask;
    v.smudgeLighten = m.m_nSmudgeLighten;
    v.smudgeLightenMask = m.m_nSmudgeLightenMask;
  }
  if (m_doc.App().m_nPaintingTypeOverride >= 1) v.paintType = m_doc.App().m_nPaintingTypeOverride - 1;
  return ok;
}

void CPaintingRun::ResampleImageSlot(int dst, int src) {
  ImageSlot* d = m_doc.Canvas().GetImageSlot(dst);
  const ImageSlot* s = m_doc.Canvas().GetImageSlot(src);
  if (!d || !s || !d->pixels() || !s->pixels() || dst == src) return;
  if (d->width == s->width && d->height == s->height) {
    std::memcpy(d->pixels(), s->pixels(), static_cast<size_t>(s->width) * s->height * 4);
    return;
  }
  C2PassScale<CBilinearFilter, CDataCOLORREF> scale;
  scale.Scale(s->pixels(), static_cast<unsigned>(s->width), static_cast<unsigned>(s->height), d->pixels(),
              static_cast<unsigned>(d->width), static_cast<unsigned>(d->height));
}

void CPaintingRun::BlurImageSlot(int slot, int32_t rx, int32_t ry) {
  ImageSlot* s = m_doc.Canvas().GetImageSlot(slot);
  if (!s || !s->pixels() || (rx <= 0 && ry <= 0)) return;
  CGaussianRecBlur blur;
  blur.StackBlurBGRA(reinterpret_cast<uint8_t*>(s->pixels()), s->width, s->height,
                     static_cast<uint32_t>(std::max(0, rx)), static_cast<uint32_t>(std::max(0, ry)));
}

void CPaintingRun::RunPrePasses() {
  m_bPaintedBySegmentationBrush = 0;
  if (!m_bPrePassValuesSet) ReadPrePassValues(m_prePass);
  const PrePassValues& v = m_prePass;
  if (m_doc.Canvas().IsImageSlotEmpty(1100) || m_doc.Canvas().IsImageSlotEmpty(1110)) return;
  const int32_t res = std::clamp(m_doc.App().m_nResolution, 0, 6);
  const int32_t W = m_doc.Canvas().WorkWidth(), H = m_doc.Canvas().WorkHeight();
  const std::string status = std::filesystem::path(m_doc.App().m_sPresetFileName).stem().string();
  const CISImageEx* texture = m_pCanvasTexture;
  const int32_t level = m_nCanvasLevel;
  const double blurScale = res * 0.5 + 1;
  // The run's outline strength and the flow ink's "At Detail Start" timing.
  const int32_t outline = m_doc.App().m_nOutline;
  const bool inkAtDetail = m_doc.StrokeFx().AdvancedSwitches().IsActive() && m_doc.StrokeFx().AdvancedSwitches().m_nTiming == 1;
  bool changed = false;
  // The detail input follows the working input after a pre-pass.
  auto refreshDetailInput = [&] {
    const ImageSlot* in = m_doc.Canvas().GetImageSlot(1100);
    if (!m_imgRunInput.HasImage() || static_cast<int32_t>(m_imgRunInput.m_nWidth) != in->width ||
        static_cast<int32_t>(m_imgRunInput.m_nHeight) != in->height)
      return;
    CISImageEx copy;
    if (!SlotToImage(*in, copy)) return;
    // The outline effect and the flow ink timed "At Detail Start" again.
    if (outline >= 1 && !m_doc.m_sOutlineVEVEV.empty()) {
      std::vector<uint8_t> rgb(static_cast<size_t>(in->width) * in->height * 3);
      for (int32_t y = 0; y < in->height; ++y)
        std::memcpy(&rgb[static_cast<size_t>(y) * in->width * 3], copy.GetPixels() + static_cast<size_t>(y) * copy.GetRowBytes(),
                    static_cast<size_t>(in->width) * 3);
      if (m_doc.RunVortrelEffectStep(rgb.data(), in->width, in->height, m_doc.m_sOutlineVEVEV, outline / 5.0, &m_doc.m_slots[kSlotOutline]))
        for (int32_t y = 0; y < in->height; ++y)
          std::memcpy(copy.GetPixels() + static_cast<size_t>(y) * copy.GetRowBytes(), &rgb[static_cast<size_t>(y) * in->width * 3],
                      static_cast<size_t>(in->width) * 3);
    }
    // Without an outline effect the built-in pencil outline draws the lines.
    if (outline >= 1 && m_doc.m_sOutlineVEVEV.empty()) m_doc.Canvas().ApplyBuiltinOutline(copy, outline);
    if (inkAtDetail) m_doc.StrokeFx().RunFlowInk(copy);
    m_imgRunInput.Copy(copy);
  };
  auto invertPortrait = [&] {
    for (uint8_t& b : m_portraitMask) b = static_cast<uint8_t>(255 - b);
  };

  if ((v.paintType == 6 || v.segmentationSplits != 0) && !IsStopRequestedByUser()) {
    ResampleImageSlot(1110, 1100);
    if (v.segmentationBlur != 0) {
      const int32_t r = static_cast<int32_t>(blurScale * v.segmentationBlur);
      BlurImageSlot(1100, r, r);
    }
    invertPortrait();
    const int32_t steps =
        static_cast<int32_t>((std::max(m_nPortraitMaskValue, 20) / 2) * (v.segmentationStepsPercent / 100.0) * (res + 1));
    RunSegmentationBrushProcess(1, steps, status, m_doc.App().m_bBorder, res, m_doc.Canvas().StrokeRng(), texture, level, 255, 0, 0, 0, 1,
                                v.segmentationSplits == 0 ? 1 : v.segmentationSplits,
                                static_cast<float>(v.segmentationLength), 1, 0, 0, nullptr);
    ResampleImageSlot(1100, 1110);
    refreshDetailInput();
    invertPortrait();
    changed = true;
  }

  if (v.paintType == 7 && !IsStopRequestedByUser()) {
    CISImageEx canvas, thumb;
    if (SlotToImage(*m_doc.Canvas().GetImageSlot(1110), canvas) && thumb.MakeThumbnail(canvas, 50, 30) == 0)
      canvas.StoreTempImage("wyltempclr.tmp");
    m_bUnderpaintRevealReady = 1;
    m_nPaintState = 7;
    m_nGuideStep = 14;
    const int32_t steps =
        static_cast<int32_t>((res + 1) * ((m_doc.App().m_nNumStrokes / 100) * (v.simplifyAmountPercent / 100.0)));
    // The outline and the flow ink go into the working input.
    ImageSlot* in = m_doc.Canvas().GetImageSlot(1100);
    if (outline > 0 && !m_doc.m_sOutlineVEVEV.empty())
      m_doc.RunVortrelEffectStepColors(in->pixels(), in->width, in->height, m_doc.m_sOutlineVEVEV, outline / 5.0,
                                 &m_doc.m_slots[kSlotOutline]);
    else if (outline > 0)
      m_doc.Canvas().ApplyBuiltinOutlinePacked(in->pixels(), in->width, in->height, outline);
    if (inkAtDetail) m_doc.StrokeFx().RunFlowInkOnBuffer(reinterpret_cast<uint8_t*>(in->pixels()), in->width, in->height);
    // The output-size input: the extra image of the process.
    CISImageEx extra;
    if (extra.ScaleBilinearFrom(RunSourceImage(), 2 * W, 2 * H) != 0)
      throw std::bad_alloc();
    RunAddonAll(extra.GetPixels(), 2 * W, 2 * H);
    if (m_doc.m_nDryRevealVortrel != 3 && m_doc.m_nDryRevealVortrel != 4) {
      ResampleImageSlot(1110, 1100);
      if (v.prePassBlur != 0) {
        const int32_t r = static_cast<int32_t>(blurScale * v.prePassBlur);
        BlurImageSlot(1100, r, r);
      }
      BlurImageSlot(1110, 2 * W / 15, 2 * H / 15);
    }
    RunSegmentationBrushProcess(2, steps, status, 0, res, m_doc.Canvas().StrokeRng(), texture, level, 255, 255, 0, 0, 0,
                                v.smudgeFidelity, static_cast<float>(v.smudgeSmooth), 0, 0, 0, &extra);
    ResampleImageSlot(1100, 1110);
    refreshDetailInput();
    // The segmentation brush painted the whole canvas: the stroke cycles
    // lay nothing and the finish takes the canvas as the painting.
    m_bPaintedBySegmentationBrush = IsStopRequestedByUser() ? 0 : 1;
    std::fill(m_doc.Canvas().CoverageMap().begin(), m_doc.Canvas().CoverageMap().end(), static_cast<uint8_t>(255));
    m_doc.Canvas().DownsampleImageSlot(0, 1110);
    m_nPaintState = 2;
    m_nGuideStep = 19;
    changed = true;
  }

  if ((v.paintType == 4 || v.paintType == 5 || v.simplifySplits != 0) && !m_bPaintedBySegmentationBrush &&
      !IsStopRequestedByUser()) {
    ResampleImageSlot(1110, 1100);
    if (v.prePassBlur != 0) {
      const int32_t r = static_cast<int32_t>(blurScale * v.prePassBlur);
      BlurImageSlot(1100, r, r);
    }
    BlurImageSlot(1110, 2 * W / 10, 2 * H / 10);
    const int32_t amount = static_cast<int32_t>(v.simplifyAmountPercent / 100.0 * 30 * (res + 1));
    const int32_t splits = v.simplifySplits == 0 ? 6 : v.simplifySplits;
    if (v.paintType == 5)
      RunSimplifyProcessB(amount, status, res, m_doc.Canvas().StrokeRng(), texture, level, splits,
                          static_cast<float>(v.simplifyLength));
    else
      RunSimplifyProcessA(amount, status, res, m_doc.Canvas().StrokeRng(), texture, level, splits,
                          static_cast<float>(v.simplifyLength));
    ResampleImageSlot(1100, 1110);
    refreshDetailInput();
    changed = true;
  }
  // The strokes measure their gain against the new working input.
  if (changed && !m_bPaintedBySegmentationBrush && m_runErrorMap.size() == static_cast<size_t>(W) * H)
    m_doc.Canvas().ComputeDifferenceMap(m_runErrorMap.data());
}

}  // namespace wyl
