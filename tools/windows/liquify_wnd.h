// CLiquifyWnd: the canvas of the Caricature tool. It shows the warped
// output of its CLiquifyField with zoom and dark scroll bars, turns the
// mouse into brush dabs and strokes or zoom clicks and rubber bands, and
// after its dialog has closed still holds the field to warp the full-size
// picture (ApplyToImage).
#pragma once

#include <cstdint>

#include "imaging/is_image_ex.h"
#include "platform/gui/cursor.h"
#include "platform/gui/window.h"
#include "tools/liquify_field.h"
#include "ui/black_scroll_bar.h"

namespace wyl {

class CLiquifyWnd : public Window {
 public:
  static constexpr int kWindowId = 123456;
  static constexpr int kBarSize = 13;
  enum Tool { kBrushTool = 1, kZoomInTool = 5, kZoomOutTool = 6 };

  CLiquifyWnd();
  ~CLiquifyWnd() override;

  bool CreateCanvas(const Rect& rect, Window* parent);
  // Top-down 24-bit RGB pixels.
  void SetImage(const uint8_t* rgb, int width, int height);
  // Warps the picture with the current field (scaled when its size
  // differs) and writes the result into it; false for an empty picture.
  bool ApplyToImage(CISImageEx& image);

  int GetBrushRadius() const { return m_Field.m_nRadius; }
  void SetBrushRadius(int r) { m_Field.m_nRadius = r; }
  double GetBrushStrength() const { return m_Field.m_dStrength; }
  void SetBrushStrength(double s) { m_Field.m_dStrength = s; }
  int GetBrushMode() const { return m_Field.m_nMode; }
  void SetBrushMode(int mode);
  // 0 the zoom-in tool, 1 the zoom-out tool, 2 zoom 100%.
  void SetTool(int tool);
  int GetTool() const { return m_nTool; }
  // 200 zoom-out tool, 100 zoom-in tool, the brush mode with the brush tool.
  int GetToolCheck() const;

  void SetZoom(double zoom);
  double GetZoom() const { return m_dZoom; }
  void CenterOn(double a, double b);
  void UpdateScrollBars();
  Point GetOffset() const { return {m_nOffsetX, m_nOffsetY}; }
  // Window point to field point and to top-down image point.
  Point WindowToField(Point w) const;
  Point WindowToImage(Point w) const;
  // The window rectangle covering a field rectangle.
  Rect FieldToWindow(const Rect& field) const;

  CLiquifyField& Field() { return m_Field; }
  const CLiquifyField& Field() const { return m_Field; }
  ui::CBlackScrollBar& HorizontalBar() { return m_HBar; }
  ui::CBlackScrollBar& VerticalBar() { return m_VBar; }

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnSize(int cx, int cy) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;

 private:
  void LayoutScrollBars();
  void UpdateCursor();
  void BrushAt(Point w, bool first);
  void DrawRubberBand();

  CLiquifyField m_Field;
  int m_nTool = kBrushTool;
  double m_dZoom = 1.0;
  int m_nOffsetX = 0, m_nOffsetY = 0;
  int m_nClientW = 0, m_nClientH = 0;
  int m_bDragging = 0;
  Point m_ptBandStart, m_ptBandEnd;
  CLiquifyField::Vec m_LastPoint;
  ui::CBlackScrollBar m_HBar, m_VBar;
  Cursor m_Cursors[5];
};

}  // namespace wyl
