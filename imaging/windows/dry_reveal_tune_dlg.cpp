#include "imaging/windows/dry_reveal_tune_dlg.h"

#include <algorithm>

#include "imaging/is_image_ex.h"
#include "imaging/windows/quick_bitmap_draw.h"
#include "platform/gui/cursor.h"
#include "platform/gui/dc.h"
#include "platform/gui/message_box.h"
#include "ui/black_button.h"
#include "ui/mem_dc2.h"

namespace wyl {

namespace {

// One named temporary image into a bitmap; false when the store has none.
bool LoadLayer(const char* name, CQuickBitmap& into) {
  CISImageEx img;
  if (img.LoadTempImage(name) != 1 || !img.HasImage()) return false;
  if (img.m_nBits != 24 && img.ConvertToRGB() != 0) return false;
  into.SetFromRGB(img.GetPixels(), int(img.m_nWidth), int(img.m_nHeight));
  return into.IsValid();
}

}  // namespace

// ---- The preview window ---------------------------------------------------------------

bool CDryRevealWnd::CreateOverControl(CDryRevealTuneDlg* parent, Window* placeholder) {
  if (!parent || !placeholder || !placeholder->IsCreated()) return false;
  const Rect r = parent->ScreenToClient(placeholder->GetWindowRect());
  placeholder->ShowWindow(false);
  return CreatePreview(r, parent);
}

bool CDryRevealWnd::CreatePreview(const Rect& r, CDryRevealTuneDlg* parent) {
  m_pParent = parent;
  if (!Create(parent, r, 123456, {}, ws::kChild | ws::kVisible)) return false;
  m_Result.Create(r.Width(), r.Height());
  m_Result.Fill(0, 0);
  m_Rollers.SetRow(kRowOverlay, "Overlay", 128, 0, 255, 0);
  m_Rollers.SetRow(kRowDarken, "Dark Strokes Strength", 128, 0, 255, 0);
  m_Rollers.SetRow(kRowLighten, "Light Strokes Strength", 128, 0, 255, 0);
  m_Rollers.SetRow(kRowStrength, "Vortrel Strength", 128, 0, 255, 0);  // the bar edits the strength
  m_Rollers.SetRow(kRowControlSet, "Control Set|Normal|Portrait", 0, 1, 0, 1);
  m_Rollers.SetRowCount(5);
  m_nNormalMarker = m_nValues[kNormalStrength];
  ShowWindow(true);
  return true;
}

bool CDryRevealWnd::LoadLayers() {
  m_Underpaint.Free();
  m_DryReveal.Free();
  const bool up = LoadLayer("wyltemp_up.tmp", m_Underpaint);
  const bool dr = LoadLayer("wyltemp_dr.tmp", m_DryReveal);
  return up && dr;
}

void CDryRevealWnd::FitToWindow() {
  if (!IsCreated() || !m_Underpaint.IsValid()) return;
  const Rect rc = GetClientRect();
  const int cw = rc.Width(), ch = rc.Height();
  const double x = double(m_Underpaint.Width()) / m_Underpaint.Height();
  const int f = int(cw / x);
  const int nh = std::min(ch, f);
  const int nw = ch < f ? int(x * ch) : cw;
  if (nw <= 0 || nh <= 0) return;
  m_Underpaint.Resize(nw, nh);
  if (m_DryReveal.IsValid()) m_DryReveal.Resize(nw, nh);
  m_Result.Create(nw, nh);
  m_Result.Fill(0, 255);
  Compose();
}

void CDryRevealWnd::Compose() {
  if (!m_Underpaint.IsValid() || !m_DryReveal.IsValid()) return;
  const int w = m_Underpaint.Width(), h = m_Underpaint.Height();
  if (m_DryReveal.Width() != w || m_DryReveal.Height() != h) return;  // both layers share one size
  if (!m_Result.IsValid() || m_Result.Width() != w || m_Result.Height() != h) m_Result.Create(w, h);
  const int l = ActiveValue(kNormalOverlay, kPortraitOverlay);
  const int k = ActiveValue(kNormalDarken, kPortraitDarken);
  const int hl = ActiveValue(kNormalLighten, kPortraitLighten);
  const int s = Strength();
  const uint8_t* up = m_Underpaint.GetData();
  const uint8_t* dr = m_DryReveal.GetData();
  uint8_t* out = m_Result.GetData();
  const size_t n = size_t(w) * size_t(h);
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) {
      const int u = up[i * 4 + c], d = dr[i * 4 + c];
      int m = d;
      if (l > 0) {
        const int ov = d < 128 ? 2 * d * u / 255 : 255 - 2 * (255 - d) * (255 - u) / 255;
        m = (d * (255 - l) + ov * l) >> 8;
      }
      if (k > 0) m = (m * (255 - k) + k * std::min(m, u)) >> 8;
      if (hl > 0) m = (m * (255 - hl) + hl * std::max(m, u)) >> 8;
      out[i * 4 + c] = uint8_t(std::clamp(((255 - s) * u + s * m) >> 8, 0, 255));
    }
}

int CDryRevealWnd::BarValue(int x) const {
  const int bw = m_rcBar.Width();
  return bw > 0 ? std::clamp(int((x - m_rcBar.left) * (255.0 / bw)), 0, 255) : 0;
}

// The shown set's overlay, darken and lighten into the strip's rollers.
void CDryRevealWnd::LoadRollers() {
  m_Rollers.SetValue(kRowOverlay, ActiveValue(kNormalOverlay, kPortraitOverlay));
  m_Rollers.SetValue(kRowDarken, ActiveValue(kNormalDarken, kPortraitDarken));
  m_Rollers.SetValue(kRowLighten, ActiveValue(kNormalLighten, kPortraitLighten));
}

// The rollers back into the shown set.
void CDryRevealWnd::TakeRollers() {
  SetActiveValue(kNormalOverlay, kPortraitOverlay, m_Rollers.GetValue(kRowOverlay));
  SetActiveValue(kNormalDarken, kPortraitDarken, m_Rollers.GetValue(kRowDarken));
  SetActiveValue(kNormalLighten, kPortraitLighten, m_Rollers.GetValue(kRowLighten));
}

void CDryRevealWnd::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  ui::CMemDC2 mem(target, rc);
  Dc& dc = mem.dc();
  const int cw = rc.Width(), ch = rc.Height();
  if (m_Result.IsValid()) {
    dc.FillSolidRect(rc, RGB(16, 16, 16));
    qbdraw::Draw(m_Result, dc, cw / 2 - m_Result.Width() / 2, ch / 2 - m_Result.Height() / 2);
  } else {
    dc.FillSolidRect(rc, RGB(16, 16, 16));
  }
  // The strength bar: cells of 12 pixels lit up to the strength, the
  // opening strength marked.
  Rect bar(rc.left + 20, rc.bottom - 60, rc.right - 20, rc.bottom - 30);
  m_rcBar = bar;
  dc.FillSolidRect(bar, RGB(64, 64, 64));
  Rect in(bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1);
  dc.FillSolidRect(in, RGB(37, 37, 38));
  const int iw = in.Width(), n = iw / 12;
  const double scale = n / 255.0;
  const int e = int(Strength() * scale);
  const int g = int((m_nControlSet == 1 ? m_nPortraitMarker : m_nNormalMarker) * scale);
  const int offset = (iw - 12 * n) / 2;
  if (n > 1)
    for (int i = 0; i < n; ++i) {
      Rect cell(in.left + offset + 12 * i, in.top + 2, in.left + offset + 12 * i + 12, in.bottom - 2);
      cell.DeflateRect(1, 1);
      dc.FillSolidRect(cell, RGB(99, 105, 124));
      cell.DeflateRect(1, 1);
      Colorref c = RGB(37, 37, 38);
      if (i == g) c = i > e ? RGB(172, 130, 134) : RGB(192, 128, 128);
      else if (i <= e) c = RGB(86, 152, 233);
      dc.FillSolidRect(cell, c);
    }
  // The roller strip over the picture's lower left corner.
  LoadRollers();
  for (int row : {int(kRowOverlay), int(kRowDarken), int(kRowLighten)}) m_Rollers.EnableRow(row, true);
  m_Rollers.HideRow(kRowStrength, true);
  m_Rollers.SetValue(kRowControlSet, m_nControlSet);
  m_Rollers.Draw(&m_rcRollers, dc, rc.left + 20, rc.bottom - 180, 160, 210);
}

void CDryRevealWnd::OnLButtonDown(unsigned keys, Point pt) {
  if (m_rcRollers.PtInRect(pt)) {
    // A nonzero answer: the set switch flipped; a roller drag answers 0.
    if (m_Rollers.OnLButtonDown(pt)) {
      m_nControlSet = m_Rollers.GetValue(kRowControlSet) ? 1 : 0;
      LoadRollers();
      Compose();
    }
  } else if (m_rcBar.PtInRect(pt) && m_rcBar.Width() > 0) {
    SetActiveValue(kNormalStrength, kPortraitStrength, BarValue(pt.x));
    Compose();
    m_bBarDrag = 1;
  }
  SetCapture();
  Invalidate();
}

void CDryRevealWnd::OnMouseMove(unsigned keys, Point pt) {
  if (m_bBarDrag && m_rcBar.PtInRect(pt)) {
    SetActiveValue(kNormalStrength, kPortraitStrength, BarValue(pt.x));
    // The composition waits until 50 ms after the last change.
    SetTimer(kComposeTimer, 50);
  } else if (m_Rollers.OnMouseMove(pt)) {
    TakeRollers();
    SetTimer(kComposeTimer, 50);
  }
  Invalidate();
}

void CDryRevealWnd::OnLButtonUp(unsigned keys, Point pt) {
  const bool dragged = m_Rollers.IsDragging();
  m_Rollers.OnLButtonUp();
  // Only after a roller drag: a click elsewhere leaves the strip's rows as
  // the last paint loaded them, which may be a set no longer shown.
  if (dragged) TakeRollers();
  Compose();
  m_bBarDrag = 0;
  if (GetCapture() == this) ReleaseCapture();
  Invalidate();
}

void CDryRevealWnd::OnTimer(int id) {
  if (id != kComposeTimer) return Window::OnTimer(id);
  KillTimer(kComposeTimer);
  Compose();
  Invalidate();
}

// ---- The dialog -------------------------------------------------------------------------------

CDryRevealTuneDlg::CDryRevealTuneDlg(Window* parent) : CBlackDlg(MakeTemplate(), parent) {}

DialogTemplate CDryRevealTuneDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Dry Reveal Adjust (Last finished painting)";
  t.font_face = "MS Shell Dlg";
  t.size = {601, 398};
  t.controls = {
      {ControlKind::StaticText, kPlaceholder, {9, 4, 596, 369}, ""},
      {ControlKind::PushButton, kZoom, {7, 377, 57, 391}, "Zoom", ws::kTabStop},
      {ControlKind::PushButton, IDCANCEL, {468, 377, 518, 391}, "Close", ws::kTabStop},
      {ControlKind::PushButton, IDOK, {530, 377, 594, 391}, "Apply", ws::kDefaultButton | ws::kTabStop},
  };
  return t;
}

bool CDryRevealTuneDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  std::copy(std::begin(m_nValues), std::end(m_nValues), std::begin(m_wndPreview.m_nValues));
  m_wndPreview.m_nNormalMarker = m_nValues[CDryRevealWnd::kNormalStrength];
  m_wndPreview.m_nPortraitMarker = m_nValues[CDryRevealWnd::kPortraitStrength];
  m_wndPreview.m_nControlSet = 0;
  // The placeholder reaches down into the bottom band, so the dialog base
  // gathered it there with the buttons, half outside the dialog: it goes back
  // under the caption, ending above the band.
  if (Window* ph = GetDlgItem(kPlaceholder)) {
    Rect r = MapDialogRect(Rect(9, 4, 596, 369));
    r.OffsetRect(0, kChildShift);
    int band_top = GetClientRect().bottom;
    for (int id : {int(kZoom), int(IDOK), int(IDCANCEL)})
      if (Window* b = GetDlgItem(id)) band_top = std::min(band_top, b->GetRectInParent().top);
    r.bottom = std::min(r.bottom, band_top - 6);
    ph->MoveWindow(r, false);
  }
  m_wndPreview.CreateOverControl(this, GetDlgItem(kPlaceholder));
  bool loaded;
  {
    OverrideCursor wait;
    loaded = m_wndPreview.LoadLayers();
  }
  if (!loaded)
    MessageBox(this,
               "Not enough steps were painted\nTo display the correct dry reveal image, you need to run the painting "
               "first",
               "", MB_OK);
  m_wndPreview.FitToWindow();
  return true;
}

void CDryRevealTuneDlg::OnZoom() {
  m_bZoom = !m_bZoom;
  SetButtonLook(kZoom, m_bZoom ? 1 : 0, m_bZoom != 0, false);
  if (Window* b = GetControl(kZoom)) b->Invalidate();
  OverrideCursor wait;
  m_wndPreview.LoadLayers();
  if (m_bZoom) {
    const Rect rc = m_wndPreview.GetClientRect();
    const int cw = rc.Width(), ch = rc.Height();
    for (CQuickBitmap* layer : {&m_wndPreview.m_Underpaint, &m_wndPreview.m_DryReveal}) {
      if (!layer->IsValid()) continue;
      const int left = layer->Width() / 2 - cw / 2, top = layer->Height() / 2 - ch / 2;
      layer->Crop(left, top, left + cw, top + ch);  // outside the layer: transparent black
    }
    m_wndPreview.m_Result.Free();
  } else {
    m_wndPreview.FitToWindow();
  }
  m_wndPreview.Compose();
  m_wndPreview.Invalidate();
}

void CDryRevealTuneDlg::OnApply() {
  if (!UpdateData(true)) return;
  std::copy(std::begin(m_wndPreview.m_nValues), std::end(m_wndPreview.m_nValues), std::begin(m_nValues));
  EndDialog(IDOK);
}

bool CDryRevealTuneDlg::OnCommand(int id, int code, Window* sender) {
  if (code == BN_CLICKED && id == IDOK) {
    OnApply();
    return true;
  }
  if (code == BN_CLICKED && id == kZoom) {
    OnZoom();
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

}  // namespace wyl
