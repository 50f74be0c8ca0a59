// Section headers and the help box of the dark dialogs: CHeadStatic (a bar
// across the dialog with the placeholder static's text centred on it),
// CHeadStaticRoll (the square collapse button a header can carry: hides the
// section's controls and moves the ones below it up) and CHelpStatic (a dark
// box of word-wrapped help text with a drawn scroll bar). None of them
// notifies its owner.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/window.h"
#include "ui/drawn_scroll_bar.h"

namespace wyl::ui {

class CBlackDlg;
class CHeadStaticRoll;

class CHeadStatic : public Window {
 public:
  CHeadStatic();
  ~CHeadStatic() override;
  void SetEnabled(int flag);
  int GetEnabled() const { return m_nEnabled; }
  // Creates the collapse button at the header's left end and binds its
  // section to the owner's control `id`: the last control of the section
  // (anchorIsLastInside non-zero) or the first one below it. A header that
  // has a button keeps it.
  void AttachRoll(int id, int anchorIsLastInside, CBlackDlg* owner);
  CHeadStaticRoll* GetRoll() const { return m_pRoll; }
  // 1 centred, 2 right-aligned, 0 otherwise (taken from the style at creation).
  int GetAlignVariant() const;
  Colorref BarColor() const;

  Colorref m_crFill = RGB(48, 82, 122);

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;

 private:
  CHeadStaticRoll* m_pRoll = nullptr;
  int m_nEnabled = 1;
};

class CHeadStaticRoll : public Window {
 public:
  bool CreateRoll(const Rect& r, Window* parent, CBlackDlg* owner);
  void SetLastInside(int id);
  void SetFirstBelow(int id);
  void Collapse();
  void Expand();
  bool IsCollapsed() const { return m_bCollapsed != 0; }
  bool IsPressed() const { return m_bPressed != 0; }
  const std::vector<Window*>& Inside() const { return m_inside; }
  const std::vector<Window*>& Below() const { return m_below; }
  const Rect& SectionRect() const { return m_rcSection; }

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;

 private:
  void CollectControls();
  int Shift() const { return m_rcSection.bottom - m_rcButton.top - 20; }
  CBlackDlg* m_pOwner = nullptr;
  Window* m_pAnchor = nullptr;
  int m_bAnchorBelow = 0;
  int m_bPressed = 0;
  int m_bCollapsed = 0;
  Rect m_rcSection, m_rcButton;
  std::vector<Window*> m_inside, m_below;
};

class CHelpStatic : public Window {
 public:
  CHelpStatic();
  Colorref m_crBack = RGB(37, 37, 38);
  std::string m_strText = "This is some sort of help file";
  CDrawnScrollBar m_Scroller;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen_pt) override;
};

}  // namespace wyl::ui
