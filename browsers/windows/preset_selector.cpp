// The card drawing of the preset, knob and template selectors.
#include "browsers/windows/preset_selector.h"

#include <algorithm>
#include <cstdio>

#include "files/preset_records.h"
#include "platform/gui/dc.h"
#include "platform/gui/graphics.h"

namespace wyl {

namespace {

constexpr Colorref kSelBlue = RGB(14, 99, 156);
constexpr Colorref kHotBlue = RGB(17, 119, 187);
constexpr Colorref kLine = RGB(60, 60, 60);
constexpr Colorref kRaised = RGB(45, 45, 48);
constexpr Colorref kBack = RGB(37, 37, 38);
constexpr Colorref kText = RGB(212, 212, 212);
constexpr Colorref kGrey = RGB(133, 133, 133);
constexpr Colorref kWhite = RGB(255, 255, 255);
constexpr Colorref kUnset = 0xFFFFFFFF;

// The part before the last '.', when that '.' is not the first character.
std::string CutBeforeLastDot(const std::string& s) {
  const size_t p = s.rfind('.');
  return (p == std::string::npos || p == 0) ? s : s.substr(0, p);
}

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

void CentredText(Dc& dc, const Rect& box, const std::string& text, const Font& font, Colorref colour) {
  const Font old = dc.SelectFont(font);
  const Colorref oc = dc.SetTextColor(colour);
  dc.DrawText(text, box, dt::kCenter | dt::kVCenter | dt::kSingleLine | dt::kNoPrefix);
  dc.SetTextColor(oc);
  dc.SelectFont(old);
}

}  // namespace

CCardSelector::CCardSelector(Kind kind) : m_kind(kind) {
  SelectorPalette& P = m_pal;
  P.client_bg_tile = kBack;
  P.strip_below = kBack;
  P.border = P.border_tile = kLine;
  P.marked_fill = P.marked_hover_fill = P.marked_cut_fill = kUnset;
  const bool knob = kind == Kind::Knob;
  P.ghost_fill = knob ? RGB(112, 117, 130) : kRaised;
  P.ghost_remove_fill = RGB(142, 117, 130);
  P.ghost_text = knob ? RGB(170, 170, 170) : kGrey;
  P.reorder_target = RGB(192, 197, 210);
  P.insert_line = RGB(124, 173, 233);
  P.insert_outer = RGB(16, 16, 16);
  P.insert_triangle = RGB(80, 80, 80);
  P.float_frame = RGB(64, 64, 64);
  P.pop_frame = RGB(0, 127, 212);
  P.track = kBack;
  P.track_over = kRaised;
  P.track_disabled = kBack;
  P.track_idle = kBack;
  P.thumb = RGB(90, 90, 90);
  P.thumb_over = kGrey;
  P.thumb_drag = kGrey;
  if (knob) P.grip_dots = P.empty_text = RGB(80, 85, 100);
  P.caption_fill = kRaised;
  P.caption_text = kWhite;
}

void CCardSelector::DrawTagBadge(Dc& dc, const Rect& box, const std::string& text, Colorref colour, bool selected,
                                 bool accent) {
  const Colorref fill = selected ? RGB(57, 127, 173) : (accent ? BlendColours(colour, kRaised, 0.16) : kRaised);
  const Colorref tc = selected ? kWhite : colour;
  FillRoundedPill(dc, box, fill, BlendColours(tc, fill, 0.5), true, 255);
  Rect t = box;
  t.OffsetRect(0, 1);
  CentredText(dc, t, text, CellFont(10, 600), tc);
}

void CCardSelector::DrawPlainBadge(Dc& dc, const Rect& box, const std::string& text, Colorref text_colour,
                                   Colorref fill) {
  FillRoundedPill(dc, box, fill, BlendColours(text_colour, fill, 0.5), true, 255);
  Rect t = box;
  t.OffsetRect(0, 1);
  CentredText(dc, t, text, CellFont(10, 600), text_colour);
}

Colorref CCardSelector::ChipColour(int index) const {
  const CSelectorItem* it = Item(index);
  if (!it) return kSelBlue;
  int m = 0, p = 0;
  for (int i = 0; i < GetCount(); ++i) {
    const CSelectorItem* o = Item(i);
    if (o->group_state != 100 || o->group_key != it->group_key) continue;
    if (i == index) p = m;
    ++m;
  }
  if (m == 0) return kSelBlue;
  return HsvToColour(float(p) * 360.0f / float(m), 0.55f, 0.62f);
}

void CCardSelector::DrawBadgeLine(Dc& dc, const Rect& T, const CSelectorItem& it, bool selected) {
  int x = T.left;
  const int y = T.top + 43;
  const Font old = dc.SelectFont(CellFont(10, 600));
  const std::string title = CutBeforeLastDot(it.path);
  const std::string version = GetPresetIntroducedVersion(title) >= 6 ? MakePresetVersionBadge(title) : std::string();
  if (!version.empty()) {
    const int w = dc.GetTextExtent(version).cx;
    const Rect box(x, y, x + w + 14, y + 15);
    if (m_kind == Kind::Knob) {
      const Colorref tc = selected ? kWhite : (version == "NEW" ? RGB(255, 77, 77) : kWhite);
      DrawPlainBadge(dc, box, version, tc, selected ? RGB(57, 127, 173) : kRaised);
    } else {
      const bool is_new = version == "NEW";
      DrawTagBadge(dc, box, version, is_new ? RGB(255, 77, 77) : kWhite, selected, is_new);
    }
    x += w + 18;
  }
  if (m_kind == Kind::Preset) {
    std::string tag;
    Colorref colour = 0;
    if (it.tag_flags & 2) tag = "Curved", colour = RGB(74, 156, 212);
    else if (it.tag_flags & 1) tag = "Follow", colour = RGB(78, 201, 138);
    if (!tag.empty()) {
      const int w = dc.GetTextExtent(tag).cx;
      DrawTagBadge(dc, Rect(x, y, x + w + 14, y + 15), tag, colour, selected, true);
    }
  }
  dc.SelectFont(old);
}

void CCardSelector::DrawItem(Dc& dc, const Rect& cell, int index, bool ghost) {
  const CSelectorItem* itp = Item(index);
  if (!itp) return;
  const CSelectorItem& it = *itp;
  const bool knob = m_kind == Kind::Knob, tmpl = m_kind == Kind::Template;
  const bool sel = IsSelected(index), hot = IsHot(index), enabled = IsWindowEnabled();
  const bool side = m_nSideItem >= 0;
  Rect r = cell;
  const Rect client = GetClientRect();
  // 1.-3.
  const bool want_thumb = !(m_nNoThumbState >= 0 && m_nNoThumbState == it.group_state);
  bool thumb_done = false;
  if (m_nHeaderState >= 0 && m_nHeaderState == it.group_state) {
    dc.FillSolidRect(r, knob ? (hot ? RGB(70, 104, 153) : RGB(60, 89, 131)) : (hot ? RGB(48, 82, 122) : RGB(53, 73, 106)));
    dc.SetTextColor(kWhite);
  }
  const bool folder = it.info == kFolderMark;
  // 4. Indent and tree lines.
  if (m_nIndent > 0 && it.group_state != 0 && it.group_state < 10) {
    r.left += m_bFixedIndent ? m_nIndent : m_nIndent * it.group_state;
    Pen old = dc.SelectPen(Pen(PenStyle::Dot, 1, RGB(16, 16, 16)));
    const int x = r.left - m_nIndent / 2, mid = (r.top + r.bottom) / 2;
    dc.MoveTo(Point(x, r.top + 2));
    dc.LineTo(Point(x, mid));
    dc.LineTo(Point(r.left, mid));
    if (m_bFixedIndent && it.group_state == 2) {
      dc.MoveTo(Point(x, r.bottom - 2));
      dc.LineTo(Point(x, mid));
    }
    dc.SelectPen(old);
  }
  // 5. Text box.
  Rect T = r;
  if (!m_bListMode) {
    T.top = r.bottom - 13;
  } else if (want_thumb) {
    T.left = int(m_nRowHeight / m_dCellRatio + (tmpl ? 16 : 12) + r.left);
    if (m_bGroups && it.group_state == 100) T.left = side ? r.left + 10 : T.left + 1;
  } else {
    T.left = r.left + 10;
  }
  // 6. Groups.
  bool family = false;
  if (m_bGroups) {
    if (it.group_state == 20 || it.group_state == 100) {
      const size_t dot = it.path.rfind('.');
      const std::string stem = (dot == std::string::npos || dot == 0) ? it.path : it.path.substr(0, dot + 1);
      if (!stem.empty() && m_strSelPath.rfind(stem, 0) == 0) {
        m_nFamilyBottom = r.bottom;
        family = enabled && !ghost && !side;
      }
    }
    if (it.group_state == 100) {
      const Colorref fill = sel ? kSelBlue : ((hot && !m_bPressed) ? kLine : (index % 2 ? kBack : kRaised));
      dc.FillSolidRect(r, fill);
      dc.FillSolidRect(Rect(r.left + 1, r.top, r.left + 6, r.bottom), kLine);
      if (!sel) dc.FillSolidRect(Rect(r.left + 5, r.top, r.right, r.top + 1), kLine);
    }
    const int cr = client.right;
    const Rect zone(cr - 30, r.top, cr - 8, r.bottom);
    if (it.group_state == 20) {
      if (family) m_nFamilyTop = r.top;
      if (!sel) {
        dc.FillSolidRect(r, family ? kSelBlue : kRaised);
        if (hot && !m_bPressed) dc.FillSolidRect(r, family ? kHotBlue : kLine);
      }
      dc.FillSolidRect(Rect(r.left, r.top, r.right, r.top + 1), kLine);
      dc.FillSolidRect(Rect(cr - 28, r.top, cr - 27, r.bottom), kLine);
      DrawUpMark(dc, zone, kGrey);
    } else if (it.group_state == 10) {
      dc.FillSolidRect(Rect(cr - 28, r.top, cr - 27, r.bottom), kLine);
      DrawDownMark(dc, zone, kGrey);
    }
    // Texts of a group row end before its divider and count badge.
    if (it.group_state == 10 || it.group_state == 20)
      T.right = std::min(T.right, cr - 28 - (it.sub_paths.empty() ? 0 : 9 * int(std::to_string(it.sub_paths.size() + 1).size()) + 4) - 4);
    if ((it.group_state == 10 || it.group_state == 20) && !it.sub_paths.empty()) {
      const std::string n = std::to_string(it.sub_paths.size() + 1);
      const int bw = 9 * int(n.size()) + 4;
      const Rect badge(cr - 28 - bw, r.top + 1, cr - 28, r.top + 16);
      const bool blue = sel || family;
      dc.FillSolidRect(badge, blue ? kSelBlue : (hot ? kRaised : (it.group_state == 20 ? kLine : kRaised)));
      Rect t = badge;
      t.OffsetRect(1, -1);
      CentredText(dc, t, n, CellFont(10, FW_BOLD), blue ? kWhite : kText);
    }
  }
  // 7. Shown name.
  const std::string name = m_bStripNames ? StripName(it.name) : it.name;
  // 8. Texts.
  if (!m_bCompact && !HasTileSheet()) {
    if (m_bListMode) {
      if ((m_bColouredRows || m_bMultiColumn) && !sel && (it.group_state == 1 || it.group_state == 2)) {
        Colorref c = it.group_state == 1 ? (knob ? RGB(171, 154, 171) : RGB(92, 59, 59))
                                         : (knob ? RGB(136, 172, 161) : RGB(55, 85, 64));
        dc.FillSolidRect(Rect(r.left, r.top + 1, r.right, r.bottom - 1), c);
      }
      if (m_bMultiColumn) {
        const int widths[4] = {150, 150, 60, 60};
        const std::string texts[4] = {it.path, CutBeforeLastBar(name), it.info, it.note};
        int x = T.left + 5;
        for (int c = 0; c < 4; ++c) {
          const Font old = dc.SelectFont(CellFont(c == 0 ? 12 : 10, c == 0 ? FW_BOLD : FW_NORMAL));
          dc.DrawText(texts[c], Rect(x, T.top, x + widths[c], T.bottom),
                      dt::kLeft | dt::kVCenter | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
          dc.SelectFont(old);
          x += widths[c] + 5;
          if (c < 3) {
            dc.FillSolidRect(Rect(x, T.top + 1, x + 1, T.bottom - 1), kLine);
            x += 6;
          }
        }
      } else if (m_bTwoLine && !it.info.empty() && !folder && m_nRowHeight > 30) {
        const std::string info = DoubleAmpersands(CutBeforeLastBar(it.info));
        const int ny = T.top + (tmpl ? 13 : 6), iy = T.top + (tmpl ? 30 : 23);
        Font old = dc.SelectFont(CellFont(13, FW_BOLD));
        dc.DrawText(name, Rect(T.left, ny, T.right - 4, ny + 16),
                    dt::kLeft | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
        dc.SelectFont(CellFont(11, FW_NORMAL));
        dc.DrawText(info, Rect(T.left, iy, T.right - 4, iy + 15), dt::kLeft | dt::kSingleLine | dt::kEndEllipsis);
        dc.SelectFont(old);
        if (!tmpl) DrawBadgeLine(dc, T, it, sel);
      } else if (m_bTwoLine && (folder || (side && index == m_nSideItem))) {
        const Font old = dc.SelectFont(CellFont(12, FW_BOLD));
        dc.DrawText(name == ".." ? ". ." : name, T, dt::kLeft | dt::kVCenter | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
        dc.SelectFont(old);
      } else {
        dc.DrawText(name, T, dt::kLeft | dt::kVCenter | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
      }
      // Tinted group pictures and variation chips.
      if (m_bGroups && !side) {
        const CISImageEx* pic = nullptr;
        Colorref tint = 0;
        int amount = 255;
        if (it.group_state == 100) {
          if (const CSelectorItem* g = FindItemByValue(it.group_key)) pic = &g->thumbnail;
          tint = family ? RGB(117, 137, 159) : RGB(149, 140, 149);
          amount = sel ? 255 : (hot ? 220 : 160);
        } else if (it.group_state == 20 && family && !sel) {
          pic = &it.thumbnail;
          tint = RGB(80, 125, 188);
          amount = 240;
        }
        if (want_thumb && pic && pic->HasImage()) {
          const int y = r.top + (r.Height() - std::min<int>(54, int(pic->m_nHeight))) / 2;
          if (int(pic->m_nWidth) > 54 || int(pic->m_nHeight) > 54) {
            CISImageEx crop;
            crop.Copy(*pic);
            const int cx = std::max(0, (int(pic->m_nWidth) - 54) / 2), cy = std::max(0, (int(pic->m_nHeight) - 54) / 2);
            crop.Crop(cx, cx + std::min(54, int(pic->m_nWidth)), cy, cy + std::min(54, int(pic->m_nHeight)));
            DrawTintedImage(dc, Point(r.left + 5, y), crop, tint, amount);
          } else {
            DrawTintedImage(dc, Point(r.left + 5, y), *pic, tint, amount);
          }
          thumb_done = true;
        }
        if (it.group_state == 100) {
          const int n = SubEntryNumber(it.path);
          char buf[16];
          if (m_bSubNumbering) std::snprintf(buf, sizeof buf, ".%03d", n % 1000);
          else std::snprintf(buf, sizeof buf, "%d", n + 1);
          const std::string text = buf;
          const Colorref chip = ChipColour(index);
          const Rect box(r.left + 5, r.bottom - 14, r.left + 5 + 9 * int(text.size()) + 4, r.bottom - 2);
          dc.FillSolidRect(box, chip);
          const int lum = (30 * GetRValue(chip) + 59 * GetGValue(chip) + 11 * GetBValue(chip)) / 100;
          CentredText(dc, box, text, CellFont(10), lum > 150 ? RGB(30, 30, 30) : kWhite);
          dc.FillSolidRect(Rect(T.left - 5, r.top, T.left - 4, r.bottom), chip);
        }
      }
    } else {
      Rect t = T;
      t.left += 2, t.right -= 2;
      dc.DrawText(name, t, dt::kCenter | dt::kVCenter | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
    }
  }
  // 9.-10. Thumbnail.
  T.left = r.left;
  const Rect ia(T.left, r.top, r.right, (m_bListMode || m_bCompact) ? r.bottom - 2 : r.bottom - 10);
  if (want_thumb && !thumb_done && it.thumbnail.HasImage()) {
    const CISImageEx& im = it.thumbnail;
    const bool grey = !enabled || it.disabled || ghost;
    auto draw = [&](const CISImageEx& pic, Point p) {
      if (grey) DrawItemImage(dc, p, pic);
      else pic.Draw(dc, p);
    };
    if (folder && im.m_nWidth > 200) {
      CISImageEx part;
      part.Copy(im);
      part.Crop(0, 204, 0, std::min<int>(40, int(im.m_nHeight)));
      draw(part, Point(ia.left, ia.top + 1));
    } else if (!side) {
      if (knob) {
        const int s = std::max(1, m_nRowHeight - 4);
        CISImageEx fit;
        const CISImageEx* pic = &im;
        if ((int(im.m_nWidth) > s || int(im.m_nHeight) > s) && fit.ScaleToFill(im, s, s) == 0) pic = &fit;
        draw(*pic, Point(r.left + 5, r.top + (m_nRowHeight - int(pic->m_nHeight)) / 2));
      } else {
        const int y = tmpl ? r.top + (r.Height() - std::min<int>(54, int(im.m_nHeight))) / 2
                           : r.top + (m_nRowHeight - 54) / 2;
        if (int(im.m_nWidth) > 54 || int(im.m_nHeight) > 54) {
          CISImageEx crop;
          crop.Copy(im);
          const int cx = std::max(0, (int(im.m_nWidth) - 54) / 2), cy = std::max(0, (int(im.m_nHeight) - 54) / 2);
          crop.Crop(cx, cx + std::min(54, int(im.m_nWidth)), cy, cy + std::min(54, int(im.m_nHeight)));
          draw(crop, Point(r.left + 5, y));
        } else {
          draw(im, Point(r.left + 5, y));
        }
      }
    }
  }
  if (m_nProgressBar != 0 && it.group_state != 0) {
    const int v = std::abs(m_nProgressBar);
    const Rect bar(ia.left + 2, ia.top + 4, ia.right - 4, ia.top + 8);
    dc.FrameRect(bar, knob ? RGB(62, 67, 80) : RGB(154, 59, 51));
    const double f = m_nProgressBar < 0 ? double(v - it.group_state) / v : double(it.group_state) / v;
    const int w = int(std::clamp(f, 0.0, 1.0) * (bar.Width() - 2));
    dc.FillSolidRect(Rect(bar.left + 1, bar.top + 1, bar.left + 1 + w, bar.bottom - 1), RGB(82, 87, 100));
  }
  // 11. The "1" badge of an unfolded group.
  if (m_bGroups && !side && it.group_state == 20) {
    const Rect badge(r.left + 5, r.bottom - 14, r.left + 18, r.bottom - 2);
    dc.FillSolidRect(badge, knob ? RGB(194, 127, 128) : RGB(154, 59, 51));
    CentredText(dc, badge, "1", CellFont(10, FW_BOLD), kWhite);
  }
  // 12. Overlay image.
  if (it.overlay.HasImage()) {
    dc.FillSolidRect(Rect(cell.left, cell.top + 1, cell.left + int(it.overlay.m_nWidth) + 1,
                          cell.top + 2 + int(it.overlay.m_nHeight)), knob ? RGB(154, 161, 171) : kRaised);
    it.overlay.Draw(dc, Point(cell.left, cell.top + 1));
  }
}

}  // namespace wyl
