#include "ui/brush_size_wnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/known_folders.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "ui/palette_combo.h"

namespace wyl::ui {

namespace {

constexpr Colorref kBackC = RGB(37, 37, 38);

// Ribs of a turning roller: 17 angles from w0 in steps of 10 degrees.
template <class F>
void Ribs(const Rect& r, Point start, Point current, F draw) {
  const int w0 = ((start.x - current.x) % 10) + 5;
  const int w = r.Width();
  for (int k = 0; k < 17; ++k) {
    const double a = (w0 + 10 * k) * 3.14159265358979 / 180;
    const int x = int(std::cos(a) * w / 2 + w / 2.0 + r.left);
    if (x > r.left && x < r.right - 1) draw(x, a);
  }
}

}  // namespace

std::string RelativeSizeCaption(int level) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "Relative Brush Size %d%%", int((25500 - level * 100) / 255));
  return buf;
}

bool CBrushHWnd::CreateOver(Window* owner, const Rect& rect) {
  m_pOwner = owner;
  if (m_strProgramFolder.empty()) m_strProgramFolder = GetProgramFolder();
  if (!Create(owner, rect, 123456, {}, ws::kChild | ws::kVisible)) return false;
  LoadPictures();
  ShowWindow(true);
  return true;
}

void CBrushHWnd::LoadPictures() {
  CISImageEx strip;
  const auto folder = m_strProgramFolder / "objectpacks";
  m_bStrip = strip.LoadFile(folder / "brushes_show.png") == kISOk && strip.m_nWidth > 0 && strip.m_nHeight > 0;
  if (m_bStrip) {
    const int w = int(strip.m_nWidth), h = int(strip.m_nHeight), bpp = int(strip.m_nBits) / 8;
    m_Normal.CreateFromSize(w, h, 24);
    m_Faded.CreateFromSize(w, h, 24);
    for (int y = 0; y < h; ++y) {
      const uint8_t* s = strip.GetPixels() + size_t(y) * strip.GetRowBytes();
      uint8_t* n = m_Normal.GetPixels() + size_t(y) * m_Normal.GetRowBytes();
      uint8_t* f = m_Faded.GetPixels() + size_t(y) * m_Faded.GetRowBytes();
      for (int x = 0; x < w; ++x, s += bpp, n += 3, f += 3) {
        const int R = s[0], G = bpp >= 3 ? s[1] : s[0], B = bpp >= 3 ? s[2] : s[0], a = bpp == 4 ? s[3] : 255;
        n[0] = uint8_t((R * a + 37 * (255 - a)) / 255);
        n[1] = uint8_t((G * a + 37 * (255 - a)) / 255);
        n[2] = uint8_t((B * a + 38 * (255 - a)) / 255);
        const int A = a * 70 / 255, L = (29 * B + 77 * R + 150 * G) >> 8;
        f[0] = f[1] = uint8_t((L * A + 37 * (255 - A)) / 255);
        f[2] = uint8_t((L * A + 38 * (255 - A)) / 255);
      }
    }
  } else {
    m_Normal.LoadFile(folder / "brush1.pne");
    m_Faded.LoadFile(folder / "brush2.pne");
  }
  if (m_Faded.m_nWidth > 0) m_Shown.CopyOrBlank(m_Faded, m_Faded.m_nWidth, m_Faded.m_nHeight);
  if (m_pOwner && m_Shown.m_nHeight > 0) {
    const int need = PictureHeight() + (m_bStrip ? 22 : 0);
    if (GetClientRect().Height() < need) SetSize(int(m_Shown.m_nWidth), need);
  }
}

void CBrushHWnd::SelectCell(int k, const std::string& caption, bool store) {
  if (!caption.empty()) {
    m_strCaption = caption;
    if (store) m_strLabel = caption;
  }
  if ((m_bDragging && store) || m_Normal.m_nWidth == 0 || m_Faded.m_nWidth == 0) {
    m_nCell = k;
    return;
  }
  m_Shown.CopyOrBlank(m_Faded, m_Faded.m_nWidth, m_Faded.m_nHeight);
  if (m_Normal.m_nWidth == m_Shown.m_nWidth && m_Normal.m_nHeight == m_Shown.m_nHeight && k >= 0) {
    const int W = int(m_Shown.m_nWidth), s = W / 6;
    const int c = k == 0 ? 0 : std::min(W, k * s + 8), e = std::min(W, c + s + 6);
    for (uint32_t y = 0; y < m_Shown.m_nHeight; ++y) {
      const uint8_t* src = m_Normal.GetPixels() + y * m_Normal.GetRowBytes();
      uint8_t* dst = m_Shown.GetPixels() + y * m_Shown.GetRowBytes();
      std::copy(src + c * 3, src + e * 3, dst + c * 3);
    }
  }
  m_nCell = k;
}

void CBrushHWnd::Notify(int code) {
  if (GetParent()) GetParent()->PostScroll(Orientation::Horizontal, code, m_nLevel, this);
}

void CBrushHWnd::DrawBar(Dc& dc, const Rect& r) {
  m_rcBar = r;
  const Colorref fill = m_bGraph ? RGB(74, 41, 38) : RGB(60, 60, 60);
  dc.FillSolidRect(r, fill);
  Ribs(r, m_ptStart, m_ptCurrent, [&](int x, double a) {
    const int add = std::max(0, int(std::sin(a) * 22));
    dc.FillSolidRect(Rect(x, r.top, x + 1, r.bottom),
                     RGB(std::min(255, GetRValue(fill) + add), std::min(255, GetGValue(fill) + add),
                         std::min(255, GetBValue(fill) + add)));
  });
  const int mx = std::clamp(int((r.Width() - 2) / 255.0 * m_nLevel) + r.left + 1, r.left + 1, r.right - 2);
  const int C = (std::abs(m_nLevel - 128) / 3) * 2;
  const int R = (m_bDragLook ? 250 : 180) - C;
  dc.FillSolidRect(Rect(mx - 1, r.top, mx, r.bottom), RGB(180, 180, 180));
  dc.FillSolidRect(Rect(mx, r.top, mx + 1, r.bottom), RGB(R, 0, 0));
  dc.FillSolidRect(Rect(mx + 1, r.top, mx + 2, r.bottom), RGB(180, 180, 180));
  dc.FrameRect(r, RGB(60, 60, 60));
}

void CBrushHWnd::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  Bitmap buf(std::max(1, rc.Width()), std::max(1, rc.Height()));
  {
    Dc dc(buf);
    dc.FillSolidRect(rc, kBackC);
    dc.SetBkMode(BkMode::Transparent);
    int top = 0;
    if (m_bStrip) {
      dc.FillSolidRect(Rect(0, 0, rc.right, 22), RGB(45, 45, 48));
      dc.FillSolidRect(Rect(0, 21, rc.right, 22), RGB(60, 60, 60));
      Font f;
      f.face = "Arial";
      f.height = -12;
      f.weight = 600;
      dc.SelectFont(f);
      dc.SetTextColor(RGB(212, 212, 212));
      if (!m_strCaption.empty()) dc.DrawText(m_strCaption, Rect(6, 0, rc.right - 6, 21), dt::kSingleLine | dt::kVCenter);
      top = 22;
    } else if (!m_strCaption.empty()) {
      top = 0;
    }
    const Bitmap pic = PictureToBitmap(m_Shown);
    if (!pic.IsEmpty()) dc.DrawBitmap(pic, Point(0, top));
    if (!m_bStrip && !m_strCaption.empty()) {
      dc.SetTextColor(RGB(250, 250, 250));
      dc.DrawText(m_strCaption, Rect(4, top + 4, rc.right - 4, top + PictureHeight() - 4), dt::kSingleLine);
    }
    if (m_bStrip) dc.FillSolidRect(Rect(0, top + PictureHeight() - 1, rc.right, top + PictureHeight()), RGB(60, 60, 60));
    if (m_nCell >= 0) {
      const int b = top + PictureHeight();
      const int ch = rc.Height();
      if (b < rc.bottom) {
        const int m = std::min(13, ch - b - 4);
        const int barTop = ch - m - 3;
        if (ch - m - b - 5 > 8) {
          Font f;
          f.face = "Arial";
          f.height = -10;
          dc.SelectFont(f);
          dc.SetTextColor(RGB(133, 133, 133));
          dc.DrawText("Brush Size", Rect(3, b + 1, rc.right - 3, ch - m - 4), dt::kCenter | dt::kVCenter | dt::kSingleLine);
        }
        const int bw = rc.Width() - (m_bAutoShown ? 46 : 6);
        DrawBar(dc, Rect(3, barTop, 3 + bw, barTop + m));
        if (m_bAutoShown) {
          m_rcAuto = Rect(bw + 5, barTop - 1, rc.Width() - 3, barTop + m + 1);
          const Colorref fill = m_bAutoPressed ? RGB(181, 69, 59) : RGB(154, 59, 51);
          dc.FillSolidRect(m_rcAuto, fill);
          dc.FrameRect(m_rcAuto, RGB(30, 31, 32));
          Font f;
          f.face = "Arial";
          f.height = -9;
          dc.SelectFont(f);
          dc.SetTextColor(RGB(212, 212, 212));
          dc.DrawText("Auto", m_rcAuto, dt::kCenter | dt::kVCenter | dt::kSingleLine);
        } else {
          m_rcAuto = Rect();
          m_bAutoPressed = 0;
        }
      } else {
        DrawBar(dc, Rect(1, ch - 11, rc.Width() - 1, ch - 2));
      }
    }
    dc.FrameRect(rc, RGB(60, 60, 60));
  }
  target.DrawBitmap(buf, Point(0, 0));
}

void CBrushHWnd::OnLButtonDown(unsigned, Point pt) {
  if (m_bDragging) return;
  if (m_bAutoShown && m_rcAuto.PtInRect(pt)) {
    m_bAutoPressed = 1;
    RedrawWindow();
    Notify(5);
    return;
  }
  const int ch = GetClientRect().Height();
  int y0 = PictureHeight() + (m_bStrip ? 22 : 0);
  if (y0 >= ch) y0 = ch - 12;
  if (pt.y >= y0 && GetClientRect().PtInRect(pt)) {
    m_nStartLevel = m_nLevel;
    m_bDragLook = m_bDragging = 1;
    m_ptStart = m_ptCurrent = pt;
    SetCapture();
  }
}

void CBrushHWnd::OnMouseMove(unsigned, Point pt) {
  if (!m_bDragging) return;
  m_ptCurrent = pt;
  const int v = m_nStartLevel + int(256.0 / (GetClientRect().Width() + 1) * (pt.x - m_ptStart.x));
  if (v != m_nStartLevel) {
    m_nLevel = std::clamp(v, 0, 255);
    SelectCell(m_nCell, RelativeSizeCaption(m_nLevel), false);
    RedrawWindow();
    Notify(5);
  }
}

void CBrushHWnd::OnLButtonUp(unsigned, Point) {
  m_nStartLevel = -1;
  if (m_bDragging) {
    m_bDragging = 0;
    SelectCell(m_nCell, m_strLabel, true);
    Notify(8);
    m_bDragLook = 0;
    RedrawWindow();
  }
  ReleaseCapture();
}

// ---- CBrushPreview -----------------------------------------------------------------

CBrushPreview::CBrushPreview() {
  m_bars[0] = {"Size", 50, 1, 255, {}, {}, {}};
  m_bars[1] = {"Softness", 50, 0, 100, {}, {}, {}};
  m_bars[2] = {"Strength", 255, 0, 255, {}, {}, {}};
}

bool CBrushPreview::CreateOver(const Rect& rect, Window* owner) {
  if (!Create(owner, rect, 123456, {}, ws::kChild | ws::kVisible)) return false;
  ShowWindow(true);
  return true;
}

void CBrushPreview::ApplyToBrush() {
  if (!m_pBrush) return;
  m_pBrush->SetSize(int(m_bars[0].value * 0.5));
  m_pBrush->SetSoftness(m_bars[1].value / 3.0);
  m_pBrush->SetStrength(m_bars[2].value);
  m_pBrush->PrepareTip(m_rcPrev.Width());
}

void CBrushPreview::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  Bitmap buf(std::max(1, rc.Width()), std::max(1, rc.Height()));
  {
    Dc dc(buf);
    m_rcPrev = Rect(2, 2, rc.right - 2, rc.bottom - 97 - 2);
    dc.FillSolidRect(rc, kBackC);
    Font f;
    f.face = "Arial";
    f.height = -10;
    f.weight = FW_BOLD;
    dc.SelectFont(f);
    dc.SetTextColor(RGB(212, 212, 212));
    dc.SetBkMode(BkMode::Transparent);
    if (const CQuickBitmap* tip = m_pBrush ? m_pBrush->GetPreviewBitmap() : nullptr; tip && tip->IsValid()) {
      const int w = tip->Width(), h = tip->Height();
      const Point o(m_rcPrev.left + (m_rcPrev.Width() - w) / 2, m_rcPrev.top + (m_rcPrev.Height() - h) / 2);
      dc.DrawBottomUpRows(tip->GetData(), w, h, w * 4, Rect(o.x, o.y, o.x + w, o.y + h), Rect(0, 0, w, h));
      const double scale = m_pBrush->GetPreviewScale();
      if (scale != 1.0) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1fx", scale);
        dc.DrawText(buf, Rect(5, 6, rc.Width() - 5, 20), dt::kSingleLine | dt::kLeft);
      }
    }
    const int n = m_pBrush ? m_pBrush->GetTipCount() : 0;
    for (Rect& r : m_rcNav) r = Rect();
    if (n > 0) {
      const int cx = (m_rcPrev.left + m_rcPrev.right) / 2;
      const int t = m_rcPrev.bottom - 1 - 15, b = m_rcPrev.bottom - 1;
      m_rcNav[0] = Rect(m_rcPrev.left, t, cx - 26, b);
      m_rcNav[1] = Rect(cx + 25, t, m_rcPrev.right - 1, b);
      m_rcNav[2] = Rect(cx - 26, t, cx + 25, b);
      char mid[32];
      std::snprintf(mid, sizeof mid, "%d/%d", m_pBrush->GetSelectedTip() + 1, n);
      const char* text[3] = {"<<", ">>", mid};
      for (int k = 0; k < 3; ++k) {
        dc.FillSolidRect(m_rcNav[k], m_nPressed == (k == 0 ? 1 : k == 1 ? 2 : 3) ? RGB(62, 62, 71) : RGB(51, 51, 58));
        dc.FrameRect(m_rcNav[k], RGB(70, 70, 80));
        dc.DrawText(text[k], m_rcNav[k], dt::kCenter | dt::kVCenter | dt::kSingleLine);
      }
    }
    dc.FrameRect(m_rcPrev, RGB(90, 90, 90));
    for (int i = 0; i < m_nBars; ++i) {
      Bar& bar = m_bars[i];
      bar.rect = Rect(5, rc.bottom - 83 + 30 * i, rc.right - 5, rc.bottom - 83 + 30 * i + 15);
      const Rect& r = bar.rect;
      dc.FillSolidRect(r, RGB(60, 60, 60));
      const int half = r.Width() / 2;
      auto grad = [&](int y, Colorref end, Colorref mid) {
        for (int x = r.left; x < r.right; ++x) {
          const double f2 = 1.0 - std::abs(double(x - r.left - half)) / std::max(1, half);
          auto mix = [&](int a, int b) { return int(a + (b - a) * f2); };
          dc.SetPixel(Point(x, y), RGB(mix(GetRValue(end), GetRValue(mid)), mix(GetGValue(end), GetGValue(mid)),
                                       mix(GetBValue(end), GetBValue(mid))));
        }
      };
      grad(r.top, RGB(118, 125, 141), RGB(205, 208, 220));
      grad(r.top + 1, RGB(118, 125, 141), RGB(205, 208, 220));
      grad(r.bottom - 1, RGB(58, 65, 81), RGB(145, 148, 160));
      Ribs(r, bar.start, bar.current, [&](int x, double a) {
        const int g = std::max(0, int(std::sin(a) * 128));
        dc.FillSolidRect(Rect(x, r.top + 2, x + 1, r.bottom - 1), RGB(g, g, g));
      });
      const int mx = std::clamp(int(double(r.Width() - 2) / std::max(1, bar.max - bar.min) * (bar.value - bar.min)) +
                                    r.left + 1,
                                r.left + 1, r.right - 2);
      dc.FillSolidRect(Rect(mx, r.top, mx + 1, r.bottom), RGB(255, 0, 0));
      dc.FrameRect(Rect(r.left, r.top - 1, r.right, r.bottom + 1), RGB(28, 25, 25));
      const Rect band(5, rc.bottom - 96 + 30 * i, rc.right - 5, rc.bottom - 80 + 30 * i);
      dc.DrawText(bar.label, band, dt::kSingleLine);
      char v[16];
      std::snprintf(v, sizeof v, "%d", bar.value);
      dc.DrawText(v, band, dt::kRight | dt::kSingleLine);
    }
  }
  target.DrawBitmap(buf, Point(0, 0));
}

void CBrushPreview::OnLButtonDown(unsigned, Point pt) {
  m_nActive = -1;
  m_nPressed = -1;
  if (m_bDragging) return;
  if (m_pBrush && m_pBrush->GetTipCount() > 0) {
    for (int k = 0; k < 3; ++k) {
      if (!m_rcNav[k].PtInRect(pt)) continue;
      m_nPressed = k == 0 ? 1 : k == 1 ? 2 : 3;
      SetCapture();
      RedrawWindow();
      return;
    }
  }
  for (int i = 0; i < m_nBars; ++i) {
    if (!m_bars[i].rect.PtInRect(pt)) continue;
    m_nActive = i;
    m_bDragging = 1;
    m_bars[i].start = m_bars[i].current = pt;
    m_nStartValue = m_bars[i].value;
    SetCapture();
    return;
  }
}

void CBrushPreview::OnMouseMove(unsigned, Point pt) {
  if (!m_bDragging || m_nActive < 0 || m_bars[m_nActive].rect.IsRectEmpty()) return;
  Bar& b = m_bars[m_nActive];
  b.current = pt;
  const int v = m_nStartValue + int(double(b.max - b.min + 1) / (b.rect.Width() + 1) * (pt.x - b.start.x));
  if (v != m_nStartValue) {
    b.value = std::clamp(v, b.min, b.max);
    ApplyToBrush();
    RedrawWindow();
  }
}

void CBrushPreview::OnLButtonUp(unsigned, Point) {
  ReleaseCapture();
  m_bDragging = 0;
  m_nStartValue = -1;
  m_nActive = -1;
  const int n = m_pBrush ? m_pBrush->GetTipCount() : 0;
  if (m_nPressed > 0 && n > 0) {
    const int s = m_pBrush->GetSelectedTip();
    int next = s;
    if (m_nPressed == 2) next = s + 1 < n ? s + 1 : -1;
    else if (m_nPressed == 1) next = s >= 0 ? s - 1 : n - 1;
    else if (s < 0) next = m_nRemembered;
    else m_nRemembered = s, next = -1;
    m_pBrush->SelectTip(next);
    ApplyToBrush();
  }
  m_nPressed = -1;
  RedrawWindow();
}

}  // namespace wyl::ui
