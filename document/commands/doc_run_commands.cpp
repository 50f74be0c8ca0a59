// The run-control commands outside the worker and the document's profile
// values: Start/Continue, Stop, Pause, Clear Canvas on Start, Paint Non-Stop,
// the favourite sheet and Auto-Reset after Save 32-Bit.
#include "document/wyl_doc.h"
#include "platform/core/profile.h"

namespace wyl {

void CDocCommands::LoadProfileValues() {
  Profile& p = m_doc.DocProfile();
  m_bAutoResetAfterSave32 = p.GetProfileInt("Document", "autoreset", 0) != 0 ? 1 : 0;
  m_doc.PaintRun().SetKeepTransparencyLayers(p.GetProfileInt("Document", "keeptransp", 1) != 0 ? 1 : 0);
  m_doc.m_nVideoDetailCycleSkip = p.GetProfileInt("Settings", "VideoDetailCycleSkip", 5);
  m_doc.m_nVideoDetailCycleSkipClick = p.GetProfileInt("Settings", "VideoDetailCycleSkipClick", 20);
  m_doc.m_nVideoUnderCycleSkipClick = p.GetProfileInt("Settings", "VideoUnderCycleSkipClick", 3);
  m_bOnScreenGuide = p.GetProfileInt("Guide", "Onscreen", 0) != 0 ? 1 : 0;
}

void CDocCommands::SetOnScreenGuide(bool shown) {
  m_bOnScreenGuide = shown ? 1 : 0;
  m_doc.DocProfile().WriteProfileInt("Guide", "Onscreen", m_bOnScreenGuide);
  m_doc.Host().RedrawViews(true);
}

void CDocCommands::ShowHistoryGuide() {
  if (!m_doc.Flashback().IsFlashbackOn()) return;
  ShowGuidePage("guide_flashb.htm");
  m_doc.Host().ShowQuickHelp("index.htm");
}

void CDocCommands::ShowErrorGuide() { ShowGuidePage("guide_error.htm"); }

void CDocCommands::ShowGuidePage(const std::string& page) {
  bool shown = true;  // no check box
  m_doc.Host().GuideDialog(page, "-", shown);
}

void CDocCommands::OnStop() {
  m_doc.Batch().StopBatch();
  if (m_doc.Host().StopFromPainterPane()) return;
  m_doc.StopPainting();
}

void CDocCommands::OnPause() {
  if (m_doc.App().m_bIdle.load() != 0 || !m_doc.IsPainting()) return;
  m_doc.CloseViewOverlays();
  // Before the run's first display refresh there is nothing to hold on to;
  // a pause already on is always lifted.
  const int32_t paused = m_doc.App().m_bPaused.load() ? 0 : 1;
  if (paused && !m_doc.Panes().DisplayBitmap().IsValid()) return;
  m_doc.App().m_bPaused = paused;
  m_bPausedMirror = paused;
  m_doc.Host().OnRefreshPainterPause();
  m_doc.Host().OnNotifyPause(paused);
}

void CDocCommands::OnClearCanvasOnStart() {
  PainterSettings& a = m_doc.App();
  a.m_bClearCanvas = a.m_bClearCanvas ? 0 : 1;
  m_doc.Host().SyncClearCanvasOption(a.m_bClearCanvas != 0);
}

void CDocCommands::OnPaintNonStop() {
  m_doc.App().m_bNonStop = 1;
  m_doc.Host().SetPaintNonStop();
}

void CDocCommands::OnAddPresetToFavorites() { m_doc.Host().AddToFavoriteSheet(0); }
void CDocCommands::OnAddSettingsToFavorites() { m_doc.Host().AddToFavoriteSheet(1); }

void CDocCommands::OnAutoResetAfterSave32() {
  m_bAutoResetAfterSave32 = m_bAutoResetAfterSave32 ? 0 : 1;
  m_doc.DocProfile().WriteProfileInt("Document", "autoreset", m_bAutoResetAfterSave32);
  m_doc.Host().MessageBox(
      m_bAutoResetAfterSave32
          ? "Non-Cumulative Transparency Layer\nThe Transparency Layer will be reset after each (Layers: Save "
            "32-Bit) in Pause.\nThis will make each saved file to show only new strokes from last save."
          : "Cumulative Transparency Layer\nUsing Layers: Save 32-Bit in Pause will create files with cumulative "
            "strokes.\nEach new file will have all the strokes from previous saves plus new ones.");
}

}  // namespace wyl
