// CTabBar: one row of dark, colour-coded tabs (a caption and a command id
// each) that turn a click into a command; it hosts no pages. The style of a
// tab picks its colour scheme (style % 100: 0 blue, 1 and 3 red, 2 green,
// others grey); 100 or more adds a 14-pixel gap before the tab. Commands
// go to the owner (SendCommand) when m_bNotifyOwner is set and there is
// one, else they are posted to the application's main window.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/font.h"
#include "platform/gui/window.h"

namespace wyl::ui {

struct TabScheme {
  Colorref normal, selected, accent;
};
TabScheme TabSchemeOf(int style);
// a * x + b * (1 - x) per channel, truncated and clamped to 255.
Colorref BlendColor(Colorref a, Colorref b, float x);

class CTabBar : public Window {
 public:
  static constexpr int kHeight = 25;
  CTabBar();
  bool Create(Window* parent, uint32_t barStyle, int id);
  void AddTab(const std::string& caption, int command, int image, int style);
  void SetCurSel(int index);
  int GetCurSel() const { return m_nSelected; }
  int GetHover() const { return m_nHover; }
  void SelectTabByCommand(int command);
  // Also PressTab: select the tab of a command and issue it.
  void PressTab(int command) { SelectTabByCommand(command); }
  int GetTabCount() const { return int(m_captions.size()); }
  // The tab under client x of the last paint, -1 for none.
  int HitTest(int x) const;
  const std::vector<int>& Edges() const { return m_edges; }

  int m_nAccentEdge = 3;  // 0 left, 1 right, 2 top, 3 bottom
  int m_bNotifyOwner = 0;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnMouseLeave() override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;

 private:
  void Issue(int command);
  void DrawTab(Dc& dc, int i, const Rect& box);
  Rect TabBox(int i, const Rect& client) const;
  std::vector<std::string> m_captions;
  std::vector<int> m_commands, m_styles;
  std::vector<int> m_edges;
  int m_nSelected = 0;
  int m_nHover = -1;
  int m_bPressed = 0;
  Window* m_pOwner = nullptr;
  Font m_font;
};

}  // namespace wyl::ui
