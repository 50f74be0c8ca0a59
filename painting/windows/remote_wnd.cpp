// The knob panel window: painting, mouse forwarding, keys and drops.
#include "painting/windows/remote_wnd.h"

#include <algorithm>
#include <cstdio>

#include "imaging/is_image_ex.h"
#include "painting/knob_panel_look.h"
#include "painting/windows/knob_panel_draw.h"
#include "painting/windows/remote_props_dlg.h"
#include "platform/gui/gui_defs.h"
#include "platform/gui/metrics.h"
#include "ui/my_color_dlg.h"

namespace wyl {

namespace {

constexpr Colorref kBackground = RGB(37, 37, 38);

Font WindowFont(int height) {
  Font f = Metrics::SystemFont(SystemFontKind::Menu);
  f.height = -height;
  f.weight = FW_NORMAL;
  return f;
}

bool NotModulated(KnobType t) {
  return t == KnobType::Label || t == KnobType::Text || t == KnobType::Monitor || t == KnobType::MainMonitor ||
         t == KnobType::Mod || t == KnobType::Rnd;
}

bool NotBypassed(KnobType t) {
  return t == KnobType::Label || t == KnobType::Text || t == KnobType::Monitor || t == KnobType::Bypass;
}

void DarkScrollers(ui::CInlineScrollBar& v, ui::CHScrollStrip& h) {
  v.m_crTrack = v.m_crFlat = h.m_crTrack = h.m_crPlain = RGB(45, 45, 48);
  v.m_crThumb = h.m_crThumb = RGB(85, 85, 88);
  v.m_crHot = h.m_crHover = RGB(110, 110, 114);
  v.m_crDrag = h.m_crDrag = RGB(140, 140, 144);
  v.m_bPaintIdle = 0;  // a panel that fits shows no bars
  h.m_bShowIdle = 0;
}

}  // namespace

CRemoteWnd::CRemoteWnd(int menuFontHeight) : m_ownPanel(std::make_unique<CKnobPanel>()) {
  int h = menuFontHeight > 0 ? menuFontHeight : std::abs(Metrics::SystemFont(SystemFontKind::Menu).height);
  if (h <= 0) h = 12;
  m_nFontHeight = static_cast<int>(std::max(10, 100 * h / 96) * m_dScale);
  m_nUnit = static_cast<int>(std::max(18, 180 * h / 96) * m_dScale);
  m_pPanel = m_ownPanel.get();
  DarkScrollers(m_vScroll, m_hScroll);
}

CRemoteWnd::~CRemoteWnd() {
  if (m_pPanel && m_pPanel->m_pEditors == this) m_pPanel->m_pEditors = nullptr;
}

bool CRemoteWnd::Create(const Rect& r, Window* parent) {
  if (IsCreated()) {
    ShowWindow(true);
    return true;
  }
  if (!Window::Create(parent, r, kChildId, {}, ws::kChild | ws::kVisible)) return false;
  ShowWindow(true);
  SetTimer(kTimerFollow, 250);
  return true;
}

Rect CRemoteWnd::PreviewBox(const Rect& r, int unit, int w, int h) {
  if (w <= 0 || h <= 0) return Rect();
  int bw = 300, bh = static_cast<int>(300.0 * h / w);
  if (bh > 300) {
    bh = 300;
    bw = static_cast<int>(300.0 * w / h);
  }
  const int top = r.top + unit;
  const int x = r.left + (r.Width() - bw) / 2, y = top + (r.bottom - top - bh) / 2;
  return Rect(x, y, x + bw, y + bh);
}

void CRemoteWnd::OnPaint(Dc& target) {
  const Rect client = GetClientRect();
  MemoryDc mem(target, client);
  Paint(mem.dc());
  mem.Flush();
}

void CRemoteWnd::Paint(Dc& dc) {
  const Rect client = GetClientRect();
  dc.FillSolidRect(client, kBackground);
  Font old = dc.SelectFont(WindowFont(m_nFontHeight));
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(RGB(133, 133, 133));
  if (m_pPanel) m_pPanel->m_pEditors = this;
  if (!m_pPanel || m_pPanel->GetCount() == 0) {
    dc.DrawText("Drag && Drop Parameters from the list to this window\r\nto directly access their values.",
                Rect(client.left + 20, client.top + 40, client.right - 20, client.bottom - 40),
                dt::kCenter | dt::kWordBreak);
  }
  int ew = 100, eh = 100;
  if (m_pPanel) {
    DrawPanel(*m_pPanel, dc, OffsetX(), OffsetY(), m_nUnit, m_nFontHeight, ew, eh, Live());
    const CKnobItem* mon = m_pPanel->FindByKey("MONITORPOROUT");
    const CISImageEx* img = m_fnPreviewImage ? m_fnPreviewImage() : nullptr;
    if (mon && !mon->m_bBypassed && img && img->HasImage() && img->m_nWidth > 0 && img->m_nHeight > 0) {
      const Rect box = PreviewBox(mon->GetRect(OffsetX(), OffsetY(), 1.0f), m_nUnit,
                                  static_cast<int>(img->m_nWidth), static_cast<int>(img->m_nHeight));
      img->StretchDraw(dc, box);
    }
    if (!m_pPanel->m_sMessage.empty()) {
      const std::string msg = m_pPanel->m_sMessage;
      m_pPanel->m_sMessage.clear();
      Rect m(0, 0, 300, 0);
      dc.DrawText(msg, m, dt::kCalcRect | dt::kWordBreak | dt::kCenter);
      const int bw = m.Width() + m_nFontHeight, bh = m.Height() + m_nFontHeight;
      Rect box(client.left + (client.Width() - bw) / 2, client.top + (client.Height() - bh) / 2, 0, 0);
      box.right = box.left + bw;
      box.bottom = box.top + bh;
      dc.FillSolidRect(box, RGB(64, 64, 64));
      const Rect inner(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
      dc.FillSolidRect(inner, RGB(189, 163, 159));
      const Rect text(inner.left, inner.top + m_nFontHeight / 4, inner.right, inner.bottom - m_nFontHeight / 4);
      dc.SetTextColor(RGB(0, 0, 0));
      dc.DrawText(msg, text, dt::kCenter | dt::kWordBreak);
    }
  }
  m_vScroll.SetSizes(client.Height(), eh);
  m_vScroll.Draw(dc, 0, client.right);
  m_hScroll.SetExtent(client.Width(), ew);
  m_hScroll.Draw(dc, 0, client.bottom);
  dc.SelectFont(old);
}

void CRemoteWnd::SnapVertical() {
  // Towards zero, to a whole number of units.
  if (m_nUnit > 0) m_vScroll.m_nOffset = -((-m_vScroll.m_nOffset) / m_nUnit * m_nUnit);
}

void CRemoteWnd::OnLButtonDown(unsigned, Point pt) {
  SetCapture();
  SetFocus();
  m_bMouseDown = 1;
  if (m_vScroll.OnLButtonDown(pt)) {
    SnapVertical();
    Invalidate(false);
    m_bMouseDown = 0;
    return;
  }
  if (m_hScroll.OnButtonDown(pt)) {
    Invalidate(false);
    m_bMouseDown = 0;
    return;
  }
  if (m_pPanel) {
    m_pPanel->m_pEditors = this;
    m_pPanel->OnLButtonDown(pt, OffsetX(), OffsetY(), m_nUnit, Live());
  }
  Invalidate(false);
}

void CRemoteWnd::OnMouseMove(unsigned, Point pt) {
  if (m_vScroll.OnMouseMove(pt)) {
    SnapVertical();
    Invalidate(false);
    return;
  }
  if (m_hScroll.OnMouseMove(pt)) {
    Invalidate(false);
    return;
  }
  if (m_bMouseDown && m_pPanel && m_pPanel->OnMouseMove(pt, OffsetX(), OffsetY(), m_nUnit, Live()))
    Invalidate(false);
}

void CRemoteWnd::OnLButtonUp(unsigned, Point pt) {
  ReleaseCapture();
  m_bMouseDown = 0;
  m_vScroll.OnLButtonUp(pt);
  m_hScroll.OnButtonUp();
  if (m_pPanel) {
    m_pPanel->m_pEditors = this;
    m_pPanel->OnLButtonUp(pt, Live());
    if (Live() && m_pPanel->m_bChanged && m_fnApplyChanged) {
      m_pPanel->m_bChanged = 0;
      m_fnApplyChanged(m_pPanel->m_nPressedId);
    }
  }
  Invalidate(false);
}

void CRemoteWnd::OnLButtonDblClk(unsigned, Point pt) {
  if (m_pPanel) {
    m_pPanel->m_pEditors = this;
    m_pPanel->OnLButtonDblClk(pt, OffsetX(), OffsetY(), Live());
  }
  Invalidate(false);
}

bool CRemoteWnd::OnMouseWheel(unsigned, int delta, Point) {
  m_vScroll.OnMouseWheel(delta, m_nUnit);
  SnapVertical();
  Invalidate(false);
  return true;
}

void CRemoteWnd::OnTimer(int id) {
  if (id == kTimerFollow) {
    // Keep covering the parent, and show the monitors' pictures while a
    // painting runs.
    if (Window* parent = GetParent()) {
      const Rect pr = parent->GetClientRect();
      if (pr.Width() != GetClientRect().Width() || pr.Height() != GetClientRect().Height()) MoveWindow(pr);
    }
    if (!Live()) Invalidate(false);
    return;
  }
  KillTimer(id);
  Invalidate(false);
}

bool CRemoteWnd::PreTranslateMessage(const InputMessage& m) {
  if (m.kind != InputMessage::Kind::KeyDown && m.kind != InputMessage::Kind::KeyUp) return Window::PreTranslateMessage(m);
  if (m.vk == vk::kEscape || m.vk == vk::kReturn) return true;
  if (m.vk == vk::kDelete) {
    if (m.kind == InputMessage::Kind::KeyDown && Live() && m_pPanel) {
      m_pPanel->DeleteSelected();
      Invalidate(false);
    }
    return true;
  }
  return Window::PreTranslateMessage(m);
}

intptr_t CRemoteWnd::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == kDropMessage) {
    const auto* key = reinterpret_cast<const std::string*>(l);
    if (!key) return 1;
    return DropKey(*key, ScreenToClient(GetCursorPos()));
  }
  return Window::OnMessage(message, w, l);
}

int CRemoteWnd::DropKey(const std::string& key, Point client) {
  // An element above or left of the panel's origin could never be reached.
  Point p = ToPanel(client);
  p.x = std::max(0, p.x);
  p.y = std::max(0, p.y);
  std::string message;
  if (m_pCatalogue && m_pPanel) {
    if (const CKnobItem* entry = m_pCatalogue->FindByKey(key)) {
      CKnobPanel& panel = *m_pPanel;
      const KnobType type = entry->Type();
      auto target = [&]() -> CKnobItem* { return panel.FindById(panel.HitTest(p)); };
      if (type == KnobType::Label || type == KnobType::Text) {
        panel.AddItemCopy(entry, p.x, p.y);
      } else if (type == KnobType::Mod || type == KnobType::Rnd) {
        CKnobItem* t = target();
        if (!t) {
          message = "You need to drop the object over the parameter you want to modulate.";
        } else if (NotModulated(t->Type())) {
          message = "This parameter cannot be used for modulation";
        } else {
          const std::string link = t->m_sKey;
          const int id = panel.AddItemCopy(entry, t->m_nX + t->m_nWidth + 2 * m_nUnit, t->m_nY);
          if (CKnobItem* added = panel.FindById(id)) added->m_sLink = link;
        }
      } else if (type == KnobType::Bypass) {
        CKnobItem* t = target();
        if (!t) {
          message = "You need to drop the object over the parameter you want to modulate.";
        } else if (NotBypassed(t->Type())) {
          message = "This parameter cannot be bypassed";
        } else {
          const int targetId = t->m_nId;
          const int id = panel.AddItemCopy(entry, t->m_nX + t->m_nWidth + 2 * m_nUnit, t->m_nY);
          CKnobItem* added = panel.FindById(id);
          CKnobItem* again = panel.FindById(targetId);
          if (added && again) {
            if (again->Type() == KnobType::Rnd || again->Type() == KnobType::Mod) {
              char buf[64];
              std::snprintf(buf, sizeof buf, again->Type() == KnobType::Rnd ? "RND%d%d" : "MOD%d%d", id,
                            static_cast<int>(panel.NextRandom()));
              again->m_sKey = buf;
            }
            added->m_sLink = again->m_sKey;
          }
        }
      } else if (type == KnobType::Divider) {
        const int start = m_pCatalogue->IndexOfKey(entry->m_sKey);
        int y = p.y, column = 0, firstWidth = 0;
        for (int i = start + 1; start >= 0 && i < m_pCatalogue->GetCount(); ++i) {
          const CKnobItem* e = m_pCatalogue->GetItem(i);
          if (e->Type() == KnobType::Divider) break;
          if (column == 0) {
            panel.AddItemCopy(e, p.x, y);
            firstWidth = e->GetDefaultWidth(m_nUnit);
            column = 1;
          } else {
            panel.AddItemCopy(e, p.x + firstWidth + m_nUnit / 4, y);
            y += e->GetDefaultHeight(m_nUnit) + m_nUnit / 4;
            column = 0;
          }
        }
      } else {
        if (const CKnobItem* existing = panel.FindByKey(key))
          panel.m_nDropTargetId = existing->m_nId;
        else
          panel.AddItemCopy(entry, p.x, p.y);
      }
    }
  }
  if (message.empty()) Invalidate(false);
  if (m_pPanel) m_pPanel->m_sMessage = message;
  SetTimer(kTimerMessage, 200);
  return 1;
}

// --- the editors ------------------------------------------------------------------

bool CRemoteWnd::ChooseColor(Colorref& colour) {
  if (m_fnChooseColor) return m_fnChooseColor(colour);
  ui::CMyColorDlg dlg(this);
  dlg.SetColor(colour);
  if (dlg.DoModal() != IDOK) return false;
  colour = dlg.GetColor();
  return true;
}

bool CRemoteWnd::ChoosePalette(std::string& fileName) {
  // Without a chooser the palette stays as it is.
  return m_fnChoosePalette ? m_fnChoosePalette(fileName) : true;
}

bool CRemoteWnd::ChooseEffect(KnobEffectChoice& choice) {
  return m_fnChooseEffect ? m_fnChooseEffect(choice) : false;
}

bool CRemoteWnd::EditRange(KnobRangeProps& props) {
  CRemotePSlDlg dlg(this);
  dlg.m_props = props;
  if (dlg.DoModal() != IDOK) return false;
  props = dlg.m_props;
  return true;
}

bool CRemoteWnd::EditText(KnobTextProps& props) {
  CRemotePTxtDlg dlg(this);
  dlg.m_props = props;
  if (dlg.DoModal() != IDOK) return false;
  props = dlg.m_props;
  return true;
}

}  // namespace wyl
