#include "ui/preview_wnds.h"

#include <algorithm>
#include <cmath>

#include "imaging/2pass_scale.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/metrics.h"
#include "ui/palette_combo.h"

namespace wyl::ui {

Size PreviewFitSize(int w, int h, int W, int H) {
  if (w <= 0 || h <= 0) return {0, 0};
  const double r = double(h) / double(w);
  int nh = int(W * r), nw = W;
  if (nh > H) {
    nh = H;
    nw = int(H / r);
  }
  return {nw, nh};
}

namespace {

Font MenuFont(int height, int weight = FW_NORMAL) {
  Font f = Metrics::SystemFont(SystemFontKind::Menu);
  f.height = height;
  f.weight = weight;
  return f;
}

}  // namespace

bool CPreviewWndSimple::CreateOver(Window* dialog, Window* placeholder) {
  if (!dialog || !placeholder || !placeholder->IsCreated()) return false;
  return Create(dialog->ScreenToClient(placeholder->GetWindowRect()), dialog);
}

bool CPreviewWndSimple::Create(const Rect& rect, Window* parent) {
  if (!Window::Create(parent, rect, kPreviewWndId, {}, ws::kChild | ws::kVisible)) return false;
  m_szDisplay = {rect.Width() - 1, rect.Height() - 1};
  ShowWindow(true);
  return true;
}

void CPreviewWndSimple::SetImage(const CQuickBitmap* image, bool fit) {
  if (!image || !image->IsValid()) {
    m_Image.Free();
    if (IsCreated()) Invalidate();
    return;
  }
  if (!fit) {
    m_Image.CopyFrom(*image);
    m_dScale = 1.0;
  } else {
    const Size n = PreviewFitSize(image->Width(), image->Height(), m_szDisplay.cx, m_szDisplay.cy);
    if (n.cx <= 0 || n.cy <= 0) {
      m_Image.Free();
    } else {
      m_Image.Create(n.cx, n.cy);
      C2PassScale<CBilinearFilter, CDataRGBA_UBYTE> scale;
      scale.Scale(reinterpret_cast<const RGBA32Pixel*>(image->GetData()), unsigned(image->Width()),
                  unsigned(image->Height()), reinterpret_cast<RGBA32Pixel*>(m_Image.GetData()), unsigned(n.cx),
                  unsigned(n.cy));
      m_dScale = double(n.cx) / double(image->Width());
    }
  }
  if (IsCreated()) Invalidate();
}

void CPreviewWndSimple::SetImageRGBA(const uint8_t* rgba, int width, int height, bool fit) {
  if (!rgba || width <= 0 || height <= 0) {
    SetImage(nullptr, fit);
    return;
  }
  CQuickBitmap b;
  b.SetFromRGBA(rgba, width, height);
  SetImage(&b, fit);
}

void CPreviewWndSimple::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  Bitmap buf(std::max(1, rc.Width()), std::max(1, rc.Height()));
  {
    Dc dc(buf);
    dc.FillSolidRect(rc, RGB(16, 16, 16));
    dc.SetBkMode(BkMode::Transparent);
    if (!m_strMessage.empty()) {
      const int top = rc.top + rc.Height() / 2 - 8;
      const Rect band(rc.left, top, rc.right, top + 16);
      dc.FillSolidRect(band, RGB(119, 49, 65));
      dc.SelectFont(MenuFont(-11));
      dc.SetTextColor(RGB(255, 255, 255));
      dc.DrawText(m_strMessage, band, dt::kCenter | dt::kVCenter | dt::kSingleLine);
    } else if (m_Image.IsValid()) {
      const int w = m_Image.Width(), h = m_Image.Height();
      const Point o(rc.Width() / 2 - w / 2, rc.Height() / 2 - h / 2);
      dc.DrawBottomUpRows(m_Image.GetData(), w, h, w * 4, Rect(o.x, o.y, o.x + w, o.y + h), Rect(0, 0, w, h));
      dc.FrameRect(rc, RGB(16, 16, 16));
      if (!m_strCaption.empty()) {
        const Rect band(rc.left, rc.top, rc.right, rc.top + 16);
        dc.FillSolidRect(band, RGB(79, 132, 240));
        dc.SelectFont(MenuFont(-11));
        dc.SetTextColor(RGB(255, 255, 255));
        dc.DrawText(m_strCaption, band, dt::kCenter | dt::kVCenter | dt::kSingleLine);
        m_strCaption.clear();
      }
    }
    if (!m_strOverlay.empty()) {
      dc.SelectFont(MenuFont(-22, 700));
      dc.SetTextColor(RGB(200, 0, 0));
      dc.DrawText(m_strOverlay, Rect(rc.left + 10, rc.top + 10, rc.right - 10, rc.bottom - 10),
                  dt::kLeft | dt::kTop | dt::kSingleLine);
    }
  }
  target.DrawBitmap(buf, Point(0, 0));
}

void CPreviewWndSimple::OnLButtonUp(unsigned, Point) {
  ReleaseCapture();
  Invalidate();
}

bool CPreviewWnd24::CreateOver(Window* dialog, Window* placeholder) {
  if (!dialog || !placeholder || !placeholder->IsCreated()) return false;
  const bool ok = Create(dialog->ScreenToClient(placeholder->GetWindowRect()), dialog);
  placeholder->ShowWindow(false);
  return ok;
}

bool CPreviewWnd24::Create(const Rect& rect, Window* parent) {
  if (!Window::Create(parent, rect, kPreviewWndId, {}, ws::kChild | ws::kVisible)) return false;
  ShowWindow(true);
  return true;
}

bool CPreviewWnd24::LoadFile(const std::filesystem::path& file) {
  if (file.empty()) return false;
  const std::string s = file.generic_string();
  const size_t dot = s.find_last_of('.');
  const std::string ext = dot == std::string::npos ? std::string() : s.substr(dot);
  const Rect c = GetClientRect();
  m_Image.SetLoadSizeHint(c.Width(), c.Height());
  const int32_t type = CISImageEx::GetFileTypeFromExtension(ext);
  bool ok;
  if (type == 27) {
    // A raw preview that cannot be found keeps the previous picture.
    CISImageEx raw;
    ok = raw.LoadCameraRawThumbnail(file) == kISOk;
    if (ok) m_Image.TakeOver(raw);
  } else {
    ok = m_Image.LoadFile(file, type) == kISOk;
    if (!ok) m_Image.Free();
  }
  if (ok && m_Image.HasImage() && c.Width() > 0 && c.Height() > 0) {
    const int w = int(m_Image.m_nWidth), h = int(m_Image.m_nHeight);
    const float f = std::max(float(h) / float(c.Height()), float(w) / float(c.Width()));
    if (f > 0) {
      const int nw = std::max(1, int(float(w) / f)), nh = std::max(1, int(float(h) / f));
      if (nw < w || nh < h) m_Image.Resize(nw, nh, 20);
    }
  }
  if (!m_Image.HasImage()) return false;
  Invalidate();
  return true;
}

void CPreviewWnd24::Clear() {
  m_Image.CreateFromSize(100, 100, 24);
  m_Image.FillColor(255);
  if (IsCreated()) Invalidate();
}

void CPreviewWnd24::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  Bitmap buf(std::max(1, rc.Width()), std::max(1, rc.Height()));
  {
    Dc dc(buf);
    dc.FillSolidRect(rc, m_crBack);
    if (m_Image.HasImage()) {
      const Bitmap pic = PictureToBitmap(m_Image);
      if (!pic.IsEmpty())
        dc.DrawBitmap(pic, Point(rc.Width() / 2 - pic.Width() / 2, rc.Height() / 2 - pic.Height() / 2));
    }
  }
  target.DrawBitmap(buf, Point(0, 0));
}

}  // namespace wyl::ui
