// The reset every run starts with: the run's flags and counters, the reveal
// tuning, the working images the panes and the brushes kept from the last
// run, the named working images, the kept layers, and the applied pane
// effects that belonged to the previous painting.
#include "document/wyl_doc.h"

namespace wyl {

namespace {
// The named working images a run makes; each run starts without them.
constexpr const char* kRunTempImages[] = {"wyltemp_up.tmp",      "wyltemp_dr.tmp",  "wyltemp_procinp.tmp",
                                          "wyltempinp.tmp",      "wyltemp_cropinp.tmp", "wyltempclr.tmp",
                                          "wyltempdlr.tmp",      "wyltempcanv.tmp", "wyltempover.tmp",
                                          "wyltempdmask.tmp"};
}  // namespace

void CPaintingRun::ResetRunState() {
  if (m_doc.m_bBatchMode) AddLogLine("Painting Thread Started", true, 0);
  // Run state flags.
  m_bPostProcessing = 0;
  m_nPaintState = 0;
  m_nStageCode = 1;
  m_bRevealTuning = 0;
  m_doc.Effects().ResetRunState();
  m_bSoftRevealReady = m_bUnderpaintRevealReady = 0;
  m_nRevealOpacity = 255;
  m_nRevealHardLight = m_nRevealDarken = m_nRevealLighten = 0;
  m_bRevealPortraitSet = 0;
  m_nLastRevealValues[0] = m_nLastRevealValues[1] = m_nLastRevealValues[2] = 0;
  m_nLastRevealValues[3] = 255;
  m_bBorderFound = 0;
  m_bSimplifyRunning = 0;
  m_bOutlineMaskTool = 0;
  m_nProgress = 0;
  m_bFinishRevealRequest = 0;
  // Working images of the brushes and the panes from the last painting.
  for (CISImageEx* im : {&m_doc.Panes().RetouchImage(), &m_doc.Panes().RetouchStrokeStart(), &m_doc.Panes().RetouchSource(), &m_doc.Panes().InputWork(),
                         &m_doc.Panes().InputAtOpen(), &m_doc.Panes().InputSource(), &m_doc.Panes().Panorama(), &m_imgCanvasOverlay})
    im->Free();
  for (const char* name : kRunTempImages) CISImageEx::DeleteTempImage(name);
  m_doc.Composer().Layers().ReleaseLayerCaches();
  m_dMouseX = m_dMouseY = 0;
  m_doc.App().m_bPaused = 0;
  m_bSaveWhilePausedRequest = 0;
  m_doc.Panes().Tracer().ClearPoints();
  // The kept coverage layers and the thickness of the last run.
  m_doc.Canvas().TransparencyMap().clear();
  m_doc.Canvas().TransparencyMap().shrink_to_fit();
  m_pUnderpaintLayer32.clear();
  m_pUnderpaintLayer32.shrink_to_fit();
  m_bTransparencyLayersKept = 0;
  m_nKeptLayerWidth = m_nKeptLayerHeight = 0;
  m_imgCanvasOverlayWork.Free();
  // A run that goes on over the painting ("Clear Canvas" off) keeps its
  // relief where the new strokes leave it (the canvas's preparation).
  if (m_doc.App().m_bClearCanvas) {
    m_doc.Canvas().HeightMap().clear();
    m_doc.Canvas().HeightMap().shrink_to_fit();
  }
  m_doc.Composer().FinalCanvasRGB().ReleaseSwappedPixels();
  // The pane effects applied to the last painting belong to it, except in a
  // batch over input files, which keeps the panes' effects for every file.
  const bool keepApplied = m_doc.m_bBatchMode && !m_doc.m_bBatchKeepAdjustments;
  if (!keepApplied) {
    m_doc.m_bAppliedMaterial = m_doc.m_bAppliedCanvas = m_doc.m_bAppliedLayers = 0;
    m_doc.Composer().SetSignatureApplied(0);
    if (m_doc.App().m_bClearCanvas) m_doc.m_bAppliedColor = m_doc.m_bOutlineApplied = 0;
  }
  m_doc.ShowHelpPage("start.htm");
  m_doc.FreePreviewBuffers();
  m_doc.Panes().SetDisplayMode(1);
  m_bClickPainting = 0;
  m_nStrokeCount = m_nTotalStrokes = 1;
  m_nCycle = 1;
}

}  // namespace wyl
