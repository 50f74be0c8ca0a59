#include "ui/c1602lcd_disp.h"

#include <chrono>
#include <vector>

#include "imaging/is_image_ex.h"
#include "platform/gui/dc.h"
#include "ui/kit_window.h"

namespace wyl::ui {
namespace {
uint32_t TickCount() {
  using namespace std::chrono;
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

void C1602lcdDisp::UseGreenPalette() {
  m_renderer.m_crLit = RGB(45, 65, 4);
  m_renderer.m_crUnlit = RGB(141, 165, 42);
  m_renderer.m_crBack = RGB(164, 185, 8);
}

bool C1602lcdDisp::CreateOverControl(Window* parent, Window* placeholder) {
  if (!parent || !placeholder || !placeholder->IsCreated()) return false;
  // The placeholder stays as it is.
  return Create(parent->ScreenToClient(placeholder->GetWindowRect()), parent);
}

bool C1602lcdDisp::Create(const Rect& r, Window* parent) {
  if (!Window::Create(parent, r, kKitWindowId, {}, ws::kChild | ws::kVisible)) return false;
  ShowWindow(true);
  return true;
}

void C1602lcdDisp::SetText(std::string_view text) {
  if (text == m_strDisplayed) return;
  if (!IsCreated()) {
    m_strDisplayed = text;
    return;
  }
  const uint32_t now = TickCount();
  if (uint32_t(now - m_nLastRender) > 32) {
    m_nLastRender = now;
    RenderText(text);
    return;
  }
  m_strPending = text;
  if (!m_bTimerPending) {
    SetTimer(kRenderTimer, 50);
    m_bTimerPending = true;
  }
}

void C1602lcdDisp::OnTimer(int id) {
  if (id != kRenderTimer) return;
  KillTimer(kRenderTimer);
  m_bTimerPending = false;
  if (m_strPending != m_strDisplayed) {
    m_nLastRender = TickCount();
    RenderText(m_strPending);
  }
}

void C1602lcdDisp::RenderText(std::string_view text) {
  std::string t(text);
  t.append(38, ' ');
  t.resize(size_t(std::max(0, m_nColumns)));
  m_strDisplayed = t;
  ++m_nRenders;
  int w = 0, h = 0;
  m_renderer.MeasureText(m_nColumns, 1, &w, &h);
  if (w <= 0 || h <= 0) return;
  std::vector<uint8_t> rows(size_t(w) * size_t(h) * 4, 255);
  m_renderer.DrawText(rows.data(), w, h, 0, 0, t);
  Bitmap img;
  img.FromBottomUpRows(rows.data(), w, h, w * 4);
  const Rect rc = GetClientRect();
  const int aw = rc.Width() - 5, ah = rc.Height() - 5;
  if (aw <= 0 || ah <= 0) return;
  const double ratio = double(h) / double(w);
  int tw, th;
  if (ah >= int(aw * ratio)) tw = aw, th = int(aw * ratio);
  else tw = int(ah / ratio), th = ah;
  m_image = img.Scaled(std::max(1, tw), std::max(1, th), true);
  if (m_nSharpen > 0) {
    // Through a 24-bit image and back: the display keeps no alpha.
    const int iw = m_image.Width(), ih = m_image.Height();
    std::vector<uint8_t> bgra(size_t(iw) * size_t(ih) * 4);
    CISImageEx im;
    if (m_image.ToBottomUpRows(bgra.data(), iw * 4) && im.CreateFromBGRA(bgra.data(), iw, ih) == 0 &&
        im.Sharpen(5) == 0 && im.CopyToBGRA(bgra.data(), iw, ih) == 0)
      m_image.FromBottomUpRows(bgra.data(), iw, ih, iw * 4);
  }
  Invalidate(false);
}

void C1602lcdDisp::OnPaint(Dc& dc) {
  const Rect rc = GetClientRect();
  dc.FillSolidRect(rc, m_renderer.m_crBack);
  if (!m_image.IsEmpty())
    dc.DrawBitmap(m_image, Point((rc.Width() - m_image.Width()) / 2, (rc.Height() - m_image.Height()) / 2));
}

}  // namespace wyl::ui
