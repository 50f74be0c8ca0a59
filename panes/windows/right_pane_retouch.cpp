#include "panes/windows/right_pane_retouch.h"

#include "document/wyl_doc.h"
#include "imaging/is_image_ex.h"
#include "panes/windows/brush_slider_rows.h"
#include "ui/black_slider.h"

namespace wyl {

using namespace retouch_id;

namespace {

constexpr int kHeads[5] = {1036, 1037, 1040, 1038, 1039};

struct RevealTool {
  int tool, button;
  const char* image;  // the named temporary image painted from
  const char* missing;
};

constexpr RevealTool kReveal[] = {
    {1, kUnderpaint, "wyltemp_up.tmp",
     "Underpaint was not calculated\nThe Painting was stopped before the Underpaint step finished.\nYou cannot use "
     "this brush"},
    {2, kSoftReveal, "wyltemp_dr.tmp",
     "Dry Reveal was not calculated\nThe Painting was stopped before the Dry Reveal step finished.\nYou cannot use "
     "this brush unless you re-start the painting"},
    {4, kInput, "wyltemp_procinp.tmp",
     "Input Image not found\nFor some reason the input image has not been found....\nYou cannot use this brush "
     "unless you re-start the painting"},
    {5, kCanvas, "wyltempclr.tmp",
     "Canvas Image not found\nFor some reason the canvas image (just before underpaint) has not been found....\nYou "
     "cannot use this brush unless you re-start the painting"},
};

const RevealTool* RevealOf(int tool) {
  for (const RevealTool& r : kReveal)
    if (r.tool == tool) return &r;
  return nullptr;
}

}  // namespace

DialogTemplate CRightPaneRetouch::Template() {
  using K = ControlKind;
  DialogTemplate t;
  t.id = kTemplateId;
  t.size = {159, 280};
  t.style = ws::kChild;
  t.controls = BrushSliderRows(kSize, kSoft, kOpacity);
  t.controls.insert(t.controls.end(), {
      {K::StaticText, 1037, {0, 62, 159, 72}, "Paint Tools"},
      {K::PushButton, kUnderpaint, {6, 76, 153, 88}, "Underpaint Reveal Brush"},
      {K::PushButton, kSoftReveal, {6, 90, 153, 102}, "Soft Reveal Brush"},
      {K::PushButton, kInput, {6, 104, 153, 116}, "Input Photo Brush (Prep)"},
      {K::PushButton, kCanvas, {6, 118, 153, 130}, "Canvas Reveal Brush"},
      {K::PushButton, kRevert, {6, 132, 153, 144}, "Revert to 'As Painted'"},
      {K::StaticText, 1040, {0, 150, 159, 160}, "Clone Tool"},
      {K::PushButton, kClone, {6, 164, 153, 176}, "Clone Brush"},
      {K::StaticText, 1041, {6, 180, 153, 188}, "Set Source:  ALT or Right Click"},
      {K::StaticText, 1042, {6, 189, 153, 197}, "Unlink: CTRL"},
      {K::StaticText, 1038, {0, 203, 159, 213}, "Whole Image"},
      {K::PushButton, kReset, {6, 217, 153, 229}, "Reset All"},
      {K::PushButton, kFill, {6, 231, 153, 243}, "Fill with selected Paint Tool"},
      {K::StaticText, 1039, {0, 249, 159, 259}, "Preview"},
      {K::PushButton, kFit, {6, 263, 54, 275}, "Fit Screen"},
      {K::PushButton, kZoom, {56, 263, 104, 275}, "Zoom"},
      {K::PushButton, kFull, {106, 263, 153, 275}, "100%"},
  });
  return t;
}

CRightPaneRetouch::CRightPaneRetouch(Window* parent) : CBlackDlg(Template(), parent) {
  for (int i = 0; i < 5; ++i) Attach(kHeads[i], m_head[i]);
}

bool CRightPaneRetouch::OnInitDialog() {
  m_bCreated = true;
  CBlackDlg::OnInitDialog();
  BindStrip(this, kApply, kRemove);
  for (int id : {kSize, kSoft, kOpacity}) SetSliderBarMode(id, true, false, 1.0f);
  SetupSlider(kSize, 0, 255, 128, ui::CBlackSlider::kPlain);
  SetupSlider(kSoft, 0, 60, 30, ui::CBlackSlider::kPlain);
  SetupSlider(kOpacity, 0, 100, 50, ui::CBlackSlider::kPlain);
  for (int id : {kUnderpaint, kSoftReveal, kInput, kCanvas, kRevert, kClone, kReset, kFill, kFit, kZoom, kFull})
    SetButtonRaised(id, true);
  for (int i = 0; i < 5; ++i) m_head[i].SetEnabled(1);
  UpdateToolButtons();
  UpdateEnabledState();
  return true;
}

void CRightPaneRetouch::UpdateEnabledState() {
  m_bEnabled = m_pDoc && m_pDoc->IsIdle() && !m_pDoc->IsPainting() && m_pDoc->Output().HasImage();
  if (!IsCreated()) return;
  const bool up = !m_bActive || CISImageEx::TempImageExists("wyltemp_up.tmp");
  const bool dr = !m_bActive || CISImageEx::TempImageExists("wyltemp_dr.tmp");
  const bool clr = !m_bActive || CISImageEx::TempImageExists("wyltempclr.tmp");
  EnableStrip(m_bEnabled);
  for (int id : {kSize, kSoft, kOpacity, kInput, kRevert, kClone, kReset, kFill, kFit, kZoom, kFull})
    EnablePaneControl(*this, id, m_bEnabled);
  EnablePaneControl(*this, kUnderpaint, m_bEnabled && up);
  EnablePaneControl(*this, kSoftReveal, m_bEnabled && dr);
  EnablePaneControl(*this, kCanvas, m_bEnabled && clr);
}

void CRightPaneRetouch::UpdateToolButtons() {
  const std::pair<int, int> buttons[] = {{1, kUnderpaint}, {2, kSoftReveal}, {3, kRevert},
                                         {4, kInput},      {5, kCanvas},     {6, kClone}};
  for (const auto& [tool, id] : buttons) SetButtonLook(id, tool == m_nTool ? 1 : 0, tool == m_nTool, false);
}

void CRightPaneRetouch::SetPending(bool on) {
  if (m_bPending == on) return;
  m_bPending = on;
  if (m_pStrip) m_pStrip->SetApplyHighlight(on);
}

void CRightPaneRetouch::ChooseRevealTool(int tool) {
  const RevealTool* r = RevealOf(tool);
  if (!r) return;
  if (tool == 4 || tool == 5) m_pDoc->Composer().PrepareProcessedInput();
  CISImageEx source;
  // LoadTempImage gives 1 when the image was found.
  if (source.LoadTempImage(r->image) != 1 || !source.HasImage() ||
      (source.m_nBits != 24 && source.ConvertToRGB() != 0)) {
    m_pDoc->Host().MessageBox(r->missing);
    return;  // the tool stays as it was
  }
  m_pDoc->Panes().RetouchSource().TakeOver(source);
  m_nTool = tool;
  m_pDoc->Panes().SetRetouchTool(tool);
  UpdateToolButtons();
}

void CRightPaneRetouch::FillWholeImage() {
  CPanePreviews& pv = m_pDoc->Panes();
  const CISImageEx& painted = m_pDoc->Composer().FinalCanvasRGB();
  if (!painted.HasImage()) return;
  pv.RetouchImage().Copy(painted);
  const int32_t w = static_cast<int32_t>(pv.RetouchImage().m_nWidth), h = static_cast<int32_t>(pv.RetouchImage().m_nHeight);
  if (const RevealTool* r = RevealOf(pv.RetouchTool())) {
    if (pv.RetouchTool() == 4) m_pDoc->Composer().PrepareProcessedInput();
    CISImageEx source;
    if (source.LoadTempImage(r->image) == 1 && source.HasImage() && (source.m_nBits == 24 || source.ConvertToRGB() == 0)) {
      if (static_cast<int32_t>(source.m_nWidth) != w || static_cast<int32_t>(source.m_nHeight) != h)
        source.ResizeBilinear(w, h);
      pv.RetouchImage().TakeOver(source);
    }
  }
  pv.RetouchStrokeStart().Copy(pv.RetouchImage());
  m_pDoc->UpdateRetouchPreview(true);
  SetPending(true);
}

void CRightPaneRetouch::OnPaneActivated() {
  if (!IsCreated() || m_bActive) return;
  m_bActive = true;
  UpdateEnabledState();
  if (!m_bEnabled || !m_pDoc) return;
  const CGeneralBrush& b = m_pDoc->Panes().Brush();
  SetupSlider(kSize, 0, 255, b.GetDiameter(), ui::CBlackSlider::kPlain);
  SetupSlider(kSoft, 0, 60, static_cast<int>(b.GetSoftness()), ui::CBlackSlider::kPlain);
  SetupSlider(kOpacity, 0, 100, b.GetOpacity(), ui::CBlackSlider::kPlain);
  m_pDoc->Panes().SetRetouchTool(m_nTool);
  m_pDoc->EnterRetouchPreview();
  if (m_pDoc->Panes().RetouchImage().HasImage()) SetPending(true);
}

void CRightPaneRetouch::OnPaneDeactivated() {
  if (!IsCreated() || !m_bActive) return;
  if (m_pDoc) m_pDoc->LeaveRetouchPreview();
  m_bActive = false;
}

void CRightPaneRetouch::OnRunStateChanged(int) {
  if (!m_bCreated || !m_bActive) return;
  UpdateEnabledState();
  if (!m_pDoc) return;
  if (m_bEnabled)
    m_pDoc->EnterRetouchPreview();
  else
    m_pDoc->LeaveRetouchPreview();
}

bool CRightPaneRetouch::OnCommand(int id, int code, Window* sender) {
  if (!m_pDoc || code != BN_CLICKED) return CBlackDlg::OnCommand(id, code, sender);
  // Never while a painting runs: the worker owns the painting then.
  const bool ready = m_pDoc->IsIdle() && !m_pDoc->IsPainting() && m_pDoc->Output().HasImage();
  switch (id) {
    case kUnderpaint: if (ready) ChooseRevealTool(1); return true;
    case kSoftReveal: if (ready) ChooseRevealTool(2); return true;
    case kInput: if (ready) ChooseRevealTool(4); return true;
    case kCanvas: if (ready) ChooseRevealTool(5); return true;
    case kRevert:
    case kClone:
      if (ready) {
        const int tool = id == kRevert ? 3 : 6;
        if (tool == 6) m_pDoc->Panes().ClearCloneSource();
        m_pDoc->Panes().RetouchSource().Copy(m_pDoc->Composer().FinalCanvasRGB());
        m_nTool = tool;
        m_pDoc->Panes().SetRetouchTool(tool);
        UpdateToolButtons();
      }
      return true;
    case kFill: if (ready) FillWholeImage(); return true;
    case kReset:
      if (ready) {
        m_pDoc->Panes().RetouchImage().Free();
        m_pDoc->UpdateRetouchPreview(true);
      }
      return true;
    case kFit:
    case kZoom:
    case kFull:
      m_pDoc->Panes().SetPreviewZoom(id == kFit ? 0 : id == kZoom ? 1 : 2);
      m_pDoc->UpdateRetouchPreview(true);
      return true;
    case kApply:
      if (ready) {
        SetPending(false);
        m_pDoc->ApplyRetouchToPainting();
      }
      return true;
    case kRemove:
      if (ready) {
        SetPending(false);
        m_pDoc->RemoveRetouchFromPainting();
      }
      return true;
    default: break;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

void CRightPaneRetouch::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (m_pDoc && (sender == GetControl(kSize) || sender == GetControl(kSoft) || sender == GetControl(kOpacity))) {
    CGeneralBrush& b = m_pDoc->Panes().Brush();
    b.SetDiameter(GetSliderPos(kSize));
    b.SetSoftness(GetSliderPos(kSoft));
    b.SetOpacity(GetSliderPos(kOpacity));
    // The mask is rebuilt once, at the end of the drag; while the slider
    // moves the view shows the brush's size in its middle.
    if (code == 8) b.Build();
    m_pDoc->Panes().SetBrushPreview(code != 8);
    m_pDoc->Host().RedrawViews(false);
  }
  CBlackDlg::OnScroll(o, code, pos, sender);
}

bool CRightPaneRetouch::PreTranslateMessage(const InputMessage& m) {
  if (IsPaneDialogKey(m)) return true;
  return CBlackDlg::PreTranslateMessage(m);
}

}  // namespace wyl
