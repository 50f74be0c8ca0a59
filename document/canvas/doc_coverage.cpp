// The coverage top-up pass: a coarse grid scan for nearly bare patches, each
// closed by the best of eight random candidate strokes, repeated until a scan
// lays nothing, five scans are done or the stroke budget is spent.
#include <algorithm>
#include <cmath>

#include "document/wyl_doc.h"
#include "painting/cube_cross.h"
#include "painting/divided_colour.h"
#include "platform/core/crt_rand.h"

namespace wyl {

void CStrokeCanvas::RunCoveragePass(const CoveragePassArgs& a) {
  const int32_t W = m_nWorkWidth, H = m_nWorkHeight;
  if (m_coverageMap.size() != static_cast<size_t>(std::max(0, W)) * std::max(0, H) || m_coverageMap.empty() ||
      !a.errorMap || W < 4 || H < 4 || a.firstSlot >= a.endSlot)
    return;
  const int32_t cstep = std::max(a.slotStep, 1);
  const int32_t count = (cstep + a.endSlot - a.firstSlot - 1) / cstep;
  if (count < 1 || IsImageSlotEmpty(a.firstSlot)) return;
  if (m_imageSlots[a.firstSlot].width < 2 || m_imageSlots[a.firstSlot].height < 2) return;
  if (IsImageSlotEmpty(0) || IsImageSlotEmpty(1100) || m_imageSlots[0].width != W || m_imageSlots[0].height != H)
    return;

  m_doc.Host().StatusLine1("Coverage");
  m_bCoverageTracking = 1;
  const int32_t C = std::clamp(std::max(W, H) / 220, 4, 10);
  const int32_t r = C / 2;
  const int64_t budget = static_cast<int64_t>(H / C) * (W / C) * 4 + 500;
  int64_t T = 0;
  int passes = 0;
  const float twoPi = 2.0f * 3.14159265f;
  bool budgetSpent = false;
  const auto stop = [&] { return m_doc.HostStopRequested(); };
  while (!budgetSpent) {
    int k = 0;
    if (r >= H) break;
    for (int32_t y = r; y < H && !budgetSpent; y += C) {
      if (stop()) break;
      for (int32_t x = r; x < W && !budgetSpent; x += C) {
        if (m_b360Mode && !IsInCubeCross(x, y, W, H)) continue;
        if (a.borderOn) {
          const int32_t u = a.borderWidth;
          if (x < u || x >= W - u || y < u || y >= H - u) continue;
        }
        bool bare = false;
        for (int32_t yy = std::max(0, y - r); yy <= std::min(H - 1, y + r) && !bare; ++yy)
          for (int32_t xx = std::max(0, x - r); xx <= std::min(W - 1, x + r); ++xx)
            if (m_coverageMap[static_cast<size_t>(yy) * W + xx] < 48) {
              bare = true;
              break;
            }
        if (!bare) continue;
        int best = -1;
        int64_t S = 0;
        float kbest = 0, tbest = 0;
        for (int t = 0; t < 8; ++t) {
          int slot = a.firstSlot + cstep * static_cast<int>(crt_rand() / 32767.0 * count);
          if (slot >= a.endSlot) slot = a.endSlot - cstep;
          slot = std::max(slot, a.firstSlot);
          if (slot < 2 || IsImageSlotEmpty(slot)) continue;
          if (slot - 2 < 100 && m_doc.m_bBrushBanned[slot - 2]) continue;
          float kk = a.minScale + a.scaleRange;
          if (a.smartSize)
            kk = SampleValueMap(static_cast<float>(x), static_cast<float>(y), a.minScale, a.scaleRange,
                                a.minScale + a.scaleRange);
          if (a.fixedSize) kk = a.minScale + a.scaleRange;
          float theta = static_cast<float>(crt_rand() / 32767.0f * twoPi);
          if (a.useField) {
            const double beta = GetBrushTipAngle(slot - 2);
            if (a.userFlow)
              theta = static_cast<float>(m_featureField.GetRawAngleAt(x, y, W, H, beta));
            else if (m_doc.m_brushEngine.m_bCoherentDabAngles && m_sweepField.HasSmoothedMaps())
              theta = static_cast<float>(m_sweepField.SampleAt(x, y, W, H, theta, beta, GetSweepAmpThreshold(),
                                                               &m_featureField));
            else
              theta = static_cast<float>(m_featureField.GetAngleAt(x, y, W, H, theta, beta));
          }
          const ImageSlot& tip = m_imageSlots[slot];
          const int64_t sc = ScoreStrokeFine(slot, x, y, tip.width / 2, tip.height / 2, kk, theta, std::max<int64_t>(S, 0),
                                             a.errorMap, 1100);
          if (best < 0 || sc > S) {
            best = slot;
            S = sc;
            kbest = kk;
            tbest = theta;
          }
        }
        if (best < 0) continue;
        const int q = a.slotStep == 2 ? best + 1 : best;
        const int R = a.bankOffset + q;
        if (IsImageSlotEmpty(R)) continue;
        const ImageSlot& bs = m_imageSlots[best];
        const uint32_t colour = SampleFootprintMeanColour({q, x, y, bs.width / 2, bs.height / 2, kbest, tbest},
                                                          m_imageSlots[1100].pixels());
        StampParams p;
        p.strokeType = a.strokeType;
        p.colour = colour;
        if (m_nTopUpDivide > 0) p.colour = DivideColour(colour, m_nTopUpDivide, [] { return crt_rand() / 32768.0; });
        // A watercolour's bare place may be a light its washes kept off, the
        // teeth between the lips or a helmet's white rim, whose footprint
        // takes the colour of the darker place around it: a dab that would
        // wash that colour over the light, or over the edge beside it, takes
        // its footprint further from the picture and is not laid.
        if (a.keepPaperLights &&
            ScoreStrokeLaidColour(best, x, y, bs.width / 2, bs.height / 2, kbest, tbest, a.errorMap, 1100, a.mixAmount,
                                  p.colour) <= 0)
          continue;
        p.mixAmount = a.mixAmount;
        p.mixMode = a.mixMode;
        p.fade = a.fade;
        p.opacity = 255;
        p.valueTolerance = 1.0;
        p.valueKind = 0;
        p.jitterHsl = a.colorJitterHue;
        if (a.colorJitter > 0) {
          const int32_t J = ScaleJitterByStructure(a.colorJitter, x, y);
          p.jitterBlue = static_cast<int32_t>(crt_rand() / 32767.0 * J - J / 2);
          p.jitterRed = static_cast<int32_t>(crt_rand() / 32767.0 * J - J / 2);
          p.jitterGreen = static_cast<int32_t>(crt_rand() / 32767.0 * J - J / 2);
        }
        if (!IsImageSlotEmpty(a.bankOffset + best)) {
          const ImageSlot& ps = m_imageSlots[a.bankOffset + best];
          if (m_b360Mode)
            StampBrushTintedCube({R, 2 * x, 2 * y, ps.width / 2, ps.height / 2, 2 * kbest, tbest, true}, p);
          else
            StampBrushTinted({R, 2 * x, 2 * y, ps.width / 2, ps.height / 2, 2 * kbest, tbest, true}, p);
        }
        StampBrush({best, x, y, bs.width / 2, bs.height / 2, kbest, tbest}, a.errorMap, p);
        ++T;
        ++k;
        if (T % 64 == 0) {
          DownsampleImageSlot(1000, 1110);
          m_doc.Host().ShowImageSlot(1000, true);
        }
        if (T > budget) budgetSpent = true;
      }
    }
    ++passes;
    if (k == 0 || passes == 5) break;
  }
  m_bCoverageTracking = 0;
  DownsampleImageSlot(1000, 1110);
  m_doc.Host().ShowImageSlot(1000, true);
}

}  // namespace wyl
