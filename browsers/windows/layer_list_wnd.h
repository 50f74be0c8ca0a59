// CMultipleSelectorLayers: the layers pane's list of the layer stack, one
// 30-pixel row per layer, top layer first. A click selects (in the icon column
// it asks the owner to switch the layer), a drag moves the row to another
// place (far to the right: removes it), entries dragged in from the add-layer
// grid drop between rows. Reports are horizontal scroll notifications to the
// parent (8 chosen, 2 drop received), sender = the list.
#pragma once

#include <string>

#include "browsers/layer_list.h"
#include "platform/gui/window.h"

namespace wyl {

class Dc;

class CMultipleSelectorLayers : public Window, public LayerListModel {
 public:
  static constexpr int kControlId = 123456;
  static constexpr int kChosen = 8, kDropReceived = 2;
  static constexpr int kSpringTimer = 1, kPopTimer = 10, kShakeTimer = 30;

  CMultipleSelectorLayers();
  bool CreateInRect(const Rect& r, Window* parent);

  int GetCurSel() const { return m_nSel; }
  void SelectByValue(int32_t value);
  void EnsureSelVisible();
  void FlashItem(int pos);
  void SetDragPreview(const CISImageEx& image, const std::string& caption, const std::string& key);
  // A move to another place, or the remove gesture (which keeps the row's own
  // place, so it has no target).
  bool HasReorderResult() const {
    return m_bReorder ? (m_nReorderSource >= 0 && (m_nReorderTarget >= 0 || m_bRemoveGesture)) : m_bRemoveGesture;
  }
  void GetReorderPositions(int* source, int* target) const { *source = m_nReorderSource, *target = m_nReorderTarget; }
  bool IsRemoveGesture() const { return m_bRemoveGesture; }
  int GetLastAction() const { return m_nLastAction; }
  void ResetLastAction() { m_nLastAction = -1; }
  bool OnParentMouseWheel(unsigned keys, int delta, Point screen);
  bool IsReordering() const { return m_bReorderActive; }

  // Settings.
  bool m_bReorder = true;
  bool m_bAcceptDrops = false;
  bool m_bBorder = true;
  int m_nPopSize = 0;
  // What the owner reads after a drop.
  int m_nDropPos = -1;
  int m_nDroppedValue = -1;
  std::string m_strDragKey, m_strDragCaption;

 protected:
  void OnPaint(Dc& dc) override;
  bool OnEraseBackground(Dc&) override { return true; }
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnLButtonDblClk(unsigned keys, Point pt) override;
  void OnRButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnMouseLeave() override;
  void OnTimer(int id) override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;
  // Where the pointer is during a drag-over from another window.
  virtual Point PointerInClient() const { return ScreenToClient(GetCursorPos()); }

 private:
  void NotifyParent(int code, int number);
  void DrawItem(Dc& dc, const Rect& r, int pos, bool dimmed, Colorref text);
  void DrawShadow(Dc& dc, const Rect& r, int c);
  Rect Track() const;

  int m_nPrevSel = -1, m_nHover = -1, m_nMinOffset = 10;
  bool m_bPressed = false, m_bOnBar = false, m_bThumbDrag = false;
  Point m_ptPress;
  int m_nLastY = 0, m_nGrab = 0, m_nPop = 0;
  Rect m_rcThumb;
  bool m_bReorderActive = false, m_bRemoveGesture = false;
  int m_nReorderSource = -1, m_nReorderTarget = -1;
  Point m_ptReorderStart, m_ptReorderNow;
  int m_nShakeRow = -1, m_nShakeCount = 0;
  int m_nLastAction = -1;
  int m_nDropHoverY = 0;
  CISImageEx m_dragImage;
};

}  // namespace wyl
