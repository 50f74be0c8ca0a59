// The selector grid's window: painting, mouse and keys, drags, the grip and
// the animations.
#include "browsers/windows/multiple_selector.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/application.h"
#include "platform/gui/dc.h"
#include "platform/gui/graphics.h"
#include "platform/gui/metrics.h"
#include "platform/gui/resources.h"

namespace wyl {

namespace {

constexpr Colorref kSelBlue = RGB(14, 99, 156);
constexpr Colorref kHotBlue = RGB(17, 119, 187);
constexpr Colorref kLine = RGB(60, 60, 60);
constexpr Colorref kRaised = RGB(45, 45, 48);
constexpr Colorref kText = RGB(212, 212, 212);
constexpr Colorref kGreyText = RGB(133, 133, 133);
constexpr Colorref kWhite = RGB(255, 255, 255);
constexpr Colorref kUnset = 0xFFFFFFFF;

// The drag image: a small top-level window showing the dragged thumbnail.
class DragImageWnd : public Window {
 public:
  Bitmap picture;
 protected:
  void OnPaint(Dc& dc) override { dc.DrawBitmap(picture, Point(0, 0)); }
};

std::string CutAtLast(const std::string& s, char c) {
  const size_t p = s.rfind(c);
  return p == std::string::npos ? s : s.substr(0, p);
}

std::string DoubleAmpersands(const std::string& s) {
  std::string out;
  for (char c : s) {
    out.push_back(c);
    if (c == '&') out.push_back('&');
  }
  return out;
}

}  // namespace

std::map<int, Menu>& CMultipleSelector::MenuTable() {
  static std::map<int, Menu> table;
  return table;
}

void CMultipleSelector::RegisterMenu(int id, Menu menu) { MenuTable()[id] = std::move(menu); }

Font CMultipleSelector::CellFont(int height, int weight) {
  Font f = Metrics::SystemFont(SystemFontKind::Menu);
  f.height = -height;
  f.weight = weight;
  return f;
}

CMultipleSelector::CMultipleSelector() {
  m_cursorDrag = Resources::LoadCursor(kDragCursor);
  if (m_cursorDrag.IsStock(Cursor::Stock::Arrow)) m_cursorDrag = Cursor(Cursor::Stock::Hand);
}

CMultipleSelector::~CMultipleSelector() { m_dragImage.reset(); }

bool CMultipleSelector::CreateOverControl(Window* parent, Window* placeholder) {
  if (!parent || !placeholder) return false;
  const Rect r = placeholder->GetRectInParent();
  const bool ok = CreateInRect(r, parent);
  placeholder->ShowWindow(false);
  return ok;
}

bool CMultipleSelector::CreateInRect(const Rect& r, Window* parent) {
  if (IsCreated()) {
    ShowWindow(true);
    return true;
  }
  if (!Create(parent, r, kControlId, {}, ws::kChild | ws::kVisible)) return false;
  const Rect c = GetClientRect();
  SetClientSize(c.Width(), c.Height());
  ShowWindow(true);
  return true;
}

bool CMultipleSelector::OnCreate() {
  const Rect c = GetClientRect();
  SetClientSize(c.Width(), c.Height());
  return true;
}

void CMultipleSelector::OnSize(int cx, int cy) { SetClientSize(cx, cy); }

void CMultipleSelector::DestroyControl() {
  KillTimer(kSpringTimer);
  DestroyWindow();
  SetClientSize(0, 0);
  RemoveAll();
}

void CMultipleSelector::RequestRepaint() {
  if (IsCreated()) Invalidate(false);
}

void CMultipleSelector::NotifyParent(int code, int number) {
  Window* p = GetParent();
  if (!p || !IsCreated()) return;
  p->PostScroll(Orientation::Horizontal, code, number & 0xFFFF, this);
}

void CMultipleSelector::StartMarkerAnimation() {
  if (IsCreated()) SetTimer(kMarkerTimer, 100);
}

bool CMultipleSelector::IsHot(int index) const { return index >= 0 && GetItemIndex(m_nHover) == index; }
bool CMultipleSelector::IsSelected(int index) const { return index >= 0 && GetItemIndex(m_nSel) == index; }

// ---- Drawing helpers ---------------------------------------------------------------

void CMultipleSelector::FillGradient(Dc& dc, const Rect& r, Colorref c1, Colorref c2, bool horizontal) {
  const Rect clip = dc.GetClipBox();
  const int extent = std::max(1, horizontal ? r.Width() : r.Height());
  for (int d = 0; d < extent; ++d) {
    const Colorref c = BlendColours(c1, c2, 1.0 - double(d) / extent);
    Rect line = horizontal ? Rect(r.left + d, r.top, r.left + d + 1, r.bottom)
                           : Rect(r.left, r.top + d, r.right, r.top + d + 1);
    Rect meet;
    if (!clip.IsRectEmpty() && !meet.IntersectRect(line, clip)) continue;
    dc.FillSolidRect(line, c);
  }
}

void CMultipleSelector::FillCell(Dc& dc, const Rect& r, Colorref c1, Colorref c2, bool horizontal) {
  if (r.IsRectEmpty()) return;
  if (!m_bFlatFills && c1 != c2) FillGradient(dc, r, c1, c2, horizontal);
  else dc.FillSolidRect(r, c2);
}

void CMultipleSelector::DrawDownMark(Dc& dc, const Rect& r, Colorref c) {
  const int x = (r.left + r.right - 4) / 2, y = (r.top + r.bottom - 2) / 2;
  dc.FillSolidRect(Rect(x, y, x + 5, y + 1), c);
  dc.FillSolidRect(Rect(x + 1, y + 1, x + 4, y + 2), c);
  dc.FillSolidRect(Rect(x + 2, y + 2, x + 3, y + 3), c);
}

void CMultipleSelector::DrawUpMark(Dc& dc, const Rect& r, Colorref c) {
  const int x = (r.left + r.right - 4) / 2, y = (r.top + r.bottom - 2) / 2 + 2;
  dc.FillSolidRect(Rect(x, y, x + 5, y + 1), c);
  dc.FillSolidRect(Rect(x + 1, y - 1, x + 4, y), c);
  dc.FillSolidRect(Rect(x + 2, y - 2, x + 3, y - 1), c);
}

void CMultipleSelector::DrawTintedImage(Dc& dc, Point pt, const CISImageEx& image, Colorref c, int amount) {
  if (!image.HasImage()) return;
  if (amount >= 255) {
    image.Draw(dc, pt);
    return;
  }
  CISImageEx tinted;
  if (TintImage(image, c, amount, tinted)) tinted.Draw(dc, pt);
}

void CMultipleSelector::DrawCellShadow(Dc& dc, const Rect& r, int n) {
  if (n <= 0) return;
  auto factor = [n](double k) { return (102 + std::min(255, int(k * 0.6 * 255 / n))) / 256.0; };
  auto darken = [&](int x, int y, double f) {
    const Colorref c = dc.GetPixel(Point(x, y));
    if (c == CLR_INVALID) return;
    dc.SetPixel(Point(x, y), RGB(int(GetRValue(c) * f), int(GetGValue(c) * f), int(GetBValue(c) * f)));
  };
  for (int k = 0; k < n; ++k) {
    const double f = factor(k);
    for (int x = r.left + n; x < r.right; ++x) darken(x, r.bottom + k, f);   // below
    for (int y = r.top + n; y < r.bottom; ++y) darken(r.right + k, y, f);   // right
  }
  // The corner below-right and the two ramp ends by the distance from their corner.
  for (int dy = 0; dy < n; ++dy)
    for (int dx = 0; dx < n; ++dx) {
      const double d = std::sqrt(double(dx * dx + dy * dy));
      darken(r.right + dx, r.bottom + dy, factor(std::min(255.0, d)));
      darken(r.left + n - 1 - dx, r.bottom + dy, factor(std::min(255.0, std::sqrt(double((dx + 1) * (dx + 1) + dy * dy)))));
      darken(r.right + dx, r.top + n - 1 - dy, factor(std::min(255.0, std::sqrt(double(dx * dx + (dy + 1) * (dy + 1))))));
    }
}

void CMultipleSelector::DrawSoftShadow(Dc& dc, const Rect& r, float radius, int rings, int alpha) {
  Graphics g(dc);
  for (int i = 1; i <= rings; ++i) {
    const double f = 1.0 - double(i - 1) / rings;
    const int a = int(alpha * f * f * 0.35);
    if (a <= 0) continue;
    GraphicsPath path;
    path.AddRoundedRect(RectF(float(r.left - i), float(r.top - i + 1), float(r.Width() + 2 * i), float(r.Height() + 2 * i)),
                        float(i) + radius);
    g.DrawPath(Argb(a, 0, 0, 0), 2.0f, path);
  }
}

void CMultipleSelector::DrawMarkerArrow(Dc& dc, const Rect& r, int direction) {
  const float L = float(r.left), T = float(r.top), W = float(r.Width()), H = float(r.Height());
  std::vector<PointF> pts;
  const bool vertical = direction <= 1;
  const float head = (vertical ? W : H) / 2.0f, shaft = (vertical ? W : H) * 0.4f;
  if (vertical) {
    const float cx = L + W / 2;
    if (direction == 1) {  // down: head at the bottom
      const float hy = T + H - head;
      pts = {{cx - shaft / 2, T}, {cx + shaft / 2, T}, {cx + shaft / 2, hy}, {L + W, hy}, {cx, T + H},
             {L, hy}, {cx - shaft / 2, hy}};
    } else {
      const float hy = T + head;
      pts = {{cx - shaft / 2, T + H}, {cx + shaft / 2, T + H}, {cx + shaft / 2, hy}, {L + W, hy}, {cx, T},
             {L, hy}, {cx - shaft / 2, hy}};
    }
  } else {
    const float cy = T + H / 2;
    if (direction == 3) {
      const float hx = L + W - head;
      pts = {{L, cy - shaft / 2}, {L, cy + shaft / 2}, {hx, cy + shaft / 2}, {hx, T + H}, {L + W, cy},
             {hx, T}, {hx, cy - shaft / 2}};
    } else {
      const float hx = L + head;
      pts = {{L + W, cy - shaft / 2}, {L + W, cy + shaft / 2}, {hx, cy + shaft / 2}, {hx, T + H}, {L, cy},
             {hx, T}, {hx, cy - shaft / 2}};
    }
  }
  Graphics g(dc);
  g.FillPolygon(Argb::FromColorref(RGB(200, 185, 160)), pts);
  pts.push_back(pts.front());
  g.DrawLines(Argb::FromColorref(dc.GetPen().color), 1.0f, pts);
}

void CMultipleSelector::FillDisc(Dc& dc, int diameter, int cx, int cy, Colorref c) {
  const double r = diameter / 2.0;
  for (int y = int(cy - r); y <= int(cy + r); ++y)
    for (int x = int(cx - r); x <= int(cx + r); ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) dc.SetPixel(Point(x, y), c);
}

void CMultipleSelector::FillRoundedPill(Dc& dc, const Rect& r, Colorref fill, Colorref outline, bool with_outline,
                                        int alpha) {
  if (r.IsRectEmpty()) return;
  Graphics g(dc);
  const float d = std::max(1.0f, float(r.Height()) - 1.5f);
  const RectF box(r.left + 0.5f, r.top + 0.5f, float(r.Width()) - 1.0f, float(r.Height()) - 1.0f);
  GraphicsPath path;
  path.AddRoundedRect(box, d / 2.0f);
  g.FillPath(Argb::FromColorref(fill, alpha), path);
  if (with_outline) g.DrawPath(Argb::FromColorref(outline, alpha), 1.0f, path);
}

void CMultipleSelector::DrawItemImage(Dc& dc, Point pt, const CISImageEx& image) {
  CISImageEx grey;
  if (MakeDisabledLook(image, grey)) grey.Draw(dc, pt);
}

void CMultipleSelector::DrawThumb(Dc& dc, const Rect& r, Colorref c) {
  int w = r.Width();
  if (w % 2) --w;
  if (w <= 0 || r.Height() <= 0) return;
  const Rect mid(r.left, r.top + w, r.left + w, std::max(r.top + w, r.bottom - w));
  dc.FillSolidRect(mid, c);
  Graphics g(dc);
  const float rad = w / 2.0f;
  const float cx = r.left + rad;
  g.FillEllipse(Argb::FromColorref(c), RectF(cx - rad, float(mid.top) - 1 - rad, 2 * rad, 2 * rad));
  g.FillEllipse(Argb::FromColorref(c), RectF(cx - rad, float(mid.bottom) + 1 - rad, 2 * rad, 2 * rad));
  if (mid.Height() > 0) g.FillRectangle(Argb::FromColorref(c), RectF(r.left, mid.top - 1.0f, float(w), mid.Height() + 2.0f));
}

// ---- Item drawing ----------------------------------------------------------------------

void CMultipleSelector::DrawItem(Dc& dc, const Rect& cell, int index, bool ghost) {
  const CSelectorItem* it = Item(index);
  if (!it) return;
  Rect r = cell;
  const bool sel = IsSelected(index), hot = IsHot(index);
  const bool enabled = IsWindowEnabled();
  const bool side = m_nSideItem >= 0;
  bool want_thumb = !(m_nNoThumbState >= 0 && m_nNoThumbState == it->group_state);
  bool thumb_done = false;
  const Rect client = GetClientRect();

  // 1. Header rows.
  if (m_nHeaderState >= 0 && m_nHeaderState == it->group_state) {
    dc.FillSolidRect(r, hot ? RGB(70, 104, 153) : RGB(60, 89, 131));
    dc.SetTextColor(kWhite);
  }
  // 2. Tree lines.
  if (m_nIndent > 0 && it->group_state != 0 && it->group_state < 10) {
    r.left += m_bFixedIndent ? m_nIndent : m_nIndent * it->group_state;
    Pen old = dc.SelectPen(Pen(PenStyle::Dot, 1, RGB(90, 90, 90)));
    const int x = r.left - m_nIndent / 2, mid = (r.top + r.bottom) / 2;
    dc.MoveTo(Point(x, r.top + 2));
    dc.LineTo(Point(x, mid));
    dc.LineTo(Point(r.left, mid));
    if (m_bFixedIndent && it->group_state == 2) {
      dc.MoveTo(Point(x, r.bottom - 2));
      dc.LineTo(Point(x, mid));
    }
    dc.SelectPen(old);
  }
  // 3. Text rectangle.
  Rect T = r;
  if (!m_bListMode) {
    T.top = r.bottom - 13;
  } else if (want_thumb) {
    T.left = side ? r.left + 10 : int(r.left + 10 + m_nRowHeight / m_dCellRatio) + ((m_bGroups && it->group_state == 100) ? 1 : 0);
  } else {
    T.left = r.left + 10;
  }
  // 4.-6. Groups.
  const bool grouped = m_bGroups && (it->group_state == 20 || it->group_state == 100 || it->group_state == 10);
  bool family = false;
  if (m_bGroups && (it->group_state == 20 || it->group_state == 100)) {
    const std::string stem = it->path.rfind('.') == std::string::npos ? it->path : it->path.substr(0, it->path.rfind('.') + 1);
    family = !stem.empty() && m_strSelPath.rfind(stem, 0) == 0 && enabled && !ghost && !side;
    if (family) {
      m_nFamilyBottom = r.bottom;
      if (it->group_state == 20) m_nFamilyTop = r.top;
    }
  }
  if (m_bGroups && it->group_state == 100) {
    Colorref fill;
    if (sel) fill = kSelBlue;
    else if (hot && !m_bPressed) fill = family ? RGB(53, 73, 106) : kLine;
    else if (index % 2) fill = family ? RGB(30, 44, 62) : RGB(37, 37, 38);
    else fill = family ? RGB(37, 54, 75) : kRaised;
    dc.FillSolidRect(r, fill);
    dc.FillSolidRect(Rect(r.left + 1, r.top, r.left + 6, r.bottom), family ? kSelBlue : RGB(90, 90, 90));
    if (!sel) dc.FillSolidRect(Rect(r.left + 5, r.top, r.right, r.top + 1), kLine);
  }
  if (grouped && (it->group_state == 10 || it->group_state == 20)) {
    const int cr = client.right;
    const Rect zone(cr - 30, r.top, cr - 8, r.bottom);
    if (it->group_state == 20) {
      if (!sel) {
        Colorref fill = family ? RGB(48, 82, 122) : kRaised;
        if (hot && !m_bPressed) fill = family ? kSelBlue : kLine;
        dc.FillSolidRect(r, fill);
      }
      dc.FillSolidRect(Rect(r.left, r.top, r.right, r.top + 1), kLine);
      dc.FillSolidRect(Rect(cr - 28, r.top, cr - 27, r.bottom), kLine);
      DrawUpMark(dc, zone, kText);
    } else {
      dc.FillSolidRect(Rect(cr - 28, r.top, cr - 27, r.bottom), kLine);
      DrawDownMark(dc, zone, kText);
    }
    if (!it->sub_paths.empty()) {
      const std::string n = std::to_string(it->sub_paths.size() + 1);
      const int bw = 9 * int(n.size()) + 4;
      const Rect badge(cr - 28 - bw, r.top + 1, cr - 28, r.top + 16);
      const bool blue = sel || family;
      dc.FillSolidRect(badge, blue ? kSelBlue : ((hot || it->group_state == 10) ? kLine : kRaised));
      const Font old = dc.SelectFont(CellFont(10, FW_BOLD));
      const Colorref oc = dc.SetTextColor(blue ? kWhite : kText);
      dc.DrawText(n, badge, dt::kCenter | dt::kVCenter | dt::kSingleLine | dt::kNoPrefix);
      dc.SetTextColor(oc);
      dc.SelectFont(old);
    }
  }
  // 7. Shown name.
  std::string name = it->name;
  if (m_bStripNames) name = StripName(name);
  const bool folder = it->info == kFolderMark;
  // 8. Texts.
  if (!m_bCompact && !HasTileSheet()) {
    if (!m_bListMode) {
      Rect t = T;
      t.left += 2, t.right -= 2;
      dc.DrawText(name, t, dt::kCenter | dt::kVCenter | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
    } else {
      if ((m_bColouredRows || m_bMultiColumn) && !sel && (it->group_state == 1 || it->group_state == 2))
        dc.FillSolidRect(Rect(r.left, r.top + 1, r.right, r.bottom - 1),
                         it->group_state == 1 ? RGB(92, 59, 59) : RGB(55, 85, 64));
      if (m_bMultiColumn) {
        const int widths[4] = {150, 150, 60, 60};
        const std::string texts[4] = {it->path, CutAtLast(name, '|'), it->info, it->note};
        int x = T.left + 5;
        for (int c = 0; c < 4; ++c) {
          const Font old = dc.SelectFont(CellFont(c == 0 ? 12 : 10, c == 0 ? FW_BOLD : FW_NORMAL));
          dc.DrawText(texts[c], Rect(x, T.top, x + widths[c], T.bottom),
                      dt::kLeft | dt::kVCenter | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
          dc.SelectFont(old);
          x += widths[c] + 5;
          if (c < 3) {
            dc.FillSolidRect(Rect(x, T.top + 1, x + 1, T.bottom - 1), RGB(92, 103, 117));
            x += 6;
          }
        }
      } else if (m_bTwoLine && !it->info.empty() && !folder && m_nRowHeight > 30) {
        Font old = dc.SelectFont(CellFont(12, FW_BOLD));
        dc.DrawText(name, Rect(T.left, T.top + 6, T.right, T.top + 20), dt::kLeft | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
        dc.SelectFont(CellFont(10));
        dc.DrawText(DoubleAmpersands(CutAtLast(it->info, '|')), Rect(T.left, T.top + 20, T.right, T.top + 34),
                    dt::kLeft | dt::kSingleLine | dt::kEndEllipsis);
        dc.SelectFont(old);
      } else if (folder || (side && index == m_nSideItem)) {
        const Font old = dc.SelectFont(CellFont(12, FW_BOLD));
        const Colorref oc = dc.SetTextColor(kWhite);
        dc.DrawText(name == ".." ? ". ." : name, T, dt::kLeft | dt::kVCenter | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
        dc.SetTextColor(oc);
        dc.SelectFont(old);
      } else {
        dc.DrawText(name, T, dt::kLeft | dt::kVCenter | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
      }
    }
  }
  // 9. Sub-entry thumbnails: the group's picture, tinted.
  if (m_bGroups && !side && want_thumb) {
    const CISImageEx* pic = nullptr;
    Colorref tint = 0;
    int amount = 255;
    if (it->group_state == 100) {
      if (const CSelectorItem* g = FindItemByValue(it->group_key)) pic = &g->thumbnail;
      tint = family ? RGB(117, 137, 159) : RGB(149, 140, 149);
      amount = sel ? 255 : (hot ? 220 : 160);
    } else if (it->group_state == 20 && family && !sel) {
      pic = &it->thumbnail;
      tint = RGB(80, 125, 188);
      amount = 240;
    }
    if (pic && pic->HasImage()) {
      const int x = m_bListMode ? r.left + 5 : r.left + (r.Width() - int(pic->m_nWidth)) / 2;
      const int y = r.top + (r.Height() - int(pic->m_nHeight)) / 2;
      DrawTintedImage(dc, Point(x, y), *pic, tint, amount);
      thumb_done = true;
    }
  }
  // 10. Sub-entry badge.
  if (m_bGroups && !side && it->group_state == 100) {
    const int n = SubEntryNumber(it->path);
    char buf[16];
    if (m_bSubNumbering) std::snprintf(buf, sizeof buf, ".%03d", n);
    else std::snprintf(buf, sizeof buf, "%d", n + 1);
    const std::string text = buf;
    const int bw = 9 * int(text.size()) + 4;
    const Rect badge(r.left + 5, r.bottom - 2 - 12, r.left + 5 + bw, r.bottom - 2);
    dc.FillSolidRect(badge, kSelBlue);
    const Font old = dc.SelectFont(CellFont(10));
    const Colorref oc = dc.SetTextColor(kWhite);
    dc.DrawText(text, badge, dt::kCenter | dt::kVCenter | dt::kSingleLine | dt::kNoPrefix);
    dc.SetTextColor(oc);
    dc.SelectFont(old);
    const int lx = T.left - 5;
    if (sel) {
      dc.FillSolidRect(Rect(lx, r.top, lx + 1, r.bottom), kSelBlue);
      dc.FillSolidRect(Rect(lx - 1, r.top, lx, r.bottom), kHotBlue);
    } else {
      dc.FillSolidRect(Rect(lx, r.top, lx + 1, r.bottom), RGB(90, 90, 90));
    }
  }
  // 11. Thumbnail.
  Rect ia(r.left, r.top, r.right, (m_bListMode || m_bCompact) ? r.bottom - 2 : r.bottom - 10);
  if (want_thumb && !thumb_done && it->thumbnail.HasImage()) {
    const CISImageEx& im = it->thumbnail;
    const bool grey = !enabled || it->disabled || ghost;
    auto draw = [&](const CISImageEx& pic, Point p) {
      if (grey) DrawItemImage(dc, p, pic);
      else pic.Draw(dc, p);
    };
    if (HasTileSheet()) {
      draw(im, Point(r.left, r.top));
      dc.FillSolidRect(Rect(r.left, r.top, r.left + int(im.m_nWidth), r.top + 1), kLine);
      dc.FillSolidRect(Rect(r.left, r.top, r.left + 1, r.top + int(im.m_nHeight)), kLine);
      // The number in the tile's corner: dark on a tile's light backdrop.
      const uint8_t* corner = im.GetPixels() + size_t(im.m_nHeight - 1) * im.GetRowBytes();
      const bool lightBackdrop = corner[0] + corner[1] + corner[2] > 3 * 110;
      const Font old = dc.SelectFont(CellFont(10));
      const Colorref oc = lightBackdrop ? dc.SetTextColor(RGB(40, 40, 40)) : Colorref{};
      // In the cell's corner even where the cell is shorter than the tile.
      dc.TextOut(r.left + 3, std::min(r.top + int(im.m_nHeight), r.bottom) - 2 - 11, it->name);
      if (lightBackdrop) dc.SetTextColor(oc);
      dc.SelectFont(old);
    } else if (folder && im.m_nWidth > 200) {
      CISImageEx part;
      part.Copy(im);
      part.Crop(0, std::min<int>(204, int(im.m_nWidth)), 0, std::min<int>(40, int(im.m_nHeight)));
      draw(part, Point(ia.left + 1, ia.top + 1));
    } else {
      const int aw = ia.Width() - 8, ah = ia.Height() - 4;
      const CISImageEx* pic = &im;
      CISImageEx scaled;
      if ((int(im.m_nWidth) > aw || int(im.m_nHeight) > ah) && aw > 0 && ah > 0) {
        const double s = std::min(double(aw) / im.m_nWidth, double(ah) / im.m_nHeight);
        if (scaled.ResizeFrom(im, std::max(1, int(im.m_nWidth * s)), std::max(1, int(im.m_nHeight * s)), 20, false, false) == 0)
          pic = &scaled;
      }
      const int x = m_bListMode ? ia.left + 5 : ia.left + (ia.Width() - int(pic->m_nWidth)) / 2;
      const int y = ia.top + (ia.Height() - int(pic->m_nHeight)) / 2 + 1;
      draw(*pic, Point(x, y));
    }
  }
  // 12. Progress bar.
  if (m_nProgressBar != 0 && it->group_state != 0) {
    const int v = std::abs(m_nProgressBar);
    const Rect bar(ia.left + 2, ia.top + 4, ia.right - 4, ia.top + 8);
    dc.FrameRect(bar, kLine);
    const double f = m_nProgressBar < 0 ? double(v - it->group_state) / v : double(it->group_state) / v;
    const int w = int(std::clamp(f, 0.0, 1.0) * (bar.Width() - 2));
    dc.FillSolidRect(Rect(bar.left + 1, bar.top + 1, bar.left + 1 + w, bar.bottom - 1), kSelBlue);
  }
  // 13. The "1" badge of an unfolded group.
  if (m_bGroups && !side && it->group_state == 20) {
    const Rect badge(r.left + 5, r.bottom - 14, r.left + 18, r.bottom - 2);
    dc.FillSolidRect(badge, RGB(154, 59, 51));
    const Font old = dc.SelectFont(CellFont(10, FW_BOLD));
    const Colorref oc = dc.SetTextColor(kWhite);
    dc.DrawText("1", badge, dt::kCenter | dt::kVCenter | dt::kSingleLine);
    dc.SetTextColor(oc);
    dc.SelectFont(old);
  }
  // 14. Overlay image.
  if (it->overlay.HasImage()) {
    dc.FillSolidRect(Rect(cell.left, cell.top + 1, cell.left + int(it->overlay.m_nWidth) + 1,
                          cell.top + 2 + int(it->overlay.m_nHeight)), kRaised);
    it->overlay.Draw(dc, Point(cell.left, cell.top + 1));
  }
}

// ---- Painting ------------------------------------------------------------------------------

void CMultipleSelector::OnPaint(Dc& dc) { PaintFrame(dc); }

void CMultipleSelector::PaintFrame(Dc& target) {
  const Rect client = GetClientRect();
  MemoryDc mem(target, client);
  Dc& dc = mem.dc();
  const SelectorPalette& P = m_pal;
  const bool enabled = IsWindowEnabled();
  const Colorref bg = HasTileSheet() ? P.client_bg_tile : P.client_bg;
  // 1.
  m_nFamilyTop = m_nFamilyBottom = -1;
  m_rcSelCell = Rect();
  dc.FillSolidRect(client, bg);
  // 2.
  const SelectorLayout L = ComputeLayout();
  if (L.H <= 0 || L.W <= 0) return;
  if (OffsetOutOfRange() && !m_bPressed) SetTimer(kSpringTimer, 15);
  // 3.
  dc.SelectFont(CellFont(10));
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(kText);
  // 4. Rows and cells.
  const int cols = Cols();
  const bool searching = SearchActive();
  for (int row = 0; row < L.rows; ++row) {
    const Rect first = GetCellRect(L, row * cols);
    if (!searching || row * cols < int(m_visible.size()) || row == 0)
      dc.FillSolidRect(Rect(L.area.left + L.S, first.top, L.area.right, first.bottom), P.row_bg);
    for (int c = 0; c < cols; ++c) {
      const int p = row * cols + c;
      int idx = p;
      if (searching) {
        if (p >= int(m_visible.size())) break;
        idx = int(m_visible[size_t(p)]);
      }
      if (idx >= GetCount()) continue;
      Rect cell = GetCellRect(L, p);
      if (m_nShakePos == p && m_nShakeSteps > 0) cell.OffsetRect(m_nShakeSteps % 2 ? 5 : -5, 0);
      if (cell.bottom < L.area.top || cell.top > L.area.bottom) continue;
      const bool marked = IsMarked(idx);
      const bool cut = cell.top < L.area.top || cell.bottom > L.area.bottom;
      Colorref fill = kUnset, frame = kLine, text = enabled ? kText : kGreyText;
      bool ghost = false;
      if (m_bReordering && p == m_nReorderSource) {
        fill = m_bRemoveGesture ? P.ghost_remove_fill : P.ghost_fill;
        text = P.ghost_text;
        ghost = true;
      } else if (p == m_nSel) {
        if (!enabled) fill = kRaised, frame = kSelBlue;
        else if (P.brush_look) fill = kSelBlue, frame = RGB(0, 127, 212);
        else fill = (marked && cut && P.marked_cut_fill != kUnset) ? P.marked_cut_fill : kSelBlue, frame = kSelBlue;
        if (enabled) text = kWhite;
        m_rcSelCell = cell;
      } else if (p == m_nHover && enabled) {
        if (m_bPressed) fill = kHotBlue, frame = RGB(0, 127, 212);
        else fill = (marked && P.marked_hover_fill != kUnset && !P.brush_look) ? P.marked_hover_fill : kRaised, frame = RGB(90, 90, 90);
        text = kWhite;
      } else if (m_bPressed && p == m_nSelAtPress) {
        fill = kRaised, frame = kLine, text = kGreyText;
      } else if (marked && P.marked_fill != kUnset) {
        fill = P.marked_fill;
      }
      if (fill != kUnset) dc.FillSolidRect(cell, fill);
      dc.FrameRect(cell, frame);
      if (m_bReordering && p == m_nReorderTarget && !m_bRemoveGesture) dc.FillSolidRect(cell, P.reorder_target);
      dc.SetTextColor(text);
      m_crText = text;
      DrawItem(dc, cell, idx, ghost);
    }
  }
  dc.SetTextColor(kText);
  // 5. Empty text.
  if (GetCount() == 0 && !m_strEmptyText.empty()) {
    Rect t = L.area;
    t.left += 4, t.top += 6, t.right -= 12, t.bottom -= 2;
    const Colorref oc = dc.SetTextColor(P.empty_text);
    dc.DrawText(m_strEmptyText, t, dt::kCenter | dt::kWordBreak | dt::kNoPrefix);
    dc.SetTextColor(oc);
  }
  // 6. Scroll bar.
  if (L.min_offset < 0) {
    Colorref track = !enabled ? P.track_disabled : ((m_bOverBar || m_bThumbDrag) ? P.track_over : P.track);
    dc.FillSolidRect(L.bar, track);
    if (enabled) {
      const Colorref th = m_bThumbDrag ? P.thumb_drag : (m_bOverBar ? P.thumb_over : P.thumb);
      DrawThumb(dc, Rect(L.bar.left + 2, L.thumb_top + 1, L.bar.right - 2, L.thumb_top + L.thumb_len - 1), th);
    }
  } else {
    dc.FillSolidRect(L.bar, P.track_idle);
  }
  // 7. Strips above and below the item area.
  dc.FillSolidRect(Rect(client.left, client.top, client.right, L.area.top), P.strip_above);
  dc.FillSolidRect(Rect(client.left, L.area.bottom, client.right, client.bottom),
                   P.strip_below == kUnset ? bg : P.strip_below);
  if (m_bBorder) dc.FrameRect(L.area, HasTileSheet() ? P.border_tile : P.border);
  // 8. Family frame.
  if (P.family_frame && m_bGroups && m_nFamilyTop >= 0 && m_nFamilyBottom >= 0) {
    for (int k = 0; k < 4; ++k)
      dc.FrameRect(Rect(client.left + k, m_nFamilyTop - 2 + k, client.right - 7 - k, m_nFamilyBottom + 2 - k),
                   RGB(73, 148, 255));
  }
  // 9. Grip.
  if (m_nExpandHeight > 0) {
    const bool wide = m_bExpanded != (m_nGripState == 2);
    const Rect g = wide ? Rect(L.grip.left - 10, L.grip.top, L.grip.right + 10, L.grip.bottom) : L.grip;
    const int gap = wide ? 10 : 4;
    const Colorref dots = m_nGripState ? RGB(220, 220, 220) : P.grip_dots;
    const int y = g.top + g.Height() / 2 - 1;
    for (int k = 0; k < 4; ++k) {
      const int x = g.left + 4 + g.Height() / 2 + k * gap;
      dc.FillSolidRect(Rect(x, y, x + 2, y + 2), dots);
    }
  }
  // 10. Selection pop.
  if (!m_rcSelCell.IsRectEmpty() && m_rcSelCell.top >= L.area.top && m_rcSelCell.bottom < L.area.bottom + 5 && enabled &&
      !m_bPressed && m_nPopSize > 0 && !m_bReordering && m_nShakePos < 0) {
    if (m_bOverBar || m_bThumbDrag) m_nCurPop = 0;
    const bool grip_blocks = m_nGripState != 0 && !L.grip.IsRectEmpty() && m_rcSelCell.bottom >= L.grip.top - 6 &&
                             m_rcSelCell.left <= L.grip.left && m_rcSelCell.right >= L.grip.right;
    const int d = grip_blocks ? 0 : std::min(m_nPopSize, m_nCurPop);
    Rect cell = m_rcSelCell;
    Rect pop = cell;
    pop.InflateRect(d, d);
    if (m_bGroups) pop.right = cell.right = L.bar.left;
    const bool blocked = m_bOverBar || m_bThumbDrag || grip_blocks;
    if (blocked) pop.right = std::min(pop.right, L.bar.left + 1);
    else if (P.soft_shadow) DrawSoftShadow(dc, pop, 3.0f, 2 * m_nCurPop + 1, 80);
    else DrawCellShadow(dc, pop, 2 * m_nCurPop + 1);
    dc.FrameRect(pop, P.pop_frame);
    Rect inner = pop;
    inner.InflateRect(-1, -1);
    const bool hot = m_nHover == m_nSel;
    if (P.brush_look) FillCell(dc, inner, hot ? RGB(106, 172, 243) : RGB(96, 162, 233), RGB(46, 112, 183), false);
    else dc.FillSolidRect(inner, hot ? kHotBlue : kSelBlue);
    const Colorref tc = P.brush_look ? RGB(220, 220, 220) : kWhite;
    dc.SetTextColor(tc);
    m_crText = tc;
    DrawItem(dc, cell, GetItemIndex(m_nSel), false);
    dc.SetTextColor(kText);
    if (m_nCurPop < m_nPopSize && !blocked) SetTimer(kPopTimer, 20);
  }
  // 11. Reorder feedback.
  if (m_bReordering) PaintReorder(dc, L);
  // 12. Side item.
  if (const CSelectorItem* side = Item(m_nSideItem); side && side->thumbnail.HasImage())
    side->thumbnail.Draw(dc, Point(L.area.left + 3, L.area.top + 3));
  // 13. Caption.
  if (!m_strCaption.empty()) {
    const Rect band(client.left, client.top, client.right, client.top + 16);
    dc.FillSolidRect(band, P.caption_fill);
    const Font old = dc.SelectFont(CellFont(12));
    const Colorref oc = dc.SetTextColor(P.caption_text);
    dc.DrawText(m_strCaption, Rect(band.left + 3, band.top, band.right - 3, band.bottom),
                dt::kLeft | dt::kVCenter | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
    dc.SetTextColor(oc);
    dc.SelectFont(old);
  }
  // 14. Search line.
  if (SearchLineShown()) PaintSearchLine(dc);
  PaintExtras(dc);
  // 15. Marker arrow.
  if (m_nMarkerCountdown >= 0 && !m_rcSelCell.IsRectEmpty()) {
    const int c = m_nMarkerCountdown;
    const int cx = (m_rcSelCell.left + m_rcSelCell.right) / 2, cy = (m_rcSelCell.top + m_rcSelCell.bottom) / 2;
    if (cy > 79) DrawMarkerArrow(dc, Rect(cx - 25, cy - c - 50, cx + 25, cy - c), 1);
    else DrawMarkerArrow(dc, Rect(cx - 25, cy + c, cx + 25, cy + c + 50), 0);
  }
}

void CMultipleSelector::PaintReorder(Dc& dc, const SelectorLayout& L) {
  const SelectorPalette& P = m_pal;
  if (!m_bRemoveGesture && m_nReorderTarget >= 0) {
    int y;
    if (m_nReorderTarget >= GetCount()) y = GetCellRect(L, GetCount() - 1).bottom - 1;
    else y = GetCellRect(L, m_nReorderTarget).top;
    dc.FillSolidRect(Rect(L.area.left, y - 1, L.area.right - 9, y), P.insert_outer);
    dc.FillSolidRect(Rect(L.area.left, y, L.area.right - 9, y + 1), P.insert_line);
    dc.FillSolidRect(Rect(L.area.left, y + 1, L.area.right - 9, y + 2), P.insert_outer);
    for (int k = 0; k < 4; ++k) {
      const int x = L.area.right - 6 + k;
      const int h = 3 - k;
      dc.FillSolidRect(Rect(x, (m_nReorderTarget == 0 ? y : y - h), x + 1, y + h + 1), P.insert_triangle);
    }
  }
  if (m_nReorderSource < 0) return;
  Rect cell = GetCellRect(L, m_nReorderSource);
  const int h = cell.Height();
  Rect fl(cell.left + 5, m_ptReorder.y - h / 2, cell.right - 8, m_ptReorder.y - h / 2 + h);
  if (m_bRemoveGesture) fl.OffsetRect(30, 0);
  dc.FillSolidRect(fl, m_bRemoveGesture ? RGB(154, 59, 51) : RGB(17, 119, 187));
  dc.FrameRect(fl, P.float_frame);
  dc.SetTextColor(P.float_text);
  m_crText = P.float_text;
  DrawItem(dc, fl, GetItemIndex(m_nReorderSource), false);
  if (m_bRemoveGesture) {
    const Rect zone(fl.right - 20, fl.top, fl.right, fl.bottom);
    dc.FillSolidRect(zone, RGB(154, 59, 51));
    Graphics g(dc);
    const float cx = float(zone.left + zone.right) / 2, cy = float(zone.top + zone.bottom) / 2;
    g.FillEllipse(Argb::FromColorref(RGB(181, 69, 59)), RectF(cx - 10, cy - 10, 20, 20));
    g.FillRectangle(Argb::FromColorref(RGB(220, 220, 220)), RectF(cx - 10 + 7, cy - 1, 20 - 14, 2));
  }
  DrawCellShadow(dc, fl, 3);
  dc.SetTextColor(kText);
}

void CMultipleSelector::PaintSearchLine(Dc& dc) {
  const Rect client = GetClientRect();
  const int cr = client.right;
  const bool enabled = IsWindowEnabled();
  FillRoundedPill(dc, Rect(client.left + 1, client.top, cr - 1, client.top + 16), enabled ? kLine : kRaised, 0, false);
  m_rcClear = Rect();
  if (!m_strSearch.empty()) {
    const Font old = dc.SelectFont(CellFont(10));
    const Colorref oc = dc.SetTextColor(kWhite);
    if (!m_bShowSearchLine) {
      FillRoundedPill(dc, Rect(cr - 31, 2, cr - 5, 14), RGB(154, 59, 51), 0, false);
      m_rcClear = Rect(cr - 33, 1, cr - 3, 15);
      dc.DrawText("Esc", m_rcClear, dt::kCenter | dt::kVCenter | dt::kSingleLine);
    } else {
      FillRoundedPill(dc, Rect(cr - 21, 2, cr - 6, 14), RGB(154, 59, 51), 0, false);
      m_rcClear = Rect(cr - 18, 1, cr - 8, 12);
      dc.DrawText("x", m_rcClear, dt::kCenter | dt::kVCenter | dt::kSingleLine);
    }
    dc.SetTextColor(oc);
    dc.SelectFont(old);
  }
  const Font old = dc.SelectFont(CellFont(12));
  const Colorref oc = dc.SetTextColor(kGreyText);
  dc.DrawText("Search:  ", Rect(client.left + 8, 0, client.left + 56, 16), dt::kLeft | dt::kVCenter | dt::kSingleLine);
  const std::string text = Lower(m_strSearch);
  const Size ext = dc.GetTextExtent(text.empty() ? std::string() : text);
  const int tx = client.left + 56;
  if (m_bSearchMarked && m_bFocus) {
    if (text.empty()) {
      dc.FillSolidRect(Rect(tx, 1, tx + 1, 15), kWhite);
    } else {
      dc.FillSolidRect(Rect(tx - 2, 1, tx + ext.cx + 2, 15), kSelBlue);
    }
    dc.SetTextColor(kWhite);
  } else {
    dc.SetTextColor(kText);
  }
  dc.DrawText(text, Rect(tx, 0, std::max(tx, cr - 36), 16), dt::kLeft | dt::kVCenter | dt::kSingleLine | dt::kNoPrefix);
  dc.SetTextColor(oc);
  dc.SelectFont(old);
}

// ---- Mouse ---------------------------------------------------------------------------------------

void CMultipleSelector::SetDragCursor(bool on) {
  if (on == m_bDragCursor) return;
  m_bDragCursor = on;
  SetCursor(on ? m_cursorDrag : Cursor());
}

void CMultipleSelector::OnLButtonDown(unsigned keys, Point pt) {
  if (!IsWindowEnabled()) return;
  if (m_bIgnoreClick) {
    m_bIgnoreClick = false;
    return;
  }
  m_bExpandZoneClick = 0;
  m_bSuppressHover = false;
  SetFocus();
  m_bThumbDrag = false;
  m_nGripState = 0;
  m_bDoubleClick = 0;
  m_nSelAtPress = m_nSel;
  m_nReorderSource = m_nReorderTarget = -1;
  m_bReordering = false;
  m_bRemoveGesture = false;
  const SelectorLayout L = ComputeLayout();
  // The search line's clear button.
  if (SearchLineShown() && !m_rcClear.IsRectEmpty() && m_rcClear.PtInRect(pt)) {
    m_strSearch.clear();
    m_bSearchMarked = false;
    ApplySearch();
    RequestRepaint();
    return;
  }
  // The scroll bar.
  if (L.min_offset < 0 && L.bar.PtInRect(pt)) {
    m_bOverBar = true;
    m_bThumbDrag = true;
    const Rect thumb(L.bar.left, L.thumb_top, L.bar.right, L.thumb_top + L.thumb_len);
    if (thumb.PtInRect(pt)) {
      m_nGrab = (thumb.top + thumb.bottom) / 2 - pt.y;
    } else {
      m_nGrab = 0;
      m_nOffset = OffsetForBar(pt.y, L, 0);
    }
    RequestRepaint();
    SetCapture();
    m_bPressed = true;
    m_ptPress = m_ptLast = pt;
    return;
  }
  if (!L.grip_hit.IsRectEmpty() && L.grip_hit.PtInRect(pt)) {
    m_nGripState = 2;
  } else {
    const int p = HitTest(pt);
    const CSelectorItem* hit = Item(GetItemIndex(p));
    if (m_bGroups && hit && (hit->group_state == 10 || hit->group_state == 20) && pt.x > L.area.right - 28)
      m_bExpandZoneClick = 1;
    if (p >= 0) {
      m_strSelName = GetItemName(p);
      m_strSelPath = GetItemPath(p);
    }
    if (p != m_nSel) m_nCurPop = 0;
    m_nSel = p;
    m_bPressed = true;
    m_bSearchMarked = true;
    if (m_bShowSearchLine && m_strSearch.empty()) {
      if (pt.y < 16) {
        m_nSel = m_nSelAtPress;
        m_nCurPop = m_nPopSize;
        m_bSuppressHover = true;
        m_nHover = -1;
        m_bPressed = false;
      } else {
        m_bSearchMarked = false;
      }
    }
  }
  m_ptPress = m_ptLast = pt;
  SetCapture();
  RequestRepaint();
}

void CMultipleSelector::BeginDragOut(Point pt) {
  const CSelectorItem* it = Item(GetItemIndex(m_nSel));
  if (!it || !it->thumbnail.HasImage()) return;
  m_dragImage.reset();
  auto img = std::make_unique<DragImageWnd>();
  if (it->thumbnail.CreateBitmap(img->picture, nullptr, 0) != 0 || img->picture.IsEmpty()) return;
  const Point s = ClientToScreen(pt);
  const int w = img->picture.Width(), h = img->picture.Height();
  if (!img->Create(this, Rect(s.x - w / 2, s.y - h / 2, s.x - w / 2 + w, s.y - h / 2 + h), 0, {},
                   ws::kPopup | ws::kVisible))
    return;
  img->SetOpacity(0.7);
  m_dragImage = std::move(img);
  m_bDragHidden = false;
  m_bDraggingOut = true;
  m_ptDragScreen = s;
  NotifyParent(kDragStarted, GetItemIndex(m_nSel));
}

void CMultipleSelector::MoveDragImage(Point screen) {
  if (!m_dragImage || !m_dragImage->IsCreated() || m_bDragHidden) return;
  const Rect r = m_dragImage->GetWindowRect();
  m_dragImage->MoveWindow(Rect(screen.x - r.Width() / 2, screen.y - r.Height() / 2,
                               screen.x - r.Width() / 2 + r.Width(), screen.y - r.Height() / 2 + r.Height()));
}

Window* CMultipleSelector::WindowUnderDrag(Point screen) {
  // The drag image sits under the pointer itself: look past it.
  const bool shown = m_dragImage && m_dragImage->IsCreated() && m_dragImage->IsWindowVisible();
  if (shown) m_dragImage->ShowWindow(false);
  Window* under = Window::WindowFromPoint(screen);
  if (shown) m_dragImage->ShowWindow(true);
  return under;
}

void CMultipleSelector::EndDragImage() {
  if (m_dragImage && m_dragImage->IsCreated()) m_dragImage->DestroyWindow();
  m_dragImage.reset();
}

void CMultipleSelector::OnMouseMove(unsigned keys, Point pt) {
  if (!IsWindowEnabled()) return;
  // 1. Dragging out.
  if (m_bDraggingOut) {
    m_ptDragScreen = ClientToScreen(pt);
    MoveDragImage(m_ptDragScreen);
    if (m_hDropTarget) {
      Window* target = Window::FromHandle(NativeHandle(m_hDropTarget));
      Window* under = WindowUnderDrag(m_ptDragScreen);
      const CSelectorItem* it = Item(GetItemIndex(m_nSel));
      const int value = it ? it->value : -1;
      m_strDragPayload = it ? it->path : std::string();
      if (target && under && (under == target || target->IsChild(under))) {
        EndDragImage();
        m_bDragHidden = true;
        SendMessageTo(NativeHandle(m_hDropTarget), kSelectorDragOverMsg, value, intptr_t(&m_strDragPayload));
      } else if (target && under != this && !(under && IsChild(under))) {
        SendMessageTo(NativeHandle(m_hDropTarget), kSelectorDragLeftMsg, 0, 0);
      }
    }
    return;
  }
  // 2. Reordering.
  if (m_bReordering) {
    const SelectorLayout L = ComputeLayout();
    m_ptReorder = pt;
    m_bRemoveGesture = pt.x > m_ptReorderStart.x + 120;
    int t = HitTest(Point(pt.x, pt.y + L.H / 2));
    const int y = pt.y + L.H / 2 - m_nOffset - L.area.top;
    if (y >= 0 && L.H > 0 && y / L.H >= GetCount()) t = GetCount();
    if (t == m_nReorderSource || t == m_nReorderSource + 1) t = -1;
    if (t > GetCount()) t = GetCount();
    m_nReorderTarget = t;
    RedrawWindow();
    return;
  }
  // A press on the grip waits for its release, wherever the pointer goes.
  if (m_nGripState == 2 && (keys & MK_LBUTTON)) return;
  // 3. No press held.
  if (!m_bPressed) {
    const bool was_over = m_bOverBar;
    const int was_grip = m_nGripState;
    m_bOverBar = false;
    m_nGripState = 0;
    const SelectorLayout L = ComputeLayout();
    if (pt.x >= Cols() * L.W && L.min_offset < 0 && L.bar.PtInRect(pt)) {
      m_bOverBar = true;
      if (m_nHover != -1 && m_bHoverNotify) NotifyParent(kHover, 0);
      m_nHover = -1;
      m_bLeaveTracking = true;
      RequestRepaint();
      return;
    }
    if (!L.grip_hit.IsRectEmpty() && L.grip_hit.PtInRect(pt)) m_nGripState = 1;
    int hover = HitTest(pt);
    if (m_bSuppressHover || (m_bHoverNotify && pt.y < L.area.top)) hover = -1;
    if (hover != m_nHover) {
      m_nHover = hover;
      if (m_bHoverNotify) NotifyParent(kHover, hover + 1);
      if (!HasFocus() && m_bFocusOnHover && m_bKeyboardSearch) SetFocus();
      RequestRepaint();
    } else if (was_over != m_bOverBar || was_grip != m_nGripState) {
      RequestRepaint();
    }
    return;
  }
  // 4. The button went up elsewhere.
  if (!(keys & MK_LBUTTON)) {
    m_bPressed = false;
    m_bThumbDrag = false;
    if (m_nSel == -1) {
      m_nSel = m_nSelAtPress;
      m_strSelName = GetItemName(m_nSel);
      m_strSelPath = GetItemPath(m_nSel);
    }
    SetDragCursor(false);
    RequestRepaint();
    return;
  }
  // 5. Thumb drag.
  if (m_bThumbDrag) {
    const SelectorLayout L = ComputeLayout();
    m_nOffset = OffsetForBar(pt.y, L, m_nGrab);
    m_ptLast.y = pt.y;
    RequestRepaint();
    return;
  }
  if (m_nGripState == 2) return;
  // 6. Pressed on a cell.
  const bool moved = std::abs(pt.x - m_ptPress.x) > 5 || std::abs(pt.y - m_ptPress.y) >= 5;
  if (moved && m_bReorder && m_nSel >= 0 && !m_bReordering && m_bListMode) {
    m_nReorderSource = m_nSel;
    m_nReorderTarget = -1;
    m_bReordering = true;
    m_ptReorder = m_ptReorderStart = pt;
    m_bRemoveGesture = false;
    RedrawWindow();
    return;
  }
  if (moved && !m_bDraggingOut && m_nSel >= 0 && m_bDragOut) {
    BeginDragOut(pt);
    if (m_bDraggingOut) return;
  }
  if (std::abs(pt.y - m_ptPress.y) < 5 || m_bDragOut) return;
  m_nOffset += pt.y - m_ptLast.y;
  m_ptLast.y = pt.y;
  m_nSel = -1;
  SetDragCursor(true);
  RequestRepaint();
}

void CMultipleSelector::OnLButtonUp(unsigned keys, Point pt) {
  if (!IsWindowEnabled()) return;
  const bool was_thumb = m_bThumbDrag;
  m_bOverBar = false;
  m_bThumbDrag = false;
  ReleaseCapture();
  const bool was_reordering = m_bReordering;
  m_bReordering = false;
  SetDragCursor(false);
  // 1. The end of a drag out.
  if (m_bDraggingOut) {
    m_bDraggingOut = false;
    EndDragImage();
    const Point s = ClientToScreen(pt);
    Window* under = WindowUnderDrag(s);
    const CSelectorItem* it = Item(GetItemIndex(m_nSel));
    m_strDragPayload = it ? it->path : std::string();
    if (under && under != this && it) under->Send(kSelectorDropMsg, it->value, intptr_t(&m_strDragPayload));
  }
  // 2. The grip.
  if (m_nGripState == 2) {
    m_nGripState = 0;
    m_bPressed = false;
    RequestRepaint();
    ToggleExpanded();
    return;
  }
  // 3. A press on a cell.
  if (m_bPressed) {
    if (m_nSel == -1 || was_thumb) {
      m_nSel = m_nSelAtPress;
      m_bPressed = false;
      RequestRepaint();
      return;
    }
    if (GetItemIndex(m_nSel) < 0) {
      m_nSel = m_nSelAtPress;
      m_strSelName = GetItemName(m_nSel);
      m_strSelPath = GetItemPath(m_nSel);
    }
    EnsureSelVisible();
    RequestRepaint();
    const int idx = GetItemIndex(m_nSel);
    if (idx >= 0) {
      NotifyParent(kChosen, idx);
      if (IsFolderItem(m_nSel)) {
        m_bIgnoreClick = true;
        SetTimer(kFolderTimer, 500);
      }
    }
  }
  (void)was_reordering;
  m_bPressed = false;
}

void CMultipleSelector::OnLButtonDblClk(unsigned keys, Point pt) {
  if (!IsWindowEnabled()) return;
  if (m_bIgnoreClick) {
    m_bIgnoreClick = false;
    return;
  }
  if (m_nSel < 0) {
    m_bPressed = false;
    SetDragCursor(false);
    RequestRepaint();
    return;
  }
  m_bDoubleClick = 1;
  const int idx = GetItemIndex(m_nSel);
  if (idx >= 0) NotifyParent(kChosen, idx);
  m_bPressed = false;
}

void CMultipleSelector::OnRButtonDown(unsigned keys, Point pt) {
  m_bDraggingOut = false;
  EndDragImage();
  m_bReordering = false;
  m_bRemoveGesture = false;
  if (!m_nItemMenu || !IsWindowEnabled()) return;
  m_bPressed = false;
  m_bDoubleClick = 0;
  m_nSelAtPress = m_nSel;
  const SelectorLayout L = ComputeLayout();
  if (pt.x >= Cols() * L.W) return;
  const int p = HitTest(pt);
  if (p != m_nSel) m_nCurPop = 0;
  m_nSel = p;
  bool folder = false;
  if (p >= 0) {
    m_strSelName = GetItemName(p);
    m_strSelPath = GetItemPath(p);
    folder = IsFolderItem(p);
  }
  m_nCurPop = 0;
  const bool hit = GetItemIndex(m_nSel) >= 0;
  if (!hit) {
    m_nSel = m_nSelAtPress;
    m_strSelName = GetItemName(m_nSel);
    m_strSelPath = GetItemPath(m_nSel);
  }
  RedrawWindow();
  if (!hit) return;
  if (folder) {
    if (m_nFolderMenu) ShowContextMenu(m_nFolderMenu, pt, GetParent(), 0);
  } else {
    ShowContextMenu(m_nItemMenu, pt, GetParent(), 0);
  }
}

int CMultipleSelector::ShowContextMenu(int menu_id, Point client, Window* wnd, unsigned flags) {
  auto f = MenuTable().find(menu_id);
  if (f == MenuTable().end()) return 0;
  Menu menu = f->second;
  // The first popup of a menu resource is what shows.
  if (menu.Items().size() == 1 && !menu.Items()[0].children.empty()) menu = Menu(menu.Items()[0].children);
  return menu.TrackPopup(wnd ? wnd : GetParent(), ClientToScreen(client), true);
}

bool CMultipleSelector::OnMouseWheel(unsigned keys, int delta, Point screen_pt) {
  ComputeLayout();
  WheelScroll(delta);
  RedrawWindow();
  return false;  // the message goes on to default handling
}

void CMultipleSelector::OnMouseLeave() {
  if (!m_bLeaveTracking) return;
  m_bLeaveTracking = false;
  m_bOverBar = false;
  m_nGripState = 0;
  if (m_bHoverNotify) {
    NotifyParent(kHover, 0);
    m_nHover = -1;
  }
  RequestRepaint();
}

void CMultipleSelector::OnSetFocus() {
  Window::OnSetFocus();
  m_bFocus = true;
  if (m_bSearchMarked) RequestRepaint();
}

void CMultipleSelector::OnKillFocus() {
  Window::OnKillFocus();
  m_bFocus = false;
  if (m_bSearchMarked) RequestRepaint();
}

bool CMultipleSelector::PreTranslateMessage(const InputMessage& m) {
  if (m.kind == InputMessage::Kind::KeyDown && m.target == this && HasFocus() && IsWindowEnabled() &&
      m_bKeyboardSearch)
    return SearchKeyDown(m.vk, (m.keys & MK_SHIFT) != 0, (m.keys & MK_CONTROL) != 0, (m.keys & MK_ALT) != 0);
  return Window::PreTranslateMessage(m);
}

void CMultipleSelector::OnChar(const std::string& text) {
  if (text == "#" && HasFocus() && IsWindowEnabled() && m_bKeyboardSearch) {
    SearchChar('#');
    return;
  }
  Window::OnChar(text);
}

intptr_t CMultipleSelector::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == kSelectorDropMsg) return ReceiveDrop(int(w));
  if (message == kSelectorDragOverMsg) return ReceiveDragOver(int(w));
  return Window::OnMessage(message, w, l);
}

// ---- Timers -------------------------------------------------------------------------------------------

void CMultipleSelector::OnTimer(int id) {
  KillTimer(id);
  switch (id) {
    case kSpringTimer:
      ComputeLayout();
      SpringBackStep();
      RequestRepaint();
      break;
    case kPopTimer:
      ++m_nCurPop;
      RedrawWindow();
      break;
    case kFolderTimer:
      m_bIgnoreClick = false;
      break;
    case kMarkerTimer:
      m_nMarkerCountdown -= std::max(5, m_nMarkerCountdown / 3);
      if (m_nMarkerCountdown >= 0) SetTimer(kMarkerTimer, 60);
      RedrawWindow();
      break;
    case kShakeTimer:
      if (--m_nShakeSteps > 0) SetTimer(kShakeTimer, 60);
      else m_nShakeSteps = 0, m_nShakePos = -1;
      RedrawWindow();
      break;
    default:
      Window::OnTimer(id);
  }
}

void CMultipleSelector::ShakeItem(int pos) {
  m_nShakePos = pos;
  m_nShakeSteps = 6;
  SetTimer(kShakeTimer, 60);
  RequestRepaint();
}

// ---- Expansion -------------------------------------------------------------------------------------------

void CMultipleSelector::CollectOverlappedSiblings() {
  Window* parent = GetParent();
  m_hidden.clear();
  if (!parent) return;
  m_rcCollapsed = GetRectInParent();
  m_rcExpanded = m_rcCollapsed;
  m_rcExpanded.bottom = std::min(m_rcCollapsed.top + m_nExpandHeight, parent->GetClientRect().bottom - 5);
  for (Window* w : parent->GetChildren()) {
    if (w == this || !w->IsWindowVisible()) continue;
    const int top = w->GetRectInParent().top;
    if (top > m_rcExpanded.top && top < m_rcExpanded.bottom) m_hidden.push_back(w);
  }
}

void CMultipleSelector::ToggleExpanded() {
  BringToTop();
  if (!m_bExpanded) {
    CollectOverlappedSiblings();
    for (Window* w : m_hidden) w->ShowWindow(false);
    m_bExpanded = true;
    const Rect now = GetRectInParent();
    MoveWindow(Rect(now.left, now.top, now.right, m_rcExpanded.bottom));
  } else {
    m_bExpanded = false;
    for (Window* w : m_hidden)
      if (w->IsCreated()) w->ShowWindow(true);
    m_hidden.clear();
    const Rect now = GetRectInParent();
    MoveWindow(Rect(now.left, now.top, now.right, m_rcCollapsed.bottom));
  }
  const Rect c = GetClientRect();
  SetClientSize(c.Width(), c.Height());
  EnsureSelVisible();
  m_nGripState = 0;
}

}  // namespace wyl
