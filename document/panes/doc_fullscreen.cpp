// The document's side of the full-screen edit window and of the view's
// floating windows: the document opens and ends the full-screen window, feeds
// it the display bitmap and the run state, and asks its first view to open or
// close the floating windows, at most one of which is open at a time.
#include "document/wyl_doc.h"

namespace wyl {

void CWYLDoc::OpenFullScreenEditor() {
  if (m_pFullScreenWnd) return;
  m_pFullScreenWnd = Host().MakeFullScreenEditor();
  if (!m_pFullScreenWnd) return;
  RestoreOutputDisplay();
  const std::filesystem::path layout = App().m_sProgramFolder / "wyl4.dat";
  if (!m_pFullScreenWnd->LoadLayout(layout)) {
    m_pFullScreenWnd.reset();
    Host().MessageBox("Error\nMissing full screen component");
    return;
  }
  m_pFullScreenWnd->Create(*this);
  m_pFullScreenWnd->SetTemplatePath(App().m_sTemplatePath);
  m_pFullScreenWnd->SetControlsEnabled(!IsPainting());
  m_pFullScreenWnd->Show();
  SyncFullScreenRunState();
  Host().RedrawViews(true);
}

void CWYLDoc::PushPreviewToFullScreen(bool invalidate) {
  if (m_pFullScreenWnd) m_pFullScreenWnd->SetBitmap(m_bmpDisplay, invalidate);
}

void CWYLDoc::SyncFullScreenRunState() {
  if (!m_pFullScreenWnd) return;
  m_pFullScreenWnd->SetRunState(!IsPainting() ? 0 : App().m_bPaused.load() ? 2 : 1);
}

void CWYLDoc::OnFullScreenRunChanged(bool started) {
  if (!m_pFullScreenWnd) return;
  m_pFullScreenWnd->SetControlsEnabled(!started);
  m_pFullScreenWnd->SetRunState(!started ? 0 : App().m_bPaused.load() ? 2 : 1);
  m_pFullScreenWnd->SetBitmap(m_bmpDisplay, true);
}

void CWYLDoc::CloseFullScreenEditor(int result) {
  if (!m_pFullScreenWnd) return;
  m_pFullScreenWnd->m_bOpen = false;
  m_pFullScreenWnd->End(result);
  m_pFullScreenWnd.reset();
  Host().RedrawViews(true);
}

void CWYLDoc::CloseWindowsExcept(std::initializer_list<int> closeFirst, int open) {
  if (!Host().HasView()) return;
  for (int w : closeFirst) {
    Host().CloseViewWindow(w);
    if (m_nOpenViewWindow == w) m_nOpenViewWindow = -1;
  }
  if (open >= 0) {
    Host().OpenViewWindow(open);
    m_nOpenViewWindow = open;
  }
}

void CWYLDoc::ClosePanoramaWindow() { CloseWindowsExcept({kWndPanorama}, -1); }

void CWYLDoc::CloseBrushFlowView() {
  CloseWindowsExcept({kWndBrushFlow}, -1);
  if (Host().HasView()) m_bFlowWindowOpen = 0;
}

void CWYLDoc::CloseKnobPalette() { CloseWindowsExcept({kWndKnobPalette}, -1); }

void CWYLDoc::CloseViewOverlays() {
  CloseWindowsExcept({kWndInlineGuide, kWndImageBrowser, kWndFavourites, kWndImpressions, kWndKnobPalette, kWndPanorama},
                     -1);
}

void CWYLDoc::ShowPanoramaView() {
  if (m_bCubeCross && !m_imgPanorama.HasImage()) return;
  CloseWindowsExcept({kWndInlineGuide, kWndImageBrowser, kWndFavourites, kWndImpressions, kWndKnobPalette},
                     kWndPanorama);
}

void CWYLDoc::ShowBrushFlowView() {
  if (!Host().HasView()) return;
  CloseWindowsExcept(
      {kWndInlineGuide, kWndImageBrowser, kWndFavourites, kWndImpressions, kWndPanorama, kWndKnobPalette},
      kWndBrushFlow);
  m_bFlowWindowOpen = 1;
}

void CWYLDoc::ShowKnobPalette() {
  CloseWindowsExcept(
      {kWndInlineGuide, kWndImageBrowser, kWndFavourites, kWndImpressions, kWndPanorama, kWndBrushFlow},
      kWndKnobPalette);
  if (Host().HasView()) m_bFlowWindowOpen = 0;
}

void CWYLDoc::ShowImpressionsOverlay(const std::string& name, bool show) {
  Host().ShowImpressions(name, show);
  m_nOpenViewWindow = show ? kWndImpressions : (m_nOpenViewWindow == kWndImpressions ? -1 : m_nOpenViewWindow);
}

void CWYLDoc::RefreshKnobPalette() {
  if (m_nOpenViewWindow == kWndKnobPalette) Host().RepaintViewWindow(kWndKnobPalette);
}

}  // namespace wyl
