#include "app/toolbar_host_wnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "app/toolbar_icons.h"
#include "platform/core/command_ui.h"
#include "platform/core/known_folders.h"
#include "platform/gui/dc.h"
#include "platform/gui/graphics.h"
#include "platform/gui/main_frame.h"
#include "platform/gui/metrics.h"
#include "platform/gui/resources.h"

namespace wyl {

namespace {
int WindowDpi() { return std::max(96, int(std::lround(96.0 * Metrics::DevicePixelRatio()))); }

Bitmap ScaleBitmap(const Bitmap& src, int w, int h) {
  Bitmap out(w, h);
  Dc dc(out);
  Graphics g(dc);
  g.SetSmoothing(true);
  g.SetInterpolation(Interpolation::HighQualityBicubic);
  g.DrawImage(src, RectF(0, 0, float(w), float(h)));
  return out;
}
}  // namespace

// The icons are stock content: installed (and built) under share/wylvora.
std::filesystem::path CToolbarHostWnd::GetIconFolder() { return GetStockContentFolder() / "resources"; }

bool CToolbarHostWnd::Create(Window* parent, int id) {
  m_metrics.dpi = WindowDpi();
  if (!Window::Create(parent, Rect(), id, "ToolbarHost", ws::kChild | ws::kVisible)) return false;
  RecalcItemLayout();
  return true;
}

void CToolbarHostWnd::SetItems(const std::vector<CToolbarItem>& items) {
  m_entries.clear();
  for (const CToolbarItem& it : items) {
    Entry e;
    e.item = it;
    if (it.kind == 0) {
      const std::string entry = Resources::LoadString(int(it.button.commandId));
      if (!entry.empty()) ToolbarToolTipTexts(entry, e.title, e.text);
    }
    m_entries.push_back(std::move(e));
  }
  m_nHover = m_nPressed = -1;
  RecalcItemLayout();
  UpdateCommandStates();
  Invalidate();
}

void CToolbarHostWnd::SetColors(const CToolbarColors& colors) {
  m_colors = colors;
  ResetVisuals();
}

void CToolbarHostWnd::SetBarHeight(int dip) {
  dip = std::max(24, dip);
  if (dip == m_metrics.barHeight) return;
  m_metrics.barHeight = dip;
  ResetVisuals();
}

void CToolbarHostWnd::SetIconPadding(int dip) {
  dip = std::max(0, dip);
  if (dip == m_metrics.iconPadding) return;
  m_metrics.iconPadding = dip;
  RecalcItemLayout();
  Invalidate(false);
}

void CToolbarHostWnd::SetItemSpacing(int dip) {
  dip = std::max(0, dip);
  if (dip == m_metrics.itemSpacing) return;
  m_metrics.itemSpacing = dip;
  RecalcItemLayout();
  Invalidate(false);
}

void CToolbarHostWnd::SetEdgePadding(int dip) {
  dip = std::max(0, dip);
  if (dip == m_metrics.edgePadding) return;
  m_metrics.edgePadding = dip;
  RecalcItemLayout();
  Invalidate(false);
}

void CToolbarHostWnd::SetOrientation(int orientation) {
  orientation = orientation == 1 ? 1 : 0;
  if (orientation == m_metrics.orientation) return;
  m_metrics.orientation = orientation;
  m_scaledIcons.clear();
  RecalcItemLayout();
  Invalidate();
}

void CToolbarHostWnd::ResetVisuals() {
  m_baseIcons.clear();
  m_scaledIcons.clear();
  RecalcItemLayout();
  Invalidate();
}

Window* CToolbarHostWnd::CommandTarget() const {
  if (m_pTarget && m_pTarget->IsCreated()) return m_pTarget;
  if (Window* top = GetTopLevel(); top && top != this) return top;
  return GetParent();
}

void CToolbarHostWnd::UpdateCommandStates() {
  Window* target = CommandTarget();
  auto* frame = dynamic_cast<MainFrame*>(target);
  bool changed = false;
  for (Entry& e : m_entries) {
    if (e.item.kind != 0) continue;
    bool enabled = true, checked = false;
    if (target) {
      CommandUi ui(int(e.item.button.commandId));
      const bool answered = frame ? frame->RouteUpdate(ui) : target->RouteCommandUpdate(ui);
      if (ui.enabled()) enabled = *ui.enabled();
      checked = answered && ui.checked() && *ui.checked() != 0;
    }
    changed |= enabled != e.enabled || checked != e.checked;
    e.enabled = enabled, e.checked = checked;
  }
  if (changed) Invalidate(false);
}

void CToolbarHostWnd::RecalcItemLayout() {
  if (!IsCreated()) return;
  std::vector<CToolbarItem> items;
  items.reserve(m_entries.size());
  for (const Entry& e : m_entries) items.push_back(e.item);
  const Rect rc = GetClientRect();
  const std::vector<Rect> rects =
      LayoutToolbar(items, Size(rc.Width(), rc.Height()), m_metrics, [this](const CToolbarItem& it, int h) {
        const Bitmap* icon = GetScaledIcon(it, h);
        return icon ? icon->GetSize() : Size();
      });
  for (size_t i = 0; i < m_entries.size(); ++i) m_entries[i].rect = rects[i];
  RebuildToolTips();
}

void CToolbarHostWnd::RebuildToolTips() {
  ClearToolTips();
  for (const Entry& e : m_entries) {
    if (e.item.kind != 0 || e.rect.IsRectEmpty() || (e.title.empty() && e.text.empty())) continue;
    // A tip without a text shows its title as the text.
    if (e.text.empty())
      AddToolTip(e.rect, e.title);
    else
      AddToolTip(e.rect, e.text, e.title);
  }
}

const Bitmap* CToolbarHostWnd::LoadIconBitmap(const CToolbarItem& item) {
  char key[300];
  std::snprintf(key, sizeof key, "%d|%s", item.button.iconSource, item.button.iconKey.c_str());
  if (auto it = m_baseIcons.find(key); it != m_baseIcons.end()) return &it->second;
  Bitmap bmp;
  const std::filesystem::path file = GetIconFolder() / MakeIconFileName(item.button.iconKey);
  std::error_code ec;
  if (!(std::filesystem::is_regular_file(file, ec) && bmp.Load(file) && !bmp.IsEmpty())) {
    // No file: the program's own drawing of the key, when it has one.
    std::string name = MakeIconFileName(item.button.iconKey);
    name = name.substr(0, name.rfind('.'));
    bmp = DrawnToolbarIcon(name, 48);
  }
  if (bmp.IsEmpty()) return nullptr;  // not remembered: tried again later
  return &m_baseIcons.emplace(key, std::move(bmp)).first->second;
}

const Bitmap* CToolbarHostWnd::GetScaledIcon(const CToolbarItem& item, int height) {
  const Bitmap* base = LoadIconBitmap(item);
  if (!base || height <= 0 || base->Height() <= 0) return nullptr;
  char key[320];
  std::snprintf(key, sizeof key, "%d|%u|%s", item.button.iconSource, item.button.commandId,
                item.button.iconKey.c_str());
  std::map<int, Bitmap>& sizes = m_scaledIcons[key];
  if (auto it = sizes.find(height); it != sizes.end()) return &it->second;
  const int h = std::max(height, 1);
  const int w = std::max(int(int64_t(base->Width()) * h / base->Height()), 1);
  sizes[height] = ScaleBitmap(*base, w, h);
  return &sizes[height];
}

int CToolbarHostWnd::HitTest(Point pt) const {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].item.kind == 0 && !m_entries[i].rect.IsRectEmpty() && m_entries[i].rect.PtInRect(pt))
      return int(i);
  return -1;
}

void CToolbarHostWnd::OnSize(int, int) {
  RecalcItemLayout();
  Invalidate();
}

void CToolbarHostWnd::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  MemoryDc mem(target, rc);
  Dc& dc = mem.dc();
  dc.FillSolidRect(rc, m_colors.background);
  const int d = m_metrics.dpi;
  const int lw = std::max(1, ScaleDip(1, d));
  if (m_metrics.orientation == 1)
    dc.FillSolidRect(Rect(rc.right - lw, rc.top, rc.right, rc.bottom), m_colors.line);
  else
    dc.FillSolidRect(Rect(rc.left, rc.bottom - lw, rc.right, rc.bottom), m_colors.line);
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const Entry& e = m_entries[i];
    if (e.rect.IsRectEmpty() && e.item.kind == 0) continue;
    if (e.item.kind == 0) {
      DrawButton(dc, e, int(i) == m_nHover, int(i) == m_nPressed);
    } else if (m_metrics.orientation == 1) {
      const int y = e.rect.top + e.rect.Height() / 2;
      dc.FillSolidRect(Rect(e.rect.left + ScaleDip(3, d), y, e.rect.right - ScaleDip(3, d), y + lw), m_colors.line);
    } else {
      const int x = e.rect.left + e.rect.Width() / 2;
      dc.FillSolidRect(Rect(x, e.rect.top + ScaleDip(3, d), x + lw, e.rect.bottom - ScaleDip(3, d)), m_colors.line);
    }
  }
  mem.Flush();
}

void CToolbarHostWnd::DrawButton(Dc& dc, const Entry& e, bool hover, bool pressed) {
  const Rect& r = e.rect;
  if (e.enabled && pressed) {
    dc.FillSolidRect(r, m_colors.pressedFill);
    dc.FrameRect(r, m_colors.hoverFrame);
  } else {
    Colorref fill = m_colors.background;
    bool framed = false;
    Colorref frame = 0;
    if (e.enabled && e.checked) fill = m_colors.checkedFill, frame = m_colors.checkedFrame, framed = true;
    if (e.enabled && hover) fill = m_colors.hoverFill, frame = m_colors.hoverFrame, framed = true;
    dc.FillSolidRect(r, fill);
    if (framed) dc.FrameRect(r, frame);
  }
  const int d = m_metrics.dpi;
  const int thick = m_metrics.orientation == 1 ? r.Width() : r.Height();
  const Bitmap* icon = GetScaledIcon(e.item, ToolbarDrawIconHeight(thick, d));
  if (!icon || icon->Width() <= 0 || icon->Height() <= 0) {
    dc.FrameRect(Rect(r.left + ScaleDip(10, d), r.top + ScaleDip(8, d), r.right - ScaleDip(10, d),
                      r.bottom - ScaleDip(8, d)),
                 RGB(170, 170, 170));
    return;
  }
  const int w = icon->Width(), h = icon->Height();
  const float x = float(r.left + (r.Width() - w) / 2), y = float(r.top + (r.Height() - h) / 2);
  Graphics g(dc);
  g.SetSmoothing(true);
  g.SetInterpolation(Interpolation::HighQualityBicubic);
  if (e.enabled) {
    g.DrawImage(*icon, RectF(x, y, float(w), float(h)));
    return;
  }
  Bitmap grey(w, h);
  for (int row = 0; row < h; ++row) MakeGreyedPixels(icon->Row(row), size_t(w), m_colors.disabledTint, grey.Row(row));
  g.DrawImage(grey, RectF(x, y, float(w), float(h)));
}

void CToolbarHostWnd::OnMouseMove(unsigned, Point pt) {
  const int hit = HitTest(pt);
  if (hit == m_nHover) return;
  if (m_nHover >= 0) Invalidate(false);
  m_nHover = hit;
  Invalidate(false);
}

void CToolbarHostWnd::OnMouseLeave() {
  if (m_nHover < 0) return;
  m_nHover = -1;
  Invalidate(false);
}

void CToolbarHostWnd::OnLButtonDown(unsigned keys, Point pt) {
  const int hit = HitTest(pt);
  if (hit >= 0 && m_entries[size_t(hit)].enabled) {
    m_nPressed = hit;
    Invalidate(false);
    SetCapture();
  }
  Window::OnLButtonDown(keys, pt);
}

void CToolbarHostWnd::OnLButtonUp(unsigned keys, Point pt) {
  const int pressed = m_nPressed;
  if (GetCapture() == this) ReleaseCapture();
  m_nPressed = -1;
  if (pressed >= 0) {
    Invalidate(false);
    const Entry& e = m_entries[size_t(pressed)];
    if (HitTest(pt) == pressed && e.enabled) {
      if (Window* target = CommandTarget()) {
        const int id = int(e.item.button.commandId);
        if (auto* frame = dynamic_cast<MainFrame*>(target))
          frame->RouteCommand(id);
        else
          target->SendCommand(id, 0, this);
      }
      UpdateCommandStates();
      Invalidate(false);
    }
  }
  Window::OnLButtonUp(keys, pt);
}

void CToolbarHostWnd::OnIdleUpdate() { UpdateCommandStates(); }

void CToolbarHostWnd::OnDestroy() {
  ClearToolTips();
  m_baseIcons.clear();
  m_scaledIcons.clear();
  Window::OnDestroy();
}

// --- the main tool bar ---------------------------------------------------------------------

bool CWylToolbarBar::Create(Window* parent, int id) {
  if (!Window::Create(parent, Rect(), id, {}, ws::kChild | ws::kVisible)) return false;
  // The tooltips come from the commands' string entries.
  for (const auto& [cmd, text] : MainToolbarStrings())
    if (Resources::LoadString(cmd).empty()) Resources::RegisterString(cmd, text);
  if (!m_host.Create(this, kHostId)) return false;
  m_host.SetColors(GetDarkToolbarColors());
  m_host.SetBarHeight(40);
  m_host.SetIconPadding(4);
  m_host.SetItemSpacing(1);
  m_host.SetEdgePadding(6);
  m_host.SetItems(BuildMainToolbarItems());
  return true;
}

int CWylToolbarBar::CalcHeight() const {
  const int t = m_host.IsCreated() ? m_host.GetBarThickness() : 0;
  return t > 0 ? t : 40;
}

void CWylToolbarBar::UpdateButtonStates() {
  if (m_host.IsCreated()) m_host.UpdateCommandStates();
}

void CWylToolbarBar::OnSize(int cx, int cy) {
  if (m_host.IsCreated()) m_host.MoveWindow(Rect(0, 0, cx, cy), true);
}

}  // namespace wyl
