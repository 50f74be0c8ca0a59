// The flow-ink step of the painting run: the sky vortex strokes inside the
// detected sky, then the flow-ink engine with the ink kept out of the sky.
#include "painting/flow_ink_engine.h"
#include "painting/flow_ink_params.h"
#include "painting/sky_vortex_strokes.h"
#include "document/wyl_doc.h"

namespace wyl {

namespace {

// Runs the step on either picture form: vortex(params, seed) paints the sky
// strokes, ink(params) lays the flow ink.
template <class Vortex, class Ink>
void FlowInkStep(CWYLDoc& doc, Vortex vortex, Ink ink) {
  const CAdvancedSwitches& sw = doc.StrokeFx().AdvancedSwitches();
  doc.Host().StatusLine1("Flow");
  doc.Host().StatusLine2("Ink");
  doc.Host().ShowStepBanner("Flow Ink", "pellix", "flowink.jpg");
  const bool skyReady = sw.SkyActive() && doc.StrokeFx().SwirlMapsValid() && !doc.StrokeFx().SkyMask().empty();
  if (skyReady) {
    SkyVortexParams v;
    sw.GetSkyVortexParams(v);
    const int32_t seed = doc.m_brushEngine.m_nSwirlSeed != 0 ? doc.m_brushEngine.m_nSwirlSeed
                                                             : doc.m_brushEngine.m_nSwirlSeedLive;
    vortex(v, static_cast<uint32_t>(seed));
  }
  if (sw.EdgesActive() || sw.LinesActive()) {
    FlowInkParams p;
    sw.GetFlowInkParams(p);
    if (skyReady) {
      p.skyMask = doc.StrokeFx().SkyMask().data();
      p.skyMaskWidth = doc.StrokeFx().SwirlMapW();
      p.skyMaskHeight = doc.StrokeFx().SwirlMapH();
    }
    ink(p);
  }
  doc.Host().HideStepBanner();
}

}  // namespace

StopCheck CStrokeEffects::StrokeStop() const {
  return [this] { return m_doc.HostStopRequested(); };
}

void CStrokeEffects::RunFlowInk(CISImageEx& image) {
  if (!m_advancedSwitches.IsActive() || !image.HasImage() || image.m_nBits != 24) return;
  const int w = static_cast<int>(image.m_nWidth), h = static_cast<int>(image.m_nHeight);
  FlowInkStep(
      m_doc,
      [&](const SkyVortexParams& v, uint32_t seed) {
        PaintSkyVortexStrokes(image.GetPixels(), w, h, 3, 0, m_swirlField, m_skyMask.data(),
                              m_nSwirlMapW, m_nSwirlMapH, v, seed, StrokeStop());
      },
      [&](const FlowInkParams& p) { ApplyFlowInkRGB(image.GetPixels(), w, h, p, StrokeStop()); });
}

void CStrokeEffects::RunFlowInkOnBuffer(uint8_t* bgra, int32_t width, int32_t height) {
  if (!m_advancedSwitches.IsActive() || !bgra || width < 8 || height < 8) return;
  FlowInkStep(
      m_doc,
      [&](const SkyVortexParams& v, uint32_t seed) {
        PaintSkyVortexStrokes(bgra, width, height, 4, 2, m_swirlField, m_skyMask.data(),
                              m_nSwirlMapW, m_nSwirlMapH, v, seed, StrokeStop());
      },
      [&](const FlowInkParams& p) {
        FlowInkEngine(reinterpret_cast<uint32_t*>(bgra), width, height, p, StrokeStop());
      });
}

}  // namespace wyl
