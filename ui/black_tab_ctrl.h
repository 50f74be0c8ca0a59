// CBlackTabCtrl: dark tabs over a framed page. The selected tab has the page
// colour and joins the page with a gap in the page's top line; the others
// are darker and a pixel narrower on each side. The parent hears
// TCN_SELCHANGE through OnNotify, for a click and for SetCurSel alike.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/controls.h"

namespace wyl::ui {

class CBlackTabCtrl : public Control {
 public:
  static constexpr int kTabHeight = 20;

  int InsertItem(int index, std::string_view text);
  bool DeleteItem(int index);
  void DeleteAllItems();
  int GetItemCount() const { return int(m_tabs.size()); }
  int GetCurSel() const { return m_nCurSel; }
  int SetCurSel(int index);  // notifies TCN_SELCHANGE; returns the previous selection
  std::string GetItemText(int index) const;
  Rect GetItemRect(int index) const;
  int HitTest(Point pt) const;
  int GetLeftmostVisibleTab() const;
  // The client area below the tab row.
  Rect GetPageRect() const;
  // The scroll arrows, shown when the tabs do not fit; empty otherwise.
  Rect GetSpinRect() const { return m_rcSpin; }
  int GetFirstVisibleTab() const { return m_nFirst; }
  void ScrollTabs(int step);  // one tab left (-1) or right (+1)

 protected:
  bool OnCreate() override;
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  virtual void DrawTabOutline(Dc& dc, Rect r, unsigned flags);
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;
  void OnSetFocus() override;
  void OnKillFocus() override;
  void OnSize(int cx, int cy) override;

 private:
  void Layout();
  void DrawItem(Dc& dc, int index, const Rect& r, bool selected);
  void Notify();

  struct Tab {
    std::string text;
    Rect rect;
  };
  std::vector<Tab> m_tabs;
  int m_nCurSel = -1;
  bool m_bFocus = false;
  int m_nFirst = 0;
  Rect m_rcSpin;
};

}  // namespace wyl::ui
