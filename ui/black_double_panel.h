// CBlackDoublePanel: the content window of docking panes. It hosts other
// dialogs of the program as children: two (an upper window with the pane's
// controls, scrolled by the panel's own thin bar and an arrow strip when its
// content is taller than the room, and a fixed-height lower bar) or three
// full-size windows of which one is shown. Escape and Enter typed in a
// hosted dialog never close the pane.
#pragma once

#include "ui/black_dlg.h"

namespace wyl::ui {

class CBlackDoublePanel : public CBlackDlg {
 public:
  static constexpr int kTemplateId = 273;
  static constexpr int kBarWidth = 7;
  static constexpr int kStripHeight = 11;

  explicit CBlackDoublePanel(Window* parent = nullptr);
  // The hosted dialogs are created as children of the panel; the panel does not own them.
  bool CreateDouble(Window* parent, Dialog* upper, Dialog* lower, int lower_height, int mode = 0);
  bool CreateTriple(Window* parent, Dialog* first, Dialog* second, Dialog* third);
  void ShowPanel(int index);
  void AllowScroll(bool on) { m_bScrollAllowed = on; }

  int GetAreaHeight() const { return m_nArea; }
  int GetContentHeight() const { return m_nContent; }
  int GetScrollOffset() const { return m_nOffset; }
  bool IsBarShown() const { return m_bBarShown != 0; }
  int GetThumbTop() const { return m_nThumbTop; }
  int GetThumbBottom() const { return m_nThumbBottom; }
  // The thumb's top and bottom for the current offset (painting's rules).
  void ThumbSpan(int* top, int* bottom) const;
  bool ArrowsPointUp() const { return m_nOffset < (m_nArea - m_nContent) / 2; }
  void Layout(int cx, int cy);

 protected:
  bool PreTranslateMessage(const InputMessage& m) override;
  bool OnEraseBackground(Dc& dc) override;
  void OnSize(int cx, int cy) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnMouseLeave() override;

 private:
  static DialogTemplate PanelTemplate();
  bool Hosted(Dialog* d) const { return d && d->IsCreated(); }
  void SetOffset(int offset);
  void RepaintBar();

  int m_bCreated = 0;
  int m_nArea = 0, m_nContent = 0, m_nOffset = 0;
  int m_nAnchor = 0;
  int m_bDragging = 0, m_bBarShown = 0, m_bBarHot = 0;
  int m_bScrollAllowed = 1;
  int m_nThumbTop = 0, m_nThumbBottom = 0;
  int m_nStrip = 0;
  int m_bStripPressed = 0, m_bStripHot = 0;
  Dialog* m_pUpper = nullptr;
  Dialog* m_pLower = nullptr;
  Dialog* m_pThird = nullptr;
  int m_nMode = 0;
  int m_nLower = 100;
};

}  // namespace wyl::ui
