#include "panes/windows/right_pane_color.h"

#include <algorithm>
#include <cmath>

#include "document/wyl_doc.h"
#include "platform/gui/controls.h"

namespace wyl {

DialogTemplate CRightPaneColor::Template() {
  using K = ControlKind;
  DialogTemplate t;
  t.id = kTemplateId;
  t.size = {159, 300};
  t.style = ws::kChild;
  // The pane's Apply and Remove come from its strip (1258, 1264).
  t.controls = {
      {K::StaticText, kHistogram, {6, 6, 153, 62}, ""},
      {K::StaticText, kPanel, {6, 68, 159, 300}, ""},
  };
  return t;
}

CRightPaneColor::CRightPaneColor(Window* parent) : CBlackDlg(Template(), parent) {}

int CRightPaneColor::GammaMarker(double gamma) {
  const double dial = std::clamp(5.0 - 5.0 * std::log10(std::max(gamma, 1e-6)), 0.0, 10.0);
  return static_cast<int>(dial / 10.0 * 255.0);
}

bool CRightPaneColor::HasPainting() const { return m_pDoc && m_pDoc->Output().HasImage(); }

bool CRightPaneColor::OnInitDialog() {
  m_bCreated = true;
  CBlackDlg::OnInitDialog();
  BindStrip(this, kApply, kRemove);
  if (Window* ph = GetControl(kPanel)) {
    if (m_pDoc) m_pDoc->m_postColorSteps.FillMultiControl(m_panel);
    m_panel.Create(ph->GetRectInParent(), this);
    ph->ShowWindow(false);
  }
  m_lut.ClearTables();
  if (Window* ph = GetControl(kHistogram)) {
    const Rect r = ph->GetRectInParent();
    m_histogram.Create(r, this);
    m_histogram.SetSize(r.Width(), r.Height());
    ph->ShowWindow(false);
    m_histogram.SetHistogram(m_lut.Red(), m_lut.Green(), m_lut.Blue(), m_lut.Extra(), 255);
  }
  EnableControls();
  return true;
}

void CRightPaneColor::EnableControls() {
  m_bEnabled = m_pDoc && m_pDoc->IsIdle() && !m_pDoc->IsPainting() && HasPainting();
  EnableStrip(m_bEnabled);
  if (m_panel.IsCreated()) {
    m_panel.SetActive(m_bEnabled ? 1 : 0);
    m_panel.EnableWindow(m_bEnabled);
  }
}

void CRightPaneColor::ShowHistogram() {
  if (!m_pDoc || !m_histogram.IsCreated()) return;
  // The finished painting before post-processing.
  const COutputComposer& c = m_pDoc->Composer();
  const CISImageEx& source = c.FinalCanvasRGB().HasImage()      ? c.FinalCanvasRGB()
                             : c.UnprocessedOutput().HasImage() ? c.UnprocessedOutput()
                                                                   : m_pDoc->Output();
  m_lut.ClearTables();
  if (source.HasImage() && source.m_nBits == 24)
    m_lut.ComputeHistogramRGB(source.GetPixels(), static_cast<int>(source.m_nWidth), static_cast<int>(source.m_nHeight));
  m_histogram.SetLevels(0, 255, 128);
  m_histogram.SetHistogram(m_lut.Red(), m_lut.Green(), m_lut.Blue(), m_lut.Extra(), 255);
  m_histogram.RenderHistogram();
  m_histogram.Invalidate();
}

void CRightPaneColor::SetPending(bool on) {
  if (m_bPending == on) return;
  m_bPending = on;
  if (m_pStrip) m_pStrip->SetApplyHighlight(on);
}

void CRightPaneColor::OnPaneActivated() {
  if (!m_bCreated || !IsCreated() || m_bActive) return;
  m_bActive = true;
  EnableControls();
  if (m_pDoc) {
    m_pDoc->m_postColorSteps.FillMultiControl(m_panel);
    m_panel.Invalidate();
  }
  if (!m_bEnabled) return;
  m_pDoc->EnterColorPreview();
  ShowHistogram();
}

void CRightPaneColor::OnPaneDeactivated() {
  if (!m_bActive) return;
  if (m_pDoc) m_pDoc->LeaveColorPreview();
  m_bActive = false;
}

void CRightPaneColor::OnRunStateChanged(int running) {
  (void)running;
  if (!m_bCreated || !IsCreated() || !m_bActive) return;
  EnableControls();
  if (!m_pDoc) return;
  if (m_bEnabled)
    m_pDoc->EnterColorPreview();
  else
    m_pDoc->LeaveColorPreview();
}

void CRightPaneColor::ReloadValues() {
  if (!m_bCreated || !IsCreated() || !m_pDoc) return;
  m_pDoc->m_postColorSteps.ReadFromMultiControl(m_panel);
  m_pDoc->m_postColorSteps.FillMultiControl(m_panel);
  m_panel.Invalidate();
}

void CRightPaneColor::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (sender != &m_panel || !m_pDoc) return CBlackDlg::OnScroll(o, code, pos, sender);
  // Nothing the panel says reaches the document while a painting runs.
  if (!m_bEnabled || !m_pDoc->IsIdle() || m_pDoc->IsPainting()) return;
  m_pDoc->m_postColorSteps.ReadFromMultiControl(m_panel);
  const int row = m_panel.GetSelectedRow();
  if (row >= 0 && row < 4) {
    const int black = static_cast<int>(m_panel.GetValue(kShadowRow));
    const int white = static_cast<int>(m_panel.GetValue(kHighlightsRow));
    m_histogram.SetLevels(black, white, GammaMarker(m_panel.GetValue(kGammaRow)));
    m_histogram.RenderHistogram();
    m_histogram.Invalidate();
  }
  SetPending(true);
  m_pDoc->UpdateColorPreview(row == kAmountRow || row == kRadiusRow);
}

bool CRightPaneColor::OnCommand(int id, int code, Window* sender) {
  if (id == kApply || id == kRemove) {
    // Refused while a painting runs: the worker owns the output then.
    if (!m_pDoc || !m_pDoc->IsIdle() || m_pDoc->IsPainting() || !HasPainting()) return true;
    SetPending(false);
    if (id == kApply)
      m_pDoc->ApplyColorToPainting();
    else
      m_pDoc->RemoveColorFromPainting();
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

void CRightPaneColor::OnSize(int cx, int cy) {
  CBlackDlg::OnSize(cx, cy);
  if (!m_panel.IsCreated()) return;
  const Rect r = m_panel.GetRectInParent();
  m_panel.MoveWindow(Rect(10, r.top, cx, std::max(r.top + 20, cy - 10)), true);
}

bool CRightPaneColor::PreTranslateMessage(const InputMessage& m) {
  if (IsPaneDialogKey(m)) return true;
  return CBlackDlg::PreTranslateMessage(m);
}

}  // namespace wyl
