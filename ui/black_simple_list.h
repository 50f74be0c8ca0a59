// CBlackSimpleList: a dark list of fixed 16-pixel rows, each with a key, a
// display text, a value and a mark code (100 grey box, 101 grey text, 102 red
// box, 103 red box and strike-through). Scrolled by dragging the content
// (elastic return past the ends), by a thin strip with a rounded thumb, or by
// the wheel its dialog hands on (RouteMouseWheel). A click on a row posts a
// horizontal scroll notification, code 8 with the row as position.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/cursor.h"
#include "platform/gui/window.h"

namespace wyl {
class Archive;
}

namespace wyl::ui {

class CBlackSimpleList : public Window {
 public:
  static constexpr int kId = 123457;
  static constexpr int kRow = 16;
  static constexpr int kStrip = 12;
  static constexpr int kElasticTimer = 1;

  CBlackSimpleList();

  bool CreateOverControl(Window* dialog, Window* placeholder, int right = 0);
  bool Create(const Rect& r, Window* parent);

  void AddItem(const std::string& text, const std::string& key, int value, int mark);  // unless the key exists
  void AddItemAlways(const std::string& text, const std::string& key, int value, int mark);
  void RemoveAt(int index);
  void RemoveAll();
  int GetCount() const { return int(m_arrKeys.size()); }
  std::string GetKey(int index) const;
  void GetKeys(std::vector<std::string>& out) const;
  int GetCurSel() const { return m_nSel; }
  std::string GetSelectedText() const;
  void SetCurSel(int index);
  bool SelectMatching(const std::string& text, const std::string& key, unsigned value);
  // A dialog's wheel turn: handled when the point (screen) lies in the list.
  bool RouteMouseWheel(unsigned keys, int delta, Point screen);
  void Serialize(Archive& ar);

  int GetScroll() const { return m_nScroll; }
  int GetMinScroll() const { return m_nMinScroll; }
  int GetHot() const { return m_nHot; }
  Rect GetThumbRect() const { return m_rcThumb; }
  // The thumb's length and top for the current offset (painting's rules).
  int ThumbLength() const;
  int ThumbTop() const;
  void ElasticStep();  // one tick of the elastic return

  std::vector<std::string> m_arrKeys, m_arrTexts;
  std::vector<int> m_arrValues, m_arrMarks;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnTimer(int id) override;

 private:
  int RowFromPoint(Point pt) const;
  bool InStrip(Point pt) const;
  void UpdateMinScroll();
  void ScrollByWheel(int delta, Point client);
  void EnsureVisible();
  void UpdateCursor();
  void NotifyParent(int code, int row);

  int m_nSel = -1, m_nHot = -1, m_nPressedRow = -1;
  int m_nScroll = 0, m_nMinScroll = 12;
  int m_bPressed = 0, m_bOverStrip = 0, m_bThumbDrag = 0;
  Rect m_rcThumb;
  int m_nGrab = 0;
  Point m_ptPress, m_ptLast;
  Cursor m_hDragCursor;
};

}  // namespace wyl::ui
