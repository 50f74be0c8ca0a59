// The preset browser: tag bar, keyword search, stars, variations buttons and
// rows of two heights.
#include "browsers/windows/preset_browser_selector.h"

#include <algorithm>
#include <cmath>

#include "browsers/preset_browser_search.h"
#include "browsers/windows/preset_selector.h"
#include "files/preset_records.h"
#include "platform/core/profile.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/graphics.h"

namespace wyl {

namespace {

constexpr Colorref kSelBlue = RGB(14, 99, 156);
constexpr Colorref kHotBlue = RGB(17, 119, 187);
constexpr Colorref kLine = RGB(60, 60, 60);
constexpr Colorref kRaised = RGB(45, 45, 48);
constexpr Colorref kBack = RGB(37, 37, 38);
constexpr Colorref kGrey = RGB(133, 133, 133);
constexpr Colorref kText = RGB(212, 212, 212);
constexpr Colorref kWhite = RGB(255, 255, 255);
constexpr Colorref kUnset = 0xFFFFFFFF;

std::string CutBeforeLastBar(const std::string& s) {
  const size_t p = s.rfind('|');
  return (p == std::string::npos || p == 0) ? s : s.substr(0, p);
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

CPresetBrowserSelector::CPresetBrowserSelector() {
  SelectorPalette& P = m_pal;
  P.client_bg_tile = kBack;
  P.strip_below = kBack;
  P.border = P.border_tile = kLine;
  P.marked_fill = P.marked_hover_fill = P.marked_cut_fill = kUnset;
  P.ghost_fill = kRaised;
  P.ghost_remove_fill = RGB(142, 117, 130);
  P.reorder_target = RGB(192, 197, 210);
  P.insert_line = RGB(124, 173, 233);
  P.insert_outer = RGB(16, 16, 16);
  P.insert_triangle = RGB(80, 80, 80);
  P.pop_frame = RGB(0, 127, 212);
  P.track = RGB(42, 42, 44);
  P.track_over = RGB(51, 51, 54);
  P.track_disabled = kBack;
  P.track_idle = kBack;
  P.thumb = RGB(90, 90, 90);
  P.thumb_over = kGrey;
  P.thumb_drag = kGrey;
  P.caption_fill = kRaised;
  P.caption_text = kWhite;
  P.family_frame = false;
  P.soft_shadow = true;
}

Profile& CPresetBrowserSelector::Store() const { return m_pProfile ? *m_pProfile : Profile::App(); }

void CPresetBrowserSelector::DrawItemImage(Dc& dc, Point pt, const CISImageEx& image) {
  CISImageEx dark;
  if (MakeDarkDisabledLook(image, dark)) dark.Draw(dc, pt);
}

// ---- Geometry ----------------------------------------------------------------------

void CPresetBrowserSelector::LayoutTagBar(Dc* dc, int width) {
  m_tagRects.clear();
  m_nTagBarHeight = 0;
  if (!m_bTagBar || !m_bShowSearchLine || m_nSideItem >= 0) return;
  Bitmap scratch(1, 1);
  Dc own(scratch);
  Dc& d = dc ? *dc : own;
  const Font old = d.SelectFont(CellFont(10, 600));
  int x = 9, y = 18;
  for (const PresetTag& t : PresetTags()) {
    const int tw = d.GetTextExtent(t.label).cx;
    if (x + tw + 14 > width - 9 && x > 9) x = 9, y += 18;
    m_tagRects.push_back(Rect(x, y, x + tw + 14, y + 15));
    x += tw + 18;
  }
  m_nTagBarHeight = y + 2;
  d.SelectFont(old);
}

void CPresetBrowserSelector::OnSize(int cx, int cy) {
  LayoutTagBar(nullptr, cx);
  CMultipleSelector::OnSize(cx, cy);
}

void CPresetBrowserSelector::GetItemArea(const Rect& client, Rect& out) {
  if (m_bTagBar && m_tagRects.empty() && m_bShowSearchLine && client.Width() > 0) LayoutTagBar(nullptr, client.Width());
  CMultipleSelector::GetItemArea(client, out);
  out.top += m_nTagBarHeight;
  m_nAreaTopCache = out.top;
}

void CPresetBrowserSelector::AdjustLayout(SelectorLayout& L) {
  const int cols = Cols();
  L.W = (L.area.Width() - 12) / cols;
  if (!m_bListMode) L.H = int(L.W * m_dCellRatio);
  L.bar = Rect(L.area.right - 12, L.area.top, L.area.right, L.area.bottom);
  const int A = L.area.Height();
  if (VariableRows()) {
    const int total = ComputeVariableRows(*this, L.H, m_rowTops, m_rowHeights);
    L.min_offset = A - total;
  } else {
    m_rowTops.clear();
    m_rowHeights.clear();
  }
  if (L.min_offset < 0) {
    L.thumb_len = std::min(A, std::max(24, int(double(A) * A / double(A - L.min_offset) + 0.5)));
    L.thumb_top = L.area.top + int(double(m_nOffset) / L.min_offset * (A - L.thumb_len));
    L.thumb_top = std::clamp(L.thumb_top, L.area.top, std::max(L.area.top, L.area.bottom - L.thumb_len));
  }
}

Rect CPresetBrowserSelector::GetCellRect(const SelectorLayout& L, int pos) const {
  if (!m_rowTops.empty() && VariableRows()) {
    if (pos < 0 || pos >= int(m_rowTops.size())) {
      const int top = L.area.top + m_nOffset + (m_rowTops.empty() ? 0 : m_rowTops.back() + m_rowHeights.back());
      return Rect(L.area.left + L.S, top, L.area.left + L.S + L.W + 1, top + L.H + 1);
    }
    const int top = L.area.top + m_rowTops[size_t(pos)] + m_nOffset;
    return Rect(L.area.left + L.S, top, L.area.left + L.S + L.W + 1, top + m_rowHeights[size_t(pos)] + 1);
  }
  return CMultipleSelector::GetCellRect(L, pos);
}

int CPresetBrowserSelector::HitTest(Point pt) {
  const SelectorLayout L = ComputeLayout();
  if (!VariableRows() || m_rowTops.empty()) return CMultipleSelector::HitTest(pt);
  const int y = pt.y - m_nOffset - L.area.top;
  if (y < 0) return m_nSel;
  return HitTestVariableRows(m_rowTops, m_rowHeights, y);
}

void CPresetBrowserSelector::EnsureSelVisible() {
  const SelectorLayout L = ComputeLayout();
  if (!VariableRows() || m_rowTops.empty()) {
    CMultipleSelector::EnsureSelVisible();
    return;
  }
  if (m_nSel < 0) {
    m_nOffset = 0;
  } else {
    const int s = std::min(m_nSel, int(m_rowTops.size()) - 1);
    const int A = L.area.Height();
    const int top = m_rowTops[size_t(s)], h = m_rowHeights[size_t(s)];
    if (top + h + m_nOffset > A) m_nOffset = A - h - top;
    else if (top + m_nOffset < 0) m_nOffset = -top;
  }
  RequestRepaint();
}

bool CPresetBrowserSelector::GetRowTop(int pos, int& y) const {
  if (pos < 0 || pos >= int(m_rowTops.size())) return false;
  y = m_rowTops[size_t(pos)] + m_nOffset + m_nAreaTopCache;
  return true;
}

Rect CPresetBrowserSelector::GetVariationsButtonRect(int y) const {
  const int R = GetClientSize().cx;
  return Rect(R - 64, y + 41, R - 18, y + 59);
}

Rect CPresetBrowserSelector::GetStarRect(int y) const {
  const int R = GetClientSize().cx;
  return Rect(R - 32, y + 2, R - 14, y + 20);
}

bool CPresetBrowserSelector::HasVariationsButton(const CSelectorItem& it) const {
  return (m_strSearch.empty() || !m_bButtonNeedsEmptySearch) && m_nRowHeight > 30 && (it.group_state == 10 || it.group_state == 20) &&
         !it.sub_paths.empty() && it.info != kFolderMark && !CutBeforeLastBar(it.info).empty();
}

bool CPresetBrowserSelector::HasStar(const CSelectorItem& it) const {
  return m_bStars && m_nRowHeight > 30 && it.group_state != 100 && it.info != kFolderMark;
}

int CPresetBrowserSelector::HitTestVariationsButton(Point pt) {
  ComputeLayout();
  if (!VariableRows() || m_rowTops.empty()) return -1;
  for (int p = 0; p < int(m_rowTops.size()); ++p) {
    const CSelectorItem* it = Item(p);
    int y;
    if (it && HasVariationsButton(*it) && GetRowTop(p, y) && GetVariationsButtonRect(y).PtInRect(pt)) return p;
  }
  return -1;
}

int CPresetBrowserSelector::HitTestStar(Point pt) {
  ComputeLayout();
  if (!VariableRows() || m_rowTops.empty()) return -1;
  for (int p = 0; p < int(m_rowTops.size()); ++p) {
    const CSelectorItem* it = Item(p);
    int y;
    if (it && HasStar(*it) && GetRowTop(p, y) && GetStarRect(y).PtInRect(pt)) return p;
  }
  return -1;
}

int CPresetBrowserSelector::HitTestTag(Point pt) const {
  for (size_t i = 0; i < m_tagRects.size(); ++i)
    if (m_tagRects[i].PtInRect(pt)) return int(i);
  return -1;
}

// ---- Search and clicks -----------------------------------------------------------------

void CPresetBrowserSelector::ApplySearch() {
  const std::string l = Lower(m_strSearch);
  if (l.size() <= 1 || l[0] != '#') {
    CMultipleSelector::ApplySearch();
    return;
  }
  std::vector<std::string> keywords;
  ParseTagSearch(l, keywords);
  m_nOffset = 0;
  m_visible.clear();
  m_nSel = -1;
  std::vector<std::string> recent;
  if (std::find(keywords.begin(), keywords.end(), "recent") != keywords.end()) ReadRecentPresets(recent, Store());
  m_visible = KeywordSearch(*this, keywords, recent);
  SelectByName(m_strSelName);
}

void CPresetBrowserSelector::ToggleTag(int k) {
  if (k < 0 || k >= int(PresetTags().size())) return;
  m_strSearch = ToggleTagSearch(m_strSearch, k);
  m_bSearchMarked = false;
  ApplySearch();
  RequestRepaint();
}

void CPresetBrowserSelector::StarClick(int pos) {
  CSelectorItem* it = Item(GetItemIndex(pos));
  if (!it) return;
  ToggleStarredPreset(it->path, Store());
  if (IsPresetStarred(it->path, Store())) it->tag_flags |= 0x80;
  else it->tag_flags &= 0x7F;
  RequestRepaint();
}

void CPresetBrowserSelector::OnLButtonDown(unsigned keys, Point pt) {
  if (!IsWindowEnabled()) return;
  const int tag = HitTestTag(pt);
  if (tag >= 0) {
    ToggleTag(tag);
    return;
  }
  const int star = HitTestStar(pt);
  if (star >= 0) {
    StarClick(star);
    if (star == m_nSel) return;
  }
  CMultipleSelector::OnLButtonDown(keys, pt);
  m_bExpandZoneClick = HitTestVariationsButton(pt) >= 0 ? 1 : 0;
}

void CPresetBrowserSelector::OnMouseMove(unsigned keys, Point pt) {
  CMultipleSelector::OnMouseMove(keys, pt);
  const int b = HitTestVariationsButton(pt), t = HitTestTag(pt), s = HitTestStar(pt);
  if (b != m_nHotButton || t != m_nHotTag || s != m_nHotStar) {
    m_nHotButton = b, m_nHotTag = t, m_nHotStar = s;
    RequestRepaint();
  }
}

// ---- Painting ----------------------------------------------------------------------------

void CPresetBrowserSelector::DrawStar(Dc& dc, float cx, float cy, float radius, Colorref c, bool filled) {
  std::vector<PointF> pts;
  for (int i = 0; i < 10; ++i) {
    const double a = (i * 36.0 - 90.0) * 3.14159265358979 / 180.0;
    const double r = i % 2 ? radius * 0.42 : radius;
    pts.push_back(PointF{float(cx + r * std::cos(a)), float(cy + r * std::sin(a))});
  }
  Graphics g(dc);
  if (filled) {
    g.FillPolygon(Argb::FromColorref(c), pts);
  } else {
    pts.push_back(pts.front());
    g.DrawLines(Argb::FromColorref(c), 1.2f, pts, LineCap::Round);
  }
}

void CPresetBrowserSelector::MaskRoundCorners(Dc& dc, const Rect& r, int radius, Colorref c) {
  // Each corner square keeps what lies inside its quarter circle.
  const double rr = radius;
  for (int dy = 0; dy < radius; ++dy)
    for (int dx = 0; dx < radius; ++dx) {
      const double ex = rr - dx - 0.5, ey = rr - dy - 0.5;
      if (ex * ex + ey * ey <= rr * rr) continue;
      dc.SetPixel(Point(r.left + dx, r.top + dy), c);
      dc.SetPixel(Point(r.right - 1 - dx, r.top + dy), c);
      dc.SetPixel(Point(r.left + dx, r.bottom - 1 - dy), c);
      dc.SetPixel(Point(r.right - 1 - dx, r.bottom - 1 - dy), c);
    }
}

void CPresetBrowserSelector::PaintExtras(Dc& dc) {
  if (m_nTagBarHeight <= 0 || m_tagRects.size() != PresetTags().size()) return;
  std::vector<std::string> kw;
  ParseTagSearch(m_strSearch, kw);
  for (size_t i = 0; i < m_tagRects.size(); ++i) {
    const PresetTag& t = PresetTags()[i];
    const bool on = std::find(kw.begin(), kw.end(), t.keyword) != kw.end();
    const bool hot = int(i) == m_nHotTag;
    Colorref text, fill;
    if (on) text = t.colour, fill = BlendColours(t.colour, kRaised, hot ? 0.26 : 0.16);
    else text = hot ? kText : kGrey, fill = hot ? kLine : kRaised;
    CCardSelector::DrawPlainBadge(dc, m_tagRects[i], t.label, text, fill);
  }
}

void CPresetBrowserSelector::DrawItem(Dc& dc, const Rect& cell, int index, bool ghost) {
  const CSelectorItem* itp = Item(index);
  if (!itp) return;
  const CSelectorItem& it = *itp;
  const bool sel = IsSelected(index), hot = IsHot(index), enabled = IsWindowEnabled();
  const bool side = m_nSideItem >= 0;
  const Rect C = cell;
  Rect r = cell;
  const bool want_thumb = !(m_nNoThumbState >= 0 && m_nNoThumbState == it.group_state);
  if (m_nHeaderState >= 0 && m_nHeaderState == it.group_state) {
    dc.FillSolidRect(r, hot ? RGB(48, 82, 122) : RGB(53, 73, 106));
    dc.SetTextColor(kWhite);
  }
  const bool folder = it.info == kFolderMark;
  if (m_nIndent > 0 && it.group_state != 0 && it.group_state < 10)
    r.left += m_bFixedIndent ? m_nIndent : m_nIndent * it.group_state;
  Rect T = r;
  if (!m_bListMode) {
    T.top = r.bottom - 13;
  } else if (want_thumb) {
    T.left = int(m_nRowHeight / m_dCellRatio + 12 + r.left);
    if (m_bGroups && it.group_state == 100) T.left = side ? r.left + 10 : T.left + 1;
  } else {
    T.left = r.left + 10;
  }
  const int text_left = T.left;
  // 1. Groups.
  bool family = false;
  if (m_bGroups && (it.group_state == 20 || it.group_state == 100)) {
    const size_t dot = it.path.rfind('.');
    const std::string stem = (dot == std::string::npos || dot == 0) ? it.path : it.path.substr(0, dot + 1);
    family = !stem.empty() && m_strSelPath.rfind(stem, 0) == 0 && enabled && !ghost && !side;
  }
  if (m_bGroups && it.group_state == 100) {
    dc.FillSolidRect(C, sel ? kSelBlue : ((hot && !m_bPressed) ? kLine : (index % 2 ? kBack : kRaised)));
  } else if (m_bGroups && it.group_state == 20 && !sel) {
    dc.FillSolidRect(C, family ? kSelBlue : kRaised);
    if (hot && !m_bPressed) dc.FillSolidRect(C, family ? kHotBlue : kLine);
    dc.FillSolidRect(Rect(C.left, C.top - 1, C.right, C.top), kLine);
  }
  const bool highlighted = family || sel;
  // 2.-3. Name and texts.
  const std::string name = m_bStripNames ? StripName(it.name) : it.name;
  const bool card = m_bListMode && m_bTwoLine && !folder && m_nRowHeight > 30 &&
                    (!it.info.empty() || !it.note.empty() || it.tag_flags != 0 || !it.sub_paths.empty()) &&
                    it.group_state != 100;
  const bool has_button = HasVariationsButton(it);
  const bool has_star = HasStar(it);
  Rect textT = T;
  if (has_star || has_button) textT.right = std::min(T.right, GetClientSize().cx - 34);
  if (!m_bCompact && !HasTileSheet()) {
    if (m_bListMode) {
      if ((m_bColouredRows || m_bMultiColumn) && !sel && (it.group_state == 1 || it.group_state == 2))
        dc.FillSolidRect(Rect(r.left, r.top + 1, r.right, r.bottom - 1),
                         it.group_state == 1 ? RGB(92, 59, 59) : RGB(55, 85, 64));
      if (card) {
        Font old = dc.SelectFont(CellFont(13, FW_BOLD));
        dc.DrawText(name, Rect(textT.left, T.top + 6, textT.right, T.top + 22),
                    dt::kLeft | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
        dc.SelectFont(CellFont(11, FW_NORMAL));
        dc.DrawText(DoubleAmpersands(CutBeforeLastBar(it.info)), Rect(textT.left, T.top + 23, textT.right, T.top + 38),
                    dt::kLeft | dt::kSingleLine | dt::kEndEllipsis);
        dc.SelectFont(old);
        // 4. Badge line.
        int x = T.left;
        const int y = T.top + 43;
        dc.SelectFont(CellFont(10, 600));
        if (!it.note.empty()) {
          const int w = dc.GetTextExtent(it.note).cx;
          const bool is_new = it.note == "NEW";
          CCardSelector::DrawTagBadge(dc, Rect(x, y, x + w + 14, y + 15), it.note, is_new ? RGB(255, 77, 77) : kWhite,
                                      highlighted, is_new);
          x += w + 18;
        }
        std::string tag;
        Colorref colour = 0;
        if (it.tag_flags & 2) tag = "Curved", colour = RGB(74, 156, 212);
        else if (it.tag_flags & 1) tag = "Follow", colour = RGB(78, 201, 138);
        if (!tag.empty() && m_bStyleBadge) {
          const int w = dc.GetTextExtent(tag).cx;
          CCardSelector::DrawTagBadge(dc, Rect(x, y, x + w + 14, y + 15), tag, colour, highlighted, true);
        }
        dc.SelectFont(old);
      } else if (m_bTwoLine && (folder || (side && index == m_nSideItem))) {
        const Font old = dc.SelectFont(CellFont(12, FW_BOLD));
        dc.DrawText(name == ".." ? ". ." : name, textT, dt::kLeft | dt::kVCenter | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
        dc.SelectFont(old);
      } else {
        dc.DrawText(name, textT, dt::kLeft | dt::kVCenter | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
      }
    } else {
      Rect t = T;
      t.left += 2, t.right -= 2;
      dc.DrawText(name, t, dt::kCenter | dt::kVCenter | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
    }
  }
  // 5. Variations button.
  if (has_button) {
    const Rect b = GetVariationsButtonRect(C.top);
    const bool o = m_nHotButton >= 0 && GetItemIndex(m_nHotButton) == index, u = it.group_state == 20;
    Colorref tc = kWhite;
    if (!o && !u) {
      tc = highlighted ? kWhite : kGrey;
    } else {
      Graphics g(dc);
      const Colorref fill = highlighted ? BlendColours(kWhite, kSelBlue, 0.18) : (o ? RGB(62, 62, 71) : RGB(51, 51, 58));
      const Colorref outline = highlighted ? kWhite : RGB(70, 70, 80);
      GraphicsPath path;
      path.AddRoundedRect(RectF(b.left + 0.5f, b.top + 0.5f, b.Width() - 1.5f, b.Height() - 1.5f), 4.0f);
      g.FillPath(Argb::FromColorref(fill), path);
      g.DrawPath(Argb::FromColorref(outline), 1.0f, path);
    }
    const Font old = dc.SelectFont(CellFont(10, 600));
    const Colorref oc = dc.SetTextColor(tc);
    dc.DrawText(std::to_string(it.sub_paths.size() + 1), Rect(b.left + 7, b.top + 1, b.right - 16, b.bottom + 1),
                dt::kRight | dt::kVCenter | dt::kSingleLine);
    dc.SetTextColor(oc);
    dc.SelectFont(old);
    // The fold chevron in the last 16 pixels.
    Graphics g(dc);
    const float cx = b.right - 8.0f, cy = (b.top + b.bottom) / 2.0f;
    const float s = u ? -1.0f : 1.0f;
    g.DrawLines(Argb::FromColorref(tc), 1.4f, {{cx - 3.5f, cy - 1.75f * s}, {cx, cy + 1.75f * s}, {cx + 3.5f, cy - 1.75f * s}},
                LineCap::Round);
  }
  // 6. Hue marker of a variation row.
  bool marker = false;
  if (m_bGroups && !side && it.group_state == 100) {
    int m = 0, p = 0;
    for (int i = 0; i < GetCount(); ++i) {
      const CSelectorItem* o = Item(i);
      if (o->group_state != 100 || o->group_key != it.group_key) continue;
      if (i == index) p = m;
      ++m;
    }
    const Colorref c = m ? HsvToColour(float(p) * 360.0f / float(m), 0.55f, 0.62f) : kSelBlue;
    Graphics g(dc);
    g.FillRoundedRect(Argb::FromColorref(c), RectF(float(text_left - 22), float(T.top + 9), 14, 14), 4.0f);
    marker = true;
  }
  // 7. Thumbnail with rounded corners.
  if (want_thumb && !marker && it.thumbnail.HasImage()) {
    const CISImageEx& im = it.thumbnail;
    const bool grey = !enabled || it.disabled || ghost;
    auto draw = [&](const CISImageEx& pic, Point pt) {
      if (grey) DrawItemImage(dc, pt, pic);
      else pic.Draw(dc, pt);
    };
    if (folder && im.m_nWidth > 200) {
      CISImageEx part;
      part.Copy(im);
      part.Crop(0, 204, 0, std::min<int>(40, int(im.m_nHeight)));
      draw(part, Point(C.left, C.top + 1));
    } else if (!side) {
      const Point at(C.left + 5, C.top + (m_nRowHeight - 54) / 2);
      CISImageEx crop;
      const CISImageEx* pic = &im;
      if (int(im.m_nWidth) > 54 || int(im.m_nHeight) > 54) {
        crop.Copy(im);
        const int cx = std::max(0, (int(im.m_nWidth) - 54) / 2), cy = std::max(0, (int(im.m_nHeight) - 54) / 2);
        crop.Crop(cx, cx + std::min(54, int(im.m_nWidth)), cy, cy + std::min(54, int(im.m_nHeight)));
        pic = &crop;
      }
      draw(*pic, at);
      const Colorref under = dc.GetPixel(Point(C.left + 3, at.y + 27));
      if (under != CLR_INVALID)
        MaskRoundCorners(dc, Rect(at.x, at.y, at.x + int(pic->m_nWidth), at.y + int(pic->m_nHeight)), 4, under);
    }
  }
  if (m_nProgressBar != 0 && it.group_state != 0) {
    const int v = std::abs(m_nProgressBar);
    const Rect bar(C.left + 2, T.top + 4, T.right - 4, T.top + 8);
    dc.FrameRect(bar, RGB(62, 67, 80));
    const double f = m_nProgressBar < 0 ? double(v - it.group_state) / v : double(it.group_state) / v;
    dc.FillSolidRect(Rect(bar.left + 1, bar.top + 1, bar.left + 1 + int(std::clamp(f, 0.0, 1.0) * (bar.Width() - 2)),
                          bar.bottom - 1), RGB(82, 87, 100));
  }
  // 8. Star.
  if (has_star) {
    const bool starred = it.tag_flags & 0x80;
    const bool hot_star = m_nHotStar >= 0 && GetItemIndex(m_nHotStar) == index;
    const bool show = starred || (m_strSearch.empty() && Cols() == 1 && ((hot && !m_bPressed) || hot_star));
    if (show) {
      const Rect s = GetStarRect(C.top);
      Colorref c;
      if (starred) c = sel ? kWhite : RGB(226, 185, 59);
      else if (sel) c = hot_star ? kWhite : BlendColours(kWhite, kSelBlue, 0.55);
      else c = hot_star ? kText : RGB(90, 90, 90);
      DrawStar(dc, (s.left + s.right) / 2.0f, s.top + 8.0f, 6.5f, c, starred);
    }
  }
}

}  // namespace wyl
