// The flow-ink step of the painting run: the sky vortex strokes inside the
// detected sky, then the flow-ink engine with the ink kept out of the sky.
#include "painting/flow_ink_engine.h"
#include "painting/flow_ink_params.h"
#include "document/wyl_doc.h"

namespace wyl {

namespace {

// Runs the step on either picture form; ink(params) lays the flow ink.
template <class Ink>
void FlowInkStep(CWYLDoc& doc, Ink ink) {
  const CAdvancedSwitches& sw = doc.m_advancedSwitches;
  if (doc.m_strokeHost.statusLine1) doc.m_strokeHost.statusLine1("Flow");
  if (doc.m_strokeHost.statusLine2) doc.m_strokeHost.statusLine2("Ink");
  if (doc.m_showStepBanner) doc.m_showStepBanner("Flow Ink", "pellix", "flowink.jpg");
  const bool skyReady = sw.SkyActive() && doc.m_bSwirlMapsValid && !doc.m_skyMask.empty();
  // The sky vortex strokes join here once their renderer is in; until then
  // the sky only keeps the ink out.
  if (sw.EdgesActive() || sw.LinesActive()) {
    FlowInkParams p;
    sw.GetFlowInkParams(p);
    if (skyReady) {
      p.skyMask = doc.m_skyMask.data();
      p.skyMaskWidth = doc.m_nSwirlMapW;
      p.skyMaskHeight = doc.m_nSwirlMapH;
    }
    ink(p);
  }
  if (doc.m_hideStepBanner) doc.m_hideStepBanner();
}

}  // namespace

void CWYLDoc::RunFlowInk(CISImageEx& image) {
  if (!m_advancedSwitches.IsActive() || !image.HasImage() || image.m_nBits != 24) return;
  const int w = static_cast<int>(image.m_nWidth), h = static_cast<int>(image.m_nHeight);
  FlowInkStep(*this, [&](const FlowInkParams& p) { ApplyFlowInkRGB(image.GetPixels(), w, h, p); });
}

void CWYLDoc::RunFlowInkOnBuffer(uint8_t* bgra, int32_t width, int32_t height) {
  if (!m_advancedSwitches.IsActive() || !bgra || width < 8 || height < 8) return;
  FlowInkStep(*this, [&](const FlowInkParams& p) {
    FlowInkEngine(reinterpret_cast<uint32_t*>(bgra), width, height, p);
  });
}

}  // namespace wyl
