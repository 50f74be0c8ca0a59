// CBlackListBox: a dark list of text rows with its own dark vertical scroll
// bar, which appears once there are more rows than fit; the wheel scrolls
// three rows per notch. The parent hears LBN_SELCHANGE and LBN_DBLCLK.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/controls.h"
#include "ui/black_scroll_bar.h"

namespace wyl::ui {

class CBlackListBox : public Control, public ExchangeControl {
 public:
  CBlackListBox() = default;
  ~CBlackListBox() override;

  int AddString(std::string_view text);
  int InsertString(int index, std::string_view text);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const { return int(m_items.size()); }
  int GetCurSel() const { return m_nCurSel; }
  int SetCurSel(int index);
  std::string GetText(int index) const;
  int FindStringExact(std::string_view text) const;
  void SetItemData(int index, intptr_t data);
  intptr_t GetItemData(int index) const;
  int GetTopIndex() const { return m_nTop; }
  void SetTopIndex(int index);
  void SetItemHeight(int h);
  int GetItemHeight() const { return m_nItemHeight; }
  int GetRowsPerPage() const;
  int ItemFromPoint(Point pt) const;
  CBlackScrollBar& GetScrollBar() { return m_scroll; }
  // Rows drawn by their owner instead of as text (index, row rectangle,
  // selected); the hook paints the whole row.
  std::function<void(Dc&, int, const Rect&, bool)> m_drawRow;
  int GetExchangeValue() const override { return m_nCurSel; }
  void SetExchangeValue(int v) override { SetCurSel(v); }

 protected:
  bool OnCreate() override;
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnSize(int cx, int cy) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnLButtonDblClk(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnMouseLeave() override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  void OnSetFocus() override { Control::OnSetFocus(); Invalidate(); }
  void OnKillFocus() override { Control::OnKillFocus(); Invalidate(); }

 private:
  void UpdateScrollBar();
  void FollowTop();
  void ScrollTo(int top);
  void SelectByUser(int index);

  struct Item {
    std::string text;
    intptr_t data = 0;
  };
  std::vector<Item> m_items;
  int m_nCurSel = -1;
  int m_nTop = 0;
  int m_nHot = -1;
  int m_nItemHeight = 16;
  int m_nWheelRemainder = 0;
  CBlackScrollBar m_scroll;
};

}  // namespace wyl::ui
