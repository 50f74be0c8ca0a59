// The document's side of the full-screen edit window and of the view's
// floating windows: the document opens and ends the full-screen window, feeds
// it the display bitmap and the run state, and asks its first view to open or
// close the floating windows, at most one of which is open at a time.
#include "document/wyl_doc.h"

namespace wyl {

void CPanePreviews::OpenFullScreenEditor() {
  if (m_pFullScreenWnd) return;
  m_pFullScreenWnd = m_doc.Host().MakeFullScreenEditor();
  if (!m_pFullScreenWnd) return;
  RestoreOutputDisplay();
  const std::filesystem::path layout = m_doc.App().m_sProgramFolder / "wyl4.dat";
  if (!m_pFullScreenWnd->LoadLayout(layout)) {
    m_pFullScreenWnd.reset();
    m_doc.Host().MessageBox("Error\nMissing full screen component");
    return;
  }
  m_pFullScreenWnd->Create(m_doc);
  m_pFullScreenWnd->SetTemplatePath(m_doc.App().m_sTemplatePath);
  m_pFullScreenWnd->SetControlsEnabled(!m_doc.IsPainting());
  m_pFullScreenWnd->Show();
  SyncFullScreenRunState();
  m_doc.Host().RedrawViews(true);
}

void CPanePreviews::PushPreviewToFullScreen(bool invalidate) {
  if (m_pFullScreenWnd) m_pFullScreenWnd->SetBitmap(m_bmpDisplay, invalidate);
}

void CPanePreviews::SyncFullScreenRunState() {
  if (!m_pFullScreenWnd) return;
  m_pFullScreenWnd->SetRunState(!m_doc.IsPainting() ? 0 : m_doc.App().m_bPaused.load() ? 2 : 1);
}

void CPanePreviews::OnFullScreenRunChanged(bool started) {
  if (!m_pFullScreenWnd) return;
  m_pFullScreenWnd->SetControlsEnabled(!started);
  m_pFullScreenWnd->SetRunState(!started ? 0 : m_doc.App().m_bPaused.load() ? 2 : 1);
  m_pFullScreenWnd->SetBitmap(m_bmpDisplay, true);
}

void CPanePreviews::CloseFullScreenEditor(int result) {
  if (!m_pFullScreenWnd) return;
  m_pFullScreenWnd->m_bOpen = false;
  m_pFullScreenWnd->End(result);
  m_pFullScreenWnd.reset();
  m_doc.Host().RedrawViews(true);
}

void CPanePreviews::CloseWindowsExcept(std::initializer_list<int> closeFirst, int open) {
  if (!m_doc.Host().HasView()) return;
  for (int w : closeFirst) {
    m_doc.Host().CloseViewWindow(w);
    if (m_nOpenViewWindow == w) m_nOpenViewWindow = -1;
  }
  if (open >= 0) {
    m_doc.Host().OpenViewWindow(open);
    m_nOpenViewWindow = open;
  }
}

void CPanePreviews::ClosePanoramaWindow() { CloseWindowsExcept({kWndPanorama}, -1); }

void CPanePreviews::CloseBrushFlowView() {
  CloseWindowsExcept({kWndBrushFlow}, -1);
  if (m_doc.Host().HasView()) m_bFlowWindowOpen = 0;
}

void CPanePreviews::CloseKnobPalette() { CloseWindowsExcept({kWndKnobPalette}, -1); }

void CPanePreviews::CloseViewOverlays() {
  CloseWindowsExcept({kWndInlineGuide, kWndImageBrowser, kWndFavourites, kWndImpressions, kWndKnobPalette, kWndPanorama},
                     -1);
}

void CPanePreviews::ShowPanoramaView() {
  if (m_bCubeCross && !m_imgPanorama.HasImage()) return;
  CloseWindowsExcept({kWndInlineGuide, kWndImageBrowser, kWndFavourites, kWndImpressions, kWndKnobPalette},
                     kWndPanorama);
}

void CPanePreviews::ShowBrushFlowView() {
  if (!m_doc.Host().HasView()) return;
  CloseWindowsExcept(
      {kWndInlineGuide, kWndImageBrowser, kWndFavourites, kWndImpressions, kWndPanorama, kWndKnobPalette},
      kWndBrushFlow);
  m_bFlowWindowOpen = 1;
}

void CPanePreviews::ShowKnobPalette() {
  CloseWindowsExcept(
      {kWndInlineGuide, kWndImageBrowser, kWndFavourites, kWndImpressions, kWndPanorama, kWndBrushFlow},
      kWndKnobPalette);
  if (m_doc.Host().HasView()) m_bFlowWindowOpen = 0;
}

void CPanePreviews::ShowImpressionsOverlay(const std::string& name, bool show) {
  m_doc.Host().ShowImpressions(name, show);
  m_nOpenViewWindow = show ? kWndImpressions : (m_nOpenViewWindow == kWndImpressions ? -1 : m_nOpenViewWindow);
}

void CPanePreviews::RefreshKnobPalette() {
  if (m_nOpenViewWindow == kWndKnobPalette) m_doc.Host().RepaintViewWindow(kWndKnobPalette);
}

}  // namespace wyl
