// CPaintWnd: the mask editor's paint window. It holds a paint layer whose
// alpha is the mask over a background picture, shows their blend 1:1
// (centred when smaller than the window, scrolled with two dark bars when
// larger) and paints the mask toward 0 (tool 1) or 255 (tool 2) with the
// editor's brush along the mouse path; Ctrl paints the other way. Arrow keys
// scroll a larger picture.
#pragma once

#include <cstdint>

#include "imaging/dib_section2.h"
#include "platform/gui/cursor.h"
#include "platform/gui/window.h"
#include "tools/paint_brush.h"
#include "ui/black_scroll_bar.h"

namespace wyl {

class CPaintWnd : public Window {
 public:
  static constexpr int kWindowId = 123456;
  static constexpr int kBarSize = 13;

  CPaintWnd();
  ~CPaintWnd() override;

  bool CreateInPlace(const Rect& rect, Window* parent);
  // Top-down 24-bit RGB pictures of width x height; mask top-down 8-bit or null.
  void SetImages(const uint8_t* background, int width, int height, const uint8_t* layerColours, const uint8_t* mask);
  void ReplaceLayerColours(const uint8_t* colours, int width, int height);
  void SaveStrokeSource();
  void Recomposite();
  void SetTool(int tool);
  int GetTool() const { return m_nTool; }

  // The mask (the layer's alpha) as a top-down plane, and set from one.
  std::vector<uint8_t> GetMask() const;
  void SetMask(const uint8_t* mask);
  void FillMask(uint8_t value);
  void InvertMask();

  CDIBSection2& Layer() { return m_Layer; }
  const CDIBSection2& Composite() const { return m_Composite; }
  CPaintBrush& Brush() { return m_Brush; }
  Point Offset() const { return {m_nOffsetX, m_nOffsetY}; }
  int ImageWidth() const { return m_nImageW; }
  int ImageHeight() const { return m_nImageH; }
  ui::CBlackScrollBar& HorizontalBar() { return m_HBar; }
  ui::CBlackScrollBar& VerticalBar() { return m_VBar; }
  void UpdateScrollBars();
  void UpdateCursor();

  int m_bShowMask = 0;
  int m_bShowComposite = 1;
  int m_bBusy = 0;
  int m_bSwapCursors = 0;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnSize(int cx, int cy) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;

 private:
  void LayoutScrollBars();
  void StampSegment(unsigned keys);
  void StampAt(double x, double y, int tool);

  int m_nClientW = 0, m_nClientH = 0;
  int m_nImageW = 0, m_nImageH = 0;
  int m_nOffsetX = 0, m_nOffsetY = 0;
  CDIBSection2 m_Layer, m_StrokeSource, m_Composite, m_Background;
  CPaintBrush m_Brush;
  ui::CBlackScrollBar m_HBar, m_VBar;
  Point m_ptLast{0, 0}, m_ptCurrent{0, 0};
  int m_bDrawing = 0;
  int m_bFirstStamp = 0;
  int m_bCtrlStroke = 0;  // Ctrl was down at the press: the stroke paints the other way
  int m_nTool = 0;
  Cursor m_Cursors[6];
};

}  // namespace wyl
