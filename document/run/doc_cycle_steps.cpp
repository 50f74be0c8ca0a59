// Steps the stroke cycles take besides laying strokes: the full-size masks
// the paint-layer renderers receive (the detail mask scaled up, or a mask
// made by an effect), the opacity taper by the detail field, the softened
// working input of the underpaint, the dry reveal at the detail entry, the
// brush-size box and the brush-size graph.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "document/wyl_doc.h"

namespace wyl {

std::vector<uint8_t> CPaintingRun::ResampleMaskToFull(const uint8_t* mask, int32_t width, int32_t height) const {
  const int32_t W2 = 2 * m_doc.Canvas().WorkWidth(), H2 = 2 * m_doc.Canvas().WorkHeight();
  if (!mask || width <= 0 || height <= 0 || W2 <= 0 || H2 <= 0) return {};
  return ResampleMask8(mask, width, height, W2, H2);
}

std::vector<uint8_t> CPaintingRun::MakeEffectMask(const std::string& effect, int32_t strength, bool invert, int slot) {
  std::vector<uint8_t> mask;
  const ImageSlot* in = m_doc.Canvas().GetImageSlot(1100);
  const int32_t W = m_doc.Canvas().WorkWidth(), H = m_doc.Canvas().WorkHeight();
  if (effect.empty() || !in || !in->pixels() || in->width != W || in->height != H) return mask;
  CISImageEx work, full;
  if (work.Create(W, H, 24) != 0) throw std::bad_alloc();
  for (int32_t y = 0; y < H; ++y) {
    uint8_t* o = work.GetPixels() + static_cast<size_t>(y) * work.GetRowBytes();
    const uint32_t* p = in->pixels() + static_cast<size_t>(y) * W;
    for (int32_t x = 0; x < W; ++x) {
      o[3 * x] = static_cast<uint8_t>(p[x] >> 16);
      o[3 * x + 1] = static_cast<uint8_t>(p[x] >> 8);
      o[3 * x + 2] = static_cast<uint8_t>(p[x]);
    }
  }
  if (full.ScaleBilinearFrom(work, 2 * W, 2 * H) != 0) throw std::bad_alloc();
  const size_t row = static_cast<size_t>(2 * W) * 3;
  std::vector<uint8_t> rgb(row * 2 * H);
  for (int32_t y = 0; y < 2 * H; ++y)
    std::memcpy(rgb.data() + y * row, full.GetPixels() + static_cast<size_t>(y) * full.GetRowBytes(), row);
  if (!RunRunInsert(rgb.data(), 2 * W, 2 * H, effect, std::clamp(strength, 0, 255) / 255.0, slot)) return mask;
  mask.resize(static_cast<size_t>(4) * W * H);
  for (size_t i = 0; i < mask.size(); ++i) {
    const int mean = (rgb[3 * i] + rgb[3 * i + 1] + rgb[3 * i + 2]) / 3;
    mask[i] = static_cast<uint8_t>(invert ? mean : 255 - mean);
  }
  return mask;
}

int32_t CPaintingRun::TaperByValueMask(int32_t x, int32_t y, int32_t opacity) const {
  if (!m_bDetailCycle || m_doc.StrokeFx().DetailFieldMap().empty()) return opacity;
  const int32_t v = m_doc.Canvas().GetDetailFieldAt(x, y), e = m_doc.m_nDetailFieldThresh;
  if (v >= e + 31) return opacity;
  if (v <= e - 31) return 0;
  const double s = (v - (e - 31)) / 62.0;
  return std::clamp(static_cast<int32_t>(opacity * (3 - 2 * s) * s * s + 0.5), 0, 255);
}

bool CPaintingRun::SoftenWorkingInput() {
  const int32_t W = m_doc.Canvas().WorkWidth(), H = m_doc.Canvas().WorkHeight();
  const ImageSlot* in = m_doc.Canvas().GetImageSlot(1100);
  if (W < 9 || H < 9 || !in || !in->pixels() || in->width != W || in->height != H) return false;
  if (!m_doc.Canvas().AllocImageSlot(2556, W, H)) throw std::bad_alloc();
  std::memcpy(m_doc.Canvas().GetImageSlot(2556)->pixels(), in->pixels(), static_cast<size_t>(W) * H * 4);
  const int32_t r = std::max(4, std::max(W, H) / 90);
  BlurImageSlot(1100, r, r);
  m_bSoftenedInput = 1;
  m_bLowFreqActive = 1;
  if (m_runErrorMap.size() == static_cast<size_t>(W) * H) m_doc.Canvas().ComputeDifferenceMap(m_runErrorMap.data());
  return true;
}

void CPaintingRun::RestoreSharpInput() {
  if (!m_bSoftenedInput) return;
  m_bSoftenedInput = 0;
  m_bLowFreqActive = 0;
  const ImageSlot* sharp = m_doc.Canvas().GetImageSlot(2556);
  ImageSlot* in = m_doc.Canvas().GetImageSlot(1100);
  if (sharp && in && sharp->pixels() && in->pixels() && sharp->width == in->width && sharp->height == in->height)
    std::memcpy(in->pixels(), sharp->pixels(), static_cast<size_t>(in->width) * in->height * 4);
  m_doc.Canvas().FreeImageSlot(2556);
  if (m_runErrorMap.size() == static_cast<size_t>(m_doc.Canvas().WorkWidth()) * m_doc.Canvas().WorkHeight())
    m_doc.Canvas().ComputeDifferenceMap(m_runErrorMap.data());
}

bool CPaintingRun::RunDryRevealStep() {
  PainterSettings& a = m_doc.App();
  const bool portrait = m_portraitMask.size() == static_cast<size_t>(m_doc.Canvas().WorkWidth()) * m_doc.Canvas().WorkHeight();
  if (!DryRevealDue() || !a.m_bDryReveal || IsStopRequestedByUser()) return false;
  m_nProgress = 0;
  const int32_t res = std::clamp(a.m_nResolution, 0, 6);
  const int32_t percent = m_run.nSmudgeTime == 0 ? 100 : m_run.nSmudgeTime;
  const int32_t budget = static_cast<int32_t>((m_nDryRevealLength / 2) * (percent / 100.0) * (res + 1));
  if (budget <= 0) return false;
  // The coverage so far is the underpaint's; the live layer collects the
  // detail strokes from here on.
  KeepUnderpaintCoverage();
  m_nPaintState = 7;
  // The reveal paints at the working size: the 100 % view goes off.
  if (m_doc.m_b100PercentView.exchange(0)) RefreshLoopDisplay(true);
  // Away from the portrait: the template's opacity (220 and a softer hard
  // light when it stores none), none at all when a portrait is protected
  // and the template does not reveal outside it.
  int32_t opacityNormal = m_run.nSmudgeTransp, hardNormal = m_run.nSmudgeOverlay;
  if (opacityNormal == 0) {
    opacityNormal = 220;
    if (hardNormal == 0) hardNormal = 10;
  }
  if (portrait && !m_run.bSmudgeOutside) opacityNormal = 0;
  const int32_t opacityPortrait = m_run.nSmudgeTranspMask == 0 ? 220 : m_run.nSmudgeTranspMask;
  const int32_t hardPortrait = m_run.nSmudgeOverlayMask;
  const int32_t W = m_doc.Canvas().WorkWidth(), H = m_doc.Canvas().WorkHeight();
  CISImageEx extra;
  const CISImageEx& source = RunSourceImage();
  const CISImageEx* extraImage = nullptr;
  if (source.HasImage() && extra.ScaleBilinearFrom(source, 2 * W, 2 * H) == 0) extraImage = &extra;
  const std::string status = std::filesystem::path(a.m_sPresetFileName).stem().string();
  RunSegmentationBrushProcess(0, budget, status, a.m_bBorder, res, m_doc.Canvas().StrokeRng(), &m_imgCanvasTextureHalf,
                              m_nCanvasLevel, opacityNormal, opacityPortrait, hardNormal, hardPortrait, 1,
                              m_run.nSmudgeFidelity == 0 ? 6 : m_run.nSmudgeFidelity,
                              static_cast<float>(m_run.nSmudgeSmooth == 0 ? 100 : m_run.nSmudgeSmooth), 0,
                              m_run.nFocusRing, m_run.nSmudgeBorderType, extraImage);
  m_nDryRevealStroke = m_nTotalStrokes;
  m_nProgress = 0;
  // The working canvas follows the revealed painting, and the strokes
  // measure their gain against it.
  ResampleImageSlot(0, 1110);
  ResampleOverlayForDisplay();
  if (m_runErrorMap.size() == static_cast<size_t>(W) * H) m_doc.Canvas().ComputeDifferenceMap(m_runErrorMap.data());
  if (!m_doc.m_bPauseDryReveal || m_bStopPointFired) {
    m_nPaintState = 12;
    m_nGuideStep = 16;
  } else {
    m_nPaintState = 1;
    m_nGuideStep = 16;
    m_bStopPointFired = 0;
    PauseAtStopPoint();
  }
  return true;
}

void CPaintingRun::ShowBrushSize(int32_t level, const std::string& label) {
  m_nBrushSizeLevel = level;
  m_sBrushSizeLabel = label;
  m_doc.Host().ShowBrushSize(level, label);
}

bool CPaintingRun::ApplySizeGraph(int64_t T, int32_t mode, int64_t underpaintEnd, int32_t maxAtStart, int32_t minAtStart) {
  PainterSettings& a = m_doc.App();
  if (!a.m_bSizeGraph || maxAtStart <= 0) return false;
  double p = static_cast<double>(T);
  if (a.m_bSizeGraphTied && mode != 0) {
    const int64_t E = underpaintEnd;
    const int32_t res = std::clamp(a.m_nResolution, 0, 6);
    if (T < E && E > 0) {
      p = static_cast<double>(T) / E * 5000;
    } else {
      double fraction = (T - E) / static_cast<double>(std::max<int64_t>(1, static_cast<int64_t>(2 * (res * 0.5 + 1) * 2500)));
      if ((m_doc.m_nPauseStop == 1 || m_doc.m_nPauseStop == 2) && m_nPauseDistance > 0)
        fraction = static_cast<double>(T - m_nDetailStartStroke) / m_nPauseDistance;
      p = 5000 + 5000 * fraction;
    }
  }
  const int index = static_cast<int>(std::clamp(p / 10000 * 255, 0.0, 255.0));
  const int32_t before = a.m_nMaxZoom;
  a.m_nMaxZoom = static_cast<int32_t>((a.m_pSizeGraph[index] * 0.50279329 + 10.1) / 100 * maxAtStart);
  if (a.m_bSizeGraphTied)
    a.m_nMinZoom = static_cast<int32_t>(a.m_nMaxZoom * (static_cast<double>(minAtStart) / maxAtStart));
  return a.m_nMaxZoom != before;
}

}  // namespace wyl
