// CBlackScrollBar: the dark scroll bar. It keeps a range, a page and a
// position like a standard scroll bar, draws two arrow boxes, a thumb with
// grip dots and vector arrow glyphs, and reports to its parent synchronously
// with the standard scroll codes (vertical with ws::kVertical).
#pragma once

#include <memory>
#include <optional>

#include "platform/gui/controls.h"

namespace wyl::ui {

struct ScrollLayout {
  int nMin = 0, nMax = 0, nPage = 0, nPos = 0;
  int alongStart = 0, alongEnd = 0, acrossStart = 0, acrossEnd = 0;
  int thumbLen = 0, arrow1End = 0, arrow2Start = 0, dragStart = 0;
  int thumbEnd = 0, thumbStart = 0, travel = 0, trackStart = 0;
  Rect rcBar;
  int hotPart = 0;
  int vertical = 1;
};

struct ScrollTracking {
  bool inside = false;
  Rect trackRect;
  int command = -1;
  int timer = 0;
  int grabOffset = 0;
  int lastThumbPx = 0;
  int lastPos = 0;
  int newPos = 0;
  bool draggingThumb = false;
};

class CBlackScrollBar : public Control, public ExchangeControl {
 public:
  enum HitCode { kHitNone = 0, kHitArrow1 = 60, kHitArrow2 = 61, kHitTrackBefore = 62,
                 kHitTrackAfter = 63, kHitThumb = 64 };
  static constexpr int kRepeatTimer = 23345;
  static constexpr int kArrowSize = 17;  // the system's scroll-arrow and thumb size

  CBlackScrollBar() = default;
  ~CBlackScrollBar() override;

  virtual bool IsBarEnabled() const { return IsWindowEnabled(); }
  virtual Window* GetNotifyTarget() const { return GetParent(); }
  virtual Rect GetBarRect() const { return GetClientRect(); }
  virtual int CalcLayout(const Rect& r, ScrollLayout& l) const;
  virtual void NotifyParent(int code, int pos);
  virtual void RedrawBar() { Invalidate(false); }

  // Creates (or moves) the bar 2 pixels inside `rect` of `parent`.
  void Place(const Rect& rect, Window* parent);
  void SetScrollInfo(int min, int max, int page, int pos, bool redraw = true);
  void SetScrollRange(int min, int max, bool redraw = true);
  void SetScrollPos(int pos, bool redraw = true);  // ignored during a press
  int GetScrollPos() const { return m_nPos; }
  int GetScrollMin() const { return m_nMin; }
  int GetScrollMax() const { return m_nMax; }
  int GetPage() const { return m_nPage; }
  // The dragged position during a thumb drag, else the position.
  int GetTrackPos() const;
  // Where a scroll report moves a view now at `current` (lines of 5, pages of
  // 20, the thumb to `pos`), kept in the bar's range; none for other codes.
  std::optional<int> ScrolledTo(int code, int current, int pos) const;
  bool IsTracking() const { return m_pTracking != nullptr; }
  int HitTest(Point pt) const;
  int PosFromPixel(int px) const;
  const ScrollLayout& GetLayout() const { return m_layout; }
  bool IsVertical() const { return (GetStyle() & ws::kVertical) != 0; }
  int GetExchangeValue() const override { return m_nPos; }
  void SetExchangeValue(int v) override { SetScrollPos(v); }

  int m_bHorizontal = 1;
  int m_nMinCache = 0, m_nMaxCache = 100, m_nPosCache = 0;
  int m_bVisible = 1;
  int m_bBarEnabled = 1;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnLButtonDblClk(unsigned keys, Point pt) override { OnLButtonDown(keys, pt); }
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnMouseLeave() override;
  void OnTimer(int id) override;
  void OnEnable(bool enabled) override;

 private:
  int Along(Point pt) const { return m_layout.vertical ? pt.y : pt.x; }
  void Recalc();
  void MoveThumb(int px);
  void TrackArrow(int msg, Point pt);
  void TrackThumb(Point pt, bool released);
  void EndTracking();
  void DrawArrowGlyph(Dc& dc, const Rect& box, int dir, bool active);

  int m_nMin = 0, m_nMax = 100, m_nPage = 0, m_nPos = 0;
  Rect m_rcPlaced;
  ScrollLayout m_layout;
  std::unique_ptr<ScrollTracking> m_pTracking;
};

}  // namespace wyl::ui
