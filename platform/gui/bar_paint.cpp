// The plain bar paint managers: flat faces in the colour table's colours.
// Themes derive from them and draw their own elements.
#include "platform/gui/bar_paint.h"

#include <algorithm>

#include "platform/gui/dc.h"

namespace wyl {

StatusBarPaintManager::StatusBarPaintManager() { RefreshMetrics(); }
StatusBarPaintManager::~StatusBarPaintManager() = default;

void StatusBarPaintManager::RefreshMetrics() {
  m_clrBackground.standard = RGB(240, 240, 240);
  m_clrText.standard = RGB(0, 0, 0);
  m_clrGrayText.standard = RGB(109, 109, 109);
  m_clrTopLine.standard = RGB(160, 160, 160);
  m_clrPaneBorder.standard = RGB(160, 160, 160);
}

void StatusBarPaintManager::DrawBackground(Dc& dc, const Rect& client) {
  dc.FillSolidRect(client, m_clrBackground.Get());
}

void StatusBarPaintManager::DrawPaneBorder(Dc& dc, const Rect& pane) { dc.FrameRect(pane, m_clrPaneBorder.Get()); }

void StatusBarPaintManager::DrawSizeGripper(Dc& dc, const Rect& r) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j <= i; ++j) {
      const int x = r.right - 4 - 4 * j, y = r.bottom - 4 - 4 * (2 - i);
      dc.FillSolidRect(Rect(x, y, x + 2, y + 2), m_clrPaneBorder.Get());
    }
}

CommandBarPaintManager::CommandBarPaintManager() {
  std::fill(std::begin(m_colors), std::end(m_colors), RGB(240, 240, 240));
  m_colors[barcolor::kHighlightEdge] = RGB(255, 255, 255);
  m_colors[barcolor::kHighlight] = RGB(204, 232, 255);
  m_colors[barcolor::kHighlightBorder] = RGB(153, 209, 255);
  m_colors[barcolor::kHighlightPushed] = RGB(153, 209, 255);
  m_colors[barcolor::kHighlightChecked] = RGB(204, 232, 255);
  m_colors[barcolor::kCheckedBorder] = RGB(153, 209, 255);
  m_colors[barcolor::kGripper] = RGB(160, 160, 160);
  m_colors[barcolor::kSeparator] = RGB(200, 200, 200);
  m_colors[barcolor::kDisabled] = RGB(160, 160, 160);
  m_colors[barcolor::kMenuFace] = RGB(250, 250, 250);
  m_colors[barcolor::kMenuBorder] = RGB(160, 160, 160);
  m_colors[barcolor::kMenuText] = RGB(0, 0, 0);
  m_colors[barcolor::kHighlightText] = RGB(0, 0, 0);
  m_colors[barcolor::kToolBarText] = RGB(0, 0, 0);
  m_colors[barcolor::kPushedText] = RGB(0, 0, 0);
  m_colors[barcolor::kPushedBorder] = RGB(153, 209, 255);
  m_colors[barcolor::kFrame] = RGB(160, 160, 160);
  m_pStatusBarPaintManager = std::make_unique<StatusBarPaintManager>();
}

CommandBarPaintManager::~CommandBarPaintManager() = default;

Colorref CommandBarPaintManager::GetColor(int index) const {
  return index >= 0 && index < barcolor::kCount ? m_colors[index] : RGB(0, 0, 0);
}

void CommandBarPaintManager::SetColors(const std::vector<std::pair<int, Colorref>>& entries) {
  for (const auto& [index, c] : entries)
    if (index >= 0 && index < barcolor::kCount) m_colors[index] = c;
}

void CommandBarPaintManager::RefreshMetrics() {
  if (m_pStatusBarPaintManager) m_pStatusBarPaintManager->RefreshMetrics();
}

void CommandBarPaintManager::FillCommandBar(Dc& dc, const BarInfo& bar) {
  dc.FillSolidRect(bar.rect, GetColor(bar.type == BarType::Popup ? barcolor::kMenuFace : barcolor::kFace));
  if (bar.type == BarType::Popup) dc.FrameRect(bar.rect, GetColor(barcolor::kMenuBorder));
}

Size CommandBarPaintManager::DrawGripper(Dc* dc, const BarInfo& bar, bool draw) {
  if (bar.position == BarPosition::Floating || bar.type != BarType::ToolBar) return Size(0, 0);
  if (!draw) return bar.IsVertical() ? Size(0, 8) : Size(8, 0);
  if (!dc) return Size(0, 0);
  if (bar.IsVertical())
    dc->FillSolidRect(Rect(3, 3, bar.rect.Width() - 3, 4), GetColor(barcolor::kGripper));
  else
    dc->FillSolidRect(Rect(3, 3, 4, bar.rect.Height() - 3), GetColor(barcolor::kGripper));
  return Size(0, 0);
}

void CommandBarPaintManager::DrawSeparator(Dc& dc, const BarInfo& bar, const Rect& control) {
  const Colorref c = GetColor(barcolor::kSeparator);
  if (bar.type == BarType::Popup) {
    const int y = (control.top + control.bottom) / 2;
    dc.FillSolidRect(Rect(bar.popup_column + 4, y, bar.rect.right - 2, y + 1), c);
  } else if (bar.IsVertical()) {
    const int y = (control.top + control.bottom) / 2;
    dc.FillSolidRect(Rect(control.left + 2, y, control.right - 2, y + 1), c);
  } else {
    const int x = (control.left + control.right) / 2;
    dc.FillSolidRect(Rect(x, control.top + 2, x + 1, control.bottom - 2), c);
  }
}

void CommandBarPaintManager::FillDockArea(Dc& dc, const Rect& client) { dc.FillSolidRect(client, GetColor(barcolor::kFace)); }

Size CommandBarPaintManager::DrawExpandButton(Dc* dc, const BarInfo& bar, Rect* rc, const BarControlState& st,
                                              bool draw) {
  if (!rc) return Size(0, 0);
  if (!draw) return bar.IsVertical() ? Size(0, 12) : Size(12, 0);
  if (dc && (st.selected || st.pressed)) DrawButtonFace(*dc, *rc, st, bar.type, bar.position);
  return Size(0, 0);
}

Rect CommandBarPaintManager::GetBarBorders(const BarInfo&) { return Rect(2, 2, 2, 2); }

void CommandBarPaintManager::DrawButtonFace(Dc& dc, const Rect& rc, const BarControlState& st, BarType,
                                            BarPosition) {
  if (!st.enabled) return;
  if (st.pressed || st.popped) {
    dc.FillSolidRect(rc, GetColor(barcolor::kHighlightPushed));
    dc.FrameRect(rc, GetColor(barcolor::kPushedBorder));
  } else if (st.checked || st.selected) {
    dc.FillSolidRect(rc, GetColor(st.checked ? barcolor::kHighlightChecked : barcolor::kHighlight));
    dc.FrameRect(rc, GetColor(barcolor::kHighlightBorder));
  }
}

void CommandBarPaintManager::FillStatusBar(Dc& dc, const Rect& client) { dc.FillSolidRect(client, GetColor(barcolor::kFace)); }

void CommandBarPaintManager::DrawStatusBarGripper(Dc& dc, const Rect& r) {
  if (m_pStatusBarPaintManager) m_pStatusBarPaintManager->DrawSizeGripper(dc, r);
}

void CommandBarPaintManager::DrawStatusPane(Dc& dc, const Rect& pane, unsigned flags, const std::string& text) {
  if (flags & kNoPaneText) return;
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(GetColor(barcolor::kMenuText));
  dc.DrawText(text, Rect(pane.left + 2, pane.top + 1, pane.right - 2, pane.bottom - 1),
              dt::kSingleLine | dt::kVCenter | dt::kLeft | dt::kNoPrefix);
}

void CommandBarPaintManager::DrawStatusPaneBorder(Dc& dc, const Rect& pane) {
  dc.FrameRect(pane, GetColor(barcolor::kMenuBorder));
}

void CommandBarPaintManager::DrawPaneCaption(Dc& dc, const Rect& rc, const std::string& title) {
  dc.FillSolidRect(rc, GetColor(barcolor::kFace));
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(GetColor(barcolor::kMenuText));
  dc.DrawText(title, Rect(rc.left + 4, rc.top, rc.right - 2, rc.bottom),
              dt::kSingleLine | dt::kVCenter | dt::kLeft | dt::kNoPrefix | dt::kEndEllipsis);
}

}  // namespace wyl
