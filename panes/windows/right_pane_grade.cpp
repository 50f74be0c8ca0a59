#include "panes/windows/right_pane_grade.h"

#include <algorithm>

#include "document/wyl_doc.h"
#include "panes/windows/right_panel_apply.h"
#include "platform/gui/controls.h"

namespace wyl {

DialogTemplate CRightPaneGrade::Template() {
  using K = ControlKind;
  DialogTemplate t;
  t.id = kTemplateId;
  t.size = {159, 336};
  t.style = ws::kChild;
  // Each wheel's title and values sit to the right of its disc.
  t.controls = {
      {K::StaticText, kShadows, {6, 4, 153, 64}, ""},
      {K::StaticText, kMidtones, {6, 68, 153, 128}, ""},
      {K::StaticText, kHighlights, {6, 132, 153, 192}, ""},
      {K::PushButton, kResetColor, {42, 197, 116, 209}, "Reset Color"},
      {K::StaticText, kCurve, {6, 215, 153, 313}, ""},
      {K::PushButton, kResetCurves, {42, 318, 116, 330}, "Reset Curves"},
  };
  return t;
}

CRightPaneGrade::CRightPaneGrade(Window* parent) : CBlackDlg(Template(), parent) {}

bool CRightPaneGrade::OnInitDialog() {
  m_bCreated = true;
  CBlackDlg::OnInitDialog();
  m_wheel[0].SetDiscValue(160);
  m_wheel[0].SetGamma(kWheelExponent);
  m_wheel[1].SetTitle("Midtones");
  m_wheel[1].SetGamma(kWheelExponent);
  m_wheel[2].SetDiscSaturation(160);
  m_wheel[2].SetGamma(kWheelExponent);
  m_wheel[2].SetTitle("Highlights");
  const int ids[3] = {kShadows, kMidtones, kHighlights};
  for (int i = 0; i < 3; ++i) {
    if (Window* ph = GetControl(ids[i])) m_wheel[i].CreateOverControl(this, ph);
    m_wheel[i].SetHue(0);
    m_wheel[i].SetMagnitude(0);
  }
  m_curve.m_dTension = kCurveTension;
  m_curve.SetDisplayOptions(false, false, false, false);
  if (Window* ph = GetControl(kCurve)) {
    m_curve.CreateOverControl(this, ph);
    ph->ShowWindow(false);
  }
  ResetCurvePoints();
  EnableControls();
  return true;
}

void CRightPaneGrade::ResetCurvePoints() {
  m_curve.RemoveAllPoints();
  m_curve.AddPoint(0, 0);
  m_curve.AddPoint(1, 1);
  m_curve.UpdateCurve();
  if (m_curve.IsCreated()) m_curve.Invalidate();
}

bool CRightPaneGrade::MayEdit() const {
  return m_pDoc && m_pDoc->IsIdle() && !m_pDoc->IsPainting() && m_pDoc->InputImage().HasImage();
}

void CRightPaneGrade::EnableControls() {
  m_bEnabled = MayEdit();
  for (auto& w : m_wheel) w.SetEnabled(m_bEnabled);
  EnablePaneControl(*this, kResetColor, m_bEnabled);
  EnablePaneControl(*this, kResetCurves, m_bEnabled);
  m_curve.SetEditable(m_bEnabled);
  if (m_curve.IsCreated()) m_curve.Invalidate();
}

void CRightPaneGrade::WheelsFromDocument() {
  if (!m_pDoc) return;
  for (int i = 0; i < 3; ++i) {
    m_wheel[i].SetHue(m_pDoc->m_nGradeHue[i]);
    m_wheel[i].SetMagnitude(m_pDoc->m_nGradeAmount[i]);
  }
}

void CRightPaneGrade::OnPaneActivated() {
  if (!m_bCreated || !IsCreated() || m_bActive) return;
  m_bActive = true;
  EnableControls();
  if (m_bEnabled && m_pDoc) {
    m_pDoc->ActivateGradePane();
    WheelsFromDocument();
  }
}

void CRightPaneGrade::OnPaneDeactivated() {
  if (!m_bActive) return;
  if (m_pDoc) m_pDoc->LeaveGradePreview();
  m_bActive = false;
}

void CRightPaneGrade::OnRunStateChanged(int running) {
  if (m_pStrip) m_pStrip->SetRunning(running);
  if (!m_bCreated || !IsCreated() || !m_bActive) return;
  EnableControls();
  if (!m_bEnabled && m_pDoc) m_pDoc->LeaveGradePreview();
}

void CRightPaneGrade::OnDocumentEvent(int code, int argument) {
  if (code != 5 || argument != 15 || !IsCreated() || !m_curve.IsCreated()) return;
  ResetCurvePoints();
}

bool CRightPaneGrade::IsStraightCurve(const ui::CBlackProfile& curve) {
  return curve.GetPointCount() == 2 && static_cast<int>(curve.GetPointY(0) * 1000) == 0 &&
         static_cast<int>(curve.GetPointY(1) * 1000) == 1000;
}

void CRightPaneGrade::OnScroll(Orientation o, int code, int pos, Window* sender) {
  const bool fromCurve = sender == &m_curve;
  const bool fromWheel = sender == &m_wheel[0] || sender == &m_wheel[1] || sender == &m_wheel[2];
  if (!fromCurve && !fromWheel) return CBlackDlg::OnScroll(o, code, pos, sender);
  // The worker reads the grade while it paints: nothing changes it then.
  if (!MayEdit()) return;
  if (fromCurve) {
    std::copy(std::begin(m_curve.m_table), std::end(m_curve.m_table), m_pDoc->m_gradeCurve.begin());
    m_pDoc->m_bGradeCurve = IsStraightCurve(m_curve) ? 0 : 1;
  } else {
    for (int i = 0; i < 3; ++i) {
      m_pDoc->m_nGradeHue[i] = std::clamp(m_wheel[i].GetHue(), 0, 359);
      m_pDoc->m_nGradeAmount[i] = std::clamp(m_wheel[i].GetMagnitude(), 0, 255);
    }
  }
  m_pDoc->EnterGradePreview(true);
}

bool CRightPaneGrade::OnCommand(int id, int code, Window* sender) {
  if (id == kResetColor || id == kResetCurves) {
    if (!MayEdit()) return true;
    if (id == kResetColor) {
      for (int i = 0; i < 3; ++i) m_pDoc->m_nGradeHue[i] = m_pDoc->m_nGradeAmount[i] = 0;
      WheelsFromDocument();
    } else {
      ResetCurvePoints();
      for (int i = 0; i < 256; ++i) m_pDoc->m_gradeCurve[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
      m_pDoc->m_bGradeCurve = 0;
    }
    m_pDoc->EnterGradePreview(true);
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

void CRightPaneGrade::OnTimer(int id) {
  // Every timer of the pane is one-shot.
  KillTimer(id);
  CBlackDlg::OnTimer(id);
}

bool CRightPaneGrade::PreTranslateMessage(const InputMessage& m) {
  if (IsPaneDialogKey(m)) return true;
  return CBlackDlg::PreTranslateMessage(m);
}

}  // namespace wyl
