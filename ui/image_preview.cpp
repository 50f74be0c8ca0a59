#include "ui/image_preview.h"

#include <algorithm>
#include <cmath>

#include "imaging/picture_fit.h"
#include "painting/brush_flow_field.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "ui/kit_window.h"
#include "ui/palette_combo.h"

namespace wyl::ui {

DialogTemplate CImagePreview::Template() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Preview";
  t.size = {345, 218};
  return t;
}

CImagePreview::CImagePreview(Window* parent) : Dialog(Template(), parent) {}

bool CImagePreview::Create(Window* owner) {
  if (owner) SetParentWindow(owner);
  return CreateModeless(owner, true);
}

void CImagePreview::Refresh() {
  if (IsCreated()) Invalidate();
}

void CImagePreview::OnSize(int cx, int cy) {
  Dialog::OnSize(cx, cy);
  if (IsCreated()) Invalidate();
}

void CImagePreview::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  const int cw = rc.Width(), ch = rc.Height();
  Bitmap buf(std::max(1, cw), std::max(1, ch));
  {
    Dc dc(buf);
    dc.FillSolidRect(rc, RGB(32, 32, 32));
    if (m_Image.HasImage()) {
      const FitPlace p = PlaceStretched(cw, ch, int(m_Image.m_nWidth), int(m_Image.m_nHeight));
      const Bitmap pic = PictureToBitmap(m_Image);
      if (!pic.IsEmpty() && p.w > 0 && p.h > 0)
        dc.StretchBitmap(pic, Rect(p.left, p.top, p.left + p.w, p.top + p.h),
                         Rect(0, 0, pic.Width(), pic.Height()), StretchMode::Nearest);
      if (m_pFlow) {
        dc.SelectPen(Pen(PenStyle::Solid, 1, RGB(0, 0, 0)));
        for (int y = 0; y < p.h; y += 6)
          for (int x = 0; x < p.w; x += 6) {
            const float a = float(m_pFlow->GetAngleAt(x, y, p.w, p.h, 100.0, 0.0));
            if (a != 100.0f) {
              dc.Line(Point(p.left + x, p.top + y),
                      Point(p.left + int(std::floor(std::cos(a) * 10 + x)),
                            p.top + int(std::floor(std::sin(-a) * 10 + y))));
            } else {
              dc.FillSolidRect(Rect(p.left + x - 1, p.top + y - 1, p.left + x + 1, p.top + y + 1), RGB(255, 0, 0));
            }
          }
      }
    }
  }
  target.DrawBitmap(buf, Point(0, 0));
}

bool CImageStatic::CreateOver(Window* dialog, Window* placeholder) {
  if (!CreateOverPlaceholder(*this, dialog, placeholder, placeholder ? placeholder->GetDlgCtrlID() : 0)) return false;
  // The outer 1-pixel margin is left to the erase, in the dark dialogs' colour.
  SetBackgroundColor(RGB(37, 37, 38));
  return true;
}

void CImageStatic::Clear() {
  m_Thumbnail.Free();
  m_szLoaded = {0, 0};
}

bool LoadThumbnail(const std::filesystem::path& file, Size box, CISImageEx& thumb, int& noThumbnail,
                   Size& loaded) {
  thumb.Free();
  loaded = {0, 0};
  const std::string s = file.generic_string();
  const size_t slash = s.find_last_of('/');
  if (slash != std::string::npos && s.find('.', slash) == std::string::npos) return false;
  noThumbnail = 0;
  const size_t dot = s.find_last_of('.');
  const std::string ext = dot == std::string::npos ? std::string() : s.substr(dot);
  const int32_t type = CISImageEx::GetFileTypeFromExtension(ext);
  CISImageEx pic;
  bool ok = false;
  if (type != 27) {
    pic.SetLoadSizeHint(box.cx, box.cy);
    ok = pic.LoadFile(file, type) == kISOk;
  } else if (CISImageEx::IsCameraRawFile(ext) && pic.LoadCameraRawThumbnail(file) == kISOk) {
    ok = true;
  }
  if (!ok && type == 27) {
    pic.CreateFromSize(100, 100, 24);
    FillNoThumbnailPattern(pic.GetPixels(), int(pic.GetRowBytes()));
    noThumbnail = 1;
    ok = true;
  }
  if (!ok || !pic.HasImage()) return ok;
  const int w = int(pic.m_nWidth), h = int(pic.m_nHeight);
  loaded = {w, h};
  const FitSize n = ShrinkToBox(w, h, box.cx - 2, box.cy - 2);
  if (!(n == FitSize{w, h}) && n.w > 0 && n.h > 0)
    thumb.ResizeFrom(pic, n.w, n.h, 2, false, false);
  else
    thumb.Copy(pic);
  return true;
}

void DrawThumbnail(Dc& target, const Rect& box, const CISImageEx& thumb, int noThumbnail) {
  const Rect r(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  Bitmap buf(r.Width(), r.Height());
  {
    Dc dc(buf);
    const Rect z(0, 0, r.Width(), r.Height());
    dc.FillSolidRect(z, RGB(37, 37, 38));
    if (thumb.HasImage()) {
      const Bitmap pic = PictureToBitmap(thumb);
      if (!pic.IsEmpty())
        dc.DrawBitmap(pic, Point((z.Width() - pic.Width()) / 2, (z.Height() - pic.Height()) / 2));
    }
    if (noThumbnail == 1 && thumb.HasImage()) {
      dc.SetTextColor(RGB(255, 255, 255));
      dc.SetBkMode(BkMode::Transparent);
      dc.DrawText("No Thumbnail", z, dt::kSingleLine | dt::kVCenter | dt::kCenter);
    }
  }
  target.DrawBitmap(buf, Point(r.left, r.top));
}

void CImageStatic::LoadPreview(const std::filesystem::path& file) {
  if (!IsCreated()) return;
  const Rect c = GetClientRect();
  LoadThumbnail(file, Size(c.Width(), c.Height()), m_Thumbnail, m_bNoThumbnail, m_szLoaded);
  Invalidate();
}

void CImageStatic::OnPaint(Dc& target) { DrawThumbnail(target, GetClientRect(), m_Thumbnail, m_bNoThumbnail); }

}  // namespace wyl::ui
