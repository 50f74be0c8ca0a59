// CCustomFlowWnd: the preview of the brush follow pane, laid over the canvas
// view. It shows the tinted follow picture, the direction field as a grid of
// glyphs and, when the template sweeps its brushes, the traced sweep paths at
// three densities; in edit mode the mouse paints the direction field. It owns
// its picture and its paths; everything else it reads from its source.
#pragma once

#include <vector>

#include "imaging/is_image_ex.h"
#include "platform/gui/window.h"
#include "tools/brush_flow_view.h"

namespace wyl {

class CCustomFlowWnd : public Window {
 public:
  static constexpr int kWindowId = 123457;

  // Shows the window, creating it first when needed, over `rect` of `owner`.
  bool Open(const Rect& rect, Window* owner);
  // Takes a copy of the picture (24-bit), tints and fits it; drops the paths
  // and the source's sweep field so both are rebuilt.
  void SetImage(const CISImageEx& image, bool editMode);
  void BuildFlowPaths();

  BrushFlowSource* m_pSource = nullptr;  // not owned
  int m_bStrongColours = 0;              // set by the view while a sweep slider drags

  const CISImageEx& Picture() const { return m_Picture; }
  const std::vector<FlowPath>& Paths() const { return m_Paths; }
  Point PictureOffset() const { return m_ptOffset; }
  Size PictureSize() const { return {m_nPicW, m_nPicH}; }
  bool IsDragging() const { return m_bDragging != 0; }

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;

 private:
  void FitPicture();

  CISImageEx m_Picture;
  Point m_ptOffset;
  int m_nPicW = 0, m_nPicH = 0;
  Point m_ptMouse;
  Rect m_rcCircle;
  int m_bDragging = 0;
  FlowDrag m_Drag;
  std::vector<FlowPath> m_Paths;
  int m_nBuiltW = 0, m_nBuiltH = 0, m_nBuiltVersion = -1;
};

}  // namespace wyl
