#include "ui/black_button.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/known_folders.h"
#include "platform/gui/dc.h"
#include "platform/gui/graphics.h"
#include "platform/gui/resources.h"
#include "ui/black_palette.h"
#include "ui/mem_dc2.h"

namespace wyl::ui {
namespace {

struct Scheme {
  Colorref face, active;
};
constexpr Scheme kSchemes[3] = {{RGB(14, 99, 156), RGB(17, 119, 187)},
                                {RGB(154, 59, 51), RGB(181, 69, 59)},
                                {RGB(47, 125, 70), RGB(55, 147, 82)}};
struct IconScheme {
  Colorref accent, active_fill;
};
constexpr IconScheme kIconSchemes[3] = {{RGB(62, 155, 255), RGB(53, 73, 106)},
                                        {RGB(224, 113, 61), RGB(92, 59, 59)},
                                        {RGB(78, 201, 138), RGB(55, 85, 64)}};

// The pixels of the check mark, relative to the box's inner corner.
constexpr int kCheckMark[21][2] = {{2, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}, {3, 6}, {4, 5},
                                   {4, 6}, {4, 7}, {5, 4}, {5, 5}, {5, 6}, {6, 3}, {6, 4},
                                   {6, 5}, {7, 2}, {7, 3}, {7, 4}, {8, 1}, {8, 2}, {8, 3}};

int SchemeIndex(int s) { return s >= 0 && s <= 2 ? s : 0; }

bool EndsWithPngNoCase(const std::string& s) {
  if (s.size() < 4) return false;
  std::string tail = s.substr(s.size() - 4);
  for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".png";
}

// Fills r without its four corner pixels (a rounded box).
void FillRounded(Dc& dc, const Rect& r, Colorref c) {
  dc.FillSolidRect(Rect(r.left + 1, r.top, r.right - 1, r.bottom), c);
  dc.FillSolidRect(Rect(r.left, r.top + 1, r.left + 1, r.bottom - 1), c);
  dc.FillSolidRect(Rect(r.right - 1, r.top + 1, r.right, r.bottom - 1), c);
}
void FrameRounded(Dc& dc, const Rect& r, Colorref c) {
  dc.FillSolidRect(Rect(r.left + 1, r.top, r.right - 1, r.top + 1), c);
  dc.FillSolidRect(Rect(r.left + 1, r.bottom - 1, r.right - 1, r.bottom), c);
  dc.FillSolidRect(Rect(r.left, r.top + 1, r.left + 1, r.bottom - 1), c);
  dc.FillSolidRect(Rect(r.right - 1, r.top + 1, r.right, r.bottom - 1), c);
}

}  // namespace

CBlackButton::CBlackButton(BlackButtonKind kind)
    : m_bCheckBox(kind == BlackButtonKind::CheckBox), m_bRadio(kind == BlackButtonKind::RadioButton) {}

CBlackButton::~CBlackButton() = default;

bool CBlackButton::OnCreate() {
  m_bDefault = (GetStyle() & ws::kDefaultButton) ? 1 : 0;
  if (GetStyle() & ws::kThreeState) m_bCheckBox = 1;
  SetOwnerDraw(true);
  return Button::OnCreate();
}

void CBlackButton::SetIcon(const std::string& name, bool invert) {
  m_bIconMode = 1;
  m_strIcon = name;
  m_bInvertIcon = invert;
  m_icon.Reset();
  m_iconScaled.Reset();
  m_iconGrey.Reset();
  m_nIconSize = -1;
  m_bIconFailed = 0;
  if (IsCreated()) Invalidate();
}

void CBlackButton::LoadImageStrip(int bitmap_id, int cell_width, Colorref mask) {
  LoadImageStrip(Resources::LoadBitmap(bitmap_id), cell_width, mask);
}

void CBlackButton::LoadImageStrip(const Bitmap& strip, int cell_width, Colorref mask) {
  m_imageStrip = strip;
  m_nCellWidth = cell_width;
  // The mask colour becomes transparent, so cells draw with alpha.
  for (int y = 0; y < m_imageStrip.Height(); ++y)
    for (int x = 0; x < m_imageStrip.Width(); ++x)
      if (m_imageStrip.GetColor(x, y) == mask) m_imageStrip.SetPixel(x, y, 0);
      else m_imageStrip.SetPixel(x, y, m_imageStrip.GetPixel(x, y) | 0xFF000000u);
}

void CBlackButton::SetImageIndex(int index) {
  m_nImageIndex = index;
  if (IsCreated()) Invalidate();
}

void CBlackButton::SetBlinking(bool on) {
  if (!IsCreated()) return;
  if (on) SetTimer(0, 500);
  else KillTimer(0);
}

int CBlackButton::SetChecked(int state, bool repaint) {
  if (!m_bCheckBox && !m_bRadio) return 0;
  m_nCheck = state != 0;
  if (repaint && IsCreated()) Invalidate();
  return 0;
}

void CBlackButton::SetScheme(int scheme) {
  m_nScheme = scheme;
  if (IsCreated()) Invalidate();
}
void CBlackButton::SetHighlighted(bool on) {
  m_bHighlighted = on;
  if (IsCreated()) Invalidate();
}
void CBlackButton::SetRaised(bool on) {
  m_bRaised = on;
  if (IsCreated()) Invalidate();
}
void CBlackButton::SetStepNumber(int n) {
  m_nStepNumber = n;
  if (IsCreated()) Invalidate();
}
void CBlackButton::SetBottomBand(bool on) {
  m_bBottomBand = on;
  if (IsCreated()) Invalidate();
}

bool CBlackButton::OnEraseBackground(Dc&) { return true; }

void CBlackButton::OnPaint(Dc& target) {
  const Rect r = GetClientRect();
  CMemDC2 mem(target, r);
  Dc& dc = mem.dc();
  dc.SelectFont(GetFont());
  dc.SetBkMode(BkMode::Transparent);
  m_bPressed = IsPushed();
  m_bFocus = HasFocus();
  m_bDisabled = !IsWindowEnabled();
  if (m_bIconMode) PaintIcon(dc, r);
  else if (m_bCheckBox || m_bRadio) PaintCheck(dc, r);
  else PaintPush(dc, r);
}

void CBlackButton::PaintPush(Dc& dc, Rect r) {
  const std::string caption = GetWindowText();
  const bool expander = caption == "%+" || caption == "%-";
  if (expander) {
    dc.FillSolidRect(r, m_bHot ? kActiveHot : kActive);
    dc.FillSolidRect(Rect(r.left, r.top, r.left + 1, r.bottom), kLine);
  } else {
    dc.FillSolidRect(r, m_bBottomBand ? kBand : kBack);
  }
  if (m_nStepNumber > 0) {
    Rect badge(r.left, r.top + 2, r.left + 22, r.bottom - 2);
    dc.FillSolidRect(badge, m_bDisabled ? kRaised : kActive);
    dc.SetTextColor(m_bDisabled ? kTextDisabled : kWhite);
    char num[24];
    std::snprintf(num, sizeof num, " %d ", m_nStepNumber);
    dc.DrawText(num, badge, dt::kSingleLine | dt::kCenter | dt::kVCenter);
    r.left += 25;
  }
  m_bGlyphOnly = 0;
  if (expander) {
    m_bGlyphOnly = 1;
    m_crText = m_bHot ? kWhite : RGB(200, 200, 200);
    Rect t = r;
    t.OffsetRect(0, -1);
    if (m_bPressed) t.OffsetRect(1, 1);
    if (caption == "%-") t.OffsetRect(0, -5);
    DrawCaption(dc, caption == "%+" ? "+" : "_", t, false, false);
    return;
  }
  if (caption == ">") {
    m_bGlyphOnly = 1;
    const int off = m_bPressed ? 1 : 0;
    const int y0 = r.top + (r.bottom - r.top) / 2 - 3 + off;
    const Colorref c = m_bDisabled ? kTextDisabled : m_bHot ? kWhite : kText;
    for (int i = 0; i < 4; ++i) {
      const int x = r.right - 5 + i + off;
      dc.FillSolidRect(Rect(x, y0 + i, x + 1, y0 + 7 - i), c);
    }
    return;
  }
  if (caption.rfind("http://", 0) == 0) {
    m_bGlyphOnly = 1;
    m_crText = m_bDisabled ? kTextDisabled
               : m_bPressed ? kActiveHot
               : m_bHot     ? RGB(124, 192, 255)
                            : RGB(62, 155, 255);
    Rect t = r;
    DrawCaption(dc, caption.substr(7), t, m_bDisabled, true);
    return;
  }
  const bool active = m_bPressed || m_bHot || m_bFocus || m_bHighlighted;
  const Scheme& s = kSchemes[SchemeIndex(m_nScheme)];
  Colorref fill, border;
  if (m_bDisabled) {
    fill = kBack;
    border = kLine;
    m_crText = kTextDisabled;
  } else if (m_bRaised && SchemeIndex(m_nScheme) == 0) {
    fill = active ? kActive : RGB(51, 51, 58);
    border = active ? kActiveHot : RGB(70, 70, 80);
    m_crText = active ? kWhite : kText;
  } else {
    fill = active ? s.active : s.face;
    border = s.active;
    m_crText = kWhite;
  }
  dc.FillSolidRect(r, fill);
  dc.FrameRect(r, border);
  Rect t(r.left, r.top + 3, r.right, r.bottom - 3);
  if (m_nImageIndex >= 0) {
    if (!caption.empty()) t.left += 4;
    const int cells = m_nCellWidth > 0 ? m_imageStrip.Width() / m_nCellWidth : 0;
    if (m_nImageIndex < cells) {
      const int cw = m_nCellWidth, ch = m_imageStrip.Height();
      int x = t.left;
      if (caption.empty() && cw < t.Width()) x = t.left + (t.Width() - cw) / 2;
      int y = t.top;
      if (ch < t.Height()) y = t.top + (t.Height() - ch) / 2;
      dc.StretchBitmap(m_imageStrip, Rect(x, y, x + cw, y + ch),
                       Rect(m_nImageIndex * cw, 0, m_nImageIndex * cw + cw, ch), StretchMode::Nearest, true);
      t.left = x + cw + 6;
    } else {
      t.left += m_nCellWidth + 6;
    }
  }
  DrawCaption(dc, caption, t, m_bDisabled, false);
}

void CBlackButton::DrawCaption(Dc& dc, const std::string& text, Rect& rect, bool disabled, bool underline) {
  Colorref color = disabled ? kTextDisabled : m_crText;
  if (m_bCheckBox || m_bRadio) {
    rect.OffsetRect(6, 1);
    if (m_bBottomBand) color = m_bHot ? kWhite : RGB(200, 202, 204);
    if (GetStyle() & ws::kPushLike) {
      dc.FillSolidRect(rect, m_bHot ? kActiveHot : m_nCheck ? kActive : kLine);
      dc.SetTextColor(kWhite);
      dc.DrawText(text, rect, dt::kSingleLine | dt::kCenter | dt::kVCenter | dt::kNoPrefix);
      return;
    }
    dc.SetTextColor(color);
    dc.DrawText(text, rect, dt::kSingleLine | dt::kLeft | dt::kTop | dt::kNoPrefix);
    return;
  }
  dc.SetTextColor(color);
  if (m_nImageIndex >= 0) {
    rect.right -= 4;
    dc.DrawText(text, rect, dt::kSingleLine | dt::kVCenter | dt::kLeft);
  } else {
    const Size ext = dc.GetTextExtent(text);
    const int cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
    rect = Rect(cx - ext.cx / 2, cy - ext.cy / 2, cx - ext.cx / 2 + ext.cx, cy - ext.cy / 2 + ext.cy);
    dc.DrawText(text, rect, dt::kSingleLine | dt::kCenter | dt::kVCenter | dt::kNoClip);
  }
  if (underline) dc.FillSolidRect(Rect(rect.left, rect.bottom - 1, rect.right, rect.bottom), color);
}

void CBlackButton::PaintCheck(Dc& dc, Rect r) {
  m_bPressed = m_bPressed || m_nCheck;
  dc.FillSolidRect(r, m_bBottomBand ? kBand : kBack);
  Rect box(r.left, r.top + 2, r.left + 12, r.top + 14);
  if (m_bRadio) box.DeflateRect(1, 1);
  Colorref fill, border, mark = kWhite;
  if (m_bDisabled) {
    fill = kBack;
    border = kHeavy;
    mark = kTextDisabled;
  } else if (m_nCheck) {
    fill = kActive;
    border = m_bHot ? kActiveHot : kActive;
  } else {
    fill = kLine;
    border = m_bHot ? kFocusBlue : kHeavy;
  }
  if (!(GetStyle() & ws::kPushLike)) {
    if (m_bRadio) {
      FillRounded(dc, box, fill);
      FrameRounded(dc, box, border);
    } else {
      dc.FillSolidRect(box, fill);
      dc.FrameRect(box, border);
    }
    if (m_nCheck) {
      if (m_bRadio) {
        Rect dot = box;
        dot.DeflateRect(3, 3);
        FillRounded(dc, dot, mark);
      } else {
        for (const auto& p : kCheckMark)
          dc.SetPixel(Point(box.left + 1 + p[0], box.top + 1 + p[1]), mark);
      }
    }
    Rect label(box.right, r.top, r.right, r.bottom);
    DrawCaption(dc, GetWindowText(), label, m_bDisabled, false);
  } else {
    // The tag look covers the whole button.
    Rect label(r.left - 6, r.top - 1, r.right - 6, r.bottom - 1);
    DrawCaption(dc, GetWindowText(), label, m_bDisabled, false);
  }
}

bool CBlackButton::PrepareIcon(int size) {
  if (m_strIcon.empty() || m_bIconFailed) return false;
  if (m_icon.IsEmpty()) {
    std::string file = m_strIcon;
    if (!EndsWithPngNoCase(file)) file += ".png";
    if (!m_icon.Load(GetStockContentFolder() / "resources" / file)) {
      m_bIconFailed = 1;
      return false;
    }
    if (m_bInvertIcon) {
      for (int y = 0; y < m_icon.Height(); ++y)
        for (int x = 0; x < m_icon.Width(); ++x) {
          const uint32_t p = m_icon.GetPixel(x, y);
          m_icon.SetPixel(x, y, (p & 0xFF000000u) | (~p & 0x00FFFFFFu));
        }
    }
  }
  if (size != m_nIconSize || m_iconScaled.IsEmpty()) {
    m_iconScaled = m_icon.Scaled(size, size, true);
    m_iconGrey = Bitmap(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const uint32_t a = (m_iconScaled.GetPixel(x, y) >> 24) * 6 / 10;
        m_iconGrey.SetPixel(x, y, (a << 24) | 0x858585u);
      }
    m_nIconSize = size;
  }
  return !m_iconScaled.IsEmpty();
}

void CBlackButton::PaintIcon(Dc& dc, Rect r) {
  const IconScheme& s = kIconSchemes[SchemeIndex(m_nScheme)];
  Colorref fill, border, text = kText;
  bool accent = false, grey = false;
  if (m_bDisabled) {
    fill = kBack, border = kLine, text = kTextDisabled, grey = true;
  } else if (m_bPressed) {
    fill = kRaised, border = kHeavy, accent = m_bHighlighted;
  } else if (m_bHighlighted) {
    fill = s.active_fill, border = m_bHot ? kTextDisabled : kHeavy, text = kWhite, accent = true;
  } else if (m_bHot) {
    fill = RGB(62, 62, 71), border = kHeavy;
  } else {
    fill = RGB(51, 51, 58), border = RGB(70, 70, 80);
  }
  dc.FillSolidRect(r, fill);
  dc.FrameRect(r, border);
  if (accent) dc.FillSolidRect(Rect(r.left + 1, r.top + 1, r.left + 4, r.bottom - 1), s.accent);
  const int size = std::max(8, r.Height() - 10);
  int text_x = r.left + 11;
  if (PrepareIcon(size)) {
    const Bitmap& icon = grey && !m_iconGrey.IsEmpty() ? m_iconGrey : m_iconScaled;
    dc.DrawBitmap(icon, Point(r.left + 11, r.top + (r.Height() - size) / 2), true);
    text_x = r.left + size + 17;
  }
  const std::string caption = GetWindowText();
  if (!caption.empty()) {
    dc.SetTextColor(text);
    dc.DrawText(caption, Rect(text_x, r.top, r.right - 4, r.bottom),
                dt::kSingleLine | dt::kVCenter | dt::kLeft | dt::kEndEllipsis);
  }
}

void CBlackButton::OnClicked() {
  if (m_bRadio) {
    SetChecked(1);
    if (Window* p = GetParent()) {
      // The group runs from the nearest radio at or before this one that
      // starts a group (ws::kGroup) up to the next control that starts one,
      // and ends early at a control that is no radio button.
      auto sibs = p->GetChildren();
      auto is_radio = [](Window* w) {
        auto* b = dynamic_cast<CBlackButton*>(w);
        return b && b->m_bRadio;
      };
      size_t me = 0;
      while (me < sibs.size() && sibs[me] != this) ++me;
      size_t first = me;
      while (first > 0 && !(sibs[first]->GetStyle() & ws::kGroup) && is_radio(sibs[first - 1])) --first;
      for (size_t i = first; i < sibs.size(); ++i) {
        if (i > first && (sibs[i]->GetStyle() & ws::kGroup)) break;
        if (!is_radio(sibs[i])) break;
        if (sibs[i] != this) static_cast<CBlackButton*>(sibs[i])->SetChecked(0);
      }
    }
  }
  SetFocus();
  if (m_bCheckBox && !m_bRadio) {
    m_nCheck = !m_nCheck;
    Invalidate();
  }
  ClearHover();
  NotifyParent(BN_CLICKED);
}

void CBlackButton::ClearHover() {
  if (m_bHot) {
    m_bHot = 0;
    Invalidate();
  }
}

void CBlackButton::OnMouseMove(unsigned keys, Point pt) {
  Button::OnMouseMove(keys, pt);
  if ((keys & MK_LBUTTON) && !m_bHot) return;
  if (GetClientRect().PtInRect(pt)) {
    if (!m_bHot) {
      m_bHot = 1;
      Invalidate();
    }
  } else {
    ClearHover();
  }
}

void CBlackButton::OnMouseLeave() {
  Button::OnMouseLeave();
  ClearHover();
}

void CBlackButton::OnLButtonDown(unsigned keys, Point pt) {
  if (m_bGlyphOnly) Invalidate();
  Button::OnLButtonDown(keys, pt);
}

void CBlackButton::OnKillFocus() {
  Button::OnKillFocus();
  ClearHover();
}

void CBlackButton::OnEnable(bool enabled) {
  Button::OnEnable(enabled);
  if (!enabled) {
    if (HasFocus()) {
      if (Window* p = GetParent()) p->SetFocus();
    }
    ClearHover();
  }
  Invalidate();
}

void CBlackButton::OnTimer(int id) {
  if (!m_bIconMode && IsCreated() && IsWindowVisible()) {
    m_bHighlighted = !m_bHighlighted;
    Invalidate();
  }
}

}  // namespace wyl::ui
