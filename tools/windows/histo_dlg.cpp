#include "tools/windows/histo_dlg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "ui/black_button.h"
#include "ui/black_tab_ctrl.h"
#include "ui/c_triple_slider.h"
#include "ui/slider_control.h"

namespace wyl {

namespace {

constexpr int kInternal = -100;

std::string Int(int v) { return std::to_string(v); }

// The eyedropper strip: two 16 x 16 cells (idle, armed) of a pipette whose
// tip shows the point it picks (black or white), on magenta.
Bitmap PickerStrip(bool white_tip) {
  Bitmap b(32, 16);
  b.Fill(0xFFFF00FF);
  Dc dc(b);
  for (int cell = 0; cell < 2; ++cell) {
    const int o = cell * 16;
    const Colorref body = cell ? RGB(255, 160, 40) : RGB(200, 200, 200);
    // The bulb at the top right, the glass running down to the bottom left.
    dc.FillSolidRect(Rect(o + 10, 1, o + 15, 6), body);
    for (int i = 0; i < 8; ++i) dc.FillSolidRect(Rect(o + 9 - i, 5 + i, o + 11 - i, 7 + i), body);
    dc.FillSolidRect(Rect(o + 1, 12, o + 4, 15), white_tip ? RGB(255, 255, 255) : RGB(0, 0, 0));
    dc.FrameRect(Rect(o + 1, 12, o + 4, 15), RGB(120, 120, 120));
  }
  return b;
}

Cursor PickCursor() {
  Bitmap b(16, 16);
  Dc dc(b);
  for (int i = 0; i < 9; ++i) {
    dc.SetPixel(Point(1 + i, 14 - i), RGB(0, 0, 0));
    dc.SetPixel(Point(2 + i, 14 - i), RGB(255, 255, 255));
  }
  dc.FillSolidRect(Rect(10, 1, 15, 6), RGB(0, 0, 0));
  dc.FrameRect(Rect(10, 1, 15, 6), RGB(255, 255, 255));
  return Cursor(b, Point(1, 14));
}

}  // namespace

CHistoDlg::CHistoDlg(Window* parent) : CBlackDlg(MakeTemplate(), parent), m_PickCursor(PickCursor()) {}

CHistoDlg::~CHistoDlg() = default;

DialogTemplate CHistoDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Histogram";
  t.size = {268, 234};
  const uint32_t edit = ws::kClientEdge | ws::kTabStop;
  t.controls = {
      {ControlKind::Custom, kTabs, {7, 2, 261, 16}, ""},
      {ControlKind::StaticText, kHistoHolder, {7, 20, 174, 96}, "", ws::kHidden},
      {ControlKind::StaticText, kGraphHolder, {180, 20, 261, 96}, "", ws::kHidden},
      {ControlKind::StaticText, -1, {7, 102, 120, 111}, "Input Levels"},
      {ControlKind::Custom, kInputSlider, {7, 112, 261, 125}, ""},
      {ControlKind::Edit, kInBlackEdit, {7, 128, 37, 140}, "", edit},
      {ControlKind::Edit, kGammaEdit, {119, 128, 149, 140}, "", edit},
      {ControlKind::Edit, kInWhiteEdit, {231, 128, 261, 140}, "", edit},
      {ControlKind::StaticText, -1, {7, 146, 120, 155}, "Output Levels"},
      {ControlKind::Custom, kOutputSlider, {7, 156, 261, 169}, ""},
      {ControlKind::Edit, kOutBlackEdit, {7, 172, 37, 184}, "", edit},
      {ControlKind::Custom, kOutBlackButton, {38, 172, 45, 184}, ""},
      {ControlKind::Edit, kOutWhiteEdit, {223, 172, 253, 184}, "", edit},
      {ControlKind::Custom, kOutWhiteButton, {254, 172, 261, 184}, ""},
      {ControlKind::PushButton, kBlackPicker, {7, 213, 27, 227}, "", ws::kTabStop},
      {ControlKind::PushButton, kWhitePicker, {30, 213, 50, 227}, "", ws::kTabStop},
      {ControlKind::PushButton, IDCANCEL, {150, 213, 200, 227}, "Cancel", ws::kTabStop},
      {ControlKind::PushButton, IDOK, {211, 213, 261, 227}, "OK", ws::kDefaultButton | ws::kTabStop},
  };
  return t;
}

std::unique_ptr<Window> CHistoDlg::CreateControl(const ControlTemplate& t) {
  switch (t.id) {
    case kTabs: {
      auto w = std::make_unique<ui::CBlackTabCtrl>();
      m_pTabs = w.get();
      return w;
    }
    case kInputSlider:
    case kOutputSlider: {
      auto w = std::make_unique<ui::CCTripleSlider>();
      (t.id == kInputSlider ? m_pInput : m_pOutput) = w.get();
      return w;
    }
    case kOutBlackButton:
    case kOutWhiteButton: return std::make_unique<ui::CSliderControl>();
    default: return CBlackDlg::CreateControl(t);
  }
}

int CHistoDlg::GetTab() const { return m_pTabs ? m_pTabs->GetCurSel() : 0; }

void CHistoDlg::Apply() {
  BuildLevelsTables(m_Values, m_Levels);
  if (!m_pPreviewPixels || !m_pSourcePixels) return;
  ApplyLevelsPreview(m_Levels, m_pSourcePixels, m_pPreviewPixels, m_nWidth, m_nHeight);
  if (m_pPreview && m_pPreview->IsCreated()) m_pPreview->Invalidate(false);
}

bool CHistoDlg::OnInitDialog() {
  ExcludeControl(kInputSlider);
  ExcludeControl(kOutputSlider);
  ExcludeControl(kOutBlackButton);
  ExcludeControl(kOutWhiteButton);
  CBlackDlg::OnInitDialog();
  if (auto* b = dynamic_cast<ui::CSliderControl*>(GetControl(kOutBlackButton)))
    b->AttachToBuddy(GetControl(kOutBlackEdit), 0, 255, true);
  if (auto* b = dynamic_cast<ui::CSliderControl*>(GetControl(kOutWhiteButton)))
    b->AttachToBuddy(GetControl(kOutWhiteEdit), 0, 255, true);
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kBlackPicker))) {
    b->LoadImageStrip(PickerStrip(false), 16, RGB(255, 0, 255));
    b->SetImageIndex(0);
  }
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kWhitePicker))) {
    b->LoadImageStrip(PickerStrip(true), 16, RGB(255, 0, 255));
    b->SetImageIndex(0);
  }
  {
    OverrideCursor wait;
    if (Window* h = GetControl(kHistoHolder)) m_HistoWnd.Create(h->GetRectInParent(), this);
    if (m_pSourcePixels && m_nWidth > 0 && m_nHeight > 0)
      m_Histogram.ComputeHistogram(m_pSourcePixels, m_nWidth, m_nHeight, 4, 8);
    else
      m_Histogram.ClearTables();
    m_HistoWnd.SetHistogram(m_Histogram.Red(), m_Histogram.Green(), m_Histogram.Blue(), m_Histogram.Extra(), 255);
  }
  if (Window* g = GetControl(kGraphHolder)) m_Graph.Create(g->GetRectInParent(), this);
  m_Graph.m_pRed = m_Levels.Red();
  m_Graph.m_pGreen = m_Levels.Green();
  m_Graph.m_pBlue = m_Levels.Blue();
  if (m_pOutput) m_pOutput->m_bOutputMode = 1;
  UpdateEditTexts();
  if (m_pTabs) {
    const char* names[] = {"RGB", "Red", "Green", "Blue", "Intensity"};
    for (int i = 0; i < 5; ++i) m_pTabs->InsertItem(i, names[i]);
    m_pTabs->SetCurSel(0);
  }
  OnTabChanged();
  Apply();
  return true;
}

void CHistoDlg::LoadSliders(int c) {
  if (c < 0 || !m_pInput || !m_pOutput) return;
  if (m_Values.gamma[c] == 0) m_Values.gamma[c] = 0.1;
  m_pInput->m_nLow = m_Values.inBlack[c];
  m_pInput->m_nHigh = m_Values.inWhite[c];
  m_pInput->m_dRatio = 1.0 / m_Values.gamma[c];
  m_pInput->UpdateMiddleValue();
  m_pOutput->m_nLow = m_Values.outBlack[c];
  m_pOutput->m_nHigh = m_Values.outWhite[c];
}

void CHistoDlg::RedrawParts() {
  if (m_pInput) m_pInput->Invalidate(false);
  if (m_pOutput) m_pOutput->Invalidate(false);
  if (m_Graph.IsCreated()) m_Graph.Invalidate(false);
  if (m_HistoWnd.IsCreated()) m_HistoWnd.Invalidate(false);
}

void CHistoDlg::OnTabChanged() {
  const int tab = GetTab();
  m_HistoWnd.m_nChannel = tab;
  LoadSliders(LevelsChannelShownOnTab(tab));
  if (m_pInput) m_HistoWnd.SetLevels(m_pInput->m_nLow, m_pInput->m_nHigh);
  m_HistoWnd.RenderHistogram();
  RedrawParts();
  UpdateEditTexts();
}

void CHistoDlg::UpdateEditTexts() {
  if (!m_pInput || !m_pOutput) return;
  m_bWritingTexts = 1;
  SetControlText(kInBlackEdit, Int(m_pInput->m_nLow));
  SetControlText(kInWhiteEdit, Int(m_pInput->m_nHigh));
  SetControlText(kGammaEdit, FormatLevelsGamma(LevelsGammaFromRatio(m_pInput->m_dRatio)));
  SetControlText(kOutBlackEdit, Int(m_pOutput->m_nLow));
  SetControlText(kOutWhiteEdit, Int(m_pOutput->m_nHigh));
  m_bWritingTexts = 0;
}

void CHistoDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (m_pInput && m_pOutput) {
    if (m_Graph.IsCreated()) m_Graph.Invalidate(false);
    if (pos != kInternal) UpdateEditTexts();
    LevelsChannel ch;
    ch.gamma = LevelsGammaFromRatio(m_pInput->m_dRatio);
    ch.inBlack = m_pInput->m_nLow;
    ch.inWhite = m_pInput->m_nHigh;
    ch.outBlack = m_pOutput->m_nLow;
    ch.outWhite = m_pOutput->m_nHigh;
    m_HistoWnd.SetLevels(ch.inBlack, ch.inWhite);
    StoreLevelsFromTab(m_Values, GetTab(), ch);
    Apply();
  }
  CBlackDlg::OnScroll(o, code, pos, sender);
}

void CHistoDlg::OnEditUpdate() {
  if (!m_pInput || !m_pOutput) return;
  const LevelsChannel ch = ParseLevelsEdits(GetControlText(kInBlackEdit), GetControlText(kGammaEdit),
                                            GetControlText(kInWhiteEdit), GetControlText(kOutBlackEdit),
                                            GetControlText(kOutWhiteEdit));
  m_pInput->m_nLow = ch.inBlack;
  m_pInput->m_nHigh = ch.inWhite;
  m_pInput->m_dRatio = LevelsRatioFromGamma(ch.gamma);
  m_pInput->UpdateMiddleValue();
  m_pOutput->m_nLow = ch.outBlack;
  m_pOutput->m_nHigh = ch.outWhite;
  OnScroll(Orientation::Horizontal, 0, kInternal, m_pInput);
  SetTimer(kEditTimer, 400);
  m_pInput->Invalidate(false);
  m_pOutput->Invalidate(false);
}

void CHistoDlg::OnTimer(int id) {
  if (id == kEditTimer) {
    KillTimer(kEditTimer);
    OnScroll(Orientation::Horizontal, 8, kInternal, m_pInput);
    UpdateEditTexts();  // the limited values replace what was typed
    return;
  }
  CBlackDlg::OnTimer(id);
}

bool CHistoDlg::OnNotify(int id, int code, Window* sender) {
  if (id == kTabs && code == TCN_SELCHANGE) {
    OnTabChanged();
    return true;
  }
  return CBlackDlg::OnNotify(id, code, sender);
}

void CHistoDlg::ShowPickerCells(int black, int white) {
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kBlackPicker))) b->SetImageIndex(black);
  if (auto* b = dynamic_cast<ui::CBlackButton*>(GetControl(kWhitePicker))) b->SetImageIndex(white);
}

void CHistoDlg::StartPick(int mode) {
  if (m_pPreviewPixels && m_pSourcePixels && m_nWidth > 0 && m_nHeight > 0)
    std::memcpy(m_pPreviewPixels, m_pSourcePixels, size_t(m_nWidth) * size_t(m_nHeight) * 4);
  if (m_pPreview && m_pPreview->IsCreated()) m_pPreview->Invalidate(false);
  SetCapture();
  m_nPickMode = mode;
  SetCursor(m_PickCursor);
  ShowPickerCells(mode == 1 ? 1 : 0, mode == 2 ? 1 : 0);
}

bool CHistoDlg::OnCommand(int id, int code, Window* sender) {
  if (code == EN_CHANGE && (id == kInBlackEdit || id == kGammaEdit || id == kInWhiteEdit || id == kOutBlackEdit ||
                            id == kOutWhiteEdit)) {
    if (!m_bWritingTexts) OnEditUpdate();
    return true;
  }
  if (code == BN_CLICKED && (id == kBlackPicker || id == kWhitePicker)) {
    StartPick(id == kBlackPicker ? 1 : 2);
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

Colorref CHistoDlg::SampleScreenColour(Point screen) {
  Window* w = Window::WindowFromPoint(screen);
  if (!w) return 0;
  // The window under the point is rendered and its 10 x 10 patch whose
  // top-left corner lies 5 pixels left of and above the point is averaged.
  const Bitmap b = w->Render();
  if (b.IsEmpty()) return 0;
  const Point origin = w->ClientToScreen(Point(0, 0));
  uint8_t patch[10 * 10 * 4] = {};
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const int bx = screen.x - origin.x - 5 + x, by = screen.y - origin.y - 5 + y;
      if (bx < 0 || by < 0 || bx >= b.Width() || by >= b.Height()) continue;
      const Colorref c = b.GetColor(bx, by);
      uint8_t* p = patch + (size_t(y) * 10 + size_t(x)) * 4;
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  return AverageLevelsPatch(patch);
}

void CHistoDlg::OnLButtonDown(unsigned keys, Point pt) {
  Window::ReleaseCapture();
  if (m_nPickMode > 0) {
    ShowPickerCells(0, 0);
    const Colorref c = SampleScreenColour(ClientToScreen(pt));
    ApplyLevelsPick(m_Values, m_nPickMode, c);
    BuildLevelsTables(m_Values, m_Levels);
    Apply();
    if (m_Graph.IsCreated()) m_Graph.Invalidate(false);
    const int tab = GetTab();
    if (tab >= 1 && tab <= 3) {
      LoadSliders(tab - 1);
      RedrawParts();
    }
    UpdateEditTexts();
    m_nPickMode = 0;
    SetCursor(Cursor());
  }
  CBlackDlg::OnLButtonDown(keys, pt);
}

void CHistoDlg::OnOK() { EndDialog(IDOK); }

void CHistoDlg::OnDestroy() {
  KillTimer(kEditTimer);
  CBlackDlg::OnDestroy();
}

}  // namespace wyl
