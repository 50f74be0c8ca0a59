#include "panes/windows/right_pane_adv_dlg.h"

#include <algorithm>

#include "document/wyl_doc.h"
#include "panes/painter_pane_values.h"
#include "panes/windows/right_panel_apply.h"
#include "platform/core/profile.h"
#include "platform/gui/controls.h"
#include "ui/black_button.h"
#include "ui/black_slider.h"

namespace wyl {

using namespace adv_id;

namespace {
constexpr int kHeads[8] = {1034, 1036, 1035, 1041, 1042, 1037, 1038, 1040};
}

DialogTemplate CRightPaneAdvDlg::Template() {
  using K = ControlKind;
  DialogTemplate t;
  t.id = kTemplateId;
  t.size = {159, 330};
  t.style = ws::kChild;
  const uint32_t edit = ws::kClientEdge | ws::kNumber;
  t.controls = {
      {K::StaticText, 1034, {0, 2, 159, 12}, "Override Current Preset"},
      {K::ComboBox, kPaintingType, {6, 16, 153, 28}, "", ws::kDropDownList},
      {K::CheckBox, kThickPaint, {6, 32, 153, 42}, "Thick Paint Covers Canvas"},
      {K::StaticText, 1036, {0, 48, 159, 58}, "Color Shift"},
      {K::StaticText, kHueShift, {6, 62, 153, 86}, ""},
      {K::StaticText, 1035, {0, 92, 159, 102}, "Global Settings"},
      {K::Slider, kSharpen, {6, 106, 153, 118}, ""},
      {K::StaticText, -1, {6, 118, 70, 126}, "Normal"},
      {K::StaticText, -1, {90, 118, 153, 126}, "Sharp", ws::kRight},
      {K::CheckBox, kCrisp, {3, 130, 159, 140}, "Super-Crisp (Enhance High Frequency)"},
      {K::CheckBox, kWatercolor, {6, 142, 153, 152}, "Watercolor-type Natural Borders"},
      {K::StaticText, -1, {6, 157, 84, 165}, "Canvas Strength"},
      {K::Edit, kCanvasStrength, {88, 156, 118, 168}, "", edit},
      {K::StaticText, -1, {6, 166, 84, 174}, "(Default: 100)"},
      {K::StaticText, -1, {6, 178, 84, 186}, "Natural Borders Size"},
      {K::Edit, kBorderSize, {88, 177, 118, 189}, "", edit},
      {K::StaticText, -1, {6, 187, 84, 195}, "(Default: 120)"},
      {K::StaticText, 1041, {0, 202, 159, 212}, "Flashback"},
      {K::CheckBox, kFlashback, {6, 216, 153, 226}, "Enable Flashback"},
      {K::StaticText, 1042, {0, 232, 159, 242}, "Video"},
      {K::CheckBox, kCapture, {6, 246, 153, 256}, "Capture Video Frames"},
      {K::StaticText, 1037, {0, 262, 159, 272}, "Paint Mask (Legacy)"},
      {K::PushButton, kDefocusMask, {6, 276, 153, 288}, "Defocus Mask Depreciated)"},
      {K::PushButton, kDetailMask, {6, 291, 153, 303}, "Detail Mask (Depreciated)"},
      {K::PushButton, kPortraitMask, {6, 306, 153, 318}, "Portrait Reveal Mask (Depreciated)"},
      {K::StaticText, 1038, {0, 322, 159, 332}, "Output"},
      {K::PushButton, kRepaintMask, {6, 334, 153, 346}, "Repaint Mask"},
      {K::StaticText, 1040, {0, 352, 159, 362}, "Input", ws::kHidden},
      {K::PushButton, kRemoveParts, {6, 364, 153, 376}, "Remove Unwanted Parts", ws::kHidden},
  };
  t.size = {159, 350};
  return t;
}

CRightPaneAdvDlg::CRightPaneAdvDlg(Window* parent) : CBlackDlg(Template(), parent) {
  for (int i = 0; i < 8; ++i) Attach(kHeads[i], m_head[i]);
  Attach(kPaintingType, m_type);
}

Profile& CRightPaneAdvDlg::Settings() const { return m_pProfile ? *m_pProfile : Profile::App(); }

void CRightPaneAdvDlg::SetDocument(CWYLDoc* doc) {
  m_pDoc = doc;
  if (m_bInitialised && IsCreated()) UpdateMaskButtons();
}

void CRightPaneAdvDlg::UpdateMaskButtons() {
  if (!m_pDoc || !IsCreated()) return;
  const CPaintingRun& run = m_pDoc->PaintRun();
  SetButtonLook(kDefocusMask, run.DefocusMask().empty() ? 0 : 1, false, false);
  SetButtonLook(kDetailMask, run.DetailMask().empty() ? 0 : 1, false, false);
  SetButtonLook(kPortraitMask, 0, false, false);
  for (int id : {kDefocusMask, kDetailMask, kPortraitMask}) SetButtonRaised(id, true);
}

bool CRightPaneAdvDlg::OnInitDialog() {
  m_bInitialised = true;
  if (m_pDoc) m_values.ReadFrom(m_pDoc->App(), Settings().GetProfileInt("Flashback", "Enable", 0));
  m_values.paintingType = 0;
  m_values.capture = 0;
  CBlackDlg::OnInitDialog();
  if (auto* c = (&m_type))
    for (const char* n : PaintingTypeNames()) c->AddString(n);
  SetupSlider(kSharpen, 0, 255, m_values.sharpen, ui::CBlackSlider::kPlain);
  if (Window* ph = GetControl(kHueShift)) {
    m_shift.CreateOverControl(this, ph);
    m_shift.SetShift(m_values.hueShift);
  }
  for (int id : {kDefocusMask, kDetailMask, kPortraitMask}) SetButtonRaised(id, true);
  UpdateMaskButtons();
  DataOut();
  SetRunning(m_pDoc && !m_pDoc->IsIdle() ? 1 : 0);
  return true;
}

void CRightPaneAdvDlg::DataIn() {
  if (!IsCreated()) return;
  auto check = [&](int id) {
    auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(id));
    return b ? b->GetCheck() : 0;
  };
  m_values.thickPaint = check(kThickPaint);
  m_values.crisp = check(kCrisp);
  m_values.watercolorBorders = check(kWatercolor);
  m_values.flashback = check(kFlashback);
  m_values.capture = check(kCapture);
  bool ok = false;
  int v = ParseLeadingInt(GetControlText(kCanvasStrength), &ok);
  if (ok && v >= 0) m_values.canvasStrength = v;
  v = ParseLeadingInt(GetControlText(kBorderSize), &ok);
  if (ok) m_values.borderSize = v;
  if (auto* c = (&m_type)) m_values.paintingType = std::max(0, c->GetCurSel());
  m_values.sharpen = GetSliderPos(kSharpen);
}

void CRightPaneAdvDlg::DataOut() {
  if (!IsCreated()) return;
  auto check = [&](int id, int on) {
    if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(id))) b->SetCheck(on ? 1 : 0);
  };
  check(kThickPaint, m_values.thickPaint);
  check(kCrisp, m_values.crisp);
  check(kWatercolor, m_values.watercolorBorders);
  check(kFlashback, m_values.flashback);
  check(kCapture, m_values.capture);
  SetControlText(kCanvasStrength, std::to_string(m_values.canvasStrength));
  SetControlText(kBorderSize, std::to_string(m_values.borderSize));
  if (auto* c = (&m_type)) c->SetCurSel(std::clamp(m_values.paintingType, 0, 4));
  SetSliderPos(kSharpen, m_values.sharpen);
}

void CRightPaneAdvDlg::StoreValues() {
  if (!m_bInitialised || !IsCreated() || !m_pDoc) return;
  DataIn();
  if (m_shift.IsCreated()) m_values.hueShift = m_shift.GetShift();
  m_values.StoreTo(m_pDoc->App());
  WriteAdvancedSettings(Settings(), m_values);
  UpdateMaskButtons();
}

void CRightPaneAdvDlg::ReloadValues() {
  if (!m_bInitialised || !IsCreated() || !m_pDoc) return;
  DataIn();
  const int type = m_values.paintingType;
  m_values.ReadFrom(m_pDoc->App(), m_values.flashback);
  m_values.paintingType = std::clamp(m_pDoc->App().m_nPaintingTypeOverride, 0, 4);
  (void)type;
  if (m_shift.IsCreated()) m_shift.SetShift(m_values.hueShift);
  UpdateMaskButtons();
  DataOut();
}

void CRightPaneAdvDlg::ResetOverrides() {
  m_values.ResetOverrides();
  if (m_shift.IsCreated()) m_shift.Reset(), m_shift.Invalidate();
  if (m_bInitialised && IsCreated()) DataOut();
}

void CRightPaneAdvDlg::SetRunning(int running) {
  m_bRunning = running;
  if (!m_bInitialised || !IsCreated()) return;
  const bool idle = running == 0;
  SetEditReadOnly(kBorderSize, !idle);
  SetEditReadOnly(kCanvasStrength, !idle);
  EnableSlider(kSharpen, idle);
  for (int id : {kDefocusMask, kRemoveParts, kDetailMask, kRepaintMask, kPortraitMask, kWatercolor, kThickPaint,
                 kFlashback, kCrisp, kCapture, kPaintingType})
    EnablePaneControl(*this, id, idle);
  m_shift.SetEnabled(idle);
  m_shift.Invalidate();
}

void CRightPaneAdvDlg::SetPaused(int paused) {
  if (!m_bInitialised || !IsCreated()) return;
  m_shift.SetEnabled(paused != 0 || m_bRunning == 0);
  m_shift.Invalidate();
}

bool CRightPaneAdvDlg::OnCommand(int id, int code, Window* sender) {
  if (code == BN_CLICKED) {
    switch (id) {
      case kFlashback:
        DataIn();
        Settings().WriteProfileInt("Flashback", "Enable", m_values.flashback);
        return true;
      case kCapture:
        DataIn();
        if (m_pDoc) m_pDoc->PaintRun().SetAppCaptureVideo(m_values.capture);
        return true;
      case kDefocusMask:
      case kDetailMask:
      case kPortraitMask:
      case kRemoveParts:
      case kRepaintMask: {
        if (!m_pDoc) return true;
        if (id == kRepaintMask && !m_pDoc->Output().HasImage()) {
          m_pDoc->Host().MessageBox("Need Output Image\nThis works on output image. There is none created yet...");
          return true;
        }
        const int command = id == kDefocusMask ? 32841 : id == kDetailMask ? 32842 : id == kPortraitMask ? 32848
                            : id == kRepaintMask ? 32844 : 32856;
        if (m_pCommandTarget) m_pCommandTarget->PostCommand(command, 0, this);
        return true;
      }
      default: break;
    }
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

void CRightPaneAdvDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (code == SB_ENDSCROLL && m_pDoc) {
    PainterSettings& s = m_pDoc->App();
    if (sender && sender->GetDlgCtrlID() == kSharpen) s.m_nSharpen = GetSliderPos(kSharpen);
    if (m_shift.IsCreated()) {
      std::lock_guard<SettingsLock> lock(s.m_changeLock);
      s.m_nColorShift = std::clamp(m_shift.GetShift(), -180, 180);
      m_values.hueShift = s.m_nColorShift;
    }
  }
  CBlackDlg::OnScroll(o, code, pos, sender);
}

bool CRightPaneAdvDlg::PreTranslateMessage(const InputMessage& m) {
  if (IsPaneDialogKey(m)) return true;
  return CBlackDlg::PreTranslateMessage(m);
}

}  // namespace wyl
