// CBlackSlider: the dark value slider. It paints itself completely and keeps
// its own range and position; it tells its parent of changes by posting
// horizontal scroll notifications (5 while changing, 8 at the end, 0..3 for
// key steps) with the position. Looks: plain (style 0), stepped (style 2),
// value-name (style 3), and the thumb-wheel bar mode of style 0.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/controls.h"

namespace wyl::ui {

class CBlackEdit;

class CBlackSlider : public Control, public ExchangeControl {
 public:
  enum { kPlain = 0, kStepped = 2, kValueName = 3 };
  static constexpr int kSettleTimer = 0;

  CBlackSlider() = default;

  virtual void NotifyParent(int code);
  virtual int GetRangeMax() const { return m_nMax; }
  virtual int GetRangeMin() const { return m_nMin; }
  virtual void SetRangeMin(int v) { m_nMin = v; }
  virtual void SetRangeMax(int v) { m_nMax = v; }
  virtual void SetRange(int min, int max, int style);
  virtual int GetPos() const { return m_nPos; }
  virtual void SetPos(int pos, int keep = 0);

  // Ticks are stored plain, or marked as their value moved 10000 away from 0.
  void AddTick(int value, bool marked);
  void ClearTicks();
  int GetTickCount() const { return int(m_arrTicks.size()); }
  int GetStoredTick(int i) const { return m_arrTicks[size_t(i)]; }
  static int DecodeTick(int stored, bool* marked);

  void AddValueName(const std::string& text);
  void SetValueName(int index, const std::string& text);
  void SetEnabled(bool on);
  bool IsEnabledLook() const { return m_bEnabled != 0; }
  void SetBarMode(bool bar, bool unclamped, float scale);
  void LinkEdit(CBlackEdit* edit, double scale, int offset);
  void LinkEditReciprocal(CBlackEdit* edit, double scale, int offset);
  void SetPosFromEdit(int pos);
  bool StepByWheel(unsigned keys, int delta, Point screen);
  void SetLineSize(int n) { m_nLineSize = n; }
  void SetPageSize(int n) { m_nPageSize = n; }
  int GetLineSize() const { return m_nLineSize; }
  int GetPageSize() const { return m_nPageSize; }
  int GetSettleCount() const { return m_nSettleCount; }
  int GetHotTick() const { return m_nHotTick; }
  int GetExchangeValue() const override { return m_nPos; }
  void SetExchangeValue(int v) override { SetPos(v); }

  std::string m_strLabel;
  int m_bCentreFill = 0;
  int m_bCurrentStepOnly = 0;
  Colorref m_crFill = RGB(14, 99, 156);

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen) override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;
  void OnKeyUp(int vk, unsigned keys) override;
  void OnTimer(int id) override;
  void OnMouseLeave() override;
  void OnSetFocus() override;
  void OnKillFocus() override;
  bool OnCreate() override;

 private:
  int ClampedPos() const;
  int ThumbX(int value) const;
  bool PointToPos(Point pt);
  bool DragByDelta(Point pt);
  int TickHit(Point pt) const;
  void StartSettle();
  void PaintValueName(Dc& dc, int W, int H);
  void PaintStepped(Dc& dc, int W, int H);
  void PaintBar(Dc& dc, int W, int H);
  void PaintPlain(Dc& dc, int W, int H);

  int m_nStyle = 0;
  std::vector<int> m_arrTicks;
  int m_nHotTick = -1;
  bool m_bMouseHeld = false;
  std::vector<std::string> m_arrValueNames;
  int m_bUnclamped = 0;
  Point m_ptPress, m_ptDrag;
  float m_fDragScale = 1.0f;
  int m_bBarMode = 0;
  int m_nPressState = 0;
  int m_bChanged = 0;
  int m_nPressPos = 0;
  int m_bFocus = 0;
  int m_bEnabled = 1;
  int m_nSettleCount = 0;
  int m_nPos = 255;
  int m_nMax = 255;
  int m_nMin = 0;
  CBlackEdit* m_pLinkedEdit = nullptr;
  int m_bLinkFloat = 0;
  double m_dLinkScale = 1.0;
  int m_nLinkOffset = 0;
  int m_nLineSize = 1;
  int m_nPageSize = 0;  // 0: a fifth of the range, as trackbars have
};

}  // namespace wyl::ui
