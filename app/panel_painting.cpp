// The "Mouse Assisted Painting" page: tool buttons, the brush tiles with
// their bans and probabilities, pressure and the end-of-cycle choice.
#include "app/panel_painting.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "document/wyl_doc.h"
#include "templates/template_files.h"
#include "ui/black_slider.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

constexpr int kSheetSide = 500, kSheetTiles = 10;
constexpr const char* kNoPreview =
    "Preview not available.\n(Old template version)\nResave the template in the Tools-Template Editor.";

struct ToolButton {
  int id;
  int mode;
  const char* text;
  const char* icon;
};
constexpr ToolButton kTools[] = {
    {CPanelPainting::kAutoId, 0, "Auto Brush", "rp_auto"},
    {CPanelPainting::kAreaAutoId, 1, "Area Auto Brush", "rp_area_auto"},
    {CPanelPainting::kRepaintId, 2, "Repaint", "rp_repaint"},
    {CPanelPainting::kSelectedOnlyId, 3, "Selected Only Brush", "rp_selected_only"},
    {CPanelPainting::kSoftRevealId, 4, "Soft Reveal Brush", "rp_soft_reveal"},
    {CPanelPainting::kUnderpaintId, 5, "Underpaint Reveal Brush", "rp_underpaint"},
    {CPanelPainting::kFineAreaId, 6, "Fine Area Auto Brush", "rp_fine_auto"},
};

}  // namespace

DialogTemplate CPanelPainting::Template() {
  DialogTemplate t;
  t.id = kDialogId;
  t.caption = "Mouse Assisted Painting";
  t.size = {150, 318};
  t.style = ws::kChild;
  t.controls.push_back({ControlKind::StaticText, kHeadId, {0, 2, 150, 12}, "Mouse Assisted Painting"});
  int y = 15;
  for (const ToolButton& b : kTools) {
    t.controls.push_back({ControlKind::PushButton, b.id, {4, y, 146, y + 13}, b.text});
    y += 15;
  }
  t.controls.push_back({ControlKind::Slider, kPressureId, {4, y + 1, 146, y + 19}, ""});
  y += 22;
  t.controls.push_back({ControlKind::StaticText, kProbHeadId, {0, y, 150, y + 10}, "Brush Probability"});
  y += 12;
  t.controls.push_back({ControlKind::StaticText, kListId, {4, y, 146, y + 92}, ""});
  y += 95;
  t.controls.push_back({ControlKind::Slider, kProbabilityId, {4, y, 100, y + 12}, ""});
  t.controls.push_back({ControlKind::PushButton, kBanId, {104, y, 146, y + 12}, "Ban Brush"});
  y += 16;
  t.controls.push_back({ControlKind::Slider, kPauseId, {4, y, 146, y + 12}, ""});
  y += 15;
  t.controls.push_back(
      {ControlKind::PushButton, kSaveId, {4, y, 146, y + 13}, "Save Changes To Favorites", ws::kHidden});
  y += 16;
  t.controls.push_back({ControlKind::StaticText, kBusyId, {4, y, 146, y + 12}, ""});
  return t;
}

CPanelPainting::CPanelPainting(Window* parent) : CBlackDlg(Template(), parent) {
  Attach(kProbHeadId, m_headProb);
  Attach(kHeadId, m_head);
}

CPanelPainting::~CPanelPainting() = default;

bool CPanelPainting::Build(Window& host) {
  if (!CreateModeless(&host, true)) return false;
  MoveWindow(host.GetClientRect());
  return true;
}

bool CPanelPainting::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  if (Window* ph = GetControl(kBusyId)) {
    m_nBusyTop = ph->GetRectInParent().top;
    m_busy.m_crBackground = RGB(37, 37, 38);
    m_busy.CreateOverControl(this, ph);
  }
  for (const ToolButton& b : kTools) SetButtonIcon(b.id, b.icon, true);
  SetupSlider(kPressureId, 0, 255, 255, ui::CBlackSlider::kPlain);
  SetSliderBarMode(kPressureId, true, false, 1.0f);
  if (auto* s = dynamic_cast<ui::CBlackSlider*>(GetControl(kPressureId))) s->m_strLabel = "Mouse Brush Pressure";
  SetupSlider(kPauseId, 0, 2, 0, ui::CBlackSlider::kValueName);
  if (auto* s = dynamic_cast<ui::CBlackSlider*>(GetControl(kPauseId)))
    for (const char* n : {"Non Stop", "Pause", "Stop"}) s->AddValueName(n);

  m_list.m_bBorder = true;
  m_list.SetColumnCount(3);
  m_list.m_dCellRatio = 1.0;
  m_list.m_nPopSize = 3;
  m_list.m_nProgressBar = -10;
  m_list.m_bKeyboardSearch = false;
  m_list.m_strEmptyText = kNoPreview;
  if (Window* ph = GetControl(kListId)) m_list.CreateOverControl(this, ph);

  SetupSlider(kProbabilityId, 0, 10, 10, ui::CBlackSlider::kStepped);
  AddSliderTick(kProbabilityId, 0, false);
  AddSliderTick(kProbabilityId, 10, true);
  // The laid-out rectangles, for sizing.
  m_szLayout = GetClientRect().GetSize();
  for (const ControlTemplate& c : Template().controls)
    if (Window* w = GetControl(c.id)) m_layout[c.id] = w->GetRectInParent();
  m_bBuilt = true;
  UpdateModeButtons();
  if (!m_strPending.empty()) LoadBrushTiles(m_strPending);
  return true;
}

bool CPanelPainting::PreTranslateMessage(const InputMessage& m) {
  if (m.kind == InputMessage::Kind::KeyDown && (m.vk == vk::kEscape || m.vk == vk::kReturn)) return true;
  return CBlackDlg::PreTranslateMessage(m);
}

void CPanelPainting::OnSize(int cx, int cy) {
  CBlackDlg::OnSize(cx, cy);
  if (!m_bBuilt) return;
  // Full-width controls follow the width (the ban button keeps to the right
  // edge); the brush list takes the spare height and what is under it keeps
  // to the bottom, above the busy animation.
  const int dx = std::max(-60, cx - m_szLayout.cx);
  int dy = 0;
  if (m_busy.IsCreated()) {
    const Rect& b = m_layout[kBusyId];
    const int top = std::max(m_nBusyTop, cy - b.Height() - 5);
    dy = top - b.top;
    m_busy.MoveWindow(Rect(b.left, top, b.right + dx, top + b.Height()));
  }
  const Rect& lr = m_layout[kListId];
  for (const auto& [id, r0] : m_layout) {
    if (id == kBusyId) continue;
    Rect r = r0;
    if (id == kBanId) {
      r.left += dx;
      r.right += dx;
    } else {
      r.right += dx;
    }
    if (id == kListId) {
      r.bottom += dy;
    } else if (r0.top >= lr.bottom) {
      r.top += dy;
      r.bottom += dy;
    }
    Window* w = id == kListId ? static_cast<Window*>(&m_list) : id == kHeadId ? static_cast<Window*>(&m_head)
                : id == kProbHeadId ? static_cast<Window*>(&m_headProb) : GetControl(id);
    if (w && w->IsCreated() && r.Width() > 10 && r.Height() > 4) w->MoveWindow(r);
  }
}

void CPanelPainting::OnTimer(int id) {
  KillTimer(id);
  if (!m_strPending.empty()) LoadBrushTiles(m_strPending);
  CBlackDlg::OnTimer(id);
}

bool CPanelPainting::OnMouseWheel(unsigned keys, int delta, Point pt) {
  m_list.OnParentMouseWheel(keys, delta, pt);
  return CBlackDlg::OnMouseWheel(keys, delta, pt);
}

bool CPanelPainting::OnCommand(int id, int code, Window* sender) {
  switch (id) {
    case kAutoId: OnAutoBrush(); return true;
    case kAreaAutoId: OnAreaAutoBrush(); return true;
    case kRepaintId: OnRepaint(); return true;
    case kSelectedOnlyId: OnSelectedOnlyBrush(); return true;
    case kSoftRevealId: OnSoftRevealBrush(); return true;
    case kUnderpaintId: OnUnderpaintRevealBrush(); return true;
    case kFineAreaId: OnFineAreaAutoBrush(); return true;
    case kBanId: OnBanBrush(); return true;
    case kSaveId: OnSaveChangesToFavorites(); return true;
    default: return CBlackDlg::OnCommand(id, code, sender);
  }
}

// ---- Tools -------------------------------------------------------------------------

void CPanelPainting::SetTool(int mode, bool grey, bool keep_selection, bool clear_full_view) {
  if (!m_pDoc) return;
  m_pDoc->Canvas().SetMouseBrushMode(mode);
  if (clear_full_view) m_pDoc->Set100PercentView(0);
  if (m_list.HasTileSheet()) {
    if (grey) m_list.GreyTileThumbnails();
    else m_list.RefreshTileThumbnails();
  }
  m_list.Invalidate();
  m_list.SetCurSel(keep_selection ? std::clamp(m_pDoc->m_nPanelBrush, -1, m_list.GetCount() - 1) : -1);
  UpdateModeButtons();
}

void CPanelPainting::OnAutoBrush() { SetTool(0, false, false, false); }
void CPanelPainting::OnAreaAutoBrush() { SetTool(1, false, false, true); }
void CPanelPainting::OnRepaint() { SetTool(2, true, true, true); }
void CPanelPainting::OnSelectedOnlyBrush() { SetTool(3, false, true, true); }
void CPanelPainting::OnSoftRevealBrush() { SetTool(4, true, true, true); }
void CPanelPainting::OnUnderpaintRevealBrush() { SetTool(5, true, true, true); }
void CPanelPainting::OnFineAreaAutoBrush() { SetTool(6, false, false, true); }

void CPanelPainting::UpdateModeButtons() {
  if (!m_pDoc || !m_bBuilt) return;
  const int mode = m_pDoc->Canvas().MouseBrushMode();
  for (const ToolButton& b : kTools) {
    const bool on = b.mode == mode;
    SetButtonLook(b.id, on ? 1 : 0, on, false);
  }
}

// ---- Brush list and sliders ------------------------------------------------------------

void CPanelPainting::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (sender == &m_list) {
    const int sel = m_list.GetCurSel();
    if (m_pDoc) {
      m_pDoc->m_nPanelBrush = sel;
      m_pDoc->Canvas().SetSelectedBrush(std::max(0, sel));
    }
    const int index = m_list.GetItemIndex(sel);
    if (index >= 0) {
      SetSliderPos(kProbabilityId, 10 - m_list.GetSubItemState(index));
      EnableSlider(kProbabilityId, m_list.IsItemEnabled(index));
    }
  } else if (sender == GetControl(kPauseId)) {
    if (m_pDoc) m_pDoc->m_nPauseStop = GetSliderPos(kPauseId);
  } else if (sender == GetControl(kPressureId) || sender == GetControl(kProbabilityId)) {
    if (m_pDoc) m_pDoc->m_nPanelOpacity = GetSliderPos(kPressureId);
    const int index = m_list.GetItemIndex(m_list.GetCurSel());
    if (index >= 0) m_list.SetSubItemState(index, uint8_t(10 - std::clamp(GetSliderPos(kProbabilityId), 0, 10)));
    StoreBrushChoices();
    m_list.Invalidate();
    m_list.UpdateWindow();
    if (sender == GetControl(kProbabilityId)) MarkChanged();
  }
  CBlackDlg::OnScroll(o, code, pos, sender);
}

void CPanelPainting::MarkChanged() {
  if (m_nChangesPending == 0 && m_list.GetCount() > 0) {
    m_nChangesPending = 1;
    ShowControl(kSaveId, true);
  }
}

void CPanelPainting::OnBanBrush() {
  const int index = m_list.GetItemIndex(m_list.GetCurSel());
  if (index < 0) return;
  const bool enabled = !m_list.IsItemEnabled(index);
  m_list.SetItemEnabled(index, enabled);
  m_list.Invalidate();
  EnableSlider(kProbabilityId, enabled);
  StoreBrushChoices();
  MarkChanged();
}

void CPanelPainting::StoreBrushChoices() {
  if (!m_pDoc) return;
  const int n = std::min(m_list.GetCount(), kMaxStored);
  for (int i = 0; i < n; ++i) {
    m_pDoc->m_bBrushBanned[size_t(i)] = m_list.IsItemEnabled(i) ? 0 : 1;
    m_pDoc->m_nBrushProbability[size_t(i)] = m_list.GetSubItemState(i);
  }
}

void CPanelPainting::RestoreBrushChoices() {
  if (!m_pDoc) return;
  const int n = std::min(m_list.GetCount(), kMaxStored);
  for (int i = 0; i < n; ++i) {
    m_list.SetItemEnabled(i, m_pDoc->m_bBrushBanned[size_t(i)] == 0);
    m_list.SetSubItemState(i, uint8_t(std::min<int>(m_pDoc->m_nBrushProbability[size_t(i)], 10)));
  }
  m_list.Invalidate();
  const int chosen = m_pDoc->m_nPanelBrush;
  const int index = m_list.GetItemIndex(chosen);
  if (chosen >= 0 && index >= 0) {
    SetSliderPos(kProbabilityId, 10 - m_list.GetSubItemState(index));
    EnableSlider(kProbabilityId, m_list.IsItemEnabled(index));
    m_list.SetCurSel(chosen);
  }
  SetSliderPos(kPressureId, std::clamp(m_pDoc->m_nPanelOpacity, 0, 255));
}

void CPanelPainting::OnSaveChangesToFavorites() {
  if (m_fnSaveToFavorites) m_fnSaveToFavorites(1);
  m_nChangesPending = 0;
  ShowControl(kSaveId, false);
}

// ---- Tiles ----------------------------------------------------------------------------

void CPanelPainting::LoadBrushTiles(const std::string& name) {
  // A copy: the name may be the pending one, cleared below.
  const std::string template_path = name;
  if (template_path.empty()) return;
  if (!m_bBuilt || !m_list.IsCreated()) {
    m_strPending = template_path;
    return;
  }
  m_strPending.clear();
  std::vector<uint8_t> sheet(size_t(kSheetSide) * kSheetSide * 4, 0);
  int32_t count = 0;
  const fs::path preview = fs::path(template_path).replace_extension(".preview");
  if (ReadObjectsPreview(sheet.data(), kSheetSide, kSheetSide, &count, preview) && count > 0) {
    m_list.SetTileSheet(sheet.data(), kSheetSide, kSheetSide, kSheetTiles, kSheetTiles,
                        std::min(count, kSheetTiles * kSheetTiles));
  } else {
    m_list.RemoveAll();
  }
  if (m_pDoc) {
    m_pDoc->m_nPanelBrush = 0;
    m_pDoc->Canvas().SetSelectedBrush(0);
  }
  m_list.SetCurSel(0);
  ShowControl(kSaveId, false);
  m_nChangesPending = 0;
  m_list.Invalidate();
  OnAreaAutoBrush();
}

// ---- Run state ----------------------------------------------------------------------------

void CPanelPainting::EnableBrushTools(bool running) {
  for (int id : {kAreaAutoId, kFineAreaId, kSelectedOnlyId, kRepaintId, kBanId}) EnableControl(id, true);
  EnableSlider(kPressureId, true);
  EnableSlider(kProbabilityId, true);
  m_list.EnableWindow(true);
  EnableControl(kSoftRevealId, running);
  EnableControl(kUnderpaintId, running);
  if (!running) {
    OnAreaAutoBrush();
    EnableSlider(kPauseId, false);
  }
}

void CPanelPainting::DisableBrushTools() {
  for (int id : {kAreaAutoId, kFineAreaId, kSelectedOnlyId, kRepaintId, kBanId}) EnableControl(id, false);
  m_list.EnableWindow(false);
  EnableSlider(kPressureId, false);
  EnableSlider(kProbabilityId, false);
  OnAreaAutoBrush();
}

void CPanelPainting::ShowPausePoints() {
  if (!m_pDoc) return;
  const int n = m_pDoc->m_nPauseDetailStrokes;
  EnableSlider(kPauseId, true);
  SetSliderPos(kPauseId, std::clamp(m_pDoc->m_nPauseStop, 0, 2));
  if (auto* s = dynamic_cast<ui::CBlackSlider*>(GetControl(kPauseId))) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "PAUSE at Detail:%d", n);
    s->SetValueName(1, buf);
    std::snprintf(buf, sizeof buf, "STOP at Detail:%d", n);
    s->SetValueName(2, buf);
    s->Invalidate();
  }
}

}  // namespace wyl
