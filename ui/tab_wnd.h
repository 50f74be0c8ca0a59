// CTabWnd: a child window hosting page windows (modeless dialogs) above a
// strip of dark slanted tabs along its bottom edge. A click on a tab shows
// its page and hides the one shown before. The pages belong to their
// dialog: the tab window neither creates nor destroys them. A page is made
// as a child of the tab window (a child-pane dialog created with it as parent).
#pragma once

#include <string>
#include <vector>

#include "platform/gui/font.h"
#include "platform/gui/window.h"

namespace wyl {
class Dialog;
}

namespace wyl::ui {

class CTabWnd : public Window {
 public:
  static constexpr int kStrip = 20;
  CTabWnd();
  bool CreateTabs(const Rect& rect, Window* parent, uint32_t style, int id);
  void CreateOver(Window* parent, Window* placeholder, int id, int dark, int framed);
  void AddPage(const std::string& caption, Window* page, int image, int marker);
  void SetActivePage(int index);
  bool UpdateAllPages(bool save);
  Window* GetPage(int index) const;
  bool ShowSelectedPage();
  Rect PageRect() const;
  int GetSelected() const { return m_nSelected; }
  int GetShown() const { return m_nShown; }
  const Rect& StripRect() const { return m_rcStrip; }
  int HitTest(int x) const;

  int m_bDark = 0, m_bFramed = 0;
  int m_nBottomGap = 38;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;

 private:
  void DrawTabs(Dc& dc);
  void DrawTab(Dc& dc, int i, const Rect& box);
  std::vector<std::string> m_captions;
  std::vector<Window*> m_pages;
  std::vector<int> m_markers;
  std::vector<int> m_edges;
  int m_nSelected = 0, m_nShown = -1;
  Rect m_rcStrip;
  int m_bPressed = 0;
  Window* m_pOwner = nullptr;
  Font m_font;
};

}  // namespace wyl::ui
