// What a press, a drag, a release and a double-click on the knob panel mean:
// moving an element, changing its value, setting a modulator's bound,
// toggling a switch or bypass, or opening one of the element's editors.
#include <algorithm>
#include <cmath>

#include "painting/knob_panel.h"
#include "painting/knob_panel_look.h"

namespace wyl {

namespace {

constexpr int kActionEffect = 8, kActionPalette = 9, kActionColor = 12;

// The fraction of the element's active width at x (panel coordinates).
double Fraction(const CKnobItem& it, int x, int ox) {
  const int L = it.m_rcActive.left - ox;
  int R = it.m_rcActive.right - ox;
  if (R <= L) R = L + 1;
  const int cx = std::clamp(x, L, R);
  return static_cast<double>(cx - L) / (R - L);
}

}  // namespace

int CKnobPanel::HitTest(Point p) const {
  int id = -1;
  for (const auto& it : m_items) {
    if (p.x >= it->m_nX && p.x < it->m_nX + it->m_nWidth && p.y >= it->m_nY && p.y < it->m_nY + it->m_nHeight)
      id = it->m_nId;
  }
  return id;
}

void CKnobPanel::BeginMove(int id) {
  if (CKnobItem* it = FindById(id))
    m_rcMoveStart = Rect(it->m_nX, it->m_nY, it->m_nX + it->m_nWidth, it->m_nY + it->m_nHeight);
}

void CKnobPanel::MoveItem(int id, int dx, int dy) {
  if (CKnobItem* it = FindById(id)) {
    it->m_nX = std::max(0, m_rcMoveStart.left + dx);
    it->m_nY = std::max(0, m_rcMoveStart.top + dy);
  }
}

int CKnobPanel::OnLButtonDown(Point pt, int ox, int oy, int band, int live) {
  m_bMouseDown = 1;
  const Point p(pt.x - ox, pt.y - oy);
  m_ptDown = p;
  m_nSelectedId = m_nDropTargetId = m_nPendingAction = -1;
  m_bButtonHeld = 0;
  m_nPressedId = HitTest(p);
  m_bMoving = 1;
  m_nOriginX = ox;
  if (m_nPressedId < 0) return 1;
  BeginMove(m_nPressedId);
  if (!live) return 1;
  if (SetValueFromPoint(m_nPressedId, p.x, p.y, band, 1))
    m_bMoving = 0;
  else
    m_nSelectedId = m_nPressedId;
  return 1;
}

int CKnobPanel::OnMouseMove(Point pt, int ox, int oy, int band, int live) {
  if (!m_bMouseDown || m_nPressedId < 0) return 0;
  const Point p(pt.x - ox, pt.y - oy);
  m_nOriginX = ox;
  if (m_bMoving)
    MoveItem(m_nPressedId, p.x - m_ptDown.x, p.y - m_ptDown.y);
  else if (live)
    SetValueFromPoint(m_nPressedId, p.x, p.y, band, 0);
  return 1;
}

int CKnobPanel::SetValueFromPoint(int id, int x, int y, int band, int click) {
  CKnobItem* it = FindById(id);
  if (!it || it->m_bBypassed) return 0;
  if (!(y > it->m_nY + band)) return 0;
  const double f = Fraction(*it, x, m_nOriginX);
  switch (it->Type()) {
    case KnobType::Slider:
    case KnobType::GlobMod:
      it->SetPosition(f);
      m_bChanged = 1;
      if (it->m_sKey == "GLOBMOD") {
        ModulateAll(f);
        Randomize();
      }
      return 1;
    case KnobType::SliderLog:
      it->SetPosition(LogValue(f));
      m_bChanged = 1;
      return 1;
    case KnobType::Knob: {
      const double cx = it->m_nX + it->m_nWidth / 2.0;
      const double cy = it->m_nY + band + it->m_nWidth / 2.0;
      const double dx = x - cx, dy = cy - y;
      double a = std::atan2(dx, dy) * 180.0 / M_PI + 180.0;
      a = std::clamp(a, 20.0, 340.0);
      double nf = (a - 20.0) / 320.0;
      const double cur = it->GetPosition();
      if ((cur > 0.8 && nf < 0.2) || (cur < 0.2 && nf > 0.8)) nf = cur;
      it->SetPosition(nf);
      m_bChanged = 1;
      return 1;
    }
    case KnobType::Switch:
    case KnobType::Bypass: {
      if (!click) return 1;
      const int on = it->GetPosition() > 0.5 ? 0 : 1;
      it->SetPosition(on);
      if (it->Type() == KnobType::Bypass) {
        const std::string link = it->m_sLink;
        SetBypass(on, link);
      }
      m_bChanged = 1;
      return 1;
    }
    case KnobType::Level:
    case KnobType::Selector: {
      const int L = it->m_rcActive.left - m_nOriginX;
      int R = it->m_rcActive.right - m_nOriginX;
      if (R <= L) R = L + 1;
      const int cxp = std::clamp(x, L, R);
      const double span = static_cast<double>(it->m_fMax) - it->m_fMin + 1.0;
      int n = std::isfinite(span) && span < 1e6 ? static_cast<int>(span) : 1;
      const int cell = n < 1 ? (R - L) : (R - L) / n;
      n = std::max(1, n);
      int e = 0;
      for (int k = 0; k < n; ++k)
        if (cxp - L > k * cell) e = static_cast<int>(k + it->m_fMin);
      if (e < it->m_fMin) e = static_cast<int>(it->m_fMin);
      if (e > it->m_fMax) e = static_cast<int>(it->m_fMax);
      it->m_fValue = static_cast<float>(e);
      m_bChanged = 1;
      return 1;
    }
    case KnobType::Effect:
      if (click) m_nPendingAction = kActionEffect, m_bButtonHeld = 1;
      return 1;
    case KnobType::Palette:
      if (click) m_nPendingAction = kActionPalette, m_bButtonHeld = 1;
      return 1;
    case KnobType::Color:
      if (click && it->m_fValue > 0) m_nPendingAction = kActionColor, m_bButtonHeld = 1;
      return 1;
    case KnobType::Mod:
    case KnobType::Rnd: {
      const double b = f * 100.0;
      double bound;
      if (y > it->m_nY + 2 * band + 4)
        bound = it->m_fMax = static_cast<float>(b);
      else
        bound = it->m_fMin = static_cast<float>(b);
      const std::string link = it->m_sLink;
      ApplyModulation(bound / 100.0, link);
      m_bChanged = 1;
      return 1;
    }
    default: return 0;
  }
}

int CKnobPanel::OnLButtonUp(Point pt, int live) {
  (void)pt;
  m_bButtonHeld = 0;
  int result = 0;
  if (m_bMouseDown && m_nPressedId >= 0) {
    result = 1;
    CKnobItem* it = FindById(m_nPressedId);
    const int action = m_nPendingAction;
    m_nPendingAction = -1;
    if (live && it && m_pEditors) {
      if (action == kActionColor) {
        Colorref c = it->m_crFore;
        if (m_pEditors->ChooseColor(c)) {
          it->m_crFore = c;
          m_bChanged = 1;
        }
      } else if (action == kActionPalette && it->m_sKey == "m_sPellixRandomizer") {
        std::string file = it->m_sChoice;
        if (m_pEditors->ChoosePalette(file))
          it->m_sChoice = file;
        else
          it->m_sChoice.clear();
        m_bChanged = 1;
      } else if (action == kActionEffect) {
        KnobEffectChoice choice;
        choice.name = it->m_sChoice;
        choice.filter = it->m_sFilter;
        choice.preview = m_pPreviewImage;
        choice.slot = it->m_slot;
        choice.main = FindByKey(it->m_sLink) ? GetPositionByKey(it->m_sLink) : it->m_slot.words[0] / 255.0;
        const std::string link = it->m_sLink;
        if (m_pEditors->ChooseEffect(choice)) {
          // The chooser may have changed the panel through its preview; look
          // the element up again.
          if (CKnobItem* again = FindById(m_nPressedId)) {
            again->m_sChoice = choice.name;
            SetPositionByKey(link, std::clamp(choice.main, 0.0, 1.0));
            again->m_slot = choice.slot;
            again->m_slot.words[0] = std::clamp(static_cast<int>(std::lround(choice.main * 255.0)), 0, 255);
          }
        }
        m_bChanged = 1;
      }
    }
  }
  m_bMouseDown = 0;
  return result;
}

int CKnobPanel::OnLButtonDblClk(Point pt, int ox, int oy, int live) {
  m_nPressedId = HitTest(Point(pt.x - ox, pt.y - oy));
  if (!live || m_nPressedId < 0) return 0;
  BeginMove(m_nPressedId);
  return EditProperties(m_nPressedId);
}

int CKnobPanel::EditProperties(int id) {
  CKnobItem* it = FindById(id);
  if (!it || !m_pEditors) return 0;
  if (it->Type() == KnobType::Label || it->Type() == KnobType::Text) {
    KnobTextProps p = ReadTextProps(*it);
    if (!m_pEditors->EditText(p)) return 0;
    if (CKnobItem* again = FindById(id)) ApplyTextProps(*again, p);
    return 1;
  }
  KnobRangeProps p = ReadRangeProps(*it);
  if (!m_pEditors->EditRange(p)) return 0;
  CKnobItem* again = FindById(id);
  return again && ApplyRangeProps(*again, p) ? 1 : 0;
}

}  // namespace wyl
