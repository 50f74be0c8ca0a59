#include "tools/windows/graphic_object_wnd.h"

#include <algorithm>
#include <cstdio>

#include "imaging/windows/quick_bitmap_draw.h"
#include "platform/core/known_folders.h"
#include "platform/gui/dc.h"
#include "platform/gui/metrics.h"

namespace wyl {

namespace {

Font MenuFont(int height) {
  Font f = Metrics::SystemFont(SystemFontKind::Menu);
  f.height = height;
  return f;
}

void Frame2(Dc& dc, Rect r, Colorref c) {
  dc.FrameRect(r, c);
  r.DeflateRect(1, 1);
  dc.FrameRect(r, c);
}

// One line of text in r, vertically centred, cut with an ellipsis.
void FaceText(Dc& dc, const std::string& text, Rect r, int font_height, Colorref colour) {
  dc.SelectFont(MenuFont(font_height));
  dc.SetTextColor(colour);
  dc.SetBkMode(BkMode::Transparent);
  dc.DrawText(text, r, dt::kLeft | dt::kVCenter | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
}

int ComboFontHeight(int cw, int ch, int dw, int dh) {
  if (dw <= 0) dw = cw;
  if (dh <= 0) dh = ch;
  return int(std::min(double(ch) / dh, double(cw) / dw) * -32);
}

}  // namespace

void DrawGraphicObject(CGraphicObject& o, Dc& dc, int cw, int ch, int dx, int dy, int dw, int dh) {
  if (o.m_bHidden) return;
  if (cw == 0) cw = 10;
  PrepareGraphicObject(o, cw, ch);
  const Rect r = o.GetRect(cw, ch, dx, dy);
  switch (o.m_nKind) {
    case CGraphicObject::kButton: {
      const CQuickBitmap& img = o.m_bDisabled ? o.m_DisabledImage : o.m_nState == 1 ? o.m_PressedImage : o.m_Scaled;
      if (img.IsValid()) qbdraw::Draw(img, dc, r.left, r.top);
      if (o.m_bFrame) dc.FrameRect(r, o.m_crColor1);
      break;
    }
    case CGraphicObject::kWindow:
      if (o.m_bFill) dc.FillSolidRect(r, o.m_crColor2);
      if (o.m_bFrame) Frame2(dc, r, o.m_crColor1);
      break;
    case CGraphicObject::kSlider: {
      if (o.m_bFill) dc.FillSolidRect(r, o.m_crColor2);
      const int bar = int(o.m_nValue * o.GetWidth() * cw / 255);
      dc.FillSolidRect(Rect(r.left, r.top, r.left + bar, r.bottom), o.m_crColor1);
      if (o.m_bFrame) Frame2(dc, r, o.m_crColor3);
      break;
    }
    case CGraphicObject::kText: {
      if (dw <= 0) dw = cw;
      if (dh <= 0) dh = ch;
      double s;
      if (o.m_bHasPortrait)
        s = std::min(std::min(cw, ch) / double(std::min(dw, dh)), std::max(cw, ch) / double(std::max(dw, dh)));
      else
        s = std::min(double(ch) / dh, double(cw) / dw);
      dc.SelectFont(MenuFont(-int(o.GetFontSize() * s)));
      dc.SetTextColor(o.m_nState == 1 ? o.m_crColor1 : o.m_crColor2);
      dc.SetBkMode(BkMode::Transparent);
      Rect m(0, 0, 0, 0);
      dc.DrawText(o.m_sText, m, dt::kCalcRect | dt::kNoPrefix);
      o.SetWidth((m.Width() + 5) / double(cw));
      o.SetHeight((m.Height() + 2) / double(ch));
      Rect t(r.left, r.top, r.left + m.Width() + 5, r.top + m.Height() + 2);
      dc.DrawText(o.m_sText, t, dt::kLeft | dt::kTop | dt::kNoPrefix);
      break;
    }
    case CGraphicObject::kCombo: {
      dc.FillSolidRect(r, o.m_crColor2);
      dc.FrameRect(r, o.m_crColor3);
      Rect t = r;
      t.left += 5;
      t.right -= 5;
      FaceText(dc, GraphicComboFace(o), t, ComboFontHeight(cw, ch, dw, dh), o.m_crColor1);
      break;
    }
    default: break;
  }
}

void DrawGraphicList(CGraphicObject& o, Dc& dc, int cw, int ch, int dx, int dy, int dw, int dh) {
  if (cw == 0) cw = 10;
  PlaceGraphicList(o, cw, ch, dx, dy);
  const std::vector<std::string> items = GraphicComboItems(o.m_sText, true);
  const int x0 = int(dx + o.GetX() * cw), y0 = int(dy + o.GetY() * ch);
  const int w = int(o.GetWidth() * cw), h = int(o.GetHeight() * ch);
  dc.SelectPen(Pen(PenStyle::Solid, 0, o.m_crColor3));
  for (int i = 0; i < int(items.size()); ++i) {
    const Rect r = GraphicListItemRect(o, i, false);
    dc.Line(Point(x0 + w, y0 + h / 2), Point(r.left, r.top + h / 2));
  }
  for (int i = 0; i < int(items.size()); ++i) {
    const Rect r = GraphicListItemRect(o, i, false);
    dc.FillSolidRect(r, o.m_crColor2);
    Rect t = r;
    t.left += 5;
    t.right -= 5;
    FaceText(dc, items[size_t(i)], t, ComboFontHeight(cw, ch, dw, dh), o.m_crColor1);
  }
}

void DrawGraphicValueBubble(const CGraphicObject& o, Dc& dc, int cw, int ch, int dx, int dy) {
  if (o.m_nKind != CGraphicObject::kSlider) return;
  if (cw == 0) cw = 10;
  const int p = int(o.GetWidth() * cw);
  const int k = int(dx + o.GetX() * cw) + int(o.m_nValue * p / 255.0);
  const int y0 = int(dy + o.GetY() * ch);
  const int r = p / 8;
  const Rect b(k - r, y0 - r - p / 16, k + r, y0 - p / 16);
  dc.FillSolidRect(b, o.m_crBase);
  dc.FrameRect(b, o.m_crColor1);
  char text[16];
  std::snprintf(text, sizeof text, "%d", o.m_nValue);
  Rect t = b;
  t.OffsetRect(0, -1);
  dc.SelectFont(MenuFont(r));
  dc.SetTextColor(o.m_crColor1);
  dc.SetBkMode(BkMode::Transparent);
  dc.DrawText(text, t, dt::kCenter | dt::kVCenter | dt::kSingleLine | dt::kNoPrefix);
}

void DrawGraphicLayerBackground(const CGraphicLayer& l, Dc& dc, int cw, int ch) {
  if (!l.m_bSeeThrough) dc.FillSolidRect(Rect(0, 0, cw, ch), l.m_crBackground);
}

void DrawGraphicLayerObjects(CGraphicLayer& l, Dc& dc, int cw, int ch) {
  for (auto& o : l.m_Objects) {
    o->m_crBase = l.m_crBackground;
    DrawGraphicObject(*o, dc, cw, ch, 0, 0, l.m_nDesignWidth, l.m_nDesignHeight);
  }
  if (l.m_bBubble && l.m_bPressing)
    if (CGraphicObject* o = l.FindObject(l.m_nLastObjectId)) DrawGraphicValueBubble(*o, dc, cw, ch, 0, 0);
}

void DrawGraphicLayerShared(CGraphicLayer& l, Dc& dc, int cw, int ch) {
  for (auto& o : l.m_Objects) {
    if (!o->m_bShared) continue;
    o->m_crBase = l.m_crBackground;
    DrawGraphicObject(*o, dc, cw, ch, 0, 0, l.m_nDesignWidth, l.m_nDesignHeight);
  }
}

void DrawGraphicLayerOverlay(CGraphicLayer& l, Dc& dc, int cw, int ch) {
  if (l.m_bOverlayDirty) {
    l.m_bOverlayDirty = false;
    qbdraw::CaptureFromDC(l.m_Overlay, dc, 0, 0, cw, ch);
    if (l.m_Overlay.IsValid())
      DarkenGraphicSnapshot(l.m_Overlay.GetData(), size_t(l.m_Overlay.Width()) * size_t(l.m_Overlay.Height()));
  }
  if (l.m_Overlay.IsValid()) qbdraw::Draw(l.m_Overlay, dc, 0, 0);
  if (l.m_bListOpen && l.m_nOpenComboId != 0)
    if (CGraphicObject* o = l.FindObject(l.m_nOpenComboId))
      DrawGraphicList(*o, dc, cw, ch, 0, 0, l.m_nDesignWidth, l.m_nDesignHeight);
}

CGraphicObjectWnd::CGraphicObjectWnd() = default;
CGraphicObjectWnd::~CGraphicObjectWnd() = default;

bool CGraphicObjectWnd::Create(const Rect& rect, Window* parent) {
  if (!Window::Create(parent, rect, kWindowId, {}, ws::kChild | ws::kVisible)) return false;
  ShowWindow(true);
  CGraphicLayer& base = m_Layout.GetBaseLayer();
  m_pCurrent = &base;
  OnLayerShown(base.m_nId);
  return true;
}

bool CGraphicObjectWnd::LoadLayout(const std::string& file_name) {
  const std::filesystem::path name(file_name);
  // Only a plain file name of the content folder.
  const bool plain = !file_name.empty() && name.filename() == name && name != "." && name != "..";
  if (!plain || !m_Layout.Load(GetKnownFolder(KnownFolder::kStockContent) / name)) {
    m_pCurrent = nullptr;
    return false;
  }
  CGraphicLayer& base = m_Layout.GetBaseLayer();
  m_Layout.SetCurrentLayer(base.m_nId);
  m_pCurrent = &base;
  if (IsCreated()) OnLayerShown(base.m_nId);
  m_nPreviousLayerId = base.m_nId;
  if (IsCreated()) Invalidate(false);
  return true;
}

bool CGraphicObjectWnd::ShowLayer(int layer_id) {
  CGraphicLayer* l = m_Layout.SelectLayer(layer_id);
  if (!l) return false;
  m_nPreviousLayerId = m_pCurrent ? m_pCurrent->m_nId : l->m_nId;
  m_pCurrent = l;
  OnLayerShown(l->m_nId);
  if (IsCreated()) Invalidate(false);
  return true;
}

bool CGraphicObjectWnd::GetObjectRect(Rect& r, int id) const {
  r = Rect();
  if (!m_pCurrent) return false;
  const CGraphicObject* o = m_Layout.FindObject(id);
  if (!o) return false;
  const Rect c = GetClientRect();
  r = o->GetRect(c.Width(), c.Height(), 0, 0);
  return true;
}

void CGraphicObjectWnd::SetObjectValue(int id, int value) { m_Layout.SetObjectValue(id, std::clamp(value, 0, 255)); }

void CGraphicObjectWnd::DrawAll(Dc& dc) {
  const Rect client = GetClientRect();
  const int cw = client.Width(), ch = client.Height();
  MemoryDc mem(dc, client);
  Dc& d = mem.dc();
  d.FillSolidRect(client, m_Layout.m_crBackground);
  if (!m_pCurrent) return;
  CGraphicLayer& base = m_Layout.GetBaseLayer();
  CGraphicLayer& cur = *m_pCurrent;
  DrawGraphicLayerBackground(cur, d, cw, ch);
  if (cur.m_bSeeThrough) {
    CGraphicLayer* prev = m_Layout.FindLayer(m_nPreviousLayerId);
    if (prev && prev != &cur) {
      DrawGraphicLayerObjects(*prev, d, cw, ch);
      OnDrawLayer(d, prev->m_nId);
      if (m_nPreviousLayerId != 0) {
        DrawGraphicLayerShared(base, d, cw, ch);
        OnDrawLayer(d, 0);
      }
    } else {
      DrawGraphicLayerObjects(base, d, cw, ch);
      OnDrawLayer(d, base.m_nId);
    }
  } else if (&cur != &base) {
    DrawGraphicLayerShared(base, d, cw, ch);
    OnDrawLayer(d, 0);
  }
  DrawGraphicLayerObjects(cur, d, cw, ch);
  OnDrawLayer(d, cur.m_nId);
  DrawGraphicLayerOverlay(cur, d, cw, ch);
}

void CGraphicObjectWnd::OnPaint(Dc& dc) { DrawAll(dc); }

void CGraphicObjectWnd::Redraw() {
  if (IsCreated()) RedrawWindow();
}

void CGraphicObjectWnd::Notify(int command, int id) {
  if (!m_pCurrent) return;
  if (Window* p = GetParent()) p->Send(m_nNotifyMessage, command, id);
}

void CGraphicObjectWnd::OnLButtonDown(unsigned keys, Point pt) {
  if (!m_pCurrent) return;
  const Rect c = GetClientRect();
  CGraphicLayer& base = m_Layout.GetBaseLayer();
  CGraphicLayer* hit = GraphicPressTarget(*m_pCurrent, base, pt, c.Width(), c.Height());
  if (!hit) return;
  Redraw();
  SetCapture();
  Notify(hit->m_nLastCommand, hit->m_nLastObjectId);
}

void CGraphicObjectWnd::OnLButtonUp(unsigned keys, Point pt) {
  if (!IsCreated()) return;
  Window::ReleaseCapture();
  if (!m_pCurrent) return;
  if (GraphicLayerButtonUp(*m_pCurrent)) {
    Redraw();
    Notify(m_pCurrent->m_nLastCommand, m_pCurrent->m_nLastObjectId);
  }
  CGraphicLayer& base = m_Layout.GetBaseLayer();
  if (&base != m_pCurrent && GraphicLayerButtonUp(base)) {
    Redraw();
    Notify(base.m_nLastCommand, base.m_nLastObjectId);
  }
}

void CGraphicObjectWnd::OnMouseMove(unsigned keys, Point pt) {
  if (m_pCurrent) {
    const Rect c = GetClientRect();
    CGraphicLayer& base = m_Layout.GetBaseLayer();
    CGraphicLayer* moved = nullptr;
    if (GraphicLayerMouseMove(*m_pCurrent, pt, c.Width(), c.Height())) moved = m_pCurrent;
    else if (&base != m_pCurrent && GraphicLayerMouseMove(base, pt, c.Width(), c.Height())) moved = &base;
    if (moved) {
      Notify(moved->m_nLastCommand, moved->m_nLastObjectId);
      Redraw();
    }
  }
  Window::OnMouseMove(keys, pt);
}

void CGraphicObjectWnd::OnSize(int cx, int cy) {
  Window::OnSize(cx, cy);
  CGraphicObject::s_bPortrait = cx < cy;
  if (m_pCurrent) m_pCurrent->m_Overlay.Free();
}

}  // namespace wyl
