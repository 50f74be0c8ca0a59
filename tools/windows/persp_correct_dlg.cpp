#include "tools/windows/persp_correct_dlg.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gui/cursor.h"
#include "platform/gui/dc.h"
#include "tools/correction_values.h"
#include "ui/black_slider.h"
#include "ui/head_static.h"

namespace wyl {

namespace {

constexpr Colorref kGridBack = RGB(37, 37, 38);
constexpr Colorref kPreviewBack = RGB(30, 30, 30);
constexpr Colorref kGridPen = RGB(255, 255, 255);

}  // namespace

// --- CPerspWnd -------------------------------------------------------------------

bool CPerspWnd::Create(const Rect& rect, CPerspecCorrDlg* parent) {
  m_pDlg = parent;
  if (!Window::Create(parent, rect, kWindowId, {}, ws::kChild | ws::kVisible)) return false;
  ShowWindow(true);
  return true;
}

void CPerspWnd::OnPaint(Dc& dc) {
  const Rect client = GetClientRect();
  MemoryDc mem(dc, client);
  mem->FillSolidRect(client, m_pTrans ? kGridBack : kPreviewBack);
  const CDIBSection2* b = m_pBitmap;
  const bool has = b && !b->IsEmpty() && b->GetBits() && b->GetWidth() > 0 && b->GetHeight() > 0;
  if (m_pTrans) {
    if (has) b->Draw(mem.dc(), kMargin, kMargin);
    mem->SelectPen(Pen(PenStyle::Solid, 1, kGridPen));
    for (const CPerspectiveTrans::Line& l : m_pTrans->OutlineToDraw())
      mem->Line(Point(int(l.x1) + kMargin, int(l.y1) + kMargin), Point(int(l.x2) + kMargin, int(l.y2) + kMargin));
    mem->SelectPen(Pen(PenStyle::Solid, 1, RGB(190, 190, 190)));
    for (const CPerspectiveTrans::Line& l : m_pTrans->GridToDraw())
      mem->Line(Point(int(l.x1) + kMargin, int(l.y1) + kMargin), Point(int(l.x2) + kMargin, int(l.y2) + kMargin));
    // The handles: white circles with the pen's rim.
    mem->SelectPen(Pen(PenStyle::Solid, 1, RGB(0, 0, 0)));
    mem->SelectBrush(Brush::Solid(RGB(255, 255, 255)));
    for (int i = 0; i < 4; ++i) {
      const CPerspectiveTrans::PointD& p = m_pTrans->QuadPoint(i);
      const int x = int(p.x) + kMargin, y = int(p.y) + kMargin;
      mem->Ellipse(Rect(x - 5, y - 5, x + 5, y + 5));
    }
  } else if (has) {
    const int rw = client.Width() - 2, rh = client.Height() - 2;
    if (!m_bZoom) {
      double f = 1.0;
      if (b->GetWidth() > rw || b->GetHeight() > rh) f = std::max(double(b->GetWidth()) / rw, double(b->GetHeight()) / rh);
      const int w = std::max(1, int(b->GetWidth() / f)), h = std::max(1, int(b->GetHeight() / f));
      b->StretchDrawTo(mem.dc(), 1 + (rw - w) / 2, 1 + (rh - h) / 2, w, h);
    } else {
      b->Draw(mem.dc(), m_ptPan.x, m_ptPan.y);
    }
  }
  if (!m_pTrans) mem->FrameRect(client, RGB(0, 0, 0));
}

void CPerspWnd::OnLButtonDown(unsigned, Point pt) {
  SetCapture();
  SetFocus();
  if (m_pTrans) {
    m_pTrans->BeginDrag(pt.x - kMargin, pt.y - kMargin);
  } else {
    m_bPanning = 1;
    m_ptLast = pt;
  }
}

void CPerspWnd::OnMouseMove(unsigned, Point pt) {
  if (m_pTrans) {
    if (m_pTrans->Drag(pt.x - kMargin, pt.y - kMargin)) Invalidate(false);
    return;
  }
  if (m_bPanning && m_bZoom) {
    m_ptPan.x += pt.x - m_ptLast.x;
    m_ptPan.y += pt.y - m_ptLast.y;
    Invalidate(false);
  }
  m_ptLast = pt;
}

void CPerspWnd::OnLButtonUp(unsigned, Point) {
  if (GetCapture() == this) ReleaseCapture();
  if (m_pTrans) {
    m_pTrans->EndDrag();
    if (m_pDlg) m_pDlg->Send(CPerspecCorrDlg::kMsgGridChanged);
    return;
  }
  m_bPanning = 0;
}

void CPerspWnd::OnKeyDown(int key, bool repeat, unsigned keys) {
  int dx = 0, dy = 0;
  switch (key) {
    case vk::kLeft: dx = -1; break;
    case vk::kRight: dx = 1; break;
    case vk::kUp: dy = -1; break;
    case vk::kDown: dy = 1; break;
    default: Window::OnKeyDown(key, repeat, keys); return;
  }
  if (!m_pTrans) return;
  const int step = (keys & MK_SHIFT) ? 10 : 1;
  // A drag of the remembered corner from its own handle.
  const int corner = std::max(m_pTrans->ActiveCorner(), 1) - 1;
  const CPerspectiveTrans::PointD& q = m_pTrans->QuadPoint(corner);
  const int x = int(q.x), y = int(q.y);
  m_pTrans->BeginDrag(x, y);
  if (m_pTrans->ActiveCorner() != corner + 1) {  // another corner lies on the same point
    m_pTrans->EndDrag();
    return;
  }
  m_pTrans->Drag(x + dx * step, y + dy * step);
  m_pTrans->EndDrag();
  Invalidate(false);
  if (m_pDlg) m_pDlg->Send(CPerspecCorrDlg::kMsgGridChanged);
}

// --- CPerspecCorrDlg ---------------------------------------------------------------

CPerspecCorrDlg::CPerspecCorrDlg(Window* parent) : CBlackDlg(MakeTemplate(), parent) {
  Attach(kInterpolation, m_Combo);
  BindBool(kZoomPreview, &m_bZoomPreview);
  BindBool(kAllowOutside, &m_bAllowOutside);
  BindComboIndex(kInterpolation, &m_nInterpolation);
}

DialogTemplate CPerspecCorrDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Pers" "pective Correction";
  t.size = {516, 300};
  t.controls = {
      {ControlKind::StaticText, kHeadGrid, {7, 0, 253, 10}, "Drag Grid to Desired Pers" "pective"},
      {ControlKind::StaticText, kGridArea, {7, 13, 253, 196}, "", ws::kHidden},
      {ControlKind::StaticText, kHeadPreview, {263, 0, 509, 10}, "Result after Persp. Correction (Preview)"},
      {ControlKind::StaticText, kPreviewArea, {263, 13, 509, 196}, "", ws::kHidden},
      {ControlKind::StaticText, -1, {7, 201, 150, 210}, "Aspect Ratio Fix"},
      {ControlKind::Slider, kRatioSlider, {7, 211, 180, 223}, ""},
      {ControlKind::CheckBox, kAllowOutside, {196, 201, 346, 211}, "Allow Grid outside image edge", ws::kTabStop},
      {ControlKind::CheckBox, kZoomPreview, {196, 213, 346, 223}, "Zoom Preview", ws::kTabStop},
      {ControlKind::StaticText, -1, {360, 201, 509, 210}, "Interpolation:"},
      {ControlKind::ComboBox, kInterpolation, {360, 211, 470, 223}, "", ws::kTabStop | ws::kDropDownList},
      {ControlKind::StaticText, -1, {7, 227, 509, 236},
       "Use the four corners of the grid to align it parallel to the plane you like to correct. "},
      {ControlKind::PushButton, kResetAll, {7, 279, 67, 293}, "Reset All", ws::kTabStop},
      {ControlKind::PushButton, IDCANCEL, {399, 279, 449, 293}, "Cancel", ws::kTabStop},
      {ControlKind::PushButton, IDOK, {459, 279, 509, 293}, "OK", ws::kDefaultButton | ws::kTabStop},
  };
  return t;
}

std::unique_ptr<Window> CPerspecCorrDlg::CreateControl(const ControlTemplate& t) {
  if (t.id == kHeadGrid || t.id == kHeadPreview) return std::make_unique<ui::CHeadStatic>();
  return CBlackDlg::CreateControl(t);
}

bool CPerspecCorrDlg::OnInitDialog() {
  ExcludeControl(kGridArea);
  ExcludeControl(kPreviewArea);
  CBlackDlg::OnInitDialog();
  SetupSlider(kRatioSlider, 0, 200, 100, ui::CBlackSlider::kPlain);
  SetSliderBarMode(kRatioSlider, true, false, 1.0f);
  m_Combo.AddString("Bi-Linear (Good)");
  m_Combo.AddString("Bi-Cubic (Best)");
  UpdateData(false);
  OverrideCursor wait;
  Window* grid = GetControl(kGridArea);
  Window* preview = GetControl(kPreviewArea);
  if (!grid || !preview) return true;
  const Rect area = grid->GetRectInParent();
  if (m_pSource && !m_pSource->IsEmpty() && m_pSource->GetBits()) {
    const Size s = FitIntoRoom(m_pSource->GetWidth(), m_pSource->GetHeight(), area.Width() - 20, area.Height() - 20);
    BoxResample(*m_pSource, m_Display, s.cx, s.cy);
  }
  const bool has = !m_Display.IsEmpty() && m_Display.GetBits();
  const int dw = has ? m_Display.GetWidth() : 0, dh = has ? m_Display.GetHeight() : 0;
  if (has) {
    m_FirstDest.CopyFrom(&m_Display);
    m_Preview.CopyFrom(&m_Display);
    m_Working.CopyFrom(&m_Display);
    m_Trans.Init(m_Display.GetBits(), m_FirstDest.GetBits(), dw, dh);
  }
  m_Trans.m_bClampCorners = m_bAllowOutside ? 0 : 1;
  const int left = area.left + (area.Width() - dw - 10) / 2, top = area.top + (area.Height() - dh - 10) / 2;
  m_GridWnd.m_pTrans = &m_Trans;
  m_GridWnd.m_pBitmap = has ? &m_Display : nullptr;
  m_GridWnd.Create(Rect(left, top, left + dw + 10, top + dh + 10), this);
  m_PreviewWnd.m_pBitmap = &m_Preview;
  m_PreviewWnd.Create(preview->GetRectInParent(), this);
  return true;
}

void CPerspecCorrDlg::UpdatePreview() {
  if (m_Working.IsEmpty() || !m_Working.GetBits()) return;
  if (m_Preview.IsEmpty() || m_Preview.GetWidth() != m_Working.GetWidth() ||
      m_Preview.GetHeight() != m_Working.GetHeight())
    m_Preview.CopyFrom(&m_Working);
  m_Trans.m_nInterpolation = m_nInterpolation;
  m_Trans.Transform(m_Working.GetBits(), m_Preview.GetBits(), m_Working.GetWidth(), m_Working.GetHeight(), false);
  if (m_PreviewWnd.IsCreated()) m_PreviewWnd.Invalidate(false);
}

void CPerspecCorrDlg::OnAspectChanged() {
  m_dAspect = RatioFixFromSlider(GetSliderPos(kRatioSlider));
  if (m_Display.IsEmpty() || !m_Display.GetBits()) return;
  const int w = m_Display.GetWidth();
  BoxResample(m_Display, m_Working, w, StretchedHeight(w, m_Display.GetHeight(), m_dAspect));
  m_Preview.CopyFrom(&m_Working);
  UpdatePreview();
}

void CPerspecCorrDlg::OnResetAll() {
  UpdateData(true);
  m_Trans.ResetCorners();
  m_dAspect = 1.0;
  SetSliderPos(kRatioSlider, 100);
  if (!m_Display.IsEmpty() && m_Display.GetBits()) {
    m_Preview.CopyFrom(&m_Display);
    m_Working.CopyFrom(&m_Display);
  }
  UpdatePreview();
  m_PreviewWnd.m_ptPan = {0, 0};
  m_PreviewWnd.m_bZoom = 0;
  m_GridWnd.Invalidate(false);
  m_PreviewWnd.Invalidate(false);
}

void CPerspecCorrDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  OnAspectChanged();
  CBlackDlg::OnScroll(o, code, pos, sender);
}

intptr_t CPerspecCorrDlg::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == kMsgGridChanged) {
    UpdatePreview();
    return 0;
  }
  return CBlackDlg::OnMessage(message, w, l);
}

bool CPerspecCorrDlg::OnCommand(int id, int code, Window* sender) {
  switch (id) {
    case kResetAll:
      if (code == BN_CLICKED) OnResetAll();
      return true;
    case kZoomPreview:
      if (code == BN_CLICKED) {
        CBlackDlg::OnCommand(id, code, sender);
        UpdateData(true);
        m_PreviewWnd.m_bZoom = m_bZoomPreview ? 1 : 0;
        m_PreviewWnd.Invalidate(false);
        return true;
      }
      break;
    case kAllowOutside:
      if (code == BN_CLICKED) {
        CBlackDlg::OnCommand(id, code, sender);
        UpdateData(true);
        m_Trans.m_bClampCorners = m_bAllowOutside ? 0 : 1;
        return true;
      }
      break;
    case kInterpolation:
      if (code == CBN_SELCHANGE) {
        UpdateData(true);
        return true;
      }
      break;
    default: break;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

void CPerspecCorrDlg::OnOK() {
  OverrideCursor wait;
  UpdateData(true);
  if (m_pSource && !m_pSource->IsEmpty() && m_pSource->GetBits()) {
    m_Trans.m_nInterpolation = m_nInterpolation;
    const int w = m_pSource->GetWidth(), h = m_pSource->GetHeight();
    if (m_dAspect == 1.0) {
      std::vector<uint8_t> scratch(size_t(w) * h * 4);
      m_Trans.Transform(m_pSource->GetBits(), scratch.data(), w, h, true);
      std::memcpy(m_pSource->GetBits(), scratch.data(), scratch.size());
    } else {
      const int nh = StretchedHeight(w, h, m_dAspect);
      BoxResample(*m_pSource, m_Working, w, nh);
      if (!m_Working.IsEmpty() && m_Working.GetBits()) {
        m_pSource->CopyFrom(&m_Working);
        m_Trans.Transform(m_Working.GetBits(), m_pSource->GetBits(), w, nh, true);
      }
    }
  }
  EndDialog(IDOK);
}

}  // namespace wyl
