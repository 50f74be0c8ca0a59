// The tools of mouse-assisted painting that do not lay a searched stroke:
// the repaint brush (tool 2) paints the template's canvas colour (white when
// the template uses none) through the selected brush at the panel's
// strength, the soft-reveal and underpaint-reveal brushes
// (tools 4 and 5) paint the dry-reveal or the underpaint picture back
// through the selected brush at the run's largest starting size.
#include <algorithm>

#include "document/wyl_doc.h"

namespace wyl {

uint32_t CPaintingRun::RepaintColour() const { return m_run.bBGColor ? m_run.cBGColor : 0xFFFFFFFFu; }

void CPaintingRun::ReleaseRevealImages() {
  m_imgRevealFull.Free();
  m_imgRevealWork.Free();
  m_nRevealHeld = 0;
}

bool CPaintingRun::LayPointToolStroke(const StrokeCandidate& c, const RunStrokeSettings& turn, int tool) {
  const int32_t W = m_doc.Canvas().WorkWidth(), H = m_doc.Canvas().WorkHeight();
  const int L = m_nRunPackCount > 0 ? 300 : 0;
  int fullSlot = c.slot + (turn.step == 2 ? 1 : 0) + L;
  if (m_doc.Canvas().IsImageSlotEmpty(fullSlot)) fullSlot = c.slot;
  if (m_doc.Canvas().IsImageSlotEmpty(c.slot) || m_doc.Canvas().IsImageSlotEmpty(fullSlot) || W <= 0 || H <= 0) return false;
  const ImageSlot& tip = m_doc.Canvas().ImageSlots()[c.slot];
  const ImageSlot& full = m_doc.Canvas().ImageSlots()[fullSlot];
  const int32_t hw = tip.width / 2, hh = tip.height / 2;
  const int32_t fhw = full.width / 2, fhh = full.height / 2;
  const int32_t strength = std::clamp<int32_t>(m_nRevealStrength.load(), 0, 255);
  int32_t* D = m_runErrorMap.data();
  if (tool == 2) {
    // The working canvas takes the grey of the colour's low byte, as the
    // colour renderers pair their two scales.
    const uint32_t colour = RepaintColour();
    m_doc.Canvas().StampColourThroughBrushPaintLayer({fullSlot, 2 * c.x, 2 * c.y, fhw, fhh, 2 * c.scale, c.angle, true},
                                                     m_nPaintType, colour, strength);
    m_doc.Canvas().StampGreyThroughBrush({c.slot, c.x, c.y, hw, hh, c.scale, c.angle}, D, m_nPaintType,
                          static_cast<uint8_t>(colour & 0xFF), strength);
    return true;
  }
  // The reveal picture: loaded on first use and kept; one tool's pictures
  // at a time. A picture that cannot be had switches its tool off.
  int32_t& ready = tool == 5 ? m_bUnderpaintRevealReady : m_bSoftRevealReady;
  if (!ready) return false;
  if (m_nRevealHeld != tool) {
    ReleaseRevealImages();
    const char* name = tool == 5 ? "wyltemp_up.tmp" : "wyltemp_dr.tmp";
    if (m_imgRevealFull.LoadTempImage(name) == 0 || m_imgRevealFull.m_nBits != 24 ||
        m_imgRevealWork.ScaleBilinearFrom(m_imgRevealFull, W, H) != 0) {
      ReleaseRevealImages();
      ready = 0;
      return false;
    }
    if (static_cast<int32_t>(m_imgRevealFull.m_nWidth) != 2 * W ||
        static_cast<int32_t>(m_imgRevealFull.m_nHeight) != 2 * H) {
      CISImageEx sized;
      if (sized.ScaleBilinearFrom(m_imgRevealFull, 2 * W, 2 * H) != 0) {
        ReleaseRevealImages();
        ready = 0;
        return false;
      }
      m_imgRevealFull.Copy(sized);
    }
    m_nRevealHeld = tool;
  }
  const float size = m_fRunSizeMin0 + m_fRunSizeSpan0;
  m_doc.Canvas().StampImageThroughBrushPaintLayer({fullSlot, 2 * c.x, 2 * c.y, fhw, fhh, 2 * size, c.angle, true},
                                                  m_imgRevealFull, strength);
  m_doc.Canvas().StampImageThroughBrush({c.slot, c.x, c.y, hw, hh, size, c.angle}, D, m_imgRevealWork, strength);
  return true;
}

}  // namespace wyl
