// CMultipleSelector: the owner-drawn thumbnail grid (or row list) through
// which the user picks presets, brushes, templates, knobs and the like. The
// items, settings, search and geometry are the SelectorGrid model; this class
// paints them, tracks the mouse (selection, drag-scroll, scroll bar, wheel,
// hover, drags out to other windows, row reordering, the bottom grip that
// grows the control over its neighbours) and animates the selection pop and
// the spring-back. It reports to its parent with horizontal scroll
// notifications (code, number), sender = the control, like a slider.
//
// Kinds derive from it and change its palette (SelectorPalette), its item
// drawing (DrawItem) and its disabled thumbnail look (DrawItemImage).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "browsers/selector_grid.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/cursor.h"
#include "platform/gui/menu.h"
#include "platform/gui/window.h"

namespace wyl {

class Dc;

// Private messages of a drag out: wParam = the item's value, lParam = the
// address of the sender's payload string (its path), valid during the call.
constexpr int kSelectorDropMsg = 0x0800;
constexpr int kSelectorDragOverMsg = 0x0801;
constexpr int kSelectorDragLeftMsg = 0x0802;

// The frame colours of one kind of selector.
struct SelectorPalette {
  Colorref client_bg = RGB(37, 37, 38);
  Colorref client_bg_tile = RGB(30, 30, 30);
  Colorref row_bg = RGB(37, 37, 38);
  Colorref strip_above = RGB(37, 37, 38);
  Colorref strip_below = 0xFFFFFFFF;  // the client background when unset
  Colorref border = RGB(80, 80, 80);
  Colorref border_tile = RGB(60, 60, 60);
  Colorref marked_fill = RGB(65, 42, 42);  // 0xFFFFFFFF: marked cells look like others
  Colorref marked_hover_fill = RGB(60, 60, 60);
  Colorref marked_cut_fill = RGB(92, 59, 59);
  Colorref ghost_fill = RGB(45, 45, 48);
  Colorref ghost_remove_fill = RGB(154, 59, 51);
  Colorref ghost_text = RGB(133, 133, 133);
  Colorref reorder_target = RGB(14, 99, 156);
  Colorref insert_line = RGB(0, 127, 212);
  Colorref insert_outer = RGB(30, 30, 30);
  Colorref insert_triangle = RGB(0, 127, 212);
  Colorref float_frame = RGB(60, 60, 60);
  Colorref float_text = RGB(220, 220, 220);
  Colorref pop_frame = RGB(60, 60, 60);
  Colorref track = RGB(82, 87, 100);
  Colorref track_over = RGB(52, 57, 70);
  Colorref track_disabled = RGB(37, 37, 38);
  Colorref track_idle = RGB(112, 117, 130);
  Colorref thumb = RGB(162, 167, 180);
  Colorref thumb_over = RGB(192, 197, 210);
  Colorref thumb_drag = RGB(212, 217, 230);
  Colorref grip_dots = RGB(133, 133, 133);
  Colorref empty_text = RGB(133, 133, 133);
  Colorref caption_fill = RGB(82, 89, 99);
  Colorref caption_text = RGB(200, 200, 200);
  // The brush kind: selected cells always filled, a gradient pop.
  bool brush_look = false;
  bool family_frame = true;  // the light frame around the selected family
  bool soft_shadow = false;  // a soft halo under the pop instead of the cell shadow
};

class CMultipleSelector : public Window, public SelectorGrid {
 public:
  static constexpr int kSpringTimer = 1, kPopTimer = 10, kFolderTimer = 15, kMarkerTimer = 20, kShakeTimer = 30;
  static constexpr int kDragCursor = 21809;

  CMultipleSelector();
  ~CMultipleSelector() override;

  // Creation over a placeholder of the parent (which is then hidden), or in a rectangle.
  bool CreateOverControl(Window* parent, Window* placeholder);
  bool CreateInRect(const Rect& r, Window* parent);
  void DestroyControl();

  // Menus shown on a right click are looked up by the item/folder menu ids.
  static void RegisterMenu(int id, Menu menu);
  int ShowContextMenu(int menu_id, Point client, Window* wnd, unsigned flags);

  void ToggleExpanded();
  void CollectOverlappedSiblings();
  bool IsExpanded() const { return m_bExpanded; }
  void ShakeItem(int pos);
  bool OnParentMouseWheel(unsigned, int, Point) { return true; }
  void StartFoundMarker() { m_nMarkerCountdown = 80; StartMarkerAnimation(); }

  // What a test or an owner may read of the interaction.
  bool IsPressed() const { return m_bPressed; }
  bool IsDraggingOut() const { return m_bDraggingOut; }
  bool IsReordering() const { return m_bReordering; }
  int GetCurrentPop() const { return m_nCurPop; }
  // The selection's grow animation: still running, and ended at once (for
  // renderings that must not catch it half way).
  bool IsSelectionGrowing() const { return m_nCurPop < m_nPopSize; }
  void FinishSelectionGrowth() {
    m_nCurPop = m_nPopSize;
    KillTimer(kPopTimer);
    Invalidate();
  }
  int GetGripState() const { return m_nGripState; }
  bool IsOverBar() const { return m_bOverBar; }
  bool IgnoresClick() const { return m_bIgnoreClick; }
  const SelectorPalette& Palette() const { return m_pal; }

  // ---- Drawing helpers shared with the kinds ---------------------------------
  virtual void DrawItem(Dc& dc, const Rect& cell, int index, bool ghost);
  virtual void DrawItemImage(Dc& dc, Point pt, const CISImageEx& image);
  void FillCell(Dc& dc, const Rect& r, Colorref c1, Colorref c2, bool horizontal);
  void FillGradient(Dc& dc, const Rect& r, Colorref c1, Colorref c2, bool horizontal);
  static void DrawDownMark(Dc& dc, const Rect& r, Colorref c);
  static void DrawUpMark(Dc& dc, const Rect& r, Colorref c);
  static void DrawTintedImage(Dc& dc, Point pt, const CISImageEx& image, Colorref c, int amount);
  static void DrawCellShadow(Dc& dc, const Rect& r, int n);
  static void DrawMarkerArrow(Dc& dc, const Rect& r, int direction);
  static void FillDisc(Dc& dc, int diameter, int cx, int cy, Colorref c);
  static void FillRoundedPill(Dc& dc, const Rect& r, Colorref fill, Colorref outline, bool with_outline,
                              int alpha = 255);
  static Font CellFont(int height = 10, int weight = 400);

 protected:
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnLButtonDblClk(unsigned keys, Point pt) override;
  void OnRButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen_pt) override;
  void OnMouseLeave() override;
  void OnSetFocus() override;
  void OnKillFocus() override;
  void OnTimer(int id) override;
  void OnSize(int cx, int cy) override;
  bool OnCreate() override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;
  bool PreTranslateMessage(const InputMessage& m) override;
  void OnChar(const std::string& text) override;

  // The model's window side.
  void RequestRepaint() override;
  void NotifyParent(int code, int number) override;
  bool HasWindow() const override { return IsCreated(); }
  void OnSelectionChanged() override { m_nCurPop = 0; }
  void StartMarkerAnimation() override;

  // The frame painting every kind shares: cells (through DrawItem), bar,
  // strips, grip, pop, reorder feedback, caption, search line, marker.
  void PaintFrame(Dc& dc);
  void PaintReorder(Dc& dc, const SelectorLayout& L);
  void PaintSearchLine(Dc& dc);
  // What a kind paints over the frame after the search line.
  virtual void PaintExtras(Dc& dc) {}
  static void DrawSoftShadow(Dc& dc, const Rect& r, float radius, int rings, int alpha);
  void DrawThumb(Dc& dc, const Rect& r, Colorref c);
  bool IsHot(int index) const;      // the item index shown at the hover position
  bool IsSelected(int index) const; // ... at the selected position

  SelectorPalette m_pal;
  Colorref m_crText = RGB(212, 212, 212);  // the text colour in force while an item draws

  // Interaction.
  bool m_bPressed = false;
  Point m_ptPress, m_ptLast;
  int m_nSelAtPress = -1;
  bool m_bOverBar = false, m_bThumbDrag = false;
  int m_nGrab = 0;
  bool m_bLeaveTracking = false;
  int m_nGripState = 0;
  bool m_bExpanded = false;
  Rect m_rcCollapsed, m_rcExpanded;
  std::vector<Window*> m_hidden;
  bool m_bDraggingOut = false;
  Point m_ptDragScreen;
  bool m_bReordering = false;
  Point m_ptReorder, m_ptReorderStart;
  bool m_bIgnoreClick = false;
  bool m_bSuppressHover = false;
  int m_nCurPop = 0;
  int m_nShakePos = -1, m_nShakeSteps = 0;
  bool m_bFocus = false;
  bool m_bDragHidden = false;  // the drag image left the screen at the first drag-over
  Rect m_rcClear;              // the search line's clear button
  Rect m_rcSelCell;            // the selected cell as last painted (empty when none)
  int m_nFamilyTop = -1, m_nFamilyBottom = -1;
  Cursor m_cursorDrag;
  std::unique_ptr<Window> m_dragImage;

  void BeginDragOut(Point pt);
  void MoveDragImage(Point screen);
  void EndDragImage();
  Window* WindowUnderDrag(Point screen);
  void SetDragCursor(bool on);
  bool m_bDragCursor = false;

  static std::map<int, Menu>& MenuTable();
};

}  // namespace wyl
